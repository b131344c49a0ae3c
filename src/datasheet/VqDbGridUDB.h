#pragma once
#include "datasheet/CeldasHoja.h"
#include "datasheet/SalidaExportacion.h"
#include "datasheet/SentenciasGrilla.h"
#include "platform/ErrorVq.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class Contexto;
class DB_Dll;
struct ColumnaResultado;
class GrillaDatos;
class ModeloPaginas;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class QVBoxLayout;
class TrabajadorSql;

// The paged data sheet: the rows of any single-table SELECT shown one page at a time, with page
// navigation, a page-size box, searching on the page or over every page, ordering by one or
// several columns, a column chooser with a saved column list per program and user, automatic
// column widths and export to a spreadsheet.
//
// The host sets the properties and calls LoadVqDBGrid once. The control then opens its own
// session (ConString), discovers the fields, counts the rows and loads the current page. Counting
// and page reading run on two connections of their own on worker threads, so the window stays
// responsive; the first page is shown without waiting for the count, a newer request makes older
// results void, and "Cancelar carga..." stops the count and the page being read on the server.
//
// The routines are spread over the files of this folder: the control, its properties, its
// layout and its events (VqDbGridUDB.cpp), counting and paging (PaginasGrilla.cpp), search and
// ordering (BusquedaGrilla.cpp), fields, chooser, saved list, widths and numbers
// (ColumnasGrilla.cpp), and export (ExportacionGrilla.cpp).
class VqDbGridUDB : public QWidget {
    Q_OBJECT
public:
    explicit VqDbGridUDB(Contexto& contexto, QWidget* padre = nullptr);
    ~VqDbGridUDB() override;

    // --- Properties ---------------------------------------------------------------------------
    QString ConString() const { return pConnString; }
    // Opens the control's own session with `cadena` when it is not open yet; keeps nothing.
    void SetConString(const QString& cadena);
    QString SQL() const { return e_.SQL; }
    // Stores the statement followed by one blank.
    void SetSQL(const QString& sql);
    QString PrimaryKey() const { return e_.PrimaryKey; }
    void SetPrimaryKey(const QString& clave);
    qint16 Find() const { return e_.Find; }
    // Also marks the matching entry of the "Buscar" menu.
    void SetFind(qint16 valor);
    qint16 Order() const { return e_.Order; }
    // Also marks the matching entry of the "Orden" menu.
    void SetOrder(qint16 valor);
    qint32 AlignCommandBar() const { return alinearComandos_; }
    void SetAlignCommandBar(qint32 valor);
    qint32 AlignFilterBar() const { return alinearFiltros_; }
    void SetAlignFilterBar(qint32 valor);
    qint32 PageSize() const { return e_.PageSize; }
    void SetPageSize(qint32 valor);
    bool AnchoColFijo() const { return anchoColFijo_; }
    void SetAnchoColFijo(bool valor);
    QString CamposSel() const { return e_.CamposSel; }
    void SetCamposSel(const QString& valor);
    QString Campos() const { return e_.Campos; }
    void SetCampos(const QString& valor);
    QString OrdinalSel() const { return e_.OrdinalSel; }
    void SetOrdinalSel(const QString& valor);
    bool Columnas() const { return columnas_; }
    void SetColumnas(bool valor);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void SetOcultarOrdenar(bool valor);
    QString OrderBy() const { return e_.OrderBy; }
    void SetOrderBy(const QString& valor);
    qint16 OrdenSent() const { return e_.OrdenSent; }
    void SetOrdenSent(qint16 valor);
    qint32 PaginaActual() const { return paginaActual_; }
    qint32 UltimaPagina() const { return ultimaPagina_; }
    qint16 FormatDate() const { return e_.FormatDate; }
    void SetFormatDate(qint16 valor);

    // The host's design: reads the stored properties (a missing one takes its stored default)
    // and writes them back.
    void LeerPropiedades(const QVariantMap& diseno);
    QVariantMap EscribirPropiedades() const;
    // Set by every property write.
    bool DisenoCambiado = false;

    // --- Public members -----------------------------------------------------------------------
    GrillaDatos* MsFlexGrid = nullptr;
    QLineEdit* TxtEdit = nullptr;
    // The text behind ConString; writing it opens nothing.
    QString pConnString;
    // Shade every second row.
    bool pColorIntercalado = false;

    // --- Methods ------------------------------------------------------------------------------
    void LoadVqDBGrid();
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
    void Inicializa();
    void LeerCampos();
    void GrabaCampos();
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarColumnas();
    void CargarPagina(qint32 Cual);
    void CargarPaginas();
    void CargarCampos();

    // Search with the text of txtBuscar (or the one asked for), on the page or over every page.
    void Buscar();
    // A command of the filter bar's toolbar: "BUSCAR", "ACTUALIZAR", "AJUSTACOL", "Excel".
    void Toolbar1_ButtonClick(const QString& clave);

    // --- Beyond the family's control ------------------------------------------------------------
    // Which statements the control writes: by the session's engine (the family's texts on SQL
    // Server and Oracle, LIMIT/OFFSET on SQLite and PostgreSQL), or one form on every engine.
    enum class ModoSentencias { SegunMotor, Familia, Nativa };
    ModoSentencias pModoSentencias = ModoSentencias::SegunMotor;
    // A search of every column goes through the database's search index when there is one
    // (false: always the plain LIKE conditions, the way to compare the two).
    bool pUsarIndiceBusqueda = true;
    // The command line that keys the saved column list (the process's arguments by default).
    QString LineaComando;
    // Called with every statement the control sends, on whichever thread sends it.
    std::function<void(const QString&)> alEjecutar;
    // Where exports go and how they are shown.
    SalidaExportacion salida;

    DB_Dll& Sesion();
    const QString& FiltroBusqueda() const { return e_.FiltroBusqueda; }
    qint32 TotalRegistros() const { return totalRegistros_; }
    // True while a count or a page is being read.
    bool Cargando() const;
    // Every row of the current search in the current order, unpaged: what "Exportar todo"
    // writes, in the family's SQL (for a report of what the sheet shows).
    QString SentenciaFiltrada();
    // Writes the page on screen, or every row of the search, to a new workbook (.xlsx) or a
    // .csv file in the export folder, then shows it.
    void ExportarPagina(FormatoExportacion formato, bool vistaPrevia);
    void ExportarTodo(FormatoExportacion formato);
    // The export folder and the last file written.
    QString CarpetaExportacion() const;
    QString UltimoArchivoExportado() const { return ultimoArchivo_; }
    // The place for an extra action of the host, after the export button.
    void AgregarAccion(QAction* accion);
    QAction* Accion(const QString& clave) const;

    // --- Child controls -------------------------------------------------------------------------
    QFrame* FrmFiltros = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* CboFiltroCampo = nullptr;
    QLineEdit* txtBuscar = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* CboRegistros = nullptr;
    QToolBar* Toolbar1 = nullptr;
    QFrame* FrmComandos = nullptr;
    QLabel* lblPagSelect = nullptr;
    QComboBox* cboPagSelect = nullptr;
    QToolButton* cmdPrimero = nullptr;
    QToolButton* cmdAnterior = nullptr;
    QToolButton* cmdSiguiente = nullptr;
    QToolButton* cmdUltimo = nullptr;
    QLabel* lblPaginas = nullptr;
    QPushButton* cmdColumnas = nullptr;
    QToolButton* ImgOrdenN = nullptr;
    QToolButton* ImgOrdenAsc = nullptr;
    QToolButton* ImgOrdenDesc = nullptr;
    QToolBar* Toolbar2 = nullptr;
    QFrame* Shape1 = nullptr;
    GrillaDatos* MSFlexGrid1 = nullptr;
    QLineEdit* txtEdit1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QLabel* Panel1 = nullptr; // panel 1 of the status bar: the ordering
    QLabel* Panel2 = nullptr; // where exports went
    QProgressBar* Pbar = nullptr;
    QPushButton* CmdCancel = nullptr;
    QMenu* MenuBuscar = nullptr;
    QMenu* MenuOrden = nullptr;
    QMenu* MenuExcel = nullptr;

signals:
    void PaginaCargada(qint32& Pagina);
    void ColumnasAjustadas();
    void GridClick();
    void GridDblClick();
    void GridGotFocus();
    void GridLostFocus();
    void GridEnterCell();
    void GridKeyDown(qint16& KeyCode, qint16& Shift);
    void GridKeyPress(qint16& KeyAscii);
    void GridLeaveCell();
    void GridMouseDown(qint16& Button, qint16& Shift, float& X, float& Y);
    void GridRowColChange();
    void GridKeyUp(qint16& KeyCode, qint16& Shift);
    void EditChange();
    void EditClick();
    void EditDblClick();
    void EditGotFocus();
    void EditLostFocus();
    void EditKeyDown(qint16& KeyCode, qint16& Shift);
    void EditKeyPress(qint16& KeyAscii);
    void EditMouseMove(qint16& Button, qint16& Shift, float& X, float& Y);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Construction and layout (VqDbGridUDB.cpp).
    void construir();
    void construirFiltros();
    void construirComandos();
    void construirEstado();
    void acomodarBarras();
    void marcarMenu(QMenu* menu, int posicion, bool porPrograma);
    void elegirEntradaMenu(QMenu* menu, int posicion);
    void cambiado() { DisenoCambiado = true; }
    bool sesionAbierta() const;
    void abrirSesion(const QString& cadena);
    void asegurarTrabajadores();
    FormaSentencias forma() const;
    QString prepararTexto(const QString& sentencia) const;
    int tratarError(const ErrorVq& error, const QString& rutina);
    QString archivoErrores() const;
    void registrarError(const ErrorVq& error, const QString& rutina, const QString& sentencia);
    void progreso(int valor);

    // Paging (PaginasGrilla.cpp).
    struct CuentaLeida;
    struct PaginaLeida;
    void reconstruirPaginas(qint64 paginas);
    void MostrarPagina();
    void seleccionarPagina(int indice);
    void navegar(qint32 destino);
    QStringList sentenciasCuenta() const;
    void pedirCuenta(QStringList sentencias = {});
    void aplicarCuenta(const std::shared_ptr<CuentaLeida>& leida);
    void aplicarPagina(const std::shared_ptr<PaginaLeida>& leida);
    void disenoVacio(const QStringList& titulos);
    // The export class of each column of a page, by its type in the result and, for a date field
    // the page reads converted to text, by the field's own type.
    std::vector<ClaseColumna> clasesDeColumnas(const QStringList& titulos,
                                               const std::vector<int>& tipos) const;
    void RestaurarSeleccion();
    void elegirTamano(int indice);
    void confirmarTamano();
    void cancelarCarga();
    bool teclaEnGrilla(class QKeyEvent* e);

    // Search and ordering (BusquedaGrilla.cpp).
    void buscarEnPagina(const QString& texto);
    bool buscarEnTodas(const QString& texto);
    void ordenar(qint16 sentido);
    void marcarOrden();
    QString tituloColumna(int columna) const;

    // Columns (ColumnasGrilla.cpp).
    void elegirColumnas();
    QString claveFormulario() const;
    // Checks CamposSel against the statement's fields before a select list is written from it:
    // what is not a field is left out, with one line in the error log.
    void verificarCamposSel(const QString& rutina);

    Contexto& ctx_;
    std::unique_ptr<DB_Dll> sesion_;
    std::unique_ptr<TrabajadorSql> cuenta_;
    std::unique_ptr<TrabajadorSql> lector_;
    std::unique_ptr<TrabajadorSql> exportador_;
    EstadoConsulta e_;
    ModeloPaginas* paginas_ = nullptr;
    QVBoxLayout* disposicion_ = nullptr;

    qint32 alinearComandos_ = 2;
    qint32 alinearFiltros_ = 1;
    bool anchoColFijo_ = false;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    qint32 paginaActual_ = 1;
    qint32 ultimaPagina_ = 0;

    QString Tabla;
    // The search index of the database for the sheet's statement, as found by the last load.
    IndiceBusqueda indiceBusqueda_ = IndiceBusqueda::Ninguno;
    // The fields of the statement, as the last field discovery found them.
    std::vector<ColumnaResultado> camposSentencia_;
    bool camposConocidos_ = false;
    qint32 totalRegistros_ = 0;
    qint16 ColumnaActual = 0;
    bool CancelarCarga = false;
    bool CargandoPaginas = false;

    // Requests in flight: the newest count and page. A result of any other request is void.
    std::shared_ptr<CuentaLeida> cuentaPedida_;
    std::shared_ptr<PaginaLeida> paginaPedida_;
    bool ajustandoSelector_ = false;
    // The count asked for once the first page is shown.
    QStringList cuentaTrasPagina_;
    // The page already asked for while the rows are being counted (0: none).
    qint32 paginaEnCuenta_ = 0;
    bool omitirCarga_ = false;
    int pulsacionesAbajo_ = 0;
    int pulsacionesArriba_ = 0;
    QString ultimoArchivo_;
    bool exportando_ = false;
    QStringList titulosVacios_;
};

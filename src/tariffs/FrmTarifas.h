#pragma once
#include "data/Recordset.h"
#include "platform/ErrorVq.h"
#include "platform/Pasos.h"
#include "tariffs/HistorialListas.h"
#include <QByteArray>
#include <QMainWindow>
#include <QSet>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class ConsultaCampos;
class Contexto;
struct DatosCotizacion;
class GrillaTarifas;
class HistorialGrilla;
class ImpresionReportes;
class PlanillaDatos;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QUndoStack;
class Replicacion;
class UtilVq;

// The tariff editor, "Carga de Tarifas": the program's one window. It edits one tariff list at a
// time: the header fields of the service and its band grid (one row per quantity threshold, one
// column per destination business unit), and saves, duplicates, re-prices and deletes lists.
// Every command arrives as a command key of the toolbar (a click or a function key).
//
// The routines are spread over the files of this folder, one job each: start-up and form state
// (FrmTarifas.cpp), loading a list (CargaLista.cpp), the grid's floating editor (EditorCelda.cpp),
// validation (Validacion.cpp), saving and deleting (Grabacion.cpp), duplicate and percentage
// (OperacionesLista.cpp) and the command handler (Despacho.cpp).
class FrmTarifas : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmTarifas(Contexto& contexto, QWidget* parent = nullptr);
    ~FrmTarifas() override;

    // The whole start-up: the session (from the family command line), then Iniciar. False when
    // the session could not be opened (the program ends).
    bool Cargar(const QString& lineaComando);
    // Start-up once the session is open: dressing, the services table and an empty list.
    void Iniciar();

    // Services of other parts of the program (optional; see platform/ServiciosEditor.h).
    void AsignarConsulta(ConsultaCampos* s) { consulta_ = s; }
    void AsignarPlanilla(PlanillaDatos* s) { planilla_ = s; }
    void AsignarReportes(ImpresionReportes* s) { reportes_ = s; }
    void AsignarReplicacion(Replicacion* s) { replicacion_ = s; }

    // --- Controls -------------------------------------------------------------------------
    std::array<QLineEdit*, 8> txtFields{};
    std::array<QCheckBox*, 3> chkFields{};
    QCheckBox* chkHabVentas = nullptr;
    QCheckBox* ChkDomicilio = nullptr;
    QCheckBox* ChkRetiroDomicilio = nullptr;
    QCheckBox* ChkMultiplica = nullptr;
    std::array<QLabel*, 3> lblDesc{};
    QLabel* lBLIVA = nullptr;
    std::array<QRadioButton*, 7> OptUM{};
    QFrame* FrmParametros = nullptr;
    QGroupBox* FrmComision = nullptr;
    QGroupBox* FrmUnidad = nullptr;
    QFrame* FrmDetalle = nullptr;
    QComboBox* cboUnegocio = nullptr;
    GrillaTarifas* MSFlexGrid1 = nullptr;
    QLineEdit* TxtEdit = nullptr;
    QPushButton* CmdPorcenajeValor = nullptr;
    QPushButton* CmdDuplicar = nullptr;
    // Additions to the family's window, bound to no function key: "Cotizar" (also Ctrl+K),
    // "Importar bandas…", "Comparar…" and "Gráfico…" (also Ctrl+G).
    QPushButton* CmdCotizar = nullptr;
    QPushButton* CmdImportar = nullptr;
    QPushButton* CmdComparar = nullptr;
    QPushButton* CmdGrafico = nullptr;
    // "Historial…" (also Ctrl+H): the versions of the list on screen.
    QPushButton* CmdHistorial = nullptr;
    // "Programar…" (also Ctrl+P): the list on screen as a version in force from a later date.
    QPushButton* CmdProgramar = nullptr;
    // "Aumento anual…" (also Ctrl+U): many lists raised by a percentage, now or from a date.
    QPushButton* CmdAumento = nullptr;
    UtilVq* UtilVq1 = nullptr;
    QStatusBar* sbStatusBar = nullptr;

    // --- Editor state -----------------------------------------------------------------------
    QString NombreTabla;
    Recordset RsTarea;
    qint16 IndiceCampo = 0;
    QWidget* ControlActual = nullptr;
    bool EsNueva = false;
    bool EsExistente = false;
    bool EsBaja = false;
    bool EnGrabacion = false;
    bool CampoInvalido = false;
    QString UnidadUsuario;

    // --- Start-up and form state (FrmTarifas.cpp) --------------------------------------------
    void AbrirTabla();
    void AbrirRecordset(const QString& tabla);
    void Inicializa();
    void InicializaDetalle();
    void DetalleOn(bool habilitar);
    void CargarUnidades(bool todas);
    void ConsultarCampo();
    // Unit-of-measure code of the selected option ("KG" ... "OT") and the option of a code.
    QString UnidadSeleccionada() const;
    void SeleccionarUnidad(const QString& codigo);
    // Origin code of the combo's selection (its first 4 characters).
    QString OrigenSeleccionado() const;
    // The header text boxes as a list, in index order.
    QList<QLineEdit*> Cajas() const;

    // --- Grid and loading (CargaLista.cpp) ---------------------------------------------------
    void InicializaGrid();
    void AsignarDatos();

    // --- Grid editor (EditorCelda.cpp) -------------------------------------------------------
    // Opens the editor over the current cell: a typed character replaces the cell's text; a
    // blank, Enter or another control character (and a double click) keeps it.
    void MsflexGridEdt(const QString& tecla);
    void MsflexKey(int codigoTecla);
    void EditKeyCode(int codigoTecla);
    // Writes the editor's text into the current cell (when `guardar`) and hides it.
    void CerrarEditor(bool guardar);
    bool EditorVisible() const { return editorVisible_; }

    // --- Validation (Validacion.cpp) ---------------------------------------------------------
    void CampoValida(QLineEdit* control);
    bool Datosvalidos();

    // --- Saving (Grabacion.cpp) --------------------------------------------------------------
    void ActualizarDatos();

    // --- List operations (OperacionesLista.cpp) ----------------------------------------------
    void Duplicar();
    void Porcentaje();
    void Recalcular(qint16 porcentaje);

    // --- Quote (VentanaCotizar.cpp) -----------------------------------------------------------
    // Ctrl+K: the "Cotizar" window on the list on screen.
    void Cotizar();
    // The quote's input for destination `destino` taken from the window: header boxes, flags and
    // the grid's bands, as typed.
    DatosCotizacion DatosCotizacionPantalla(const QString& destino);

    // --- Import and comparison (VentanaImportacion.cpp, VentanaComparacion.cpp) ---------------
    // "Importar bandas…": reads an .xlsx or .csv sheet into the grid, or shows why it cannot.
    void ImportarBandas();
    // "Comparar…": the grid against the list as loaded, or against another saved list.
    void Comparar();
    // "Gráfico…" (Ctrl+G): the list on screen as a chart of prices against quantity
    // (VentanaGrafico.cpp).
    void Graficar();
    // Replaces every band row of the grid with `filas` (cells of every column); `accion` names
    // the change.
    void ReemplazarBandas(std::vector<std::vector<QString>> filas, const QString& accion);

    // --- History (HistorialEditor.cpp) ----------------------------------------------------------
    // "Historial…": the versions of the list whose code is on screen; a version chosen with
    // "Restaurar" is put on screen.
    void Historial();
    // Puts recorded version `id` on screen (header boxes and grid) as an unsaved edit of the
    // list loaded: F2 saves it as any save, recorded as a restore. False when it is not found.
    bool RestaurarVersion(qint64 id);

    // --- Scheduled versions (ProgramarEditor.cpp) ----------------------------------------------
    // "Programar…" (also Ctrl+P): the header and grid on screen, checked as a save checks them,
    // become a version of the list that comes into force at a moment the clerk gives; the list
    // in force is not touched. With a scheduled version opened on screen, the new one takes its
    // place (the opened one is cancelled in the same transaction). True when scheduled.
    bool Programar();
    // Puts pending scheduled version `id` on screen as an unsaved edit of it: "Programar…"
    // schedules the edit in its place. False when it is no longer pending.
    bool AbrirProgramada(qint64 id);
    // The versions due at the session's clock, applied at the start of the editor; failures are
    // told once. Answers what was applied.
    std::vector<qint64> AplicarProgramadasAlIniciar();

    // --- The yearly rise (AumentoEditor.cpp) ---------------------------------------------------
    // "Aumento anual…" (also Ctrl+U): the window that raises many lists at once. The list on
    // screen is left as it is (a save of it after its rise is told by the save's check of what
    // changed meanwhile); the status bar says when it was raised.
    void AumentoAnual();

    // --- Clipboard and undo in the grid (PortapapelesGrilla.cpp) -------------------------------
    // Ctrl+C: the selected block (or the current cell) to the clipboard as tab-separated text.
    void CopiarBloque();
    // Ctrl+V: a tab-separated block pasted with its top left cell at the selection's (or the
    // current cell), rows added as needed; a cell that does not fit its column refuses the whole
    // block with a message, the grid unchanged. True when pasted.
    bool PegarBloque(const QString& texto);
    // Ctrl+Z and Ctrl+Y: one grid change undone or redone, back to the list as loaded.
    bool Deshacer();
    bool Rehacer();
    // Closes the grid changes made so far into one undo step named `accion`.
    void ConfirmarEdicion(const QString& accion);
    // The grid as it is becomes the starting point of undo (a list loaded, a new list).
    void ReiniciarHistorial();
    // Until the next ReiniciarHistorial the grid is being filled as a whole: nothing to undo.
    void SuspenderHistorial();
    const QUndoStack& PilaDeshacer() const;

    // --- Commands (Despacho.cpp) -------------------------------------------------------------
    void BotonClick(const QString& boton);
    // Before a save or a delete: reopens the header table (which reconnects a lost session);
    // false, with CampoInvalido set, when the database cannot be read (its error was shown).
    bool SesionLista();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void armarVentana();
    void instalarFiltros();
    // Unload: ends the process.
    void Descargar();
    // Handles a key press aimed at `control` (the window's preview first); true when consumed.
    bool teclaEnControl(QWidget* control, QKeyEvent* evento);
    // The window's own shortcuts (Ctrl+K, Ctrl+G and the grid's editing keys); true when consumed.
    bool teclaAdicional(QWidget* control, QKeyEvent* evento);
    bool teclaEnCaja(QLineEdit* caja, QKeyEvent* evento);
    bool teclaEnEditor(QKeyEvent* evento);
    bool teclaEnGrilla(QKeyEvent* evento);
    void focoEnCaja(QLineEdit* caja);
    void focoEnEditor();
    void focoEnGrilla();
    void clickGrilla();
    void cambioDeCelda(const QModelIndex& actual, const QModelIndex& anterior);
    void ubicarEditor();
    // The fill rule of the A/V letter on grid row `r`.
    void CompletarLetra(int r);
    // Shows a refused entry's message (exclamation icon, "Atención").
    void Rechazar(const QString& mensaje);
    // Error handler of the routines that use the helper library's dialog.
    int tratarError(const ErrorVq& error, const QString& rutina);
    // After an undo or a redo: a current cell inside the grid, in view.
    void ubicarTrasHistorial();
    // Deletes the list on screen (header and bands, one transaction).
    void BorrarLista();
    // What the list is now, read inside the save's transaction after taking its lock: RsTarea
    // reopened (editable) on the header row, the digest and the destinations of the stored bands.
    struct ListaActual {
        QByteArray huella;
        QSet<QString> destinos;
        bool existe = false;
        BandasAnteriores anteriores; // the bands as stored, for the history's summary
    };
    ListaActual leerListaBloqueada(const QString& codigo);
    // The save may go on when the list is as the window loaded it; otherwise the person chooses
    // (overwrite, reload or cancel). Called inside the transaction; rolls back before asking.
    enum class Conflicto { Seguir, Reintentar, Detener };
    Conflicto resolverConflicto(const ListaActual& actual, const QString& codigo, bool borrar);
    // Bands stored for destinations the grid does not show would be deleted by the save: refused.
    bool bandasFueraDeGrilla(const ListaActual& actual, const QStringList& destinosGrilla,
                             const QString& codigo);
    // Remembers what was loaded (or that the code was new) for the check of the next save.
    void recordarCarga(const QString& codigo, const QByteArray& huella);
    // Rolls back the transaction open on the main session, ignoring a connection already gone.
    void revertir();
    // Reads the list again, as it is now, discarding the window's changes.
    void recargarLista();
    // Shows and logs a failed save or delete (after the rollback).
    void informarFallo(const ErrorVq& error, const QList<ErrorVq>& errores,
                       const QString& sentencia);

    Contexto& ctx_;
    ConsultaCampos* consulta_ = nullptr;
    PlanillaDatos* planilla_ = nullptr;
    ImpresionReportes* reportes_ = nullptr;
    Replicacion* replicacion_ = nullptr;
    bool editorVisible_ = false;
    int filaEditor_ = 1;
    int colEditor_ = 0;
    // The list the window loaded (code formatted to 4 characters, empty when none) and the digest
    // of what it was then; a save under that code first checks that it is still so.
    QString codigoCargado_;
    QByteArray huellaCargada_;
    // The band rows as the list was loaded (empty for a new list), for "Comparar…".
    std::vector<std::vector<QString>> filasCargadas_;
    // Undo and redo of the grid.
    std::unique_ptr<HistorialGrilla> historial_;
    // Set while "Duplicar Lista" saves the copy: a copy replaces another list without asking.
    bool duplicando_ = false;
    // Set when "Restaurar" put a recorded version on screen, until another list is loaded: the
    // save that follows is recorded as a restore.
    bool restaurada_ = false;
    // The pending scheduled version on screen ("Abrir" in "Historial…"), until another list is
    // loaded: 0 when none.
    qint64 programadaAbierta_ = 0;
    QDateTime vigenciaAbierta_;
    // Writes the header boxes and flags into the current row of `rs` (being added or edited) as
    // the save stores them; `anchos` are the header table's column widths.
    void asignarCabecera(Recordset& rs, const QHash<QString, int>& anchos);
    // Puts a version on screen (its header row and bands, read with these statements) as one
    // grid change named `accion`; false, with a message, when the header row is gone.
    bool ponerVersion(QString sentenciaCabecera, QString sentenciaBandas, const QString& accion,
                      const QString& ausente);
    // Fills the header boxes and flags from the current row of `rs` (columns of V_TA_TAREAS).
    bool MostrarCabecera(Recordset& rs, const TratarError& tratar);
    // Selects origin `codigo` in the origin box (when it is one of its items).
    void seleccionarOrigen(const QString& codigo);
    // What the history calls the save in progress (save, duplicate or restore).
    QString accionGrabacion() const;
};

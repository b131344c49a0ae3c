#pragma once
#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class Contexto;
class ModeloConsulta;
class QComboBox;
class QPushButton;
class QTreeView;

// The lookup list window: the rows of a SELECT in a multi-column list with one search box over
// each column. Typing in a box positions the list; F5 narrows the statement with a LIKE condition
// on the box's column; "Nueva Busqueda" goes back to the first statement. The person accepts one
// row (or ticks several) and the window keeps the values asked for. Reads through the main session.
//
// A fresh object serves one lookup: the caller sets the properties, calls Mostrar(), reads the
// results and destroys the object. Accept and Cancel only hide the window.
class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(Contexto& ctx, QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // Set by the caller before the window is loaded.
    QString SQL;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos; // nothing: no further columns are collected
    bool CheckBoxes = false;
    bool UsaCantidades = false;
    QString ValoresDefault;
    QString FiltroInicial;
    bool OrdenarPorLwv = false;
    bool CfgUsaConsultaLIKE = false;
    QString MuestraStock;
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
    QString CampoBusqueda; // kept for the caller; the window does not use it
    QString gConnString;   // kept for the caller; the window reads through the main session

    // Results, read after Mostrar() returns. Cancel leaves ValorDevuelto "" and Valores nothing.
    QVariant ValorDevuelto;
    std::optional<QVariantList> Valores;
    std::optional<QVariantList> Cantidades;

    // Loads the window when it is not loaded yet, then shows it modally until it hides.
    void Mostrar();
    // Loads (or reloads) the list from SQL. The first call also records the first statement.
    void Cargar();
    // True once Cargar() has run on this object.
    bool Cargado() const;
    // Unticks every row (loading the window first when it is not loaded yet).
    void DesmarcarTodo();
    // Fills the list with fixed rows instead of a statement: one column headed `encabezado`,
    // one row per option, ticked as `marcadas` says (missing entries: unticked). The window is
    // loaded (with an empty statement) first when needed.
    void CargarOpciones(const QString& encabezado, const QStringList& opciones,
                        const QList<bool>& marcadas = {});
    // Caption of the window and text of its heading label.
    void AsignarTitulo(const QString& titulo);

    // 1-based index of the first row (in the list's current order) whose cell in column `Clave`
    // (0 or less: the first column; n: the n-th further column) starts with `QueValor`, case
    // ignored, both trimmed; 0 when none.
    qint32 Busqueda(qint32 Clave, const QString& QueValor) const;
    // 1-based position of the first column whose trimmed header equals `Columna` trimmed, case
    // ignored; 0 when none.
    qint16 IndiceColumna(const QString& Columna) const;

    // Opens the maintenance program of the looked-up table ("N&uevo"); MenuExes when not set.
    std::function<void(const QString& programa, const QString& parametro)> AbrirMantenimiento;
    // The looked-up table: the word after the statement's first "from" (after the widths file,
    // "Stk_ma_articulos" reads "VT_MA_ARTICULOS").
    QString Tabla() const;
    // The statement of the first load of this object ("Nueva Busqueda" goes back to it).
    QString PrimeraSentencia() const;

    // The controls, for the callers that dress the window and for the tests.
    QTreeView* Lista() const;
    ModeloConsulta& Modelo() const;
    // Search box over column `indice` (0 for the first one); nullptr beyond the last.
    QComboBox* CajaBusqueda(int indice) const;
    int CantidadCajas() const;
    QPushButton* Boton(const QString& nombre) const; // CmdAceptar, CmdCancelar, CmdNueva...

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Impl;
    Impl* d;
};

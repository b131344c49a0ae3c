/*
 * Builds the data-sheet dialog around one VqDbGridUDB grid, plus the editor hook that opens it.
 * The constructor creates the grid and applies its stored properties. Form_Load then overrides
 * some of them and loads. Mostrar runs Form_Load before exec, so the grid is filled before the
 * modal loop starts. PlanillaVentana builds a new window for each call, lets alCrear adjust it,
 * and deletes it when exec returns.
 */
#include "datasheet/frmPlanillaDatos.h"
#include "data/DB_Dll.h"
#include "datasheet/SentenciasGrilla.h"
#include "datasheet/VqDbGridUDB.h"
#include "startup/Contexto.h"
#include <QAction>
#include <QResizeEvent>
#include <memory>

namespace {
constexpr int kTwipsPorPixel = 15;
} // namespace

frmPlanillaDatos::frmPlanillaDatos(Contexto& contexto, QWidget* padre)
    : QDialog(padre), ctx_(contexto) {
    setObjectName(QStringLiteral("frmPlanillaDatos"));
    setWindowTitle(QStringLiteral("Planilla de Datos"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    VqDbGridUDB1 = new VqDbGridUDB(ctx_, this);
    VqDbGridUDB1->setObjectName(QStringLiteral("VqDbGridUDB1"));
    // The grid as it is stored with the window.
    VqDbGridUDB1->LeerPropiedades({{QStringLiteral("PrimaryKey"), QStringLiteral("ID")},
                                   {QStringLiteral("PageSize"), 4000},
                                   {QStringLiteral("FormatDate"), 103},
                                   {QStringLiteral("AnchoColFijo"), false},
                                   {QStringLiteral("Columnas"), false},
                                   {QStringLiteral("OrdenSent"), 0}});
    resize(1200, 720);
}

void frmPlanillaDatos::Form_Load() {
    VqDbGridUDB& g = *VqDbGridUDB1;
    g.pColorIntercalado = true;
    g.SetColumnas(true);
    // The caller's PrimaryKey is passed as it stands, in place of the stored "ID".
    g.SetPrimaryKey(PrimaryKey);
    // Replaces the 4000 given by the stored properties.
    g.SetPageSize(2000);
    // Flattened in place, so after the load the SQL member holds the one-line form.
    SQL = AplanarSentencia(SQL);
    g.SetSQL(SQL);
    // Set after the statement and before LoadVqDBGrid, which uses it.
    g.pConnString = ctx_.Principal().gConnString;
    g.LoadVqDBGrid();
}

void frmPlanillaDatos::Mostrar() {
    Form_Load();
    exec();
}

void frmPlanillaDatos::AgregarAccion(QAction* accion) {
    VqDbGridUDB1->AgregarAccion(accion);
}

void frmPlanillaDatos::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // Integer division: 100 twips / 15 gives a 6-pixel margin on the right and at the bottom.
    const int margen = 100 / kTwipsPorPixel;
    // qMax keeps both sizes at 0 or above when the window is smaller than the margin.
    VqDbGridUDB1->setGeometry(0, 0, qMax(0, width() - margen), qMax(0, height() - margen));
}

void PlanillaVentana::Mostrar(const QString& sentencia) {
    // The unique_ptr deletes the window when this method returns, after the modal exec has ended.
    auto ventana = std::make_unique<frmPlanillaDatos>(ctx_, padre_);
    // Set before alCrear so the hook sees the statement, and before Mostrar because Form_Load
    // reads it.
    ventana->SQL = sentencia;
    if (alCrear) alCrear(*ventana);
    ventana->Mostrar();
}

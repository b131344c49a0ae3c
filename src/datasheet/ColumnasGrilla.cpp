// Fields, the column chooser, the saved column list, column widths and row numbers.
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "datasheet/CamposGrilla.h"
#include "datasheet/FrmCampos.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include "platform/Citas.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include <QApplication>
#include <QComboBox>

namespace {

// The NOMBRE of the saved column-choice row in TA_CONFIG_FORM; kTipoGrilla fills both its
// TIPOOBJETO and DATAFIELD.
const QString kNombreGrilla = QStringLiteral("@VQDBGRID");
const QString kTipoGrilla = QStringLiteral("@VqDbGrid");

// A quoted SQL literal, cut to `ancho` characters first when `ancho` is positive; 0 means no cut.
QString literal(const QString& valor, int ancho) {
    return SQLValue(ancho > 0 ? TextoAncho(valor, ancho) : valor, QStringLiteral("'"));
}

// Each result field is renamed through NombreVisible, so PostgreSQL's lower-case names compare
// equal to the upper-case ones the choice lists use.
std::vector<ColumnaResultado> columnasDe(const Recordset& rs, Motor motor) {
    std::vector<ColumnaResultado> columnas;
    for (int i = 0; i < rs.CantidadCampos(); ++i) {
        ColumnaResultado c = rs.Campo(i);
        c.nombre = NombreVisible(c.nombre, motor);
        columnas.push_back(c);
    }
    return columnas;
}

} // namespace

void VqDbGridUDB::CargarCampos() {
    e_.CamposTodos.clear();
    CboFiltroCampo->clear();
    CboFiltroCampo->addItem(QStringLiteral("Todos"));
    if (!sesionAbierta()) return;
    QString sentencia = SentenciaDescubrirCampos(e_.SQL);
    Recordset rs;
    sesion_->AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    const std::vector<ColumnaResultado> columnas = columnasDe(rs, sesion_->gCnn().motor());
    // When the discovery statement fails or gives no columns the fields count as unknown, and
    // verificarCamposSel then drops a saved choice entirely.
    camposConocidos_ = rs.Abierto() && !columnas.empty();
    camposSentencia_ = columnas;
    sesion_->CierraRecordset(rs);
    const QStringList entradas = CargarListasCampos(e_, columnas);
    CboFiltroCampo->clear();
    CboFiltroCampo->addItems(entradas);
}

void VqDbGridUDB::elegirColumnas() {
    if (!sesionAbierta()) return;
    auto selector = std::make_unique<FrmCampos>(this);
    // The field list becomes pipe-separated with a closing "|": "[A], [B], [ID]" gives
    // "[A]|[B]|[ID]|"; ", " is replaced before "," so no blank remains.
    selector->gCampos =
        ReemplazarCaracteres(
            ReemplazarCaracteres(e_.CamposTodos, QStringLiteral(", "), QStringLiteral("|")),
            QStringLiteral(","), QStringLiteral("|")) +
        QLatin1Char('|');
    selector->gOrdinalSel = e_.OrdinalSel;
    selector->gCamposSel = e_.CamposSelNombres;
    selector->Mostrar();
    // Cancelling leaves the choice, the lists and the grid as they were.
    if (selector->Cancelar) return;
    e_.CamposSelNombres.clear();
    e_.CamposSel.clear();
    // An empty choice probes with "*", every column of the table.
    const QString elegidos =
        selector->gCamposSel.isEmpty() ? QStringLiteral("*") : selector->gCamposSel;
    // The probe's fields, not the chooser's text, rebuild CamposSel and CamposSelNombres in
    // ArmarSeleccion.
    QString sentencia = QStringLiteral("SELECT TOP 1 ") + ::ExpandirAlias(e_.alias, elegidos) +
                        QStringLiteral(" FROM ") + Tabla;
    Recordset rs;
    sesion_->AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    ArmarSeleccion(e_, columnasDe(rs, sesion_->gCnn().motor()));
    sesion_->CierraRecordset(rs);
    e_.OrdinalSel = selector->gOrdinalSel;
    e_.Campos = selector->gCamposOrden;
    selector.reset();
    // The search list is reloaded for the new columns, the choice is saved only when columnas_ is
    // set, and the sort is reset before the grid reloads.
    CargarCampos();
    if (columnas_) GrabaCampos();
    e_.OrdenSent = 0;
    CargarGrid();
}

QString VqDbGridUDB::claveFormulario() const {
    return ClaveFormularioGrilla(ctx_.entorno.NombreEjecutable(), LineaComando);
}

void VqDbGridUDB::GrabaCampos() {
    if (!sesionAbierta()) return;
    // LeerCampos cuts these keys to the same widths, so a saved row is found again.
    const QString formulario = literal(claveFormulario(), 100);
    const QString usuario = literal(sesion_->gUsuario, 50);
    const QString nombre = literal(kNombreGrilla, 50);
    // The delete before the insert replaces any earlier row for the same form, user and name.
    QString borrar = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + formulario +
                     QStringLiteral(" AND USUARIO= ") + usuario + QStringLiteral(" and Nombre = ") +
                     nombre;
    sesion_->EjecutaConsultaSQL(borrar);
    QString agregar =
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,"
                       "DATAFIELD,VALOR) VALUES (") +
        formulario + QLatin1Char(',') + usuario + QLatin1Char(',') + literal(kTipoGrilla, 50) +
        QLatin1Char(',') + nombre + QLatin1Char(',') + literal(QStringLiteral("CamposSel"), 50) +
        QLatin1Char(',') + literal(kTipoGrilla, 50) + QLatin1Char(',') +
        literal(ValorGuardadoCampos(e_.CamposSel), 0) + QLatin1Char(')');
    sesion_->EjecutaConsultaSQL(agregar);
}

void VqDbGridUDB::LeerCampos() {
    if (!sesionAbierta()) return;
    QString sentencia = QStringLiteral("SELECT * FROM TA_CONFIG_FORM WHERE FORMULARIO = ") +
                        literal(claveFormulario(), 100) + QStringLiteral(" AND USUARIO= ") +
                        literal(sesion_->gUsuario, 50) + QStringLiteral(" and Nombre = ") +
                        literal(kNombreGrilla, 50);
    Recordset rs;
    sesion_->AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
    // Without a row, CamposSel keeps whatever it held before this call.
    if (rs.Abierto() && !rs.Eof()) {
        try {
            e_.CamposSel =
                CamposDeValorGuardado(ValorNoNulo(rs.Valor(QStringLiteral("Valor"))).toString());
        } catch (const ExcepcionVq&) {
            // A row without the column leaves the choice as it was.
        }
    }
    sesion_->CierraRecordset(rs);
    // Runs whether or not a row was read; an empty choice returns at once.
    verificarCamposSel(QStringLiteral("LeerCampos"));
}

// Example: "[A], [X], ID" with field A and key ID drops "[X]", keeps the rest and logs the drop
// under the name of the calling routine.
void VqDbGridUDB::verificarCamposSel(const QString& rutina) {
    if (e_.CamposSel.trimmed().isEmpty()) return;
    QStringList descartados;
    QString verificada;
    if (camposConocidos_)
        verificada =
            VerificarCamposSel(e_.CamposSel, camposSentencia_, CampoClave(e_), descartados);
    else
        descartados << e_.CamposSel.trimmed();
    if (descartados.isEmpty()) return;
    e_.CamposSel = verificada;
    AnexarRegistroError(
        archivoErrores(),
        LineaRegistroError(ctx_.entorno.Ahora(), rutina,
                           QStringLiteral("La lista de columnas elegidas tenía elementos que no "
                                          "son campos de la sentencia y se descartaron: ") +
                               CitasBreves(descartados),
                           0));
}

// Column 0 holds row numbers and is skipped; each width comes from the longest header or cell,
// measured as that many 'X's, with 500 added below 20 characters and 600 taken off from 20 on,
// never under one pixel.
void VqDbGridUDB::AjustarColumnas() {
    GrillaDatos& g = *MSFlexGrid1;
    for (int c = 1; c < g.Cols(); ++c) {
        qsizetype largo = g.TextArray(c).size();
        for (int f = 1; f < g.Rows(); ++f)
            largo = qMax(largo, g.TextMatrix(f, c).size());
        const int ancho = g.AnchoTexto(QString(largo, u'X')) + (largo >= 20 ? -600 : 500);
        g.SetColWidth(c, qMax(GrillaDatos::TwipsPorPixel, ancho));
    }
}

void VqDbGridUDB::AsignarOrdinal() {
    GrillaDatos& g = *MSFlexGrid1;
    // Computed in 64 bits: page 3 with 50 rows a page gives base 100 and rows 101 to 150.
    const qint64 base = qint64(e_.PageSize) * paginaActual_ - e_.PageSize;
    for (int f = 1; f < g.Rows(); ++f)
        g.SetTextMatrix(f, 0, QString::number(base + f));
    g.Modelo().AsignarSombreado(pColorIntercalado ? QApplication::palette().color(QPalette::Button)
                                                  : QColor());
    // Column 0 fits the last number plus one character: 150 has 3 digits, measured as "XXXX".
    const int cifras = static_cast<int>(QString::number(base + g.Rows() - 1).size());
    g.SetColWidth(0, g.AnchoTexto(QString(cifras + 1, u'X')));
    // A cursor on the header row is moved to the first data row.
    if (g.Row() == 0) g.SetRow(1);
    g.setFocus();
}

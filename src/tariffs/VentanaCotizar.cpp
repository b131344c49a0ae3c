// "Cotizar" on the editor: the quote of the list on screen, as it is typed (saved or not).
#include "tariffs/VentanaCotizar.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/HistorialListas.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

VentanaCotizar::VentanaCotizar(const QStringList& destinos, Datos datos, QWidget* padre)
    : QDialog(padre), datos_(std::move(datos)) {
    setObjectName(QStringLiteral("VentanaCotizar"));
    setWindowTitle(QStringLiteral("Cotizar"));
    auto* vertical = new QVBoxLayout(this);
    auto* nota = new QLabel(QStringLiteral("Cotiza la lista de la pantalla, tal como está "
                                           "(grabada o no); con una fecha, la lista grabada "
                                           "vigente ese día."),
                            this);
    vertical->addWidget(nota);
    auto* form = new QFormLayout();
    cboDestino = new QComboBox(this);
    cboDestino->setObjectName(QStringLiteral("cboDestino"));
    // Each header ends in a 4-character destination code. The item shows the rest, trimmed,
    // followed by the code in brackets, and keeps the untrimmed last four characters as its data.
    // For example, "Córdoba 0003" shows as "Córdoba (0003)" with data "0003". Item i belongs to
    // grid column i + 2.
    for (const QString& d : destinos)
        cboDestino->addItem(d.left(d.size() - 4).trimmed() + QStringLiteral(" (") +
                                d.right(4).trimmed() + QLatin1Char(')'),
                            d.right(4));
    form->addRow(QStringLiteral("Destino"), cboDestino);
    txtCantidad = new QLineEdit(this);
    txtCantidad->setObjectName(QStringLiteral("txtCantidad"));
    form->addRow(QStringLiteral("Cantidad"), txtCantidad);
    txtFecha = new QLineEdit(this);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setPlaceholderText(
        QStringLiteral("dd/mm/aaaa: los precios vigentes ese día (vacío: la pantalla)"));
    form->addRow(QStringLiteral("Fecha"), txtFecha);
    vertical->addLayout(form);
    CmdCalcular = new QPushButton(QStringLiteral("Cotizar"), this);
    CmdCalcular->setObjectName(QStringLiteral("CmdCalcular"));
    // Being the default button, Enter anywhere in the dialog quotes, and Cerrar is kept from
    // taking Enter below.
    CmdCalcular->setDefault(true);
    vertical->addWidget(CmdCalcular, 0, Qt::AlignRight);
    txtResultado = new QPlainTextEdit(this);
    txtResultado->setObjectName(QStringLiteral("txtResultado"));
    txtResultado->setReadOnly(true);
    txtResultado->setMinimumSize(620, 230);
    vertical->addWidget(txtResultado, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    botones->button(QDialogButtonBox::Close)->setAutoDefault(false);
    vertical->addWidget(botones);
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The button and Enter in either line edit all run the same Calcular.
    connect(CmdCalcular, &QPushButton::clicked, this, [this] { Calcular(); });
    connect(txtCantidad, &QLineEdit::returnPressed, this, [this] { Calcular(); });
    connect(txtFecha, &QLineEdit::returnPressed, this, [this] { Calcular(); });
}

// Reads the chosen code, the quantity and the date, asks `datos_` for the quote's input, and
// writes the lines of the quote. An empty date gives no date, so `datos_` uses the list on screen.
void VentanaCotizar::Calcular() {
    const QString destino = cboDestino->currentData().toString();
    const NumeroTecleado n = LeerNumeroTecleado(txtCantidad->text());
    const QString textoFecha = txtFecha->text().trimmed();
    const std::optional<QDateTime> fecha = LeerFechaVigencia(textoFecha);
    // A date that was typed but cannot be read stops the quote here, so `datos_` is never called
    // with a wrong date.
    if (!textoFecha.isEmpty() && !fecha) {
        txtResultado->setPlainText(QStringLiteral("La fecha «") + textoFecha +
                                   QStringLiteral("» no es una fecha dd/mm/aaaa."));
        return;
    }
    const DatosCotizacion d = datos_(destino, fecha);
    // A quantity that is not a number is quoted as 0. When the text was refused, its reason then
    // replaces the quote's `motivo`.
    Cotizacion c = ::Cotizar(d, n.esNumero() ? n.valor : 0.0);
    // A text refused as a number says why ("tiene más de 4 decimales").
    if (n.rechazado())
        c.motivo = QStringLiteral("La cantidad «") + txtCantidad->text().trimmed() +
                   QStringLiteral("» ") + RazonRechazo(n) + QLatin1Char('.');
    // The whole result is replaced on each run, so it holds only the latest quote.
    txtResultado->setPlainText(LineasCotizacion(d, c).join(QLatin1Char('\n')));
}

// The text exactly as shown, including an error line from a bad date.
QString VentanaCotizar::Resultado() const {
    return txtResultado->toPlainText();
}

// Builds the quote's input from the editor's fields and grid as typed, saved or not, for one
// destination code. Both the code and the origin are padded with FormatoCodigo to 4 characters, so
// they match the grid's codes.
DatosCotizacion FrmTarifas::DatosCotizacionPantalla(const QString& destino) {
    DatosCotizacion d;
    d.existe = true;
    d.codigo = txtFields[0]->text().trimmed();
    d.descripcion = txtFields[1]->text().trimmed();
    d.unidad = UnidadSeleccionada();
    d.origen = FormatoCodigo(OrigenSeleccionado().trimmed(), 4);
    d.destino = FormatoCodigo(destino, 4);
    // The description comes from the header whose last 4 characters match the destination. The
    // loop does not stop, so the last matching column wins.
    for (int c = 2; c < MSFlexGrid1->Cols(); ++c)
        if (FormatoCodigo(MSFlexGrid1->TextMatrix(0, c).right(4), 4) == d.destino)
            d.destinoDescripcion = MSFlexGrid1->TextMatrix(0, c).left(50).trimmed();
    const NumeroTecleado tasa = LeerNumeroTecleado(txtFields[2]->text());
    // The VAT rate is set only when the field holds a number; otherwise DatosCotizacion's own
    // value stays.
    if (tasa.esNumero()) d.tasaIva = tasa.valor;
    d.tasaGeneral = TextoAMoneda(Cfg(ctx_, QStringLiteral("PIVA")));
    d.exento = chkFields[1]->isChecked();
    d.porUnidad = ChkMultiplica->isChecked();
    d.comisionPorc = LeerNumeroTecleado(txtFields[4]->text()).valor;
    d.comisionImporte = LeerNumeroTecleado(txtFields[5]->text()).valor;
    d.comisionPorcDest = LeerNumeroTecleado(txtFields[6]->text()).valor;
    d.comisionImporteDest = LeerNumeroTecleado(txtFields[7]->text()).valor;
    // All of the grid's bands for this list, unit and origin, narrowed to the one destination.
    d.bandas = BandasDelDestino(
        BandasDeGrilla(*MSFlexGrid1, FormatoCodigo(d.codigo, 4), d.unidad, d.origen), d.destino);
    return d;
}

// Opens the quote window on the editor's list. The window is modal, so the grid cannot change
// while it is open.
void FrmTarifas::Cotizar() {
    // The grid's cell editor is closed before the headers and cells are read.
    CerrarEditor(true);
    QStringList destinos;
    for (int c = 2; c < MSFlexGrid1->Cols(); ++c)
        destinos << MSFlexGrid1->TextMatrix(0, c);
    // The code is taken once, when the window opens; every dated quote reads the stored list under
    // this code.
    const QString codigo = txtFields[0]->text().trimmed();
    VentanaCotizar v(
        destinos,
        [this, codigo](const QString& destino, const std::optional<QDateTime>& fecha) {
            // With a date, the stored list in force then is read from the database. Without one,
            // the screen is read again on every Calcular.
            return fecha ? LeerDatosCotizacion(ctx_, codigo, destino, fecha)
                         : DatosCotizacionPantalla(destino);
        },
        this);
    // The destination of the current column, when the grid is on one.
    if (MSFlexGrid1->Col() >= 2) v.cboDestino->setCurrentIndex(MSFlexGrid1->Col() - 2);
    v.exec();
}

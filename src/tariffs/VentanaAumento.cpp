// The window of the yearly rise: choices, preview and applying.
#include "tariffs/VentanaAumento.h"
#include "data/DB_Dll.h"
#include "platform/Citas.h"
#include "platform/Entorno.h"
#include "platform/ErrorVq.h"
#include "platform/Operador.h"
#include "startup/Contexto.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ImportesRegionales.h"
#include "tariffs/ListasProgramadas.h"
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Title of the window and of every message it shows through the operator, so each refusal and
// confirmation carries the window's name.
const QString kTitulo = QStringLiteral("Aumento anual");

// Column indexes of tblListas; Nota is the last one, so Nota + 1 is the column count given to the
// table.
enum Columna { Lista, Descripcion, Bandas, Promedio, Mayor, Nota };

// Builds a read-only cell: selectable and enabled but never editable, right-aligned when it holds
// a number; setItem then hands the item to the table.
QTableWidgetItem* celda(const QString& texto, bool numero = false) {
    auto* i = new QTableWidgetItem(texto);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (numero) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

// Builds the choices, the preview table and the buttons; nothing is read from the lists until
// VistaPrevia fills vista_, and Aplicar stays off until mostrar turns it on.
VentanaAumento::VentanaAumento(Contexto& ctx, Replicacion* replicacion, QWidget* padre)
    : QDialog(padre), ctx_(ctx), replicacion_(replicacion) {
    setObjectName(QStringLiteral("VentanaAumento"));
    setWindowTitle(kTitulo);
    auto* vertical = new QVBoxLayout(this);

    auto* opciones = new QHBoxLayout();
    auto* grupoListas = new QGroupBox(QStringLiteral("Listas"), this);
    auto* listas = new QGridLayout(grupoListas);
    optTodas = new QRadioButton(QStringLiteral("&Todas"), grupoListas);
    optRango = new QRadioButton(QStringLiteral("&Rango de códigos"), grupoListas);
    optUnidad = new QRadioButton(QStringLiteral("&Unidad de medida"), grupoListas);
    txtDesde = new QLineEdit(grupoListas);
    txtDesde->setObjectName(QStringLiteral("txtDesde"));
    txtDesde->setPlaceholderText(QStringLiteral("desde"));
    txtDesde->setMaxLength(4);
    txtHasta = new QLineEdit(grupoListas);
    txtHasta->setObjectName(QStringLiteral("txtHasta"));
    txtHasta->setPlaceholderText(QStringLiteral("hasta"));
    txtHasta->setMaxLength(4);
    cboUnidad = new QComboBox(grupoListas);
    cboUnidad->setObjectName(QStringLiteral("cboUnidad"));
    // A failed read of the units clears the connection's error list so the failure does not linger
    // for later calls; with an empty combo, choosing "Unidad" is refused by VistaPrevia because
    // the unit text is empty.
    try {
        cboUnidad->addItems(UnidadesDeBandas(ctx_.Principal()));
    } catch (const ExcepcionVq&) {
        ctx_.Principal().gCnn().Errores.clear(); // no units to offer: the option stays empty
    }
    // With "Todas" checked and nothing else chosen, VistaPrevia leaves the criterion at its
    // default tipo.
    optTodas->setChecked(true);
    listas->addWidget(optTodas, 0, 0, 1, 3);
    listas->addWidget(optRango, 1, 0);
    listas->addWidget(txtDesde, 1, 1);
    listas->addWidget(txtHasta, 1, 2);
    listas->addWidget(optUnidad, 2, 0);
    listas->addWidget(cboUnidad, 2, 1, 1, 2);
    opciones->addWidget(grupoListas);

    auto* grupoAumento = new QGroupBox(QStringLiteral("Aumento"), this);
    auto* aumento = new QGridLayout(grupoAumento);
    auto* etiquetaPorcentaje = new QLabel(QStringLiteral("&Porcentaje"), grupoAumento);
    txtPorcentaje = new QLineEdit(grupoAumento);
    txtPorcentaje->setObjectName(QStringLiteral("txtPorcentaje"));
    txtPorcentaje->setToolTip(QStringLiteral("Un número entero; negativo para bajar los precios"));
    etiquetaPorcentaje->setBuddy(txtPorcentaje);
    optAhora = new QRadioButton(QStringLiteral("A&hora"), grupoAumento);
    optFecha = new QRadioButton(QStringLiteral("Desde la &fecha"), grupoAumento);
    txtFecha = new QLineEdit(grupoAumento);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setToolTip(QStringLiteral("dd/mm/aaaa hh:mm; sin hora, desde las 00:00. Las listas "
                                        "vigentes no cambian hasta entonces."));
    // The date box starts at 00:00 of the day after the environment's current date; it is read
    // only when optFecha is chosen.
    txtFecha->setText(TextoVigencia(ctx_.entorno.Ahora().date().addDays(1).startOfDay()));
    // "Ahora" is the default, so the rise has no vigencia unless the clerk picks a date.
    optAhora->setChecked(true);
    aumento->addWidget(etiquetaPorcentaje, 0, 0);
    aumento->addWidget(txtPorcentaje, 0, 1);
    aumento->addWidget(new QLabel(QStringLiteral("%"), grupoAumento), 0, 2);
    aumento->addWidget(optAhora, 1, 0, 1, 3);
    aumento->addWidget(optFecha, 2, 0);
    aumento->addWidget(txtFecha, 2, 1, 1, 2);
    opciones->addWidget(grupoAumento);
    vertical->addLayout(opciones);

    // Each group of options is a group of its own for the arrow keys and the checks.
    auto* grupo1 = new QButtonGroup(this);
    for (QRadioButton* o : {optTodas, optRango, optUnidad})
        grupo1->addButton(o);
    auto* grupo2 = new QButtonGroup(this);
    for (QRadioButton* o : {optAhora, optFecha})
        grupo2->addButton(o);

    tblListas = new QTableWidget(0, Nota + 1, this);
    tblListas->setObjectName(QStringLiteral("tblListas"));
    tblListas->setHorizontalHeaderLabels({QStringLiteral("Lista"), QStringLiteral("Descripción"),
                                          QStringLiteral("Bandas"),
                                          QStringLiteral("Cambio promedio"),
                                          QStringLiteral("Cambio mayor"), QStringLiteral("Nota")});
    tblListas->verticalHeader()->hide();
    tblListas->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblListas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblListas->horizontalHeader()->setStretchLastSection(true);
    // Rows are the font's height plus 6 pixels, a fixed size for every row.
    tblListas->verticalHeader()->setDefaultSectionSize(tblListas->fontMetrics().height() + 6);
    vertical->addWidget(tblListas, 1);
    lblResumen = new QLabel(
        QStringLiteral("Elija las listas, el porcentaje y cuándo rige; luego \"Vista previa\"."),
        this);
    lblResumen->setObjectName(QStringLiteral("lblResumen"));
    lblResumen->setWordWrap(true);
    vertical->addWidget(lblResumen);

    auto* botones = new QHBoxLayout();
    cmdVistaPrevia = new QPushButton(QStringLiteral("&Vista previa"), this);
    cmdVistaPrevia->setObjectName(QStringLiteral("cmdVistaPrevia"));
    // Enter runs the preview, never "Aplicar", which needs its own click after a preview.
    cmdVistaPrevia->setDefault(true);
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    // Only mostrar turns this on, after a preview that is not cancelled and has at least one list
    // to raise.
    cmdAplicar->setEnabled(false);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botones->addStretch(1);
    botones->addWidget(cmdVistaPrevia);
    botones->addWidget(cmdAplicar);
    botones->addWidget(cerrar);
    vertical->addLayout(botones);

    connect(cmdVistaPrevia, &QPushButton::clicked, this, [this] { VistaPrevia(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { Aplicar(); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Any change of a choice: the preview no longer tells what "Aplicar" would do.
    for (QLineEdit* e : {txtDesde, txtHasta, txtPorcentaje, txtFecha})
        connect(e, &QLineEdit::textEdited, this, [this] { invalidar(); });
    for (QRadioButton* o : {optTodas, optRango, optUnidad, optAhora, optFecha})
        connect(o, &QRadioButton::toggled, this, [this] { invalidar(); });
    connect(cboUnidad, &QComboBox::currentIndexChanged, this, [this] { invalidar(); });
    // Typing in a box chooses its option.
    connect(txtDesde, &QLineEdit::textEdited, this, [this] { optRango->setChecked(true); });
    connect(txtHasta, &QLineEdit::textEdited, this, [this] { optRango->setChecked(true); });
    // activated fires on the clerk's pick even when the unit does not change, so re-picking the
    // current unit still selects "Unidad".
    connect(cboUnidad, &QComboBox::activated, this, [this] { optUnidad->setChecked(true); });
    connect(txtFecha, &QLineEdit::textEdited, this, [this] { optFecha->setChecked(true); });

    setTabOrder(optTodas, optRango);
    setTabOrder(optRango, txtDesde);
    setTabOrder(txtDesde, txtHasta);
    setTabOrder(txtHasta, optUnidad);
    setTabOrder(optUnidad, cboUnidad);
    setTabOrder(cboUnidad, txtPorcentaje);
    setTabOrder(txtPorcentaje, optAhora);
    setTabOrder(optAhora, optFecha);
    setTabOrder(optFecha, txtFecha);
    setTabOrder(txtFecha, tblListas);
    resize(820, 520);
    // The percentage is the one choice that has no default, so the cursor starts there.
    txtPorcentaje->setFocus();
}

// Does nothing without a preview; otherwise drops it, so a later Aplicar (which checks vista_)
// refuses, while the table keeps showing the old rows until the next preview.
void VentanaAumento::invalidar() {
    if (!vista_) return;
    vista_.reset();
    cmdAplicar->setEnabled(false);
    lblResumen->setText(QStringLiteral("Cambió una elección: pida otra \"Vista previa\" antes de "
                                       "aplicar."));
}

// Checks run in order: the lists, the percentage, the date, then the reading; each refusal shows
// its message, focuses the box at fault and returns before any stored state changes.
bool VentanaAumento::VistaPrevia() {
    Operador& op = ctx_.operador;
    // Returns false so each refusal is a single return; a null box leaves the focus where it is.
    const auto rechazar = [&op, this](const QString& texto, QWidget* caja) {
        op.Mensaje(texto, Botones::Aceptar | Botones::Exclamacion, kTitulo);
        if (caja) caja->setFocus();
        return false;
    };
    CriterioAumento criterio;
    if (optRango->isChecked()) {
        criterio.tipo = CriterioAumento::Tipo::Rango;
        criterio.desde = txtDesde->text().trimmed();
        criterio.hasta = txtHasta->text().trimmed();
        // A range needs at least one end; a single empty end is passed on as an empty text.
        if (criterio.desde.isEmpty() && criterio.hasta.isEmpty())
            return rechazar(QStringLiteral("Escriba el primer código del rango, el último o "
                                           "ambos."),
                            txtDesde);
    } else if (optUnidad->isChecked()) {
        criterio.tipo = CriterioAumento::Tipo::Unidad;
        criterio.unidad = cboUnidad->currentText().trimmed();
        if (criterio.unidad.isEmpty())
            return rechazar(QStringLiteral("Elija una unidad de medida."), cboUnidad);
    }
    QString motivo;
    // When the percentage is refused, LeerPorcentajeAumento puts the reason in motivo, and that
    // text is shown as is.
    const std::optional<qint16> porcentaje = LeerPorcentajeAumento(txtPorcentaje->text(), &motivo);
    if (!porcentaje) return rechazar(motivo, txtPorcentaje);
    std::optional<QDateTime> vigencia;
    // Only a date choice sets vigencia; with "Ahora" it stays empty, and the rise is meant to
    // apply now.
    if (optFecha->isChecked()) {
        vigencia = LeerFechaVigencia(txtFecha->text());
        if (!vigencia)
            return rechazar(QStringLiteral("\"") + txtFecha->text().trimmed() +
                                QStringLiteral("\" no es una fecha dd/mm/aaaa (con hora hh:mm "
                                               "si hace falta)."),
                            txtFecha);
        const QDateTime ahora = ctx_.entorno.Ahora();
        // A date equal to the current moment is refused too, since the test is <=; e.g. typing
        // exactly the current minute is refused.
        if (*vigencia <= ahora)
            return rechazar(QStringLiteral("La fecha de vigencia debe ser posterior a ahora (") +
                                TextoVigencia(ahora) +
                                QStringLiteral("): para que el aumento rija ya, elija "
                                               "\"Ahora\"."),
                            txtFecha);
    }
    VistaPreviaAumento vista;
    // A read failure clears the connection's errors and shows the simplified description with no
    // box to focus; vista_ keeps any earlier preview.
    try {
        vista =
            PreverAumento(ctx_, ListasElegidas(ctx_.Principal(), criterio), *porcentaje, vigencia);
    } catch (const ExcepcionVq& ex) {
        ctx_.Principal().gCnn().Errores.clear();
        return rechazar(QStringLiteral("No se pudieron leer las listas: ") +
                            ex.error.descripcion.simplified(),
                        nullptr);
    }
    // The percentage and date are stored only here, so mostrar and Aplicar use what this preview
    // read, not whatever the boxes hold later.
    porcentaje_ = *porcentaje;
    vigencia_ = vigencia;
    vista_ = std::move(vista);
    mostrar();
    // A cancelled preview is still stored and shown, but the answer is false and Aplicar refuses
    // it.
    return !vista_->cancelada;
}

// Fills one row per chosen list, and counts the lists marked seAumenta and sums their bands for
// the summary and for the state of "Aplicar".
void VentanaAumento::mostrar() {
    const std::vector<PrevisionLista>& listas = vista_->listas;
    // Setting the row count first trims or grows the table, and setItem replaces the previous
    // preview's cells.
    tblListas->setRowCount(static_cast<int>(listas.size()));
    int aumentan = 0;
    qint64 bandas = 0;
    for (int f = 0; f < static_cast<int>(listas.size()); ++f) {
        const PrevisionLista& p = listas[static_cast<size_t>(f)];
        tblListas->setItem(f, Lista, celda(p.lista.codigo.trimmed(), true));
        tblListas->setItem(f, Descripcion, celda(p.lista.descripcion));
        tblListas->setItem(f, Bandas, celda(CifraAgrupada(p.bandas), true));
        tblListas->setItem(f, Promedio, celda(PorcentajeRegional(p.promedio), true));
        tblListas->setItem(f, Mayor, celda(PorcentajeRegional(p.mayor), true));
        tblListas->setItem(f, Nota, celda(p.nota));
        // Lists that will not be raised still get a row, with their note, but add nothing to the
        // counts.
        if (p.seAumenta) {
            ++aumentan;
            bandas += p.bandas;
        }
    }
    tblListas->resizeColumnsToContents();
    QString texto;
    // Cancellation takes precedence over the count, so a cancelled preview never reports lists to
    // raise.
    if (vista_->cancelada) {
        texto = QStringLiteral("Vista previa cancelada: faltan listas. Pida otra \"Vista "
                               "previa\" para aplicar.");
    } else if (aumentan == 0) {
        texto = QStringLiteral("Ninguna lista elegida se puede aumentar.");
    } else {
        // Positive percentages read "aumentan" and any other "bajan", with the absolute value;
        // e.g. 2 lists with 150 bands at -5 and no date read "2 listas (150 bandas) bajan un 5 %
        // ahora.".
        texto = CifraAgrupada(aumentan) +
                (aumentan == 1 ? QStringLiteral(" lista") : QStringLiteral(" listas")) +
                QStringLiteral(" (") + CifraAgrupada(bandas) + QStringLiteral(" bandas) ") +
                (porcentaje_ > 0 ? QStringLiteral("aumentan un ") : QStringLiteral("bajan un ")) +
                QString::number(std::abs(static_cast<int>(porcentaje_))) + QStringLiteral(" %") +
                (vigencia_ ? QStringLiteral(" desde el ") + TextoVigencia(*vigencia_) +
                                 QStringLiteral(" (versiones programadas)")
                           : QStringLiteral(" ahora")) +
                QStringLiteral(". Nada se grabó todavía: \"Aplicar\" lo hace.");
    }
    lblResumen->setText(texto);
    cmdAplicar->setEnabled(!vista_->cancelada && aumentan > 0);
}

// Checks the preview itself rather than relying on the disabled button, since the method is
// public.
bool VentanaAumento::Aplicar() {
    if (!vista_ || vista_->cancelada) return false;
    Operador& op = ctx_.operador;
    int aumentan = 0;
    // Counts again from the stored preview, the same rule mostrar used, so the confirmation names
    // the lists that will be raised.
    for (const PrevisionLista& p : vista_->listas)
        aumentan += p.seAumenta ? 1 : 0;
    if (aumentan == 0) return false;
    const QString cuando = vigencia_ ? QStringLiteral("desde el ") + TextoVigencia(*vigencia_)
                                     : QStringLiteral("ahora");
    // The confirmation shows the signed percentage (e.g. -5), unlike the summary's absolute value;
    // any answer but "Si" returns without writing.
    if (op.Mensaje(QStringLiteral("Se aplicará un ") + QString::number(porcentaje_) +
                       QStringLiteral(" % a ") + CifraAgrupada(aumentan) +
                       (aumentan == 1 ? QStringLiteral(" lista, ") : QStringLiteral(" listas, ")) +
                       cuando + QStringLiteral(".\r\nDesea Continuar..."),
                   Botones::SiNo | Botones::Pregunta, kTitulo) != Respuesta::Si)
        return false;
    // Applies the lists the preview read, without reading the choices again, and keeps the outcome
    // in the public resultado.
    resultado = AplicarAumento(ctx_, replicacion_, vista_->listas, porcentaje_, vigencia_);
    // Any failure or a cancellation turns the final message's icon into an exclamation.
    const bool limpio = resultado->fallas.isEmpty() && !resultado->cancelada;
    op.Mensaje(resultado->resumen(),
               Botones::Aceptar | (limpio ? Botones::Informacion : Botones::Exclamacion), kTitulo);
    // What was done is done: another rise needs another preview.
    vista_.reset();
    cmdAplicar->setEnabled(false);
    // The label gets only the summary's first line, up to the first "\r\n"; the whole text was in
    // the message.
    lblResumen->setText(resultado->resumen().section(QStringLiteral("\r\n"), 0, 0));
    // True when at least one list was done, even if others failed.
    return resultado->hechas > 0;
}

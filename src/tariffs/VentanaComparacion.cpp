// "Comparar…" on the editor: the grid against the list as it was loaded, or against another
// saved list.
#include "tariffs/VentanaComparacion.h"
#include "data/DB_Dll.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GraficoPrecios.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/ImportesRegionales.h"
#include "tariffs/SeriesPrecios.h"
#include <QBrush>
#include <QCheckBox>
#include <QColor>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Indexed by BandaComparada::estado in the "Cambio" column, so the order here must follow that
// enum's values.
const char* const kEstados[] = {"Igual", "Agregada", "Quitada", "Cambiada"};

// An empty letter gives an empty cell whatever valor holds; otherwise the amount is followed by
// its letter in parentheses.
QString importe(const QString& letra, double valor) {
    if (letra.isEmpty()) return QString();
    return NumeroRegional(valor) + QStringLiteral(" (") + letra + QLatin1Char(')');
}

} // namespace

// Counts of the comparison, shown in bold above the table.
QString ResumenComparacion(const Comparacion& c) {
    return QStringLiteral("Agregadas: %1 · Quitadas: %2 · Cambiadas: %3 · Iguales: %4")
        .arg(c.agregadas)
        .arg(c.quitadas)
        .arg(c.cambiadas)
        .arg(c.iguales);
}

// Each destination header ends in a 4-character code; the map key is that code passed through
// FormatoCodigo and uppercased, and the value is the rest of the header, trimmed.
ModeloComparacion::ModeloComparacion(Comparacion comparacion, QStringList nombresDestino,
                                     QObject* padre)
    : QAbstractTableModel(padre), c_(std::move(comparacion)) {
    // A header shorter than 4 characters keys on its whole text and maps to an empty name, since
    // left gets a negative count.
    for (const QString& n : nombresDestino)
        nombres_.insert(FormatoCodigo(n.right(4), 4).toUpper(), n.left(n.size() - 4).trimmed());
    // Starts with differences only, matching chkSoloDiferencias, which starts checked.
    SoloDiferencias(true);
}

// visibles_ holds indexes into c_.bandas; resetting the model around the rebuild makes the view
// ask for every row again.
void ModeloComparacion::SoloDiferencias(bool solo) {
    beginResetModel();
    visibles_.clear();
    for (size_t i = 0; i < c_.bandas.size(); ++i)
        if (!solo || c_.bandas[i].estado != BandaComparada::Igual)
            visibles_.push_back(static_cast<int>(i));
    endResetModel();
}

// A flat table: only the root has rows.
int ModeloComparacion::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(visibles_.size());
}

int ModeloComparacion::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : 6;
}

// Only horizontal display headers have text; the vertical header is hidden by the window.
QVariant ModeloComparacion::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    static const char* const kTitulos[] = {"Destino", "Cant. Hasta", "Antes",
                                           "Ahora",   "Variación",   "Cambio"};
    return seccion >= 0 && seccion < 6 ? QString::fromUtf8(kTitulos[seccion]) : QVariant();
}

QVariant ModeloComparacion::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= static_cast<int>(visibles_.size())) return {};
    // Rows go through visibles_, so a row number is a position among the shown bands, not an index
    // into c_.bandas.
    const BandaComparada& b = c_.bandas[static_cast<size_t>(visibles_[indice.row()])];
    if (rol == Qt::DisplayRole) {
        switch (indice.column()) {
        case 0: {
            // The lookup uppercases destino but does not reformat it, so a name is found only when
            // destino already has the form FormatoCodigo gave the keys; without one the cell shows
            // the bare code.
            const QString nombre = nombres_.value(b.destino.toUpper());
            return nombre.isEmpty()
                       ? b.destino.trimmed()
                       : nombre + QStringLiteral(" (") + b.destino.trimmed() + QLatin1Char(')');
        }
        case 1:
            return NumeroRegional(b.cantidad);
        case 2:
            return importe(b.letraAntes, b.antes);
        case 3:
            return importe(b.letraAhora, b.ahora);
        case 4:
            // No variation gives an empty cell; a positive one gets an explicit "+".
            if (!b.variacion) return QString();
            return (*b.variacion > 0 ? QStringLiteral("+") : QString()) +
                   ImporteRegional(*b.variacion) + QStringLiteral(" %");
        case 5:
            return QString::fromLatin1(kEstados[b.estado]);
        default:
            return {};
        }
    }
    // Destination and state align left, the numbers right.
    if (rol == Qt::TextAlignmentRole)
        return int((indice.column() == 0 || indice.column() == 5 ? Qt::AlignLeft : Qt::AlignRight) |
                   Qt::AlignVCenter);
    // Each changed state gets its own fill; "Igual" rows keep the view's default.
    if (rol == Qt::BackgroundRole) {
        switch (b.estado) {
        case BandaComparada::Agregada:
            return QBrush(QColor(0xd8, 0xf0, 0xd8));
        case BandaComparada::Quitada:
            return QBrush(QColor(0xf6, 0xd5, 0xd5));
        case BandaComparada::Cambiada:
            return QBrush(QColor(0xfb, 0xf0, 0xc8));
        default:
            return {};
        }
    }
    // Only the "Variación" column is coloured, one colour for a rise and another for a drop; zero
    // keeps the default.
    if (rol == Qt::ForegroundRole && indice.column() == 4 && b.variacion && *b.variacion != 0)
        return QBrush(*b.variacion > 0 ? QColor(0x1a, 0x6b, 0x1a) : QColor(0xa0, 0x10, 0x10));
    return {};
}

// ResumenComparacion reads the comparison at 534, before it is moved into the model at 549; that
// order must stay.
VentanaComparacion::VentanaComparacion(const QString& antes, const QString& despues,
                                       Comparacion comparacion, const QStringList& nombresDestino,
                                       QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("VentanaComparacion"));
    setWindowTitle(QStringLiteral("Comparar listas"));
    auto* vertical = new QVBoxLayout(this);
    auto* lados =
        new QLabel(QStringLiteral("Antes: ") + antes + QStringLiteral("\nAhora: ") + despues, this);
    vertical->addWidget(lados);
    lblResumen = new QLabel(ResumenComparacion(comparacion), this);
    lblResumen->setObjectName(QStringLiteral("lblResumen"));
    QFont negrita = lblResumen->font();
    negrita.setBold(true);
    lblResumen->setFont(negrita);
    vertical->addWidget(lblResumen);
    tabPaginas = new QTabWidget(this);
    tabPaginas->setObjectName(QStringLiteral("tabPaginas"));
    auto* paginaBandas = new QWidget(tabPaginas);
    auto* bandas = new QVBoxLayout(paginaBandas);
    chkSoloDiferencias =
        new QCheckBox(QStringLiteral("Mostrar solo las bandas que cambian"), paginaBandas);
    chkSoloDiferencias->setObjectName(QStringLiteral("chkSoloDiferencias"));
    chkSoloDiferencias->setChecked(true);
    bandas->addWidget(chkSoloDiferencias);
    modelo = new ModeloComparacion(std::move(comparacion), nombresDestino, this);
    tblBandas = new QTableView(paginaBandas);
    tblBandas->setObjectName(QStringLiteral("tblBandas"));
    tblBandas->setModel(modelo);
    tblBandas->verticalHeader()->setVisible(false);
    tblBandas->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblBandas->horizontalHeader()->setStretchLastSection(true);
    tblBandas->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblBandas->setColumnWidth(0, 260);
    for (int c = 1; c < 5; ++c)
        tblBandas->setColumnWidth(c, 110);
    bandas->addWidget(tblBandas, 1);
    tabPaginas->addTab(paginaBandas, QStringLiteral("&Bandas"));
    // The chart is drawn when its page is first shown.
    tabPaginas->addTab(new QWidget(tabPaginas), QStringLiteral("&Gráfico"));
    vertical->addWidget(tabPaginas, 1);
    nombresDestino_ = nombresDestino;
    // The chart page is built the first time it is shown; later visits return the chart already
    // made.
    connect(tabPaginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1) Grafico();
    });
    // modelo is the context, so the connection ends with the model.
    connect(chkSoloDiferencias, &QCheckBox::toggled, modelo,
            [this](bool solo) { modelo->SoloDiferencias(solo); });
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    vertical->addWidget(botones);
    resize(1100, 640);
}

// Grafico reads these fields only once, when the chart is first built, so they must be set before
// the chart page is shown; Comparar sets them before exec.
void VentanaComparacion::AsignarDatosGrafico(const QString& unidad, bool porUnidadAntes,
                                             bool porUnidadAhora) {
    unidad_ = unidad;
    porUnidadAntes_ = porUnidadAntes;
    porUnidadAhora_ = porUnidadAhora;
}

GraficoPrecios* VentanaComparacion::Grafico() {
    if (grafico_) return grafico_;
    const Comparacion& c = modelo->Datos();
    // Two sides, the saved or loaded list and the grid; only "antes" is drawn with trazos.
    std::vector<GraficoPrecios::Lado> lados(2);
    lados[0].nombre = QStringLiteral("antes");
    lados[0].bandas = LadoComparacion(c, true);
    lados[0].porUnidad = porUnidadAntes_;
    lados[0].trazos = true;
    lados[1].nombre = QStringLiteral("ahora");
    lados[1].bandas = LadoComparacion(c, false);
    lados[1].porUnidad = porUnidadAhora_;
    // Built without a parent; the layout at 616 places it on the chart page.
    grafico_ = new GraficoPrecios(std::move(lados), nombresDestino_, unidad_);
    // The destinations that change first, in the grid's order; without changes, the first ones
    // with a price.
    QStringList cambian;
    // Destinations with any band that is not "Igual", in the order they first appear in the bands.
    for (const BandaComparada& b : c.bandas)
        if (b.estado != BandaComparada::Igual && !cambian.contains(b.destino)) cambian << b.destino;
    QStringList elegidos;
    // Those changes are reordered to follow the grid's headers, matching codes case-insensitively.
    for (const QString& n : nombresDestino_) {
        const QString codigo = FormatoCodigo(n.right(4), 4);
        if (cambian.contains(codigo, Qt::CaseInsensitive)) elegidos << codigo;
    }
    // Changed destinations that match no header go after those that do.
    for (const QString& d : cambian)
        if (!elegidos.contains(d, Qt::CaseInsensitive)) elegidos << d;
    // With no changes, the destinations that have any nonzero amount on either side are charted
    // instead.
    if (elegidos.isEmpty())
        for (const BandaComparada& b : c.bandas)
            if ((b.antes != 0 || b.ahora != 0) && !elegidos.contains(b.destino))
                elegidos << b.destino;
    // At most the first five destinations are charted.
    grafico_->ElegirDestinos(elegidos.mid(0, 5));
    QWidget* pagina = tabPaginas->widget(1);
    auto* disposicion = new QVBoxLayout(pagina);
    disposicion->addWidget(grafico_);
    return grafico_;
}

// Asks for a list code: a cancelled input does nothing, an empty answer compares against the list
// as loaded, and a code compares against that saved list.
void FrmTarifas::Comparar() {
    Operador& op = ctx_.operador;
    CerrarEditor(true);
    const std::optional<QString> respuesta =
        op.Entrada(QStringLiteral("Código de la lista con que comparar la grilla.\r\nVacío: la "
                                  "lista como se cargó."),
                   QStringLiteral("Comparar listas"), QString());
    if (!respuesta) return;
    const QString codigo = FormatoCodigo(respuesta->trimmed(), 4);
    const QString enPantalla = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    // The grid side uses the selected unit and origin, read as a save would read them.
    const ListaBandas ahora = BandasDeGrilla(*MSFlexGrid1, enPantalla, UnidadSeleccionada(),
                                             FormatoCodigo(OrigenSeleccionado().trimmed(), 4));
    ListaBandas antes;
    QString textoAntes;
    // The list as loaded keeps the window's "Multiplicar el importe..."; another list has its own.
    bool porUnidadAntes = ChkMultiplica->isChecked();
    if (codigo.isEmpty()) {
        // The grid as it was loaded, read back the way a save would read it.
        GrillaTarifas cargada;
        QStringList cabeceras;
        for (int c = 0; c < MSFlexGrid1->Cols(); ++c)
            cabeceras << MSFlexGrid1->TextMatrix(0, c);
        cargada.Modelo().AsignarCabeceras(cabeceras);
        cargada.Modelo().AgregarFilas(filasCargadas_);
        antes = BandasDeGrilla(cargada, enPantalla, QString(), QString());
        // With no loaded code the "antes" side is called the empty grid.
        textoAntes = codigoCargado_.isEmpty()
                         ? QStringLiteral("la grilla vacía (la lista no se cargó de la base)")
                         : QStringLiteral("la lista ") + codigoCargado_.trimmed() +
                               QStringLiteral(" como se cargó");
    } else {
        bool existe = false;
        // Reading a saved list can replace porUnidadAntes with that list's own setting.
        antes = LeerBandasGrabadas(ctx_.Principal(), codigo, &existe, &porUnidadAntes);
        // Refused only when the list does not exist and no rows came back; an existing list with
        // no bands compares as empty.
        if (!existe && antes.filas.empty()) {
            op.Mensaje(QStringLiteral("La lista ") + codigo.trimmed() +
                           QStringLiteral(" no existe."),
                       Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Comparar listas"));
            return;
        }
        textoAntes = QStringLiteral("la lista ") + codigo.trimmed() + QStringLiteral(" grabada");
    }
    QStringList nombres;
    // Destination names come from the headers from the third column on.
    for (int c = 2; c < MSFlexGrid1->Cols(); ++c)
        nombres << MSFlexGrid1->TextMatrix(0, c);
    VentanaComparacion v(textoAntes,
                         QStringLiteral("la grilla en pantalla (lista ") + enPantalla.trimmed() +
                             QStringLiteral(", sin grabar)"),
                         CompararBandas(antes, ahora), nombres, this);
    QString unidad;
    // The text of the last checked unit option names the chart's unit; with none checked it stays
    // empty.
    for (QRadioButton* o : OptUM)
        if (o->isChecked()) unidad = o->text();
    v.AsignarDatosGrafico(unidad, porUnidadAntes, ChkMultiplica->isChecked());
    // Modal, on the stack: the window and its model end when the clerk closes it.
    v.exec();
}

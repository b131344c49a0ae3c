// "Historial…": the versions of the list on screen.
#include "tariffs/VentanaHistorial.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Citas.h"
#include "platform/ErrorVq.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "tariffs/ComparacionListas.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/ImportesRegionales.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/VentanaComparacion.h"
#include <QColor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

// The order of these columns is also the order of headerData's titles and data's switch. kColumnas
// follows from the last one.
enum Columna { Desde, Hasta, Usuario, Puesto, Accion, Bandas, Cambiadas, Promedio, Mayor, Nombre };
constexpr int kColumnas = Nombre + 1;

QString fecha(const QDateTime& f) {
    return f.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// What made a version, in words.
QString accionTexto(const QString& accion) {
    // Any action not listed here is shown as its stored text.
    if (accion == AccionHistorial::Grabar) return QStringLiteral("Grabada");
    if (accion == AccionHistorial::Borrar) return QStringLiteral("Borrada");
    if (accion == AccionHistorial::Duplicar) return QStringLiteral("Duplicada");
    if (accion == AccionHistorial::Restaurar) return QStringLiteral("Restaurada");
    if (accion == AccionHistorial::Programada) return QStringLiteral("Programada");
    if (accion == AccionHistorial::Aumento) return QStringLiteral("Aumento anual");
    return accion;
}

} // namespace

// Turns the history records into rows: one more row than there are records. Row 0 is the list as
// stored now. The last row is the oldest content, with no record that made it, so its Desde is
// invalid and shows "(antes del historial)". For example, with records R0 and R1: row 0 runs from
// R0 to now; row 1 is R0's content from R1 to R0; row 2 is R1's content up to R1. For Desde to
// come before Hasta, the records must be newest first.
std::vector<FilaHistorial> FilasHistorial(const std::vector<VersionHistorial>& versiones,
                                          bool existeAhora, const QString& descripcionAhora,
                                          qint64 bandasAhora) {
    std::vector<FilaHistorial> r;
    r.reserve(versiones.size() + 1);
    // Row i shows the content of version i (the list as stored for i = 0, else record i - 1),
    // made by the change recorded in record i.
    for (size_t i = 0; i <= versiones.size(); ++i) {
        FilaHistorial f;
        if (i == 0) {
            f.actual = true;
            f.existe = existeAhora;
            f.descripcion = descripcionAhora;
            f.bandas = bandasAhora;
        } else {
            const VersionHistorial& v = versiones[i - 1];
            f.id = v.id;
            f.existe = v.existia;
            f.descripcion = v.descripcion;
            f.bandas = v.bandas;
            f.hasta = v.momento;
        }
        // A row with no author keeps FilaHistorial's defaults for who, when and how much changed.
        if (i < versiones.size()) {
            const VersionHistorial& autor = versiones[i];
            f.desde = autor.momento;
            f.usuario = autor.usuario;
            f.maquina = autor.maquina;
            f.accion = autor.accion;
            f.cambiadas = autor.cambiadas;
            f.promedio = autor.promedio;
            f.mayor = autor.mayor;
        }
        r.push_back(std::move(f));
    }
    return r;
}

// One row per pending scheduled version. Each one counts as an existing list and starts at its
// vigencia, with no Hasta.
std::vector<FilaHistorial> FilasProgramadas(const std::vector<VersionProgramada>& pendientes) {
    std::vector<FilaHistorial> r;
    r.reserve(pendientes.size());
    for (const VersionProgramada& v : pendientes) {
        FilaHistorial f;
        f.programada = true;
        f.id = v.id;
        f.existe = true;
        f.desde = v.vigencia;
        f.usuario = v.usuario;
        f.maquina = v.maquina;
        f.accion = AccionHistorial::Programada;
        f.bandas = v.bandas;
        f.descripcion = v.descripcion;
        r.push_back(std::move(f));
    }
    return r;
}

// Reads the bands of a version in increasing Cantidad. The id is a number, so it is put into the
// statement as digits without quoting.
QString SentenciaBandasVersion(qint64 id) {
    return QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, "
                          "UnidadMedida FROM TA_HISTORIAL_BANDAS WHERE IdVersion = ") +
           QString::number(id) + QStringLiteral(" ORDER BY Cantidad");
}

ListaBandas LeerBandasVersion(DB_Dll& db, qint64 id, const QString& codigo) {
    Recordset rs;
    QString sentencia = SentenciaBandasVersion(id);
    // The recordset is closed only if it was opened; a failed open still yields whatever
    // BandasDeRecordset makes of an empty recordset.
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    ListaBandas b = BandasDeRecordset(rs, codigo);
    if (rs.Abierto()) db.CierraRecordset(rs);
    return b;
}

ModeloHistorial::ModeloHistorial(std::vector<FilaHistorial> filas, QObject* padre)
    : QAbstractTableModel(padre), filas_(std::move(filas)) {}

// A model reset clears the view's selection, so callers must update the buttons afterwards.
void ModeloHistorial::Reemplazar(std::vector<FilaHistorial> filas) {
    beginResetModel();
    filas_ = std::move(filas);
    endResetModel();
}

int ModeloHistorial::rowCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloHistorial::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : kColumnas;
}

QVariant ModeloHistorial::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid()) return {};
    // at() on the row; the view only asks for rows below rowCount.
    const FilaHistorial& f = filas_.at(static_cast<size_t>(indice.row()));
    // The counts and percentages, Bandas through Mayor, are right-aligned and the rest
    // left-aligned.
    if (rol == Qt::TextAlignmentRole)
        return indice.column() >= Bandas && indice.column() <= Mayor
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // The current list is bold and scheduled versions are italic; other rows use the view's font.
    if (rol == Qt::FontRole && (f.actual || f.programada)) {
        QFont letra;
        letra.setBold(f.actual);
        letra.setItalic(f.programada);
        return letra;
    }
    // Scheduled versions also get their own text colour.
    if (rol == Qt::ForegroundRole && f.programada) return QColor(0x1f, 0x4e, 0x9a);
    if (rol != Qt::DisplayRole) return {};
    switch (indice.column()) {
    case Desde:
        return f.desde.isValid() ? fecha(f.desde) : QStringLiteral("(antes del historial)");
    case Hasta:
        if (f.programada) return QStringLiteral("programada");
        return f.actual ? QStringLiteral("vigente") : fecha(f.hasta);
    case Usuario:
        return f.usuario;
    case Puesto:
        return f.maquina;
    case Accion:
        return f.programada ? QStringLiteral("Programada (pendiente)") : accionTexto(f.accion);
    case Bandas:
        // A version with no list and zero bands shows a blank instead of 0.
        return f.existe || f.bandas > 0 ? CifraAgrupada(f.bandas) : QString();
    case Cambiadas:
        // A negative count means no count was recorded, and it shows blank.
        return f.cambiadas >= 0 ? CifraAgrupada(f.cambiadas) : QString();
    case Promedio:
        return PorcentajeRegional(f.promedio);
    case Mayor:
        return PorcentajeRegional(f.mayor);
    case Nombre:
        return f.existe ? f.descripcion : QStringLiteral("(sin lista)");
    default:
        return {};
    }
}

QVariant ModeloHistorial::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole) return {};
    // Must stay in Columna's order.
    static const char* const titulos[kColumnas] = {
        "Desde",        "Hasta",      "Usuario",          "Puesto",
        "Cambio",       "Bandas",     "Bandas cambiadas", "Cambio promedio",
        "Cambio mayor", "Descripción"};
    return seccion >= 0 && seccion < kColumnas ? QString::fromUtf8(titulos[seccion]) : QVariant();
}

// Pads the code to 4 characters, so it matches the stored codes. The model and label are created
// before leer(), which fills both. The columns are sized from the loaded rows, and the first older
// version is preselected.
VentanaHistorial::VentanaHistorial(DB_Dll& db, const QString& codigo,
                                   std::function<ListaBandas()> grilla,
                                   const QStringList& nombresDestino, QWidget* padre)
    : QDialog(padre), db_(db), codigo_(FormatoCodigo(codigo, 4)), grilla_(std::move(grilla)),
      nombresDestino_(nombresDestino) {
    setObjectName(QStringLiteral("VentanaHistorial"));
    setWindowTitle(QStringLiteral("Historial de la lista ") + codigo_.trimmed());
    auto* vertical = new QVBoxLayout(this);
    lblLista = new QLabel(this);
    lblLista->setObjectName(QStringLiteral("lblLista"));
    vertical->addWidget(lblLista);
    modelo = new ModeloHistorial({}, this);
    leer();
    tblVersiones = new QTableView(this);
    tblVersiones->setObjectName(QStringLiteral("tblVersiones"));
    tblVersiones->setModel(modelo);
    tblVersiones->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblVersiones->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblVersiones->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblVersiones->verticalHeader()->hide();
    tblVersiones->horizontalHeader()->setStretchLastSection(true);
    // Widths from the header and the first rows only: a thousand versions open at once.
    QFont negrita = tblVersiones->font();
    negrita.setBold(true);
    const QFontMetrics medida(negrita);
    for (int c = 0; c < kColumnas; ++c) {
        // Each width is the larger of the header's hint and the bold width of the first 20 rows'
        // text plus 16 pixels. Measuring in bold keeps the bold current row from being cut off.
        int ancho = tblVersiones->horizontalHeader()->sectionSizeHint(c);
        for (int f = 0; f < std::min(modelo->rowCount(), 20); ++f)
            ancho = std::max(ancho,
                             medida.horizontalAdvance(modelo->index(f, c).data().toString()) + 16);
        tblVersiones->setColumnWidth(c, ancho);
    }
    tblVersiones->verticalHeader()->setDefaultSectionSize(tblVersiones->fontMetrics().height() + 6);
    vertical->addWidget(tblVersiones, 1);

    auto* botones = new QHBoxLayout();
    cmdCompararGrilla = new QPushButton(QStringLiteral("Comparar con la grilla"), this);
    cmdCompararGrilla->setObjectName(QStringLiteral("cmdCompararGrilla"));
    cmdCompararVersiones = new QPushButton(QStringLiteral("Comparar las dos versiones"), this);
    cmdCompararVersiones->setObjectName(QStringLiteral("cmdCompararVersiones"));
    cmdRestaurar = new QPushButton(QStringLiteral("Restaurar"), this);
    cmdRestaurar->setObjectName(QStringLiteral("cmdRestaurar"));
    cmdRestaurar->setToolTip(QStringLiteral("Pone la versión en pantalla; se graba con F2 (una "
                                            "versión programada: se reemplaza con Programar…)"));
    cmdReprogramar = new QPushButton(QStringLiteral("Reprogramar…"), this);
    cmdReprogramar->setObjectName(QStringLiteral("cmdReprogramar"));
    cmdCancelarProgramada = new QPushButton(QStringLiteral("Cancelar programación"), this);
    cmdCancelarProgramada->setObjectName(QStringLiteral("cmdCancelarProgramada"));
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    botones->addWidget(cmdCompararGrilla);
    botones->addWidget(cmdCompararVersiones);
    botones->addStretch(1);
    botones->addWidget(cmdReprogramar);
    botones->addWidget(cmdCancelarProgramada);
    botones->addWidget(cmdRestaurar);
    botones->addWidget(cerrar);
    vertical->addLayout(botones);
    connect(cmdCompararGrilla, &QPushButton::clicked, this, [this] { CompararConGrilla(); });
    connect(cmdCompararVersiones, &QPushButton::clicked, this, [this] { CompararVersiones(); });
    // Exactly one row is needed. A copy of it is left in `restaurar`, and the dialog is accepted
    // for the caller to act on. The button reads "Abrir" when the row is a scheduled version.
    connect(cmdRestaurar, &QPushButton::clicked, this, [this] {
        const QList<int> filas = elegidas();
        if (filas.size() != 1) return;
        restaurar = modelo->Fila(filas.first());
        accept();
    });
    connect(cmdReprogramar, &QPushButton::clicked, this, [this] { Reprogramar(); });
    connect(cmdCancelarProgramada, &QPushButton::clicked, this, [this] { CancelarProgramada(); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    // Double-click goes through CompararConGrilla, which ignores anything but a single row.
    connect(tblVersiones, &QTableView::doubleClicked, this, [this] { CompararConGrilla(); });
    connect(tblVersiones->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { actualizarBotones(); });
    // The first version before the list as stored now.
    int actual = 0;
    // Scheduled rows come first, so the current list sits right after them. The row below it, the
    // newest earlier version, is selected when there is one; with no history, nothing is selected.
    while (actual < modelo->rowCount() && !modelo->Fila(actual).actual)
        ++actual;
    if (actual + 1 < modelo->rowCount()) tblVersiones->selectRow(actual + 1);
    actualizarBotones();
    resize(1180, 480);
}

// Reloads the current list's name and band count, the history and the pending versions, then
// refreshes the label and the model.
void VentanaHistorial::leer() {
    // The list as stored now: its description and number of bands; the versions' summaries.
    Recordset rs;
    QString sentencia =
        QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS with(nolock) WHERE IdTarea = ") +
        SQLValue(codigo_, QStringLiteral("'"));
    db_.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    const bool existe = rs.Abierto() && !rs.Eof();
    const QString descripcion = existe ? ValorNoNulo(rs.Valor(0)).toString().trimmed() : QString();
    if (rs.Abierto()) db_.CierraRecordset(rs);
    sentencia = QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO with(nolock) WHERE IdTarea = ") +
                SQLValue(codigo_, QStringLiteral("'"));
    db_.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    // The stored list's band count is the number of its rows in PORTEZONAENCO, or 0 if nothing is
    // read.
    const qint64 bandas = rs.Abierto() && !rs.Eof() ? rs.Valor(0).toLongLong() : 0;
    if (rs.Abierto()) db_.CierraRecordset(rs);
    const std::vector<VersionHistorial> versiones = LeerVersiones(db_, codigo_);
    std::vector<VersionProgramada> pendientes;
    // A failure reading scheduled versions is treated as there being none. The connection's errors
    // are cleared, so they are not left behind for later statements.
    try {
        pendientes = LeerProgramadas(db_, codigo_);
    } catch (const ExcepcionVq&) {
        // Without the scheduled versions' table there are none to show.
        db_.gCnn().Errores.clear();
    }
    QString texto =
        QStringLiteral("Lista ") + codigo_.trimmed() +
        (existe ? QStringLiteral(" - ") + descripcion : QStringLiteral(" (no está grabada)")) +
        QStringLiteral(": ") + QString::number(versiones.size()) +
        QString::fromUtf8(versiones.size() == 1 ? " versión anterior" : " versiones anteriores");
    if (!pendientes.empty())
        texto += QStringLiteral(", ") + QString::number(pendientes.size()) +
                 QString::fromUtf8(pendientes.size() == 1 ? " programada" : " programadas");
    lblLista->setText(texto);
    // Rows run from scheduled versions, to the current list, to older versions. The constructor's
    // preselection and CompararVersiones' lower-is-older rule rely on this order.
    std::vector<FilaHistorial> filas = FilasProgramadas(pendientes);
    std::vector<FilaHistorial> resto = FilasHistorial(versiones, existe, descripcion, bandas);
    filas.insert(filas.end(), std::make_move_iterator(resto.begin()),
                 std::make_move_iterator(resto.end()));
    modelo->Reemplazar(std::move(filas));
}

// Until both the operator and the clock are set, rescheduling and cancelling stay disabled and
// return false.
void VentanaHistorial::AsignarOperador(Operador* operador, std::function<QDateTime()> ahora) {
    operador_ = operador;
    ahora_ = std::move(ahora);
    actualizarBotones();
}

int VentanaHistorial::programadaElegida() const {
    const QList<int> filas = elegidas();
    // Returns the single selected row when it is scheduled; in any other case it returns -1.
    return filas.size() == 1 && modelo->Fila(filas.first()).programada ? filas.first() : -1;
}

bool VentanaHistorial::Reprogramar() {
    const int fila = programadaElegida();
    if (fila < 0 || !operador_ || !ahora_) return false;
    const FilaHistorial f = modelo->Fila(fila);
    const QString titulo = QStringLiteral("Reprogramar");
    // The operator is asked for a new vigencia, given the current time and the version's present
    // vigencia. A cancelled prompt changes nothing.
    const std::optional<QDateTime> vigencia = PedirVigencia(
        *operador_, titulo,
        QStringLiteral("Nueva fecha y hora desde la que rige la versión programada para el ") +
            TextoVigencia(f.desde) + QStringLiteral(" (dd/mm/aaaa hh:mm)."),
        ahora_(), f.desde);
    if (!vigencia) return false;
    bool hecho = false;
    try {
        // CambiarProgramada returns false when no pending version was changed. A thrown error also
        // leaves `hecho` false.
        hecho = CambiarProgramada(db_, SentenciaReprogramar(f.id, *vigencia));
    } catch (const ExcepcionVq& ex) {
        operador_->Mensaje(ex.error.descripcion, Botones::Aceptar | Botones::Critico, titulo);
        db_.gCnn().Errores.clear();
    }
    if (!hecho)
        operador_->Mensaje(QStringLiteral("La versión ya no está pendiente: se aplicó o se "
                                          "canceló mientras tanto."),
                           Botones::Aceptar | Botones::Exclamacion, titulo);
    // Reloading resets the model, which clears the selection, so the buttons are updated after it.
    leer();
    actualizarBotones();
    return hecho;
}

bool VentanaHistorial::CancelarProgramada() {
    const int fila = programadaElegida();
    if (fila < 0 || !operador_ || !ahora_) return false;
    const FilaHistorial f = modelo->Fila(fila);
    const QString titulo = QStringLiteral("Cancelar programación");
    // Asks with "No" as the default answer; any answer other than Sí leaves the version as it is.
    if (operador_->Mensaje(QStringLiteral("¿Cancelar la versión de la lista ") + codigo_.trimmed() +
                               QStringLiteral(" programada para el ") + TextoVigencia(f.desde) +
                               QStringLiteral("? La lista vigente no cambia."),
                           Botones::SiNo | Botones::Pregunta | Botones::SegundoPorDefecto,
                           titulo) != Respuesta::Si)
        return false;
    bool hecho = false;
    try {
        // The cancellation is stamped with the clock's current time.
        hecho = CambiarProgramada(db_, SentenciaCancelarProgramada(f.id, ahora_()));
    } catch (const ExcepcionVq& ex) {
        operador_->Mensaje(ex.error.descripcion, Botones::Aceptar | Botones::Critico, titulo);
        db_.gCnn().Errores.clear();
    }
    if (!hecho)
        operador_->Mensaje(QStringLiteral("La versión ya no está pendiente: se aplicó o se "
                                          "canceló mientras tanto."),
                           Botones::Aceptar | Botones::Exclamacion, titulo);
    leer();
    actualizarBotones();
    return hecho;
}

QList<int> VentanaHistorial::elegidas() const {
    QList<int> r;
    for (const QModelIndex& i : tblVersiones->selectionModel()->selectedRows())
        r << i.row();
    // Sorted ascending, so the first index is the upper row on screen.
    std::sort(r.begin(), r.end());
    return r;
}

void VentanaHistorial::actualizarBotones() {
    const QList<int> filas = elegidas();
    cmdCompararGrilla->setEnabled(filas.size() == 1);
    cmdCompararVersiones->setEnabled(filas.size() == 2);
    // A version without a list, or the list as stored now, is nothing to restore.
    cmdRestaurar->setEnabled(filas.size() == 1 && !modelo->Fila(filas.first()).actual &&
                             modelo->Fila(filas.first()).existe);
    const bool programada = filas.size() == 1 && modelo->Fila(filas.first()).programada;
    // A scheduled version is opened rather than restored; Restaurar is enabled by the same rule
    // either way.
    cmdRestaurar->setText(programada ? QStringLiteral("Abrir") : QStringLiteral("Restaurar"));
    cmdReprogramar->setEnabled(programada && operador_ && ahora_);
    cmdCancelarProgramada->setEnabled(programada && operador_ && ahora_);
}

// The bands come from a different source for each kind of row: the scheduled version's own bands,
// the list as stored now, or the version's bands in the history table.
ListaBandas VentanaHistorial::BandasDeFila(int fila) {
    const FilaHistorial& f = modelo->Fila(fila);
    if (f.programada) return LeerBandasProgramada(db_, f.id, codigo_);
    return f.actual ? LeerBandasGrabadas(db_, codigo_) : LeerBandasVersion(db_, f.id, codigo_);
}

// The name each kind of row gets in the comparison window's captions.
QString VentanaHistorial::nombreVersion(int fila) const {
    const FilaHistorial& f = modelo->Fila(fila);
    if (f.actual)
        return QStringLiteral("la lista ") + codigo_.trimmed() + QStringLiteral(" grabada");
    if (f.programada) return QStringLiteral("la versión programada para el ") + fecha(f.desde);
    return QStringLiteral("la versión vigente hasta el ") + fecha(f.hasta);
}

void VentanaHistorial::CompararConGrilla() {
    const QList<int> filas = elegidas();
    if (filas.size() != 1) return;
    // The selected version is the "before" side and the grid as it is now, read through `grilla_`,
    // is the "after" side.
    VentanaComparacion v(
        nombreVersion(filas.first()), QStringLiteral("la grilla en pantalla (sin grabar)"),
        CompararBandas(BandasDeFila(filas.first()), grilla_()), nombresDestino_, this);
    v.exec();
}

void VentanaHistorial::CompararVersiones() {
    const QList<int> filas = elegidas();
    if (filas.size() != 2) return;
    // Newest first on screen: the lower row is the older version.
    VentanaComparacion v(nombreVersion(filas.at(1)), nombreVersion(filas.at(0)),
                         CompararBandas(BandasDeFila(filas.at(1)), BandasDeFila(filas.at(0))),
                         nombresDestino_, this);
    v.exec();
}

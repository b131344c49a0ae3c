/*
 * Records edits of the tariff grid for undo and redo by watching the model's signals and comparing
 * them against a shadow copy of its rows and headers. Each signal turns the difference into a
 * Cambio added to a pending list. Confirmar packs the pending changes into one QUndoStack step.
 * Undo and redo replay the changes through Aplicar, which raises a flag so the signals caused by
 * the replay only refresh the shadow and are not recorded again. Reiniciar takes a fresh shadow
 * and empties the stack; Suspender drops everything and ignores signals until Reiniciar runs.
 */
#include "tariffs/HistorialGrilla.h"
#include <QUndoCommand>

namespace {

// One step of the stack: the changes of one key, click or command, in the order they were made.
class PasoGrilla : public QUndoCommand {
public:
    PasoGrilla(HistorialGrilla& h, std::vector<HistorialGrilla::Cambio> cambios,
               const QString& texto)
        : QUndoCommand(texto), h_(h), cambios_(std::move(cambios)) {}

    // Undo runs in reverse order so each change finds the grid as it left it; for example, a cell
    // edit made after a row insertion is undone before that row is removed.
    void undo() override {
        for (auto it = cambios_.rbegin(); it != cambios_.rend(); ++it)
            h_.Aplicar(*it, true);
    }
    void redo() override {
        // Pushed after the changes were made: the first redo has nothing to do.
        if (hecho_) {
            hecho_ = false;
            return;
        }
        for (const HistorialGrilla::Cambio& c : cambios_)
            h_.Aplicar(c, false);
    }

private:
    HistorialGrilla& h_;
    std::vector<HistorialGrilla::Cambio> cambios_;
    bool hecho_ = true;
};

} // namespace

HistorialGrilla::HistorialGrilla(ModeloGrilla& modelo, QObject* padre)
    : QObject(padre), m_(modelo) {
    // The roles argument of dataChanged is dropped; every reported range is compared against the
    // shadow.
    connect(&m_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { datosCambiados(a, b); });
    connect(&m_, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int a, int b) { filasInsertadas(a, b); });
    connect(&m_, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int a, int b) { filasQuitadas(a, b); });
    connect(&m_, &QAbstractItemModel::modelReset, this, [this] { todoCambiado(); });
    // Vertical header changes are ignored; a horizontal header change is recorded as a whole-grid
    // change.
    connect(&m_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int, int) {
        if (o == Qt::Horizontal) todoCambiado();
    });
    Reiniciar();
}

HistorialGrilla::~HistorialGrilla() {
    // The stack's steps refer to this object: they go first.
    pila_.clear();
}

void HistorialGrilla::Reiniciar() {
    suspendido_ = false;
    pendientes_.clear();
    pila_.clear();
    sombra_ = m_.FilasDatos();
    cabecerasSombra_.clear();
    for (int c = 0; c < m_.Columnas(); ++c)
        cabecerasSombra_ << m_.Cabecera(c);
}

void HistorialGrilla::Suspender() {
    suspendido_ = true;
    pendientes_.clear();
    pila_.clear();
    sombra_.clear();
    cabecerasSombra_.clear();
}

void HistorialGrilla::Confirmar(const QString& texto) {
    if (suspendido_ || pendientes_.empty()) return;
    // The pending list is moved into the step; clear() then leaves the moved-from vector empty for
    // the next edits.
    pila_.push(new PasoGrilla(*this, std::move(pendientes_), texto));
    pendientes_.clear();
}

bool HistorialGrilla::Deshacer() {
    // Edits not yet confirmed first become their own step, labelled "Editar", so undo also takes
    // them back.
    Confirmar(QStringLiteral("Editar"));
    if (suspendido_ || !pila_.canUndo()) return false;
    pila_.undo();
    return true;
}

bool HistorialGrilla::Rehacer() {
    Confirmar(QStringLiteral("Editar"));
    if (suspendido_ || !pila_.canRedo()) return false;
    pila_.redo();
    return true;
}

void HistorialGrilla::datosCambiados(const QModelIndex& desde, const QModelIndex& hasta) {
    if (suspendido_) return;
    // The reported range is clamped to the grid's current size.
    const int f0 = std::max(0, desde.row()), c0 = std::max(0, desde.column());
    const int f1 = std::min(hasta.row(), m_.Filas() - 1);
    const int c1 = std::min(hasta.column(), m_.Columnas() - 1);
    if (f1 < f0 || c1 < c0) return;
    Cambio c;
    c.tipo = Cambio::Celdas;
    c.fila = f0;
    c.columna = c0;
    bool distinto = false;
    for (int f = f0; f <= f1; ++f) {
        ModeloGrilla::Fila& copia = sombra_[static_cast<size_t>(f)];
        ModeloGrilla::Fila antes, despues;
        // During a replay, only the shadow is brought up to date and no before/after vectors are
        // built.
        if (!aplicando_) {
            antes.reserve(static_cast<size_t>(c1 - c0 + 1));
            despues.reserve(static_cast<size_t>(c1 - c0 + 1));
        }
        for (int col = c0; col <= c1; ++col) {
            QString& viejo = copia[static_cast<size_t>(col)];
            const QString& nuevo = m_.Celda(f, col);
            if (!aplicando_) {
                antes.push_back(viejo);
                despues.push_back(nuevo);
                // A range whose texts all equal the shadow, as AsignarBloque can report, is not
                // recorded.
                distinto = distinto || viejo != nuevo;
            }
            // The shadow always takes the new text, so the next comparison starts from the grid as
            // it is now.
            viejo = nuevo;
        }
        if (!aplicando_) {
            c.antes.push_back(std::move(antes));
            c.despues.push_back(std::move(despues));
        }
    }
    if (!aplicando_ && distinto) pendientes_.push_back(std::move(c));
}

void HistorialGrilla::filasInsertadas(int primera, int ultima) {
    if (suspendido_) return;
    std::vector<ModeloGrilla::Fila> nuevas;
    nuevas.reserve(static_cast<size_t>(ultima - primera + 1));
    for (int f = primera; f <= ultima; ++f)
        nuevas.push_back(m_.FilasDatos()[static_cast<size_t>(f)]);
    // The shadow receives copies of the inserted rows, which may already hold text when they came
    // from AgregarFila or InsertarFilas.
    sombra_.insert(sombra_.begin() + primera, nuevas.begin(), nuevas.end());
    if (aplicando_) return;
    Cambio c;
    c.tipo = Cambio::Insercion;
    c.fila = primera;
    c.despues = std::move(nuevas);
    pendientes_.push_back(std::move(c));
}

void HistorialGrilla::filasQuitadas(int primera, int ultima) {
    if (suspendido_) return;
    // The removed rows are read from the shadow, because the model has already dropped them by the
    // time rowsRemoved arrives.
    std::vector<ModeloGrilla::Fila> quitadas(sombra_.begin() + primera,
                                             sombra_.begin() + ultima + 1);
    sombra_.erase(sombra_.begin() + primera, sombra_.begin() + ultima + 1);
    if (aplicando_) return;
    Cambio c;
    c.tipo = Cambio::Quita;
    c.fila = primera;
    c.antes = std::move(quitadas);
    pendientes_.push_back(std::move(c));
}

void HistorialGrilla::todoCambiado() {
    // A reset or a header change stores full before and after snapshots of the rows and headers.
    if (suspendido_) return;
    QStringList cabeceras;
    for (int c = 0; c < m_.Columnas(); ++c)
        cabeceras << m_.Cabecera(c);
    if (!aplicando_) {
        Cambio c;
        c.tipo = Cambio::Todo;
        c.antes = sombra_;
        c.cabecerasAntes = cabecerasSombra_;
        c.despues = m_.FilasDatos();
        c.cabecerasDespues = cabeceras;
        pendientes_.push_back(std::move(c));
    }
    sombra_ = m_.FilasDatos();
    cabecerasSombra_ = cabeceras;
}

void HistorialGrilla::Aplicar(const Cambio& c, bool deshacer) {
    aplicando_ = true;
    switch (c.tipo) {
    case Cambio::Celdas:
        // Cells are written back through AsignarBloque; its dataChanged arrives while aplicando_
        // is set, so it only refreshes the shadow.
        m_.AsignarBloque(c.fila, c.columna, deshacer ? c.antes : c.despues);
        break;
    case Cambio::Insercion:
        // Undoing an insertion removes as many rows as were inserted; undoing a removal puts the
        // saved rows back at the same position.
        if (deshacer)
            m_.QuitarFilas(c.fila, static_cast<int>(c.despues.size()));
        else
            m_.InsertarFilas(c.fila, c.despues);
        break;
    case Cambio::Quita:
        if (deshacer)
            m_.InsertarFilas(c.fila, c.antes);
        else
            m_.QuitarFilas(c.fila, static_cast<int>(c.antes.size()));
        break;
    case Cambio::Todo:
        m_.AsignarTodo(deshacer ? c.cabecerasAntes : c.cabecerasDespues,
                       deshacer ? c.antes : c.despues);
        break;
    }
    aplicando_ = false;
}

/*
 * Shows the rows of a SELECT as a tree under one root node "Consulta...", keys each node "A" plus
 * its code, and hands back a value looked up from the accepted node or the codes of the ticked
 * nodes. Cargar runs Rearmar, which picks one of two build modes from the statement's shape. Both
 * modes go through Armar, which reads every row and adds one node per row, with the parent taken
 * either from a third column or from the key prefix. The vector nodos and the key index are kept
 * in step, so a position found in the index is a position in nodos. The search box positions the
 * tree, F5 narrows the statement and reloads, and Aceptar or reject sets the results the caller
 * reads.
 */
#include "lookup/Lib_FrmCons3Tree.h"
#include "data/DB_Dll.h"
#include "lookup/ArbolNodos.h"
#include "lookup/ArbolSentencias.h"
#include "platform/Controles.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <vector>

namespace {

// Key of the root and prefix of every other key, so Aceptar gets the code back with mid(1):
// "A0102" gives "0102".
const QString kRaiz = QStringLiteral("A");
// How many levels below a ticked node take its tick state.
constexpr int kNivelesMarcados = 6;
// The text type of the lookup helpers: the code goes between apostrophes, compared trimmed.
const QVariant kTipoTexto = 8;

// Errors the tree control itself raises.
constexpr long kClaveRepetida = 35602;
constexpr long kNodoInexistente = 35601;

// Text of a cell, taken through ValorNoNulo, used both for node labels and for keys.
QString textoDe(const QVariant& valor) {
    return ValorNoNulo(valor).toString();
}

} // namespace

struct Lib_FrmCons3Tree::Impl {
    Impl(Lib_FrmCons3Tree* q, Contexto& ctx) : q(q), ctx(ctx) {}

    Lib_FrmCons3Tree* q;
    Contexto& ctx;

    QTreeWidget* TreeV = nullptr;
    QWidget* picFields = nullptr;
    QComboBox* CmbSearch = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;

    // The nodes in the order they were added, the root first, and their keys.
    std::vector<QTreeWidgetItem*> nodos;
    // Maps each key to the node's position in nodos; Vaciar, AgregarRaiz and AgregarFila always
    // change both together, because parent lookup and Nodo() read nodos through these positions.
    ArbolIndiceClaves indice;

    // F5 state: the statement without its ORDER BY tail, and the tail.
    QString base;
    // Set by NuevaBusquedaF5 from the statement's ORDER BY tail, or "" when it has none.
    QString cola;
    int busquedaActual = 0;

    // Set by the first Cargar so that Mostrar loads only once per object.
    bool cargado = false;
    // Set while the tree is built or a tick is handed down, so that those changes are not taken
    // for the person's own ticks.
    bool sinPropagar = false;

    void Construir();
    void Vaciar();
    void AgregarRaiz();
    void Armar(bool familias, const QString& rutina);
    void AgregarFila(const std::vector<QVariant>& fila, bool familias);
    void AlCambiarNodo(QTreeWidgetItem* nodo, int columna);
    void MarcarDescendientes(QTreeWidgetItem* nodo, Qt::CheckState estado, int niveles);
    void Buscar(const QString& texto);
    void NuevaBusquedaF5();
    void Rearmar();
    void Aceptar();
    QVariant ValorEnTabla(const QString& tabla, const QString& codigo, const QString& campo,
                          bool* encontrado);
};

Lib_FrmCons3Tree::Lib_FrmCons3Tree(Contexto& ctx, QWidget* parent)
    : QDialog(parent), d(new Impl(this, ctx)) {
    d->Construir();
}

// Clears the tree before the Impl goes away, with sinPropagar set so that removing items is not
// handled as ticks.
Lib_FrmCons3Tree::~Lib_FrmCons3Tree() {
    d->Vaciar();
    delete d;
}

void Lib_FrmCons3Tree::Impl::Construir() {
    q->setWindowTitle(QStringLiteral("Consulta..."));
    q->resize(520, 560);

    picFields = new QWidget(q);
    picFields->setObjectName(QStringLiteral("picFields"));
    auto* tira = new QHBoxLayout(picFields);
    tira->setContentsMargins(0, 0, 0, 0);
    CmbSearch = new QComboBox(picFields);
    CmbSearch->setObjectName(QStringLiteral("CmbSearch"));
    CmbSearch->setEditable(true);
    CmbSearch->setInsertPolicy(QComboBox::NoInsert);
    CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    AsignarIndice(CmbSearch, 0);
    tira->addWidget(CmbSearch);

    TreeV = new QTreeWidget(q);
    TreeV->setObjectName(QStringLiteral("TreeV"));
    TreeV->setColumnCount(1);
    // A single unlabeled column holds the "code description" text of each node.
    TreeV->header()->hide();
    TreeV->setRootIsDecorated(true);
    TreeV->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeV->setUniformRowHeights(true);
    // A double click accepts the window (see the itemDoubleClicked connection) instead of opening
    // or closing the node.
    TreeV->setExpandsOnDoubleClick(false);

    Frame1 = new QFrame(q);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* barra = new QHBoxLayout(Frame1);
    barra->addStretch(1);
    CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setDefault(true);
    CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
    CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
    barra->addWidget(CmdAceptar);
    barra->addWidget(CmdCancelar);
    barra->addWidget(CmdNueva);

    auto* todo = new QVBoxLayout(q);
    todo->addWidget(picFields);
    todo->addWidget(TreeV, 1);
    todo->addWidget(Frame1);

    q->setTabOrder(CmbSearch, TreeV);
    q->setTabOrder(TreeV, CmdAceptar);
    q->setTabOrder(CmdAceptar, CmdCancelar);
    q->setTabOrder(CmdCancelar, CmdNueva);

    // The editable combo's keys arrive at its line edit, so the filter sits on both and
    // eventFilter checks both.
    CmbSearch->installEventFilter(q);
    if (CmbSearch->lineEdit()) CmbSearch->lineEdit()->installEventFilter(q);

    // Every change to the typed text moves the current node to the first match.
    QObject::connect(CmbSearch, &QComboBox::editTextChanged, q,
                     [this](const QString& texto) { Buscar(texto); });
    QObject::connect(CmbSearch, &QComboBox::activated, q,
                     [this](int) { Buscar(CmbSearch->currentText()); });
    QObject::connect(TreeV, &QTreeWidget::itemChanged, q,
                     [this](QTreeWidgetItem* n, int c) { AlCambiarNodo(n, c); });
    QObject::connect(TreeV, &QTreeWidget::itemDoubleClicked, q,
                     [this](QTreeWidgetItem*, int) { Aceptar(); });
    QObject::connect(CmdAceptar, &QPushButton::clicked, q, [this] { Aceptar(); });
    // Goes through reject, so Cancel clears the results the same way as Escape or closing the
    // frame.
    QObject::connect(CmdCancelar, &QPushButton::clicked, q, [this] { q->reject(); });
    QObject::connect(CmdNueva, &QPushButton::clicked, q, [this] {
        Rearmar();
        CmbSearch->setFocus();
    });
    CmbSearch->setFocus();
}

void Lib_FrmCons3Tree::Impl::Vaciar() {
    sinPropagar = true;
    TreeV->clear();
    sinPropagar = false;
    nodos.clear();
    indice.Vaciar();
}

// The root is always position 0 in nodos, so a parent position of 0 means "under the root"; it
// gets an empty checkbox only in CheckBoxes mode.
void Lib_FrmCons3Tree::Impl::AgregarRaiz() {
    sinPropagar = true;
    auto* raiz = new QTreeWidgetItem(TreeV, QStringList{QStringLiteral("Consulta...")});
    raiz->setData(0, Qt::UserRole, kRaiz);
    if (q->CheckBoxes) raiz->setCheckState(0, Qt::Unchecked);
    sinPropagar = false;
    indice.Agregar(kRaiz, 0);
    nodos.push_back(raiz);
    raiz->setExpanded(true);
    TreeV->setCurrentItem(raiz);
}

// Column 0 is the code, column 1 the description, and in families mode column 2 is the parent's
// code. Example: the row ("0102", "Tornillos", "01") gets the key "A0102" and goes under "A01",
// which must have come in an earlier row or kNodoInexistente is thrown; a repeated code throws
// kClaveRepetida; a null parent puts the node under the root.
void Lib_FrmCons3Tree::Impl::AgregarFila(const std::vector<QVariant>& fila, bool familias) {
    const QString codigo = textoDe(fila.at(0));
    const QString descripcion = fila.size() > 1 ? textoDe(fila[1]) : QString();
    const QString clave = kRaiz + codigo;
    if (indice.Contiene(clave))
        throw ExcepcionVq(kClaveRepetida,
                          QStringLiteral("La clave no es única en la colección: ") + clave,
                          QStringLiteral("TreeV"));
    int padre = 0;
    if (familias) {
        const QVariant relativo = fila.size() > 2 ? fila[2] : QVariant();
        if (!relativo.isNull()) {
            padre = indice.Buscar(kRaiz + relativo.toString());
            if (padre < 0)
                throw ExcepcionVq(kNodoInexistente,
                                  QStringLiteral("No se encontró el elemento: ") + kRaiz +
                                      relativo.toString(),
                                  QStringLiteral("TreeV"));
        }
    } else {
        // The root's key "A" is a prefix of every key, so there is always a parent.
        padre = std::max(indice.Padre(clave), 0);
    }
    // Creating the item and setting its check state both raise itemChanged; sinPropagar keeps
    // AlCambiarNodo out of them.
    sinPropagar = true;
    auto* nodo = new QTreeWidgetItem(nodos[static_cast<size_t>(padre)],
                                     QStringList{TextoNodoArbol(codigo, descripcion)});
    nodo->setData(0, Qt::UserRole, clave);
    if (q->CheckBoxes) nodo->setCheckState(0, Qt::Unchecked);
    sinPropagar = false;
    // nodos.size() before the push is the position the node is about to take.
    indice.Agregar(clave, static_cast<int>(nodos.size()));
    nodos.push_back(nodo);
}

// The steps run in order: the families statement, a cleared tree holding only the root, the query,
// and reading the rows. A step that fails is reported under `rutina`, and no rows are added after
// it. Each row is then added in its own step, so a bad row stops the build at that row and leaves
// the nodes added before it. The recordset is closed in every case.
void Lib_FrmCons3Tree::Impl::Armar(bool familias, const QString& rutina) {
    DB_Dll& db = ctx.Principal();
    Recordset rs;
    std::vector<std::vector<QVariant>> filas;
    const TratarError tratar = [&](const ErrorVq& e) { return MostrarError(ctx, e, -1, rutina); };
    const bool seguir =
        EjecutarPasos({[&] {
                           // Families mode replaces the caller's SQL with the fixed families
                           // statement, and later loads see that statement.
                           if (familias) q->SQL = SentenciaFamiliasArbol();
                       },
                       [&] {
                           // Cleared and rooted before the query runs, so even a failed query
                           // leaves a tree that has its root.
                           Vaciar();
                           AgregarRaiz();
                       },
                       [&] {
                           // The session maps synonyms into the text it is given: the window keeps
                           // its own.
                           QString sentencia = q->SQL;
                           db.AbrirRecordset(sentencia, rs, &db.gCnn(), 0, 1, -1, true);
                       },
                       [&] {
                           // Every row at once, then walked in order.
                           filas.clear();
                           if (rs.Eof()) return;
                           rs.MoveFirst();
                           rs.MoveLast();
                           rs.MoveFirst();
                           const int campos = rs.CantidadCampos();
                           for (; !rs.Eof(); rs.MoveNext()) {
                               std::vector<QVariant> fila;
                               fila.reserve(static_cast<size_t>(campos));
                               for (int i = 0; i < campos; ++i)
                                   fila.push_back(rs.Valor(i));
                               filas.push_back(std::move(fila));
                           }
                       }},
                      tratar);
    if (seguir) {
        for (const auto& fila : filas)
            if (!EjecutarPasos({[&] { AgregarFila(fila, familias); }}, tratar)) break;
    }
    db.CierraRecordset(rs);
}

// Reacts only to a tick the person changes in column 0 in CheckBoxes mode; sinPropagar stays set
// while the state is handed down, so the children's own itemChanged signals do not start further
// hand-downs.
void Lib_FrmCons3Tree::Impl::AlCambiarNodo(QTreeWidgetItem* nodo, int columna) {
    if (sinPropagar || !q->CheckBoxes || columna != 0) return;
    sinPropagar = true;
    MarcarDescendientes(nodo, nodo->checkState(0), kNivelesMarcados);
    sinPropagar = false;
}

// Each level down uses one of `niveles`: starting from 6, the children through the sixth level
// below take the state, and deeper nodes keep theirs.
void Lib_FrmCons3Tree::Impl::MarcarDescendientes(QTreeWidgetItem* nodo, Qt::CheckState estado,
                                                 int niveles) {
    if (niveles <= 0) return;
    for (int i = 0; i < nodo->childCount(); ++i) {
        QTreeWidgetItem* hijo = nodo->child(i);
        hijo->setCheckState(0, estado);
        MarcarDescendientes(hijo, estado, niveles - 1);
    }
}

// Tests the nodes in the order they were added, root first, and stops at the first match; when
// nothing matches, the current node stays as it was.
void Lib_FrmCons3Tree::Impl::Buscar(const QString& texto) {
    for (QTreeWidgetItem* nodo : nodos) {
        if (NodoEmpiezaCon(nodo->text(0), texto)) {
            TreeV->setCurrentItem(nodo);
            TreeV->scrollToItem(nodo);
            return;
        }
    }
}

// Keeps the ORDER BY tail in cola, narrows SQL with the box's text through SentenciaBusquedaArbol,
// clears the box and reloads. Cargar sets base from the new SQL again and empties Valores.
void Lib_FrmCons3Tree::Impl::NuevaBusquedaF5() {
    AsignarCampoDeDatos(CmbSearch, QStringLiteral("Descripcion"));
    const qsizetype orden = InicioOrden(q->SQL);
    cola = orden >= 0 ? q->SQL.mid(orden) : QString();
    q->SQL = SentenciaBusquedaArbol(q->SQL, CmbSearch->currentText());
    CmbSearch->setEditText(QString());
    base = q->SQL;
    q->Cargar();
}

// A families-shaped statement is built with parents from column 2; any other statement is built
// from key prefixes.
void Lib_FrmCons3Tree::Impl::Rearmar() {
    if (EsSentenciaFamilias(q->SQL))
        q->ArmarTreeVFamilias();
    else
        q->ArmarTreeVAutomatico();
}

// Looks `codigo` up as text in `campo` of `tabla` and returns the row's CampoDevuelto column, or
// "" when there is no row; `encontrado`, when given, receives whether a row was found.
QVariant Lib_FrmCons3Tree::Impl::ValorEnTabla(const QString& tabla, const QString& codigo,
                                              const QString& campo, bool* encontrado) {
    DB_Dll& db = ctx.Principal();
    Recordset rs;
    const bool hay = db.ExisteEnTabla(tabla, codigo, campo, &rs, kTipoTexto);
    if (encontrado) *encontrado = hay;
    const QVariant valor = hay ? ValorNoNulo(rs.Valor(q->CampoDevuelto)) : QVariant(QString());
    db.CierraRecordset(rs);
    return valor;
}

void Lib_FrmCons3Tree::Impl::Aceptar() {
    const TratarError tratar = [&](const ErrorVq& e) {
        return MostrarError(ctx, e, -1, QStringLiteral("CmdAceptar_Click"));
    };
    // Compared trimmed and in upper case, so " idFamilia " selects the IDFAMILIA case.
    const QString campo = q->CampoDevuelto.trimmed().toUpper();
    const bool codigoDirecto =
        campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO");
    const bool posicion = campo == QLatin1String("IDPOSICION");

    // Ticked mode walks every node in the order added. IDFAMILIA and CODIGO append the trimmed
    // code itself, IDPOSICION appends the value looked up in MA_POSICIONES, and any other field
    // appends nothing.
    if (q->CheckBoxes) {
        // Created when absent; otherwise this appends to what the list already holds (Cargar
        // leaves it empty).
        if (!q->Valores) q->Valores = QVariantList();
        for (QTreeWidgetItem* nodo : nodos) {
            if (nodo->checkState(0) != Qt::Checked) continue;
            const QString codigo = Clave(nodo).mid(1);
            const bool seguir = EjecutarPasos(
                {[&] {
                    if (codigoDirecto)
                        q->Valores->append(codigo.trimmed());
                    else if (posicion)
                        q->Valores->append(ValorEnTabla(QStringLiteral("MA_POSICIONES"), codigo,
                                                        QStringLiteral("IDPOSICION"), nullptr));
                }},
                tratar);
            // A failed lookup has already been reported; the window stays open, and the values
            // appended before it stay in Valores.
            if (!seguir) return;
        }
        q->QDialog::accept();
        return;
    }

    // With no current node the window closes and ValorDevuelto keeps its previous value.
    QTreeWidgetItem* nodo = TreeV->currentItem();
    if (!nodo) {
        q->QDialog::accept();
        return;
    }
    const QString codigo = Clave(nodo).mid(1);
    const bool seguir = EjecutarPasos(
        {[&] {
            // CODIGO tries the cost-center table first and falls back to MA_CUENTAS; a field
            // outside these three cases leaves ValorDevuelto unchanged but still accepts.
            if (campo == QLatin1String("IDFAMILIA")) {
                q->ValorDevuelto = ValorEnTabla(QStringLiteral("@admin_V_TA_FAMILIAS"), codigo,
                                                QStringLiteral("IDFAMILIA"), nullptr);
            } else if (posicion) {
                q->ValorDevuelto = ValorEnTabla(QStringLiteral("MA_POSICIONES"), codigo,
                                                QStringLiteral("IDPOSICION"), nullptr);
            } else if (campo == QLatin1String("CODIGO")) {
                bool encontrado = false;
                QVariant valor = ValorEnTabla(QStringLiteral("TA_CCOSTO"), codigo,
                                              QStringLiteral("CODIGO"), &encontrado);
                if (!encontrado)
                    valor = ValorEnTabla(QStringLiteral("MA_CUENTAS"), codigo,
                                         QStringLiteral("CODIGO"), nullptr);
                q->ValorDevuelto = valor;
            }
        }},
        tratar);
    if (seguir) q->QDialog::accept();
}

void Lib_FrmCons3Tree::reject() {
    // Cancel, also when the window is closed by its frame or with Escape.
    ValorDevuelto = QString();
    Valores.reset();
    QDialog::reject();
}

// Loads on the first call only; later calls show the tree as it was left.
void Lib_FrmCons3Tree::Mostrar() {
    if (!d->cargado) Cargar();
    d->CmbSearch->setFocus();
    exec();
}

void Lib_FrmCons3Tree::Cargar() {
    // Set before the steps run, so a load that fails still counts as done and Mostrar will not
    // retry it.
    d->cargado = true;
    EjecutarPasos(
        {[&] {
             Valores = QVariantList();
             d->Vaciar();
         },
         [&] {
             // Records the statement as loaded, before Rearmar may replace SQL with the families
             // statement.
             d->base = SQL;
             d->Rearmar();
         }},
        [&](const ErrorVq& e) { return MostrarError(d->ctx, e, -1, QStringLiteral("FORM_LOAD")); });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    // The routine name only labels the error messages.
    d->Armar(true, QStringLiteral("ArmarTreeVFamilias"));
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    d->Armar(false, QStringLiteral("ArmarTreeVAutomatico"));
}

// A copy of the node pointers in the order they were added, root first.
QList<QTreeWidgetItem*> Lib_FrmCons3Tree::Nodos() const {
    return QList<QTreeWidgetItem*>(d->nodos.begin(), d->nodos.end());
}

// Takes the full key, prefix included ("A0102"); nullptr when no node has that key.
QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString& clave) const {
    const int i = d->indice.Buscar(clave);
    return i < 0 ? nullptr : d->nodos[static_cast<size_t>(i)];
}

// "" for a null node; the root gives "A".
QString Lib_FrmCons3Tree::Clave(const QTreeWidgetItem* nodo) {
    return nodo ? nodo->data(0, Qt::UserRole).toString() : QString();
}

// F5 in the box narrows and reloads, and the key goes no further. Up, Down, PageUp and PageDown
// only move focus to the tree and are consumed, so the first press does not move the selection.
// Focus entering the box resets busquedaActual. Every other event, and every event on other
// objects, takes QDialog's handling.
bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento) {
    const bool caja = objeto == d->CmbSearch || objeto == d->CmbSearch->lineEdit();
    if (!caja) return QDialog::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress: {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_F5) {
            d->NuevaBusquedaF5();
            return true;
        }
        if (tecla == Qt::Key_Up || tecla == Qt::Key_Down || tecla == Qt::Key_PageUp ||
            tecla == Qt::Key_PageDown) {
            d->TreeV->setFocus();
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        d->busquedaActual = 0;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(objeto, evento);
}

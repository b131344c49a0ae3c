/*
 * Builds the modal "Seleccionar Columnas" dialog and moves the grid's column choice in and out of
 * it. Cargar turns gCampos, gCamposSel and gOrdinalSel into checkable entries through
 * EntradasSelector. The arrow buttons reorder the current entry. Aplicar, or the hidden
 * multi-selection list through AplicarMultiple, turns the entries back into gCamposSel and
 * gOrdinalSel through AplicarSelector and appends to gCamposOrden. Each command ends in hide(),
 * which ends the exec() started by Mostrar; Cancelar tells the caller whether anything was
 * applied.
 */
#include "datasheet/FrmCampos.h"
#include "datasheet/CamposGrilla.h"
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

FrmCampos::FrmCampos(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    setModal(true);
    resize(340, 420);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);

    auto* cabecera = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    // Shape1 draws a frame around the close picture while the mouse is over it.
    Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::NoFrame);
    auto* marcoCerrar = new QHBoxLayout(Shape1);
    marcoCerrar->setContentsMargins(1, 1, 1, 1);
    ImgCancelar = new QToolButton(Shape1);
    ImgCancelar->setObjectName(QStringLiteral("ImgCancelar"));
    ImgCancelar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ImgCancelar->setToolTip(QStringLiteral("Cerrar"));
    ImgCancelar->setAccessibleName(QStringLiteral("Cerrar"));
    ImgCancelar->setAutoRaise(true);
    // The filter lets eventFilter frame Shape1 while the pointer is over the close button.
    ImgCancelar->installEventFilter(this);
    marcoCerrar->addWidget(ImgCancelar);
    cabecera->addWidget(Label1, 1);
    cabecera->addWidget(Shape1);
    v->addLayout(cabecera);

    auto* centro = new QHBoxLayout;
    LstLista = new QListWidget(this);
    LstLista->setObjectName(QStringLiteral("LstLista"));
    LstLista->setSelectionMode(QAbstractItemView::SingleSelection);
    centro->addWidget(LstLista, 1);
    auto* flechas = new QVBoxLayout;
    // Each arrow button is a child of the dialog, and its tool tip and accessible name use the
    // same text.
    const auto flecha = [this](const char* nombre, QStyle::StandardPixmap icono,
                               const char* ayuda) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(nombre));
        b->setIcon(style()->standardIcon(icono));
        b->setToolTip(QString::fromUtf8(ayuda));
        b->setAccessibleName(QString::fromUtf8(ayuda));
        return b;
    };
    ImgSube = flecha("ImgSube", QStyle::SP_ArrowUp, "Subir");
    ImgBaja = flecha("ImgBaja", QStyle::SP_ArrowDown, "Bajar");
    // The second pair moves while pressed (on the press, not again on the click).
    ImgSubir = flecha("ImgSubir", QStyle::SP_ArrowUp, "Subir");
    ImgBajar = flecha("ImgBajar", QStyle::SP_ArrowDown, "Bajar");
    // Only ImgSube and ImgBaja are shown; the press-driven pair stays hidden.
    ImgSubir->setVisible(false);
    ImgBajar->setVisible(false);
    flechas->addStretch(1);
    flechas->addWidget(ImgSube);
    flechas->addWidget(ImgBaja);
    flechas->addWidget(ImgSubir);
    flechas->addWidget(ImgBajar);
    flechas->addStretch(1);
    centro->addLayout(flechas);
    v->addLayout(centro, 1);

    // The multi-selection list of the family's window, which it never fills.
    LstCampos = new QListWidget(this);
    LstCampos->setObjectName(QStringLiteral("LstCampos"));
    LstCampos->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Label2 = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    cmdAplicar = new QPushButton(QStringLiteral("&Aplicar Seleccón"), this);
    cmdAplicar->setObjectName(QStringLiteral("cmdAplicar"));
    cmdTodos = new QPushButton(QStringLiteral("&Todas"), this);
    cmdTodos->setObjectName(QStringLiteral("cmdTodos"));
    for (QWidget* w : {static_cast<QWidget*>(LstCampos), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(cmdAplicar), static_cast<QWidget*>(cmdTodos)}) {
        // The four multi-selection widgets are placed in the layout but hidden.
        w->setVisible(false);
        v->addWidget(w);
    }

    auto* botones = new QHBoxLayout;
    CmdAll = new QPushButton(QStringLiteral("Marcar Todas"), this);
    CmdAll->setObjectName(QStringLiteral("CmdAll"));
    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setObjectName(QStringLiteral("CmdAplica"));
    // As the default button, Aplicar also runs on Enter.
    CmdAplica->setDefault(true);
    botones->addWidget(CmdAll);
    botones->addStretch(1);
    botones->addWidget(CmdAplica);
    v->addLayout(botones);

    connect(ImgSube, &QToolButton::clicked, this, &FrmCampos::Subir);
    connect(ImgBaja, &QToolButton::clicked, this, &FrmCampos::Bajar);
    connect(ImgSubir, &QToolButton::pressed, this, &FrmCampos::Subir);
    connect(ImgBajar, &QToolButton::pressed, this, &FrmCampos::Bajar);
    connect(ImgCancelar, &QToolButton::clicked, this, &FrmCampos::Cerrar);
    connect(CmdAplica, &QPushButton::clicked, this, &FrmCampos::Aplicar);
    connect(CmdAll, &QPushButton::clicked, this, &FrmCampos::MarcarTodasYAplicar);
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { AplicarMultiple(false); });
    connect(cmdTodos, &QPushButton::clicked, this, [this] { AplicarMultiple(true); });
}

void FrmCampos::Cargar() {
    // Cancelar is lowered on each load, so a value left from an earlier close does not carry over.
    Cancelar = false;
    LstLista->clear();
    for (const EntradaColumna& e : EntradasSelector(gCampos, gCamposSel, gOrdinalSel, CampoClave)) {
        auto* item = new QListWidgetItem(e.texto, LstLista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.marcada ? Qt::Checked : Qt::Unchecked);
    }
    // A current row is set because mover does nothing while no row is current.
    if (LstLista->count() > 0) LstLista->setCurrentRow(0);
}

void FrmCampos::Mostrar() {
    // exec() returns once a command calls hide(), so the out-variables are ready when Mostrar
    // returns.
    Cargar();
    exec();
}

void FrmCampos::mover(int paso) {
    const int actual = LstLista->currentRow();
    const int destino = actual + paso;
    // Moves that would leave the list are ignored: with 5 entries, moving down from row 4 gives 5
    // and returns.
    if (actual < 0 || destino < 0 || destino >= LstLista->count()) return;
    // The entry is taken out and put back one place away, unticked.
    QListWidgetItem* item = LstLista->takeItem(actual);
    const QString texto = item->text();
    delete item;
    auto* nuevo = new QListWidgetItem(texto);
    nuevo->setFlags(nuevo->flags() | Qt::ItemIsUserCheckable);
    nuevo->setCheckState(Qt::Unchecked);
    LstLista->insertItem(destino, nuevo);
    // The current row follows the moved entry, so repeated clicks keep moving the same entry.
    LstLista->setCurrentRow(destino);
}

void FrmCampos::Subir() {
    mover(-1);
}

void FrmCampos::Bajar() {
    mover(1);
}

void FrmCampos::Aplicar() {
    Cancelar = false;
    std::vector<EntradaColumna> entradas;
    // Entries are read in on-screen order with their ticks, so the order set with the arrows is
    // what AplicarSelector gets.
    for (int i = 0; i < LstLista->count(); ++i)
        entradas.push_back(
            {LstLista->item(i)->text(), LstLista->item(i)->checkState() == Qt::Checked});
    // Passes 1 where AplicarMultiple passes 0. gCamposOrden is appended to, not replaced.
    const SeleccionColumnas s = AplicarSelector(entradas, CampoClave, 1);
    gCamposSel = s.gCamposSel;
    gOrdinalSel = s.gOrdinalSel;
    gCamposOrden += s.gCamposOrden;
    hide();
}

void FrmCampos::MarcarTodasYAplicar() {
    // Every entry is ticked before applying, so every field ends up chosen.
    for (int i = 0; i < LstLista->count(); ++i)
        LstLista->item(i)->setCheckState(Qt::Checked);
    Aplicar();
}

void FrmCampos::AplicarMultiple(bool todas) {
    // Here the selection stands in for the ticks, and "Todas" selects the whole list first.
    if (todas) LstCampos->selectAll();
    Cancelar = false;
    std::vector<EntradaColumna> entradas;
    for (int i = 0; i < LstCampos->count(); ++i)
        entradas.push_back({LstCampos->item(i)->text(), LstCampos->item(i)->isSelected()});
    const SeleccionColumnas s = AplicarSelector(entradas, CampoClave, 0);
    gCamposSel = s.gCamposSel;
    gOrdinalSel = s.gOrdinalSel;
    gCamposOrden += s.gCamposOrden;
    hide();
}

void FrmCampos::Cerrar() {
    // Closing without applying leaves the out-variables as they were.
    Cancelar = true;
    hide();
}

void FrmCampos::reject() {
    // Escape and the window's close button come here, so they set Cancelar like the close picture
    // does.
    Cerrar();
}

bool FrmCampos::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ImgCancelar) {
        if (evento->type() == QEvent::Enter) Shape1->setFrameShape(QFrame::Box);
        if (evento->type() == QEvent::Leave) Shape1->setFrameShape(QFrame::NoFrame);
    }
    // The event is always passed on, so the button still gets its hover and click handling.
    return QDialog::eventFilter(objeto, evento);
}

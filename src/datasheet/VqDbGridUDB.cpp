// The control: its children, properties, layout, events and sessions.
#include "datasheet/VqDbGridUDB.h"
#include "data/DB_Dll.h"
#include "data/DialectoOracle.h"
#include "data/EsquemaBusqueda.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/ModeloPaginas.h"
#include "datasheet/TrabajadorSql.h"
#include "platform/Controles.h"
#include "platform/RegistroErrores.h"
#include "startup/Contexto.h"
#include "toolbar/CodigosTecla.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Prefix of the chosen entry in MenuBuscar and MenuOrden; the other entries start with two blanks
// instead (see marcarMenu and elegirEntradaMenu).
const QString kMarca = QStringLiteral("» ");

// Small pictures of the three ordering buttons: lines for the natural order, an arrow up for
// ascending and down for descending.
QIcon iconoOrden(int sentido) {
    // sentido 0 draws three full-width lines; 1 and 2 draw shorter lines and leave the right side
    // for the arrow.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 70, 120), 1.5));
    for (int i = 0; i < 3; ++i)
        g.drawLine(QPointF(2, 4 + i * 4), QPointF(sentido == 0 ? 14 : 8, 4 + i * 4));
    if (sentido != 0) {
        g.setBrush(sentido == 1 ? QColor(60, 150, 60) : QColor(170, 60, 150));
        g.setPen(Qt::NoPen);
        // The tip is at y 2 (up) or y 14 (down) with the base at y 8; the shaft drawn below runs
        // from the base away from the tip, y 8 to 12 going up, 4 to 8 going down.
        const QPolygonF flecha =
            sentido == 1 ? QPolygonF({QPointF(12, 2), QPointF(15.5, 8), QPointF(8.5, 8)})
                         : QPolygonF({QPointF(12, 14), QPointF(15.5, 8), QPointF(8.5, 8)});
        g.drawPolygon(flecha);
        g.fillRect(QRectF(11, sentido == 1 ? 8 : 4, 2, 4), g.brush());
    }
    return QIcon(p);
}

// A flat navigation button with one of the style's icons; the tooltip doubles as the accessible
// name.
QToolButton* botonNavegacion(QWidget* padre, const char* nombre, QStyle::StandardPixmap icono,
                             const QString& ayuda) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QLatin1String(nombre));
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(ayuda);
    b->setAccessibleName(ayuda);
    b->setAutoRaise(true);
    return b;
}

// The entry's 1-based position is stored as its data; the menus' triggered handlers pass it to
// elegirEntradaMenu, which makes it the Find or Order value.
QAction* entradaMenu(QMenu* menu, const QString& texto, int posicion) {
    QAction* a = menu->addAction(texto);
    a->setData(posicion);
    return a;
}

} // namespace

// The children are built first, since the lines that follow use CboRegistros, MSFlexGrid1,
// txtEdit1 and the menus.
VqDbGridUDB::VqDbGridUDB(Contexto& contexto, QWidget* padre) : QWidget(padre), ctx_(contexto) {
    setObjectName(QStringLiteral("VqDbGridUDB"));
    construir();
    // Creation: page 1, no choice of columns, an empty page-size box, the control disabled.
    paginaActual_ = 1;
    e_.CamposSel.clear();
    CboRegistros->setEditText(QString());
    // MsFlexGrid and TxtEdit point at the built grid and edit box.
    MsFlexGrid = MSFlexGrid1;
    TxtEdit = txtEdit1;
    // LineaComando holds the program's arguments without the program path, joined by blanks.
    QStringList argumentos = QCoreApplication::arguments();
    if (!argumentos.isEmpty()) argumentos.removeFirst();
    LineaComando = argumentos.join(QLatin1Char(' '));
    // Marks the default Find and Order entries; porPrograma also strips the mark from the other
    // entries.
    marcarMenu(MenuBuscar, e_.Find, true);
    marcarMenu(MenuOrden, e_.Order, true);
    // The control stays disabled until LoadVqDBGrid has an open session and an accepted statement.
    setEnabled(false);
}

VqDbGridUDB::~VqDbGridUDB() {
    // The workers end first: no result of theirs can arrive once the control is gone.
    cuenta_.reset();
    lector_.reset();
    exportador_.reset();
}

// ---------------------------------------------------------------------------------------------
// Children

void VqDbGridUDB::construir() {
    // The order of the children in the vertical layout is set by acomodarBarras, which runs once
    // every child exists.
    disposicion_ = new QVBoxLayout(this);
    disposicion_->setContentsMargins(0, 0, 0, 0);
    disposicion_->setSpacing(1);
    construirFiltros();
    construirComandos();
    MSFlexGrid1 = new GrillaDatos(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // The edit box lives on the grid's viewport, so it is placed in the grid's cell coordinates;
    // it starts hidden.
    txtEdit1 = new QLineEdit(MSFlexGrid1->viewport());
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->hide();
    construirEstado();
    acomodarBarras();

    // eventFilter turns key, mouse and focus events of the grid, its viewport and the edit box
    // into the control's signals.
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    txtEdit1->installEventFilter(this);
    connect(MSFlexGrid1, &QAbstractItemView::clicked, this, [this] { emit GridClick(); });
    connect(MSFlexGrid1, &QAbstractItemView::doubleClicked, this, [this] { emit GridDblClick(); });
    // Moving the current cell emits leave for the old cell, enter for the new one, then the
    // row/column change; an invalid index skips its own signal.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (anterior.isValid()) emit GridLeaveCell();
                if (actual.isValid()) emit GridEnterCell();
                emit GridRowColChange();
            });
    connect(txtEdit1, &QLineEdit::textChanged, this, [this] { emit EditChange(); });
}

void VqDbGridUDB::construirFiltros() {
    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    auto* h = new QHBoxLayout(FrmFiltros);
    h->setContentsMargins(4, 2, 4, 2);
    Label2 = new QLabel(QStringLiteral("Buscar por:"), FrmFiltros);
    Label2->setObjectName(QStringLiteral("Label2"));
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setObjectName(QStringLiteral("CboFiltroCampo"));
    CboFiltroCampo->setMinimumContentsLength(14);
    CboFiltroCampo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar->setMinimumWidth(160);
    Label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    Label1->setObjectName(QStringLiteral("Label1"));
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setObjectName(QStringLiteral("CboRegistros"));
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    CboRegistros->setMinimumContentsLength(5);
    // Preset page sizes; the box is editable with NoInsert, so a typed size is read by
    // confirmarTamano and never added as an entry.
    for (int n : {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 100, 500, 1000, 2000})
        CboRegistros->addItem(QString::number(n));
    // The filter on its line edit lets only digits through and turns Enter into confirmarTamano
    // (eventFilter).
    CboRegistros->lineEdit()->installEventFilter(this);
    connect(CboRegistros, &QComboBox::activated, this, [this](int i) { elegirTamano(i); });

    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Toolbar1->setIconSize(QSize(16, 16));
    // Each toolbar action is named by its key and reports that key to Toolbar1_ButtonClick; with a
    // menu, its button becomes a split button whose arrow opens the menu.
    const auto boton = [this](const char* clave, const QString& texto, QStyle::StandardPixmap icono,
                              QMenu* menu) {
        auto* a = new QAction(style()->standardIcon(icono), texto, Toolbar1);
        a->setObjectName(QLatin1String(clave));
        Toolbar1->addAction(a);
        if (menu) {
            a->setMenu(menu);
            if (auto* b = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(a)))
                b->setPopupMode(QToolButton::MenuButtonPopup);
        }
        connect(a, &QAction::triggered, this,
                [this, clave] { Toolbar1_ButtonClick(QLatin1String(clave)); });
        return a;
    };
    MenuBuscar = new QMenu(this);
    MenuBuscar->setObjectName(QStringLiteral("MenuBuscar"));
    // Positions 1 and 2 are the Find values: 1 searches the page shown, 2 every page.
    entradaMenu(MenuBuscar, QStringLiteral("  Buscar en Página Actual"), 1)
        ->setObjectName(QStringLiteral("ActualPage"));
    entradaMenu(MenuBuscar, QStringLiteral("  Buscar en todas las Páginas"), 2)
        ->setObjectName(QStringLiteral("AllPage"));
    connect(MenuBuscar, &QMenu::triggered, this,
            [this](QAction* a) { elegirEntradaMenu(MenuBuscar, a->data().toInt()); });
    MenuExcel = new QMenu(this);
    MenuExcel->setObjectName(QStringLiteral("MenuExcel"));
    const auto exportar = [this](const char* nombre, const QString& texto, auto accion) {
        QAction* a = MenuExcel->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        connect(a, &QAction::triggered, this, accion);
    };
    exportar("ExcelPagina", QStringLiteral("Exportar la página a Excel (.xlsx)"),
             [this] { ExportarPagina(FormatoExportacion::Xlsx, true); });
    exportar("ExcelTodo", QStringLiteral("Exportar todo a Excel (.xlsx)"),
             [this] { ExportarTodo(FormatoExportacion::Xlsx); });
    MenuExcel->addSeparator();
    exportar("CsvPagina", QStringLiteral("Exportar la página a CSV (.csv)"),
             [this] { ExportarPagina(FormatoExportacion::Csv, false); });
    exportar("CsvTodo", QStringLiteral("Exportar todo a CSV (.csv)"),
             [this] { ExportarTodo(FormatoExportacion::Csv); });

    boton("BUSCAR", QStringLiteral("Buscar"), QStyle::SP_FileDialogContentsView, MenuBuscar);
    boton("ACTUALIZAR", QStringLiteral("Actualizar"), QStyle::SP_BrowserReload, nullptr);
    boton("AJUSTACOL", QStringLiteral("Ajustar Columnas"), QStyle::SP_FileDialogListView, nullptr);
    boton("Excel", QStringLiteral("Exportar a Excel"), QStyle::SP_DialogSaveButton, MenuExcel);

    h->addWidget(Label2);
    h->addWidget(CboFiltroCampo);
    h->addWidget(txtBuscar, 1);
    h->addSpacing(8);
    h->addWidget(Label1);
    h->addWidget(CboRegistros);
    h->addWidget(Toolbar1);
    txtBuscar->installEventFilter(this);
}

void VqDbGridUDB::construirComandos() {
    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    auto* h = new QHBoxLayout(FrmComandos);
    h->setContentsMargins(4, 1, 4, 1);
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    lblPagSelect->setObjectName(QStringLiteral("lblPagSelect"));
    // paginas_ feeds cboPagSelect; changing its current index loads that page through
    // seleccionarPagina.
    paginas_ = new ModeloPaginas(this);
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect->setModel(paginas_);
    cboPagSelect->setMinimumContentsLength(6);
    cboPagSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPagSelect->setMaxVisibleItems(20);
    if (auto* vista = qobject_cast<QListView*>(cboPagSelect->view()))
        vista->setUniformItemSizes(true);
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this,
            [this](int i) { seleccionarPagina(i); });

    cmdPrimero = botonNavegacion(FrmComandos, "cmdPrimero", QStyle::SP_MediaSkipBackward,
                                 QStringLiteral("Primer Página"));
    cmdAnterior = botonNavegacion(FrmComandos, "cmdAnterior", QStyle::SP_MediaSeekBackward,
                                  QStringLiteral("Página Anterior"));
    cmdSiguiente = botonNavegacion(FrmComandos, "cmdSiguiente", QStyle::SP_MediaSeekForward,
                                   QStringLiteral("Página Siguiente"));
    cmdUltimo = botonNavegacion(FrmComandos, "cmdUltimo", QStyle::SP_MediaSkipForward,
                                QStringLiteral("Última Página"));
    // navegar receives these numbers unchecked: on page 1 Anterior passes 0, and on the last page
    // Siguiente passes one past it.
    connect(cmdPrimero, &QToolButton::clicked, this, [this] { navegar(1); });
    connect(cmdAnterior, &QToolButton::clicked, this, [this] { navegar(paginaActual_ - 1); });
    connect(cmdSiguiente, &QToolButton::clicked, this, [this] { navegar(paginaActual_ + 1); });
    connect(cmdUltimo, &QToolButton::clicked, this, [this] { navegar(ultimaPagina_); });

    lblPaginas = new QLabel(FrmComandos);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->setObjectName(QStringLiteral("cmdColumnas"));
    cmdColumnas->setAutoDefault(false);
    // Shown by LoadVqDBGrid only when the Columnas property is set.
    cmdColumnas->setVisible(false);
    connect(cmdColumnas, &QPushButton::clicked, this, [this] { elegirColumnas(); });

    // Ordering buttons drawn by iconoOrden; N calls ordenar(0) directly, while Asc and Desc go
    // through their click handlers.
    const auto orden = [this](const char* nombre, const QString& ayuda, int sentido) {
        auto* b = new QToolButton(FrmComandos);
        b->setObjectName(QLatin1String(nombre));
        b->setIcon(iconoOrden(sentido));
        b->setToolTip(ayuda);
        b->setAccessibleName(ayuda);
        b->setAutoRaise(true);
        return b;
    };
    ImgOrdenN = orden("ImgOrdenN", QStringLiteral("Orden Natural"), 0);
    ImgOrdenAsc = orden("ImgOrdenAsc", QStringLiteral("Orden Ascendente"), 1);
    ImgOrdenDesc = orden("ImgOrdenDesc", QStringLiteral("Orden Descendente"), 2);
    connect(ImgOrdenN, &QToolButton::clicked, this, [this] { ordenar(0); });
    connect(ImgOrdenAsc, &QToolButton::clicked, this, [this] { ImgOrdenAsc_Click(); });
    connect(ImgOrdenDesc, &QToolButton::clicked, this, [this] { ImgOrdenDesc_Click(); });

    Toolbar2 = new QToolBar(FrmComandos);
    Toolbar2->setObjectName(QStringLiteral("Toolbar2"));
    Toolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    MenuOrden = new QMenu(this);
    MenuOrden->setObjectName(QStringLiteral("MenuOrden"));
    // Positions 1 and 2 are the Order values: 1 orders by one column, 2 by several.
    entradaMenu(MenuOrden, QStringLiteral("  Ordemaniento Individual"), 1);
    entradaMenu(MenuOrden, QStringLiteral("  Ordenamiento Múltiple"), 2);
    connect(MenuOrden, &QMenu::triggered, this,
            [this](QAction* a) { elegirEntradaMenu(MenuOrden, a->data().toInt()); });
    auto* accionOrden = new QAction(QStringLiteral("Orden"), Toolbar2);
    accionOrden->setObjectName(QStringLiteral("Orden"));
    accionOrden->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    accionOrden->setMenu(MenuOrden);
    Toolbar2->addAction(accionOrden);
    // InstantPopup opens MenuOrden on any click; the Orden action has no triggered handler of its
    // own.
    if (auto* b = qobject_cast<QToolButton*>(Toolbar2->widgetForAction(accionOrden)))
        b->setPopupMode(QToolButton::InstantPopup);

    Shape1 = new QFrame(FrmComandos);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFrameShape(QFrame::VLine);
    Shape1->setFrameShadow(QFrame::Sunken);

    h->addWidget(lblPagSelect);
    h->addWidget(cboPagSelect);
    h->addWidget(cmdPrimero);
    h->addWidget(cmdAnterior);
    h->addWidget(cmdSiguiente);
    h->addWidget(cmdUltimo);
    h->addWidget(lblPaginas);
    h->addStretch(1);
    h->addWidget(cmdColumnas);
    h->addWidget(Shape1);
    h->addWidget(ImgOrdenN);
    h->addWidget(ImgOrdenAsc);
    h->addWidget(ImgOrdenDesc);
    h->addWidget(Toolbar2);
}

void VqDbGridUDB::construirEstado() {
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Panel1 = new QLabel(StatusBar1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel2 = new QLabel(StatusBar1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Pbar = new QProgressBar(StatusBar1);
    Pbar->setObjectName(QStringLiteral("Pbar"));
    // Pbar is a 0 to 100 percentage, set by progreso.
    Pbar->setRange(0, 100);
    Pbar->setValue(0);
    Pbar->setTextVisible(false);
    Pbar->setMaximumWidth(160);
    Pbar->setMaximumHeight(14);
    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), StatusBar1);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setAutoDefault(false);
    CmdCancel->setVisible(false);
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cancelarCarga(); });
    StatusBar1->addWidget(Panel1, 1);
    StatusBar1->addWidget(Panel2, 1);
    StatusBar1->addPermanentWidget(Pbar);
    StatusBar1->addPermanentWidget(CmdCancel);
}

// Rebuilds the layout from the two alignment properties; every bar is removed and added again, so
// it can run any number of times.
void VqDbGridUDB::acomodarBarras() {
    for (QWidget* w : {static_cast<QWidget*>(FrmFiltros), static_cast<QWidget*>(FrmComandos),
                       static_cast<QWidget*>(MSFlexGrid1), static_cast<QWidget*>(StatusBar1)})
        disposicion_->removeWidget(w);
    // AlignFilterBar 2 puts the filters below the grid, any other value above; AlignCommandBar 1
    // puts the commands above, any other value below. Example: the defaults LeerPropiedades reads
    // (commands 2, filters 1) give filters, grid, commands, status bar.
    const bool filtrosArriba = alinearFiltros_ != 2;
    const bool comandosArriba = alinearComandos_ == 1;
    if (filtrosArriba) disposicion_->addWidget(FrmFiltros);
    if (comandosArriba) disposicion_->addWidget(FrmComandos);
    disposicion_->addWidget(MSFlexGrid1, 1);
    if (!comandosArriba) disposicion_->addWidget(FrmComandos);
    if (!filtrosArriba) disposicion_->addWidget(FrmFiltros);
    // The status bar always comes last.
    disposicion_->addWidget(StatusBar1);
}

// ---------------------------------------------------------------------------------------------
// Menu marks

void VqDbGridUDB::marcarMenu(QMenu* menu, int posicion, bool porPrograma) {
    // Puts kMarca before the entry at posicion (1-based). The other entries depend on porPrograma:
    // when it is set they are trimmed and left unmarked; otherwise the mark is swapped for two
    // blanks. A posicion outside the menu marks nothing.
    const QList<QAction*> entradas = menu->actions();
    for (int i = 0; i < entradas.size(); ++i) {
        QAction* a = entradas[i];
        // The mark is removed before it is added again, so an entry that is already marked never
        // gets two marks.
        const QString limpio = QString(a->text()).remove(kMarca).trimmed();
        if (i + 1 == posicion)
            a->setText(kMarca + limpio);
        else if (porPrograma)
            a->setText(limpio);
        else
            a->setText(QString(a->text()).replace(kMarca, QStringLiteral("  ")));
    }
}

// Handles a choice from either menu. An entry that is missing or already marked changes nothing;
// otherwise it is marked, the others lose their mark, and the position becomes Find (MenuBuscar)
// or Order (any other menu).
void VqDbGridUDB::elegirEntradaMenu(QMenu* menu, int posicion) {
    QAction* elegida = menu->actions().value(posicion - 1);
    if (!elegida || elegida->text().contains(kMarca)) return;
    // The leading blanks are trimmed first, so "  Buscar en Página Actual" becomes "» Buscar en
    // Página Actual".
    elegida->setText(kMarca + elegida->text().trimmed());
    const QList<QAction*> entradas = menu->actions();
    for (QAction* a : entradas)
        if (a != elegida) a->setText(QString(a->text()).replace(kMarca, QStringLiteral("  ")));
    if (menu == MenuBuscar)
        e_.Find = static_cast<qint16>(posicion);
    else
        e_.Order = static_cast<qint16>(posicion);
    cambiado();
}

// ---------------------------------------------------------------------------------------------
// Properties

void VqDbGridUDB::SetConString(const QString& cadena) {
    // Only the first connection string opens the session; later ones change nothing while it stays
    // open.
    if (!sesionAbierta()) abrirSesion(cadena);
    cambiado();
}

void VqDbGridUDB::SetSQL(const QString& sql) {
    e_.SQL = sql + QLatin1Char(' ');
    cambiado();
}

void VqDbGridUDB::SetPrimaryKey(const QString& clave) {
    e_.PrimaryKey = clave;
    cambiado();
}

void VqDbGridUDB::SetFind(qint16 valor) {
    e_.Find = valor;
    // Keeps the menu's mark in step with the value; a value other than 1 or 2 leaves no entry
    // marked.
    marcarMenu(MenuBuscar, valor, true);
    cambiado();
}

void VqDbGridUDB::SetOrder(qint16 valor) {
    e_.Order = valor;
    marcarMenu(MenuOrden, valor, true);
    cambiado();
}

// The layout is rebuilt at once, not at the next load.
void VqDbGridUDB::SetAlignCommandBar(qint32 valor) {
    alinearComandos_ = valor;
    acomodarBarras();
    cambiado();
}

void VqDbGridUDB::SetAlignFilterBar(qint32 valor) {
    alinearFiltros_ = valor;
    acomodarBarras();
    cambiado();
}

void VqDbGridUDB::SetPageSize(qint32 valor) {
    e_.PageSize = valor;
    cambiado();
}

void VqDbGridUDB::SetAnchoColFijo(bool valor) {
    anchoColFijo_ = valor;
    cambiado();
}

void VqDbGridUDB::SetCamposSel(const QString& valor) {
    e_.CamposSel = valor;
    cambiado();
}

void VqDbGridUDB::SetCampos(const QString& valor) {
    e_.Campos = valor;
    cambiado();
}

void VqDbGridUDB::SetOrdinalSel(const QString& valor) {
    e_.OrdinalSel = valor;
    cambiado();
}

void VqDbGridUDB::SetColumnas(bool valor) {
    columnas_ = valor;
    cambiado();
}

void VqDbGridUDB::SetOcultarOrdenar(bool valor) {
    ocultarOrdenar_ = valor;
    cambiado();
}

void VqDbGridUDB::SetOrderBy(const QString& valor) {
    e_.OrderBy = valor;
    cambiado();
}

void VqDbGridUDB::SetOrdenSent(qint16 valor) {
    e_.OrdenSent = valor;
    cambiado();
}

void VqDbGridUDB::SetFormatDate(qint16 valor) {
    e_.FormatDate = valor;
    cambiado();
}

// Restores the saved properties; each missing key takes the default given here. Find and Order go
// through their setters so that the menu marks follow, the bars are laid out once after both
// alignments are read, and the other fields are set directly.
void VqDbGridUDB::LeerPropiedades(const QVariantMap& d) {
    const auto texto = [&](const char* n, const QString& defecto) {
        return d.value(QLatin1String(n), defecto).toString();
    };
    const auto entero = [&](const char* n, int defecto) {
        return d.value(QLatin1String(n), defecto).toInt();
    };
    const auto booleano = [&](const char* n, bool defecto) {
        return d.value(QLatin1String(n), defecto).toBool();
    };
    e_.SQL = texto("SQL", QString());
    e_.PrimaryKey = texto("PrimaryKey", QStringLiteral("ID"));
    SetFind(static_cast<qint16>(entero("Find", 2)));
    SetOrder(static_cast<qint16>(entero("Order", 1)));
    alinearComandos_ = entero("AlignCommandBar", 2);
    alinearFiltros_ = entero("AlignFilterBar", 1);
    acomodarBarras();
    // The default page size read here is 5, not the 4000 EstadoConsulta starts with.
    e_.PageSize = entero("PageSize", 5);
    anchoColFijo_ = booleano("AnchoColFijo", true);
    e_.CamposSel = texto("CamposSel", QString());
    e_.Campos = texto("Campos", QString());
    e_.OrdinalSel = texto("OrdinalSel", QString());
    columnas_ = booleano("Columnas", false);
    e_.OrderBy = texto("OrderBy", QString());
    e_.OrdenSent = static_cast<qint16>(entero("OrdenSent", 0));
    e_.FormatDate = static_cast<qint16>(entero("FormatDate", 103));
}

// Writes the properties under the keys LeerPropiedades reads; SQL is written as stored, with the
// trailing blanks the setter and loading added.
QVariantMap VqDbGridUDB::EscribirPropiedades() const {
    return {{QStringLiteral("SQL"), e_.SQL},
            {QStringLiteral("PrimaryKey"), e_.PrimaryKey},
            {QStringLiteral("Find"), e_.Find},
            {QStringLiteral("Order"), e_.Order},
            {QStringLiteral("AlignCommandBar"), alinearComandos_},
            {QStringLiteral("AlignFilterBar"), alinearFiltros_},
            {QStringLiteral("PageSize"), e_.PageSize},
            {QStringLiteral("AnchoColFijo"), anchoColFijo_},
            {QStringLiteral("CamposSel"), e_.CamposSel},
            {QStringLiteral("Campos"), e_.Campos},
            {QStringLiteral("OrdinalSel"), e_.OrdinalSel},
            {QStringLiteral("Columnas"), columnas_},
            {QStringLiteral("OcultarOrdenar"), ocultarOrdenar_},
            {QStringLiteral("OrderBy"), e_.OrderBy},
            {QStringLiteral("OrdenSent"), e_.OrdenSent},
            {QStringLiteral("FormatDate"), e_.FormatDate}};
}

// ---------------------------------------------------------------------------------------------
// Methods

QString VqDbGridUDB::EquiCampo(const QString& Campo, bool Equivalencia) const {
    // Delegates to the free EquiCampo with the alias table that LoadVqDBGrid loaded for the
    // current statement.
    return ::EquiCampo(e_.alias, Campo, Equivalencia);
}

// Empties the grid and the edit box and disables the control; OrdenSent 3 makes the next ordering
// request keep OrderBy as it is.
void VqDbGridUDB::Inicializa() {
    MSFlexGrid1->Modelo().Asignar({}, {});
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    e_.OrdenSent = 3;
}

// Loads the sheet. It opens the session from pConnString if needed and refuses a statement with a
// join or group by. Then it starts the two workers, reads aliases and fields, and resets paging
// and search state before loading the pages. It returns quietly when the session cannot be opened.
void VqDbGridUDB::LoadVqDBGrid() {
    abrirSesion(pConnString);
    if (!sesionAbierta()) return;
    // The refusal is shown as an information message and the control stays as it was.
    if (const auto rechazo = RechazoSentencia(e_.SQL)) {
        ctx_.operador.Mensaje(*rechazo, Botones::Informacion, QStringLiteral("Aviso al Usuario"));
        return;
    }
    // The workers open their connections while this thread reads the fields.
    asegurarTrabajadores();
    e_.alias = CargarAlias(e_.SQL);
    setEnabled(true);
    cmdColumnas->setVisible(columnas_);
    for (QWidget* w : {static_cast<QWidget*>(ImgOrdenN), static_cast<QWidget*>(ImgOrdenAsc),
                       static_cast<QWidget*>(ImgOrdenDesc), static_cast<QWidget*>(Toolbar2)})
        w->setVisible(!ocultarOrdenar_);
    // Appended on every load, so each reload of the same statement adds one more blank.
    e_.SQL += QLatin1Char(' ');
    Tabla = TablaDeSentencia(e_.SQL);
    // Paging, search, current column and date-field state are reset, so nothing from the previous
    // statement carries over.
    totalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    e_.FiltroBusqueda.clear();
    ColumnaActual = 0;
    e_.ClausulaWhere.clear();
    e_.CamposFecha.clear();
    indiceBusqueda_ = IndiceBusqueda::Ninguno;
    // The search index is used only when the session has one; SQLite sessions use the SQLite form
    // and every other engine the Postgres form.
    if (HayIndiceBusqueda(sesion_->gCnn()))
        indiceBusqueda_ = sesion_->gCnn().motor() == Motor::SQLite ? IndiceBusqueda::Sqlite
                                                                   : IndiceBusqueda::Postgres;
    CargarCampos();
    verificarCamposSel(QStringLiteral("LoadVqDBGrid"));
    CancelarCarga = false;
    if (columnas_) LeerCampos();
    CargarPaginas();
}

// ---------------------------------------------------------------------------------------------
// Sessions

DB_Dll& VqDbGridUDB::Sesion() {
    // Creates the session on first use and keeps it for the control's life.
    if (!sesion_) sesion_ = std::make_unique<DB_Dll>(ctx_);
    return *sesion_;
}

bool VqDbGridUDB::sesionAbierta() const {
    // Open only when a session exists, its open flag is set and its connection reports open.
    return sesion_ && sesion_->gOpenFlag && sesion_->gCnn().Abierta();
}

// Does nothing when the session is already open. The statement hook reads alEjecutar at call time,
// so a handler set later still sees the statements.
void VqDbGridUDB::abrirSesion(const QString& cadena) {
    if (sesionAbierta()) return;
    DB_Dll& s = Sesion();
    s.gCnn().alEjecutar = [this](const QString& t) {
        if (alEjecutar) alEjecutar(t);
    };
    s.OpenServerADODB(false, 3, cadena, true, true);
}

// Needs an open session, since sesion_ is dereferenced. Creates the count and page workers once,
// from the session's connection string, file folder, timeout and hook; alEjecutar is copied, so
// later changes to it never reach them. Each worker gets an empty first job, which makes its
// thread open its connection now rather than on the first real request.
void VqDbGridUDB::asegurarTrabajadores() {
    if (cuenta_ && lector_) return;
    Conexion& cn = sesion_->gCnn();
    TrabajadorSql::Datos datos{cn.ConnectionString, cn.carpetaArchivos, cn.CommandTimeout,
                               alEjecutar};
    cuenta_ = std::make_unique<TrabajadorSql>(datos);
    lector_ = std::make_unique<TrabajadorSql>(datos);
    for (TrabajadorSql* t : {cuenta_.get(), lector_.get()})
        t->Encolar({[](Conexion&, const std::atomic<bool>&) {}, nullptr});
}

// Chooses the statement family. The native mode always wins. Otherwise Oracle, named by the
// provider or by the engine, gets ROWNUM texts, and Familia mode forces SQL Server texts. Else
// SQLite and PostgreSQL get native texts and any other engine SQL Server's. Without a session the
// engine counts as SQL Server.
FormaSentencias VqDbGridUDB::forma() const {
    if (pModoSentencias == ModoSentencias::Nativa) return FormaSentencias::Nativa;
    const Motor motor = sesion_ ? sesion_->gCnn().motor() : Motor::SqlServer;
    const bool oracle =
        (sesion_ && sesion_->gProveedor.contains(QLatin1String("ORACLE"), Qt::CaseInsensitive)) ||
        motor == Motor::Oracle;
    if (oracle) return FormaSentencias::Oracle;
    if (pModoSentencias == ModoSentencias::Familia) return FormaSentencias::SqlServer;
    return motor == Motor::SQLite || motor == Motor::PostgreSQL ? FormaSentencias::Nativa
                                                                : FormaSentencias::SqlServer;
}

// Applies the session's synonym translation, then the Oracle dictionary when the connection string
// holds ORACLE at a position above 0 (case ignored).
QString VqDbGridUDB::prepararTexto(const QString& sentencia) const {
    QString texto = sesion_->SS_TSinonimos(sentencia);
    if (sesion_->gCnn().ConnectionString.indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive) >
        0)
        texto = ORACLE_Dicc(texto);
    return texto;
}

// Shows the error dialog and returns the operator's answer as DialogoError gives it.
int VqDbGridUDB::tratarError(const ErrorVq& error, const QString& rutina) {
    return DialogoError(ctx_.operador, error, rutina);
}

QString VqDbGridUDB::archivoErrores() const {
    // The session's own error file comes first; otherwise VQERR.LOG in the application folder,
    // with a slash added when the folder lacks one.
    QString archivo = sesion_ ? sesion_->ArchivoErrores() : QString();
    if (archivo.isEmpty()) {
        QString carpeta = ctx_.entorno.CarpetaAplicacion();
        if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
        archivo = carpeta + QStringLiteral("VQERR.LOG");
    }
    return archivo;
}

void VqDbGridUDB::registrarError(const ErrorVq& error, const QString& rutina,
                                 const QString& sentencia) {
    // Appends one line: the time, the routine, and the message followed by the statement with its
    // whitespace collapsed onto one line.
    AnexarRegistroError(archivoErrores(),
                        LineaRegistroError(ctx_.entorno.Ahora(), rutina,
                                           MensajeDeError(error) + QStringLiteral(" SQL: ") +
                                               sentencia.simplified(),
                                           0));
}

void VqDbGridUDB::progreso(int valor) {
    Pbar->setValue(valor);
}

// Loading means a count or a page request is still pending; an export does not count.
bool VqDbGridUDB::Cargando() const {
    return cuentaPedida_ || paginaPedida_;
}

// ---------------------------------------------------------------------------------------------
// Events of the grid and of the edit box

bool VqDbGridUDB::eventFilter(QObject* objeto, QEvent* evento) {
    // Turns events of the grid, its viewport, the edit box, the page-size box and the search box
    // into the control's signals or actions. Events go on to QWidget::eventFilter unless a branch
    // consumes them.
    const QEvent::Type tipo = evento->type();
    if (objeto == MSFlexGrid1) {
        if (tipo == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            qint16 codigo = static_cast<qint16>(CodigoDeTecla(*k));
            qint16 mascara = static_cast<qint16>(MascaraDeTecla(*k));
            emit GridKeyDown(codigo, mascara);
            // GridKeyDown is emitted first, even for the keys teclaEnGrilla then consumes; those
            // keys skip GridKeyPress.
            if (teclaEnGrilla(k)) return true;
            if (!k->text().isEmpty()) {
                // Only the first character of the key's text is reported, as its UTF-16 code.
                qint16 ascii = static_cast<qint16>(k->text().at(0).unicode());
                emit GridKeyPress(ascii);
            }
        } else if (tipo == QEvent::KeyRelease) {
            auto* k = static_cast<QKeyEvent*>(evento);
            qint16 codigo = static_cast<qint16>(CodigoDeTecla(*k));
            qint16 mascara = static_cast<qint16>(MascaraDeTecla(*k));
            emit GridKeyUp(codigo, mascara);
        } else if (tipo == QEvent::FocusIn) {
            emit GridGotFocus();
        } else if (tipo == QEvent::FocusOut) {
            emit GridLostFocus();
        }
    } else if (objeto == MSFlexGrid1->viewport() && tipo == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(evento);
        // Buttons are coded 1 left, 2 right, 4 middle; any other button reports 1.
        qint16 boton = static_cast<qint16>(m->button() == Qt::RightButton    ? 2
                                           : m->button() == Qt::MiddleButton ? 4
                                                                             : 1);
        qint16 mascara = static_cast<qint16>(MascaraDeModificadores(m->modifiers()));
        // Positions are reported in twips: pixels times GrillaDatos::TwipsPorPixel.
        float x = static_cast<float>(m->position().x() * GrillaDatos::TwipsPorPixel);
        float y = static_cast<float>(m->position().y() * GrillaDatos::TwipsPorPixel);
        emit GridMouseDown(boton, mascara, x, y);
    } else if (objeto == txtEdit1) {
        switch (tipo) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(evento);
            qint16 codigo = static_cast<qint16>(CodigoDeTecla(*k));
            qint16 mascara = static_cast<qint16>(MascaraDeTecla(*k));
            emit EditKeyDown(codigo, mascara);
            if (!k->text().isEmpty()) {
                qint16 ascii = static_cast<qint16>(k->text().at(0).unicode());
                emit EditKeyPress(ascii);
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            emit EditClick();
            break;
        case QEvent::MouseButtonDblClick:
            emit EditDblClick();
            break;
        case QEvent::FocusIn:
            emit EditGotFocus();
            break;
        case QEvent::FocusOut:
            emit EditLostFocus();
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(evento);
            // During a move only the left button is reported, as 1; any other state reports 0.
            qint16 boton = static_cast<qint16>(m->buttons() & Qt::LeftButton ? 1 : 0);
            qint16 mascara = static_cast<qint16>(MascaraDeModificadores(m->modifiers()));
            float x = static_cast<float>(m->position().x() * GrillaDatos::TwipsPorPixel);
            float y = static_cast<float>(m->position().y() * GrillaDatos::TwipsPorPixel);
            emit EditMouseMove(boton, mascara, x, y);
            break;
        }
        default:
            break;
        }
    } else if (objeto == CboRegistros->lineEdit() && tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        // Enter confirms the typed size and is kept from the combo box.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            confirmarTamano();
            return true;
        }
        const QString t = k->text();
        // Any other key with text is dropped unless its first character is a digit or DEL (0x7f);
        // keys without text, such as the arrows, pass.
        if (!t.isEmpty() && t.at(0) != QChar(0x7f) &&
            !QStringLiteral("0123456789").contains(t.at(0)))
            return true;
    } else if (objeto == txtBuscar && tipo == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter in the search box runs Buscar and is consumed.
            Buscar();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

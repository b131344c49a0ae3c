/*
 * A modal dialog that lists the rows of a SELECT, with an editable search box laid over each
 * column, and returns values of the chosen row. Cargar opens the recordset and hands it to Impl:
 * encolumnar makes headings, boxes and width estimates, leer fills the ModeloConsulta model, then
 * leerAnchos and calcularAncho apply saved widths and size the window. Impl holds the widgets and
 * the state kept between events; eventFilter routes keys from boxes, list and buttons into it.
 * Accept or Cancel fill or clear ValorDevuelto, Valores and CmpsDevueltos before closing.
 */
#include "lookup/Lib_FrmCons3.h"
#include "data/AnchosColumnas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/BusquedaConsulta.h"
#include "lookup/ModeloConsulta.h"
#include "platform/Controles.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/MenuExes.h"
#include "startup/MostrarError.h"
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Heading of the quantity column edited by Insert and Delete; IndiceColumna finds it trimmed and
// with case ignored.
const QString kCantidad = QStringLiteral("**Cantidad**");

bool contiene(const QString& texto, QLatin1String que) {
    return texto.contains(que, Qt::CaseInsensitive);
}

// Text of a cell as the list shows it.
QString textoCelda(const QVariant& valor) {
    // Strings are only trimmed; numbers, dates and other values go through the regional formatting
    // first.
    if (valor.typeId() == QMetaType::QString) return valor.toString().trimmed();
    return TextoValorRegional(valor).trimmed();
}

// Width of the search strip's boxes: the column's less 50 twips.
constexpr int kMargenCaja = 50 / kTwipsPorPixel;

} // namespace

// Every widget is parented to the dialog, so Qt deletes them; Impl holds plain pointers to them
// and the state of one load.
struct Lib_FrmCons3::Impl {
    Impl(Contexto& c, Lib_FrmCons3* ventana) : ctx(c), q(ventana) {}

    Contexto& ctx;
    Lib_FrmCons3* q;

    QLabel* Label1 = nullptr;
    QWidget* picFields = nullptr;
    std::vector<QComboBox*> CmbSearch;
    // Kept the same length as CmbSearch: the field name at index i is what box i narrows by on F5.
    QStringList campos; // field name of each box
    QTreeView* ListView1 = nullptr;
    ModeloConsulta* modelo = nullptr;
    QWidget* Frame1 = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;
    QPushButton* CmdNueva = nullptr;
    QPushButton* CmdNuevo = nullptr;
    QPushButton* cmdTodos = nullptr;

    // Window state between events.
    QString base;
    // The first non-empty statement loaded; later loads keep it, so "Nueva Busqueda" can undo
    // every F5 narrowing at once.
    QString primera;
    // Table read from the current statement; used for the widths file, the catalogue and the
    // maintenance program.
    QString tabla;
    // Set when the statement mentions "articulos" anywhere; enables F12 and, with MuestraStock,
    // the stock colours.
    bool articulos = false;
    // Last search box that took the focus; letters typed while the list has the focus go into it.
    int cajaActual = 0;
    // Set at the start of Cargar, so Mostrar, DesmarcarTodo and CargarOpciones load only once,
    // even when that load failed.
    bool cargado = false;
    // Shared by all columns and reset to ascending on each load, so each heading click flips it
    // whatever column was clicked before.
    Qt::SortOrder orden = Qt::AscendingOrder;
    // Open only while Cargar runs.
    Recordset rs;

    // What the load being built holds until it is handed to the list.
    ModeloConsulta::Contenido contenido;
    // Negative entries also carry extra characters to add once the longest value is known: -1
    // means none, -11 means 10.
    std::vector<int> anchosCaracteres; // width in characters, -1 when the size is not known
    // Pixel widths last applied, overwritten by entries from the widths file.
    std::vector<int> anchosPx;
    // For the columns without a known size, their longest text (value or name): the column is
    // at least as wide as it shows in the list's font.
    std::vector<QString> muestras;

    void construir();
    QComboBox* nuevaCaja(int indice);
    int tratarError(const ErrorVq& e, const QString& rutina) {
        return MostrarError(ctx, e, -1, rutina);
    }

    void encolumnar();
    void leer();
    void leerAnchos();
    void calcularAncho();
    void posicionarCajas();
    void aplicarAnchos();

    int filaActual() const;
    void seleccionar(int fila);
    void posicionar(int caja, const QString& texto);
    void nuevaBusqueda(int caja);
    void nuevaSentencia();
    void nuevo();
    void aceptar();
    void cancelar();
    void faltante();
    void cantidad(int tecla, bool mayusculas);
    bool teclaEnLista(QKeyEvent* e);
    void marcarCaja(QComboBox* caja, bool conFoco);
};

void Lib_FrmCons3::Impl::construir() {
    // Builds the layout top to bottom: title, search strip, list, buttons; the list takes all
    // extra height.
    q->setWindowTitle(QStringLiteral("Consulta..."));
    auto* disposicion = new QVBoxLayout(q);
    disposicion->setContentsMargins(4, 4, 4, 4);
    disposicion->setSpacing(2);

    Label1 = new QLabel(QStringLiteral("CONSULTA"), q);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    Label1->setFont(f);
    disposicion->addWidget(Label1);

    picFields = new QWidget(q);
    picFields->setObjectName(QStringLiteral("picFields"));
    disposicion->addWidget(picFields);

    modelo = new ModeloConsulta(q);
    ListView1 = new QTreeView(q);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(modelo);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setItemsExpandable(false);
    ListView1->setAllColumnsShowFocus(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The horizontal scroll bar is always present, so the list's height does not change when the
    // columns outgrow the window.
    ListView1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ListView1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* cabecera = ListView1->header();
    cabecera->setStretchLastSection(false);
    cabecera->setSectionResizeMode(QHeaderView::Interactive);
    cabecera->setSectionsMovable(false);
    cabecera->setSectionsClickable(true);
    cabecera->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    disposicion->addWidget(ListView1, 1);

    Frame1 = new QWidget(q);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* botones = new QHBoxLayout(Frame1);
    botones->setContentsMargins(0, 4, 0, 0);
    const auto boton = [&](const char* nombre, const char* texto) {
        auto* b = new QPushButton(QString::fromUtf8(texto), Frame1);
        b->setObjectName(QLatin1String(nombre));
        // Without auto-default a button never becomes the Enter target, so Enter reaches the boxes
        // and the list, where it accepts the row.
        b->setAutoDefault(false);
        // The filter lets F12 be seen while a button has the focus.
        b->installEventFilter(q);
        return b;
    };
    CmdNuevo = boton("CmdNuevo", "N&uevo");
    cmdTodos = boton("cmdTodos", "&Marcar");
    CmdAceptar = boton("CmdAceptar", "&Aceptar");
    CmdCancelar = boton("CmdCancelar", "&Cancelar");
    CmdNueva = boton("CmdNueva", "&Nueva Busqueda");
    botones->addWidget(CmdNuevo);
    botones->addWidget(cmdTodos);
    botones->addStretch(1);
    botones->addWidget(CmdAceptar);
    botones->addSpacing(150 / kTwipsPorPixel);
    botones->addWidget(CmdCancelar);
    botones->addSpacing(150 / kTwipsPorPixel);
    botones->addWidget(CmdNueva);
    disposicion->addWidget(Frame1);

    QObject::connect(CmdAceptar, &QPushButton::clicked, q, [this] { aceptar(); });
    QObject::connect(CmdCancelar, &QPushButton::clicked, q, [this] { cancelar(); });
    QObject::connect(CmdNueva, &QPushButton::clicked, q, [this] { nuevaSentencia(); });
    QObject::connect(CmdNuevo, &QPushButton::clicked, q, [this] { nuevo(); });
    // Ticks every unticked row and unticks every ticked one.
    QObject::connect(cmdTodos, &QPushButton::clicked, q, [this] { modelo->InvertirMarcas(); });
    QObject::connect(ListView1, &QAbstractItemView::doubleClicked, q, [this](const QModelIndex& i) {
        if (i.isValid()) aceptar();
    });
    // Example after a load sorted by the first column: a first click on any heading sorts it
    // descending, a second click ascending.
    QObject::connect(cabecera, &QHeaderView::sectionClicked, q, [this](int columna) {
        if (!q->OrdenarPorLwv) return;
        orden = orden == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        modelo->sort(columna, orden);
        ListView1->header()->setSortIndicatorShown(true);
        ListView1->header()->setSortIndicator(columna, orden);
    });
    // The boxes follow the columns when one is resized or the list scrolls sideways.
    QObject::connect(cabecera, &QHeaderView::sectionResized, q, [this] { posicionarCajas(); });
    QObject::connect(ListView1->horizontalScrollBar(), &QScrollBar::valueChanged, q,
                     [this] { posicionarCajas(); });
    // Filtering both the list and its viewport gives it the keys and lets the boxes follow
    // viewport resizes.
    ListView1->installEventFilter(q);
    ListView1->viewport()->installEventFilter(q);

    // Box 0 exists from the start, so focus, the strip's height and the key handling always have a
    // box to use.
    nuevaCaja(0);
    picFields->setFixedHeight(CmbSearch.front()->sizeHint().height());
}

QComboBox* Lib_FrmCons3::Impl::nuevaCaja(int indice) {
    // Boxes are only ever added, never removed; an existing one is reused, and a new one is
    // appended at the end, so the calls must come in index order from 0.
    if (indice < static_cast<int>(CmbSearch.size())) return CmbSearch[static_cast<size_t>(indice)];
    auto* caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch%1").arg(indice));
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    // The index is also kept as a property on the box.
    caja->setProperty("Index", indice);
    caja->installEventFilter(q);
    caja->lineEdit()->installEventFilter(q);
    marcarCaja(caja, false);
    // Each new box follows the previous one in tab order.
    if (indice > 0) QWidget::setTabOrder(CmbSearch.back(), caja);
    // Every change of a box's text searches that column and selects the first match.
    QObject::connect(caja, &QComboBox::editTextChanged, q,
                     [this, indice](const QString& texto) { posicionar(indice, texto); });
    CmbSearch.push_back(caja);
    campos.append(QString());
    return caja;
}

void Lib_FrmCons3::Impl::marcarCaja(QComboBox* caja, bool conFoco) {
    // The box's own sheet wins over the skin the window inherits, which would hide the colour.
    caja->setStyleSheet(conFoco ? QStringLiteral("QComboBox, QLineEdit { background: #00ffff; }")
                                : QString());
    // The palette is set on both the box and its line edit so the colour also shows where the
    // style ignores the box's own palette.
    QPalette p = caja->palette();
    // Colour 0xFFFF00 in the family's blue-green-red order: cyan.
    p.setColor(QPalette::Base, conFoco ? QColor(0, 255, 255) : QColor(Qt::white));
    caja->setPalette(p);
    caja->lineEdit()->setPalette(p);
}

// Columns and search boxes from the open recordset's fields.
void Lib_FrmCons3::Impl::encolumnar() {
    // Each load starts from empty contents and widths.
    contenido = ModeloConsulta::Contenido{};
    anchosCaracteres.clear();
    const bool deArticulos = contiene(q->SQL, QLatin1String("V_MA_ARTICULOS")) ||
                             contiene(q->SQL, QLatin1String("STK_MA_ARTICULOS"));
    // The extra ten characters apply only to lookups that are not of articles and whose
    // ValoresDefault is "@10", case ignored.
    const bool mas10 =
        !deArticulos && q->ValoresDefault.compare(QLatin1String("@10"), Qt::CaseInsensitive) == 0;
    // Defined sizes the driver does not report are read from the catalogue.
    QHash<QString, int> catalogo;
    // Filled at most once per load, and only when some field reports no size and is not of type 6
    // or 131.
    bool catalogoLeido = false;
    const int n = rs.CantidadCampos();
    for (int g = 0; g < n; ++g) {
        const ColumnaResultado& campo = rs.Campo(g);
        int tamano = campo.tamano;
        if (tamano <= 0 && campo.tipo != 6 && campo.tipo != 131) {
            if (!catalogoLeido) {
                catalogo = AnchosColumnas(ctx.Principal().gCnn(), tabla);
                catalogoLeido = true;
            }
            // The catalogue is keyed by lower-case name; a field it does not know gets 0 and is
            // sized from its values later.
            tamano = catalogo.value(campo.nombre.toLower(), 0);
        }
        QComboBox* caja = nuevaCaja(g);
        campos[g] = campo.nombre;
        caja->setVisible(true);
        QString encabezado = campo.nombre;
        // In article lookups PRECIO1 to PRECIO8 are renamed from the NOM_PCLASE settings: PRECIO3
        // takes the value of NOM_PCLASE3, and a blank setting keeps the field name.
        if (deArticulos) {
            static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = precio.match(campo.nombre.trimmed());
            if (m.hasMatch()) {
                QString aux;
                const QString clase =
                    Cfg(ctx, QStringLiteral("NOM_PCLASE") + m.captured(1), &aux).trimmed();
                if (!clase.isEmpty()) encabezado = clase;
            }
        }
        contenido.encabezados << encabezado;
        // Unknown sizes are stored as -1, or -11 with the extra ten, so leer can add those ten
        // characters after measuring the values.
        anchosCaracteres.push_back(tamano > 0 || campo.tipo == 6 || campo.tipo == 131
                                       ? AnchoEnCaracteres(campo.tipo, tamano, mas10)
                                       : -1 - (mas10 ? 10 : 0));
    }
    // Boxes left over from a wider earlier load are hidden and their field names cleared.
    for (size_t g = static_cast<size_t>(n); g < CmbSearch.size(); ++g) {
        CmbSearch[g]->setVisible(false);
        campos[static_cast<int>(g)].clear();
    }
}

// Every remaining row of the recordset into the list.
void Lib_FrmCons3::Impl::leer() {
    const int n = rs.CantidadCampos();
    // Only used to reserve space; a negative count reserves nothing.
    const size_t filas = static_cast<size_t>(std::max(0L, rs.RecordCount() - rs.Posicion()));
    contenido.columnas.assign(static_cast<size_t>(n), {});
    for (auto& c : contenido.columnas)
        c.reserve(filas);
    const bool marcable = q->CheckBoxes;
    // The returned column is where ValoresDefault is looked up to tick rows.
    const int iDevuelto = marcable ? rs.IndiceCampo(q->CampoDevuelto) : -1;
    // Stock colours need an article lookup with MuestraStock "SI" after trimming, and both the
    // PUNTOPEDIDO and Stock columns present.
    const bool pintar = articulos && q->MuestraStock.trimmed().compare(QLatin1String("SI"),
                                                                       Qt::CaseInsensitive) == 0;
    const int iPunto = pintar ? rs.IndiceCampo(QStringLiteral("PUNTOPEDIDO")) : -1;
    const int iStock = pintar ? rs.IndiceCampo(QStringLiteral("Stock")) : -1;
    const bool colorear = pintar && iPunto >= 0 && iStock >= 0;
    std::array<std::optional<QColor>, 4> niveles{
        ColorFamilia(q->StkNivel1), ColorFamilia(q->StkNivel2), ColorFamilia(q->StkNivel3),
        ColorFamilia(q->StkNivel4)};
    if (marcable) contenido.marcas.reserve(filas);
    if (colorear) {
        contenido.colores.reserve(filas);
        contenido.coloreadas.reserve(filas);
    }
    for (; !rs.Eof(); rs.MoveNext()) {
        if (colorear) {
            // Null values go through ValorNoNulo before both values are read as amounts.
            const double p = TextoAMoneda(TextoValor(ValorNoNulo(rs.Valor(iPunto))));
            const double s = TextoAMoneda(TextoValor(ValorNoNulo(rs.Valor(iStock))));
            // The level picks one of the four configured colours by level minus one, so it relies
            // on a level from 1 to 4.
            const std::optional<QColor>& color = niveles[static_cast<size_t>(NivelStock(p, s) - 1)];
            // A level without a colour stores 0 and is flagged as not coloured, so the row keeps
            // its normal colour.
            contenido.colores.push_back(color ? color->rgb() : 0);
            contenido.coloreadas.push_back(color ? 1 : 0);
        }
        for (int i = 0; i < n; ++i)
            contenido.columnas[static_cast<size_t>(i)].push_back(textoCelda(rs.Valor(i)));
        if (marcable) {
            bool marcada = false;
            // A substring test on the whole ValoresDefault text: "12,15" ticks rows whose value is
            // 12 or 15, and also any value found inside it, such as 5.
            if (iDevuelto >= 0 && !q->ValoresDefault.isEmpty()) {
                const QString& v = contenido.columnas[static_cast<size_t>(iDevuelto)].back();
                marcada = q->ValoresDefault.contains(v, Qt::CaseInsensitive);
            }
            contenido.marcas.push_back(marcada ? 1 : 0);
        }
    }
    // Columns whose size neither the driver nor the catalogue gave: as wide as their longest
    // value (or their name), within the same cap.
    muestras.assign(anchosCaracteres.size(), QString());
    for (size_t c = 0; c < anchosCaracteres.size() && c < contenido.columnas.size(); ++c) {
        if (anchosCaracteres[c] >= 0) continue;
        // Gets back the extra characters: -1 gives 0, -11 gives 10.
        const int extra = -1 - anchosCaracteres[c];
        // Starts from the heading, so a column whose values are all shorter is still as wide as
        // its name.
        const QString* largo = &contenido.encabezados[static_cast<int>(c)];
        for (const QString& t : contenido.columnas[c])
            if (t.size() > largo->size()) largo = &t;
        // Only the first 60 characters are measured in the list's font later.
        muestras[c] = largo->left(60);
        anchosCaracteres[c] = AnchoEnCaracteres(0, static_cast<int>(largo->size()), false) + extra;
    }
    modelo->AsignarMarcable(marcable);
    // The model takes the contents by move; contenido is emptied again so the next load starts
    // clean.
    modelo->Asignar(std::move(contenido));
    contenido = ModeloConsulta::Contenido{};
    // Widths are applied after the model has its headings, which aplicarAnchos measures.
    aplicarAnchos();
}

void Lib_FrmCons3::Impl::aplicarAnchos() {
    const QFontMetrics fm(q->font());
    const QFontMetrics fmLista(ListView1->font());
    const QFontMetrics fmCabecera(ListView1->header()->font());
    anchosPx.clear();
    for (size_t c = 0; c < anchosCaracteres.size(); ++c) {
        // A character width is the width of that many "X" in the dialog's font, so 10 gives the
        // width of "XXXXXXXXXX".
        int px = fm.horizontalAdvance(QString(std::max(anchosCaracteres[c], 0), QLatin1Char('X')));
        // A measured sample can only widen the column, by its width in the list's font plus 12
        // pixels.
        if (c < muestras.size() && !muestras[c].isEmpty())
            px = std::max(px, fmLista.horizontalAdvance(muestras[c]) + 12);
        // Never narrower than the column's heading, so every heading reads whole (and the
        // search box over it stays usable); the first column also holds the tick box.
        const QString encabezado =
            modelo->headerData(static_cast<int>(c), Qt::Horizontal).toString();
        // Example: a heading 40 pixels wide makes the column at least 56; with tick boxes the
        // first column adds the check indicator's width and 8 more.
        int minimo = fmCabecera.horizontalAdvance(encabezado) + 16;
        if (c == 0 && q->CheckBoxes)
            minimo += ListView1->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8;
        px = std::max(px, minimo);
        anchosPx.push_back(px);
    }
    // Sizes are set after all widths are computed, from index 0 up.
    for (size_t c = 0; c < anchosPx.size(); ++c)
        ListView1->header()->resizeSection(static_cast<int>(c), anchosPx[c]);
}

void Lib_FrmCons3::Impl::leerAnchos() {
    const QString ruta =
        ConBarra(ctx.entorno.CarpetaAplicacion()) + QLatin1String(kArchivoAnchosConsulta);
    // Without the widths file the computed widths stay.
    if (!QFileInfo::exists(ruta)) return;
    // The stock article table is looked up under VT_MA_ARTICULOS; `tabla` itself is renamed, so
    // later uses such as Tabla() and the maintenance program see the new name.
    if (tabla.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        tabla = QStringLiteral("VT_MA_ARTICULOS");
    const QList<double> anchos = LeerAnchosConsulta(ruta, tabla);
    const int columnas = modelo->columnCount();
    // Entries past the last column are ignored, and columns past the last entry keep their
    // computed width.
    for (int i = 0; i < anchos.size() && i < columnas; ++i) {
        const int px = TwipsAPixeles(anchos[i]);
        // An entry of 0, below 0 or not a number keeps the column's own width: a column the
        // person cannot see nor widen back is of no use.
        if (px <= 0) continue;
        if (static_cast<size_t>(i) < anchosPx.size()) anchosPx[static_cast<size_t>(i)] = px;
        ListView1->header()->resizeSection(i, px);
    }
}

void Lib_FrmCons3::Impl::posicionarCajas() {
    QHeaderView* cabecera = ListView1->header();
    // Box positions are measured in the strip, so the list's offset from the strip and its
    // viewport's offset are added to each section position.
    const int origen = ListView1->x() - picFields->x() + ListView1->viewport()->x();
    const int alto = picFields->height();
    for (size_t i = 0; i < CmbSearch.size(); ++i) {
        QComboBox* caja = CmbSearch[i];
        // Boxes past the column count keep their old place; encolumnar has hidden them.
        if (static_cast<int>(i) >= modelo->columnCount()) continue;
        const int c = static_cast<int>(i);
        // sectionViewportPosition already follows the horizontal scroll; the width never goes
        // below 0.
        caja->setGeometry(origen + cabecera->sectionViewportPosition(c), 0,
                          std::max(0, cabecera->sectionSize(c) - kMargenCaja), alto);
    }
}

// Lays the boxes, list and window out from the column widths.
void Lib_FrmCons3::Impl::calcularAncho() {
    // Total width of all columns, including any widened by the widths file or by the person.
    int total = 0;
    for (int c = 0; c < modelo->columnCount(); ++c)
        total += ListView1->header()->sectionSize(c);
    posicionarCajas();
    const int lista = total + 360 / kTwipsPorPixel;
    QScreen* pantalla = q->screen();
    const int ancho = pantalla ? pantalla->availableGeometry().width() : 1024;
    // When the list plus a margin would reach the screen width, the window is made narrower than
    // the screen by a fixed margin; otherwise it fits the list plus a smaller margin.
    const int ventana = lista + 360 / kTwipsPorPixel >= ancho ? ancho - 480 / kTwipsPorPixel
                                                              : lista + 280 / kTwipsPorPixel;
    // Never narrower than the layout needs; the height is left as it is.
    q->resize(std::max(ventana, q->minimumSizeHint().width()), q->height());
}

// -1 when no row is selected; callers check it before using the row.
int Lib_FrmCons3::Impl::filaActual() const {
    const QModelIndexList sel = ListView1->selectionModel()->selectedRows();
    if (!sel.isEmpty()) return sel.first().row();
    return -1;
}

void Lib_FrmCons3::Impl::seleccionar(int fila) {
    const QModelIndex i = modelo->index(fila, 0);
    // Makes the row both current and the only selection, then scrolls it into view.
    ListView1->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect |
                                                        QItemSelectionModel::Rows);
    ListView1->scrollTo(i);
}

void Lib_FrmCons3::Impl::posicionar(int caja, const QString& texto) {
    // Busqueda returns the row plus one, so a result of 4 selects row 3, and 0 leaves the
    // selection alone.
    const qint32 r = q->Busqueda(caja, texto.trimmed());
    if (r != 0) seleccionar(r - 1);
}

void Lib_FrmCons3::Impl::nuevaBusqueda(int caja) {
    QComboBox* c = CmbSearch[static_cast<size_t>(caja)];
    // The new statement is built from the current one, so successive F5 presses narrow further.
    q->SQL = SentenciaAcotada(q->SQL, campos.value(caja), c->currentText(), q->CfgUsaConsultaLIKE);
    // The box is emptied before reloading; its change handler then searches the old list with
    // empty text.
    c->setEditText(QString());
    q->Cargar();
    c->setFocus();
}

void Lib_FrmCons3::Impl::nuevaSentencia() {
    // Back to the first statement of this dialog, dropping every F5 narrowing.
    q->SQL = primera;
    q->Cargar();
    CmbSearch.front()->setFocus();
}

void Lib_FrmCons3::Impl::nuevo() {
    // The program is chosen from the current table name.
    const ProgramaMantenimiento p = ProgramaParaTabla(tabla);
    try {
        // A hook set on the dialog takes the place of the standard program menu.
        if (q->AbrirMantenimiento) {
            q->AbrirMantenimiento(p.programa, p.parametro);
        } else {
            qint64 id = 0;
            MenuExes(ctx, p.programa, p.parametro, id);
        }
    } catch (const ExcepcionVq&) {
        // Opening the maintenance program passes over its failures.
    }
}

void Lib_FrmCons3::Impl::aceptar() {
    // Each step below checks `salir` first, so once one step ends the answer the later ones do
    // nothing.
    int fila = -1;
    qint16 c = 0;
    QVariant ultimo;
    bool salir = false;
    // Columns here are 1-based like IndiceColumna's result; the model is 0-based.
    const auto valor = [&](int columna) { return QVariant(modelo->Texto(fila, columna - 1)); };
    const bool terminada = EjecutarPasos(
        {[&] {
             if (!q->CheckBoxes) return;
             // Without a returned column the first heading is used.
             if (q->CampoDevuelto.isEmpty()) q->CampoDevuelto = modelo->Encabezado(0);
             c = q->IndiceColumna(q->CampoDevuelto);
             if (!q->Valores) q->Valores = QVariantList{};
             // Every ticked row adds its text in the returned column; when that column is not
             // found nothing is added, and ValorDevuelto is not set in tick mode.
             for (int r = 0; r < modelo->rowCount(); ++r)
                 if (modelo->Marcada(r) && c > 0)
                     q->Valores->append(QVariant(modelo->Texto(r, c - 1)));
             salir = true;
         },
         [&] {
             if (salir) return;
             fila = filaActual();
             // With no selected row nothing is returned, yet the steps finish and the window still
             // closes as accepted.
             if (fila < 0) salir = true;
         },
         [&] {
             if (salir || !q->CmpsDevueltos) return;
             if (!q->Valores) q->Valores = QVariantList{};
             for (const QString& nombre : *q->CmpsDevueltos) {
                 const qint16 k = q->IndiceColumna(nombre);
                 // Names with no matching heading are skipped; `ultimo` keeps the last value
                 // found.
                 if (k == 0) continue;
                 ultimo = valor(k);
                 q->Valores->append(ultimo);
             }
         },
         [&] {
             if (salir || q->CampoDevuelto.trimmed().isEmpty()) return;
             const qint16 k = q->IndiceColumna(q->CampoDevuelto);
             // When the returned column is missing, the last value from CmpsDevueltos stands in,
             // else "": with CmpsDevueltos {"Codigo","Nombre"} and an unknown CampoDevuelto the
             // answer is the Nombre of the row.
             q->ValorDevuelto =
                 k > 0 ? valor(k) : (ultimo.isValid() ? ultimo : QVariant(QString()));
         }},
        [this](const ErrorVq& e) { return tratarError(e, QStringLiteral("CmdAceptar_Click")); });
    // Leaving the routine after an error keeps the window up, as the person left it.
    if (terminada) q->done(QDialog::Accepted);
}

void Lib_FrmCons3::Impl::cancelar() {
    // Cancel sets the answer to "" and empties both lists, so CheckOpciones gets no list back.
    q->ValorDevuelto = QVariant(QString());
    q->CmpsDevueltos.reset();
    q->Valores.reset();
    q->done(QDialog::Rejected);
}

// F12: reports the selected article as missing stock.
void Lib_FrmCons3::Impl::faltante() {
    // Both callers check first that a row is selected.
    const int fila = filaActual();
    const qint16 ci = q->IndiceColumna(QStringLiteral("idarticulo"));
    const qint16 cd = q->IndiceColumna(QStringLiteral("Descripcion"));
    // Columns not found by heading give empty text.
    const QString id = ci > 0 ? modelo->Texto(fila, ci - 1) : QString();
    const QString desc = cd > 0 ? modelo->Texto(fila, cd - 1) : QString();
    const QString pregunta = QStringLiteral("Desea informar el articulo ") + id.trimmed() +
                             QLatin1Char(' ') + desc.trimmed() + QStringLiteral("\r\n") +
                             QStringLiteral("como un faltante de stock?");
    // Nothing is recorded unless the answer is Yes.
    if (ctx.operador.Mensaje(pregunta, Botones::SiNo | Botones::Pregunta,
                             QStringLiteral("Atención!")) != Respuesta::Si)
        return;
    DB_Dll& db = ctx.Principal();
    const QString ahora = ctx.entorno.Ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    const QString texto = QStringLiteral("'");
    // Values are quoted by SQLValue with a single quote; the article code goes through
    // FormatoCodigo with 25 before quoting, the date in day/month/year form.
    QString sentencia =
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                       "values(") +
        SQLValue(ahora, texto) + QLatin1Char(',') + SQLValue(FormatoCodigo(id, 25), texto) +
        QLatin1Char(',') + SQLValue(desc.trimmed(), texto) + QLatin1Char(',') +
        SQLValue(db.gUsuario, texto) + QLatin1Char(')');
    db.EjecutaConsultaSQL(sentencia);
}

// Quantity keys of the list: Shift+Insert asks for it, Insert adds one, Delete takes one.
void Lib_FrmCons3::Impl::cantidad(int tecla, bool mayusculas) {
    const qint16 c = q->IndiceColumna(kCantidad);
    const int fila = filaActual();
    // Needs the quantity column and a selected row; otherwise the key does nothing.
    if (c == 0 || fila < 0) return;
    const QString actual = modelo->Texto(fila, c - 1);
    if (tecla == Qt::Key_Insert && mayusculas) {
        const std::optional<QString> r =
            ctx.operador.Entrada(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                 QStringLiteral("Carga de Datos"), actual);
        // Cancelling the prompt leaves the quantity and tick as they were.
        if (!r) return;
        // The typed text is read as an amount and shown with two decimals, and the row is ticked.
        modelo->AsignarTexto(fila, c - 1, QString::number(TextoAMoneda(*r), 'f', 2));
        modelo->Marcar(fila, true);
    } else if (tecla == Qt::Key_Insert) {
        // "2.0" becomes "3.0" and the row is ticked.
        modelo->AsignarTexto(fila, c - 1, QString::number(LeerNumero(actual) + 1, 'f', 1));
        modelo->Marcar(fila, true);
    } else {
        const double v = LeerNumero(actual) - 1;
        // A quantity of "1.0" drops to 0, so the row is unticked and set to "0.00".
        if (v > 0) {
            modelo->AsignarTexto(fila, c - 1, QString::number(v, 'f', 1));
        } else {
            modelo->Marcar(fila, false);
            modelo->AsignarTexto(fila, c - 1, QStringLiteral("0.00"));
        }
    }
}

bool Lib_FrmCons3::Impl::teclaEnLista(QKeyEvent* e) {
    const int tecla = e->key();
    const bool mayusculas = e->modifiers() & Qt::ShiftModifier;
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        aceptar();
        return true;
    }
    // Both keys are taken even without quantities, so the list never acts on them.
    if (tecla == Qt::Key_Insert || tecla == Qt::Key_Delete) {
        if (q->UsaCantidades) cantidad(tecla, mayusculas);
        return true;
    }
    if (tecla == Qt::Key_Space && q->CheckBoxes) {
        const int fila = filaActual();
        if (fila >= 0) modelo->Marcar(fila, !modelo->Marcada(fila));
        return true;
    }
    // Shortcuts with Ctrl, Alt or Meta go on to the rest of the dialog.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // Box 0 always exists, so the clamp always gives a valid box.
    QComboBox* caja = CmbSearch[static_cast<size_t>(
        std::clamp(cajaActual, 0, static_cast<int>(CmbSearch.size()) - 1))];
    if (tecla == Qt::Key_Backspace) {
        // Removes the last character of the current box, if any, and moves the focus there.
        caja->setEditText(caja->currentText().chopped(caja->currentText().isEmpty() ? 0 : 1));
        caja->setFocus();
        return true;
    }
    const QString t = e->text();
    // A letter, digit or space typed on the list goes into the current box, which searches its
    // column as it changes.
    if (t.size() == 1 && (t.at(0).isLetterOrNumber() || t.at(0) == QLatin1Char(' '))) {
        caja->setEditText(caja->currentText() + t);
        caja->setFocus();
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------

Lib_FrmCons3::Lib_FrmCons3(Contexto& ctx, QWidget* parent)
    : QDialog(parent), d(new Impl(ctx, this)) {
    // Modal, so Mostrar's exec blocks the caller until Accept or Cancel.
    setModal(true);
    d->construir();
    // Initial size only; calcularAncho sets the width from the columns after loading.
    resize(640, 420);
}

Lib_FrmCons3::~Lib_FrmCons3() {
    // The model is emptied while Impl still exists; the widgets are deleted afterwards by QDialog
    // as children.
    d->modelo->Vaciar();
    delete d;
}

void Lib_FrmCons3::Mostrar() {
    // A dialog already loaded by DesmarcarTodo or CargarOpciones is not read again.
    if (!d->cargado) Cargar();
    d->CmbSearch.front()->setFocus();
    // Returns only after done() from accept, cancel or a closed window.
    exec();
}

bool Lib_FrmCons3::Cargado() const {
    return d->cargado;
}

void Lib_FrmCons3::Cargar() {
    d->cargado = true;
    d->articulos = contiene(SQL, QLatin1String("articulos"));
    // Both lists restart on every load, F5 reloads included.
    Valores = QVariantList{};
    Cantidades = QVariantList{};
    d->modelo->Vaciar();
    d->orden = Qt::AscendingOrder;
    d->ListView1->header()->setSortIndicatorShown(false);
    // The list font is set before the widths are measured, so they use it.
    QFont f = d->ListView1->font();
    f.setBold(true);
    f.setPointSize(10);
    d->ListView1->setFont(f);
    // Empty SQL leaves an empty list, with only the boxes placed; CargarOpciones relies on this.
    if (SQL.trimmed().isEmpty()) {
        d->posicionarCajas();
        return;
    }
    d->tabla = TablaDeSentencia(SQL);
    // Only the first non-empty statement is kept as the one to return to.
    if (d->primera.isEmpty()) d->primera = SQL;
    d->base = SQL;
    DB_Dll& db = d->ctx.Principal();
    EjecutarPasos(
        {[&] {
             QString sentencia = SQL;
             db.AbrirRecordset(sentencia, d->rs, nullptr, 0, 1, -1, true);
         },
         [&] { d->modelo->AsignarMarcable(CheckBoxes); }, [&] { d->encolumnar(); },
         [&] { d->leer(); },
         [&] {
             if (OrdenarPorLwv) d->modelo->sort(0, Qt::AscendingOrder);
         },
         [&] {
             // The filter is typed after sorting, so the row it selects is the first match in the
             // sorted order.
             if (!FiltroInicial.trimmed().isEmpty())
                 d->CmbSearch.front()->setEditText(FiltroInicial);
         },
         [&] { db.CierraRecordset(d->rs); }, [&] { d->leerAnchos(); }, [&] { d->calcularAncho(); }},
        [this](const ErrorVq& e) { return d->tratarError(e, QStringLiteral("FORM_LOAD")); });
    // Closes the recordset when a failing step left it open.
    if (d->rs.Abierto()) d->rs.Cerrar();
}

void Lib_FrmCons3::DesmarcarTodo() {
    if (!d->cargado) Cargar();
    // Unticks every row, including those ticked from ValoresDefault.
    d->modelo->DesmarcarTodo();
}

void Lib_FrmCons3::CargarOpciones(const QString& encabezado, const QStringList& opciones,
                                  const QList<bool>& marcadas) {
    // An empty statement lets Cargar reset the dialog without reading the database; the statement
    // is put back afterwards.
    if (!d->cargado) {
        const QString sentencia = SQL;
        SQL.clear();
        Cargar();
        SQL = sentencia;
    }
    ModeloConsulta::Contenido c;
    c.encabezados << encabezado;
    c.columnas.resize(1);
    qsizetype largo = encabezado.size();
    for (qsizetype i = 0; i < opciones.size(); ++i) {
        c.columnas[0].push_back(opciones.at(i));
        // Options past the end of `marcadas` start unticked.
        c.marcas.push_back(marcadas.value(i, false) ? 1 : 0);
        // The column is as wide as the longest trimmed option or the heading, with no sample
        // measured.
        largo = std::max(largo, opciones.at(i).trimmed().size());
    }
    QComboBox* caja = d->nuevaCaja(0);
    d->campos[0] = encabezado;
    caja->setVisible(true);
    for (size_t g = 1; g < d->CmbSearch.size(); ++g)
        d->CmbSearch[g]->setVisible(false);
    d->modelo->AsignarMarcable(CheckBoxes);
    d->modelo->Asignar(std::move(c));
    d->anchosCaracteres = {AnchoEnCaracteres(0, static_cast<int>(largo), false)};
    d->muestras.clear();
    d->aplicarAnchos();
    d->calcularAncho();
}

void Lib_FrmCons3::AsignarTitulo(const QString& titulo) {
    setWindowTitle(titulo);
    d->Label1->setText(titulo);
}

// A column of 0 or below searches the first column; the model's row is returned plus one, and
// posicionar treats 0 as no row.
qint32 Lib_FrmCons3::Busqueda(qint32 Clave, const QString& QueValor) const {
    const int columna = Clave <= 0 ? 0 : Clave;
    return d->modelo->BuscarPrefijo(columna, QueValor.trimmed()) + 1;
}

// 1-based with 0 for not found: " codigo " matches a heading "CODIGO" in the third column and
// gives 3.
qint16 Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    const QString buscado = Columna.trimmed();
    for (int c = 0; c < d->modelo->columnCount(); ++c)
        if (d->modelo->Encabezado(c).trimmed().compare(buscado, Qt::CaseInsensitive) == 0)
            return static_cast<qint16>(c + 1);
    return 0;
}

QString Lib_FrmCons3::Tabla() const {
    return d->tabla;
}

QString Lib_FrmCons3::PrimeraSentencia() const {
    return d->primera;
}

QTreeView* Lib_FrmCons3::Lista() const {
    return d->ListView1;
}

ModeloConsulta& Lib_FrmCons3::Modelo() const {
    return *d->modelo;
}

QComboBox* Lib_FrmCons3::CajaBusqueda(int indice) const {
    // Boxes beyond the loaded columns give null even when they still exist, hidden.
    if (indice < 0 || indice >= d->modelo->columnCount() ||
        indice >= static_cast<int>(d->CmbSearch.size()))
        return nullptr;
    return d->CmbSearch[static_cast<size_t>(indice)];
}

int Lib_FrmCons3::CantidadCajas() const {
    return std::min(d->modelo->columnCount(), static_cast<int>(d->CmbSearch.size()));
}

// Finds buttons by object name, such as "CmdAceptar".
QPushButton* Lib_FrmCons3::Boton(const QString& nombre) const {
    return findChild<QPushButton*>(nombre);
}

void Lib_FrmCons3::reject() {
    // Escape and closing by the frame count as Cancel.
    d->cancelar();
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* e) {
    // Covers F12 while the dialog itself has the focus; other keys, Escape among them, get the
    // default handling.
    if (e->key() == Qt::Key_F12 && d->articulos && d->filaActual() >= 0) {
        d->faltante();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evento);
        // The window sees F12 before its controls.
        if (e->key() == Qt::Key_F12) {
            // F12 is always taken, and only acts in article lookups with a row selected.
            if (d->articulos && d->filaActual() >= 0) d->faltante();
            return true;
        }
        // Every key on the list goes to teclaEnLista, which decides whether it is taken.
        if (objeto == d->ListView1) return d->teclaEnLista(e);
        for (size_t k = 0; k < d->CmbSearch.size(); ++k) {
            QComboBox* caja = d->CmbSearch[k];
            if (objeto != caja && objeto != caja->lineEdit()) continue;
            switch (e->key()) {
            case Qt::Key_F5:
                d->nuevaBusqueda(static_cast<int>(k));
                return true;
            // Moving keys in a box only move the focus to the list; the key itself is taken and
            // does not move the selection.
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                d->ListView1->setFocus();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                d->aceptar();
                return true;
            default:
                return false;
            }
        }
        return false;
    }
    // Focus changes recolour the box and remember it as the current one; the event still reaches
    // the base class.
    if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        for (size_t k = 0; k < d->CmbSearch.size(); ++k) {
            QComboBox* caja = d->CmbSearch[k];
            if (objeto != caja && objeto != caja->lineEdit()) continue;
            const bool entra = evento->type() == QEvent::FocusIn;
            d->marcarCaja(caja, entra);
            if (entra) d->cajaActual = static_cast<int>(k);
            break;
        }
    }
    // The viewport's size changes when its scroll bars come and go, which moves the columns under
    // the boxes.
    if (evento->type() == QEvent::Resize && objeto == d->ListView1->viewport())
        d->posicionarCajas();
    return QDialog::eventFilter(objeto, evento);
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Column positions depend on the dialog's size, so the boxes are placed again after each
    // resize.
    d->posicionarCajas();
}

void Lib_FrmCons3::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Geometry is only final once shown, so the boxes are placed again then.
    d->posicionarCajas();
}

/*
 * Shows a report job in a scrollable preview dialog while its rows are still being read, then
 * prints it or saves it as PDF once it is complete. HojasVistaPrevia paints the visible pages
 * stacked in one column at a chosen scale and keeps up to eight painted page images.
 * VistaPreviaReporte owns the job, the toolbar, the scroll area and the status line. A
 * zero-interval single-shot timer drives LeerTramo, which reads one slice of rows per event-loop
 * turn, shows the first whole pages as soon as the job has some, and stops once the job is ready.
 * The current page, the page counter and the button states all follow the scroll position.
 * Printing and saving set ocupado_ while they run, and during that time Escape and Cancelar only
 * raise cancelado_.
 */
#include "report/VistaPreviaReporte.h"
#include "platform/ErrorVq.h"
#include "report/DibujoReporte.h"
#include "report/MaquetaReporte.h"
#include "report/TrabajoReporte.h"
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int Separacion = 16;       // pixels around and between pages
constexpr int ImagenesGuardadas = 8; // pages kept painted
constexpr int FilasPorTramo = 4000;  // rows read between two looks at the event queue

// Zoom steps, in percent of the real size.
constexpr int Zooms[] = {25, 50, 75, 100, 125, 150, 200, 300};
// The combo box lists the two fitted zooms first and then each entry of Zooms in order, so a combo
// index i from ZoomPrimerPorcentaje on stands for Zooms[i - 2]; for example, index 5 is 100 %.
enum { ZoomAncho = 0, ZoomPagina = 1, ZoomPrimerPorcentaje = 2 };

// A magnifying glass with a "+" or a "-", for the zoom buttons.
QIcon IconoZoom(bool acercar) {
    QPixmap imagen(32, 32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 80, 40), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 20), QPointF(28, 28));
    p.setPen(QPen(QColor(40, 70, 120), 2.5));
    p.setBrush(QColor(215, 232, 250));
    p.drawEllipse(QPointF(13, 13), 9.5, 9.5);
    p.setPen(QPen(QColor(30, 50, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
    // The horizontal stroke is drawn for both icons; only zooming in adds the vertical one, which
    // turns the "-" into a "+".
    if (acercar) p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
    return QIcon(imagen);
}

} // namespace

// ------------------------------------------------------------------------------------------

HojasVistaPrevia::HojasVistaPrevia(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole exposed rectangle itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

// Cached images are keyed by page index, so a new job or a changed page count clears them. The
// resize makes the scroll area's range follow the new page count.
void HojasVistaPrevia::AsignarTrabajo(const TrabajoReporte* trabajo) {
    trabajo_ = trabajo;
    imagenes_.clear();
    usadas_.clear();
    resize(sizeHint());
    update();
}

double HojasVistaPrevia::EscalaReal() const {
    // Pixels per layout unit at 100 %. At 96 dpi one unit is 96/720 ≈ 0.133 pixel, so an A4 width
    // of about 5953 units shows as about 794 pixels. The fallback is 96 dpi when the logical dpi
    // is not positive.
    const double dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    return dpi / UnidadReporte::PorPulgada;
}

void HojasVistaPrevia::AsignarEscala(double escala) {
    // Clamping keeps a tiny viewport from giving zero or negative sizes. At 96 dpi, 2.0 is 1500 %.
    // An unchanged scale returns early, so repeated refits do not throw away the cached images.
    escala = std::clamp(escala, 0.01, 2.0);
    if (std::abs(escala - escala_) < 1e-9) return;
    escala_ = escala;
    imagenes_.clear();
    usadas_.clear();
    resize(sizeHint());
    update();
}

int HojasVistaPrevia::CantidadPaginas() const {
    // Only the job's visible pages count, so the last page, which may still grow while rows are
    // read, stays hidden.
    return trabajo_ ? trabajo_->PaginasVisibles() : 0;
}

QSize HojasVistaPrevia::TamanoPagina() const {
    if (!trabajo_) return QSize(0, 0);
    // fullRectPoints is the whole paper in points, margins included. Multiplying by PorPunto gives
    // layout units, and escala_ turns those into pixels: 5953 units at 0.133 round to 794.
    const QSizeF t = trabajo_->Disposicion().fullRectPoints().size() * UnidadReporte::PorPunto;
    return QSize(static_cast<int>(std::lround(t.width() * escala_)),
                 static_cast<int>(std::lround(t.height() * escala_)));
}

QSize HojasVistaPrevia::sizeHint() const {
    const QSize p = TamanoPagina();
    const int n = CantidadPaginas();
    // With no pages there is a placeholder size. Otherwise the pages stack with Separacion above
    // each one and below the last: three pages of 794×1123 give 826 × (3·1139 + 16) = 826 × 3433.
    if (n == 0) return QSize(200, 200);
    return QSize(p.width() + 2 * Separacion, n * (p.height() + Separacion) + Separacion);
}

QRect HojasVistaPrevia::RectPagina(int indice) const {
    const QSize p = TamanoPagina();
    // A page is centred when the widget is wider than it, and never placed closer than Separacion
    // to the left edge.
    const int x = std::max(Separacion, (width() - p.width()) / 2);
    return QRect(QPoint(x, Separacion + indice * (p.height() + Separacion)), p);
}

int HojasVistaPrevia::PaginaEn(int y) const {
    const int alto = TamanoPagina().height() + Separacion;
    if (alto <= 0 || CantidadPaginas() == 0) return 0;
    // Subtracting half the gap gives a point in the gap to the page below once it is past the
    // gap's middle. With 1139-pixel steps, y = 1147 is the first value that gives page 1. The
    // result is clamped to the last page, and it is 0 when there are no pages or no height.
    return std::clamp((y - Separacion / 2) / alto, 0, CantidadPaginas() - 1);
}

// usadas_ keeps least-recently-used order. A hit moves the index to the end; a miss paints a new
// image and then evicts the oldest entries until at most ImagenesGuardadas remain.
QImage HojasVistaPrevia::Imagen(int indice) {
    const auto it = imagenes_.constFind(indice);
    if (it != imagenes_.constEnd()) {
        usadas_.removeOne(indice);
        usadas_.append(indice);
        return it.value();
    }
    const qreal dpr = devicePixelRatioF();
    // The image is allocated in device pixels and tagged with the ratio, so on dense screens
    // drawImage places it at the logical size of TamanoPagina with full detail.
    QImage imagen(TamanoPagina() * dpr, QImage::Format_RGB32);
    imagen.setDevicePixelRatio(dpr);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    // Scaling the painter makes it work in layout units, which is what PintarPagina expects.
    p.scale(escala_, escala_);
    trabajo_->PintarPagina(p, indice);
    p.end();
    imagenes_.insert(indice, imagen);
    usadas_.append(indice);
    while (usadas_.size() > ImagenesGuardadas)
        imagenes_.remove(usadas_.takeFirst());
    return imagen;
}

void HojasVistaPrevia::paintEvent(QPaintEvent* evento) {
    QPainter p(this);
    // The widget is opaque and has no background of its own, so the exposed area is filled with
    // grey before any page is drawn.
    p.fillRect(evento->rect(), QColor(128, 132, 140));
    const int n = CantidadPaginas();
    if (n == 0) return;
    // Only the pages around the exposed strip are visited. The intersects check below skips a page
    // when the strip touches only its gap.
    const int desde = PaginaEn(evento->rect().top());
    const int hasta = PaginaEn(evento->rect().bottom());
    for (int i = desde; i <= hasta && i < n; ++i) {
        const QRect r = RectPagina(i);
        if (!r.intersects(evento->rect())) continue;
        // A dark copy offset 3 pixels down and to the right shows only past the page's right and
        // bottom edges, as a shadow.
        p.fillRect(r.translated(3, 3), QColor(70, 72, 78));
        p.drawImage(r.topLeft(), Imagen(i));
        // Emitted for every page drawn, whether it came from the cache or was painted anew.
        emit PaginaPintada(i);
    }
}

// ------------------------------------------------------------------------------------------

void VistaPreviaReporte::OfrecerFecha(const QString& fecha,
                                      std::function<void(const QString&)> pedir) {
    // The date field is added once; a later call adds no widgets or connections.
    if (txtFecha) return;
    barra_->addSeparator();
    barra_->addWidget(new QLabel(QStringLiteral(" Fecha "), barra_));
    txtFecha = new QLineEdit(fecha, barra_);
    txtFecha->setObjectName(QStringLiteral("txtFecha"));
    txtFecha->setPlaceholderText(QStringLiteral("hoy"));
    txtFecha->setToolTip(QStringLiteral("La lista como estaba o estará vigente en esa fecha "
                                        "(dd/mm/aaaa, con hora hh:mm si hace falta); vacía: hoy"));
    txtFecha->setMaximumWidth(
        txtFecha->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00")) + 16);
    barra_->addWidget(txtFecha);
    accionFecha = barra_->addAction(QStringLiteral("Ver en la fecha"));
    accionFecha->setObjectName(QStringLiteral("accionFecha"));
    // The typed text is copied before accept. The read timer is stopped so that no slice runs
    // after the dialog closes, and only then is the caller called with the text. Nothing happens
    // while printing or saving is running.
    const auto elegir = [this, pedir = std::move(pedir)] {
        if (ocupado_) return;
        const QString texto = txtFecha->text();
        lectura_->stop();
        accept();
        pedir(texto);
    };
    connect(accionFecha, &QAction::triggered, this, elegir);
    connect(txtFecha, &QLineEdit::returnPressed, this, elegir);
}

VistaPreviaReporte::VistaPreviaReporte(std::unique_ptr<TrabajoReporte> trabajo,
                                       std::function<void(const ErrorVq&)> avisar, QWidget* parent)
    : QDialog(parent), trabajo_(std::move(trabajo)), avisar_(std::move(avisar)) {
    setObjectName(QStringLiteral("VistaPreviaReporte"));
    // trabajo_ must not be null, since its title is read here.
    setWindowTitle(QStringLiteral("Vista previa: ") + trabajo_->Definicion().titulo);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setSizeGripEnabled(true);

    auto* barra = new QToolBar(this);
    barra_ = barra;
    barra->setObjectName(QStringLiteral("barraVistaPrevia"));
    barra->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QStyle* estilo = style();
    // Adds a toolbar action with a standard icon, an object name and a shortcut. An empty key
    // sequence leaves the action with no shortcut, as for Cerrar.
    const auto accion = [&](const char* nombre, const QString& texto, QStyle::StandardPixmap icono,
                            const QKeySequence& tecla) {
        QAction* a = barra->addAction(estilo->standardIcon(icono), texto);
        a->setObjectName(QString::fromLatin1(nombre));
        if (!tecla.isEmpty()) a->setShortcut(tecla);
        return a;
    };
    accionPrimera = accion("accionPrimera", QStringLiteral("Primera"), QStyle::SP_MediaSkipBackward,
                           QKeySequence(Qt::CTRL | Qt::Key_Home));
    accionAnterior = accion("accionAnterior", QStringLiteral("Anterior"),
                            QStyle::SP_MediaSeekBackward, QKeySequence(Qt::Key_PageUp));
    barra->addWidget(new QLabel(QStringLiteral(" Página "), barra));
    txtPagina = new QSpinBox(barra);
    txtPagina->setObjectName(QStringLiteral("txtPagina"));
    // The range stays 0..0 until pages exist, and MostrarPaginas widens it. With keyboard tracking
    // off, typing "12" jumps once, on Enter or on losing focus, instead of first going to page 1.
    txtPagina->setRange(0, 0);
    txtPagina->setKeyboardTracking(false);
    txtPagina->setMinimumWidth(txtPagina->fontMetrics().horizontalAdvance(QStringLiteral("00000")) +
                               36);
    barra->addWidget(txtPagina);
    lblPaginas = new QLabel(barra);
    lblPaginas->setObjectName(QStringLiteral("lblPaginas"));
    // The label is sized for the widest text it will hold, so the toolbar does not shift as the
    // count grows.
    lblPaginas->setMinimumWidth(
        lblPaginas->fontMetrics().horizontalAdvance(QStringLiteral(" de 00000+ ")));
    barra->addWidget(lblPaginas);
    accionSiguiente = accion("accionSiguiente", QStringLiteral("Siguiente"),
                             QStyle::SP_MediaSeekForward, QKeySequence(Qt::Key_PageDown));
    accionUltima = accion("accionUltima", QStringLiteral("Última"), QStyle::SP_MediaSkipForward,
                          QKeySequence(Qt::CTRL | Qt::Key_End));
    barra->addSeparator();
    accionAlejar = accion("accionAlejar", QStringLiteral("Alejar"), QStyle::SP_CustomBase,
                          QKeySequence(Qt::CTRL | Qt::Key_Minus));
    accionAlejar->setIcon(IconoZoom(false));
    cboZoom = new QComboBox(barra);
    cboZoom->setObjectName(QStringLiteral("cboZoom"));
    cboZoom->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboZoom->setMinimumContentsLength(16);
    cboZoom->addItem(QStringLiteral("Ancho de página"));
    cboZoom->addItem(QStringLiteral("Página completa"));
    // This order must match ZoomAncho, ZoomPagina and ZoomPrimerPorcentaje.
    for (int z : Zooms)
        cboZoom->addItem(QStringLiteral("%1 %").arg(z));
    barra->addWidget(cboZoom);
    accionAcercar = accion("accionAcercar", QStringLiteral("Acercar"), QStyle::SP_CustomBase,
                           QKeySequence(Qt::CTRL | Qt::Key_Plus));
    accionAcercar->setIcon(IconoZoom(true));
    barra->addSeparator();
    accionImprimir = accion("accionImprimir", QStringLiteral("Imprimir…"),
                            QStyle::SP_DialogApplyButton, QKeySequence(Qt::CTRL | Qt::Key_P));
    accionGuardarPdf = accion("accionGuardarPdf", QStringLiteral("Guardar PDF…"),
                              QStyle::SP_DialogSaveButton, QKeySequence(Qt::CTRL | Qt::Key_S));
    barra->addSeparator();
    accionCerrar = accion("accionCerrar", QStringLiteral("Cerrar"), QStyle::SP_DialogCloseButton,
                          QKeySequence());
    // Navigation and zoom as pictures with their names as tooltips; the rest with their names.
    for (QAction* a : {accionPrimera, accionAnterior, accionSiguiente, accionUltima, accionAlejar,
                       accionAcercar}) {
        // The tooltip gives the name, followed by the shortcut in parentheses in the platform's
        // own notation when the action has one.
        a->setToolTip(a->text() + (a->shortcut().isEmpty()
                                       ? QString()
                                       : QStringLiteral(" (%1)").arg(
                                             a->shortcut().toString(QKeySequence::NativeText))));
        if (auto* b = qobject_cast<QToolButton*>(barra->widgetForAction(a)))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }

    hojas_ = new HojasVistaPrevia;
    hojas_->setObjectName(QStringLiteral("hojas"));
    desplazamiento_ = new QScrollArea(this);
    desplazamiento_->setObjectName(QStringLiteral("desplazamiento"));
    desplazamiento_->setWidget(hojas_);
    // The sheets keep the size that AplicarZoom gives them, and their width is never less than the
    // viewport's, so RectPagina can centre the pages.
    desplazamiento_->setWidgetResizable(false);
    desplazamiento_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    desplazamiento_->setBackgroundRole(QPalette::Dark);

    auto* pie = new QHBoxLayout;
    lblEstado = new QLabel(QStringLiteral("Preparando el informe…"), this);
    lblEstado->setObjectName(QStringLiteral("lblEstado"));
    progreso_ = new QProgressBar(this);
    progreso_->setRange(0, 0);
    progreso_->setMaximumWidth(220);
    progreso_->setTextVisible(false);
    cmdCancelar = new QToolButton(this);
    cmdCancelar->setText(QStringLiteral("Cancelar"));
    cmdCancelar->setVisible(false);
    pie->addWidget(lblEstado, 1);
    pie->addWidget(progreso_);
    pie->addWidget(cmdCancelar);

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 4);
    columna->setSpacing(2);
    columna->addWidget(barra);
    columna->addWidget(desplazamiento_, 1);
    auto* margenPie = new QHBoxLayout;
    margenPie->setContentsMargins(8, 0, 8, 0);
    margenPie->addLayout(pie);
    columna->addLayout(margenPie);

    connect(accionPrimera, &QAction::triggered, this, [this] { IrAPagina(0); });
    connect(accionAnterior, &QAction::triggered, this, [this] { IrAPagina(PaginaActual() - 1); });
    connect(accionSiguiente, &QAction::triggered, this, [this] { IrAPagina(PaginaActual() + 1); });
    connect(accionUltima, &QAction::triggered, this,
            [this] { IrAPagina(hojas_->CantidadPaginas() - 1); });
    connect(txtPagina, &QSpinBox::valueChanged, this, [this](int v) {
        // The counter shows pages numbered from 1, so 1 is subtracted. A value that already
        // matches the current page is ignored.
        if (v >= 1 && v - 1 != PaginaActual()) IrAPagina(v - 1);
    });
    connect(accionAlejar, &QAction::triggered, this, [this] { CambiarZoom(-1); });
    connect(accionAcercar, &QAction::triggered, this, [this] { CambiarZoom(1); });
    connect(cboZoom, &QComboBox::currentIndexChanged, this, [this] { AplicarZoom(); });
    connect(accionImprimir, &QAction::triggered, this, [this] { Imprimir(); });
    connect(accionGuardarPdf, &QAction::triggered, this, [this] { ElegirYGuardarPdf(); });
    connect(accionCerrar, &QAction::triggered, this, [this] { reject(); });
    // Cancelar only raises the flag. A running print or save notices it in Avanzar before its next
    // page.
    connect(cmdCancelar, &QToolButton::clicked, this, [this] { cancelado_ = true; });
    // The current page depends on the scroll position, so every scroll updates the counter and the
    // buttons.
    connect(desplazamiento_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { ActualizarNavegacion(); });

    // The chooser can be replaced. It returns nullopt when the dialog is cancelled and adds ".pdf"
    // when the name lacks it in any letter case: "tarifas" becomes "tarifas.pdf", while "T.PDF"
    // stays as it is.
    elegirArchivoPdf = [this](const QString& sugerido) -> std::optional<QString> {
        const QString ruta =
            QFileDialog::getSaveFileName(this, QStringLiteral("Guardar PDF"), sugerido,
                                         QStringLiteral("Documentos PDF (*.pdf)"));
        if (ruta.isEmpty()) return std::nullopt;
        return ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)
                   ? ruta
                   : ruta + QStringLiteral(".pdf");
    };

    // The window fits the available screen with 40 pixels to spare and is at most 1100×820;
    // 1280×800 is assumed when there is no screen.
    const QRect pantalla = screen() ? screen()->availableGeometry() : QRect(0, 0, 1280, 800);
    resize(std::min(1100, pantalla.width() - 40), std::min(820, pantalla.height() - 40));
    ActualizarNavegacion();

    // The rows are read in slices from the event loop, so the window paints and answers at once.
    lectura_ = new QTimer(this);
    lectura_->setSingleShot(true);
    lectura_->setInterval(0);
    connect(lectura_, &QTimer::timeout, this, [this] { LeerTramo(); });
    // The first slice runs once the event loop turns, which for a modal preview happens inside
    // exec.
    lectura_->start();
}

VistaPreviaReporte::~VistaPreviaReporte() = default;

bool VistaPreviaReporte::Preparado() const {
    return trabajo_->Listo();
}

void VistaPreviaReporte::LeerTramo() {
    try {
        if (!abierto_) {
            // The statement runs once the window is up.
            abierto_ = true;
            trabajo_->Abrir();
        }
        // True means more rows may follow, so the timer is restarted for another slice. False
        // means every row is in and the pages are laid out.
        if (trabajo_->Leer(FilasPorTramo)) {
            // The first pages show as soon as they are whole.
            if (hojas_->CantidadPaginas() == 0 && trabajo_->PaginasVisibles() > 0) MostrarPaginas();
            lblEstado->setText(QStringLiteral("Preparando el informe… %1 filas leídas")
                                   .arg(QLocale().toString(trabajo_->FilasLeidas())));
            lectura_->start();
            return;
        }
    } catch (const ExcepcionVq& e) {
        // A failure is reported and the dialog closes through the base reject, so exec returns
        // Rejected.
        avisar_(e.error);
        QDialog::reject();
        return;
    }
    AlTerminarLectura();
}

void VistaPreviaReporte::MostrarPaginas() {
    // The current page is taken before the sheets are reassigned, so the view stays on the same
    // page as the count grows.
    const int actual = PaginaActual();
    hojas_->AsignarTrabajo(trabajo_.get());
    const int n = hojas_->CantidadPaginas();
    txtPagina->setRange(1, std::max(1, n));
    // A trailing "+" marks a count that may still grow: " de 3+ " while rows are read, " de 7 "
    // once the job is ready.
    lblPaginas->setText(Preparado() ? QStringLiteral(" de %1 ").arg(n)
                                    : QStringLiteral(" de %1+ ").arg(n));
    AplicarZoom();
    IrAPagina(actual);
}

void VistaPreviaReporte::AlTerminarLectura() {
    MostrarPaginas();
    const int n = hojas_->CantidadPaginas();
    progreso_->setVisible(false);
    lblEstado->setText(n == 1 ? QStringLiteral("1 página") : QStringLiteral("%1 páginas").arg(n));
    ActualizarNavegacion();
    emit Listo();
}

void VistaPreviaReporte::AplicarZoom() {
    if (!hojas_) return;
    const QSizeF pagina = trabajo_->Disposicion().fullRectPoints().size() * UnidadReporte::PorPunto;
    const QSize vista = desplazamiento_->viewport()->size();
    const int actual = PaginaActual();
    double escala = hojas_->EscalaReal();
    const int i = cboZoom->currentIndex();
    // Page width with a 1000-pixel viewport and A4's roughly 5953 units gives (1000 − 32)/5953 ≈
    // 0.163. Whole page uses the smaller of the width and height fits. Percent steps multiply the
    // real scale, so 150 % at 96 dpi gives 0.2. With no selection (−1), the scale stays at real
    // size.
    if (i == ZoomAncho)
        escala = (vista.width() - 2.0 * Separacion) / pagina.width();
    else if (i == ZoomPagina)
        escala = std::min((vista.width() - 2.0 * Separacion) / pagina.width(),
                          (vista.height() - 2.0 * Separacion) / pagina.height());
    else if (i >= ZoomPrimerPorcentaje)
        escala = hojas_->EscalaReal() * Zooms[i - ZoomPrimerPorcentaje] / 100.0;
    hojas_->AsignarEscala(escala);
    // The width is stretched to at least the viewport's so pages centre; the height comes from
    // sizeHint.
    hojas_->resize(std::max(hojas_->sizeHint().width(), vista.width()),
                   hojas_->sizeHint().height());
    // A new scale moves every page, so the view returns to the page that was current before.
    IrAPagina(actual);
}

void VistaPreviaReporte::CambiarZoom(int paso) {
    // From the current scale to the next fixed step up or down.
    const double porcentaje = 100.0 * hojas_->Escala() / hojas_->EscalaReal();
    int elegido = -1;
    const int cantidad = static_cast<int>(std::size(Zooms));
    if (paso > 0) {
        for (int i = 0; i < cantidad && elegido < 0; ++i)
            if (Zooms[i] > porcentaje + 0.5) elegido = i;
        if (elegido < 0) elegido = cantidad - 1;
    } else {
        for (int i = cantidad - 1; i >= 0 && elegido < 0; --i)
            if (Zooms[i] < porcentaje - 0.5) elegido = i;
        if (elegido < 0) elegido = 0;
    }
    // Changing the index calls AplicarZoom through currentIndexChanged. When the index is already
    // selected, as at the 300 % limit, no signal fires and nothing changes.
    cboZoom->setCurrentIndex(ZoomPrimerPorcentaje + elegido);
}

int VistaPreviaReporte::PaginaActual() const {
    if (!hojas_ || hojas_->CantidadPaginas() == 0) return 0;
    // The page under the point one third of the way down the visible area counts as current.
    return hojas_->PaginaEn(desplazamiento_->verticalScrollBar()->value() +
                            desplazamiento_->viewport()->height() / 3);
}

void VistaPreviaReporte::IrAPagina(int indice) {
    const int n = hojas_->CantidadPaginas();
    if (n == 0) return;
    indice = std::clamp(indice, 0, n - 1);
    // The view scrolls to 8 pixels, half the gap, above the page top. The scroll bar clamps values
    // past its range, so the last pages may stop lower in the view.
    desplazamiento_->verticalScrollBar()->setValue(hojas_->RectPagina(indice).top() - 8);
    ActualizarNavegacion();
}

void VistaPreviaReporte::ActualizarNavegacion() {
    const int n = hojas_ ? hojas_->CantidadPaginas() : 0;
    const int actual = PaginaActual();
    // Navigation needs pages and nothing running. Printing and saving also need the job to be
    // ready.
    const bool listo = n > 0 && !ocupado_;
    // Printing and saving wait for the whole report.
    const bool completo = listo && Preparado();
    accionPrimera->setEnabled(listo && actual > 0);
    accionAnterior->setEnabled(listo && actual > 0);
    accionSiguiente->setEnabled(listo && actual < n - 1);
    accionUltima->setEnabled(listo && actual < n - 1);
    accionAlejar->setEnabled(listo);
    accionAcercar->setEnabled(listo);
    cboZoom->setEnabled(listo);
    txtPagina->setEnabled(listo);
    accionImprimir->setEnabled(completo);
    accionGuardarPdf->setEnabled(completo);
    if (n > 0) {
        // The blocker keeps this update from reaching the valueChanged handler and jumping pages
        // again.
        const QSignalBlocker bloqueo(txtPagina);
        txtPagina->setValue(actual + 1);
    }
}

void VistaPreviaReporte::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    // Only the fitted zooms depend on the window size, and they are refitted only once the job is
    // ready; fixed percentages keep their scale.
    if (Preparado() && cboZoom->currentIndex() < ZoomPrimerPorcentaje) AplicarZoom();
}

void VistaPreviaReporte::keyPressEvent(QKeyEvent* evento) {
    // Home and End work only with no modifier; with Ctrl they reach the Primera and Última
    // shortcuts.
    if (evento->key() == Qt::Key_Home && evento->modifiers() == Qt::NoModifier) {
        IrAPagina(0);
        return;
    }
    if (evento->key() == Qt::Key_End && evento->modifiers() == Qt::NoModifier) {
        IrAPagina(hojas_->CantidadPaginas() - 1);
        return;
    }
    QDialog::keyPressEvent(evento);
}

void VistaPreviaReporte::reject() {
    // Escape during printing cancels the printing, not the window.
    if (ocupado_) {
        cancelado_ = true;
        return;
    }
    // The timer is stopped so that no slice reads rows after the window closes.
    lectura_->stop();
    QDialog::reject();
}

void VistaPreviaReporte::Ocupado(bool ocupado, const QString& texto) {
    ocupado_ = ocupado;
    // Each start and each end of a busy period clears any earlier cancellation.
    cancelado_ = false;
    progreso_->setVisible(ocupado);
    cmdCancelar->setVisible(ocupado);
    // The maximum is at least 1, because a 0..0 range would turn the bar back into the busy
    // indicator used while reading.
    if (ocupado) progreso_->setRange(0, std::max(1, trabajo_->CantidadPaginas()));
    lblEstado->setText(texto);
    ActualizarNavegacion();
}

bool VistaPreviaReporte::Avanzar(int pagina, int total) {
    progreso_->setValue(pagina);
    lblEstado->setText(QStringLiteral("Página %1 de %2…").arg(pagina + 1).arg(total));
    // Processing events here lets Cancelar and Escape be handled between pages. Returning false
    // makes Paginar stop before the next page.
    QCoreApplication::processEvents();
    return !cancelado_;
}

void VistaPreviaReporte::Imprimir() {
    if (!Preparado() || ocupado_) return;
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setPageLayout(trabajo_->Disposicion());
    impresora.setFullPage(true);
    impresora.setDocName(trabajo_->Definicion().titulo);
    impresora.setFromTo(1, trabajo_->CantidadPaginas());
    QPrintDialog dialogo(&impresora, this);
    dialogo.setWindowTitle(QStringLiteral("Imprimir"));
    dialogo.setMinMax(1, trabajo_->CantidadPaginas());
    dialogo.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dialogo.exec() != QDialog::Accepted) return;
    int desde = 0;
    int hasta = trabajo_->CantidadPaginas() - 1;
    if (impresora.printRange() == QPrinter::PageRange) {
        // The dialog counts from 1. Its range is made zero-based and clipped to the page count: "3
        // to 99" on a five-page report gives desde 2 and hasta 4.
        desde = std::max(1, impresora.fromPage()) - 1;
        hasta = std::min(trabajo_->CantidadPaginas(), impresora.toPage()) - 1;
    } else if (impresora.printRange() == QPrinter::CurrentPage) {
        desde = hasta = PaginaActual();
    }
    Ocupado(true, QStringLiteral("Imprimiendo…"));
    bool completo = false;
    try {
        completo = trabajo_->Paginar(impresora, desde, hasta,
                                     [&](int i) { return Avanzar(i - desde, hasta - desde + 1); });
    } catch (const ExcepcionVq& e) {
        Ocupado(false, QString());
        avisar_(e.error);
        return;
    }
    // A stopped run aborts the print job instead of finishing the pages already sent.
    if (!completo) impresora.abort();
    Ocupado(false, completo ? QStringLiteral("Impreso.") : QStringLiteral("Impresión cancelada."));
}

void VistaPreviaReporte::ElegirYGuardarPdf() {
    if (!Preparado() || ocupado_ || !elegirArchivoPdf) return;
    // The suggested name comes from the definition file's base name, for example
    // "rp_TARIFASENCO.rpt" gives "rp_TARIFASENCO.pdf"; it is "informe.pdf" when there is no base
    // name.
    const QString base = QFileInfo(trabajo_->Definicion().archivo).completeBaseName();
    const auto ruta = elegirArchivoPdf(base.isEmpty() ? QStringLiteral("informe.pdf")
                                                      : base + QStringLiteral(".pdf"));
    if (!ruta) return;
    GuardarPdf(*ruta);
}

bool VistaPreviaReporte::GuardarPdf(const QString& ruta) {
    if (!Preparado() || ocupado_) return false;
    Ocupado(true, QStringLiteral("Guardando PDF…"));
    const int total = trabajo_->CantidadPaginas();
    try {
        // A cancelled run makes EscribirPdf discard the partial file and return without raising,
        // so only cancelado_ tells that case apart.
        trabajo_->EscribirPdf(ruta, [&](int i) { return Avanzar(i, total); });
    } catch (const ExcepcionVq& e) {
        Ocupado(false, QString());
        avisar_(e.error);
        return false;
    }
    // Read before Ocupado(false) clears the flag.
    const bool completo = !cancelado_;
    Ocupado(false, completo ? QStringLiteral("Guardado en ") + ruta
                            : QStringLiteral("No se guardó el PDF."));
    return completo;
}

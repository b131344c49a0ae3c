/*
 * Builds the command toolbar widget. The constructor creates three background labels, a standard
 * QToolBar with nine slots and eight stored standard entries, then applies the theme, draws the
 * buttons and sets the style. AddButton only stores an entry; Refresh turns the entries into
 * BotonBarra widgets placed in the row layout after the toolbar. Each command's enabled state
 * lives in habilitado_, and AplicarComando copies it to both the standard action and the drawn
 * button. Clicks and keys end in BotonClick. The order of construction matters: imagelist_ must be
 * filled before the toolbar's icons are set.
 */
#include "toolbar/UtilVq.h"

#include "platform/ErrorVq.h"
#include "toolbar/CodigosTecla.h"
#include "toolbar/IconosBarra.h"
#include "toolbar/TemasBarra.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

namespace {

// Side in pixels of every icon, used both for the image list and for the icon size of both sets of
// buttons.
constexpr int LadoIcono = 24;

// The eight standard buttons, in bar order.
struct BotonEstandar {
    const char* id;
    // Blanks are padding only: ClaveDe trims them, so a click on " Nuevo  " gives the key "NUEVO".
    const char* caption;
    const char* tooltip;
    // Name of the matching Q_PROPERTY, used both in PropiedadCambiada and as the key in the saved
    // property map.
    const char* propiedad;
    // 1-based indexes into the image list: 1 to 8 in full colour, 9 to 16 greyed.
    int imagenHabilitada;
    int imagenDeshabilitada;
    // Cerrar is at 9 because place 8 of the standard toolbar is the separator.
    int clasico; // 1-based index in the standard toolbar
};

constexpr BotonEstandar Estandar[UtilVq::CantidadComandos] = {
    {"0", " Nuevo  ", "[F3] Nuevo", "NuevoEnabled", 1, 9, 1},
    {"1", " Borrar ", "[F10] Borrar", "BorrarEnabled", 2, 10, 2},
    {"2", "Reporte ", "[F4] Reporte", "ReporteEnabled", 3, 11, 3},
    {"3", "Consultar", "[F5] Consultar", "ConsultaEnabled", 4, 12, 4},
    {"4", "Planilla", "[F6] Planilla de Datos", "PlanillaEnabled", 5, 13, 5},
    {"5", "Cancelar", "[ESC] Cancelar", "CancelarEnabled", 6, 14, 6},
    {"6", " Grabar ", "[F2] Grabar", "GrabarEnabled", 7, 15, 7},
    {"7", " Cerrar ", "[ESC] Salir", "CerrarEnabled", 8, 16, 9},
};

// The standard toolbar: name, tooltip and tag of buttons 1 to 9 (8 is the separator).
struct BotonClasicoDef {
    const char* nombre;
    const char* tooltip;
    const char* tag;
};

// The eighth entry is empty because that place holds the separator. The tags are already upper
// case and trimmed, so ClaveDe returns them unchanged.
constexpr BotonClasicoDef Clasicos[9] = {
    {"Nuevo", "[F3] Altas", "NUEVO"},
    {"Borrar", "[F10] Bajas", "BORRAR"},
    {"Reporte", "[F4] Reporte", "REPORTE"},
    {"Consultar", "[F5] Consulta", "CONSULTAR"},
    {"Planilla", "[F6] Planilla de Datos", "PLANILLA"},
    {"Cancelar", "[ESC] Cancelar", "CANCELAR"},
    {"Grabar", "[F2] Grabar", "GRABAR"},
    {nullptr, nullptr, nullptr},
    {"Cerrar", "[ESC] Salir", "CERRAR"},
};

// Indexes into clasicos_, which numbers the places from 1 as the toolbar does.
constexpr int ClasicoBorrar = 2;
constexpr int ClasicoSeparador = 8;

// Blanks off both ends (other white space is part of the caption).
QString QuitarBlancos(const QString& texto) {
    // Only U+0020 is trimmed. For example, " Borrar " becomes "Borrar"; an empty or all-blank text
    // gives an empty string.
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && texto.at(inicio) == u' ')
        ++inicio;
    while (fin > inicio && texto.at(fin - 1) == u' ')
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// The command key of a caption or tag.
QString ClaveDe(const QString& texto) {
    return QuitarBlancos(texto).toUpper();
}

// A caption as a Qt button shows it: line breaks kept, '&' shown rather than taken as a mnemonic.
QString TextoVisible(const QString& caption) {
    QString texto = caption;
    // CR-LF must be reduced first. For example, "A&B\r\nC" becomes "A&&B\nC", which Qt shows as
    // "A&B" and "C" on two lines.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'&', QStringLiteral("&&"));
    return texto;
}

} // namespace

UtilVq::UtilVq(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UtilVq"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Every command starts enabled. The font is read from the parent as it is at construction.
    habilitado_.fill(true);
    fuenteGuardada_ = FuenteDelContenedor();

    imagelist_ = ListaImagenesBarra(LadoIcono);
    // The bar's background pieces, beneath everything else; the mouse passes through them.
    const auto pieza = [this](const char* nombre) {
        // The labels are created before any other child, so later siblings are drawn above them.
        // They stay out of the layout and are placed by UbicarPiezas.
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setScaledContents(true);
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        return l;
    };
    barraLeft_ = pieza("BarraLeft");
    barra2_ = pieza("Barra2");
    barraRight_ = pieza("BarraRight");
    // With tracking on, mouseMoveEvent arrives without a pressed button, so hovering over the
    // background clears the highlight.
    setMouseTracking(true);
    fila_ = new QHBoxLayout(this);
    fila_->setContentsMargins(2, 2, 2, 2);
    fila_->setSpacing(1);
    // The toolbar comes first and the stretch last; Refresh inserts the drawn buttons between
    // them.
    ArmarBarraClasica();
    fila_->addStretch(1);

    // Default style: drawn buttons, standard toolbar hidden, theme 1, own image list.
    clasica_ = 0;
    theme_ = 1;
    totalButton_ = 0;
    // totalButton_ is 0 here, so the eight standard entries take slots 0 to 7 and cannot hit the
    // limit. AplicarTema can raise ExcepcionVq from CargarImagenTema, which makes the constructor
    // raise it too.
    AgregarBotonesEstandar();
    AplicarTema();
    Refresh();
    AplicarEstilo();
    AplicarStyleBar();
}

UtilVq::~UtilVq() = default;

void UtilVq::ArmarBarraClasica() {
    tbarAbm_ = new QToolBar(this);
    tbarAbm_->setObjectName(QStringLiteral("TbarABM"));
    tbarAbm_->setFocusPolicy(Qt::NoFocus);
    tbarAbm_->setMovable(false);
    tbarAbm_->setFloatable(false);
    tbarAbm_->setIconSize(QSize(LadoIcono, LadoIcono));
    tbarAbm_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Slot 0 is a null placeholder, so clasicos_[n] is toolbar place n.
    clasicos_.append(nullptr);
    for (int i = 0; i < 9; ++i) {
        const BotonClasicoDef& def = Clasicos[i];
        if (i + 1 == ClasicoSeparador) {
            // The separator's QAction fills slot 8, so Cerrar lands at 9.
            clasicos_.append(tbarAbm_->addSeparator());
            continue;
        }
        QAction* accion = tbarAbm_->addAction(QString::fromUtf8(def.nombre));
        accion->setObjectName(QString::fromUtf8(def.nombre));
        accion->setToolTip(QString::fromUtf8(def.tooltip));
        accion->setData(QString::fromUtf8(def.tag));
        connect(accion, &QAction::triggered, this,
                [this, accion] { Ejecutar(ClaveDe(accion->data().toString())); });
        clasicos_.append(accion);
    }
    // Icons of the standard toolbar: the enabled picture in normal mode, the greyed one when
    // disabled (the eight commands keep their bar order there, with the separator skipped).
    for (int c = 0; c < CantidadComandos; ++c) {
        QIcon icono;
        icono.addPixmap(imagelist_.at(Estandar[c].imagenHabilitada - 1), QIcon::Normal);
        icono.addPixmap(imagelist_.at(Estandar[c].imagenDeshabilitada - 1), QIcon::Disabled);
        clasicos_[Estandar[c].clasico]->setIcon(icono);
    }
    for (QAction* accion : tbarAbm_->actions())
        if (QWidget* w = tbarAbm_->widgetForAction(accion)) w->setFocusPolicy(Qt::NoFocus);
    fila_->addWidget(tbarAbm_);
}

void UtilVq::AgregarBotonesEstandar() {
    for (const BotonEstandar& b : Estandar)
        AddButton(QString::fromUtf8(b.id), QString::fromUtf8(b.caption), b.imagenHabilitada,
                  QString::fromUtf8(b.tooltip));
}

int UtilVq::AddButton(const QString& id, const QString& caption, int picture,
                      const QString& tooltip) {
    // Slots are 0 to 90, so the 92nd call raises.
    if (totalButton_ >= MaximoBotones)
        throw ExcepcionVq(9, QStringLiteral("Subíndice fuera del intervalo"),
                          QStringLiteral("UtilVq.AddButton"));
    EntradaBoton& entrada = botones_[totalButton_];
    ++totalButton_;
    entrada.id = id;
    entrada.caption = caption;
    // For example, caption " Nuevo  " with an empty tooltip gives the tooltip " Nuevo  " with its
    // blanks kept. The caption itself keeps its CR-LF, which TextoVisible turns into a line break.
    entrada.tooltip = tooltip.isEmpty() ? caption : tooltip;
    entrada.tooltip.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    entrada.picture = picture;
    return 0;
}

int UtilVq::RemoveButton() {
    // The stored entries and totalButton_ are untouched.
    QuitarDibujados(1);
    return 0;
}

void UtilVq::QuitarDibujados(int desde) {
    // The highlight is dropped only when its button is about to be deleted. For example, with
    // desde 1, index 3 becomes -1 and index 0 stays; -1 stays -1.
    if (resaltado_ >= desde) resaltado_ = -1;
    while (dibujados_.size() > desde) {
        // Both lists shrink together, so imagenMostrada_ always has one entry per drawn button.
        // Deleting a widget also takes it out of fila_.
        delete dibujados_.takeLast();
        imagenMostrada_.removeLast();
    }
}

void UtilVq::Refresh() {
    QuitarDibujados(0);
    if (clasica_ != 2) {
        // Each button goes to the right of the previous one, before the closing stretch.
        const int primero = fila_->indexOf(tbarAbm_) + 1;
        for (int i = 0; i < totalButton_; ++i) {
            const EntradaBoton& entrada = botones_[i];
            auto* boton = new BotonBarra(piezas_, this);
            boton->setObjectName(QStringLiteral("Button_%1").arg(i));
            boton->setFocusPolicy(Qt::NoFocus);
            boton->setAutoRaise(true);
            boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            boton->setIconSize(QSize(LadoIcono, LadoIcono));
            boton->setText(TextoVisible(entrada.caption));
            boton->setToolTip(entrada.tooltip);
            // Under Clasica 1 the buttons exist but stay hidden behind the standard toolbar.
            boton->setVisible(clasica_ == 0);
            boton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            connect(boton, &QToolButton::clicked, this,
                    [this, i] { Ejecutar(ClaveDe(botones_[i].caption)); });
            connect(boton, &BotonBarra::MouseSobre, this, [this, i] { Resaltar(i); });
            connect(boton, &BotonBarra::MouseSobreDeshabilitado, this, [this] { Resaltar(-1); });
            connect(boton, &BotonBarra::Presionado, this, [this, i] { Resaltar(i); });
            connect(boton, &BotonBarra::Soltado, this, [this] { Resaltar(-1); });
            fila_->insertWidget(primero + i, boton);
            dibujados_.append(boton);
            // A placeholder that gives MostrarImagen a valid slot for index i.
            imagenMostrada_.append(0);
            MostrarImagen(i, entrada.picture);
        }
        // The first eight drawn buttons are taken to be the standard commands in bar order; a
        // disabled command swaps in its greyed picture here.
        for (int c = 0; c < CantidadComandos && c < totalButton_; ++c)
            AplicarComando(static_cast<Comando>(c));
        AplicarCentrado();
    }
    updateGeometry();
    fila_->activate();
}

void UtilVq::setImagelist(const QList<QPixmap>& imagenes) {
    imagelist_ = imagenes;
}

QPixmap UtilVq::Imagen(int picture) const {
    // Out-of-range pictures give a null pixmap. For example, picture 0, or picture 17 with a
    // 16-picture list.
    if (picture < 1 || picture > imagelist_.size()) return QPixmap();
    return imagelist_.at(picture - 1);
}

void UtilVq::MostrarImagen(int indice, int picture) {
    // Indexes that are not drawn are ignored, for example every index under Clasica 2.
    if (indice < 0 || indice >= dibujados_.size()) return;
    const QPixmap imagen = Imagen(picture);
    QIcon icono;
    if (!imagen.isNull()) {
        // The same picture in both modes: the disabled look is the image list's own picture.
        icono.addPixmap(imagen, QIcon::Normal);
        // Giving Disabled the same pixmap stops Qt from greying the icon again.
        icono.addPixmap(imagen, QIcon::Disabled);
    }
    dibujados_[indice]->setIcon(icono);
    imagenMostrada_[indice] = imagen.isNull() ? 0 : picture;
}

void UtilVq::HabilitarComando(Comando c, bool habilitar) {
    // The state is stored before AplicarComando reads it. PropiedadCambiada is emitted even when
    // the value does not change.
    habilitado_[c] = habilitar;
    emit PropiedadCambiada(QString::fromUtf8(Estandar[c].propiedad));
    AplicarComando(c);
}

void UtilVq::AplicarComando(Comando c) {
    const bool habilitar = habilitado_[c];
    clasicos_[Estandar[c].clasico]->setEnabled(habilitar);
    // With no drawn buttons, only the standard action changes. For example, disabling Borrar
    // disables clasicos_[2] and shows picture 10 on drawn button 1.
    if (c < dibujados_.size()) {
        MostrarImagen(c,
                      habilitar ? Estandar[c].imagenHabilitada : Estandar[c].imagenDeshabilitada);
        dibujados_[c]->setEnabled(habilitar);
    }
}

void UtilVq::Ejecutar(const QString& clave) {
    // Only the standard Borrar action changes; habilitado_ and the drawn Borrar button keep their
    // state. The key is emitted after the change, for every key including those of added buttons.
    if (clave == QLatin1String("NUEVO"))
        clasicos_[ClasicoBorrar]->setEnabled(false);
    else if (clave == QLatin1String("GRABAR") || clave == QLatin1String("CERRAR"))
        clasicos_[ClasicoBorrar]->setEnabled(true);
    emit BotonClick(clave);
}

bool UtilVq::ClasicoHabilitado(int indiceClasico) const {
    // Callers pass only fixed places between 1 and 9.
    return clasicos_[indiceClasico]->isEnabled();
}

bool UtilVq::KeyAnalisis(int keyCode, [[maybe_unused]] int shift) {
    struct Tecla {
        int codigo;
        int clasico;
        const char* clave;
    };
    // Each clasico number matches that command's place in Clasicos.
    static constexpr Tecla Teclas[] = {
        {CodigoTecla::F2, 7, "GRABAR"},   {CodigoTecla::F3, 1, "NUEVO"},
        {CodigoTecla::F4, 3, "REPORTE"},  {CodigoTecla::F5, 4, "CONSULTAR"},
        {CodigoTecla::F6, 5, "PLANILLA"}, {CodigoTecla::F10, 2, "BORRAR"},
    };
    // Cancelar takes precedence over Cerrar. Keys emit BotonClick directly, without going through
    // Ejecutar, so F3 leaves the standard Borrar action as it was.
    if (keyCode == CodigoTecla::Escape) {
        if (ClasicoHabilitado(6)) {
            emit BotonClick(QStringLiteral("CANCELAR"));
            return true;
        }
        if (ClasicoHabilitado(9)) {
            emit BotonClick(QStringLiteral("CERRAR"));
            return true;
        }
        return false;
    }
    for (const Tecla& t : Teclas) {
        if (t.codigo != keyCode) continue;
        // The first entry with a matching code decides; a disabled command returns false at once.
        if (!ClasicoHabilitado(t.clasico)) return false;
        emit BotonClick(QString::fromUtf8(t.clave));
        return true;
    }
    return false;
}

bool UtilVq::KeyAnalisis(const QKeyEvent& evento) {
    return KeyAnalisis(CodigoDeTecla(evento), MascaraDeTecla(evento));
}

// These setters only store the value and announce it; nothing on screen changes.
void UtilVq::setBackColor(quint32 color) {
    backColor_ = color;
    emit PropiedadCambiada(QStringLiteral("BackColor"));
}

void UtilVq::setForeColor(quint32 color) {
    foreColor_ = color;
    emit PropiedadCambiada(QStringLiteral("ForeColor"));
}

void UtilVq::setEnabledGuardado(bool valor) {
    enabledGuardado_ = valor;
    emit PropiedadCambiada(QStringLiteral("Enabled"));
}

void UtilVq::setFontGuardada(const QFont& fuente) {
    fuenteGuardada_ = fuente;
    emit PropiedadCambiada(QStringLiteral("Font"));
}

void UtilVq::setBackStyle(int valor) {
    backStyle_ = valor;
    emit PropiedadCambiada(QStringLiteral("BackStyle"));
}

void UtilVq::setBorderStyle(int valor) {
    borderStyle_ = valor;
    emit PropiedadCambiada(QStringLiteral("BorderStyle"));
}

void UtilVq::setStyleBar(int estilo) {
    styleBar_ = estilo;
    AplicarStyleBar();
}

void UtilVq::AplicarStyleBar() {
    for (QAction* accion : tbarAbm_->actions())
        if (auto* boton = qobject_cast<QToolButton*>(tbarAbm_->widgetForAction(accion)))
            boton->setAutoRaise(styleBar_ != 0);
}

void UtilVq::setButtonCenter(bool centrar) {
    buttonCenter_ = centrar;
    emit PropiedadCambiada(QStringLiteral("ButtonCenter"));
    AplicarCentrado();
}

void UtilVq::AplicarCentrado() {
    // The flag goes into piezas_, the pieces given to each drawn button when it is built, and
    // update() asks each button to repaint.
    piezas_.centrado = buttonCenter_;
    for (BotonBarra* boton : dibujados_)
        boton->update();
}

void UtilVq::setTheme(int tema) {
    // For example, setTheme(5) and setTheme(-1) both store 0.
    theme_ = (tema < 0 || tema > 2) ? 0 : tema;
    AplicarTema();
}

void UtilVq::AplicarTema() {
    const TemaBarra tema = TemaDeBarra(theme_);
    piezas_.colorCaption = tema.colorCaption;
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, tema.colorFondo);
    paleta.setColor(QPalette::WindowText, tema.colorTexto);
    setPalette(paleta);
    // Automatic filling paints the palette's Window colour wherever the labels do not cover the
    // bar.
    setAutoFillBackground(true);
    barraLeft_->setPixmap(CargarImagenTema(ImagenBarra::ExtremoIzquierdo, tema.tipo));
    barra2_->setPixmap(CargarImagenTema(ImagenBarra::Franja, tema.tipo));
    barraRight_->setPixmap(CargarImagenTema(ImagenBarra::ExtremoDerecho, tema.tipo));
    // i from 0 to 2 loads pictures 135 to 137 (highlighted) and 138 to 140 (normal), left to
    // right.
    for (int i = 0; i < 3; ++i) {
        piezas_.resaltado[static_cast<size_t>(i)] =
            CargarImagenTema(ImagenBarra::ResaltadoIzquierda + i, tema.tipo);
        piezas_.normal[static_cast<size_t>(i)] =
            CargarImagenTema(ImagenBarra::BotonIzquierda + i, tema.tipo);
    }
    for (QLabel* l : {barraLeft_, barra2_, barraRight_})
        l->setVisible(clasica_ == 0);
    UbicarPiezas();
    for (BotonBarra* boton : dibujados_)
        boton->update();
}

QPixmap UtilVq::LoadBackground() const {
    // The picture is loaded again on every call.
    return CargarImagenTema(ImagenBarra::Fondo, TemaDeBarra(theme_).tipo);
}

QLabel* UtilVq::PiezaBarra(const QString& nombre) const {
    for (QLabel* l : {barraLeft_, barra2_, barraRight_})
        if (l->objectName().compare(nombre, Qt::CaseInsensitive) == 0) return l;
    return nullptr;
}

void UtilVq::UbicarPiezas() {
    // Left end at 0, right end flush with the right edge, the strip between them; each end
    // keeps its picture's proportions at the bar's height.
    const int alto = height();
    const auto ancho = [alto](const QLabel* l) {
        const QPixmap p = l->pixmap();
        // For example, a 20×50 picture at a bar height of 40 is 20*40/50 = 16 wide. A 10×50
        // picture at height 4 gives 0, raised to 1. A null picture gives 0.
        return p.isNull() || p.height() == 0 ? 0 : std::max(1, p.width() * alto / p.height());
    };
    // The left end is capped at half the width and the right end at what remains, so the strip's
    // width never goes below 0.
    const int izquierda = std::min(ancho(barraLeft_), width() / 2);
    const int derecha = std::min(ancho(barraRight_), width() - izquierda);
    barraLeft_->setGeometry(0, 0, izquierda, alto);
    barraRight_->setGeometry(width() - derecha, 0, derecha, alto);
    barra2_->setGeometry(izquierda, 0, std::max(0, width() - izquierda - derecha), alto);
}

void UtilVq::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    // The labels are outside the layout, so each resize has to place them again.
    UbicarPiezas();
}

void UtilVq::Resaltar(int indice) {
    // Repeated hover events for the same button repaint nothing. Index -1 clears every highlight.
    if (indice == resaltado_) return;
    resaltado_ = indice;
    for (int i = 0; i < dibujados_.size(); ++i)
        dibujados_[i]->AsignarResaltado(i == indice);
}

void UtilVq::mouseMoveEvent(QMouseEvent* evento) {
    // Over the bar's background: no button is highlighted.
    Resaltar(-1);
    QWidget::mouseMoveEvent(evento);
}

void UtilVq::leaveEvent(QEvent* evento) {
    // Leaving the whole bar clears any highlight.
    Resaltar(-1);
    QWidget::leaveEvent(evento);
}

void UtilVq::setClasica(int estilo) {
    clasica_ = estilo;
    emit PropiedadCambiada(QStringLiteral("Clasica"));
    // AplicarEstilo runs first, then AplicarTema updates the labels' visibility for the new style.
    // A value other than 0, 1 or 2 shows the toolbar and hides the drawn buttons, as 1 does.
    AplicarEstilo();
    AplicarTema();
}

void UtilVq::AplicarEstilo() {
    tbarAbm_->setVisible(clasica_ != 0);
    if (clasica_ == 2) {
        QuitarDibujados(0);
    } else if (dibujados_.isEmpty() && totalButton_ > 0) {
        Refresh();
    } else {
        for (BotonBarra* boton : dibujados_)
            boton->setVisible(clasica_ == 0);
    }
    updateGeometry();
}

QFont UtilVq::FuenteDelContenedor() const {
    // Without a parent the application's font is used.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void UtilVq::LeerPropiedades(const QVariantMap& bolsa) {
    for (int c = 0; c < CantidadComandos; ++c) {
        // A missing key means enabled. Each state is applied at once, without emitting
        // PropiedadCambiada.
        habilitado_[c] = bolsa.value(QString::fromUtf8(Estandar[c].propiedad), true).toBool();
        AplicarComando(static_cast<Comando>(c));
    }
    backColor_ = bolsa.value(QStringLiteral("BackColor"), 0u).toUInt();
    foreColor_ = bolsa.value(QStringLiteral("ForeColor"), 0u).toUInt();
    enabledGuardado_ = bolsa.value(QStringLiteral("Enabled"), false).toBool();
    const QVariant fuente = bolsa.value(QStringLiteral("Font"));
    // A stored value is used only when it really is a QFont.
    fuenteGuardada_ =
        fuente.typeId() == QMetaType::QFont ? fuente.value<QFont>() : FuenteDelContenedor();
    backStyle_ = bolsa.value(QStringLiteral("BackStyle"), 0).toInt();
    borderStyle_ = bolsa.value(QStringLiteral("BorderStyle"), 0).toInt();
}

QVariantMap UtilVq::EscribirPropiedades() const {
    QVariantMap bolsa;
    // The keys match the ones LeerPropiedades reads, so a saved map restores the same values.
    // StyleBar, ButtonCenter, Theme and Clasica are not written.
    for (int c = 0; c < CantidadComandos; ++c)
        bolsa.insert(QString::fromUtf8(Estandar[c].propiedad), habilitado_[c]);
    bolsa.insert(QStringLiteral("BackColor"), backColor_);
    bolsa.insert(QStringLiteral("ForeColor"), foreColor_);
    bolsa.insert(QStringLiteral("Enabled"), enabledGuardado_);
    bolsa.insert(QStringLiteral("Font"), fuenteGuardada_);
    bolsa.insert(QStringLiteral("BackStyle"), backStyle_);
    bolsa.insert(QStringLiteral("BorderStyle"), borderStyle_);
    return bolsa;
}

QString UtilVq::IdBoton(int indice) const {
    // Stored entries are returned even when no button is drawn for them.
    return indice >= 0 && indice < totalButton_ ? botones_[indice].id : QString();
}

QString UtilVq::CaptionBoton(int indice) const {
    return indice >= 0 && indice < totalButton_ ? botones_[indice].caption : QString();
}

QString UtilVq::ToolTipBoton(int indice) const {
    return indice >= 0 && indice < totalButton_ ? botones_[indice].tooltip : QString();
}

int UtilVq::PictureBoton(int indice) const {
    return indice >= 0 && indice < totalButton_ ? botones_[indice].picture : 0;
}

int UtilVq::ImagenMostrada(int indice) const {
    return indice >= 0 && indice < imagenMostrada_.size() ? imagenMostrada_.at(indice) : 0;
}

BotonBarra* UtilVq::BotonDibujado(int indice) const {
    return indice >= 0 && indice < dibujados_.size() ? dibujados_.at(indice) : nullptr;
}

QAction* UtilVq::BotonClasico(int indiceClasico) const {
    // Place 0 and places out of range give nullptr; place 8 gives the separator's action.
    return indiceClasico >= 1 && indiceClasico < clasicos_.size() ? clasicos_.at(indiceClasico)
                                                                  : nullptr;
}

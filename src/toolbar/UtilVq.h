#pragma once
#include "toolbar/BotonBarra.h"
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <array>

class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QToolBar;
class QToolButton;

// The family's command toolbar: the eight standard record commands (Nuevo, Borrar, Reporte,
// Consultar, Planilla, Cancelar, Grabar, Cerrar) as a row of buttons with icons, captions and
// tooltips, the function keys that stand for them, and one signal, BotonClick, that carries the
// command key ("NUEVO", "GRABAR", ...) of every command given by a click or a key. The container
// decides what a command does; the bar decides which commands exist and which are enabled.
//
// Two sets of buttons hold the commands. The drawn buttons are what the user sees and clicks. The
// standard toolbar TbarABM (hidden unless Clasica is 1) holds the same commands as its buttons
// 1 to 7 and 9 (8 is a separator); its enabled states decide which keys raise a command. Every
// change of an enabled property sets both; a click on "Nuevo" disables the standard Borrar button
// alone, so F10 stays quiet until Borrar is enabled again by a property or by a click on "Grabar"
// or "Cerrar".
//
// The buttons never take the keyboard focus: clicking the bar leaves the focus in the
// container's field.
class UtilVq : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool NuevoEnabled READ NuevoEnabled WRITE setNuevoEnabled)
    Q_PROPERTY(bool BorrarEnabled READ BorrarEnabled WRITE setBorrarEnabled)
    Q_PROPERTY(bool ReporteEnabled READ ReporteEnabled WRITE setReporteEnabled)
    Q_PROPERTY(bool ConsultaEnabled READ ConsultaEnabled WRITE setConsultaEnabled)
    Q_PROPERTY(bool PlanillaEnabled READ PlanillaEnabled WRITE setPlanillaEnabled)
    Q_PROPERTY(bool CancelarEnabled READ CancelarEnabled WRITE setCancelarEnabled)
    Q_PROPERTY(bool GrabarEnabled READ GrabarEnabled WRITE setGrabarEnabled)
    Q_PROPERTY(bool CerrarEnabled READ CerrarEnabled WRITE setCerrarEnabled)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledGuardado)
    Q_PROPERTY(QFont Font READ Font WRITE setFontGuardada)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(int TotalButton READ TotalButton)
    Q_PROPERTY(int StyleBar READ StyleBar WRITE setStyleBar)
    Q_PROPERTY(bool ButtonCenter READ ButtonCenter WRITE setButtonCenter)
    Q_PROPERTY(int Theme READ Theme WRITE setTheme)
    Q_PROPERTY(int Clasica READ Clasica WRITE setClasica)
    Q_PROPERTY(QPixmap LoadBackground READ LoadBackground)

public:
    // Room for added buttons (indexes 0 to 90).
    static constexpr int MaximoBotones = 91;
    // The eight standard commands, in bar order.
    enum Comando { Nuevo, Borrar, Reporte, Consultar, Planilla, Cancelar, Grabar, Cerrar };
    static constexpr int CantidadComandos = 8;

    explicit UtilVq(QWidget* parent = nullptr);
    ~UtilVq() override;

    // Turns a key of the container's key-down handler into a command: Escape gives "CANCELAR"
    // when Cancelar is enabled, else "CERRAR" when Cerrar is enabled; F2 "GRABAR", F3 "NUEVO",
    // F4 "REPORTE", F5 "CONSULTAR", F6 "PLANILLA" and F10 "BORRAR", each only while its standard
    // button is enabled. The modifiers in `shift` do not matter. Returns whether a command was
    // raised. The key itself is left alone, so the focused field still receives it.
    bool KeyAnalisis(int keyCode, int shift = 0);
    // The same for a Qt key press; the event is neither accepted nor ignored here.
    bool KeyAnalisis(const QKeyEvent& evento);

    // Appends a button: id, caption, picture (1-based index into the image list) and tooltip.
    // An empty tooltip means the caption; in both, each CR-LF pair becomes one blank. The button
    // is drawn at the next Refresh. Always returns 0. Raises ExcepcionVq (9) when the 91 places
    // are taken.
    int AddButton(const QString& id, const QString& caption, int picture, const QString& tooltip);
    // Removes the drawn buttons except the first; the added buttons stay stored and Refresh draws
    // them again. Always returns 0.
    int RemoveButton();
    // Lays the bar out again, drawing every added button.
    void Refresh();

    // Source of the button pictures (write only); element i is picture i + 1.
    void setImagelist(const QList<QPixmap>& imagenes);

    // The eight commands.
    bool NuevoEnabled() const { return habilitado_[Nuevo]; }
    bool BorrarEnabled() const { return habilitado_[Borrar]; }
    bool ReporteEnabled() const { return habilitado_[Reporte]; }
    bool ConsultaEnabled() const { return habilitado_[Consultar]; }
    bool PlanillaEnabled() const { return habilitado_[Planilla]; }
    bool CancelarEnabled() const { return habilitado_[Cancelar]; }
    bool GrabarEnabled() const { return habilitado_[Grabar]; }
    bool CerrarEnabled() const { return habilitado_[Cerrar]; }
    void setNuevoEnabled(bool v) { HabilitarComando(Nuevo, v); }
    void setBorrarEnabled(bool v) { HabilitarComando(Borrar, v); }
    void setReporteEnabled(bool v) { HabilitarComando(Reporte, v); }
    void setConsultaEnabled(bool v) { HabilitarComando(Consultar, v); }
    void setPlanillaEnabled(bool v) { HabilitarComando(Planilla, v); }
    void setCancelarEnabled(bool v) { HabilitarComando(Cancelar, v); }
    void setGrabarEnabled(bool v) { HabilitarComando(Grabar, v); }
    void setCerrarEnabled(bool v) { HabilitarComando(Cerrar, v); }
    bool ComandoHabilitado(Comando c) const { return habilitado_[c]; }
    void HabilitarComando(Comando c, bool habilitar);

    // Values kept for the container's layout; they do not change the bar's look. `Enabled` is
    // not QWidget's enabled state: the bar keeps working whatever it holds.
    quint32 BackColor() const { return backColor_; }
    void setBackColor(quint32 color);
    quint32 ForeColor() const { return foreColor_; }
    void setForeColor(quint32 color);
    bool Enabled() const { return enabledGuardado_; }
    void setEnabledGuardado(bool valor);
    QFont Font() const { return fuenteGuardada_; }
    void setFontGuardada(const QFont& fuente);
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int valor);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int valor);

    int TotalButton() const { return totalButton_; }

    // Look of the standard toolbar: 0 raised buttons, any other value flat.
    int StyleBar() const { return styleBar_; }
    void setStyleBar(int estilo);
    // Vertical centring of the captions and icons inside the drawn buttons (otherwise they sit
    // at the top).
    bool ButtonCenter() const { return buttonCenter_; }
    void setButtonCenter(bool centrar);
    // Theme number 0 to 2 (any other value is kept as 0); the bar starts with 1. Setting it
    // applies the theme's colours and pictures (TemasBarra.h).
    int Theme() const { return theme_; }
    void setTheme(int tema);
    // Picture 141 of the current theme.
    QPixmap LoadBackground() const;
    // Colour of the captions of the drawn buttons.
    QColor ColorCaption() const { return piezas_.colorCaption; }
    // The bar's pieces: "BarraLeft", "Barra2" (the middle strip) and "BarraRight".
    QLabel* PiezaBarra(const QString& nombre) const;
    // Index of the highlighted drawn button, or -1.
    int BotonResaltado() const { return resaltado_; }
    // 0 drawn buttons; 1 the standard toolbar instead; 2 the standard toolbar with the drawn
    // buttons removed.
    int Clasica() const { return clasica_; }
    void setClasica(int estilo);

    // The container's saved layout: reads the stored properties (missing ones take their
    // defaults: commands enabled, colours and styles 0, Enabled false, the container's font)
    // and writes them under their own names.
    void LeerPropiedades(const QVariantMap& bolsa);
    QVariantMap EscribirPropiedades() const;

    // What was stored for added button `indice` (0-based).
    QString IdBoton(int indice) const;
    QString CaptionBoton(int indice) const;
    QString ToolTipBoton(int indice) const;
    int PictureBoton(int indice) const;
    // 1-based picture the drawn button shows now (0 for none).
    int ImagenMostrada(int indice) const;
    // The drawn button `indice`, or null when it is not drawn.
    BotonBarra* BotonDibujado(int indice) const;
    // The standard toolbar and its button `indiceClasico` (1-based; 8 is the separator).
    QToolBar* TbarABM() const { return tbarAbm_; }
    QAction* BotonClasico(int indiceClasico) const;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

signals:
    // One per command, with the command key in upper case.
    void BotonClick(const QString& clave);
    // A stored property changed and should be saved with the container's layout.
    void PropiedadCambiada(const QString& nombre);

private:
    struct EntradaBoton {
        QString id;
        QString caption;
        QString tooltip;
        int picture = 0;
    };

    void ArmarBarraClasica();
    void AgregarBotonesEstandar();
    void QuitarDibujados(int desde);
    void AplicarComando(Comando c);
    void AplicarEstilo();
    void AplicarStyleBar();
    void AplicarCentrado();
    void AplicarTema();
    void UbicarPiezas();
    void Resaltar(int indice);
    void MostrarImagen(int indice, int picture);
    QPixmap Imagen(int picture) const;
    void Ejecutar(const QString& clave);
    bool ClasicoHabilitado(int indiceClasico) const;
    QFont FuenteDelContenedor() const;

    std::array<EntradaBoton, MaximoBotones> botones_{};
    int totalButton_ = 0;
    QList<QPixmap> imagelist_;
    QList<BotonBarra*> dibujados_;
    QList<int> imagenMostrada_;
    std::array<bool, CantidadComandos> habilitado_{};

    quint32 backColor_ = 0;
    quint32 foreColor_ = 0;
    bool enabledGuardado_ = false;
    QFont fuenteGuardada_;
    int backStyle_ = 0;
    int borderStyle_ = 0;
    int styleBar_ = 0;
    bool buttonCenter_ = true;
    int theme_ = 1;
    int clasica_ = 0;

    PiezasBoton piezas_;
    int resaltado_ = -1;
    QLabel* barraLeft_ = nullptr;
    QLabel* barra2_ = nullptr;
    QLabel* barraRight_ = nullptr;

    QHBoxLayout* fila_ = nullptr;
    QToolBar* tbarAbm_ = nullptr;
    QList<QAction*> clasicos_; // index 0 unused, 1 to 9 as the toolbar numbers them
};

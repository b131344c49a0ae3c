#pragma once
#include <QIcon>
#include <QString>

class Contexto;
class QLabel;
class QStatusBar;
class QWidget;

// Dressing of the family's windows: the skin, the status bar and the icon. Any window will do
// (the editor's main window, a data sheet). Every step passes over its errors: a missing panel,
// skin or icon leaves that piece as it was.

// A skin of the table of styles: the family's skin file and skin INI (the names the workstation's
// "Styles" setting stands for) and the Qt style sheet that renders it.
struct Skin {
    QString archivo;    // "Styles/Vista.cjstyles", ...
    QString ini;        // "Normalitunes.ini" for iTunes, else ""
    QString hojaEstilo; // resource ":/estilos/Vista.qss", ...
};

// 1 Vista, 2 WinXP Luna, 3 WinXP Royale, 4 iTunes (normal), anything else Office 2007.
Skin SkinDeEstilo(int estilo);

// The workstation's style: INI "RI000de.INI" in the application folder, section = upper-case
// operating-system user + "Styles", key "Styles", default "1", read as a number.
int EstiloConfigurado(Contexto& ctx);

// Applies the configured skin to the window as a style sheet. A site may replace a skin with its
// own sheet: "Styles/<name>.qss" in the application folder (e.g. Styles/Vista.qss) wins over the
// one shipped with the program. The window's property "Skin" names the skin file applied.
void AplicarSkin(Contexto& ctx, QWidget* Ventana);

// Keys of the status bar panels, in their order on the bar; "FECHA" is the date panel.
QStringList ClavesBarraEstado();

// The panel of `BarraEstado` with that key (its object name), or nullptr.
QLabel* PanelBarraEstado(QStatusBar* BarraEstado, const QString& clave);

// Fills the status bar (creating the panels it lacks): MENSAJE = `Mensaje`; the first time only
// (while SERVER is empty) also "Srv: ", "Db: ", "Uid: ", the cash box (created as "CAJA n" when
// it does not exist), the date and "V.major.minor.patch". Later calls change MENSAJE only.
void ArmarBarraEstado(Contexto& ctx, QStatusBar* BarraEstado, const QString& Mensaje);

// Shows `Mensaje` in the MENSAJE panel for `milisegundos`, then empties the panel unless another
// message has taken its place meanwhile. A bar without that panel is left alone.
void MensajePasajero(QStatusBar* BarraEstado, const QString& Mensaje, int milisegundos);

// The program's icon (resource "ICONBREVIX"); a null icon when the resource is missing.
QIcon IconoPrograma();

// The command toolbar's theme for this workstation and user: the entry "Theme" of "RI000de.INI"
// in the application folder, section gSeccionIni (computer|user, as "FlatToolbars"), when it
// has a value; otherwise the site's configuration key "THEME" (1 when the key has no value).
// Read as a number: 0 "BLACK", 1 "BLUE", 2 "SILVER"; anything else (a text that is not a
// number included) gives 0, as the toolbar itself keeps it.
int TemaConfigurado(Contexto& ctx);

// Sets the window icon (the program's, else "brevix.ico" of the current folder) and, unless the
// window is the family's frame window (FRMMDI), the property "StyleBar" of its toolbars named
// "UtilVq1", "TBarRep1" and "Util0011" to gFlatToolbars, and the property "Theme" of those that
// have one to TemaConfigurado; then lets the window repaint.
void AplicarIcono(Contexto& ctx, QWidget* Ventana);

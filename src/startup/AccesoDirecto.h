#pragma once
#include <QString>
#include <QStringList>

class Entorno;

// The desktop shortcut of the connection dialog ("Crear Acceso Directo"): a freedesktop launcher
// "Dared Iraved.desktop" on the user's desktop that starts this program on the typed connection.
// The launcher is a plain text file that anyone with access to the desktop can read, so it never
// carries the password: the program asks for it when it connects.

// File name of the shortcut.
QString NombreAccesoDirecto();

// The user's desktop folder: what `xdg-user-dir DESKTOP` answers, else ~/Desktop or ~/Escritorio,
// whichever exists; when none exists the first candidate is created. HOME and XDG_CONFIG_HOME
// are taken from `entorno`.
QString CarpetaEscritorio(const Entorno& entorno);

// The family command line items that open a connection ("@server=...;", "@dbname=...;",
// "@usuario=...;"), only for the values given. There is no password item.
QStringList ArgumentosConexion(const QString& servidor, const QString& base,
                               const QString& usuario);

// One argument written for the Exec key: always between double quotes, with '"', '`', '$' and
// '\' escaped inside them, then '\' and '%' escaped once more as the key's value requires.
QString ArgumentoExec(const QString& argumento);

// The launcher's text. When `carpetaAplicacion` is not empty the program is started through env
// with VQ_CARPETA_APLICACION set to it, so it finds the same family files (BASES.TXT, ...).
QString ContenidoAccesoDirecto(const QString& programa, const QStringList& argumentos,
                               const QString& icono, const QString& carpetaAplicacion);

// Writes the launcher into `carpeta` (replacing one already there) and makes it executable, as
// desktops require of launchers they trust. Returns its path, or "" when it cannot be written.
QString CrearAccesoDirecto(const QString& carpeta, const QString& contenido);

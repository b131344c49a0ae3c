#pragma once
#include <QByteArray>
#include <QString>

// The files installed with the program: an installed program lives in <prefijo>/bin and finds the
// report and lookup definitions it ships in <prefijo>/share/tarifas, where a site may replace them
// for every user. A program run from its build folder (or any other folder) has none and uses the
// copies built into it.

// The shared folder of a program whose executable is in `carpetaEjecutable`: "" unless that folder
// is a "bin" folder with the shared folder beside it.
QString CarpetaCompartidaDe(const QString& carpetaEjecutable);
// The same for the running program ("" without an application object).
QString CarpetaCompartida();
// The contents of the installed file `nombre` of the shared folder; empty when the program is not
// installed or the file is missing, empty, unreadable or not a regular file.
QByteArray ArchivoInstalado(const QString& nombre);

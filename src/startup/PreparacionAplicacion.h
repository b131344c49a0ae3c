#pragma once
#include <QLocale>

class QCoreApplication;

// What the program sets on its application object before any window opens: Qt's own dialogs
// (input box, file dialogs, print preview, standard buttons) speak Spanish through Qt's
// translation catalogues, the clerk's regional form is the default for numbers, and the program
// icon is set. No application display name is set: the platform would append it to every window
// title, and the family's titles are shown exactly as they are.
void PrepararAplicacion(QCoreApplication& aplicacion);

// Loads Qt's Spanish catalogues into the application; false when none was found.
bool InstalarTraducciones(QCoreApplication& aplicacion);

// The workstation's regional form; Spanish (Argentina) when the system has none of its own
// (the C/POSIX locale of servers and CI machines).
QLocale LocalDelPuesto(const QLocale& sistema = QLocale::system());

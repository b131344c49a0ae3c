/*
 * Prepares the application object before any window opens. PrepararAplicacion installs a Spanish
 * Qt catalogue and sets the default QLocale from LocalDelPuesto. Only for a widgets application
 * does it also set the program icon.
 */
#include "startup/PreparacionAplicacion.h"

#include "startup/VestirVentana.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

bool InstalarTraducciones(QCoreApplication& aplicacion) {
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale espanol(QLocale::Spanish);
    bool alguna = false;
    for (const char* catalogo : {"qtbase", "qt"}) {
        // Each translator is parented to the application, so an installed one lives as long as the
        // application does; one that fails to load or install is deleted at once.
        auto* traductor = new QTranslator(&aplicacion);
        if (traductor->load(espanol, QLatin1String(catalogo), QStringLiteral("_"), carpeta) &&
            QCoreApplication::installTranslator(traductor)) {
            alguna = true;
            // qt_es is a meta catalogue that pulls qtbase_es in; one is enough.
            break;
        }
        delete traductor;
    }
    return alguna;
}

QLocale LocalDelPuesto(const QLocale& sistema) {
    // Only the C locale is replaced; any real system locale, Spanish or not, is kept as it is.
    if (sistema.language() == QLocale::C) return QLocale(QLocale::Spanish, QLocale::Argentina);
    return sistema;
}

void PrepararAplicacion(QCoreApplication& aplicacion) {
    InstalarTraducciones(aplicacion);
    QLocale::setDefault(LocalDelPuesto());
    if (qobject_cast<QApplication*>(&aplicacion) != nullptr)
        QApplication::setWindowIcon(IconoPrograma());
}

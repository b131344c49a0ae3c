/*
 * Turns a theme number into its colours and resource type, and loads a theme's pictures from the
 * resources compiled into the program. The resource set is registered once, before the first load.
 * A picture that cannot be read raises ExcepcionVq, with the running executable's base name in the
 * source.
 */
#include "toolbar/TemasBarra.h"
#include "platform/ErrorVq.h"
#include <QApplication>
#include <QFileInfo>
#include <QPalette>

// Outside any namespace: the resource's initialiser is a global function.
static void IniciarRecursosBarra() {
    // A function-local static is initialised only on the first call, so Q_INIT_RESOURCE runs once
    // however many pictures are loaded.
    static const bool hecho = [] {
        Q_INIT_RESOURCE(barra);
        return true;
    }();
    (void)hecho;
}

TemaBarra TemaDeBarra(int tema) {
    switch (tema) {
    case 1:
        return {QStringLiteral("BLUE"), QColor(21, 66, 139), QColor(142, 176, 218),
                QColor(21, 66, 139)};
    case 2:
        return {QStringLiteral("SILVER"), QColor(92, 98, 106), QColor(208, 212, 221),
                QColor(92, 98, 106)};
    default:
        return {QStringLiteral("BLACK"), QApplication::palette().color(QPalette::WindowText),
                QColor(70, 70, 70), QColor(255, 255, 255)};
    }
}

QPixmap CargarImagenTema(int id, const QString& tipo) {
    IniciarRecursosBarra();
    const QString t = tipo.toUpper();
    const QString carpeta =
        t == QLatin1String("BLUE") || t == QLatin1String("SILVER") ? t : QStringLiteral("BLACK");
    // For example, id 101 with tipo "silver" is upper-cased to "SILVER" and gives
    // ":/barra/SILVER/101.png".
    const QString recurso = QStringLiteral(":/barra/%1/%2.png").arg(carpeta).arg(id);
    QPixmap imagen;
    if (!imagen.load(recurso)) {
        const QString programa =
            QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        throw ExcepcionVq(
            326, QStringLiteral("No se encontró la imagen %1 del tema %2.").arg(id).arg(carpeta),
            programa + QStringLiteral(".cLoadResPicture"));
    }
    return imagen;
}

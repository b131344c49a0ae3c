/*
 * Finds the shared data folder installed beside the executable and reads whole files from it;
 * every failure gives an empty value.
 */
#include "platform/ArchivosInstalados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef VQ_COMPARTIDA_DESDE_BIN
// Relative to the bin folder, so /opt/x/bin gives /opt/x/share/tarifas.
#define VQ_COMPARTIDA_DESDE_BIN "../share/tarifas"
#endif

// Larger than any definition file the program ships or a site writes by hand.
constexpr qint64 kLargoMaximo = 16 * 1024 * 1024;

QString CarpetaCompartidaDe(const QString& carpetaEjecutable) {
    if (carpetaEjecutable.isEmpty()) return {};
    const QString bin = QDir::cleanPath(carpetaEjecutable);
    // Only an executable in a folder named bin has a shared folder; any other layout, or a path
    // that is not a folder, gives "".
    if (QFileInfo(bin).fileName() != QLatin1String("bin")) return {};
    const QString compartida =
        QDir::cleanPath(bin + QLatin1Char('/') + QStringLiteral(VQ_COMPARTIDA_DESDE_BIN));
    return QFileInfo(compartida).isDir() ? compartida : QString();
}

QString CarpetaCompartida() {
    if (!QCoreApplication::instance()) return {};
    return CarpetaCompartidaDe(QCoreApplication::applicationDirPath());
}

QByteArray ArchivoInstalado(const QString& nombre) {
    const QString carpeta = CarpetaCompartida();
    if (carpeta.isEmpty() || nombre.isEmpty()) return {};
    const QFileInfo info(QDir(carpeta).filePath(nombre));
    // A missing file, a non-file and a file over 16 MB all give empty bytes, the same as an empty
    // file.
    if (!info.isFile() || info.size() > kLargoMaximo) return {};
    QFile archivo(info.filePath());
    if (!archivo.open(QIODevice::ReadOnly)) return {};
    return archivo.readAll();
}

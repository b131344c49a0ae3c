/*
 * Answers Entorno's questions from the running process through Qt and the process environment, and
 * supplies EntornoFijo's variable lookup. No answer is cached, so each call reads the clock, the
 * variables or the folders afresh. Folder answers pass through SinBarraFinal, and both Variable
 * lookups follow the same order: exact name, then any name equal without regard to case.
 */
#include "platform/EntornoSistema.h"
#include "platform/ArchivosInstalados.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QSysInfo>

namespace {

// Folder path without a trailing separator (the root stays "/").
QString SinBarraFinal(const QString& carpeta) {
    // cleanPath removes redundant separators and dots; the loop stops at one character, so "/"
    // stays the root.
    QString limpio = QDir::cleanPath(carpeta);
    while (limpio.size() > 1 && limpio.endsWith(u'/'))
        limpio.chop(1);
    return limpio;
}

} // namespace

QDateTime EntornoSistema::Ahora() const {
    return QDateTime::currentDateTime();
}

QString EntornoSistema::NombrePC() const {
    return QSysInfo::machineHostName();
}

QString EntornoSistema::UsuarioSistema() const {
    // A variable that is blank after trimming counts as unset, so the next name, then "usuario",
    // is tried.
    for (const char* nombre : {"USER", "LOGNAME"}) {
        const QString valor = qEnvironmentVariable(nombre).trimmed();
        if (!valor.isEmpty()) return valor;
    }
    return QStringLiteral("usuario");
}

QString EntornoSistema::Variable(const QString& nombre) const {
    if (nombre.isEmpty()) return {};
    const QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // The exact name wins over case variants; among several variants, the first in the keys()
    // order is returned.
    if (entorno.contains(nombre)) return entorno.value(nombre);
    const QStringList claves = entorno.keys();
    for (const QString& clave : claves)
        if (clave.compare(nombre, Qt::CaseInsensitive) == 0) return entorno.value(clave);
    return {};
}

QString EntornoSistema::CarpetaAplicacion() const {
    // A blank override is ignored; a set one is returned without checking that it exists or is
    // writable.
    const QString elegida = qEnvironmentVariable("VQ_CARPETA_APLICACION").trimmed();
    if (!elegida.isEmpty()) return SinBarraFinal(elegida);
    // applicationDirPath needs the application object, so without one only the data folder is
    // considered.
    if (QCoreApplication::instance()) {
        const QString ejecutable = QCoreApplication::applicationDirPath();
        const QFileInfo info(ejecutable);
        // An installed program never writes beside itself (into <prefijo>/bin), even when run by
        // a user who may.
        if (!ejecutable.isEmpty() && info.isDir() && info.isWritable() &&
            CarpetaCompartidaDe(ejecutable).isEmpty())
            return SinBarraFinal(ejecutable);
    }
    QString datos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // When the platform gives no data folder, a "tarifas" folder under the temporary folder is
    // used and created.
    if (datos.isEmpty()) datos = QDir::tempPath() + QStringLiteral("/tarifas");
    QDir().mkpath(datos);
    return SinBarraFinal(datos);
}

QString EntornoSistema::CarpetaAlternativa() const {
    return SinBarraFinal(QDir::tempPath());
}

QString EntornoSistema::NombreEjecutable() const {
    if (!QCoreApplication::instance()) return QStringLiteral("TARIFAS");
    // completeBaseName drops only the last extension: "tarifas.exe" gives "TARIFAS", "a.b.exe"
    // gives "A.B".
    const QString nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return nombre.isEmpty() ? QStringLiteral("TARIFAS") : nombre.toUpper();
}

QString EntornoFijo::Variable(const QString& nombre) const {
    // Same order as the system lookup; QHash iteration order is arbitrary, so with several case
    // variants any one of them may be returned.
    const auto exacta = variables.constFind(nombre);
    if (exacta != variables.constEnd()) return exacta.value();
    for (auto it = variables.constBegin(); it != variables.constEnd(); ++it)
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0) return it.value();
    return {};
}

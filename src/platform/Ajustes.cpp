#include "platform/Ajustes.h"
#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString AjusteSitio(const QString& clave, const QString& porDefecto) {
    const QByteArray variable = "VQ_" + clave.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(variable.constData()))
        return qEnvironmentVariable(variable.constData());
    QString archivo = qEnvironmentVariable("VQ_ARCHIVO_AJUSTES");
    if (archivo.isEmpty()) {
        const QString carpeta = qEnvironmentVariable("VQ_CARPETA_APLICACION");
        if (carpeta.isEmpty()) return porDefecto;
        archivo = QDir(carpeta).filePath(QStringLiteral("sitio.ini"));
    }
    if (!QFileInfo::exists(archivo)) return porDefecto;
    QSettings ajustes(archivo, QSettings::IniFormat);
    return ajustes.value(QStringLiteral("Sitio/") + clave, porDefecto).toString();
}

int AjusteSitioEntero(const QString& clave, int porDefecto, int minimo) {
    bool ok = false;
    const int valor = AjusteSitio(clave).trimmed().toInt(&ok);
    return ok && valor >= minimo ? valor : porDefecto;
}

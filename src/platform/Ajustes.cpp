#include "platform/Ajustes.h"
#include "platform/Ini.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char* const kClaves[] = {"ESTADISTICAS_CLAVE",
                               "ODBC_SQLSERVER",
                               "ODBC_ORACLE",
                               "TDS_VERSION",
                               "CARPETA_PLANILLAS",
                               "PUNTOS_VENTA_TIEMPO_CONEXION",
                               "PUNTOS_VENTA_SIMULTANEOS",
                               "PUNTOS_VENTA_CLAVE",
                               "ESTADISTICAS_REMOTAS_SERVIDOR",
                               "ESTADISTICAS_REMOTAS_SERVIDOR2",
                               "ESTADISTICAS_REMOTAS_CLAVE"};

struct ValorAjuste {
    bool dado = false;
    QString valor;
    QString origen; // where it comes from, for the messages
};

QString archivoAjustes() {
    QString archivo = qEnvironmentVariable("VQ_ARCHIVO_AJUSTES");
    if (archivo.isEmpty()) {
        const QString carpeta = qEnvironmentVariable("VQ_CARPETA_APLICACION");
        if (carpeta.isEmpty()) return QString();
        archivo = QDir(carpeta).filePath(QStringLiteral("sitio.ini"));
    }
    return archivo;
}

ValorAjuste leerAjuste(const QString& clave) {
    ValorAjuste r;
    const QByteArray variable = "VQ_" + clave.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(variable.constData())) {
        r.dado = true;
        r.valor = qEnvironmentVariable(variable.constData());
        r.origen = QStringLiteral("variable de entorno ") + QString::fromLatin1(variable);
        return r;
    }
    const QString archivo = archivoAjustes();
    if (archivo.isEmpty() || !QFileInfo::exists(archivo)) return r;
    // A marker no real value holds tells a missing key from an empty one.
    const QString ausente = QStringLiteral("\x01");
    const QString valor = LeerIni(archivo, QStringLiteral("Sitio"), clave, ausente);
    if (valor == ausente) return r;
    r.dado = true;
    r.valor = valor;
    r.origen = QStringLiteral("archivo ") + archivo;
    return r;
}

bool esClaveOdbc(const QString& clave) {
    return clave.compare(QLatin1String("ODBC_SQLSERVER"), Qt::CaseInsensitive) == 0 ||
           clave.compare(QLatin1String("ODBC_ORACLE"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ProblemaAjusteSitio(const QString& clave, const QString& valor) {
    for (QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("tiene caracteres de control");
    if (valor.startsWith(u'"') != valor.endsWith(u'"') || valor == QLatin1String("\""))
        return QStringLiteral("tiene comillas sin cerrar");
    int maximo = 1000;
    if (esClaveOdbc(clave)) {
        maximo = 255;
        static const QRegularExpression prohibidos(QStringLiteral("[{}\\[\\];=]"));
        if (valor.contains(prohibidos))
            return QStringLiteral("un nombre de controlador ODBC no puede contener { } [ ] ; =");
    } else if (clave.compare(QLatin1String("TDS_VERSION"), Qt::CaseInsensitive) == 0) {
        static const QRegularExpression version(QStringLiteral("^(\\d{1,2}(\\.\\d{1,2})?|auto)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (!version.match(valor.trimmed()).hasMatch())
            return QStringLiteral("no es una versión de TDS (por ejemplo 7.4)");
    } else if (clave.endsWith(QLatin1String("_CLAVE"), Qt::CaseInsensitive)) {
        // Login passwords.
        maximo = 128;
    }
    if (valor.size() > maximo)
        return QStringLiteral("tiene %1 caracteres; el máximo es %2").arg(valor.size()).arg(maximo);
    return QString();
}

QString AjusteSitio(const QString& clave, const QString& porDefecto) {
    const ValorAjuste a = leerAjuste(clave);
    if (!a.dado || !ProblemaAjusteSitio(clave, a.valor).isEmpty()) return porDefecto;
    return a.valor;
}

QStringList ProblemasAjustesSitio() {
    QStringList r;
    for (const char* c : kClaves) {
        const QString clave = QString::fromLatin1(c);
        const ValorAjuste a = leerAjuste(clave);
        if (!a.dado) continue;
        const QString problema = ProblemaAjusteSitio(clave, a.valor);
        if (!problema.isEmpty())
            r << clave + QStringLiteral(" (") + a.origen + QStringLiteral("): ") + problema +
                     QStringLiteral("; no se usa.");
    }
    return r;
}

int AjusteSitioEntero(const QString& clave, int porDefecto, int minimo) {
    bool ok = false;
    const int valor = AjusteSitio(clave).trimmed().toInt(&ok);
    return ok && valor >= minimo ? valor : porDefecto;
}

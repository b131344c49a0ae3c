/*
 * Resolves site settings. Each key is looked up first in the environment as VQ_ plus the
 * upper-case key, then in the [Sitio] section of the settings file. A value is used only when
 * ProblemaAjusteSitio finds nothing wrong with it. The file is kept as a shared, read-only
 * snapshot behind a mutex and reread only when its stat mark (path, existence, device, inode,
 * size, mode, modification time) differs from the one taken at the last read.
 * ProblemasAjustesSitio walks the fixed key list with the same lookup, so the start-up report and
 * AjusteSitio judge each value alike.
 */
#include "platform/Ajustes.h"
#include "platform/Archivos.h"
#include "platform/Ini.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <memory>
#include <sys/stat.h>

namespace {

// The keys that ClavesSitio lists and ProblemasAjustesSitio checks, in this order; AjusteSitio
// itself takes any key, listed or not.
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
                               "ESTADISTICAS_REMOTAS_CLAVE",
                               "BANDAS_LISTA_GRANDE",
                               "HISTORIAL_VERSIONES",
                               "HISTORIAL_MESES"};

struct ValorAjuste {
    // Tells a setting present with an empty value (an environment variable set to "") from one
    // that is absent.
    bool dado = false;
    QString valor;
    QString origen; // where it comes from, for the messages
};

// An empty VQ_ARCHIVO_AJUSTES counts as unset. With both variables empty the path is "", which
// marcar and LeerArchivoComun treat as no file, so only the environment gives values.
QString archivoAjustes() {
    QString archivo = qEnvironmentVariable("VQ_ARCHIVO_AJUSTES");
    if (archivo.isEmpty()) {
        const QString carpeta = qEnvironmentVariable("VQ_CARPETA_APLICACION");
        if (carpeta.isEmpty()) return QString();
        archivo = QDir(carpeta).filePath(QStringLiteral("sitio.ini"));
    }
    return archivo;
}

// The settings file as last read: its [Sitio] entries, or why it is not used.
struct ArchivoSitio {
    QString ruta;
    // Empty when the file is missing or was read; set only when a file exists but was refused or
    // failed to read.
    QString problema;
    QHash<QString, QString> valores; // upper-case key -> value (the first entry of a key wins)
};

// What tells that the file on disk is still the one read.
struct MarcaArchivo {
    QString ruta;
    bool existe = false;
    dev_t dispositivo = 0;
    ino_t nodo = 0;
    off_t tamano = 0;
    mode_t modo = 0;
    timespec modificado{};
    // Every field must match. A file replaced by a rename gets another inode, and a different
    // variable gives another ruta, so either one causes a reread.
    bool operator==(const MarcaArchivo& o) const {
        return ruta == o.ruta && existe == o.existe && dispositivo == o.dispositivo &&
               nodo == o.nodo && tamano == o.tamano && modo == o.modo &&
               modificado.tv_sec == o.modificado.tv_sec &&
               modificado.tv_nsec == o.modificado.tv_nsec;
    }
};

MarcaArchivo marcar(const QString& ruta) {
    MarcaArchivo m;
    m.ruta = ruta;
    struct stat st {};
    if (ruta.isEmpty() || ::stat(QFile::encodeName(ruta).constData(), &st) != 0) return m;
    m.existe = true;
    m.dispositivo = st.st_dev;
    m.nodo = st.st_ino;
    m.tamano = st.st_size;
    m.modo = st.st_mode;
    m.modificado = st.st_mtim;
    return m;
}

// The file is read once, and again only when it changes; a file that is not a regular file of
// at most TamanoMaximoIni bytes is never opened and gives no values.
std::shared_ptr<const ArchivoSitio> archivoSitio() {
    static QMutex cerrojo;
    static std::shared_ptr<const ArchivoSitio> leido;
    static MarcaArchivo marca;
    const QString ruta = archivoAjustes();
    // The stat runs before the lock is taken. A caller holding an earlier snapshot keeps it,
    // because a reread builds a new object instead of changing the old one.
    const MarcaArchivo actual = marcar(ruta);
    QMutexLocker bloqueo(&cerrojo);
    if (leido && actual == marca) return leido;
    auto nuevo = std::make_shared<ArchivoSitio>();
    nuevo->ruta = ruta;
    const LecturaArchivo lectura = LeerArchivoComun(ruta, TamanoMaximoIni);
    // A missing file leaves both problema and valores empty, and that result is cached like any
    // other until the mark changes.
    if (lectura.existe && !lectura.leido()) nuevo->problema = lectura.problema;
    if (lectura.leido()) {
        const auto entradas = EntradasSeccionIni(lectura.contenido, QStringLiteral("Sitio"));
        for (const auto& [k, v] : entradas) {
            const QString clave = k.trimmed().toUpper();
            // Keys are compared trimmed and upper-case, so "tds_version" and "TDS_VERSION " are
            // one key; the first of them in the section is kept.
            if (!nuevo->valores.contains(clave)) nuevo->valores.insert(clave, v);
        }
    }
    leido = std::move(nuevo);
    marca = actual;
    return leido;
}

ValorAjuste leerAjuste(const QString& clave) {
    ValorAjuste r;
    // The variable name is not trimmed: "tds_version" gives VQ_TDS_VERSION. A set variable wins
    // even when empty, and the file is then not looked at.
    const QByteArray variable = "VQ_" + clave.toUpper().toLatin1();
    if (qEnvironmentVariableIsSet(variable.constData())) {
        r.dado = true;
        r.valor = qEnvironmentVariable(variable.constData());
        r.origen = QStringLiteral("variable de entorno ") + QString::fromLatin1(variable);
        return r;
    }
    const std::shared_ptr<const ArchivoSitio> archivo = archivoSitio();
    const auto it = archivo->valores.constFind(clave.trimmed().toUpper());
    if (it == archivo->valores.constEnd()) return r;
    r.dado = true;
    r.valor = it.value();
    r.origen = QStringLiteral("archivo ") + archivo->ruta;
    return r;
}

bool esClaveOdbc(const QString& clave) {
    return clave.compare(QLatin1String("ODBC_SQLSERVER"), Qt::CaseInsensitive) == 0 ||
           clave.compare(QLatin1String("ODBC_ORACLE"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString ProblemaAjusteSitio(const QString& clave, const QString& valor) {
    // Tab and newline fall below 0x20, so they count as control characters too.
    for (QChar c : valor)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("tiene caracteres de control");
    // A quote at only one end is unbalanced: "\"abc" starts with one but does not end with one. A
    // lone "\"" both starts and ends with the same quote, so it needs its own test.
    if (valor.startsWith(u'"') != valor.endsWith(u'"') || valor == QLatin1String("\""))
        return QStringLiteral("tiene comillas sin cerrar");
    // At most one branch applies: an ODBC key is checked before TDS_VERSION and before the _CLAVE
    // suffix. In the list, ESTADISTICAS_CLAVE, PUNTOS_VENTA_CLAVE and ESTADISTICAS_REMOTAS_CLAVE
    // take the 128 limit.
    int maximo = 1000;
    if (esClaveOdbc(clave)) {
        maximo = 255;
        static const QRegularExpression prohibidos(QStringLiteral("[{}\\[\\];=]"));
        if (valor.contains(prohibidos))
            return QStringLiteral("un nombre de controlador ODBC no puede contener { } [ ] ; =");
    } else if (clave.compare(QLatin1String("TDS_VERSION"), Qt::CaseInsensitive) == 0) {
        // Matched against the trimmed value: "7.4", "8" and "AUTO" pass; "7.4.1" and "123" do not.
        static const QRegularExpression version(QStringLiteral("^(\\d{1,2}(\\.\\d{1,2})?|auto)$"),
                                                QRegularExpression::CaseInsensitiveOption);
        if (!version.match(valor.trimmed()).hasMatch())
            return QStringLiteral("no es una versión de TDS (por ejemplo 7.4)");
    } else if (clave.endsWith(QLatin1String("_CLAVE"), Qt::CaseInsensitive)) {
        // Login passwords.
        maximo = 128;
    }
    // The length counts UTF-16 units of the untrimmed value and is checked only after the format
    // checks above.
    if (valor.size() > maximo)
        return QStringLiteral("tiene %1 caracteres; el máximo es %2").arg(valor.size()).arg(maximo);
    return QString();
}

QString AjusteSitio(const QString& clave, const QString& porDefecto) {
    const ValorAjuste a = leerAjuste(clave);
    // A value that fails the checks reads as the default, the same as an absent one.
    if (!a.dado || !ProblemaAjusteSitio(clave, a.valor).isEmpty()) return porDefecto;
    return a.valor;
}

QStringList ClavesSitio() {
    QStringList r;
    for (const char* c : kClaves)
        r << QString::fromLatin1(c);
    return r;
}

QStringList ProblemasAjustesSitio() {
    QStringList r;
    const std::shared_ptr<const ArchivoSitio> archivo = archivoSitio();
    // Only a file that exists but was not read is reported; a missing file is not a problem.
    if (!archivo->problema.isEmpty())
        r << QStringLiteral("El archivo de ajustes ") + QDir::toNativeSeparators(archivo->ruta) +
                 QStringLiteral(" no se lee: ") + archivo->problema + QLatin1Char('.');
    for (const char* c : kClaves) {
        const QString clave = QString::fromLatin1(c);
        const ValorAjuste a = leerAjuste(clave);
        // Settings not given are skipped, so an empty list means every given value passes.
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
    // The text is trimmed first, so " 12 " reads 12. "abc", "" or "0" with minimo 1 all give
    // porDefecto.
    const int valor = AjusteSitio(clave).trimmed().toInt(&ok);
    return ok && valor >= minimo ? valor : porDefecto;
}

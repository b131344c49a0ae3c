/*
 * Reads and writes INI settings by loading a whole file into lines and scanning them section by
 * section. Reading goes through LeerArchivoComun, then DividirContenido (decode, note the line
 * ends, split), then a scan with Seccion and EsEntrada; EntradasSeccionIni runs the same scan on
 * bytes already in memory. EscribirIni rereads the file on every call, replaces or inserts one
 * line in that list, and writes the whole list back through EscribirArchivoSeguro.
 */
#include "platform/Ini.h"
#include "platform/Archivos.h"

#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace {

// Lines are held without terminators; crlf records whether the text held any CRLF pair, so a write
// can use that line end throughout.
struct ContenidoIni {
    QStringList lineas;
    bool crlf = false;
};

QString DecodificarArchivo(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // Any invalid UTF-8 sequence makes the whole file read as Latin-1, which maps each byte to one
    // character and cannot fail.
    if (utf8.hasError()) texto = QString::fromLatin1(bytes);
    return texto;
}

void DividirContenido(const QByteArray& bytes, ContenidoIni& contenido) {
    const QString texto = DecodificarArchivo(bytes);
    // One CRLF pair is enough for the file to be written back with CRLF on every line.
    contenido.crlf = texto.contains(QLatin1String("\r\n"));
    contenido.lineas = texto.split(u'\n');
    // A final newline leaves an empty last piece; dropping it means "a\n" is one line, a rewrite
    // adds no blank line, and an empty file has no lines.
    if (!contenido.lineas.isEmpty() && contenido.lineas.last().isEmpty())
        contenido.lineas.removeLast();
    for (QString& linea : contenido.lineas)
        if (linea.endsWith(u'\r')) linea.chop(1);
}

// Only a regular file of a sensible size is read: nothing else is a settings file.
bool LeerContenido(const QString& archivo, ContenidoIni& contenido) {
    // A missing, oversized or non-regular file reads as absent, so LeerIni falls back to its
    // default.
    const LecturaArchivo lectura = LeerArchivoComun(archivo, TamanoMaximoIni);
    if (!lectura.leido()) return false;
    DividirContenido(lectura.contenido, contenido);
    return true;
}

// Section name of a "[name]" line; nothing when the line is not a section header.
std::optional<QString> Seccion(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype cierre = t.indexOf(u']');
    // A header without "]" takes the rest of the line; "[ A ]x" names section "A".
    return t.mid(1, cierre < 0 ? -1 : cierre - 1).trimmed();
}

bool EsEntrada(const QString& linea, QString& clave, QString& valor) {
    const QString t = linea.trimmed();
    // The key ends at the first "=", so "a=b=c" has key "a" and value "b=c"; a line with no "=" is
    // no entry.
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0) return false;
    clave = t.left(igual).trimmed();
    valor = t.mid(igual + 1).trimmed();
    // Quotes are removed only when the value both starts and ends with one; a lone quote stays.
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        valor = valor.mid(1, valor.size() - 2);
    return true;
}

bool MismoNombre(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& porDefecto) {
    ContenidoIni contenido;
    if (!LeerContenido(archivo, contenido)) return porDefecto;
    bool enSeccion = false;
    for (const QString& linea : std::as_const(contenido.lineas)) {
        if (const std::optional<QString> nombre = Seccion(linea)) {
            // Every header resets the flag, so a key missing from the first matching section is
            // still looked for in a later one with the same name.
            enSeccion = MismoNombre(*nombre, seccion);
            continue;
        }
        QString k, v;
        if (enSeccion && EsEntrada(linea, k, v) && MismoNombre(k, clave)) return v;
    }
    return porDefecto;
}

QList<QPair<QString, QString>> EntradasSeccionIni(const QByteArray& bytes, const QString& seccion) {
    ContenidoIni contenido;
    DividirContenido(bytes, contenido);
    QList<QPair<QString, QString>> entradas;
    bool enSeccion = false;
    for (const QString& linea : std::as_const(contenido.lineas)) {
        if (const std::optional<QString> nombre = Seccion(linea)) {
            enSeccion = MismoNombre(*nombre, seccion);
            continue;
        }
        QString k, v;
        // Keys come back trimmed and values unquoted; repeated keys are all kept, in order.
        if (enSeccion && EsEntrada(linea, k, v)) entradas.append({k, v});
    }
    return entradas;
}

bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor) {
    ContenidoIni contenido;
    const LecturaArchivo previo = LeerArchivoComun(archivo, TamanoMaximoIni);
    // A file that exists but cannot be read is left alone rather than replaced by a one-entry
    // file; a missing one starts empty.
    if (previo.existe && !previo.leido()) return false;
    if (previo.existe) DividirContenido(previo.contenido, contenido);

    QString limpio = valor;
    // Only line breaks are changed; the value is written without quotes, so surrounding blanks are
    // lost when it is read back.
    limpio.replace(u'\r', u' ').replace(u'\n', u' ');
    const QString entrada = clave.trimmed() + u'=' + limpio;

    QStringList& lineas = contenido.lineas;
    qsizetype inicio = -1; // header line of the first matching section
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const std::optional<QString> nombre = Seccion(lineas[i]);
        if (nombre && MismoNombre(*nombre, seccion)) {
            inicio = i;
            break;
        }
    }
    if (inicio < 0) {
        // A blank line separates the new section from the text before it, unless the file is empty
        // or already ends blank.
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty()) lineas.append(QString());
        lineas.append(u'[' + seccion.trimmed() + u']');
        lineas.append(entrada);
    } else {
        // The new entry goes after the section's last non-blank line, so blank lines before the
        // next header stay in place: "[A]", "x=1", "", "[B]" gets the entry after "x=1".
        qsizetype ultimaConContenido = inicio;
        bool hecho = false;
        for (qsizetype i = inicio + 1; i < lineas.size(); ++i) {
            // Only the first matching section is edited; a later duplicate keeps its lines.
            if (Seccion(lineas[i])) break;
            QString k, v;
            if (EsEntrada(lineas[i], k, v) && MismoNombre(k, clave)) {
                // The whole line is replaced, so the key takes the caller's spelling and the old
                // value's quotes are gone.
                lineas[i] = entrada;
                hecho = true;
                break;
            }
            if (!lineas[i].trimmed().isEmpty()) ultimaConContenido = i;
        }
        if (!hecho) lineas.insert(ultimaConContenido + 1, entrada);
    }

    const QString fin = contenido.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    // The text always ends with a line end and is encoded as UTF-8, even when it was read as
    // Latin-1.
    return EscribirArchivoSeguro(archivo, (lineas.join(fin) + fin).toUtf8());
}

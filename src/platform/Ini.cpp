#include "platform/Ini.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringList>
#include <optional>

namespace {

struct ContenidoIni {
    QStringList lineas;
    bool crlf = false;
};

QString DecodificarArchivo(QByteArray bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (utf8.hasError()) texto = QString::fromLatin1(bytes);
    return texto;
}

bool LeerContenido(const QString& archivo, ContenidoIni& contenido) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QString texto = DecodificarArchivo(f.readAll());
    contenido.crlf = texto.contains(QLatin1String("\r\n"));
    contenido.lineas = texto.split(u'\n');
    if (!contenido.lineas.isEmpty() && contenido.lineas.last().isEmpty())
        contenido.lineas.removeLast();
    for (QString& linea : contenido.lineas)
        if (linea.endsWith(u'\r')) linea.chop(1);
    return true;
}

// Section name of a "[name]" line; nothing when the line is not a section header.
std::optional<QString> Seccion(const QString& linea) {
    const QString t = linea.trimmed();
    if (!t.startsWith(u'[')) return std::nullopt;
    const qsizetype cierre = t.indexOf(u']');
    return t.mid(1, cierre < 0 ? -1 : cierre - 1).trimmed();
}

bool EsEntrada(const QString& linea, QString& clave, QString& valor) {
    const QString t = linea.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'[')) return false;
    const qsizetype igual = t.indexOf(u'=');
    if (igual < 0) return false;
    clave = t.left(igual).trimmed();
    valor = t.mid(igual + 1).trimmed();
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
            enSeccion = MismoNombre(*nombre, seccion);
            continue;
        }
        QString k, v;
        if (enSeccion && EsEntrada(linea, k, v) && MismoNombre(k, clave)) return v;
    }
    return porDefecto;
}

bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor) {
    ContenidoIni contenido;
    if (QFile::exists(archivo) && !LeerContenido(archivo, contenido)) return false;

    QString limpio = valor;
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
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty()) lineas.append(QString());
        lineas.append(u'[' + seccion.trimmed() + u']');
        lineas.append(entrada);
    } else {
        qsizetype ultimaConContenido = inicio;
        bool hecho = false;
        for (qsizetype i = inicio + 1; i < lineas.size(); ++i) {
            if (Seccion(lineas[i])) break;
            QString k, v;
            if (EsEntrada(lineas[i], k, v) && MismoNombre(k, clave)) {
                lineas[i] = entrada;
                hecho = true;
                break;
            }
            if (!lineas[i].trimmed().isEmpty()) ultimaConContenido = i;
        }
        if (!hecho) lineas.insert(ultimaConContenido + 1, entrada);
    }

    const QString fin = contenido.crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QSaveFile f(archivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = (lineas.join(fin) + fin).toUtf8();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

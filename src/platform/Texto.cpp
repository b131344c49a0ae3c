#include "platform/Texto.h"

#include <QMetaType>
#include <QStringView>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Largest magnitude of the family's currency type.
constexpr double kLimiteMoneda = 922337203685477.5807;

bool EsDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool SoloDigitos(QStringView t) {
    for (QChar c : t)
        if (!EsDigito(c)) return false;
    return true;
}

// Adds one to a text of decimal digits ("0999" -> "1000", "99" -> "100").
QString SumarUno(QString digitos) {
    // Carries from the right: trailing 9s turn to 0 until a digit below 9 is raised, and when
    // every digit was 9 a leading 1 is added.
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        if (digitos[i] == u'9') {
            digitos[i] = u'0';
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    return QStringLiteral("1") + digitos;
}

// `redondeado` tells TextoAMoneda whether the value still needs rounding in binary arithmetic.
struct Importe {
    double valor = 0;
    bool redondeado = false; // already rounded to 4 decimals on its digits
};

// Reads an amount as described for TextoAMoneda, without range limit. When the text has no
// exponent the value is rounded to 4 decimals on its decimal digits, so that "0,00005" gives
// 0.0001 exactly as written rather than as its binary neighbour.
std::optional<Importe> LeerImporte(QStringView texto) {
    const QStringView t = texto.trimmed();
    if (t.isEmpty()) return std::nullopt;
    qsizetype i = 0;
    bool negativo = false;
    // Blanks may follow the sign, so "- 12" reads as -12.
    if (t[0] == u'+' || t[0] == u'-') {
        negativo = t[0] == u'-';
        ++i;
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    const qsizetype inicio = i;
    qsizetype puntos = 0, comas = 0, ultimoSeparador = -1;
    // The mantissa is the run of digits and separators. `ultimoSeparador` is kept relative to
    // `inicio` so that it indexes `mantisa`.
    while (i < t.size() && (EsDigito(t[i]) || t[i] == u'.' || t[i] == u',')) {
        if (t[i] == u'.') ++puntos;
        if (t[i] == u',') ++comas;
        if (!EsDigito(t[i])) ultimoSeparador = i - inicio;
        ++i;
    }
    const QStringView mantisa = t.mid(inicio, i - inicio);
    QStringView exponente;
    bool hayExponente = false;
    // Whatever follows the mantissa must be an exponent: "e" or "E", an optional sign and at least
    // one digit. "12 €" and "1e" are refused.
    if (i < t.size()) {
        if (t[i] != u'e' && t[i] != u'E') return std::nullopt;
        hayExponente = true;
        exponente = t.mid(i + 1);
        QStringView cifras = exponente;
        if (!cifras.isEmpty() && (cifras[0] == u'+' || cifras[0] == u'-')) cifras = cifras.mid(1);
        if (cifras.isEmpty() || !SoloDigitos(cifras)) return std::nullopt;
    }

    QChar decimal, miles;
    // Worked case "1.234,56": there is one point and one comma, and the comma comes last, so ','
    // is the decimal sign and '.' groups. "1.234,5,6" is refused because its decimal sign appears
    // twice.
    if (puntos > 0 && comas > 0) {
        decimal = mantisa[ultimoSeparador];
        miles = decimal == u'.' ? QChar(u',') : QChar(u'.');
        if ((decimal == u'.' ? puntos : comas) != 1) return std::nullopt;
    } else if (puntos + comas == 1) {
        decimal = puntos ? QChar(u'.') : QChar(u',');
    } else if (puntos + comas > 1) {
        miles = puntos ? QChar(u'.') : QChar(u',');
    }

    QStringView entero = mantisa, decimales;
    if (!decimal.isNull()) {
        // When `decimal` is set it occurs exactly once in the mantissa, so the first match is the
        // only one.
        const qsizetype p = mantisa.indexOf(decimal);
        entero = mantisa.left(p);
        decimales = mantisa.mid(p + 1);
    }
    QString cifrasEnteras;
    if (!miles.isNull()) {
        // Groups together with an exponent are refused.
        if (hayExponente) return std::nullopt;
        qsizetype grupo = 0;
        for (QStringView parte : entero.split(miles)) {
            // The first group holds 1 to 3 digits and every later group exactly 3. "12.345.678"
            // passes; "1.23.456" and ".123.456" do not.
            if (grupo == 0 ? (parte.isEmpty() || parte.size() > 3) : parte.size() != 3)
                return std::nullopt;
            cifrasEnteras += parte;
            ++grupo;
        }
    } else {
        cifrasEnteras = entero.toString();
    }
    // A sign or separators with no digit, such as "+" or ".", are not an amount.
    if (cifrasEnteras.isEmpty() && decimales.isEmpty()) return std::nullopt;

    Importe resultado;
    QString normal;
    // Worked case "2,99995": the digits "29999" plus a fifth decimal of 5 become "30000", so the
    // result is "3.0000". The sign is kept apart, so negatives also round away from zero.
    if (!hayExponente && decimales.size() > 4) {
        // Round half away from zero on the digits themselves.
        QString cifras = cifrasEnteras + decimales.left(4).toString();
        if (decimales[4] >= u'5') cifras = SumarUno(cifras);
        normal = cifras.left(cifras.size() - 4) + u'.' + cifras.right(4);
        resultado.redondeado = true;
    } else {
        normal = cifrasEnteras + u'.' + decimales.toString();
        resultado.redondeado = !hayExponente;
    }
    // ",5" has no integer digits and gives ".5", which becomes "0.5" before conversion.
    if (normal.startsWith(u'.')) normal.prepend(u'0');
    if (hayExponente) normal += u'e' + exponente.toString();
    if (negativo) normal.prepend(u'-');
    bool ok = false;
    resultado.valor = normal.toDouble(&ok);
    // An exponent beyond the double range fails here and is refused.
    if (!ok || !std::isfinite(resultado.valor)) return std::nullopt;
    return resultado;
}

} // namespace

QString TextoAncho(const QString& texto, int ancho) {
    // Zero or a negative width gives an empty text; otherwise leftJustified with truncation both
    // pads and cuts.
    if (ancho <= 0) return {};
    return texto.leftJustified(ancho, u' ', true);
}

QString FormatoCodigo(const QString& codigo, int ancho) {
    const QString t = codigo.trimmed();
    // A code at least as long as `ancho` is only trimmed. `ancho` 0 gives the same, since every
    // size is at least 0.
    if (t.isEmpty() || t.size() >= ancho) return t;
    return t.rightJustified(ancho, u' ');
}

double TextoAMoneda(const QString& texto, bool* valido) {
    if (valido) *valido = false;
    const std::optional<Importe> importe = LeerImporte(texto);
    // An unreadable or out-of-range text gives 0 and leaves `valido` false.
    if (!importe || std::abs(importe->valor) > kLimiteMoneda) return 0.0;
    double v = importe->valor;
    // Only amounts with an exponent reach this rounding: "1,234567E1" is 12.34567, and std::round
    // on 123456.7 gives 12.3457.
    if (!importe->redondeado) v = std::round(v * 10000.0) / 10000.0;
    if (v == 0.0) v = 0.0; // no negative zero
    if (valido) *valido = true;
    return v;
}

qint32 TextoAEntero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) {
        negativo = texto[i] == u'-';
        ++i;
    }
    // The sum is capped at 2^31 so a long run of digits cannot overflow the 64-bit value. The cap
    // is 2^31 itself because its negative is the smallest 32-bit value.
    constexpr qint64 tope = qint64(std::numeric_limits<qint32>::max()) + 1;
    qint64 valor = 0;
    for (; i < texto.size() && EsDigito(texto[i]); ++i)
        valor = std::min(tope, valor * 10 + (texto[i].unicode() - u'0'));
    if (negativo) return qint32(-valor);
    // A positive value at the cap comes down to 2147483647.
    return qint32(std::min<qint64>(valor, std::numeric_limits<qint32>::max()));
}

// Unlike EsNumerico, this leaves out Bool, Long, Char and texts, and it counts a NaN or infinite
// Double.
bool EsTipoNumerico(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool EsNumerico(const QVariant& valor) {
    // A null value is not numeric, even when its type is.
    if (!valor.isValid() || valor.isNull()) return false;
    switch (valor.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return std::isfinite(valor.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
        // QByteArray and QChar values are read through their text form as well.
        return LeerImporte(valor.toString()).has_value();
    default:
        return false;
    }
}

QVariant ValorNoNulo(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return QStringLiteral("");
    return valor;
}

int ContarPalabras(const QString& texto) {
    int palabras = 0;
    bool dentro = false;
    for (QChar c : texto) {
        // A word is counted at each change from blank to non-blank, so leading, trailing and
        // repeated blanks add nothing: "  a  b " gives 2.
        const bool blanco = c.isSpace();
        if (!blanco && !dentro) ++palabras;
        dentro = !blanco;
    }
    return palabras;
}

QString QuitarCaracteres(const QString& texto, const QString& caracteres) {
    if (caracteres.isEmpty()) return texto;
    QString resultado;
    resultado.reserve(texto.size());
    // `caracteres` works as a set: the order of its characters and any repeats make no difference.
    for (QChar c : texto)
        if (!caracteres.contains(c)) resultado += c;
    return resultado;
}

QString ReemplazarCaracteres(const QString& texto, const QString& viejo, const QString& nuevo) {
    if (viejo.isEmpty()) return texto;
    return QString(texto).replace(viejo, nuevo, Qt::CaseSensitive);
}

QString ReemplazarTexto(const QString& texto, const QString& viejo, const QString& nuevo) {
    if (viejo.isEmpty()) return texto;
    return QString(texto).replace(viejo, nuevo, Qt::CaseInsensitive);
}

QString ConBarra(const QString& carpeta) {
    if (carpeta.isEmpty()) return {};
    qsizetype fin = carpeta.size();
    // "C:\datos\\" gives "C:\datos/", and a folder made only of slashes gives "/".
    while (fin > 0 && (carpeta[fin - 1] == u'/' || carpeta[fin - 1] == u'\\'))
        --fin;
    return carpeta.left(fin) + u'/';
}

double LeerNumero(const QString& texto) {
    qsizetype i = 0;
    while (i < texto.size() && texto[i].isSpace())
        ++i;
    QString normal;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) normal += texto[i++];
    qsizetype cifras = 0;
    // `cifras` counts the digits on both sides of the point, so "." or "-" alone gives 0 while
    // ".5" is read.
    for (; i < texto.size() && EsDigito(texto[i]); ++i, ++cifras)
        normal += texto[i];
    if (i < texto.size() && texto[i] == u'.') {
        normal += texto[i++];
        for (; i < texto.size() && EsDigito(texto[i]); ++i, ++cifras)
            normal += texto[i];
    }
    if (cifras == 0) return 0.0;
    // The exponent is appended only when digits follow it, so "3e" and "3e+" read as 3.
    if (i < texto.size() && (texto[i] == u'e' || texto[i] == u'E')) {
        qsizetype j = i + 1;
        QString exponente = QStringLiteral("e");
        if (j < texto.size() && (texto[j] == u'+' || texto[j] == u'-')) exponente += texto[j++];
        const qsizetype inicioCifras = j;
        for (; j < texto.size() && EsDigito(texto[j]); ++j)
            exponente += texto[j];
        if (j > inicioCifras) normal += exponente;
    }
    if (normal.endsWith(u'.')) normal.chop(1);
    if (normal.startsWith(u'.') || normal.startsWith(u"-.") || normal.startsWith(u"+."))
        normal.insert(normal.indexOf(u'.'), u'0');
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return 0.0;
    // "-0" reads as 0, not as negative zero.
    return v == 0.0 ? 0.0 : v;
}

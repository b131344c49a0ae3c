#include "platform/NumeroTecleado.h"
#include "platform/TextoRegional.h"
#include <QStringView>
#include <charconv>
#include <cmath>
#include <optional>

namespace {

// The largest magnitude of the currency type, in ten-thousandths.
const QString kLimiteDiezmilesimos = QStringLiteral("9223372036854775807");
// Significant digits every double holds exactly.
constexpr qsizetype kCifrasExactas = 15;
// An exponent beyond this leaves nothing the program could hold.
constexpr int kExponenteMaximo = 400;

bool EsDigito(QChar c) {
    return c >= u'0' && c <= u'9';
}

// A blank that some regional forms put between thousands.
bool EsBlancoDeMiles(QChar c) {
    return c == QChar(0x00A0) || c == QChar(0x202F);
}

// The separators of a regional form.
struct Separadores {
    QChar decimal = u'.';
    QChar miles; // null when the form has none a text can hold

    explicit Separadores(const QLocale& forma) {
        const QString d = forma.decimalPoint();
        const QString g = forma.groupSeparator();
        if (d.size() == 1) decimal = d.at(0);
        if (g.size() == 1 && g.at(0) != decimal) miles = g.at(0);
    }
    // The separator `c` stands for, or null when it is none.
    QChar Separador(QChar c) const {
        if (c == u'.' || c == u',' || c == decimal) return c;
        if (!miles.isNull() && (c == miles || (EsBlancoDeMiles(c) && EsBlancoDeMiles(miles))))
            return miles;
        return QChar();
    }
    bool PuedeSerDecimal(QChar c) const { return c == u'.' || c == u',' || c == decimal; }
    bool PuedeAgrupar(QChar c) const { return c == u'.' || c == u',' || c == miles; }
};

struct Partes {
    QString entero;   // digits
    QString fraccion; // digits
};

// Digits grouped in threes by `miles`: a first group of 1 to 3 digits not starting with 0 (a
// lone "0" is no group either), then groups of exactly 3.
std::optional<QString> Agrupado(QStringView texto, QChar miles) {
    QString cifras;
    qsizetype grupo = 0;
    for (QStringView parte : texto.split(miles)) {
        if (grupo == 0 ? (parte.isEmpty() || parte.size() > 3 || parte.at(0) == u'0')
                       : parte.size() != 3)
            return std::nullopt;
        cifras += parte;
        ++grupo;
    }
    return cifras;
}

// Splits the digits and separators of a number (no sign, no exponent) into its whole and
// decimal digits, as the regional form reads them; nullopt when it is no number or an
// ambiguous one.
std::optional<Partes> LeerMantisa(QStringView m, const Separadores& s, bool conExponente) {
    QChar primero, segundo; // the kinds of separator, in order of appearance
    qsizetype cuantosPrimero = 0, cuantosSegundo = 0, ultimo = -1;
    for (qsizetype i = 0; i < m.size(); ++i) {
        if (EsDigito(m[i])) continue;
        const QChar c = m[i];
        if (primero.isNull() || c == primero) {
            primero = c;
            ++cuantosPrimero;
        } else if (segundo.isNull() || c == segundo) {
            segundo = c;
            ++cuantosSegundo;
        } else {
            return std::nullopt; // three kinds of separator
        }
        ultimo = i;
    }
    Partes p;
    if (primero.isNull()) {
        p.entero = m.toString();
        return p;
    }
    const auto decimalEn = [&](qsizetype posicion) {
        p.entero = m.left(posicion).toString();
        p.fraccion = m.mid(posicion + 1).toString();
        return p;
    };
    if (!segundo.isNull()) {
        // Groups, then the decimal sign once, at the end.
        const QChar decimal = m[ultimo];
        const QChar miles = decimal == primero ? segundo : primero;
        if ((decimal == primero ? cuantosPrimero : cuantosSegundo) != 1 || conExponente ||
            !s.PuedeSerDecimal(decimal) || !s.PuedeAgrupar(miles))
            return std::nullopt;
        const std::optional<QString> entero = Agrupado(m.left(ultimo), miles);
        if (!entero) return std::nullopt;
        p.entero = *entero;
        p.fraccion = m.mid(ultimo + 1).toString();
        return p;
    }
    const QChar sep = primero;
    if (cuantosPrimero > 1) {
        // A separator repeated can only group.
        if (conExponente || !s.PuedeAgrupar(sep)) return std::nullopt;
        const std::optional<QString> entero = Agrupado(m, sep);
        if (!entero) return std::nullopt;
        p.entero = *entero;
        return p;
    }
    // One separator: a decimal sign or a single group of thousands.
    const qsizetype antes = ultimo, despues = m.size() - ultimo - 1;
    // "1.500" looks like a group, and is one unless it starts with 0 ("01.500" is neither);
    // a lone "0" before the separator is a whole part ("0.500").
    const bool pareceGrupo =
        antes >= 1 && antes <= 3 && despues == 3 && !(antes == 1 && m[0] == u'0');
    const bool puedeSerGrupo = pareceGrupo && m[0] != u'0';
    const bool puedeSerDecimal = s.PuedeSerDecimal(sep);
    if (conExponente) {
        if (!puedeSerDecimal) return std::nullopt;
        return decimalEn(ultimo);
    }
    if (sep == s.decimal) return decimalEn(ultimo);
    if (sep == s.miles) {
        if (puedeSerGrupo) {
            p.entero = m.left(antes).toString() + m.mid(antes + 1).toString();
            return p;
        }
        if (pareceGrupo || !puedeSerDecimal) return std::nullopt;
        return decimalEn(ultimo);
    }
    // Neither sign of the regional form: a decimal sign where it cannot group, else ambiguous.
    if (pareceGrupo || !puedeSerDecimal) return std::nullopt;
    return decimalEn(ultimo);
}

NumeroTecleado Rechazo(NumeroTecleado::Motivo motivo) {
    NumeroTecleado r;
    r.estado = NumeroTecleado::Estado::Rechazado;
    r.motivo = motivo;
    return r;
}

// The plain forms that grids hold and the program writes itself ("1500", "-12", "0,0625" in
// the regional form's decimal sign): an optional minus, digits, and at most one decimal sign
// of the form followed by 1 to 4 digits, 15 digits at most in all (14 whole ones), nothing
// else (no blanks).
// Such a text reads as the general reader reads it, without its work; nothing for any other.
std::optional<double> LecturaSencilla(const QString& texto, const QLocale& forma) {
    const qsizetype n = texto.size();
    if (n == 0 || n > 18) return std::nullopt;
    char cifras[24];
    int usados = 0, enteras = 0, decimales = -1;
    qsizetype i = 0;
    if (texto.at(0) == u'-') {
        cifras[usados++] = '-';
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = texto.at(i);
        if (EsDigito(c)) {
            cifras[usados++] = static_cast<char>(c.unicode());
            if (decimales < 0)
                ++enteras;
            else
                ++decimales;
        } else if (decimales < 0 && enteras > 0 && (c == u'.' || c == u',')) {
            cifras[usados++] = '.';
            decimales = 0;
            const QString signo = forma.decimalPoint();
            if (c != (signo.size() == 1 ? signo.at(0) : QChar(u'.'))) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    // 14 whole digits stay below the currency's limit whatever their value.
    if (enteras == 0 || enteras > 14 || decimales == 0 || decimales > DecimalesTecleados ||
        enteras + std::max(decimales, 0) > kCifrasExactas)
        return std::nullopt;
    double valor = 0;
    const std::from_chars_result r = std::from_chars(cifras, cifras + usados, valor);
    if (r.ec != std::errc() || r.ptr != cifras + usados) return std::nullopt;
    return valor == 0.0 ? 0.0 : valor;
}

} // namespace

NumeroTecleado LeerNumeroTecleado(const QString& texto, const QLocale& forma) {
    using M = NumeroTecleado::Motivo;
    if (const std::optional<double> sencillo = LecturaSencilla(texto, forma)) {
        NumeroTecleado r;
        r.estado = NumeroTecleado::Estado::Numero;
        r.valor = *sencillo;
        return r;
    }
    const QStringView t = QStringView(texto).trimmed();
    if (t.isEmpty()) return {};
    const Separadores s(forma);

    qsizetype i = 0;
    bool negativo = false;
    if (t[0] == u'+' || t[0] == u'-') {
        negativo = t[0] == u'-';
        ++i;
        while (i < t.size() && t[i].isSpace())
            ++i;
    }
    const qsizetype inicio = i;
    QString mantisa;
    bool hayCifras = false;
    for (; i < t.size(); ++i) {
        if (EsDigito(t[i])) {
            hayCifras = true;
            mantisa += t[i];
            continue;
        }
        const QChar sep = s.Separador(t[i]);
        if (sep.isNull()) break;
        mantisa += sep;
    }
    if (!hayCifras || i == inicio) return Rechazo(M::NoEsNumero);
    int exponente = 0;
    const bool conExponente = i < t.size();
    if (conExponente) {
        if (t[i] != u'e' && t[i] != u'E') return Rechazo(M::NoEsNumero);
        QStringView cifras = t.mid(i + 1);
        bool negativoExp = false;
        if (!cifras.isEmpty() && (cifras[0] == u'+' || cifras[0] == u'-')) {
            negativoExp = cifras[0] == u'-';
            cifras = cifras.mid(1);
        }
        if (cifras.isEmpty()) return Rechazo(M::NoEsNumero);
        for (QChar c : cifras) {
            if (!EsDigito(c)) return Rechazo(M::NoEsNumero);
            exponente = std::min(exponente * 10 + (c.unicode() - u'0'), kExponenteMaximo + 1);
        }
        if (negativoExp) exponente = -exponente;
    }
    std::optional<Partes> partes = LeerMantisa(mantisa, s, conExponente);
    if (!partes) return Rechazo(M::NoEsNumero);
    QString entero = std::move(partes->entero);
    QString fraccion = std::move(partes->fraccion);

    // The decimal point moved by the exponent, then the digits without the zeros that say
    // nothing.
    qsizetype primera = 0;
    while (primera < entero.size() && entero[primera] == u'0')
        ++primera;
    entero.remove(0, primera);
    qsizetype fin = fraccion.size();
    while (fin > 0 && fraccion[fin - 1] == u'0')
        --fin;
    fraccion.truncate(fin);
    if (entero.isEmpty() && fraccion.isEmpty()) {
        NumeroTecleado r;
        r.estado = NumeroTecleado::Estado::Numero;
        return r;
    }
    if (std::abs(exponente) > kExponenteMaximo)
        return Rechazo(exponente > 0 ? M::Excede : M::Decimales);
    if (exponente > 0) {
        const QString movidas = fraccion.left(exponente);
        entero += movidas.leftJustified(exponente, u'0');
        fraccion.remove(0, movidas.size());
    } else if (exponente < 0) {
        const qsizetype n = -exponente;
        const QString movidas = entero.right(n);
        fraccion.prepend(movidas.rightJustified(n, u'0'));
        entero.chop(movidas.size());
    }
    primera = 0;
    while (primera < entero.size() && entero[primera] == u'0')
        ++primera;
    entero.remove(0, primera);

    if (fraccion.size() > DecimalesTecleados) return Rechazo(M::Decimales);
    const QString diezmilesimos = entero + fraccion.leftJustified(DecimalesTecleados, u'0');
    if (diezmilesimos.size() > kLimiteDiezmilesimos.size() ||
        (diezmilesimos.size() == kLimiteDiezmilesimos.size() &&
         diezmilesimos > kLimiteDiezmilesimos))
        return Rechazo(M::Excede);

    const QString normal = (entero.isEmpty() ? QStringLiteral("0") : entero) + u'.' +
                           fraccion.leftJustified(DecimalesTecleados, u'0');
    bool ok = false;
    double valor = normal.toDouble(&ok);
    if (!ok) return Rechazo(M::NoEsNumero);
    qsizetype significativas = entero.size() + fraccion.size();
    if (entero.isEmpty()) {
        qsizetype ceros = 0;
        while (ceros < fraccion.size() && fraccion[ceros] == u'0')
            ++ceros;
        significativas -= ceros;
    }
    // Beyond 15 significant digits the nearest double may stand for another decimal.
    if (significativas > kCifrasExactas &&
        QString::number(valor, 'f', DecimalesTecleados) != normal)
        return Rechazo(M::Excede);
    if (negativo) valor = -valor;
    NumeroTecleado r;
    r.estado = NumeroTecleado::Estado::Numero;
    r.valor = valor == 0.0 ? 0.0 : valor;
    return r;
}

NumeroTecleado LeerNumeroTecleado(const QString& texto) {
    return LeerNumeroTecleado(texto, FormaDelPuesto());
}

QString NumeroComunComoTecleado(const QString& comun) {
    bool ok = false;
    const double valor = comun.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(valor)) return comun;
    return TextoNumeroRegional(valor);
}

bool NumeroAceptable(const QString& texto) {
    return !LeerNumeroTecleado(texto).rechazado();
}

QString RazonRechazo(const NumeroTecleado& numero) {
    if (!numero.rechazado()) return QString();
    switch (numero.motivo) {
    case NumeroTecleado::Motivo::Decimales:
        return QStringLiteral("tiene más de %1 decimales").arg(DecimalesTecleados);
    case NumeroTecleado::Motivo::Excede:
        return QStringLiteral("excede lo que el programa guarda con exactitud");
    default:
        return QStringLiteral("no es un número");
    }
}

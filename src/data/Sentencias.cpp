/*
 * Cuts statement text into tokens that view the original string, reads day-first dates, and offers
 * a coarser segment view and a way to undo delimited names. Tokenizar chooses the kind of each
 * token from its first character; a "#" is first tried as a date literal through
 * LeerFechaAlmohadilla and otherwise starts a word. PartirSegmentos runs Tokenizar and merges
 * every run of plain tokens into one segment. LeerFechaDiaMes also serves the time-bearing reader
 * for its date part.
 */
#include "data/Sentencias.h"

namespace Sentencias {

namespace {

bool esDigito(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads 1 to `maximo` ASCII digits at `i`; returns the count read (0 when none).
int leerDigitos(QStringView s, qsizetype i, int maximo, int* valor) {
    int n = 0;
    int v = 0;
    while (i + n < s.size() && n < maximo && esDigito(s[i + n])) {
        v = v * 10 + (s[i + n].unicode() - '0');
        ++n;
    }
    // With maximo 2, "123" returns 0 rather than reading "12".
    if (i + n < s.size() && esDigito(s[i + n])) return 0; // too many digits
    *valor = v;
    return n;
}

// Character classes of the tokenizer, kept inline: they run once per character.
[[gnu::always_inline]] inline bool esEspacio(char16_t c) {
    // In ASCII the blank characters are the space and tab through carriage return; other
    // characters defer to Unicode.
    if (c < 0x80) return c == u' ' || (c >= u'\t' && c <= u'\r');
    return QChar(c).isSpace();
}
[[gnu::always_inline]] inline bool esCifra(char16_t c) {
    return c >= u'0' && c <= u'9';
}
// "@" and "#" start words, so names such as @total or #tmp read as one token.
[[gnu::always_inline]] inline bool empiezaPalabra(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'@' ||
               c == u'#';
    return QChar(c).isLetter();
}
[[gnu::always_inline]] inline bool siguePalabra(char16_t c) {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               c == u'_' || c == u'@' || c == u'#' || c == u'$';
    return QChar(c).isLetterOrNumber();
}

// Longest inside of a #...# literal that is looked at.
constexpr qsizetype kMaxAlmohadilla = 40;

} // namespace

std::optional<QDate> LeerFechaDiaMes(QStringView s) {
    int dia = 0, mes = 0, anio = 0;
    qsizetype i = 0;
    const int nd = leerDigitos(s, i, 2, &dia);
    if (nd == 0) return std::nullopt;
    i += nd;
    if (i >= s.size() || s[i] != QLatin1Char('/')) return std::nullopt;
    ++i;
    const int nm = leerDigitos(s, i, 2, &mes);
    if (nm == 0) return std::nullopt;
    i += nm;
    if (i >= s.size() || s[i] != QLatin1Char('/')) return std::nullopt;
    ++i;
    const int na = leerDigitos(s, i, 4, &anio);
    // The year must have exactly 2 or 4 digits: "5/3/24" is 2024-03-05, "5/3/45" is 1945-03-05,
    // and "5/3/123" is refused.
    if (na != 2 && na != 4) return std::nullopt;
    i += na;
    if (i != s.size()) return std::nullopt;
    if (na == 2) anio += anio < 30 ? 2000 : 1900;
    // A four-digit year of 0000 is refused.
    if (anio < 1) return std::nullopt;
    const QDate fecha(anio, mes, dia);
    if (!fecha.isValid()) return std::nullopt;
    return fecha;
}

std::optional<FechaHora> LeerFechaAlmohadilla(QStringView interior) {
    const QStringView s = interior.trimmed();
    qsizetype blanco = 0;
    while (blanco < s.size() && !s[blanco].isSpace())
        ++blanco;
    const auto fecha = LeerFechaDiaMes(s.left(blanco));
    if (!fecha) return std::nullopt;
    FechaHora r{*fecha, std::nullopt};
    const QStringView resto = s.mid(blanco).trimmed();
    if (resto.isEmpty()) return r;
    int h = 0, m = 0, seg = 0;
    qsizetype i = 0;
    // The hour takes one or two digits, but minutes and seconds exactly two: "9:05" is read, "9:5"
    // is refused.
    const int nh = leerDigitos(resto, i, 2, &h);
    if (nh == 0) return std::nullopt;
    i += nh;
    if (i >= resto.size() || resto[i] != QLatin1Char(':')) return std::nullopt;
    ++i;
    if (leerDigitos(resto, i, 2, &m) != 2) return std::nullopt;
    i += 2;
    if (i < resto.size()) {
        if (resto[i] != QLatin1Char(':')) return std::nullopt;
        ++i;
        if (leerDigitos(resto, i, 2, &seg) != 2) return std::nullopt;
        i += 2;
    }
    if (i != resto.size()) return std::nullopt;
    // QTime refuses values such as 24:00 or 10:61.
    const QTime hora(h, m, seg);
    if (!hora.isValid()) return std::nullopt;
    r.hora = hora;
    return r;
}

std::vector<Token> Tokenizar(const QString& t) {
    std::vector<Token> tokens;
    // Tokens point into this buffer, which is why the text must outlive them.
    const char16_t* d = reinterpret_cast<const char16_t*>(t.utf16());
    const qsizetype n = t.size();
    tokens.reserve(std::size_t(n / 4 + 2));
    qsizetype i = 0;
    // Adds the token from i to fin and moves i to fin.
    auto agregar = [&](Token::Tipo tipo, qsizetype fin, bool cerrado = true) {
        tokens.push_back(Token{QStringView(d + i, fin - i), tipo, cerrado});
        i = fin;
    };
    // End of a delimited piece opened at i and closed by `cierre` (doubled, it stands for
    // itself): the index after the closing character, or -1 when the text ends first.
    auto finDelimitado = [&](char16_t cierre) -> qsizetype {
        for (qsizetype j = i + 1; j < n; ++j) {
            if (d[j] != cierre) continue;
            if (j + 1 < n && d[j + 1] == cierre) {
                ++j;
                continue;
            }
            return j + 1;
        }
        return -1;
    };
    while (i < n) {
        const char16_t c = d[i];
        const char16_t sig = i + 1 < n ? d[i + 1] : u'\0';
        if (esEspacio(d[i])) {
            qsizetype j = i + 1;
            while (j < n && esEspacio(d[j]))
                ++j;
            agregar(Token::Tipo::Espacio, j);
        } else if (c == u'\'' || c == u'[' || c == u'"') {
            // A doubled closer stays inside, so 'it''s' is one literal. An unclosed quote, bracket
            // or double quote runs to the end as a Literal marked not closed.
            const qsizetype fin = finDelimitado(c == u'[' ? u']' : c);
            if (fin < 0)
                agregar(Token::Tipo::Literal, n, false);
            else
                agregar(c == u'\'' ? Token::Tipo::Literal : Token::Tipo::Identificador, fin);
        } else if (c == u'-' && sig == u'-') {
            // The line break is left out and becomes the next Espacio token; a "--" comment at the
            // end of the text counts as closed.
            qsizetype j = i + 2;
            while (j < n && d[j] != u'\n' && d[j] != u'\r')
                ++j;
            agregar(Token::Tipo::Comentario, j);
        } else if (c == u'/' && sig == u'*') {
            qsizetype j = i + 2;
            while (j + 1 < n && !(d[j] == u'*' && d[j + 1] == u'/'))
                ++j;
            if (j + 1 < n)
                agregar(Token::Tipo::Comentario, j + 2);
            else
                agregar(Token::Tipo::Comentario, n, false);
        } else if (esCifra(d[i])) {
            qsizetype j = i + 1;
            while (j < n && esCifra(d[j]))
                ++j;
            // A point joins the number only when a digit follows it: "12." gives the number "12"
            // and the symbol ".", and "1abc" gives "1" and the word "abc".
            if (j + 1 < n && d[j] == u'.' && esCifra(d[j + 1])) {
                j += 2;
                while (j < n && esCifra(d[j]))
                    ++j;
            }
            agregar(Token::Tipo::Numero, j);
        } else {
            if (c == u'#') {
                qsizetype cierre = i + 1;
                while (cierre < n && cierre - i - 1 <= kMaxAlmohadilla && d[cierre] != u'#')
                    ++cierre;
                // "##" is not a date; a "#" that does not open a valid date falls through and,
                // since "#" starts words, reads as a word such as #tmp.
                if (cierre < n && d[cierre] == u'#' && cierre > i + 1 &&
                    LeerFechaAlmohadilla(QStringView(d + i + 1, cierre - i - 1))) {
                    agregar(Token::Tipo::FechaAlmohadilla, cierre + 1);
                    continue;
                }
            }
            if (empiezaPalabra(d[i])) {
                qsizetype j = i + 1;
                while (j < n && siguePalabra(d[j]))
                    ++j;
                agregar(Token::Tipo::Palabra, j);
            } else if (QChar::isHighSurrogate(c) && QChar::isLowSurrogate(sig)) {
                agregar(Token::Tipo::Simbolo, i + 2);
            } else {
                agregar(Token::Tipo::Simbolo, i + 1);
            }
        }
    }
    return tokens;
}

std::vector<Segmento> PartirSegmentos(const QString& texto) {
    std::vector<Segmento> segmentos;
    for (const Token& tk : Tokenizar(texto)) {
        Segmento::Tipo tipo = Segmento::Tipo::Otro;
        switch (tk.tipo) {
        case Token::Tipo::Literal:
            tipo = Segmento::Tipo::Literal;
            break;
        case Token::Tipo::Identificador:
            tipo = Segmento::Tipo::Identificador;
            break;
        case Token::Tipo::Comentario:
            tipo = Segmento::Tipo::Comentario;
            break;
        default:
            break;
        }
        // Neighbouring plain tokens merge: "SELECT a FROM t" is one Otro segment, and a literal
        // starts a new one.
        if (tipo == Segmento::Tipo::Otro && !segmentos.empty() &&
            segmentos.back().tipo == Segmento::Tipo::Otro)
            segmentos.back().texto += tk.texto;
        else
            segmentos.push_back(Segmento{tipo, tk.texto.toString(), tk.cerrado});
    }
    return segmentos;
}

QString NombreDelimitado(QStringView identificador) {
    if (identificador.isEmpty()) return QString();
    const QChar apertura = identificador[0];
    const QChar cierre = apertura == QLatin1Char('[') ? QLatin1Char(']') : apertura;
    QString interior = identificador.mid(1).toString();
    // The closer is removed only when present, so an unclosed name keeps all its text.
    if (interior.endsWith(cierre)) interior.chop(1);
    // "[a]]b]" gives "a]b".
    return interior.replace(QString(2, cierre), QString(cierre));
}

} // namespace Sentencias

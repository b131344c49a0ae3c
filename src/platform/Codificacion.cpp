#include "platform/Codificacion.h"

#include <array>

namespace {

// Key byte mixed into the byte at position `i`; it changes with the position so that repeated
// characters do not show as repeated digits.
quint8 Clave(qsizetype i) {
    const auto n = quint32(i);
    return quint8((0xA7u + 31u * n + 7u * (n >> 8) + 13u * (n >> 16)) & 0xFFu);
}

// Every UTF-16 code unit as one to three bytes in the UTF-8 manner. Surrogates are written one by
// one (as CESU-8 does), so a text holding an unpaired surrogate survives as well.
QByteArray Unidades(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size() * 3);
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            bytes += char(u);
        } else if (u < 0x800) {
            bytes += char(0xC0 | (u >> 6));
            bytes += char(0x80 | (u & 0x3F));
        } else {
            bytes += char(0xE0 | (u >> 12));
            bytes += char(0x80 | ((u >> 6) & 0x3F));
            bytes += char(0x80 | (u & 0x3F));
        }
    }
    return bytes;
}

// Inverse of Unidades; false when the bytes are not in its exact form.
bool DesdeUnidades(const QByteArray& bytes, QString& texto) {
    texto.clear();
    texto.reserve(bytes.size());
    const auto continuacion = [&](qsizetype i) {
        return i < bytes.size() && (quint8(bytes[i]) & 0xC0) == 0x80;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 b = quint8(bytes[i]);
        char16_t u = 0;
        if (b < 0x80) {
            u = b;
            i += 1;
        } else if ((b & 0xE0) == 0xC0) {
            if (!continuacion(i + 1)) return false;
            u = char16_t(((b & 0x1F) << 6) | (quint8(bytes[i + 1]) & 0x3F));
            if (u < 0x80) return false;
            i += 2;
        } else if ((b & 0xF0) == 0xE0) {
            if (!continuacion(i + 1) || !continuacion(i + 2)) return false;
            u = char16_t(((b & 0x0F) << 12) | ((quint8(bytes[i + 1]) & 0x3F) << 6) |
                         (quint8(bytes[i + 2]) & 0x3F));
            if (u < 0x800) return false;
            i += 3;
        } else {
            return false;
        }
        texto += QChar(u);
    }
    return true;
}

int ValorHex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Characters of bytes 0x80 to 0x9F in Windows-1252; 0 marks the five undefined bytes.
constexpr std::array<char16_t, 32> kCp1252Altos = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char ByteCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return char(c);
    if (c >= 0x80 && c <= 0x9F) // an undefined byte read back as its control character
        return kCp1252Altos[c - 0x80] == 0 ? char(c) : '?';
    for (std::size_t i = 0; i < kCp1252Altos.size(); ++i)
        if (kCp1252Altos[i] != 0 && kCp1252Altos[i] == c) return char(0x80 + i);
    return '?';
}

} // namespace

QString Codificar(const QString& texto) {
    const QByteArray bytes = Unidades(texto);
    static constexpr char kDigitos[] = "0123456789ABCDEF";
    QString resultado;
    resultado.reserve(bytes.size() * 2);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const quint8 b = quint8(bytes[i]) ^ Clave(i);
        resultado += QChar(kDigitos[b >> 4]);
        resultado += QChar(kDigitos[b & 0x0F]);
    }
    return resultado;
}

QString Decodificar(const QString& codificado) {
    const QString t = codificado.trimmed();
    if (t.size() % 2 != 0) return {};
    QByteArray bytes;
    bytes.reserve(t.size() / 2);
    for (qsizetype i = 0; i < t.size(); i += 2) {
        const int alto = ValorHex(t[i].unicode());
        const int bajo = ValorHex(t[i + 1].unicode());
        if (alto < 0 || bajo < 0) return {};
        bytes += char(quint8((alto << 4) | bajo) ^ Clave(i / 2));
    }
    QString texto;
    if (!DesdeUnidades(bytes, texto)) return {};
    return texto;
}

QByteArray CodificarCp1252(const QString& texto) {
    QByteArray bytes;
    bytes.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c.isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            bytes += '?'; // one character outside the code page, written once
            ++i;
        } else if (c.isSurrogate()) {
            bytes += '?';
        } else {
            bytes += ByteCp1252(c.unicode());
        }
    }
    return bytes;
}

QString DecodificarCp1252(const QByteArray& bytes) {
    QString texto;
    texto.reserve(bytes.size());
    for (char b : bytes) {
        const quint8 u = quint8(b);
        if (u >= 0x80 && u <= 0x9F && kCp1252Altos[u - 0x80] != 0)
            texto += QChar(kCp1252Altos[u - 0x80]);
        else
            texto += QChar(u);
    }
    return texto;
}

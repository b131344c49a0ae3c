/*
 * Streams a workbook part through a byte-level state machine ahead of the XML reader. Pasar
 * detects UTF-16 on the first non-empty chunk and re-encodes every chunk to UTF-8. procesar copies
 * runs of text unchanged, holds an entity reference across chunk ends and rewrites it at its ";",
 * and hands every markup byte to marca. Both count each token in largo_ against tope_. All state
 * lives in the object, so chunks may split anywhere. Once falta_ is set, Pasar and Terminar return
 * nothing. Terminar, called last, flushes the decoder and any reference still held.
 */
#include "tariffs/TopesXml.h"
#include <QString>

namespace {

// Longest entity name followed before a reference is taken as not being one.
constexpr qsizetype kNombreEntidad = 256;

bool blanco(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes that end a name without being its ";": the reference is malformed and goes on as it is,
// for the reader to judge.
bool cortaNombre(char c) {
    return blanco(c) || c == '<' || c == '>' || c == '&' || c == '"' || c == '\'';
}

// XML's own entities and character references, which expand to one character.
bool entidadPropia(QByteArrayView nombre) {
    return nombre.startsWith('#') || nombre == "amp" || nombre == "lt" || nombre == "gt" ||
           nombre == "quot" || nombre == "apos";
}

} // namespace

void TopesXml::empezarTexto() {
    estado_ = Estado::Texto;
    largo_ = 0;
    conTexto_ = false;
}

QByteArray TopesXml::Pasar(QByteArrayView bloque) {
    QByteArray salida;
    if (falta_ != Falta::Ninguna) return salida;
    if (primero_ && !bloque.isEmpty()) {
        primero_ = false;
        // Past the chunk's end the value 0x100 is returned, which matches no byte, so a one-byte
        // chunk is never taken as UTF-16.
        const auto b = [&](qsizetype i) {
            return i < bloque.size() ? static_cast<unsigned char>(bloque[i]) : 0x100;
        };
        // Besides the byte-order marks, "<" followed by a zero byte is read as UTF-16LE, and a
        // zero byte followed by "<" as UTF-16BE.
        if ((b(0) == 0xFF && b(1) == 0xFE) || (b(0) == '<' && b(1) == 0)) {
            utf16_ = true;
            decodificador_ = QStringDecoder(QStringDecoder::Utf16LE);
        } else if ((b(0) == 0xFE && b(1) == 0xFF) || (b(0) == 0 && b(1) == '<')) {
            utf16_ = true;
            decodificador_ = QStringDecoder(QStringDecoder::Utf16BE);
        }
    }
    if (utf16_) {
        // The stateful decoder keeps a code unit split between chunks until the next call.
        const QByteArray utf8 = QString(decodificador_.decode(bloque)).toUtf8();
        procesar(utf8, salida);
    } else {
        procesar(bloque, salida);
    }
    return salida;
}

QByteArray TopesXml::Terminar() {
    QByteArray salida;
    if (falta_ != Falta::Ninguna) return salida;
    if (utf16_) procesar(QString(decodificador_.decode(QByteArrayView())).toUtf8(), salida);
    // A reference still open at the end is passed on as it was written, without its ";".
    if (estado_ == Estado::Referencia) salida += referencia_;
    referencia_.clear();
    return salida;
}

void TopesXml::procesar(QByteArrayView datos, QByteArray& salida) {
    salida.reserve(salida.size() + datos.size());
    const qsizetype n = datos.size();
    // Bytes from `desde` up to the current one go out later in one append, markup included.
    qsizetype desde = 0; // start of the bytes passed on as they are
    for (qsizetype i = 0; i < n;) {
        const char c = datos[i];
        if (estado_ == Estado::Texto) {
            // The "<" is not flushed: it stays in the pending run, and only the token count
            // restarts, with "<" as its first byte.
            if (c == '<') {
                estado_ = Estado::Apertura;
                largo_ = 1;
                ++i;
                continue;
            }
            // The text so far is flushed, and the reference is held in referencia_, which survives
            // a chunk end.
            if (c == '&') {
                salida.append(datos.sliced(desde, i - desde));
                desde = i + 1;
                referencia_ = QByteArray(1, '&');
                estado_ = Estado::Referencia;
            } else if (!blanco(c)) {
                conTexto_ = true;
            }
        } else if (estado_ == Estado::Referencia) {
            // An XML entity passes as written, such as "&amp;" or "&#65;". Any other becomes a
            // processing instruction: "&foo;" is passed as "<?vq-entidad foo?>".
            if (c == ';') {
                const QByteArrayView nombre = QByteArrayView(referencia_).sliced(1);
                if (entidadPropia(nombre)) {
                    salida += referencia_;
                    salida += ';';
                } else {
                    salida += "<?";
                    salida += kInstruccionEntidad;
                    salida += ' ';
                    salida += nombre;
                    salida += "?>";
                }
                referencia_.clear();
                desde = i + 1;
                estado_ = Estado::Texto;
                conTexto_ = true;
            } else if (cortaNombre(c) || referencia_.size() > kNombreEntidad) {
                // Not a reference: it goes on as it is and this byte is seen again as text.
                salida += referencia_;
                referencia_.clear();
                desde = i;
                estado_ = Estado::Texto;
                conTexto_ = true;
                continue;
            } else {
                referencia_ += c;
                desde = i + 1;
            }
        } else if (!marca(c)) {
            return;
        }
        // Every byte of text, reference or markup counts. When a token exceeds tope_, the fault
        // depends on the state, and nothing more of this chunk is passed.
        if (++largo_ > tope_) {
            if (estado_ == Estado::Texto || estado_ == Estado::Referencia)
                falta_ = conTexto_ ? Falta::TextoLargo : Falta::BlancosLargos;
            else
                falta_ = Falta::MarcaLarga;
            return;
        }
        ++i;
    }
    // While a reference is held, its bytes are in referencia_, not in the run.
    if (estado_ != Estado::Referencia) salida.append(datos.sliced(desde, n - desde));
}

bool TopesXml::marca(char c) {
    const auto fin = [&] {
        empezarTexto();
        // The ">" itself is counted in the text that follows it: one byte.
        largo_ = -1;
    };
    switch (estado_) {
    case Estado::Apertura:
        // Each markup token starts with no quote, no pending reference and no previous bytes.
        previo_[0] = previo_[1] = 0;
        comilla_ = 0;
        enReferenciaEtiqueta_ = false;
        if (c == '!') {
            prefijo_ = QByteArray(1, '!');
            estado_ = Estado::Exclamacion;
            return true;
        }
        if (c == '?') {
            estado_ = Estado::Instruccion;
            return true;
        }
        estado_ = Estado::Etiqueta;
        // The byte after "<" is read again as the tag's first, such as "/" or the name.
        return marca(c);
    case Estado::Exclamacion: {
        prefijo_ += c;
        const QByteArrayView comentario("!--"), cdata("![CDATA[");
        // prefijo_ grows until it is "!--" or "![CDATA[" or can no longer become either. For
        // "<!DOCTYPE", "!D" already fails both, so the state becomes Declaracion and "D" is
        // replayed.
        if (prefijo_ == comentario) {
            estado_ = Estado::Comentario;
        } else if (prefijo_ == cdata) {
            estado_ = Estado::CData;
        } else if (!comentario.startsWith(prefijo_) && !cdata.startsWith(prefijo_)) {
            // A declaration: what followed "<!" is read again as part of it.
            estado_ = Estado::Declaracion;
            corchetes_ = 0;
            const QByteArray resto = prefijo_.mid(1);
            for (char d : resto)
                if (estado_ == Estado::Declaracion && !marca(d)) return false;
        }
        return true;
    }
    case Estado::Etiqueta:
        // References are checked only inside a quoted value. In attr="&x;" the ";" gives
        // EntidadEnEtiqueta, while "&amp;" passes. A quote or a blank before the ";" abandons the
        // name.
        if (comilla_) {
            if (enReferenciaEtiqueta_) {
                if (c == ';') {
                    enReferenciaEtiqueta_ = false;
                    if (!entidadPropia(nombreEtiqueta_)) {
                        falta_ = Falta::EntidadEnEtiqueta;
                        return false;
                    }
                    return true;
                }
                if (cortaNombre(c) || nombreEtiqueta_.size() > kNombreEntidad)
                    enReferenciaEtiqueta_ = false;
                else
                    nombreEtiqueta_ += c;
            }
            if (c == comilla_) {
                comilla_ = 0;
            } else if (c == '&') {
                enReferenciaEtiqueta_ = true;
                nombreEtiqueta_.clear();
            }
            return true;
        }
        if (c == '"' || c == '\'') comilla_ = c;
        if (c == '>') fin();
        return true;
    case Estado::Declaracion:
        // Any "&" or "%" stops the part, inside quotes or not.
        if (c == '&' || c == '%') {
            falta_ = Falta::DeclaracionConEntidades;
            return false;
        }
        if (comilla_) {
            if (c == comilla_) comilla_ = 0;
            return true;
        }
        if (c == '"' || c == '\'') comilla_ = c;
        // The depth keeps a ">" within "[...]" from ending the declaration.
        if (c == '[') ++corchetes_;
        if (c == ']') --corchetes_;
        if (c == '>' && corchetes_ <= 0) fin();
        return true;
    case Estado::Comentario:
        // Bytes that open the token are not recorded in previo_, so "<!-->" is not closed by its
        // own ">"; "<!---->" is.
        if (c == '>' && previo_[0] == '-' && previo_[1] == '-') {
            fin();
            return true;
        }
        break;
    case Estado::CData:
        if (c == '>' && previo_[0] == ']' && previo_[1] == ']') {
            fin();
            return true;
        }
        break;
    case Estado::Instruccion:
        // Likewise "<?>" does not close, as the "?" after "<" is not recorded.
        if (c == '>' && previo_[1] == '?') {
            fin();
            return true;
        }
        break;
    case Estado::Texto:
    case Estado::Referencia:
        break;
    }
    // previo_ holds the token's last two bytes, the older one first.
    previo_[0] = previo_[1];
    previo_[1] = c;
    return true;
}

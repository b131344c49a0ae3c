#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QStringDecoder>

// A guard between a part of a workbook and the XML stream reader. The reader holds a whole token
// (a text between two tags, a tag, a comment, a declaration) before it gives it, however long: a
// part of a few megabytes can carry gigabytes of blanks between two rows. The guard passes the
// part's bytes on, chunk after chunk, and stops it when:
//  - a token passes `tope` bytes (TextoLargo for a text with something besides blanks,
//    BlancosLargos for a run of blanks only, MarcaLarga for anything between "<" and ">");
//  - a tag refers to an entity other than XML's own (&amp; &lt; &gt; &quot; &apos; and character
//    references): the reader would expand it into the attribute;
//  - the document type declaration refers to entities ("&" or "%" inside it): declarations that
//    expand into one another are how a few bytes become gigabytes.
// Entities are never expanded in a text either: each reference to an entity other than XML's own
// becomes the processing instruction <?vq-entidad NOMBRE?>, so the reader resolves nothing (not a
// file of the machine, not a declared text) and whoever reads the cell learns it used one.
// A part in UTF-16 (by its byte-order mark or its first characters) is passed on in UTF-8:
// `Utf16` tells the caller to give the reader text rather than bytes, so that the reader does not
// believe the declaration's encoding.
class TopesXml {
public:
    enum class Falta {
        Ninguna,
        TextoLargo,
        BlancosLargos,
        MarcaLarga,
        EntidadEnEtiqueta,
        DeclaracionConEntidades
    };

    explicit TopesXml(qsizetype tope) : tope_(tope) {}

    // The bytes of the next chunk for the reader. After a fault nothing more is passed and
    // `falta` tells which one stopped the part.
    QByteArray Pasar(QByteArrayView bloque);
    // At the end of the part: what was held back (a reference left unfinished).
    QByteArray Terminar();

    Falta falta() const { return falta_; }
    bool Utf16() const { return utf16_; }

    // The processing instruction's target that stands for an entity reference.
    static constexpr const char* kInstruccionEntidad = "vq-entidad";

private:
    enum class Estado {
        Texto,
        Referencia,
        Apertura,
        Exclamacion,
        Etiqueta,
        Comentario,
        CData,
        Declaracion,
        Instruccion
    };
    void procesar(QByteArrayView datos, QByteArray& salida);
    // One byte of markup (every state but Texto and Referencia); false on a fault.
    bool marca(char c);
    void empezarTexto();

    qsizetype tope_;
    Estado estado_ = Estado::Texto;
    Falta falta_ = Falta::Ninguna;
    qsizetype largo_ = 0;   // bytes of the current token
    bool conTexto_ = false; // the current text holds something besides blanks
    char comilla_ = 0;      // the quote a tag's or a declaration's value is in
    int corchetes_ = 0;     // depth of "[" in a declaration
    char previo_[2] = {0, 0};
    QByteArray prefijo_;    // after "<!": enough to tell a comment, a CDATA or a declaration
    QByteArray referencia_; // "&name" of a text, held until its ";"
    bool enReferenciaEtiqueta_ = false;
    QByteArray nombreEtiqueta_; // name of a reference inside a tag's value
    bool primero_ = true;
    bool utf16_ = false;
    QStringDecoder decodificador_;
};

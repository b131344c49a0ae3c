/*
 * Reads a spreadsheet row by row and hands each row that has anything to the caller's
 * FilaPlanilla, as cells with their column from 0, their text and any problem that kept them from
 * being read, while polling ControlLectura for cancellation and storing progress. For .xlsx and
 * .xlsm, partesLibro finds the first sheet and the shared strings, textosCompartidos loads those
 * strings and leerHoja streams the sheet; every part goes through ParteXml, and any failure is
 * thrown as ErrorLibro and turned into the result's error by leerXlsx. For .csv and .txt, the
 * whole file is decoded, its separator guessed and PartirRegistros splits it.
 */
#include "tariffs/LecturaPlanilla.h"
#include "platform/Citas.h"
#include "platform/NumeroTecleado.h"
#include "tariffs/TopesXml.h"
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <memory>
#include <zip.h>

namespace {

// Bytes taken from a compressed part at each read (256 KiB); the XML reader never holds more than
// this plus what it has not consumed.
constexpr qint64 kBloque = 256 * 1024;
// A part decompressed may not pass this.
constexpr qint64 kTopeParte = qint64(1) << 30;
// Nothing between two tags, and no tag, may pass this (TopesXml).
constexpr qsizetype kTopeToken = 1 << 20;
// The shared strings are kept in memory: their characters and their number are bounded.
constexpr qsizetype kTopeCaracteresCompartidos = qsizetype(64) << 20;
// 64 Mi characters and 16 Mi strings; both are checked after each string is added.
constexpr qsizetype kTopeTextosCompartidos = qsizetype(16) << 20;
// The last row of a spreadsheet.
constexpr int kMaximoFilas = 1048576;
// A .csv file is read whole: it may not pass this.
constexpr qint64 kTopeCsv = qint64(256) << 20;

// True only when a flag was given and it is set. The relaxed load is enough because the flag is
// only polled between steps.
bool cancelada(const ControlLectura& c) {
    return c.cancelar && c.cancelar->load(std::memory_order_relaxed);
}

// Stores progress in thousandths, capped at 1000: 300 bytes of 1200 give 250. Nothing is stored
// when there is no counter or no known total, as for a part whose size is not declared.
void avanzar(const ControlLectura& c, qint64 hecho, qint64 total) {
    if (!c.avance || total <= 0) return;
    c.avance->store(static_cast<int>(std::min<qint64>(1000, hecho * 1000 / total)),
                    std::memory_order_relaxed);
}

// "la celda C7 tiene un texto demasiado largo: …"
QString textoDemasiadoLargo(const QString& lugar) {
    return lugar +
           QStringLiteral(" tiene un texto demasiado largo: una celda de planilla lleva a "
                          "lo más ") +
           CifraAgrupada(kMaximoCaracteresCelda) + QStringLiteral(" caracteres");
}

// ---------------------------------------------------------------------------------------------
// .xlsx

struct CierreZip {
    // zip_discard closes the archive without writing anything back to it.
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct CierreArchivoZip {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, CierreZip>;
using ArchivoZip = std::unique_ptr<zip_file_t, CierreArchivoZip>;

// Thrown anywhere in the .xlsx reading and caught only in leerXlsx. It is thrown with an empty
// text on cancellation; leerXlsx then checks the flag rather than showing that text.
class ErrorLibro {
public:
    QString texto;
};

// One part of the container fed to an XML stream reader in chunks, through TopesXml.
class ParteXml {
public:
    // The part is found by name ignoring case. A declared size over kTopeParte is refused before
    // anything is decompressed. An undeclared size leaves total_ at 0, so no progress is reported
    // for that part.
    ParteXml(zip_t* z, const QString& nombre, const ControlLectura& control, bool informar)
        : control_(control), informar_(informar), topes_(kTopeToken), nombre_(nombre) {
        const QByteArray n = nombre.toUtf8();
        const zip_int64_t i = zip_name_locate(z, n.constData(), ZIP_FL_NOCASE);
        if (i < 0) throw ErrorLibro{QStringLiteral("falta la parte ") + nombre};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE)) {
            if (st.size > static_cast<zip_uint64_t>(kTopeParte)) throw ErrorLibro{demasiado()};
            total_ = static_cast<qint64>(st.size);
        }
        archivo_.reset(zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0));
        if (!archivo_)
            throw ErrorLibro{QStringLiteral("no se pudo abrir la parte ") + nombre +
                             QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(z))};
    }

    // Callers read the name, attributes and text of the current token from here after each call to
    // siguiente.
    QXmlStreamReader xml;
    // Where the reading is, for the message of a text too long ("la celda C7"); empty outside
    // a cell or a shared string.
    QString lugar;

    // The next token; at the end of the data read so far, more is read. Throws on a damaged part.
    QXmlStreamReader::TokenType siguiente() {
        // Data is fed incrementally, so when the data given so far runs out, readNext returns
        // Invalid with PrematureEndOfDocumentError; that is the cue to read another chunk.
        // Counting the open elements is what tells a finished part from one that merely ran out of
        // data.
        for (;;) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t == QXmlStreamReader::StartElement) {
                ++profundidad_;
                raiz_ = true;
            } else if (t == QXmlStreamReader::EndElement) {
                --profundidad_;
            }
            if (t != QXmlStreamReader::Invalid) return t;
            // All the data read and the root element closed: the part is complete.
            if (fin_ && raiz_ && profundidad_ == 0) return QXmlStreamReader::EndDocument;
            // A premature end once all the data has been given means a truncated part; any other
            // error means malformed XML.
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || fin_)
                throw ErrorLibro{QStringLiteral("la parte ") + nombre_ +
                                 QStringLiteral(" no es XML válido (") + xml.errorString() +
                                 QLatin1Char(')')};
            // After leer, the loop asks the reader again. leer also throws on cancellation, so a
            // long part stops between chunks.
            leer();
        }
    }

    // The entity an entity's processing instruction stands for; empty for any other token.
    QString entidad() const {
        // The guard marks an entity with a processing instruction whose target is
        // TopesXml::kInstruccionEntidad; the instruction's trimmed data is returned.
        if (xml.tokenType() != QXmlStreamReader::ProcessingInstruction ||
            xml.processingInstructionTarget() != QLatin1String(TopesXml::kInstruccionEntidad))
            return QString();
        return xml.processingInstructionData().trimmed().toString();
    }

private:
    // kTopeParte >> 20 gives the cap in MB: 1024.
    QString demasiado() const {
        return QStringLiteral("la parte ") + nombre_ + QStringLiteral(" pasa de ") +
               CifraAgrupada(kTopeParte >> 20) +
               QStringLiteral(" MB descomprimida, más de lo que lleva una planilla");
    }

    // Turns the guard's failure into a message. A text that is too long names the current cell or
    // shared string when there is one, and otherwise the part.
    QString falta() const {
        const QString parte = QStringLiteral("la parte ") + nombre_;
        const QString tope = CifraAgrupada(kTopeToken);
        switch (topes_.falta()) {
        case TopesXml::Falta::TextoLargo:
            return textoDemasiadoLargo(lugar.isEmpty() ? parte : lugar);
        case TopesXml::Falta::BlancosLargos:
            return parte + QStringLiteral(" tiene más de ") + tope +
                   QStringLiteral(" blancos seguidos: el libro está dañado");
        case TopesXml::Falta::MarcaLarga:
            return parte + QStringLiteral(" tiene una etiqueta de más de ") + tope +
                   QStringLiteral(" bytes: el libro está dañado");
        case TopesXml::Falta::EntidadEnEtiqueta:
            return parte + QStringLiteral(" usa una entidad dentro de una etiqueta: el libro "
                                          "está dañado");
        case TopesXml::Falta::DeclaracionConEntidades:
            return parte + QStringLiteral(" declara entidades que remiten a otras (DOCTYPE): el "
                                          "libro no se lee");
        case TopesXml::Falta::Ninguna:
            break;
        }
        return QString();
    }

    void alimentar(const QByteArray& datos) {
        // A part in UTF-16 comes out of the guard in UTF-8: given as text, the reader does not
        // follow the encoding its declaration names.
        if (topes_.Utf16())
            xml.addData(QString::fromUtf8(datos));
        else
            xml.addData(datos);
    }

    // The order matters: cancellation is checked before each read, the byte count is checked
    // against the cap before any progress or parsing, and the guard's verdict is checked before
    // its output reaches the reader, so rejected bytes are never parsed.
    void leer() {
        if (cancelada(control_)) throw ErrorLibro{};
        QByteArray bloque(kBloque, Qt::Uninitialized);
        const zip_int64_t n = zip_fread(archivo_.get(), bloque.data(), kBloque);
        if (n < 0) throw ErrorLibro{QStringLiteral("no se pudo descomprimir la parte ") + nombre_};
        // At the end of the data, the guard is flushed with Terminar, because it may still hold
        // bytes it had kept back from earlier chunks.
        if (n == 0) {
            fin_ = true;
            alimentar(topes_.Terminar());
            // An empty chunk lets the reader see the end of the data.
            xml.addData(QByteArray());
            return;
        }
        bloque.truncate(static_cast<qsizetype>(n));
        leidos_ += n;
        if (leidos_ > kTopeParte) throw ErrorLibro{demasiado()};
        if (informar_) avanzar(control_, leidos_, total_);
        const QByteArray pasado = topes_.Pasar(bloque);
        if (topes_.falta() != TopesXml::Falta::Ninguna) throw ErrorLibro{falta()};
        alimentar(pasado);
    }

    // Owns the open part; zip_fclose runs when ParteXml goes away, including when it is left by an
    // exception.
    ArchivoZip archivo_;
    ControlLectura control_;
    bool informar_ = false;
    TopesXml topes_;
    bool fin_ = false;
    bool raiz_ = false;
    // The depth of the open elements, kept in step by siguiente; it is 0 again only when the root
    // element closes.
    int profundidad_ = 0;
    // Decompressed bytes so far. Progress and the size cap use this count, not the declared size.
    qint64 leidos_ = 0;
    qint64 total_ = 0;
    QString nombre_;
};

// A string item read: its text, or why it cannot be read.
struct TextoLeido {
    QString texto;
    QString problema;
};

QString problemaEntidad(const QString& nombre) {
    return QStringLiteral("usa la entidad ") + CitaCelda(nombre) +
           QStringLiteral(", que no se lee");
}

// The text of a string item (<si> of the shared strings, <is> of an inline string): every <t>,
// rich-text runs joined, phonetic runs (<rPh>) left out. Called on the item's start element;
// returns after its end element.
TextoLeido textoItem(ParteXml& p) {
    // The depth starts at 1 for the item's start element, which the caller has already read.
    // fonetica counts nested <rPh> elements, so a <t> inside a phonetic run adds nothing. Only the
    // first entity found inside a <t> is recorded.
    TextoLeido r;
    int profundidad = 1, fonetica = 0;
    bool enT = false;
    while (profundidad > 0) {
        switch (p.siguiente()) {
        case QXmlStreamReader::StartElement:
            ++profundidad;
            if (p.xml.name() == QLatin1String("rPh")) ++fonetica;
            if (p.xml.name() == QLatin1String("t") && fonetica == 0) enT = true;
            break;
        case QXmlStreamReader::EndElement:
            --profundidad;
            if (p.xml.name() == QLatin1String("rPh")) --fonetica;
            if (p.xml.name() == QLatin1String("t")) enT = false;
            break;
        case QXmlStreamReader::Characters:
            if (enT) {
                // The length cap is checked after each text token, so a single item cannot grow
                // past kMaximoCaracteresCelda before the throw.
                r.texto += p.xml.text();
                if (r.texto.size() > kMaximoCaracteresCelda)
                    throw ErrorLibro{textoDemasiadoLargo(p.lugar)};
            }
            break;
        case QXmlStreamReader::ProcessingInstruction:
            if (const QString e = p.entidad(); !e.isEmpty() && enT && r.problema.isEmpty())
                r.problema = problemaEntidad(e);
            break;
        // The part ended inside an item, so the item can never be completed.
        case QXmlStreamReader::EndDocument:
            throw ErrorLibro{QStringLiteral("un texto de la planilla está incompleto")};
        default:
            break;
        }
    }
    return r;
}

// The shared strings, one after another in one text, and those that cannot be read.
struct TextosCompartidos {
    QString textos;
    std::vector<qsizetype> fines; // end of each string in `textos`
    QHash<qsizetype, QString> problemas;

    qsizetype cantidad() const { return static_cast<qsizetype>(fines.size()); }
    QString texto(qsizetype i) const {
        const qsizetype desde = i > 0 ? fines[static_cast<size_t>(i - 1)] : 0;
        return textos.mid(desde, fines[static_cast<size_t>(i)] - desde);
    }
};

// An empty name means the workbook has no shared strings: the list stays empty, and any cell that
// refers to one is reported by leerCelda. Each <si> takes the next index even when it cannot be
// read, so the indexes stay in step with the workbook. Its problem is kept under that index.
TextosCompartidos textosCompartidos(zip_t* z, const QString& nombre,
                                    const ControlLectura& control) {
    TextosCompartidos r;
    if (nombre.isEmpty()) return r;
    ParteXml p(z, nombre, control, false);
    for (;;) {
        const QXmlStreamReader::TokenType t = p.siguiente();
        if (t == QXmlStreamReader::EndDocument) break;
        if (t != QXmlStreamReader::StartElement || p.xml.name() != QLatin1String("si")) continue;
        if (cancelada(control)) throw ErrorLibro{};
        // The index of the item about to be read, used both in the message that names it and as
        // the key of its problem.
        const qsizetype i = r.cantidad();
        p.lugar = QStringLiteral("el texto compartido número ") + QString::number(i) +
                  QStringLiteral(" del libro");
        const TextoLeido leido = textoItem(p);
        p.lugar.clear();
        if (!leido.problema.isEmpty()) r.problemas.insert(i, leido.problema);
        r.textos += leido.texto;
        r.fines.push_back(r.textos.size());
        if (r.textos.size() > kTopeCaracteresCompartidos || r.cantidad() > kTopeTextosCompartidos)
            throw ErrorLibro{QStringLiteral("los textos compartidos del libro pasan de ") +
                             CifraAgrupada(kTopeCaracteresCompartidos) +
                             QStringLiteral(" caracteres o de ") +
                             CifraAgrupada(kTopeTextosCompartidos) +
                             QStringLiteral(" textos: es más de lo que se importa")};
    }
    return r;
}

// Parts named by the workbook: the first sheet and the shared strings.
struct PartesLibro {
    QString hoja;
    QString textos;
};

// "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/sharedStrings.xml" becomes
// "xl/sharedStrings.xml"; "xl/./x" becomes "xl/x".
QString rutaParte(const QString& destino) {
    // Targets are relative to xl/ unless they begin with "/".
    if (destino.startsWith(QLatin1Char('/'))) return destino.mid(1);
    QString r = QStringLiteral("xl/") + destino;
    r.replace(QStringLiteral("/./"), QStringLiteral("/"));
    return r;
}

// Only the first <sheet> of workbook.xml counts. Its attribute with the local name "id" (the
// relationship id) is then looked up among the Relationship elements of the workbook's rels. The
// shared strings are found by a Type ending in "/sharedStrings". The inner block closes
// workbook.xml before the rels part is opened.
PartesLibro partesLibro(zip_t* z, const ControlLectura& control) {
    PartesLibro r;
    QString idHoja;
    {
        ParteXml libro(z, QStringLiteral("xl/workbook.xml"), control, false);
        for (QXmlStreamReader::TokenType t = libro.siguiente(); t != QXmlStreamReader::EndDocument;
             t = libro.siguiente())
            if (t == QXmlStreamReader::StartElement && libro.xml.name() == QLatin1String("sheet")) {
                for (const QXmlStreamAttribute& a : libro.xml.attributes())
                    if (a.name() == QLatin1String("id")) idHoja = a.value().toString();
                break;
            }
    }
    if (idHoja.isEmpty()) throw ErrorLibro{QStringLiteral("el libro no tiene hojas")};
    ParteXml rel(z, QStringLiteral("xl/_rels/workbook.xml.rels"), control, false);
    for (QXmlStreamReader::TokenType t = rel.siguiente(); t != QXmlStreamReader::EndDocument;
         t = rel.siguiente()) {
        if (t != QXmlStreamReader::StartElement || rel.xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes a = rel.xml.attributes();
        const QString destino = a.value(QLatin1String("Target")).toString();
        if (a.value(QLatin1String("Id")) == idHoja) r.hoja = rutaParte(destino);
        if (a.value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
            r.textos = rutaParte(destino);
    }
    if (r.hoja.isEmpty()) throw ErrorLibro{QStringLiteral("no se encontró la primera hoja")};
    return r;
}

// Column (from 0) of a cell reference such as "AB12": -1 when it has no letters, kMaximoColumnas
// or more when it is beyond the last column.
int columnaDeReferencia(QStringView ref) {
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size(); ++i) {
        const char16_t u = ref[i].unicode();
        const int letra = u >= u'A' && u <= u'Z'   ? u - u'A' + 1
                          : u >= u'a' && u <= u'z' ? u - u'a' + 1
                                                   : 0;
        if (letra == 0) break;
        c = c * 26 + letra;
        if (c > kMaximoColumnas) return kMaximoColumnas;
    }
    return i == 0 ? -1 : c - 1;
}

// The content of a cell: its value (<v>) or inline string (<is>), up to its end element, and
// what the cell is once its type (`t`) is applied.
TextoLeido leerCelda(ParteXml& p, const QString& tipo, const TextosCompartidos& compartidos) {
    TextoLeido r;
    bool enV = false, conValor = false, conFormula = false;
    for (int profundidad = 1; profundidad > 0;) {
        const QXmlStreamReader::TokenType u = p.siguiente();
        if (u == QXmlStreamReader::EndDocument)
            throw ErrorLibro{QStringLiteral("la hoja está incompleta")};
        if (u == QXmlStreamReader::StartElement) {
            if (p.xml.name() == QLatin1String("is")) {
                r = textoItem(p);
                conValor = true;
                continue;
            }
            ++profundidad;
            // Each start element sets the flag again and each end element clears it, so only
            // characters that sit directly inside <v> are collected.
            enV = p.xml.name() == QLatin1String("v");
            conValor = conValor || enV;
            conFormula = conFormula || p.xml.name() == QLatin1String("f");
        } else if (u == QXmlStreamReader::EndElement) {
            --profundidad;
            enV = false;
        } else if (u == QXmlStreamReader::Characters && enV) {
            r.texto += p.xml.text();
            if (r.texto.size() > kMaximoCaracteresCelda)
                throw ErrorLibro{textoDemasiadoLargo(p.lugar)};
        } else if (u == QXmlStreamReader::ProcessingInstruction && enV) {
            if (const QString e = p.entidad(); !e.isEmpty() && r.problema.isEmpty())
                r.problema = problemaEntidad(e);
        }
    }
    if (!r.problema.isEmpty()) return r;
    if (conFormula && !conValor) {
        r.problema = QStringLiteral("es una fórmula guardada sin su resultado (ábrala y "
                                    "guárdela con su programa de planillas)");
        return r;
    }
    // A boolean holds 0 or 1; "0" is named FALSO and anything else VERDADERO, and the text is
    // dropped so the cell is not taken as a number.
    if (tipo == QLatin1String("b") && !r.texto.trimmed().isEmpty()) {
        r.problema = QStringLiteral("es un valor lógico (") +
                     (r.texto.trimmed() == QLatin1String("0") ? QStringLiteral("FALSO")
                                                              : QStringLiteral("VERDADERO")) +
                     QStringLiteral("), no un número");
        r.texto.clear();
    } else if (tipo == QLatin1String("s") && conValor) {
        bool ok = false;
        // The index must parse, must not be negative and must be below the number of strings.
        // Otherwise the cell is reported instead of reading outside the list.
        const qsizetype i = r.texto.trimmed().toLongLong(&ok);
        if (!ok || i < 0 || i >= compartidos.cantidad()) {
            r.problema = QStringLiteral("remite al texto compartido ") +
                         CitaCelda(r.texto.trimmed()) + QStringLiteral(", que el libro no tiene");
            r.texto.clear();
        } else if (const auto m = compartidos.problemas.constFind(i);
                   m != compartidos.problemas.constEnd()) {
            r.problema = m.value();
            r.texto.clear();
        } else {
            r.texto = compartidos.texto(i);
        }
    } else if (tipo.isEmpty() || tipo == QLatin1String("n")) {
        // A number cell holds the plain form ("1.125"): given as the clerk would type it.
        r.texto = NumeroComunComoTecleado(r.texto);
    }
    return r;
}

// Cells are collected from <row> to </row> and handed on at the row's end, and only when there are
// any. A row without a usable r attribute takes the previous row's number plus one. A cell without
// a reference follows the previous cell, or takes column 0 when it is the first. Cancellation is
// checked after each row.
void leerHoja(zip_t* z, const PartesLibro& partes, const TextosCompartidos& compartidos,
              const FilaPlanilla& emitir, const ControlLectura& control) {
    ParteXml p(z, partes.hoja, control, true);
    int numeroFila = 0;
    CeldasFila celdas;
    bool enFila = false, enOrden = true;
    const auto danado = [](const QString& que) {
        return ErrorLibro{que + QStringLiteral(": el libro está dañado")};
    };
    for (;;) {
        const QXmlStreamReader::TokenType t = p.siguiente();
        if (t == QXmlStreamReader::EndDocument) break;
        if (t == QXmlStreamReader::EndElement && p.xml.name() == QLatin1String("row")) {
            // An equal or smaller column than the previous cell clears enOrden, so duplicates go
            // through here too. The sort is stable, so among cells of the same column the last one
            // read is the one kept.
            if (!enOrden) {
                // Cells out of order: in column order, the last of a repeated column kept.
                std::stable_sort(celdas.begin(), celdas.end(),
                                 [](const CeldaPlanilla& a, const CeldaPlanilla& b) {
                                     return a.columna < b.columna;
                                 });
                CeldasFila unicas;
                for (CeldaPlanilla& c : celdas) {
                    if (!unicas.empty() && unicas.back().columna == c.columna)
                        unicas.back() = std::move(c);
                    else
                        unicas.push_back(std::move(c));
                }
                celdas = std::move(unicas);
            }
            if (!celdas.empty()) emitir(numeroFila, celdas);
            enFila = false;
            if (cancelada(control)) throw ErrorLibro{};
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        if (p.xml.name() == QLatin1String("row")) {
            const QStringView r = p.xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const qint64 n = r.toLongLong(&ok);
            // The number is checked while it is still 64-bit, before it is narrowed to int.
            if (ok && n > kMaximoFilas)
                throw danado(QStringLiteral("la fila ") + CitaCelda(r.toString()) +
                             QStringLiteral(" está más allá de la última de una planilla (") +
                             CifraAgrupada(kMaximoFilas) + QLatin1Char(')'));
            numeroFila = ok && n > 0 ? static_cast<int>(n) : numeroFila + 1;
            if (numeroFila > kMaximoFilas)
                throw danado(QStringLiteral("la hoja tiene más filas que una planilla (") +
                             CifraAgrupada(kMaximoFilas) + QLatin1Char(')'));
            celdas.clear();
            enFila = true;
            enOrden = true;
            continue;
        }
        // A <c> outside a <row> is ignored.
        if (p.xml.name() != QLatin1String("c") || !enFila) continue;
        const QXmlStreamAttributes a = p.xml.attributes();
        const QStringView referencia = a.value(QLatin1String("r"));
        int columna = columnaDeReferencia(referencia);
        if (columna >= kMaximoColumnas)
            throw danado(QStringLiteral("la celda ") + CitaCelda(referencia.toString()) +
                         QStringLiteral(" está más allá de la última columna de una planilla "
                                        "(XFD)"));
        // The second check below catches an implied column past the last one, such as a cell after
        // one in the last column.
        if (columna < 0) columna = celdas.empty() ? 0 : celdas.back().columna + 1;
        if (columna >= kMaximoColumnas)
            throw danado(QStringLiteral("la fila ") + QString::number(numeroFila) +
                         QStringLiteral(" tiene más columnas que una planilla"));
        const QString tipo = a.value(QLatin1String("t")).toString();
        p.lugar =
            QStringLiteral("la celda ") + LetraColumna(columna + 1) + QString::number(numeroFila);
        TextoLeido leido = leerCelda(p, tipo, compartidos);
        p.lugar.clear();
        // Cells with neither text nor a problem are left out, before the order check, so they
        // never mark a row as out of order.
        if (leido.texto.isEmpty() && leido.problema.isEmpty()) continue;
        if (!celdas.empty() && celdas.back().columna >= columna) enOrden = false;
        celdas.push_back({columna, std::move(leido.texto), std::move(leido.problema)});
    }
}

// The shared strings are loaded before the sheet because its cells refer to them by index. A
// failure to open the archive is reported through the zip error code.
ResultadoLectura leerXlsx(const QString& ruta, const FilaPlanilla& fila,
                          const ControlLectura& control) {
    ResultadoLectura r;
    int codigo = 0;
    Zip z(zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &codigo));
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        r.error = QStringLiteral("no es un libro .xlsx (") +
                  QString::fromLocal8Bit(zip_error_strerror(&e)) + QLatin1Char(')');
        zip_error_fini(&e);
        return r;
    }
    try {
        const PartesLibro partes = partesLibro(z.get(), control);
        const TextosCompartidos compartidos = textosCompartidos(z.get(), partes.textos, control);
        leerHoja(z.get(), partes, compartidos, fila, control);
        r.leida = true;
    } catch (const ErrorLibro& e) {
        // A cancellation is reported through the flag alone, with no error text, whatever
        // ErrorLibro carried.
        r.cancelada = cancelada(control);
        if (!r.cancelada) r.error = e.texto;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// .csv

QString decodificar(const QByteArray& bytes) {
    // A UTF-8 byte order mark is dropped and the rest is decoded as strict UTF-8. Any invalid
    // sequence, such as a lone 0xE9, sends the whole file to the Latin-1 reading below, where 0xE9
    // is 'é'.
    QByteArrayView datos(bytes);
    if (datos.startsWith("\xEF\xBB\xBF")) datos = datos.sliced(3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(datos);
    if (!utf8.hasError()) return texto;
    // Not UTF-8: the Windows code page spreadsheets in Spanish save with (as Latin-1, plus the
    // characters of 0x80-0x9F that matter here).
    QString r = QString::fromLatin1(datos);
    for (QChar& c : r)
        if (c.unicode() == 0x80) c = QChar(0x20AC);
    return r;
}

// Counts ';', ',' and tab outside quotes in the first line that has any of them; a doubled quote
// toggles twice and so changes nothing. A tab wins only when it is strictly the most frequent, and
// a tie between comma and semicolon gives ';'. For example, "a;b,c" gives ';'.
QChar separadorCsv(const QString& texto) {
    int puntoYComa = 0, coma = 0, tab = 0;
    bool comillas = false;
    for (QChar c : texto) {
        if (c == u'"') comillas = !comillas;
        if (comillas) continue;
        if (c == u'\n' || c == u'\r') {
            if (puntoYComa + coma + tab > 0) break;
            continue;
        }
        if (c == u';') ++puntoYComa;
        if (c == u',') ++coma;
        if (c == u'\t') ++tab;
    }
    if (tab > puntoYComa && tab > coma) return QLatin1Char('\t');
    return coma > puntoYComa ? QLatin1Char(',') : QLatin1Char(';');
}

ResultadoLectura leerCsv(const QString& ruta, const FilaPlanilla& fila,
                         const ControlLectura& control) {
    ResultadoLectura r;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) {
        r.error = f.errorString();
        return r;
    }
    // The size is checked before readAll, because the whole file is held in memory together with
    // its decoded text.
    if (f.size() > kTopeCsv) {
        r.error = QStringLiteral("el archivo pasa de ") + CifraAgrupada(kTopeCsv >> 20) +
                  QStringLiteral(" MB, más de lo que se importa");
        return r;
    }
    const QString texto = decodificar(f.readAll());
    f.close();
    int numero = 0;
    CeldasFila celdas;
    const FinParticion fin = PartirRegistros(
        texto, separadorCsv(texto),
        [&](QStringList registro) {
            // Every record is counted, empty ones too, so the row numbers follow the records of
            // the file.
            ++numero;
            // After an error, the remaining records are only counted: no further rows are handed
            // on.
            if (!r.error.isEmpty()) return;
            celdas.clear();
            for (qsizetype c = 0; c < registro.size(); ++c) {
                // Empty cells are skipped, so a row only fails the column cap when it has a
                // non-empty cell past it.
                if (registro.at(c).isEmpty()) continue;
                if (c >= kMaximoColumnas) {
                    r.error = QStringLiteral("la fila ") + QString::number(numero) +
                              QStringLiteral(" tiene más columnas que una planilla (") +
                              CifraAgrupada(kMaximoColumnas) + QLatin1Char(')');
                    return;
                }
                celdas.push_back({static_cast<int>(c), std::move(registro[c]), QString()});
            }
            if (!celdas.empty()) fila(numero, celdas);
        },
        control);
    // Both positions are counted from 0: the record becomes the row number with + 1, and the cell
    // becomes LetraColumna's column, which counts from 1.
    if (fin.registroLargo >= 0)
        r.error =
            textoDemasiadoLargo(QStringLiteral("la celda ") + LetraColumna(fin.celdaLarga + 1) +
                                QString::number(fin.registroLargo + 1));
    r.cancelada = fin.cancelada;
    r.leida = fin.completa() && r.error.isEmpty();
    return r;
}

} // namespace

// A quote opens a quoted cell only at the cell's start. Inside one, a doubled quote stands for one
// quote, and separators and line ends are kept as text. After the closing quote, further
// characters join the same cell, so "ab"c gives abc. "\r\n", "\r" and "\n" each end a record. Each
// cell is capped at kMaximoCaracteresCelda; the first record and cell that pass it are recorded
// and splitting stops there.
FinParticion PartirRegistros(QStringView texto, QChar separador,
                             const std::function<void(QStringList)>& registro,
                             const ControlLectura& control) {
    FinParticion fin;
    QStringList celdas;
    QString celda;
    qsizetype registros = 0;
    bool comillas = false;
    const qsizetype n = texto.size();
    const auto agregar = [&](QChar c) {
        celda += c;
        if (celda.size() <= kMaximoCaracteresCelda) return true;
        fin.registroLargo = registros;
        fin.celdaLarga = static_cast<int>(celdas.size());
        return false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        // Cancellation and progress are polled every 65,536 characters, not on each one.
        if ((i & 0xFFFF) == 0) {
            if (cancelada(control)) {
                fin.cancelada = true;
                return fin;
            }
            avanzar(control, i, n);
        }
        const QChar c = texto[i];
        if (comillas) {
            if (c != u'"') {
                if (!agregar(c)) return fin;
            } else if (i + 1 < n && texto[i + 1] == u'"') {
                if (!agregar(c)) return fin;
                ++i;
            } else {
                comillas = false;
            }
            continue;
        }
        if (c == u'"' && celda.isEmpty()) {
            comillas = true;
        } else if (c == separador) {
            celdas << celda;
            celda.clear();
        } else if (c == u'\r' || c == u'\n') {
            // "\r\n" counts as a single line end, so it does not produce an empty record.
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n') ++i;
            celdas << celda;
            celda.clear();
            registro(std::move(celdas));
            celdas.clear();
            ++registros;
            // Also checked after each record, since the caller's work per record may be slow.
            if (cancelada(control)) {
                fin.cancelada = true;
                return fin;
            }
        } else if (!agregar(c)) {
            return fin;
        }
    }
    // The last record, unless the text ended with a line end.
    if (!celdas.isEmpty() || !celda.isEmpty() ||
        (n > 0 && texto[n - 1] != u'\n' && texto[n - 1] != u'\r')) {
        // A text that ends in a line end adds no empty record, and an empty text gives none. A
        // trailing separator ("a\n;") still gives a record of two empty cells.
        celdas << celda;
        registro(std::move(celdas));
    }
    avanzar(control, n, n);
    return fin;
}

// The column counts from 1 and uses bijective base 26: 28 gives 'B' from (27 % 26), then 1 gives
// 'A', so "AB"; 26 gives "Z". A column of 0 or less gives an empty text.
QString LetraColumna(int columna) {
    QString r;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        r.prepend(QChar(u'A' + (c - 1) % 26));
    return r;
}

// The reader is chosen by the extension, ignoring case. A path that does not exist passes the
// first check, and the reader then reports that it cannot open it. On success the progress is set
// to 1000.
ResultadoLectura LeerPlanilla(const QString& ruta, const FilaPlanilla& fila,
                              ControlLectura control) {
    const QFileInfo info(ruta);
    const QString extension = info.suffix().toLower();
    ResultadoLectura r;
    // A device or a pipe would hold the reading for as long as it gives data.
    if (info.exists() && !info.isFile()) {
        r.error = QStringLiteral("no es un archivo común");
        return r;
    }
    if (extension == QLatin1String("xlsx") || extension == QLatin1String("xlsm"))
        r = leerXlsx(ruta, fila, control);
    else if (extension == QLatin1String("csv") || extension == QLatin1String("txt"))
        r = leerCsv(ruta, fila, control);
    else
        r.error = QStringLiteral("solo se leen libros .xlsx y archivos .csv");
    if (r.leida) avanzar(control, 1, 1);
    return r;
}

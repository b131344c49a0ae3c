#include "tariffs/LecturaPlanilla.h"
#include "platform/NumeroTecleado.h"
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <memory>
#include <zip.h>

namespace {

constexpr qint64 kBloque = 256 * 1024;

bool cancelada(const ControlLectura& c) {
    return c.cancelar && c.cancelar->load(std::memory_order_relaxed);
}

void avanzar(const ControlLectura& c, qint64 hecho, qint64 total) {
    if (!c.avance || total <= 0) return;
    c.avance->store(static_cast<int>(std::min<qint64>(1000, hecho * 1000 / total)),
                    std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------------------------
// .xlsx

struct CierreZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct CierreArchivoZip {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using Zip = std::unique_ptr<zip_t, CierreZip>;
using ArchivoZip = std::unique_ptr<zip_file_t, CierreArchivoZip>;

class ErrorLibro {
public:
    QString texto;
};

// One part of the container fed to an XML stream reader in chunks.
class ParteXml {
public:
    ParteXml(zip_t* z, const QString& nombre, const ControlLectura& control, bool informar)
        : control_(control), informar_(informar) {
        const QByteArray n = nombre.toUtf8();
        const zip_int64_t i = zip_name_locate(z, n.constData(), ZIP_FL_NOCASE);
        if (i < 0) throw ErrorLibro{QStringLiteral("falta la parte ") + nombre};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) == 0 &&
            (st.valid & ZIP_STAT_SIZE))
            total_ = static_cast<qint64>(st.size);
        archivo_.reset(zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0));
        if (!archivo_)
            throw ErrorLibro{QStringLiteral("no se pudo abrir la parte ") + nombre +
                             QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(z))};
        nombre_ = nombre;
    }

    QXmlStreamReader xml;

    // The next token; at the end of the data read so far, more is read. Throws on a damaged part.
    QXmlStreamReader::TokenType siguiente() {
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
            if (xml.error() != QXmlStreamReader::PrematureEndOfDocumentError || fin_)
                throw ErrorLibro{QStringLiteral("la parte ") + nombre_ +
                                 QStringLiteral(" no es XML válido (") + xml.errorString() +
                                 QLatin1Char(')')};
            leer();
        }
    }

private:
    void leer() {
        if (cancelada(control_)) throw ErrorLibro{};
        QByteArray bloque(kBloque, Qt::Uninitialized);
        const zip_int64_t n = zip_fread(archivo_.get(), bloque.data(), kBloque);
        if (n < 0) throw ErrorLibro{QStringLiteral("no se pudo descomprimir la parte ") + nombre_};
        if (n == 0) {
            fin_ = true;
            // An empty chunk lets the reader see the end of the data.
            xml.addData(QByteArray());
            return;
        }
        bloque.truncate(static_cast<qsizetype>(n));
        leidos_ += n;
        if (informar_) avanzar(control_, leidos_, total_);
        xml.addData(bloque);
    }

    ArchivoZip archivo_;
    ControlLectura control_;
    bool informar_ = false;
    bool fin_ = false;
    bool raiz_ = false;
    int profundidad_ = 0;
    qint64 leidos_ = 0;
    qint64 total_ = 0;
    QString nombre_;
};

// The text of a string item (<si> of the shared strings, <is> of an inline string): every <t>,
// rich-text runs joined, phonetic runs (<rPh>) left out. Called on the item's start element;
// returns after its end element.
QString textoItem(ParteXml& p) {
    QString texto;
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
            if (enT) texto += p.xml.text();
            break;
        case QXmlStreamReader::EndDocument:
            throw ErrorLibro{QStringLiteral("un texto de la planilla está incompleto")};
        default:
            break;
        }
    }
    return texto;
}

QStringList textosCompartidos(zip_t* z, const QString& nombre, const ControlLectura& control) {
    QStringList r;
    if (nombre.isEmpty()) return r;
    ParteXml p(z, nombre, control, false);
    for (;;) {
        const QXmlStreamReader::TokenType t = p.siguiente();
        if (t == QXmlStreamReader::EndDocument) break;
        if (t == QXmlStreamReader::StartElement && p.xml.name() == QLatin1String("si"))
            r << textoItem(p);
    }
    return r;
}

// Parts named by the workbook: the first sheet and the shared strings.
struct PartesLibro {
    QString hoja;
    QString textos;
};

QString rutaParte(const QString& destino) {
    // Targets are relative to xl/ unless they begin with "/".
    if (destino.startsWith(QLatin1Char('/'))) return destino.mid(1);
    QString r = QStringLiteral("xl/") + destino;
    r.replace(QStringLiteral("/./"), QStringLiteral("/"));
    return r;
}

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

// Column (from 0) of a cell reference such as "AB12"; -1 when it has no letters.
int columnaDeReferencia(QStringView ref) {
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        if (c > 1 << 20) return -1;
    }
    return i == 0 ? -1 : c - 1;
}

void leerHoja(zip_t* z, const PartesLibro& partes, const QStringList& compartidos,
              const FilaPlanilla& emitir, const ControlLectura& control) {
    ParteXml p(z, partes.hoja, control, true);
    int numeroFila = 0;
    QStringList celdas;
    bool enFila = false;
    for (;;) {
        const QXmlStreamReader::TokenType t = p.siguiente();
        if (t == QXmlStreamReader::EndDocument) break;
        if (t == QXmlStreamReader::EndElement && p.xml.name() == QLatin1String("row")) {
            if (!celdas.isEmpty()) emitir(numeroFila, celdas);
            enFila = false;
            continue;
        }
        if (t != QXmlStreamReader::StartElement) continue;
        if (p.xml.name() == QLatin1String("row")) {
            const QStringView r = p.xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const int n = r.toInt(&ok);
            numeroFila = ok && n > 0 ? n : numeroFila + 1;
            celdas.clear();
            enFila = true;
            continue;
        }
        if (p.xml.name() != QLatin1String("c") || !enFila) continue;
        const QXmlStreamAttributes a = p.xml.attributes();
        int columna = columnaDeReferencia(a.value(QLatin1String("r")));
        if (columna < 0) columna = static_cast<int>(celdas.size());
        const QString tipo = a.value(QLatin1String("t")).toString();
        // The cell's content: <v> (value) or <is> (inline string), up to its end element.
        QString valor;
        bool enV = false;
        for (int profundidad = 1; profundidad > 0;) {
            const QXmlStreamReader::TokenType u = p.siguiente();
            if (u == QXmlStreamReader::EndDocument)
                throw ErrorLibro{QStringLiteral("la hoja está incompleta")};
            if (u == QXmlStreamReader::StartElement) {
                if (p.xml.name() == QLatin1String("is")) {
                    valor = textoItem(p);
                    continue;
                }
                ++profundidad;
                enV = p.xml.name() == QLatin1String("v");
            } else if (u == QXmlStreamReader::EndElement) {
                --profundidad;
                enV = false;
            } else if (u == QXmlStreamReader::Characters && enV) {
                valor += p.xml.text();
            }
        }
        if (tipo == QLatin1String("s")) {
            bool ok = false;
            const int i = valor.trimmed().toInt(&ok);
            valor = ok && i >= 0 && i < compartidos.size() ? compartidos.at(i) : QString();
        }
        // A number cell holds the plain form ("1.125"): given as the clerk would type it.
        if (tipo.isEmpty() || tipo == QLatin1String("n")) valor = NumeroComunComoTecleado(valor);
        if (valor.isEmpty()) continue;
        while (celdas.size() <= columna)
            celdas << QString();
        celdas[columna] = valor;
    }
}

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
        const QStringList compartidos = textosCompartidos(z.get(), partes.textos, control);
        leerHoja(z.get(), partes, compartidos, fila, control);
        r.leida = true;
    } catch (const ErrorLibro& e) {
        r.cancelada = cancelada(control);
        if (!r.cancelada) r.error = e.texto;
    }
    return r;
}

// ---------------------------------------------------------------------------------------------
// .csv

QString decodificar(const QByteArray& bytes) {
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
    const QString texto = decodificar(f.readAll());
    int numero = 0;
    r.leida = PartirRegistros(
        texto, separadorCsv(texto),
        [&](QStringList celdas) {
            ++numero;
            while (!celdas.isEmpty() && celdas.last().isEmpty())
                celdas.removeLast();
            if (!celdas.isEmpty()) fila(numero, celdas);
        },
        control);
    r.cancelada = !r.leida;
    return r;
}

} // namespace

bool PartirRegistros(QStringView texto, QChar separador,
                     const std::function<void(QStringList)>& registro,
                     const ControlLectura& control) {
    QStringList celdas;
    QString celda;
    bool comillas = false;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        if ((i & 0xFFFF) == 0) {
            if (cancelada(control)) return false;
            avanzar(control, i, n);
        }
        const QChar c = texto[i];
        if (comillas) {
            if (c != u'"') {
                celda += c;
            } else if (i + 1 < n && texto[i + 1] == u'"') {
                celda += c;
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
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n') ++i;
            celdas << celda;
            celda.clear();
            registro(std::move(celdas));
            celdas.clear();
        } else {
            celda += c;
        }
    }
    // The last record, unless the text ended with a line end.
    if (!celdas.isEmpty() || !celda.isEmpty() ||
        (n > 0 && texto[n - 1] != u'\n' && texto[n - 1] != u'\r')) {
        celdas << celda;
        registro(std::move(celdas));
    }
    avanzar(control, n, n);
    return true;
}

QString LetraColumna(int columna) {
    QString r;
    for (int c = columna; c > 0; c = (c - 1) / 26)
        r.prepend(QChar(u'A' + (c - 1) % 26));
    return r;
}

ResultadoLectura LeerPlanilla(const QString& ruta, const FilaPlanilla& fila,
                              ControlLectura control) {
    const QString extension = QFileInfo(ruta).suffix().toLower();
    ResultadoLectura r;
    if (extension == QLatin1String("xlsx") || extension == QLatin1String("xlsm"))
        r = leerXlsx(ruta, fila, control);
    else if (extension == QLatin1String("csv") || extension == QLatin1String("txt"))
        r = leerCsv(ruta, fila, control);
    else
        r.error = QStringLiteral("solo se leen libros .xlsx y archivos .csv");
    if (r.leida) avanzar(control, 1, 1);
    return r;
}

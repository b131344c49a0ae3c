/*
 * Reads report definitions from an INI-like text of [sections] and "Key = value" lines. Secciones
 * splits the text into sections, the reader checks that the first one is [Informe] and declares
 * the format mark, and then each section's keys fill a DefinicionReporte, with small helpers
 * parsing measures, formats, field names and Si/No values. Every problem is raised as an
 * ExcepcionVq naming the file and the line, through FallarDefinicionReporte. LeerPlantilla splits
 * templates with {FIELD:format} placeholders into pieces, CamposDelCuerpo and CamposUsados list
 * the fields a definition needs, and OrigenConTablas rewrites the data query to read some tables
 * through given subqueries.
 */
#include "report/DefinicionReporte.h"
#include "platform/Archivos.h"
#include "platform/ErrorVq.h"
#include <QRegularExpression>
#include <QStringConverter>
#include <functional>
#include <map>

namespace {

const QString Origen = QStringLiteral("LeerDefinicionReporte");

// 1 MiB; a larger file is refused before it is decoded.
constexpr qint64 TamanoMaximoDefinicion = 1024 * 1024;

[[noreturn]] void Fallar(const QString& descripcion) {
    throw ExcepcionVq(NumeroError::ArgumentoInvalido, descripcion, Origen);
}

QString NoEsNuestro(const QString& nombre) {
    // The second argument is the part of MarcaFormatoReporte after "=", so the message quotes the
    // value the Formato line must carry.
    return QStringLiteral("El archivo %1 no es una definición de informe de este programa: debe "
                          "comenzar con la sección [Informe] y la línea \"Formato = %2\".")
        .arg(nombre, MarcaFormatoReporte().section(u'=', 1).trimmed());
}

bool EsNombreCampo(const QString& texto) {
    // Letters, digits and underscores, not starting with a digit: "Total_2" passes, while "2x" and
    // "a-b" fail.
    static const QRegularExpression patron(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return patron.match(texto).hasMatch();
}

// A line of the file: its number and its key and value (or section name).
struct Linea {
    int numero = 0;
    QString clave;
    QString valor;
};

// numero is the line of the section header, used for errors that concern the section as a whole.
struct Seccion {
    QString nombre;
    int numero = 0;
    std::vector<Linea> lineas;
};

// Reads the sections of the text; lines that start with blanks continue the previous value.
std::vector<Seccion> Secciones(const QString& texto,
                               const std::function<void(int, QString)>& error) {
    // The lines after each error call assume its check passed, for example that there is a value
    // to continue, so `error` is expected not to return.
    std::vector<Seccion> secciones;
    const QStringList lineas = texto.split(u'\n');
    for (int i = 0; i < lineas.size(); ++i) {
        QString linea = lineas.at(i);
        if (linea.endsWith(u'\r')) linea.chop(1);
        const QString limpia = linea.trimmed();
        // Blank lines and lines starting with ";" or "#" are skipped first, so a comment line
        // never continues a value.
        if (limpia.isEmpty() || limpia.startsWith(u';') || limpia.startsWith(u'#')) continue;
        // The test looks at the raw line, so any leading blank makes it a continuation; limpia is
        // non-empty here, so the line has a first character.
        const bool continua = linea.at(0).isSpace();
        if (continua) {
            if (secciones.empty() || secciones.back().lineas.empty())
                error(i + 1, QStringLiteral("una línea que continúa otra no sigue a ninguna"));
            // A continuation is joined with one space: "Linea = a" followed by "   b" gives "a b".
            secciones.back().lineas.back().valor += QLatin1Char(' ') + limpia;
            continue;
        }
        if (limpia.startsWith(u'[')) {
            if (!limpia.endsWith(u']'))
                error(i + 1, QStringLiteral("falta el corchete de cierre de la sección"));
            // mid drops the first and last characters, the brackets: "[ Matriz ]" gives "Matriz".
            secciones.push_back({limpia.mid(1, limpia.size() - 2).trimmed(), i + 1, {}});
            continue;
        }
        const qsizetype igual = limpia.indexOf(u'=');
        // igual <= 0 rejects both a line without "=" and one that starts with it, which would have
        // an empty key. A value keeps any later "=" signs.
        if (igual <= 0) error(i + 1, QStringLiteral("se esperaba \"Clave = valor\""));
        if (secciones.empty()) error(i + 1, QStringLiteral("la línea no está en ninguna sección"));
        secciones.back().lineas.push_back(
            {i + 1, limpia.left(igual).trimmed(), limpia.mid(igual + 1).trimmed()});
    }
    return secciones;
}

double LeerMedida(const QString& valor, const std::function<void(QString)>& error) {
    bool ok = false;
    // A comma is taken as the decimal separator, so "2,5" reads 2.5; values outside 0 to 1000 are
    // rejected.
    const double v = QString(valor).replace(u',', u'.').toDouble(&ok);
    if (!ok || v < 0 || v > 1000) error(QStringLiteral("medida no válida: ") + valor);
    return v;
}

FormatoValor LeerFormato(const QString& nombre, const std::function<void(QString)>& error) {
    static const std::map<QString, FormatoValor> formatos = {
        {QStringLiteral("texto"), FormatoValor::Texto},
        {QStringLiteral("codigo"), FormatoValor::Codigo},
        {QStringLiteral("numero"), FormatoValor::Numero},
        {QStringLiteral("importe"), FormatoValor::Importe},
        {QStringLiteral("porcentaje"), FormatoValor::Porcentaje},
        {QStringLiteral("entero"), FormatoValor::Entero},
        {QStringLiteral("fecha"), FormatoValor::Fecha},
    };
    // Format names are matched trimmed and ignoring case; after an error that returns, the value
    // falls back to Texto.
    const auto it = formatos.find(nombre.trimmed().toLower());
    if (it == formatos.end()) error(QStringLiteral("formato desconocido: ") + nombre);
    return it == formatos.end() ? FormatoValor::Texto : it->second;
}

QString LeerCampo(const QString& valor, const std::function<void(QString)>& error) {
    if (!EsNombreCampo(valor)) error(QStringLiteral("nombre de campo no válido: ") + valor);
    // Field names are stored upper-case, so later lookups match however the file wrote them.
    return valor.toUpper();
}

bool LeerSiNo(const QString& valor, const std::function<void(QString)>& error) {
    // Accepts SI, SÍ or NO in any case.
    const QString v = valor.toUpper();
    if (v == QLatin1String("SI") || v == QLatin1String("SÍ")) return true;
    if (v == QLatin1String("NO")) return false;
    error(QStringLiteral("se esperaba Si o No: ") + valor);
    return false;
}

} // namespace

void FallarDefinicionReporte(const QString& nombre, int linea, const QString& detalle) {
    Fallar(QStringLiteral("Error en la definición de informe %1, línea %2: %3.")
               .arg(nombre)
               .arg(linea)
               .arg(detalle));
}

QString MarcaFormatoReporte() {
    return QStringLiteral("Formato = VQ-INFORME 1");
}

// Splits a template into literal and field pieces: "{{" and "}}" stand for single braces, and
// "{NAME}" or "{NAME:format}" is a field. Example: "Total {{x}} {MONTO:importe}" gives the literal
// "Total {x} " and the field MONTO with format Importe.
Plantilla LeerPlantilla(const QString& texto) {
    Plantilla piezas;
    QString literal;
    const auto cerrarLiteral = [&] {
        if (!literal.isEmpty()) piezas.push_back({false, literal, FormatoValor::Texto});
        literal.clear();
    };
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == u'{' && i + 1 < texto.size() && texto.at(i + 1) == u'{') {
            literal += c;
            ++i;
        } else if (c == u'}' && i + 1 < texto.size() && texto.at(i + 1) == u'}') {
            literal += c;
            ++i;
        } else if (c == u'{') {
            // The field ends at the first "}" after it, so a field cannot contain a closing brace.
            const qsizetype fin = texto.indexOf(u'}', i);
            if (fin < 0) Fallar(QStringLiteral("falta la llave de cierre en \"%1\"").arg(texto));
            const QString dentro = texto.mid(i + 1, fin - i - 1);
            const QString nombre = dentro.section(u':', 0, 0).trimmed();
            if (!EsNombreCampo(nombre))
                Fallar(QStringLiteral("nombre no válido entre llaves: \"%1\"").arg(dentro));
            FormatoValor formato = FormatoValor::Texto;
            if (dentro.contains(u':'))
                formato = LeerFormato(dentro.section(u':', 1), [](const QString& e) { Fallar(e); });
            cerrarLiteral();
            piezas.push_back({true, nombre, formato});
            i = fin;
        } else if (c == u'}') {
            Fallar(QStringLiteral("llave de cierre sin apertura en \"%1\"").arg(texto));
        } else {
            literal += c;
        }
    }
    cerrarLiteral();
    return piezas;
}

// Collects the body's fields upper-cased, skipping blanks and duplicates. The order is group,
// rows, mark, columns and value, or the group followed by the table columns in order.
QStringList DefinicionReporte::CamposDelCuerpo() const {
    QStringList campos;
    const auto agregar = [&](const QString& c) {
        if (!c.isEmpty() && !campos.contains(c.toUpper())) campos << c.toUpper();
    };
    agregar(campoGrupo);
    if (esMatriz) {
        agregar(matriz.campoFilas);
        agregar(matriz.campoMarca);
        agregar(matriz.campoColumnas);
        agregar(matriz.campoValor);
    } else {
        for (const ColumnaTabla& c : columnas)
            agregar(c.campo);
    }
    return campos;
}

// Appends the fields of the group title, the group lines and, for a matrix, the column titles
// after the body fields, again without duplicates.
QStringList DefinicionReporte::CamposUsados() const {
    QStringList campos = CamposDelCuerpo();
    const auto deLaPlantilla = [&](const Plantilla& p) {
        for (const PiezaPlantilla& pieza : p)
            if (pieza.esCampo && !campos.contains(pieza.texto.toUpper()))
                campos << pieza.texto.toUpper();
    };
    deLaPlantilla(tituloGrupo);
    for (const Plantilla& p : lineasGrupo)
        deLaPlantilla(p);
    if (esMatriz)
        for (const Plantilla& p : matriz.tituloColumnas)
            deLaPlantilla(p);
    return campos;
}

DefinicionReporte LeerDefinicionReporte(const QString& ruta) {
    // Definitions are small regular files; anything else (a FIFO, a device, a folder, a file of
    // megabytes) is not one of ours and is not read.
    const LecturaArchivo lectura = LeerArchivoComun(ruta, TamanoMaximoDefinicion);
    if (!lectura.existe)
        Fallar(QStringLiteral("No se encuentra el archivo de informe %1.").arg(ruta));
    if (!lectura.leido())
        Fallar(QStringLiteral("No se puede leer el archivo de informe %1: %2.")
                   .arg(ruta, lectura.problema));
    return LeerDefinicionReporteTexto(lectura.contenido, ruta);
}

DefinicionReporte LeerDefinicionReporteTexto(const QByteArray& contenido, const QString& nombre) {
    // Invalid UTF-8 or a NUL byte means the file is not a definition; a leading byte order mark is
    // dropped.
    auto decodificador = QStringDecoder(QStringDecoder::Utf8);
    QString texto = decodificador.decode(contenido);
    if (decodificador.hasError() || contenido.contains('\0')) Fallar(NoEsNuestro(nombre));
    if (texto.startsWith(QChar(0xFEFF))) texto.remove(0, 1);

    int lineaActual = 0;
    // errorEn raises at a given line, while error uses lineaActual, which the loops below keep
    // pointing at the line being read.
    const auto errorEn = [&](int linea, const QString& detalle) {
        FallarDefinicionReporte(nombre, linea, detalle);
    };
    const auto error = [&](const QString& detalle) { errorEn(lineaActual, detalle); };

    std::vector<Seccion> secciones;
    try {
        secciones = Secciones(texto, errorEn);
    } catch (const ExcepcionVq&) {
        // A file that does not even read as sections is not one of ours unless it says so.
        if (!texto.contains(MarcaFormatoReporte().section(u'=', 1).trimmed()))
            Fallar(NoEsNuestro(nombre));
        throw;
    }
    // Ours: the first section is [Informe] and it declares the format.
    bool nuestro = !secciones.empty() && secciones.front().nombre.compare(QLatin1String("Informe"),
                                                                          Qt::CaseInsensitive) == 0;
    if (nuestro) {
        nuestro = false;
        // Every Formato line of the first section is checked, comparing its value with whitespace
        // collapsed and ignoring case.
        for (const Linea& l : secciones.front().lineas)
            if (l.clave.compare(QLatin1String("Formato"), Qt::CaseInsensitive) == 0) {
                lineaActual = l.numero;
                if (l.valor.simplified().compare(MarcaFormatoReporte().section(u'=', 1).trimmed(),
                                                 Qt::CaseInsensitive) != 0)
                    error(QStringLiteral("formato no admitido: ") + l.valor);
                nuestro = true;
            }
    }
    if (!nuestro) Fallar(NoEsNuestro(nombre));

    DefinicionReporte d;
    d.archivo = nombre;
    bool hayDatos = false;
    bool hayMatriz = false;
    // Template errors are raised again through error, so they carry the current line.
    const auto plantilla = [&](const QString& valor) {
        try {
            return LeerPlantilla(valor);
        } catch (const ExcepcionVq& e) {
            error(e.error.descripcion);
        }
        return Plantilla();
    };

    for (const Seccion& s : secciones) {
        const QString seccion = s.nombre.toLower();
        lineaActual = s.numero;
        // Each [Columna] section adds a column. The pointer is used only within its own section,
        // because the next emplace_back may move the vector.
        ColumnaTabla* columna = nullptr;
        if (seccion == QLatin1String("columna")) {
            d.columnas.emplace_back();
            columna = &d.columnas.back();
            columna->linea = s.numero;
        } else if (seccion == QLatin1String("datos")) {
            hayDatos = true;
        } else if (seccion == QLatin1String("matriz")) {
            hayMatriz = true;
            d.matriz.linea = s.numero;
        } else if (seccion == QLatin1String("informe")) {
            // Only the first [Informe] section's line is recorded.
            if (!d.lineaInforme) d.lineaInforme = s.numero;
        } else if (seccion != QLatin1String("informe") && seccion != QLatin1String("encabezado") &&
                   seccion != QLatin1String("pie") && seccion != QLatin1String("grupo")) {
            error(QStringLiteral("sección desconocida [%1]").arg(s.nombre));
        }
        for (const Linea& l : s.lineas) {
            lineaActual = l.numero;
            // Keys are matched in lower case; values keep their case unless a branch converts
            // them.
            const QString clave = l.clave.toLower();
            const QString& v = l.valor;
            const auto desconocida = [&] {
                error(QStringLiteral("clave desconocida \"%1\" en [%2]").arg(l.clave, s.nombre));
            };
            const auto medida = [&] { return LeerMedida(v, error); };
            if (seccion == QLatin1String("informe")) {
                // Formato was already checked when the file was recognized.
                if (clave == QLatin1String("formato")) continue;
                if (clave == QLatin1String("titulo"))
                    d.titulo = v;
                else if (clave == QLatin1String("papel")) {
                    d.papel = v.toUpper();
                    if (d.papel != QLatin1String("A4") && d.papel != QLatin1String("CARTA") &&
                        d.papel != QLatin1String("OFICIO"))
                        error(QStringLiteral("papel desconocido: ") + v);
                } else if (clave == QLatin1String("orientacion")) {
                    const QString o = v.toLower();
                    if (o != QLatin1String("horizontal") && o != QLatin1String("vertical"))
                        error(QStringLiteral("orientación desconocida: ") + v);
                    // Only the word horizontal, in any case, sets landscape.
                    d.horizontal = o == QLatin1String("horizontal");
                } else if (clave == QLatin1String("margen")) {
                    d.margen = medida();
                    d.lineaMargen = l.numero;
                } else if (clave == QLatin1String("letra"))
                    d.letra = v;
                else if (clave == QLatin1String("tamano")) {
                    d.tamanoLetra = medida();
                    // The size is first checked as a measure (0 to 1000), then narrowed to 4 to
                    // 24.
                    if (d.tamanoLetra < 4 || d.tamanoLetra > 24)
                        error(QStringLiteral("tamaño de letra fuera de 4 a 24: ") + v);
                } else if (clave == QLatin1String("titulototal"))
                    d.tituloTotal = v;
                else
                    desconocida();
            } else if (seccion == QLatin1String("datos")) {
                if (clave == QLatin1String("tabla")) {
                    if (!EsNombreCampo(v)) error(QStringLiteral("nombre de tabla no válido: ") + v);
                    d.tabla = v;
                } else if (clave == QLatin1String("sentencia")) {
                    // The statement must start with "SELECT ", in any case, and contain no
                    // semicolon.
                    if (!v.startsWith(QLatin1String("SELECT "), Qt::CaseInsensitive) ||
                        v.contains(u';'))
                        error(QStringLiteral("la sentencia debe ser un único SELECT"));
                    d.sentencia = v;
                } else if (clave == QLatin1String("orden")) {
                    // Orden lists fields separated by commas, skipping empty items: "A,,B" gives A
                    // and B.
                    for (const QString& campo : v.split(u',', Qt::SkipEmptyParts))
                        d.orden << LeerCampo(campo.trimmed(), error);
                } else
                    desconocida();
            } else if (seccion == QLatin1String("encabezado") || seccion == QLatin1String("pie")) {
                // encabezado and pie each hold three templates: left, centre and right.
                Plantilla* destino = seccion == QLatin1String("pie") ? d.pie : d.encabezado;
                if (clave == QLatin1String("izquierda"))
                    destino[0] = plantilla(v);
                else if (clave == QLatin1String("centro"))
                    destino[1] = plantilla(v);
                else if (clave == QLatin1String("derecha"))
                    destino[2] = plantilla(v);
                else
                    desconocida();
            } else if (seccion == QLatin1String("grupo")) {
                if (clave == QLatin1String("campo"))
                    d.campoGrupo = LeerCampo(v, error);
                else if (clave == QLatin1String("titulo"))
                    d.tituloGrupo = plantilla(v);
                else if (clave == QLatin1String("linea"))
                    d.lineasGrupo.push_back(plantilla(v));
                else
                    desconocida();
            } else if (seccion == QLatin1String("matriz")) {
                DefinicionMatriz& m = d.matriz;
                if (clave == QLatin1String("filas"))
                    m.campoFilas = LeerCampo(v, error);
                else if (clave == QLatin1String("titulofilas"))
                    m.tituloFilas = v;
                else if (clave == QLatin1String("formatofilas"))
                    m.formatoFilas = LeerFormato(v, error);
                else if (clave == QLatin1String("anchofilas")) {
                    m.anchoFilas = medida();
                    m.lineaAnchoFilas = l.numero;
                } else if (clave == QLatin1String("marca"))
                    m.campoMarca = LeerCampo(v, error);
                else if (clave == QLatin1String("titulomarca"))
                    m.tituloMarca = v;
                else if (clave == QLatin1String("anchomarca")) {
                    m.anchoMarca = medida();
                    m.lineaAnchoMarca = l.numero;
                } else if (clave == QLatin1String("columnas"))
                    m.campoColumnas = LeerCampo(v, error);
                else if (clave == QLatin1String("titulocolumnas"))
                    m.tituloColumnas.push_back(plantilla(v));
                else if (clave == QLatin1String("anchocolumnas")) {
                    m.anchoColumnas = medida();
                    m.lineaAnchoColumnas = l.numero;
                } else if (clave == QLatin1String("valor"))
                    m.campoValor = LeerCampo(v, error);
                else if (clave == QLatin1String("formatovalor"))
                    m.formatoValor = LeerFormato(v, error);
                else
                    desconocida();
            } else if (columna) {
                if (clave == QLatin1String("campo"))
                    columna->campo = LeerCampo(v, error);
                else if (clave == QLatin1String("titulo"))
                    columna->titulo = v;
                else if (clave == QLatin1String("ancho")) {
                    columna->ancho = medida();
                    columna->lineaAncho = l.numero;
                } else if (clave == QLatin1String("formato"))
                    columna->formato = LeerFormato(v, error);
                else if (clave == QLatin1String("alineacion")) {
                    const QString a = v.toLower();
                    if (a == QLatin1String("izquierda"))
                        columna->alineacion = Alineacion::Izquierda;
                    else if (a == QLatin1String("centro"))
                        columna->alineacion = Alineacion::Centro;
                    else if (a == QLatin1String("derecha"))
                        columna->alineacion = Alineacion::Derecha;
                    else
                        error(QStringLiteral("alineación desconocida: ") + v);
                } else if (clave == QLatin1String("total"))
                    columna->total = LeerSiNo(v, error);
                else
                    desconocida();
            }
        }
        // Checked when the section ends, so Campo may come after the column's other keys.
        if (columna && columna->campo.isEmpty()) error(QStringLiteral("la columna no tiene Campo"));
    }

    // Errors about the whole definition point at the last section's header; secciones cannot be
    // empty here, since the first section was found.
    lineaActual = secciones.back().numero;
    if (!hayDatos || d.tabla.isEmpty()) error(QStringLiteral("falta [Datos] con su Tabla"));
    if (hayMatriz && !d.columnas.empty())
        error(QStringLiteral("el cuerpo es [Matriz] o [Columna], no ambos"));
    if (!hayMatriz && d.columnas.empty())
        error(QStringLiteral("falta el cuerpo: [Matriz] o al menos una [Columna]"));
    d.esMatriz = hayMatriz;
    if (hayMatriz && (d.matriz.campoFilas.isEmpty() || d.matriz.campoColumnas.isEmpty() ||
                      d.matriz.campoValor.isEmpty()))
        error(QStringLiteral("la matriz necesita Filas, Columnas y Valor"));
    if (hayMatriz && d.matriz.tituloColumnas.empty())
        d.matriz.tituloColumnas.push_back({{true, d.matriz.campoColumnas, FormatoValor::Codigo}});
    return d;
}

// Builds the data query (the statement, or every row of the table). Then, for each entry of
// tablas, it replaces every "FROM name" or "JOIN name", together with its alias and any "with
// (nolock)" hint, by the entry's subquery in parentheses under that alias, or under the table name
// when there is none. Example: "SELECT * FROM T x WITH (NOLOCK) WHERE a=1" with T mapped to a
// subquery S gives "SELECT * FROM (S) x WHERE a=1".
QString OrigenConTablas(const DefinicionReporte& d, const QHash<QString, QString>& tablas) {
    QString origen =
        d.sentencia.isEmpty() ? QStringLiteral("SELECT * FROM ") + d.tabla : d.sentencia;
    for (auto it = tablas.cbegin(); it != tablas.cend(); ++it) {
        const QRegularExpression patron(
            QStringLiteral("\\b(FROM|JOIN)(\\s+)") + QRegularExpression::escape(it.key()) +
                QStringLiteral("\\b(?:(\\s+AS)?\\s+(?!(?:WHERE|LEFT|RIGHT|INNER|OUTER|FULL|CROSS|"
                               "JOIN|ON|ORDER|GROUP|HAVING|UNION|WITH)\\b)([A-Za-z_]\\w*))?"
                               "(\\s*with\\s*\\(\\s*nolock\\s*\\))?"),
            QRegularExpression::CaseInsensitiveOption);
        QString resultado;
        qsizetype desde = 0;
        for (QRegularExpressionMatchIterator m = patron.globalMatch(origen); m.hasNext();) {
            const QRegularExpressionMatch c = m.next();
            // Only the keyword, its spacing and the alias are written back; an " AS" and a nolock
            // hint are dropped.
            const QString alias = c.captured(4).isEmpty() ? it.key() : c.captured(4);
            resultado += origen.mid(desde, c.capturedStart() - desde) + c.captured(1) +
                         c.captured(2) + QLatin1Char('(') + it.value() + QStringLiteral(") ") +
                         alias;
            desde = c.capturedEnd();
        }
        // Each table's replacement runs on the result of the previous one.
        origen = resultado + origen.mid(desde);
    }
    return origen;
}

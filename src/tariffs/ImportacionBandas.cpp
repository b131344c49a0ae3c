/*
 * Interprets a spreadsheet of band prices against the grid's column headers, fed one row at a time
 * (ImportarPlanilla passes each row LeerPlanilla reads). Until a title row is found, each row is
 * tested as titles; the first one that names a grid destination maps sheet columns to grid
 * columns. Every later row is data: column A the threshold, column B an optional A/V letter, the
 * other columns amounts. Each problem is counted and, up to a cap, reported; from the first
 * problem on, rows are dropped. Terminar closes the reading, sorts the rows by threshold and hands
 * back the result.
 */
#include "tariffs/ImportacionBandas.h"
#include "platform/Citas.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include <QRegularExpression>
#include <algorithm>

namespace {

QString citado(const QString& texto) {
    return CitaCelda(texto);
}

// `columna` is 1-based; 0 leaves the column out, for row-wide problems.
QString lugar(int fila, int columna) {
    QString r = QStringLiteral("Fila ") + QString::number(fila);
    if (columna > 0) r += QStringLiteral(", columna ") + LetraColumna(columna);
    return r;
}

// "A o V", "AoV", "A/V", "Letra": the title of the A/V column.
bool tituloLetra(const QString& titulo) {
    // Spaces, slashes, dots and hyphens are removed before comparing, so "A / V", "a.v" and
    // "A-o-V" all match.
    QString t = titulo.toUpper();
    t.remove(QRegularExpression(QStringLiteral("[\\s/.\\-]")));
    return t == QLatin1String("AOV") || t == QLatin1String("AV") || t == QLatin1String("LETRA");
}

bool esLetra(const QString& t) {
    return t.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 ||
           t.compare(QLatin1String("V"), Qt::CaseInsensitive) == 0;
}

} // namespace

// The first two grid columns are threshold and letter, so destinations start at index 2. Each
// header ends in the 4-character code; the rest is the description, e.g. "Norte 0001" gives code
// "0001" and description "Norte". If descriptions repeat, the first one wins.
InterpreteBandas::InterpreteBandas(const QStringList& cabeceras)
    : columnasGrilla_(static_cast<int>(cabeceras.size())) {
    for (int c = 2; c < columnasGrilla_; ++c) {
        const QString& h = cabeceras.at(c);
        Destino d;
        d.codigo = FormatoCodigo(h.right(4), 4);
        d.descripcion = h.left(std::max<qsizetype>(0, h.size() - 4)).simplified();
        d.columnaGrilla = c;
        const int i = static_cast<int>(destinos_.size());
        destinos_.push_back(d);
        porCodigo_.insert(d.codigo.toUpper(), i);
        if (!d.descripcion.isEmpty() && !porDescripcion_.contains(d.descripcion.toUpper()))
            porDescripcion_.insert(d.descripcion.toUpper(), i);
    }
}

// Once anything is wrong, the rows are of no use, so they are cleared and their memory freed.
void InterpreteBandas::problema(ProblemaImportacion::Tipo tipo, int fila, int columna,
                                const QString& texto) {
    ++r_.totalProblemas;
    // Rows are of no use once something is wrong: only the report is.
    filas_.clear();
    filas_.shrink_to_fit();
    // The listed problems are capped at kMaximoProblemas, while totalProblemas counts every
    // problem.
    if (static_cast<int>(r_.problemas.size()) < ResultadoImportacion::kMaximoProblemas)
        r_.problemas.push_back({tipo, fila, columna, texto});
}

// Returns the destination's index, or -1. The forms are tried in order: a bare code of up to 4
// characters ("0001"), the exact description ("Norte"), "Norte (0001)", then "Norte 0001". Text
// before a code must be empty or that same destination's description, so "Sur (0001)" is rejected.
int InterpreteBandas::identificar(const QString& titulo) const {
    const QString t = titulo.simplified();
    if (t.isEmpty()) return -1;
    const auto codigo = [&](const QString& c) {
        const QString s = c.trimmed();
        if (s.isEmpty() || s.size() > 4) return -1;
        return porCodigo_.value(FormatoCodigo(s, 4).toUpper(), -1);
    };
    // A code and, before it, nothing or the destination's own description.
    const auto conCodigo = [&](const QString& antes, const QString& c) {
        const int i = codigo(c);
        if (i < 0) return -1;
        const QString a = antes.simplified();
        if (a.isEmpty() ||
            a.compare(destinos_[static_cast<size_t>(i)].descripcion, Qt::CaseInsensitive) == 0)
            return i;
        return -1;
    };
    if (int i = codigo(t); i >= 0) return i;
    if (int i = porDescripcion_.value(t.toUpper(), -1); i >= 0) return i;
    // Only a parenthesised group closing the title counts, and it holds no nested parentheses.
    static const QRegularExpression entreParentesis(QStringLiteral("^(.*)\\(([^()]*)\\)$"));
    if (const QRegularExpressionMatch m = entreParentesis.match(t); m.hasMatch())
        return conCodigo(m.captured(1), m.captured(2));
    const qsizetype blanco = t.lastIndexOf(QLatin1Char(' '));
    // After simplified() there is no leading blank, so a blank at position 0 cannot occur; a
    // single word has none.
    if (blanco > 0) return conCodigo(t.left(blanco), t.mid(blanco + 1));
    return -1;
}

// Sheet column (0-based) to grid column: -1 when unmapped or beyond the title row's width.
int InterpreteBandas::columnaGrilla(int columna) const {
    return columna >= 0 && columna < static_cast<int>(columnas_.size())
               ? columnas_[static_cast<size_t>(columna)]
               : -1;
}

QString InterpreteBandas::nombreColumna(int columna) const {
    const int g = columnaGrilla(columna);
    QString r = QStringLiteral("columna ") + LetraColumna(columna + 1);
    for (const Destino& d : destinos_)
        if (d.columnaGrilla == g)
            r += QStringLiteral(" (") +
                 (d.descripcion.isEmpty() ? d.codigo.trimmed() : d.descripcion) + QLatin1Char(')');
    return r;
}

// A row is the title row only if some cell from column B on names a destination; a letter title in
// column B does not count. Otherwise it returns false and the next row is tried.
bool InterpreteBandas::titulos(int numero, const CeldasFila& celdas) {
    bool nombraDestino = false;
    for (const CeldaPlanilla& c : celdas) {
        if (c.columna < 1 || !c.problema.isEmpty()) continue;
        if (!(c.columna == 1 && tituloLetra(c.texto)) && identificar(c.texto) >= 0) {
            nombraDestino = true;
            break;
        }
    }
    if (!nombraDestino) return false;
    conTitulos_ = true;
    // Cells come in ascending column order, so the last cell gives the width.
    const int ancho = celdas.back().columna + 1;
    columnas_.assign(static_cast<size_t>(ancho), -1);
    titulosColumna_.assign(static_cast<size_t>(ancho), QString());
    std::vector<int> columnaDe(destinos_.size(), -1); // destination -> sheet column
    for (const CeldaPlanilla& celda : celdas) {
        const int c = celda.columna;
        titulosColumna_[static_cast<size_t>(c)] =
            celda.problema.isEmpty() ? celda.texto : QStringLiteral("?");
        if (c < 1) continue;
        if (!celda.problema.isEmpty()) {
            problema(ProblemaImportacion::CeldaIlegible, numero, c + 1,
                     lugar(numero, c + 1) +
                         QStringLiteral(": el título no se puede leer: la "
                                        "celda ") +
                         celda.problema + QLatin1Char('.'));
            continue;
        }
        const QString t = celda.texto.simplified();
        // A letter title turns on conLetra_. An untitled column B stays a candidate: datos decides
        // by its cells.
        if (c == 1 && (tituloLetra(t) || t.isEmpty())) {
            // A titled letter column, or an untitled one whose cells will tell.
            conLetra_ = tituloLetra(t);
            continue;
        }
        if (t.isEmpty()) continue;
        const int i = identificar(t);
        if (i < 0) {
            problema(ProblemaImportacion::DestinoDesconocido, numero, c + 1,
                     lugar(numero, c + 1) + QStringLiteral(": ") + citado(t) +
                         QStringLiteral(" no es un destino de la grilla (se espera su código "
                                        "de 4 caracteres o su descripción)."));
            continue;
        }
        const Destino& d = destinos_[static_cast<size_t>(i)];
        // The repeated column stays unmapped. Its title is kept, so datos skips its cells
        // silently, the problem having been reported here.
        if (columnaDe[static_cast<size_t>(i)] >= 0) {
            problema(ProblemaImportacion::DestinoRepetido, numero, c + 1,
                     lugar(numero, c + 1) + QStringLiteral(": el destino ") + d.descripcion +
                         QStringLiteral(" (") + d.codigo.trimmed() +
                         QStringLiteral(") ya está en la columna ") +
                         LetraColumna(columnaDe[static_cast<size_t>(i)] + 1) + QLatin1Char('.'));
            continue;
        }
        columnaDe[static_cast<size_t>(i)] = c;
        columnas_[static_cast<size_t>(c)] = d.columnaGrilla;
    }
    // Absent destinations are only listed; they are not problems.
    for (size_t i = 0; i < destinos_.size(); ++i) {
        if (columnaDe[i] >= 0)
            ++r_.destinos;
        else
            r_.destinosAusentes << destinos_[i].codigo;
    }
    return true;
}

// `fila` holds one text per grid column, empty where the sheet gives nothing.
void InterpreteBandas::datos(int numero, const CeldasFila& celdas) {
    using P = ProblemaImportacion;
    std::vector<QString> fila(static_cast<size_t>(columnasGrilla_));
    bool conImportes = false;
    bool bien = true;
    QString letra;
    QString umbral;
    bool umbralIlegible = false;
    for (const CeldaPlanilla& celda : celdas) {
        const int c = celda.columna;
        const int g = columnaGrilla(c);
        if (!celda.problema.isEmpty()) {
            problema(P::CeldaIlegible, numero, c + 1,
                     QStringLiteral("Fila ") + QString::number(numero) + QStringLiteral(", ") +
                         nombreColumna(c) + QStringLiteral(": la celda ") + celda.problema +
                         QLatin1Char('.'));
            bien = false;
            if (c == 0) umbralIlegible = true;
            if (g >= 0) conImportes = true;
            continue;
        }
        const QString t = celda.texto.trimmed();
        if (t.isEmpty()) continue;
        if (c == 0) {
            umbral = t;
            continue;
        }
        // Column B is the letter unless a destination is titled there. An untitled B is the letter
        // only when its cell reads A or V; a number there falls through as data without a title.
        if (c == 1 && g < 0 && (conLetra_ || esLetra(t))) {
            if (!esLetra(t)) {
                problema(P::LetraInvalida, numero, c + 1,
                         lugar(numero, c + 1) + QStringLiteral(": la letra ") + citado(t) +
                             QStringLiteral(" no es A (aforo) ni V (valor unitario)."));
                bien = false;
            }
            letra = t.toUpper();
            continue;
        }
        // Unknown titles were reported in titulos. A column with data but no title is reported
        // once for the whole sheet, via columnasAvisadas_.
        if (g < 0) {
            // One line per column: the first amount found under it.
            if (c < static_cast<int>(titulosColumna_.size()) &&
                !titulosColumna_[static_cast<size_t>(c)].simplified().isEmpty())
                continue; // an unknown title, already listed
            if (columnasAvisadas_.contains(c)) continue;
            columnasAvisadas_.insert(c);
            problema(P::ColumnaSinTitulo, numero, c + 1,
                     lugar(numero, c + 1) + QStringLiteral(": hay datos (") + citado(t) +
                         QStringLiteral(") en una columna sin destino en el título."));
            bien = false;
            continue;
        }
        conImportes = true;
        const NumeroTecleado n = LeerNumeroTecleado(t);
        if (!n.esNumero()) {
            problema(P::ImporteNoNumerico, numero, c + 1,
                     QStringLiteral("Fila ") + QString::number(numero) + QStringLiteral(", ") +
                         nombreColumna(c) + QStringLiteral(": ") + citado(t) + QLatin1Char(' ') +
                         RazonRechazo(n) + QLatin1Char('.'));
            bien = false;
        } else if (n.valor < 0) {
            problema(P::ImporteNegativo, numero, c + 1,
                     QStringLiteral("Fila ") + QString::number(numero) + QStringLiteral(", ") +
                         nombreColumna(c) + QStringLiteral(": el importe ") + citado(t) +
                         QStringLiteral(" es negativo."));
            bien = false;
        } else {
            // Amounts are stored in regional text form, as the grid shows numbers.
            fila[static_cast<size_t>(g)] = TextoNumeroRegional(n.valor);
        }
    }
    // The unreadable threshold is already reported, so nothing more is said for this row.
    if (umbralIlegible) return;
    // A row with neither threshold nor amounts, e.g. only a letter, is skipped silently.
    if (umbral.isEmpty()) {
        if (conImportes)
            problema(P::ImporteSinUmbral, numero, 1,
                     QStringLiteral("Fila ") + QString::number(numero) +
                         QStringLiteral(": tiene importes pero no umbral (columna A vacía)."));
        return;
    }
    const NumeroTecleado u = LeerNumeroTecleado(umbral);
    if (!u.esNumero()) {
        problema(P::UmbralNoNumerico, numero, 1,
                 lugar(numero, 1) + QStringLiteral(": el umbral ") + citado(umbral) +
                     QLatin1Char(' ') + RazonRechazo(u) + QLatin1Char('.'));
        return;
    }
    // The negated test also rejects a NaN threshold.
    if (!(u.valor > 0)) {
        problema(P::UmbralNoPositivo, numero, 1,
                 lugar(numero, 1) + QStringLiteral(": el umbral ") + citado(umbral) +
                     QStringLiteral(" no es mayor que 0."));
        return;
    }
    // Repeats are matched by exact value; the map keeps the sheet row of the first one, for the
    // message.
    if (const auto previa = umbrales_.constFind(u.valor); previa != umbrales_.constEnd()) {
        problema(P::UmbralRepetido, numero, 1,
                 lugar(numero, 1) + QStringLiteral(": el umbral ") + citado(umbral) +
                     QStringLiteral(" ya está en la fila ") + QString::number(previa.value()) +
                     QLatin1Char('.'));
        return;
    }
    // The threshold is recorded even when the row has other problems, so later repeats of it are
    // still reported.
    umbrales_.insert(u.valor, numero);
    // A missing or invalid letter takes the previous row's. Example: A, blank, V, blank gives A,
    // A, V, V; a first row without a letter gets an empty one.
    if (letra.isEmpty() || !esLetra(letra)) letra = letraAnterior_;
    letraAnterior_ = letra;
    // Rows are kept only while no problem has been found anywhere in the sheet.
    if (!bien || r_.totalProblemas > 0) return;
    if (columnasGrilla_ > 0) fila[0] = TextoNumeroRegional(u.valor);
    if (columnasGrilla_ > 1) fila[1] = letra;
    filas_.push_back({u.valor, std::move(fila)});
}

void InterpreteBandas::Fila(int numero, const CeldasFila& celdas) {
    if (celdas.empty()) return;
    if (!conTitulos_) {
        titulos(numero, celdas);
        return;
    }
    datos(numero, celdas);
}

// Turns a dense row into sparse cells: empty texts are dropped, column indices are kept and no
// cell carries a problem.
void InterpreteBandas::Fila(int numero, const QStringList& celdas) {
    CeldasFila dispersas;
    for (qsizetype c = 0; c < celdas.size(); ++c)
        if (!celdas.at(c).isEmpty()) dispersas.push_back({static_cast<int>(c), celdas.at(c), {}});
    Fila(numero, dispersas);
}

ResultadoImportacion InterpreteBandas::Terminar() {
    // With no title row, the sheet yields only this problem, since every row was tried as titles.
    if (!conTitulos_)
        problema(ProblemaImportacion::SinTitulos, 0, 0,
                 QStringLiteral("No se encontró la fila de títulos: ninguna columna nombra un "
                                "destino de la grilla por su código de 4 caracteres o por su "
                                "descripción."));
    r_.conLetra = conLetra_;
    if (r_.valido()) {
        std::stable_sort(filas_.begin(), filas_.end(), [](const FilaLeida& a, const FilaLeida& b) {
            return a.umbral < b.umbral;
        });
        r_.filas.reserve(filas_.size());
        for (FilaLeida& f : filas_)
            r_.filas.push_back(std::move(f.celdas));
    }
    filas_.clear();
    // The result is moved out and r_ left empty.
    ResultadoImportacion r = std::move(r_);
    r_ = ResultadoImportacion();
    return r;
}

Importacion ImportarPlanilla(const QString& ruta, const QStringList& cabeceras,
                             ControlLectura control) {
    Importacion i;
    // One interpreter per file. Terminar runs even when reading stops early, so a file with no
    // rows still reports its missing titles.
    InterpreteBandas interprete(cabeceras);
    i.lectura = LeerPlanilla(
        ruta, [&](int numero, const CeldasFila& celdas) { interprete.Fila(numero, celdas); },
        control);
    i.resultado = interprete.Terminar();
    return i;
}

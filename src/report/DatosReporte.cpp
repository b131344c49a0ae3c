/*
 * Gathers a report's rows, read a slice at a time from a FuenteReporte, into groups; a new group
 * starts whenever the group field's key changes, so rows must come grouped. Table reports keep
 * each row's column values and add up the total columns as they arrive. Matrix reports collect raw
 * cells in an Abierto, which gives each distinct row and column key an index in first-seen order
 * through Claves; Armar sorts those keys and builds the cell index when the group closes.
 * Instantanea copies what has been read so far, building the part of the open matrix that no later
 * row can change.
 */
#include "report/DatosReporte.h"
#include "report/FormatoReporte.h"
#include "report/FuenteReporte.h"
#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

// Only spaces are dropped, so a trailing tab still counts in comparisons and in the key text.
QString SinBlancosFinales(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// Exactly the same value (the cheap test that spares the key's text).
bool Identico(const QVariant& a, const QVariant& b) {
    // Requiring the same type id first keeps, for example, an integer 1 and a text "1" apart here;
    // such pairs fall through to the slower TextoClave comparison.
    return a.typeId() == b.typeId() && a == b;
}

// The positions of `claves` in sorted order.
std::vector<uint32_t> OrdenDe(const std::vector<QVariant>& claves) {
    // The sort is stable, so keys that compare equal keep their first-seen order.
    std::vector<uint32_t> orden(claves.size());
    std::iota(orden.begin(), orden.end(), 0u);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](uint32_t a, uint32_t b) { return MenorClave(claves[a], claves[b]); });
    return orden;
}

// Old index -> new index of a sorted order.
std::vector<uint32_t> Invertir(const std::vector<uint32_t>& orden) {
    // Example: orden [2,0,1] sets nuevo[2]=0, nuevo[0]=1 and nuevo[1]=2, giving [1,2,0], which
    // maps each first-seen index to its sorted position.
    std::vector<uint32_t> nuevo(orden.size());
    for (uint32_t i = 0; i < orden.size(); ++i)
        nuevo[orden[i]] = i;
    return nuevo;
}

// Distinct keys in the order they were first seen, found again without building their text
// when they repeat.
class Claves {
public:
    // Tries the cheapest test first: the key just looked for. Then it looks up a number by its
    // double value, or a text by its exact text, and only on a miss builds the normalized
    // TextoClave. A text found that way is also stored under its exact text, so its next repeat
    // skips normalization. For example, "abc" gets 0; then "ABC " misses the exact map, finds
    // "ABC" and also gets 0.
    uint32_t Indice(const QVariant& v) {
        // The emptiness test makes sure ultima_ has been set before it is compared.
        if (!vistas.empty() && Identico(v, ultima_)) return ultimo_;
        uint32_t i = 0;
        if (EsTipoNumerico(v)) {
            const double d = v.toDouble();
            const auto it = numeros_.constFind(d);
            i = it != numeros_.constEnd() ? it.value()
                                          : Nueva(v, [&](uint32_t n) { numeros_.insert(d, n); });
        } else {
            const QString exacto = v.toString();
            auto it = exactos_.constFind(exacto);
            if (it != exactos_.constEnd()) {
                i = it.value();
            } else {
                const QString clave = TextoClave(v);
                const auto t = textos_.constFind(clave);
                i = t != textos_.constEnd()
                        ? t.value()
                        : Nueva(v, [&](uint32_t n) { textos_.insert(clave, n); });
                exactos_.insert(exacto, i);
            }
        }
        ultima_ = v;
        ultimo_ = i;
        return i;
    }
    // The index of the last key looked for.
    uint32_t Ultimo() const { return ultimo_; }

    // The distinct keys, each at the index Indice returns for it.
    std::vector<QVariant> vistas;
    // Every new key came after the previous one in sorted order.
    bool enOrden = true;

private:
    // Appends the key and lets the caller register it in its own map. enOrden drops to false as
    // soon as a new key sorts before the newest one, as with columns 1, 3, 2.
    template <typename F> uint32_t Nueva(const QVariant& v, F registrar) {
        const auto n = static_cast<uint32_t>(vistas.size());
        if (!vistas.empty() && MenorClave(v, vistas.back())) enOrden = false;
        vistas.push_back(v);
        registrar(n);
        return n;
    }

    // Keyed by the double, so 5 and 5.0 share one index.
    QHash<double, uint32_t> numeros_;
    // Raw text to index, which spares TextoClave when a text repeats exactly.
    QHash<QString, uint32_t> exactos_;
    // Normalized TextoClave to index, which merges texts differing only in case or trailing
    // spaces.
    QHash<QString, uint32_t> textos_;
    QVariant ultima_;
    uint32_t ultimo_ = 0;
};

} // namespace

// The group being filled: its raw cells, before sorting.
struct DatosReporte::Abierto {
    // One value as read: fila and columna are Claves indexes in first-seen order, and marca is an
    // index into marcas, with 0 meaning no mark.
    struct Crudo {
        uint32_t fila;
        uint32_t columna;
        uint16_t marca;
        QVariant valor;
    };
    QVariant clave;
    std::vector<Crudo> crudo;
    Claves filas;
    Claves columnas;
    std::vector<std::vector<QVariant>> valoresColumna;
    // Entry 0 is the empty mark, so a cell without a mark carries 0 and real marks are numbered
    // from 1.
    std::vector<QString> marcas{QString()};
    QHash<QString, uint16_t> indiceMarca;
    // The values came a row at a time (a column at a time): each one in the row (column) of the
    // one before, or in a new one.
    bool porFilas = true;
    bool porColumnas = true;

    // Only a return to an earlier, already-seen row clears porFilas: rows A, A, B keep it, while
    // A, B, A clears it. The same holds for columns.
    void Anotar(uint32_t fila, bool filaNueva, uint32_t columna, bool columnaNueva) {
        if (!crudo.empty()) {
            const Crudo& anterior = crudo.back();
            if (fila != anterior.fila && !filaNueva) porFilas = false;
            if (columna != anterior.columna && !columnaNueva) porColumnas = false;
        }
    }
};

bool MenorClave(const QVariant& a, const QVariant& b) {
    // Null sorts before any non-null value, and two nulls are not less than each other.
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    // A number against a text falls to the text comparison below.
    if (EsTipoNumerico(a) && EsTipoNumerico(b)) return a.toDouble() < b.toDouble();
    return SinBlancosFinales(a.toString())
               .compare(SinBlancosFinales(b.toString()), Qt::CaseInsensitive) < 0;
}

QString TextoClave(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("\x01");
    // 17 significant digits keep distinct doubles distinct; 5 and 5.0 both give "5", and so does
    // the text "5 " through the last line.
    if (EsTipoNumerico(v)) return QString::number(v.toDouble(), 'g', 17);
    return SinBlancosFinales(v.toString()).toUpper();
}

int GrupoReporte::CantidadFilas() const {
    return static_cast<int>(registros.empty() ? filas.size() : registros.size());
}

const QVariant* GrupoReporte::Celda(int fila, int columna) const {
    // inicioFila holds one more entry than there are rows, so a row past the last one, or a table
    // group with no matrix index, gives null.
    if (fila < 0 || static_cast<size_t>(fila) + 1 >= inicioFila.size()) return nullptr;
    const auto desde = celdas.begin() + inicioFila[static_cast<size_t>(fila)];
    const auto hasta = celdas.begin() + inicioFila[static_cast<size_t>(fila) + 1];
    // Within a row's slice the cells are sorted by column, so a binary search finds the column or
    // shows it is absent.
    const auto it =
        std::lower_bound(desde, hasta, static_cast<uint32_t>(columna),
                         [](const CeldaMatriz& c, uint32_t col) { return c.columna < col; });
    return it != hasta && it->columna == static_cast<uint32_t>(columna) ? &it->valor : nullptr;
}

DatosReporte::DatosReporte(const DefinicionReporte& definicion) : d_(definicion) {
    // Tables start each column's total at 0 and its decimals at 2; matrices keep their decimals
    // per group.
    if (!d_.esMatriz) {
        totalesGenerales_.assign(d_.columnas.size(), 0.0);
        decimalesTabla_.assign(d_.columnas.size(), 2);
    }
}

DatosReporte::~DatosReporte() = default;

void DatosReporte::Empezar(FuenteReporte& fuente) {
    empezado_ = true;
    // Field positions are resolved once, on the first Leer, so every later row is read by index.
    campos_ = fuente.Campos();
    for (const QString& c : campos_)
        indiceCampo_.push_back(fuente.Indice(c));
    const auto indice = [&](const QString& campo) {
        // A blank field name gives -1, meaning no field.
        return campo.isEmpty() ? -1 : fuente.Indice(campo);
    };
    iGrupo_ = indice(d_.campoGrupo);
    if (d_.esMatriz) {
        iFila_ = indice(d_.matriz.campoFilas);
        iColumna_ = indice(d_.matriz.campoColumnas);
        iMarca_ = indice(d_.matriz.campoMarca);
        iValor_ = indice(d_.matriz.campoValor);
    } else {
        for (const ColumnaTabla& c : d_.columnas)
            iTabla_.push_back(indice(c.campo));
    }
}

bool DatosReporte::Leer(FuenteReporte& fuente, int maximo) {
    if (!empezado_) Empezar(fuente);
    LectorFilas& q = fuente.Lector();
    for (int n = 0; n < maximo; ++n) {
        // At the end the open group is closed, so a matrix group is built before Leer reports that
        // nothing is left.
        if (!q.Siguiente()) {
            if (abierto_) CerrarGrupo();
            return false;
        }
        ++filasLeidas_;
        // Without a group field every key is the same null, so all rows form one group.
        const QVariant clave = iGrupo_ < 0 ? QVariant() : q.Valor(iGrupo_);
        // The group changes only when the key differs both exactly and as TextoClave, so "abc"
        // followed by "ABC " stays one group. A key seen earlier opens a new group again.
        if (!abierto_ || !(Identico(clave, abierto_->clave) ||
                           TextoClave(clave) == TextoClave(abierto_->clave))) {
            if (abierto_) CerrarGrupo();
            abierto_ = std::make_unique<Abierto>();
            abierto_->clave = clave;
            grupos_.emplace_back();
            GrupoReporte& g = grupos_.back();
            // The heading values come from the group's first row.
            g.cabecera.reserve(indiceCampo_.size());
            for (int i : indiceCampo_)
                g.cabecera.push_back(i < 0 ? QVariant() : q.Valor(i));
            if (!d_.esMatriz) g.totales.assign(d_.columnas.size(), 0.0);
        }
        Abierto& a = *abierto_;
        if (d_.esMatriz) {
            // Comparing the sizes before and after Indice tells whether the key was new.
            const size_t filasAntes = a.filas.vistas.size();
            const uint32_t fila = a.filas.Indice(q.Valor(iFila_));
            const size_t antes = a.columnas.vistas.size();
            const uint32_t columna = a.columnas.Indice(q.Valor(iColumna_));
            a.Anotar(fila, a.filas.vistas.size() > filasAntes, columna,
                     a.columnas.vistas.size() > antes);
            // A new column's heading values are taken from the row that introduced it.
            if (a.columnas.vistas.size() > antes) {
                // A new column: the values its heading shows.
                std::vector<QVariant> valores;
                valores.reserve(indiceCampo_.size());
                for (int i : indiceCampo_)
                    valores.push_back(i < 0 ? QVariant() : q.Valor(i));
                a.valoresColumna.push_back(std::move(valores));
            }
            uint16_t marca = 0;
            if (iMarca_ >= 0) {
                // Marks are trimmed texts, interned per group into 16-bit indexes; a blank mark
                // stays 0.
                const QString texto = q.Valor(iMarca_).toString().trimmed();
                if (!texto.isEmpty()) {
                    auto it = a.indiceMarca.constFind(texto);
                    if (it == a.indiceMarca.constEnd()) {
                        it = a.indiceMarca.insert(texto, static_cast<uint16_t>(a.marcas.size()));
                        a.marcas.push_back(texto);
                    }
                    marca = it.value();
                }
            }
            a.crudo.push_back({fila, columna, marca, q.Valor(iValor_)});
        } else {
            GrupoReporte& g = grupos_.back();
            std::vector<QVariant> registro;
            registro.reserve(iTabla_.size());
            for (size_t i = 0; i < iTabla_.size(); ++i) {
                registro.push_back(q.Valor(iTabla_[i]));
                // Decimals only grow, and the lookup stops once a column has reached 4.
                if (EsFormatoImporte(d_.columnas[i].formato) && decimalesTabla_[i] < 4)
                    decimalesTabla_[i] =
                        std::max(decimalesTabla_[i], DecimalesImporte(registro.back()));
                if (d_.columnas[i].total) {
                    const double v = registro.back().toDouble();
                    g.totales[i] += v;
                    totalesGenerales_[i] += v;
                }
            }
            g.registros.push_back(std::move(registro));
        }
    }
    return true;
}

void DatosReporte::Armar(GrupoReporte& g, Parte parte) const {
    // Reads only the open group, so the caller must have one open.
    const Abierto& a = *abierto_;
    g.filas.clear();
    g.columnas.clear();
    g.valoresColumna.clear();
    g.marcas.clear();
    g.celdas.clear();
    g.inicioFila.clear();
    // The row or column left out: the last one seen (the one still being read).
    const bool sinFila = parte == Parte::SinUltimaFila && !a.filas.vistas.empty();
    const bool sinColumna = parte == Parte::SinUltimaColumna && !a.columnas.vistas.empty();
    // Ultimo is the row or column of the latest value read, the one that may still receive values.
    const uint32_t filaFuera = sinFila ? a.filas.Ultimo() : UINT32_MAX;
    const uint32_t columnaFuera = sinColumna ? a.columnas.Ultimo() : UINT32_MAX;
    // Maps first-seen indexes to sorted positions, then closes the gap left by the excluded key.
    // Example: orden [1,0,2] without index 0 inverts to [1,0,2]; entries above nuevo[0]=1 move
    // down, giving [1,0,1]. Index 0 itself is never used, because its cells are skipped.
    const auto sinLaUltima = [](const std::vector<uint32_t>& orden, uint32_t fuera) {
        std::vector<uint32_t> nuevo = Invertir(orden);
        if (fuera != UINT32_MAX)
            for (uint32_t& n : nuevo)
                if (n > nuevo[fuera]) --n;
        return nuevo;
    };

    const std::vector<uint32_t> ordenFilas = OrdenDe(a.filas.vistas);
    for (uint32_t i : ordenFilas)
        if (i != filaFuera) g.filas.push_back(a.filas.vistas[i]);
    // Column headings follow their keys into the sorted order.
    const std::vector<uint32_t> ordenColumnas = OrdenDe(a.columnas.vistas);
    for (uint32_t i : ordenColumnas) {
        if (i == columnaFuera) continue;
        g.columnas.push_back(a.columnas.vistas[i]);
        g.valoresColumna.push_back(a.valoresColumna[i]);
    }
    const std::vector<uint32_t> nuevaFila = sinLaUltima(ordenFilas, filaFuera);
    const std::vector<uint32_t> nuevaColumna = sinLaUltima(ordenColumnas, columnaFuera);

    struct Celda {
        uint32_t fila;
        uint32_t columna;
        uint16_t marca;
        const QVariant* valor;
    };
    std::vector<Celda> celdas;
    celdas.reserve(a.crudo.size());
    for (const Abierto::Crudo& c : a.crudo)
        if (c.fila != filaFuera && c.columna != columnaFuera)
            celdas.push_back({nuevaFila[c.fila], nuevaColumna[c.columna], c.marca, &c.valor});
    // The sort is stable, so cells repeated at one row and column stay in reading order, and the
    // loop below keeps the first one read.
    std::stable_sort(celdas.begin(), celdas.end(), [](const Celda& x, const Celda& y) {
        return x.fila != y.fila ? x.fila < y.fila : x.columna < y.columna;
    });
    g.marcas.assign(g.filas.size(), QString());
    g.inicioFila.assign(g.filas.size() + 1, 0);
    g.celdas.reserve(celdas.size());
    for (size_t i = 0; i < celdas.size(); ++i) {
        const Celda& c = celdas[i];
        // A repeated cell keeps its first value.
        if (i > 0 && celdas[i - 1].fila == c.fila && celdas[i - 1].columna == c.columna) continue;
        // The row's mark is the one of its last column (in column order) that has one.
        if (c.marca != 0) g.marcas[c.fila] = a.marcas[c.marca];
        g.celdas.push_back({c.fila, c.columna, *c.valor});
        // Counts cells per row one slot ahead; the running sum below turns the counts into starts.
        // Example: rows with 2 and 1 cells give [0,2,1], then [0,2,3].
        ++g.inicioFila[c.fila + 1];
    }
    for (size_t i = 1; i < g.inicioFila.size(); ++i)
        g.inicioFila[i] += g.inicioFila[i - 1];
    g.decimalesColumna.assign(g.columnas.size(), 2);
    if (EsFormatoImporte(d_.matriz.formatoValor))
        for (const CeldaMatriz& c : g.celdas) {
            uint8_t& n = g.decimalesColumna[c.columna];
            if (n < 4) n = static_cast<uint8_t>(std::max<int>(n, DecimalesImporte(c.valor)));
        }
}

void DatosReporte::CerrarGrupo() {
    // Table groups are complete as they are read; only a matrix needs building.
    if (d_.esMatriz) Armar(grupos_.back(), Parte::Todo);
    abierto_.reset();
}

std::unique_ptr<DatosReporte> DatosReporte::Instantanea() const {
    if (grupos_.empty()) return nullptr;
    // The copy is built from the same definition and keeps it by reference, so the definition must
    // outlive the copy.
    auto copia = std::make_unique<DatosReporte>(d_);
    copia->campos_ = campos_;
    copia->grupos_ = grupos_;
    copia->totalesGenerales_ = totalesGenerales_;
    copia->decimalesTabla_ = decimalesTabla_;
    copia->filasLeidas_ = filasLeidas_;
    if (abierto_) {
        // A table's rows are whole as they come; a matrix shows its whole columns (rows).
        const Abierto& a = *abierto_;
        // Column order is tried before row order; when neither holds, the copy drops the open
        // group. A table's open group is copied with the rows read so far.
        if (d_.esMatriz && a.porColumnas && a.columnas.enOrden)
            Armar(copia->grupos_.back(), Parte::SinUltimaColumna);
        else if (d_.esMatriz && a.porFilas && a.filas.enOrden)
            Armar(copia->grupos_.back(), Parte::SinUltimaFila);
        else if (d_.esMatriz)
            copia->grupos_.pop_back();
    }
    return copia;
}

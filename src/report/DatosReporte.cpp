#include "report/DatosReporte.h"
#include "report/FuenteReporte.h"
#include <QHash>
#include <algorithm>
#include <numeric>

namespace {

bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString SinBlancosFinales(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == u' ')
        --n;
    return s.left(n);
}

// The positions of `claves` in sorted order.
std::vector<uint32_t> OrdenDe(const std::vector<QVariant>& claves) {
    std::vector<uint32_t> orden(claves.size());
    std::iota(orden.begin(), orden.end(), 0u);
    std::stable_sort(orden.begin(), orden.end(),
                     [&](uint32_t a, uint32_t b) { return MenorClave(claves[a], claves[b]); });
    return orden;
}

// Old index -> new index of a sorted order.
std::vector<uint32_t> Invertir(const std::vector<uint32_t>& orden) {
    std::vector<uint32_t> nuevo(orden.size());
    for (uint32_t i = 0; i < orden.size(); ++i)
        nuevo[orden[i]] = i;
    return nuevo;
}

} // namespace

bool MenorClave(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && !b.isNull();
    if (EsNumero(a) && EsNumero(b)) return a.toDouble() < b.toDouble();
    return SinBlancosFinales(a.toString())
               .compare(SinBlancosFinales(b.toString()), Qt::CaseInsensitive) < 0;
}

QString TextoClave(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("\x01");
    if (EsNumero(v)) return QString::number(v.toDouble(), 'g', 17);
    return SinBlancosFinales(v.toString()).toUpper();
}

int GrupoReporte::CantidadFilas() const {
    return static_cast<int>(registros.empty() ? filas.size() : registros.size());
}

const QVariant* GrupoReporte::Celda(int fila, int columna) const {
    if (fila < 0 || static_cast<size_t>(fila) + 1 >= inicioFila.size()) return nullptr;
    const auto desde = celdas.begin() + inicioFila[static_cast<size_t>(fila)];
    const auto hasta = celdas.begin() + inicioFila[static_cast<size_t>(fila) + 1];
    const auto it =
        std::lower_bound(desde, hasta, static_cast<uint32_t>(columna),
                         [](const CeldaMatriz& c, uint32_t col) { return c.columna < col; });
    return it != hasta && it->columna == static_cast<uint32_t>(columna) ? &it->valor : nullptr;
}

struct DatosReporte::Indices {
    QHash<QString, uint32_t> filas;
    QHash<QString, uint32_t> columnas;
};

DatosReporte::DatosReporte(const DefinicionReporte& definicion)
    : d_(definicion), campos_(definicion.CamposUsados()), indices_(std::make_shared<Indices>()) {
    if (!d_.esMatriz) {
        totalesGenerales_.assign(d_.columnas.size(), 0.0);
    }
}

void DatosReporte::Empezar(FuenteReporte& fuente) {
    empezado_ = true;
    for (const QString& c : campos_)
        indiceCampo_.push_back(fuente.Indice(c));
    const auto indice = [&](const QString& campo) {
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
    QSqlQuery& q = fuente.Consulta();
    for (int n = 0; n < maximo; ++n) {
        if (!q.next()) {
            fuente.ComprobarError();
            if (abierto_) CerrarGrupo();
            return false;
        }
        ++filasLeidas_;
        const QString clave = iGrupo_ < 0 ? QString() : TextoClave(q.value(iGrupo_));
        if (!abierto_ || clave != claveGrupo_) {
            if (abierto_) CerrarGrupo();
            abierto_ = true;
            claveGrupo_ = clave;
            grupos_.emplace_back();
            GrupoReporte& g = grupos_.back();
            g.cabecera.reserve(indiceCampo_.size());
            for (int i : indiceCampo_)
                g.cabecera.push_back(i < 0 ? QVariant() : q.value(i));
            if (!d_.esMatriz) g.totales.assign(d_.columnas.size(), 0.0);
        }
        GrupoReporte& g = grupos_.back();
        if (d_.esMatriz) {
            const QVariant fila = q.value(iFila_);
            const QVariant columna = q.value(iColumna_);
            auto f = indices_->filas.constFind(TextoClave(fila));
            if (f == indices_->filas.constEnd()) {
                f = indices_->filas.insert(TextoClave(fila),
                                           static_cast<uint32_t>(filasVistas_.size()));
                filasVistas_.push_back(fila);
            }
            auto c = indices_->columnas.constFind(TextoClave(columna));
            if (c == indices_->columnas.constEnd()) {
                c = indices_->columnas.insert(TextoClave(columna),
                                              static_cast<uint32_t>(columnasVistas_.size()));
                columnasVistas_.push_back(columna);
                std::vector<QVariant> valores;
                valores.reserve(indiceCampo_.size());
                for (int i : indiceCampo_)
                    valores.push_back(i < 0 ? QVariant() : q.value(i));
                valoresColumnaVistos_.push_back(std::move(valores));
            }
            crudo_.push_back({f.value(), c.value(),
                              iMarca_ < 0 ? QString() : q.value(iMarca_).toString().trimmed(),
                              q.value(iValor_)});
        } else {
            std::vector<QVariant> registro;
            registro.reserve(iTabla_.size());
            for (size_t i = 0; i < iTabla_.size(); ++i) {
                registro.push_back(q.value(iTabla_[i]));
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

void DatosReporte::CerrarGrupo() {
    abierto_ = false;
    if (!d_.esMatriz) return;
    GrupoReporte& g = grupos_.back();
    const std::vector<uint32_t> ordenFilas = OrdenDe(filasVistas_);
    for (uint32_t i : ordenFilas)
        g.filas.push_back(std::move(filasVistas_[i]));
    // Column headings follow their keys into the sorted order.
    const std::vector<uint32_t> ordenColumnas = OrdenDe(columnasVistas_);
    for (uint32_t i : ordenColumnas) {
        g.columnas.push_back(std::move(columnasVistas_[i]));
        g.valoresColumna.push_back(std::move(valoresColumnaVistos_[i]));
    }
    const std::vector<uint32_t> nuevaFila = Invertir(ordenFilas);
    const std::vector<uint32_t> nuevaColumna = Invertir(ordenColumnas);

    for (Crudo& c : crudo_) {
        c.fila = nuevaFila[c.fila];
        c.columna = nuevaColumna[c.columna];
    }
    std::stable_sort(crudo_.begin(), crudo_.end(), [](const Crudo& a, const Crudo& b) {
        return a.fila != b.fila ? a.fila < b.fila : a.columna < b.columna;
    });
    g.marcas.assign(g.filas.size(), QString());
    g.inicioFila.assign(g.filas.size() + 1, 0);
    g.celdas.reserve(crudo_.size());
    for (size_t i = 0; i < crudo_.size(); ++i) {
        Crudo& c = crudo_[i];
        // A repeated cell keeps its first value.
        if (i > 0 && crudo_[i - 1].fila == c.fila && crudo_[i - 1].columna == c.columna) continue;
        // The row's mark is the one of its last column (in column order) that has one.
        if (!c.marca.isEmpty()) g.marcas[c.fila] = c.marca;
        g.celdas.push_back({c.fila, c.columna, std::move(c.valor)});
        ++g.inicioFila[c.fila + 1];
    }
    for (size_t i = 1; i < g.inicioFila.size(); ++i)
        g.inicioFila[i] += g.inicioFila[i - 1];

    crudo_.clear();
    crudo_.shrink_to_fit();
    filasVistas_ = {};
    columnasVistas_ = {};
    valoresColumnaVistos_ = {};
    indices_->filas.clear();
    indices_->columnas.clear();
}

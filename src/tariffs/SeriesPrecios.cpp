/*
 * Turns band lists into the chart's curves. porDestino groups the rows by destination position,
 * ordenadas sorts each group by threshold and keeps the first of each repeated threshold, and
 * curva walks the bands into unbroken pieces and markers. DestinosConPrecio picks the destinations
 * worth drawing. LadoComparacion rebuilds one side of a comparison as a ListaBandas, so the same
 * code draws it. TextoTope writes a marker's label.
 */
#include "tariffs/SeriesPrecios.h"
#include "tariffs/ComparacionListas.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/ImportesRegionales.h"
#include <QHash>
#include <algorithm>

namespace {

struct Banda {
    double cantidad = 0;
    double banda = 0;
    double valor = 0;
};

// One destination's bands in ascending threshold, each threshold once (the first one given).
std::vector<Banda> ordenadas(std::vector<Banda> b) {
    // The stable sort keeps the given order among equal thresholds, so unique keeps the first one.
    // Thresholds 100(a), 50, 100(b) become 50, 100(a).
    std::stable_sort(b.begin(), b.end(),
                     [](const Banda& x, const Banda& y) { return x.cantidad < y.cantidad; });
    b.erase(std::unique(b.begin(), b.end(),
                        [](const Banda& x, const Banda& y) { return x.cantidad == y.cantidad; }),
            b.end());
    return b;
}

// A band whose Valor is 0 is an aforo and its amount is Banda; otherwise Valor is the unit price.
// Bands (100, A 120) and (200, V 2,5) give one piece (0,120)-(100,120)-(100,250)-(200,500), with a
// vertical rise at 100. A band with no amount ends the piece, and the next piece starts at that
// band's threshold.
CurvaPrecios curva(const QString& destino, const std::vector<Banda>& bandas, bool porUnidad) {
    CurvaPrecios c;
    c.destino = destino;
    double desde = 0;
    bool seguida = false; // the band before had a price: the line goes on
    for (const Banda& b : bandas) {
        const bool aforo = b.valor == 0;
        const double monto = aforo ? b.banda : b.valor;
        if (monto == 0) {
            seguida = false;
            desde = b.cantidad;
            continue;
        }
        const bool sube = !aforo || porUnidad;
        const auto precio = [&](double q) { return sube ? monto * q : monto; };
        // A new piece starts only at the first priced band or after a band without an amount.
        if (!seguida) c.tramos.emplace_back();
        c.tramos.back().emplace_back(desde, precio(desde));
        c.tramos.back().emplace_back(b.cantidad, precio(b.cantidad));
        c.topes.push_back({b.cantidad, precio(b.cantidad), monto, aforo});
        seguida = true;
        desde = b.cantidad;
    }
    return c;
}

// The bands of every destination of `lista`, by position.
std::vector<std::vector<Banda>> porDestino(const ListaBandas& lista) {
    // Rows whose destino is outside lista.destinos are dropped.
    std::vector<std::vector<Banda>> r(static_cast<size_t>(lista.destinos.size()));
    for (const FilaBanda& f : lista.filas)
        if (f.destino >= 0 && f.destino < static_cast<int>(r.size()))
            r[static_cast<size_t>(f.destino)].push_back({f.cantidad, f.banda, f.valor});
    return r;
}

} // namespace

std::vector<CurvaPrecios> CurvasPrecios(const ListaBandas& lista, const std::vector<int>& indices,
                                        bool porUnidad) {
    const std::vector<std::vector<Banda>> bandas = porDestino(lista);
    std::vector<CurvaPrecios> r;
    r.reserve(indices.size());
    for (int i : indices) {
        // An empty curve keeps the result aligned with `indices`.
        if (i < 0 || i >= static_cast<int>(bandas.size())) {
            r.emplace_back();
            continue;
        }
        r.push_back(
            curva(lista.destinos.at(i), ordenadas(bandas[static_cast<size_t>(i)]), porUnidad));
    }
    return r;
}

std::vector<int> DestinosConPrecio(const ListaBandas& lista) {
    std::vector<char> conPrecio(static_cast<size_t>(lista.destinos.size()), 0);
    for (const FilaBanda& f : lista.filas)
        if (f.destino >= 0 && f.destino < static_cast<int>(conPrecio.size()) &&
            (f.banda != 0 || f.valor != 0))
            conPrecio[static_cast<size_t>(f.destino)] = 1;
    std::vector<int> r;
    for (size_t i = 0; i < conPrecio.size(); ++i)
        if (conPrecio[i]) r.push_back(static_cast<int>(i));
    return r;
}

// An empty letter means the band is absent on that side and is skipped. Letter "A"
// (case-sensitive) puts the amount in Banda; any other letter puts it in Valor. For example, "V"
// with 2,5 gives Banda 0 and Valor 2,5.
ListaBandas LadoComparacion(const Comparacion& c, bool antes) {
    ListaBandas l;
    QHash<QString, int> destinos;
    for (const BandaComparada& b : c.bandas) {
        const QString& letra = antes ? b.letraAntes : b.letraAhora;
        if (letra.isEmpty()) continue;
        auto it = destinos.constFind(b.destino);
        if (it == destinos.constEnd()) {
            it = destinos.insert(b.destino, static_cast<int>(l.destinos.size()));
            l.destinos << b.destino;
        }
        const double importe = antes ? b.antes : b.ahora;
        const bool aforo = letra == QLatin1String("A");
        l.filas.push_back({it.value(), b.cantidad, aforo ? importe : 0.0, aforo ? 0.0 : importe});
    }
    return l;
}

// A flat aforo, without porUnidad, shows only its amount. Every other band shows amount × quantity
// = freight.
QString TextoTope(const TopeBanda& t, bool porUnidad) {
    const QString inicio =
        QStringLiteral("Cant. Hasta ") + NumeroRegional(t.cantidad) + QStringLiteral(": ");
    if (t.aforo && !porUnidad)
        return inicio + QStringLiteral("aforo ") + ImporteRegional(t.importe);
    return inicio +
           (t.aforo ? QStringLiteral("aforo por unidad ") : QStringLiteral("valor unitario ")) +
           NumeroRegional(t.monto) + QStringLiteral(" × ") + NumeroRegional(t.cantidad) +
           QStringLiteral(" = ") + ImporteRegional(t.importe);
}

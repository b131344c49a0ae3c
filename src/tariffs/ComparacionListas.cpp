/*
 * Compares two band lists, each built by BandasDeRecordset. Bands are keyed by upper-cased
 * destination and quantity rounded to ten-thousandths. Every earlier band goes in first as
 * Quitada; a later band with the same key turns it into Igual or Cambiada, and a later band
 * without one is Agregada. The states are then counted and the result sorted. LeerBandasGrabadas
 * reads the stored side from the database.
 */
#include "tariffs/ComparacionListas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Texto.h"
#include "tariffs/CargaLista.h"
#include "tariffs/EscrituraBandas.h"
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

struct Importe {
    QString letra;
    double valor = 0;
};

// Valor wins when it is not 0; otherwise Banda is taken, even when it is 0 too.
Importe importe(const FilaBanda& f) {
    if (f.valor != 0) return {QStringLiteral("V"), f.valor};
    return {QStringLiteral("A"), f.banda};
}

// Amounts carry 4 decimals: two that agree to them are the same.
bool iguales(double a, double b) {
    // Example: 1.00004 and 1.00001 both round to 10000 and count as equal.
    return std::llround(a * 10000.0) == std::llround(b * 10000.0);
}

using Clave = QPair<QString, qint64>; // destination, threshold in ten-thousandths

Clave clave(const QString& destino, double cantidad) {
    return {destino.toUpper(), std::llround(cantidad * 10000.0)};
}

} // namespace

Comparacion CompararBandas(const ListaBandas& antes, const ListaBandas& despues) {
    Comparacion r;
    QHash<Clave, size_t> indice;
    indice.reserve(static_cast<qsizetype>(antes.filas.size() + despues.filas.size()));
    r.bandas.reserve(std::max(antes.filas.size(), despues.filas.size()));
    for (const FilaBanda& f : antes.filas) {
        const QString destino = antes.destinos.at(f.destino);
        const Clave k = clave(destino, f.cantidad);
        // Of repeated bands on the earlier side, only the first is kept.
        if (indice.contains(k)) continue;
        BandaComparada b;
        b.destino = destino;
        b.cantidad = f.cantidad;
        b.estado = BandaComparada::Quitada;
        const Importe i = importe(f);
        b.letraAntes = i.letra;
        b.antes = i.valor;
        indice.insert(k, r.bandas.size());
        r.bandas.push_back(b);
    }
    for (const FilaBanda& f : despues.filas) {
        const QString destino = despues.destinos.at(f.destino);
        const Clave k = clave(destino, f.cantidad);
        const Importe i = importe(f);
        const auto it = indice.constFind(k);
        if (it == indice.constEnd()) {
            BandaComparada b;
            b.destino = destino;
            b.cantidad = f.cantidad;
            b.estado = BandaComparada::Agregada;
            b.letraAhora = i.letra;
            b.ahora = i.valor;
            indice.insert(k, r.bandas.size());
            r.bandas.push_back(b);
            continue;
        }
        BandaComparada& b = r.bandas[it.value()];
        // A key already matched, or added from this same side, ignores later duplicates.
        if (b.estado != BandaComparada::Quitada) continue; // a repeated band: the first counts
        b.letraAhora = i.letra;
        b.ahora = i.valor;
        const bool mismo = iguales(b.antes, b.ahora) &&
                           (b.letraAntes == b.letraAhora || (b.antes == 0 && b.ahora == 0));
        b.estado = mismo ? BandaComparada::Igual : BandaComparada::Cambiada;
        // Example: 100 before and 110 now gives 10. When before is 0, variacion stays empty, and
        // an Agregada band never sets it.
        if (b.antes != 0) b.variacion = mismo ? 0.0 : (b.ahora - b.antes) / b.antes * 100.0;
    }
    for (const BandaComparada& b : r.bandas) {
        switch (b.estado) {
        case BandaComparada::Igual:
            ++r.iguales;
            break;
        case BandaComparada::Agregada:
            ++r.agregadas;
            break;
        case BandaComparada::Quitada:
            ++r.quitadas;
            break;
        case BandaComparada::Cambiada:
            ++r.cambiadas;
            break;
        }
    }
    // Sorts by destination text, then by quantity. The counts above are taken before the sort and
    // do not depend on order.
    std::sort(r.bandas.begin(), r.bandas.end(),
              [](const BandaComparada& a, const BandaComparada& b) {
                  if (a.destino != b.destino) return a.destino < b.destino;
                  return a.cantidad < b.cantidad;
              });
    return r;
}

ListaBandas BandasDeRecordset(Recordset& rs, const QString& codigo) {
    ListaBandas b;
    b.codigo = codigo;
    if (!rs.Abierto()) return b;
    const int iDestino = rs.IndiceCampo(QStringLiteral("IdUnegDestino"));
    const int iCantidad = rs.IndiceCampo(QStringLiteral("Cantidad"));
    const int iBanda = rs.IndiceCampo(QStringLiteral("Banda"));
    const int iValor = rs.IndiceCampo(QStringLiteral("Valor"));
    QHash<QString, int> destinos;
    const auto numero = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    for (; !rs.Eof(); rs.MoveNext()) {
        // Destinations are indexed in order of first appearance; null numbers read as 0.
        const QString d = FormatoCodigo(ValorNoNulo(rs.Valor(iDestino)).toString(), 4);
        auto it = destinos.constFind(d);
        if (it == destinos.constEnd()) {
            it = destinos.insert(d, static_cast<int>(b.destinos.size()));
            b.destinos << d;
        }
        b.filas.push_back({it.value(), numero(rs.Valor(iCantidad)), numero(rs.Valor(iBanda)),
                           numero(rs.Valor(iValor))});
    }
    return b;
}

// Reads the header row first for existe and porUnidad, then the bands. The bands are read even
// when the list has no header row.
ListaBandas LeerBandasGrabadas(DB_Dll& db, const QString& codigo, bool* existe, bool* porUnidad) {
    Recordset rs;
    QString sentencia = QStringLiteral("SELECT IdTarea, PorUd FROM V_TA_TAREAS with(nolock) WHERE "
                                       "IdTarea = ") +
                        SQLValue(codigo, QStringLiteral("'"));
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    const bool hay = rs.Abierto() && !rs.Eof();
    if (existe) *existe = hay;
    if (porUnidad) {
        const QVariant v = hay ? rs.Valor(QStringLiteral("PorUd")) : QVariant();
        *porUnidad = !v.isNull() && v.toDouble() != 0;
    }
    db.CierraRecordset(rs);
    sentencia = SentenciaBandas(codigo);
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    ListaBandas b = BandasDeRecordset(rs, codigo);
    if (rs.Abierto()) db.CierraRecordset(rs);
    return b;
}

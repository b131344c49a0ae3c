/*
 * Quotes a freight price for one list, destination and quantity. LeerDatosCotizacion gathers the
 * header, destination and bands for the version in force at an optional date, and BandasDelDestino
 * gives the bands from a ListaBandas instead. Cotizar checks its preconditions in a fixed order
 * and returns the first failure with its reason; otherwise it builds the band, freight, VAT, total
 * and commission steps. LineasCotizacion turns data and quote into text lines.
 */
#include "tariffs/Cotizacion.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ImportesRegionales.h"
#include "tariffs/ListasProgramadas.h"
#include <algorithm>

namespace {

double numero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

QString porcentaje(double p) {
    return NumeroRegional(p) + QStringLiteral(" %");
}

// "Comisión agencia origen": a percentage of the freight plus a fixed amount.
PasoCotizacion comision(const QString& concepto, double flete, double porc, double fijo) {
    PasoCotizacion p;
    p.concepto = concepto;
    // Informative steps are listed after a heading and are not part of the total.
    p.informativo = true;
    p.importe = Redondear(flete * porc / 100.0) + Redondear(fijo);
    p.calculo = porcentaje(porc) + QStringLiteral(" de ") + ImporteRegional(flete) +
                QStringLiteral(" + ") + ImporteRegional(fijo) + QStringLiteral(" fijo");
    return p;
}

// Works on a copy of the quote, so cantidad, and umbral and letra once set, stay in the failed
// result.
Cotizacion sinPrecio(Cotizacion c, Cotizacion::Resultado r, const QString& motivo) {
    c.resultado = r;
    c.motivo = motivo;
    return c;
}

QString destinoTexto(const DatosCotizacion& d) {
    const QString codigo = d.destino.trimmed();
    return d.destinoDescripcion.trimmed().isEmpty()
               ? codigo
               : d.destinoDescripcion.trimmed() + QStringLiteral(" (") + codigo + QLatin1Char(')');
}

} // namespace

Cotizacion Cotizar(const DatosCotizacion& d, double cantidad, const QString& origen) {
    using R = Cotizacion::Resultado;
    Cotizacion c;
    c.cantidad = cantidad;
    const QString lista = d.codigo.trimmed();
    // Written as a negation so that NaN is rejected as well.
    if (!(cantidad > 0))
        return sinPrecio(c, R::CantidadInvalida,
                         QStringLiteral("La cantidad debe ser un número mayor que 0."));
    if (!d.existe)
        return sinPrecio(c, R::ListaInexistente,
                         QStringLiteral("La lista ") + lista + QStringLiteral(" no existe."));
    if (!d.destinoExiste)
        return sinPrecio(c, R::DestinoInexistente,
                         QStringLiteral("El destino ") + d.destino.trimmed() +
                             QStringLiteral(" no es una unidad de negocio."));
    const QString pedido = FormatoCodigo(origen, 4);
    // Skipped when either origin is empty or the list's origin is "****"; otherwise both are
    // formatted to 4 and compared ignoring case.
    if (!pedido.isEmpty() && !d.origen.isEmpty() && d.origen != QLatin1String("****") &&
        pedido.compare(FormatoCodigo(d.origen, 4), Qt::CaseInsensitive) != 0)
        return sinPrecio(c, R::OrigenNoRige,
                         QStringLiteral("La lista ") + lista +
                             QStringLiteral(" no rige para el origen ") + pedido.trimmed() +
                             QStringLiteral(": sus bandas son del origen ") + d.origen.trimmed() +
                             QLatin1Char('.'));
    if (d.bandas.empty())
        return sinPrecio(c, R::SinBandas,
                         QStringLiteral("La lista ") + lista +
                             QStringLiteral(" no tiene bandas para el destino ") + destinoTexto(d) +
                             QLatin1Char('.'));

    const BandaCotizable* banda = nullptr;
    // Relies on ascending thresholds and takes the first that reaches the quantity. Example:
    // thresholds 10, 50 and 100 give 50 for 30 and 100 for 100, while 150 is FueraDeRango.
    for (const BandaCotizable& b : d.bandas)
        if (b.cantidad >= cantidad) {
            banda = &b;
            break;
        }
    if (!banda)
        return sinPrecio(c, R::FueraDeRango,
                         QStringLiteral("La cantidad ") + NumeroRegional(cantidad) +
                             QStringLiteral(" supera la última banda de la lista ") + lista +
                             QStringLiteral(" para el destino ") + destinoTexto(d) +
                             QStringLiteral(" (Cant. Hasta ") +
                             NumeroRegional(d.bandas.back().cantidad) +
                             QStringLiteral("): no hay precio para esa cantidad."));
    c.umbral = banda->cantidad;
    const bool porValor = banda->valor != 0;
    c.letra = porValor ? QStringLiteral("V") : QStringLiteral("A");
    // Umbral and letra are already set when this fails, so the failed quote still names the band.
    if ((porValor ? banda->valor : banda->banda) == 0)
        return sinPrecio(c, R::SinImporte,
                         QStringLiteral("La banda de Cant. Hasta ") + NumeroRegional(c.umbral) +
                             QStringLiteral(" no tiene importe para el destino ") +
                             destinoTexto(d) + QLatin1Char('.'));

    PasoCotizacion flete;
    flete.concepto = QStringLiteral("Flete");
    const QString cant = NumeroRegional(cantidad);
    // Valor always multiplies by the quantity. Banda multiplies only when the list is porUnidad;
    // otherwise the band's amount is the whole freight.
    if (porValor) {
        flete.importe = Redondear(banda->valor * cantidad);
        flete.calculo = QStringLiteral("valor unitario ") + NumeroRegional(banda->valor) +
                        QStringLiteral(" x cantidad ") + cant;
    } else if (d.porUnidad) {
        flete.importe = Redondear(banda->banda * cantidad);
        flete.calculo = QStringLiteral("aforo ") + NumeroRegional(banda->banda) +
                        QStringLiteral(" x cantidad ") + cant +
                        QStringLiteral(" (multiplica por la unidad de medida)");
    } else {
        flete.importe = Redondear(banda->banda);
        flete.calculo = QStringLiteral("aforo de la banda ") + NumeroRegional(banda->banda);
    }
    c.flete = flete.importe;

    PasoCotizacion iva;
    iva.concepto = QStringLiteral("IVA");
    // Exempt comes first, then the list's own rate when it is present and not 0, then the general
    // rate; a list rate of 0 therefore falls back to the general one.
    if (d.exento) {
        c.tasaIva = 0;
        iva.calculo = QStringLiteral("lista exenta de IVA");
    } else if (d.tasaIva && *d.tasaIva != 0) {
        c.tasaIva = *d.tasaIva;
        iva.calculo = porcentaje(c.tasaIva) + QStringLiteral(" de la lista sobre ") +
                      ImporteRegional(c.flete);
    } else {
        c.tasaIva = d.tasaGeneral;
        iva.calculo = porcentaje(c.tasaIva) +
                      QStringLiteral(" general de la configuración (la lista no informa "
                                     "alícuota) sobre ") +
                      ImporteRegional(c.flete);
    }
    iva.importe = Redondear(c.flete * c.tasaIva / 100.0);
    c.iva = iva.importe;
    // The total is freight plus VAT only; the commissions are computed after it and never added.
    c.total = Redondear(c.flete + c.iva);

    PasoCotizacion banda_;
    banda_.concepto = QStringLiteral("Banda");
    banda_.conImporte = false;
    banda_.calculo =
        QStringLiteral("Cant. Hasta ") + NumeroRegional(c.umbral) +
        (porValor ? QStringLiteral(", V (valor unitario)") : QStringLiteral(", A (aforo)"));
    PasoCotizacion total;
    total.concepto = QStringLiteral("Total");
    total.calculo = QStringLiteral("flete + IVA");
    total.importe = c.total;
    const PasoCotizacion origenCom = comision(QStringLiteral("Comisión agencia origen"), c.flete,
                                              d.comisionPorc, d.comisionImporte);
    const PasoCotizacion destinoCom = comision(QStringLiteral("Comisión agencia destino"), c.flete,
                                               d.comisionPorcDest, d.comisionImporteDest);
    c.comisionOrigen = origenCom.importe;
    c.comisionDestino = destinoCom.importe;
    // LineasCotizacion prints the steps in this order. The two informative commissions come last,
    // so their heading is written once, just before them.
    c.pasos = {banda_, flete, iva, total, origenCom, destinoCom};
    c.resultado = R::Cotizada;
    return c;
}

QStringList LineasCotizacion(const DatosCotizacion& d, const Cotizacion& c) {
    QStringList r;
    QString lista = QStringLiteral("Lista ") + d.codigo.trimmed();
    if (!d.descripcion.trimmed().isEmpty())
        lista += QStringLiteral(" - ") + d.descripcion.trimmed();
    r << lista;
    r << QStringLiteral("Destino ") + destinoTexto(d);
    r << QStringLiteral("Cantidad ") + NumeroRegional(c.cantidad) +
             (d.unidad.trimmed().isEmpty() ? QString() : QLatin1Char(' ') + d.unidad.trimmed());
    if (!d.vigencia.isEmpty()) r << d.vigencia;
    // An unquoted result ends after the list, destination, quantity and validity lines, with its
    // reason.
    if (!c.cotizada()) {
        r << c.motivo;
        return r;
    }
    bool comisiones = false;
    for (const PasoCotizacion& p : c.pasos) {
        if (p.informativo && !comisiones) {
            r << QStringLiteral("Comisiones (a cargo del flete, no se suman al total):");
            comisiones = true;
        }
        r << p.concepto + QStringLiteral(": ") +
                 (p.conImporte ? ImporteRegional(p.importe) + QStringLiteral("  (") + p.calculo +
                                     QLatin1Char(')')
                               : p.calculo);
    }
    return r;
}

std::vector<BandaCotizable> BandasDelDestino(const ListaBandas& bandas, const QString& destino) {
    std::vector<BandaCotizable> r;
    // The destination is formatted to 4 before the lookup; one not in the list gives no bands.
    const int i = static_cast<int>(bandas.destinos.indexOf(FormatoCodigo(destino, 4)));
    if (i < 0) return r;
    for (const FilaBanda& f : bandas.filas)
        if (f.destino == i) r.push_back({f.cantidad, f.banda, f.valor});
    // Stable, so bands with equal thresholds keep their order and Cotizar takes the first of them.
    std::stable_sort(r.begin(), r.end(), [](const BandaCotizable& a, const BandaCotizable& b) {
        return a.cantidad < b.cantidad;
    });
    return r;
}

DatosCotizacion LeerDatosCotizacion(Contexto& ctx, const QString& codigo, const QString& destino,
                                    const std::optional<QDateTime>& fecha) {
    DB_Dll& db = ctx.Principal();
    DatosCotizacion d;
    d.codigo = codigo.trimmed();
    d.destino = FormatoCodigo(destino, 4);
    // The query uses the code formatted to 4, while d.codigo keeps the trimmed text for messages.
    const QString lista = SQLValue(FormatoCodigo(codigo, 4), QStringLiteral("'"));
    const QString dest = SQLValue(d.destino, QStringLiteral("'"));
    // The version in force at the date: a recorded one (a past date), a scheduled one (a later
    // date), or the list as stored.
    const VersionEnFecha version = fecha ? VersionDeListaEn(ctx, codigo, *fecha) : VersionEnFecha{};
    if (fecha)
        d.vigencia = QStringLiteral("Precios vigentes el ") +
                     fecha->toString(QStringLiteral("dd/MM/yyyy HH:mm")) + QStringLiteral(": ") +
                     version.descripcion + QLatin1Char('.');
    const QString columnas =
        QStringLiteral("SELECT Descripcion, TasaIVA, Exento, PorUd, ComisionPorc, ComisionImporte, "
                       "ComisionPorcDest, ComisionImporteDest FROM ");
    Recordset rs;
    QString sentencia = columnas + version.tablaCabecera() + QStringLiteral(" WHERE ") +
                        version.condicionCabecera(lista);
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    if (rs.Abierto() && !rs.Eof()) {
        d.existe = true;
        d.descripcion = ValorNoNulo(rs.Valor(QStringLiteral("Descripcion"))).toString();
        const QVariant tasa = rs.Valor(QStringLiteral("TasaIVA"));
        // A null rate leaves tasaIva empty, which sends Cotizar to the general rate.
        if (!tasa.isNull()) d.tasaIva = tasa.toDouble();
        const QVariant exento = rs.Valor(QStringLiteral("Exento"));
        d.exento = !exento.isNull() && exento.toBool();
        d.porUnidad = numero(rs.Valor(QStringLiteral("PorUd"))) != 0;
        d.comisionPorc = numero(rs.Valor(QStringLiteral("ComisionPorc")));
        d.comisionImporte = numero(rs.Valor(QStringLiteral("ComisionImporte")));
        d.comisionPorcDest = numero(rs.Valor(QStringLiteral("ComisionPorcDest")));
        d.comisionImporteDest = numero(rs.Valor(QStringLiteral("ComisionImporteDest")));
    }
    db.CierraRecordset(rs);

    sentencia = QStringLiteral("SELECT Descripcion FROM v_ta_unidadnegocio with(nolock) WHERE "
                               "Codigo = ") +
                dest;
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    // Decides DestinoInexistente in Cotizar, and gives the description destinoTexto shows.
    d.destinoExiste = rs.Abierto() && !rs.Eof();
    if (d.destinoExiste)
        d.destinoDescripcion = ValorNoNulo(rs.Valor(QStringLiteral("Descripcion"))).toString();
    db.CierraRecordset(rs);

    sentencia = QStringLiteral("SELECT Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida FROM ") +
                version.tablaBandas() + QStringLiteral(" WHERE ") + version.condicionBandas(lista) +
                QStringLiteral(" AND IdUnegDestino = ") + dest +
                QStringLiteral(" ORDER BY Cantidad");
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
        // Read by position in the order of the SELECT: Cantidad, Banda, Valor, then origin and
        // unit.
        d.bandas.push_back({numero(rs.Valor(0)), numero(rs.Valor(1)), numero(rs.Valor(2))});
        // Origin and unit are taken from the first band row only.
        if (d.origen.isEmpty()) {
            d.origen = ValorNoNulo(rs.Valor(3)).toString();
            d.unidad = ValorNoNulo(rs.Valor(4)).toString().trimmed();
        }
    }
    db.CierraRecordset(rs);
    // The general rate comes from the configuration key PIVA and is read even when the list has
    // its own rate.
    d.tasaGeneral = TextoAMoneda(Cfg(ctx, QStringLiteral("PIVA")));
    return d;
}

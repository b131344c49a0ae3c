#include "tariffs/CotizarLineaComando.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/Cotizacion.h"
#include <QTextStream>

namespace {

// A value of the request: not another option and not a token of the family's command line.
bool esValor(const QString& a) {
    return !a.startsWith(QLatin1String("--")) && !a.startsWith(QLatin1Char('@'));
}

} // namespace

PedidoCotizacion LeerPedidoCotizacion(const QStringList& argumentos) {
    PedidoCotizacion p;
    QStringList resto;
    for (int i = 0; i < argumentos.size(); ++i) {
        if (argumentos.at(i) != QLatin1String("--cotizar")) {
            resto << argumentos.at(i);
            continue;
        }
        p.pedido = true;
        QStringList valores;
        while (i + 1 < argumentos.size() && valores.size() < 4 && esValor(argumentos.at(i + 1)))
            valores << argumentos.at(++i);
        if (valores.size() < 3) {
            p.error = QStringLiteral("Faltan datos de la cotización: se necesitan la lista, el "
                                     "destino y la cantidad.");
            continue;
        }
        p.lista = valores.at(0);
        p.destino = valores.at(1);
        p.cantidad = valores.at(2);
        p.origen = valores.value(3);
    }
    p.lineaSesion = resto.join(QLatin1Char(' '));
    if (!p.pedido || !p.error.isEmpty()) return p;
    const NumeroTecleado n = LeerNumeroTecleado(p.cantidad);
    // A number with too many decimals or digits is told so, not called "no mayor que 0".
    if (n.rechazado() && n.motivo != NumeroTecleado::Motivo::NoEsNumero)
        p.error = QStringLiteral("La cantidad \"") + p.cantidad + QStringLiteral("\" ") +
                  RazonRechazo(n) + QLatin1Char('.');
    else if (!n.esNumero() || !(n.valor > 0))
        p.error = QStringLiteral("La cantidad \"") + p.cantidad +
                  QStringLiteral("\" no es un número mayor que 0.");
    return p;
}

int EjecutarPedidoCotizacion(Contexto& ctx, const PedidoCotizacion& pedido, QTextStream& salida) {
    if (!pedido.error.isEmpty()) {
        ctx.operador.Mensaje(pedido.error +
                                 QStringLiteral("\nUso: tarifas --cotizar LISTA DESTINO CANTIDAD "
                                                "[ORIGEN] \"@Server=...; @DbName=...; "
                                                "@Usuario=...; @Password=...;\""),
                             Botones::Aceptar | Botones::Critico, QStringLiteral("Cotizar"));
        return SalidaCotizacion::MalUso;
    }
    if (!InicioAplicacion(ctx, pedido.lineaSesion, QString(), 3))
        return SalidaCotizacion::SinSesion;
    const DatosCotizacion datos = LeerDatosCotizacion(ctx, pedido.lista, pedido.destino);
    const Cotizacion c = Cotizar(datos, LeerNumeroTecleado(pedido.cantidad).valor, pedido.origen);
    for (const QString& linea : LineasCotizacion(datos, c))
        salida << linea << '\n';
    salida.flush();
    return c.cotizada() ? SalidaCotizacion::Cotizada : SalidaCotizacion::SinPrecio;
}

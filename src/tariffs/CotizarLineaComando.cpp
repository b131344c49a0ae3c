/*
 * Parses the command-line quote request and runs it without a window. LeerPedidoCotizacion splits
 * the arguments into the session tokens, the --fecha value and the positional values, then checks
 * the count, the date and the quantity in that order, keeping only the first problem in `error`.
 * EjecutarPedidoCotizacion takes that result. It reports the error, or checks the session line and
 * opens the session, reads the list's data, quotes, writes the lines to `salida` and maps the
 * outcome to a SalidaCotizacion status. The quantity text is parsed in both functions with
 * LeerNumeroTecleado, so the parse that checks it matches the parse that quotes it.
 */
#include "tariffs/CotizarLineaComando.h"
#include "platform/ArgumentosPrograma.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/Cotizacion.h"
#include "tariffs/HistorialListas.h"
#include <QTextStream>

PedidoCotizacion LeerPedidoCotizacion(const QStringList& argumentos) {
    PedidoCotizacion p;
    // The session line is recognised by its tokens, wherever it stands; what is left are the
    // quote's values, in order.
    QStringList resto;
    QStringList valores;
    // Only the first unknown "--" option is recorded. A later one falls through to the values, but
    // the unknown-option error is checked before the value count, so it is still the one reported.
    QString desconocida;
    QString fecha;
    bool conFecha = false;
    for (qsizetype i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        if (a == QLatin1String("--cotizar"))
            p.pedido = true;
        else if (a == QLatin1String("--fecha")) {
            // The option is remembered even without a value, so a bare "--fecha" ends in "Falta la
            // fecha" rather than quoting at the current moment.
            conFecha = true;
            // The value, unless what follows is an option or the session line.
            if (i + 1 < argumentos.size() && !argumentos.at(i + 1).startsWith(QLatin1Char('-')) &&
                !EsParteLineaSesion(argumentos.at(i + 1)))
                fecha = argumentos.at(++i);
        } else if (EsParteLineaSesion(a))
            resto << a;
        else if (a.startsWith(QLatin1String("--")) && desconocida.isEmpty())
            desconocida = a;
        else
            valores << a;
    }
    p.lineaSesion = resto.join(QLatin1Char(' '));
    // Without --cotizar no checks run and no error is set; only lineaSesion is filled from the
    // session tokens.
    if (!p.pedido) return p;
    // Only the first failing check sets the error: an unknown option, then more than four values,
    // then fewer than three. For example, "L1 D1" gives two values and "Faltan datos".
    if (!desconocida.isEmpty())
        p.error = QStringLiteral("La opción %1 no existe.").arg(desconocida);
    else if (valores.size() > 4)
        p.error = QStringLiteral("Sobra el dato \"%1\": se esperan la lista, el destino, la "
                                 "cantidad y, si hace falta, el origen.")
                      .arg(valores.at(4));
    else if (valores.size() < 3)
        p.error = QStringLiteral("Faltan datos de la cotización: se necesitan la lista, el "
                                 "destino y la cantidad.");
    if (p.error.isEmpty()) {
        p.lista = valores.at(0);
        p.destino = valores.at(1);
        p.cantidad = valores.at(2);
        // value(3) yields an empty string when no origin was typed, which Cotizar takes as no
        // origin to check.
        p.origen = valores.value(3);
    }
    // The date is checked only once the values are complete. An empty value and an unreadable one
    // get different messages.
    if (p.error.isEmpty() && conFecha) {
        p.fecha = LeerFechaVigencia(fecha);
        if (!p.fecha)
            p.error = fecha.isEmpty() ? QStringLiteral("Falta la fecha de --fecha (dd/mm/aaaa).")
                                      : QStringLiteral("La fecha \"") + fecha +
                                            QStringLiteral("\" no es una fecha dd/mm/aaaa.");
    }
    if (!p.error.isEmpty()) return p;
    // Validating here lets EjecutarPedidoCotizacion parse the text again without checks. For
    // example, "0", "-3" or "abc" all get "no es un número mayor que 0", and the negated
    // comparison also rejects a value that is not a number.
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
    // A request error is shown with the usage line appended, and the run ends with MalUso before
    // any connection is attempted.
    if (!pedido.error.isEmpty()) {
        ctx.operador.Mensaje(pedido.error +
                                 QStringLiteral(" Uso: tarifas --cotizar LISTA DESTINO CANTIDAD "
                                                "[ORIGEN] [--fecha dd/mm/aaaa] "
                                                "\"@Server=...; @DbName=...; "
                                                "@Usuario=...; @Password=...;\" (tarifas --help)."),
                             Botones::Aceptar | Botones::Critico, QStringLiteral("Cotizar"));
        return SalidaCotizacion::MalUso;
    }
    // No connection dialog to ask for what the line lacks.
    const QString falta = FaltaEnLineaSesion(pedido.lineaSesion);
    if (!falta.isEmpty()) {
        ctx.operador.Mensaje(QStringLiteral("Sin sesión: ") + falta,
                             Botones::Aceptar | Botones::Critico, QStringLiteral("Cotizar"));
        return SalidaCotizacion::SinSesion;
    }
    // The session can still fail to open after every token is present; that also exits with
    // SinSesion.
    if (!InicioAplicacion(ctx, pedido.lineaSesion, QString(), 3))
        return SalidaCotizacion::SinSesion;
    const DatosCotizacion datos =
        LeerDatosCotizacion(ctx, pedido.lista, pedido.destino, pedido.fecha);
    // The quantity text is parsed again here; when the request has no error it is already known to
    // be a number above 0.
    const Cotizacion c = Cotizar(datos, LeerNumeroTecleado(pedido.cantidad).valor, pedido.origen);
    for (const QString& linea : LineasCotizacion(datos, c))
        salida << linea << '\n';
    // The lines are flushed before any message, so the quote, or its reason, is written even when
    // there is no price.
    salida.flush();
    if (c.cotizada()) return SalidaCotizacion::Cotizada;
    // Why there is no price, also where a job's failures are looked for.
    ctx.operador.Mensaje(QStringLiteral("Sin precio: ") + c.motivo,
                         Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Cotizar"));
    // A quote with no price still printed its lines, including the reason; the distinct status
    // lets a caller tell it from a session or usage failure.
    return SalidaCotizacion::SinPrecio;
}

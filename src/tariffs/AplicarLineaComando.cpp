/*
 * Turns the program's arguments into a request to apply the due scheduled versions, then carries
 * it out. The request and its session line are checked before the session opens, so wrong use is
 * reported without touching the database. Each list applied goes to the output stream, each
 * failure through the context's operator, and the value returned is the process's exit code.
 */
#include "tariffs/AplicarLineaComando.h"
#include "platform/ArgumentosPrograma.h"
#include "platform/Operador.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/ListasProgramadas.h"
#include <QTextStream>

namespace {

const QString kTitulo = QStringLiteral("Aplicar programadas");

} // namespace

PedidoAplicacion LeerPedidoAplicacion(const QStringList& argumentos) {
    PedidoAplicacion p;
    QStringList resto;
    QString sobra;
    // Each argument is either the flag, a piece of the session line (kept in order) or a stray.
    // Only the first stray is kept, and only so it can be reported; later strays are dropped.
    for (const QString& a : argumentos) {
        if (a == QLatin1String("--aplicar-programadas"))
            p.pedido = true;
        else if (EsParteLineaSesion(a))
            resto << a;
        else if (sobra.isEmpty())
            sobra = a;
    }
    p.lineaSesion = resto.join(QLatin1Char(' '));
    // A stray is an error only when the flag was given; without the flag the request stays
    // unmarked and error stays empty.
    if (p.pedido && !sobra.isEmpty())
        p.error = QStringLiteral("Sobra el dato \"%1\": --aplicar-programadas sólo lleva la "
                                 "línea de sesión.")
                      .arg(sobra);
    return p;
}

int EjecutarPedidoAplicacion(Contexto& ctx, Replicacion* replicacion,
                             const PedidoAplicacion& pedido, QTextStream& salida) {
    if (!pedido.error.isEmpty()) {
        ctx.operador.Mensaje(pedido.error +
                                 QStringLiteral(" Uso: tarifas --aplicar-programadas "
                                                "\"@Server=...; @DbName=...; @Usuario=...; "
                                                "@Password=...;\" (tarifas --help)."),
                             Botones::Aceptar | Botones::Critico, kTitulo);
        return SalidaPrograma::MalUso;
    }
    const QString falta = FaltaEnLineaSesion(pedido.lineaSesion);
    if (!falta.isEmpty()) {
        ctx.operador.Mensaje(QStringLiteral("Sin sesión: ") + falta,
                             Botones::Aceptar | Botones::Critico, kTitulo);
        return SalidaPrograma::SinSesion;
    }
    // The line was just found complete, so false here means the session itself could not be
    // opened.
    if (!InicioAplicacion(ctx, pedido.lineaSesion, QString(), 3)) return SalidaPrograma::SinSesion;
    const AplicacionProgramadas r = AplicarProgramadasVencidas(ctx, replicacion);
    for (const VersionProgramada& v : r.aplicadas)
        salida << LineaAplicada(v) << '\n';
    salida.flush();
    // The read error is shown before the per-list failures, and either kind makes the exit code
    // Fallido. The applied lines were flushed first, so they are out before any message.
    QStringList fallas = r.fallas;
    if (!r.errorLectura.isEmpty()) fallas.prepend(r.errorLectura);
    for (const QString& f : fallas)
        ctx.operador.Mensaje(f, Botones::Aceptar | Botones::Critico, kTitulo);
    return fallas.isEmpty() ? SalidaPrograma::Bien : SalidaPrograma::Fallido;
}

#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Contexto;
class QTextStream;

// The quote without a window, for a counter clerk's script or another program:
//
//   tarifas --cotizar LISTA DESTINO CANTIDAD [ORIGEN] [--fecha DD/MM/AAAA]  <the family's line>
//
// The session comes from the usual tokens ("@Server=...; @DbName=...; @Usuario=...;"); the
// quantity is read as the clerk types it ("12,5", "1.250", "12.5"). The quote's lines go to
// `salida`; wrong use and session failures go through the context's operator.
struct PedidoCotizacion {
    bool pedido = false; // "--cotizar" was given
    QString lista;
    QString destino;
    QString cantidad;
    QString origen; // "" when not given
    // "--fecha dd/mm/aaaa [hh:mm]": the prices in force at that moment (now when not given).
    std::optional<QDateTime> fecha;
    QString lineaSesion; // the other arguments, joined: the family's command line
    QString error;       // wrong use, in Spanish ("" when the request is complete)
};

PedidoCotizacion LeerPedidoCotizacion(const QStringList& argumentos);

// Exit statuses of the command-line form.
namespace SalidaCotizacion {
constexpr int Cotizada = 0;
constexpr int MalUso = 1;
constexpr int SinSesion = 2;
constexpr int SinPrecio = 3; // no price: unknown list or destination, above the last band, ...
} // namespace SalidaCotizacion

// Opens the session, quotes and writes the quote's lines; returns one of SalidaCotizacion.
int EjecutarPedidoCotizacion(Contexto& ctx, const PedidoCotizacion& pedido, QTextStream& salida);

#pragma once
#include <QString>
#include <QStringList>

class Contexto;
class Replicacion;
class QTextStream;

// The scheduled versions due, applied without a window, for a job that runs at the start of a
// day (or every hour):
//
//   tarifas --aplicar-programadas <the family's line>
//
// One line per list applied goes to `salida`; every failure is one line through the context's
// operator (the standard error). A version another session applied first is no failure.
struct PedidoAplicacion {
    bool pedido = false; // "--aplicar-programadas" was given
    QString lineaSesion; // the other arguments, joined: the family's command line
    QString error;       // wrong use, in Spanish ("" when the request is complete)
};

PedidoAplicacion LeerPedidoAplicacion(const QStringList& argumentos);

// Opens the session and applies what is due; returns one of SalidaPrograma: Bien (also when
// nothing was due), MalUso, SinSesion, or Fallido when a version could not be applied.
int EjecutarPedidoAplicacion(Contexto& ctx, Replicacion* replicacion,
                             const PedidoAplicacion& pedido, QTextStream& salida);

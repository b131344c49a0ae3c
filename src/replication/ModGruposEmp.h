#pragma once
#include "platform/ServiciosEditor.h"
#include "replication/ConexionPuntoVenta.h"
#include "replication/ReplicacionDestino.h"
#include <QString>
#include <functional>
#include <vector>

class Contexto;

// Replication of master rows to the points of sale and to the company-group database.
//
// ReplicarTabla reads, on the window's thread, the points of sale of V_TA_TPV (INTERNET = 0,
// BAJA = 0, by CODIGO) that take the table's group, the group database when it takes the table,
// and the selected source rows. The targets are then served at the same time on a bounded pool of
// threads, each with a session of its own (PUNTOS_VENTA_SIMULTANEOS, 8 by default; connection
// time-out PUNTOS_VENTA_TIEMPO_CONEXION, 15 s), while the window keeps repainting and shows which
// point of sale is being served. What the person sees and the main database records is done on
// the window's thread in CODIGO order, the group last, as if the targets had been served one
// after another: the message of a point of sale that could not be reached, the error rows of
// AUX_ERR and the error messages. CONECTADO and ULTIMA_DETECCION of V_TA_TPV are written once
// every target has been served, all in one transaction.
//
// A target's waits for locks that other programs hold on its data last at most the connection
// time-out, all told. Cancelar on the progress display gives up the targets not yet begun and
// those waiting for a lock (they are not changed, and are named in one message at the end and in
// the error log); the targets being served finish.
class ModGruposEmp : public Replicacion {
public:
    explicit ModGruposEmp(Contexto& ctx);

    // The editor's call: `valor1` is the key as a SQL literal.
    void ReplicarTabla(const QString& Tabla, int Operacion, const QString& Valor1) override;
    // Operacion 1 or 2 sends the rows the values (SQL literals matched with the key columns of
    // ClavesTabla) and `Condicion` select, inserting them where the target has none of them and
    // updating the changed columns where it has; 3 deletes them; any other value only connects.
    void ReplicarTabla(const QString& Tabla, int Operacion, const QString& Valor1,
                       const QString& Valor2, const QString& Valor3 = QString(),
                       const QString& Valor4 = QString(), const QString& Valor5 = QString(),
                       const QString& Valor6 = QString(), const QString& Condicion = QString());

    // Targets served at once; 0 takes the site setting.
    int simultaneos = 0;
    // Called on the window's thread, in the order of the targets, with what each one got.
    std::function<void(const DestinoReplicacion&, const ResultadoReplicacion&)> alServir;

private:
    std::vector<DestinoReplicacion> puntosDeVenta(const QString& tabla);
    bool leerFuente(PedidoReplicacion& pedido);
    void servir(const PedidoReplicacion& pedido, const std::vector<DestinoReplicacion>& destinos);
    void informar(const PedidoReplicacion& pedido, const DestinoReplicacion& d,
                  const ResultadoReplicacion& r);
    void informarFalla(const DestinoReplicacion& d, const ResultadoReplicacion& r);
    // One line of the error log: `tabla` was not sent to the target, and why.
    void registrarNoReplicado(const PedidoReplicacion& pedido, const DestinoReplicacion& d,
                              const QString& motivo);
    int mostrar(const QString& texto, int botones, const QString& titulo);

    Contexto& ctx_;
    bool progreso_ = false; // the progress display is open
    // The points of sale tested so far in this call, written to V_TA_TPV at its end.
    std::vector<EstadoPuntoVenta> estados_;
};

/*
 * Replicates a table change to the points of sale and the company-group database. ReplicarTabla
 * builds the request, lists the targets and reads the source rows when needed. servir then runs
 * ReplicarEnDestino on each target in a thread pool and takes the results in target order while
 * keeping a progress window up. After every target has been served, the points of sale's statuses
 * are written together. progreso_ and estados_ are shared by servir, mostrar and informar during
 * one call.
 */
#include "replication/ModGruposEmp.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "data/Sinonimos.h"
#include "platform/Pasos.h"
#include "platform/RegistroErrores.h"
#include "replication/ClavesTabla.h"
#include "replication/ConexionPuntoVenta.h"
#include "replication/GruposTablas.h"
#include "replication/SentenciasReplicacion.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresCompartidos.h"
#include <QThreadPool>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A column of V_TA_TPV as text; Null reads as "".
QString texto(const Recordset& rs, const char* campo) {
    const QVariant v = rs.Valor(QString::fromLatin1(campo));
    return v.isNull() ? QString() : SQLValue(v, QString());
}

// A flag of V_TA_TPV: Null and empty count as false.
bool marcado(const Recordset& rs, const QString& campo) {
    const QVariant v = rs.Valor(campo);
    if (v.isNull()) return false;
    const QString t = SQLValue(v, QString());
    return !t.trimmed().isEmpty() && LeerBooleano(t, true);
}

QString textoProgreso(const DestinoReplicacion& d) {
    // The group database is the only target with neither a code nor connection tests.
    return d.codigo.isEmpty() && d.pruebas.empty()
               ? QStringLiteral("Base del grupo: ") + d.acceso.base
               : QStringLiteral("Punto de venta: ") + d.descripcion;
}

} // namespace

ModGruposEmp::ModGruposEmp(Contexto& ctx) : ctx_(ctx) {}

void ModGruposEmp::ReplicarTabla(const QString& Tabla, int Operacion, const QString& Valor1) {
    // Forwards the call with an empty second value.
    ReplicarTabla(Tabla, Operacion, Valor1, QString());
}

void ModGruposEmp::ReplicarTabla(const QString& Tabla, int Operacion, const QString& Valor1,
                                 const QString& Valor2, const QString& Valor3,
                                 const QString& Valor4, const QString& Valor5,
                                 const QString& Valor6, const QString& Condicion) {
    PedidoReplicacion pedido;
    pedido.tabla = QuitarMarcaAdmin(Tabla);
    pedido.operacion = Operacion;
    // The clause is built from the table's key columns paired with the values in order. It may be
    // absent, which is why it is tested before use.
    pedido.clausula = ClausulaReplicacion(Condicion, ClavesTabla(pedido.tabla),
                                          {Valor1, Valor2, Valor3, Valor4, Valor5, Valor6});
    pedido.carpetaArchivos = ctx_.entorno.CarpetaAplicacion();
    pedido.tiempoConexion = TiempoConexionPuntosVenta();

    std::vector<DestinoReplicacion> destinos = puntosDeVenta(pedido.tabla);
    // The group database is appended after the points of sale, so it is served and reported last.
    if (TablaDelGrupo(ctx_, pedido.tabla)) {
        DestinoReplicacion grupo;
        grupo.operaciones = LeerOperaciones(Cfg(ctx_, QStringLiteral("GRP_Tipos")).trimmed());
        grupo.acceso = ConectarDestino(ctx_, Cfg(ctx_, QStringLiteral("GRP_Server")),
                                       Cfg(ctx_, QStringLiteral("GRP_Base")),
                                       Cfg(ctx_, QStringLiteral("GRP_User")));
        grupo.descripcion = grupo.acceso.base;
        destinos.push_back(std::move(grupo));
    }
    // With no target, nothing is read or shown.
    if (destinos.empty()) return;
    // Operations 1 and 2 with a non-blank clause need the source rows. If reading them fails, or
    // yields no columns, no target is served.
    if ((Operacion == 1 || Operacion == 2) && pedido.clausula &&
        !pedido.clausula->trimmed().isEmpty() && !leerFuente(pedido))
        return;
    servir(pedido, destinos);
}

std::vector<DestinoReplicacion> ModGruposEmp::puntosDeVenta(const QString& tabla) {
    std::vector<DestinoReplicacion> destinos;
    const std::optional<GrupoTablas> grupo = GrupoDeTabla(tabla);
    // A table that belongs to no group goes to no point of sale, though the group database may
    // still take it.
    if (!grupo) return destinos;
    DB_Dll& db = ctx_.Principal();
    Recordset rs;
    QString sentencia = QStringLiteral(
        "SELECT * FROM V_TA_TPV  with(nolock)  WHERE INTERNET = 0 AND BAJA = 0 ORDER BY CODIGO ");
    std::vector<AccesoBase> estadisticas;
    EjecutarPasos(
        {[&] { db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true); },
         [&] {
             for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
                 // A point of sale whose exception column is set declines the whole group and is
                 // skipped.
                 if (!grupo->columnaExcepcion.isEmpty() && marcado(rs, grupo->columnaExcepcion))
                     continue;
                 DestinoReplicacion d;
                 d.codigo = texto(rs, "CODIGO");
                 d.descripcion = texto(rs, "Descripcion");
                 const QString servidor = texto(rs, "Server").trimmed();
                 const QString base = texto(rs, "Dbname").trimmed();
                 d.estadisticasRemotas = servidor.isEmpty();
                 if (d.estadisticasRemotas) {
                     // The statistics candidates are resolved once per call and shared by every
                     // point of sale without a server, because resolving them may write
                     // configuration keys.
                     if (estadisticas.empty())
                         estadisticas = PruebaPuntoVenta(ctx_, servidor, base, base, base);
                     d.pruebas = estadisticas;
                 } else {
                     // A point of sale with its own server logs in with its database name as the
                     // user and ClaveDestino as the password.
                     d.pruebas = PruebaPuntoVenta(ctx_, servidor, base, base, ClaveDestino(base));
                 }
                 d.acceso = ConectarDestino(ctx_, servidor, base, texto(rs, "Usuario"));
                 d.operaciones = LeerOperaciones(QStringLiteral("111"));
                 destinos.push_back(std::move(d));
             }
         }},
        [&](const ErrorVq& e) {
            return MostrarError(ctx_, e, -1, QStringLiteral("ReplicarTabla"));
        });
    // The recordset is closed whether or not the steps succeeded.
    db.CierraRecordset(rs);
    return destinos;
}

bool ModGruposEmp::leerFuente(PedidoReplicacion& pedido) {
    DB_Dll& db = ctx_.Principal();
    Recordset rs;
    QString sentencia = SentenciaLecturaFuente(pedido.tabla, *pedido.clausula);
    const bool leido =
        EjecutarPasos({[&] { db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true); },
                       [&] {
                           if (!rs.Abierto())
                               throw ExcepcionVq(NumeroError::ObjetoCerrado,
                                                 QStringLiteral("No se pudo leer ") + pedido.tabla,
                                                 QStringLiteral("ReplicarTabla"));
                           Resultado& fuente = pedido.fuente;
                           // The result is reset at the start of each try, so a retry does not add
                           // to the rows of a failed earlier attempt.
                           fuente = Resultado();
                           for (int i = 0; i < rs.CantidadCampos(); ++i)
                               fuente.columnas.push_back(rs.Campo(i));
                           for (; !rs.Eof(); rs.MoveNext()) {
                               std::vector<QVariant> fila;
                               for (int i = 0; i < rs.CantidadCampos(); ++i)
                                   fila.push_back(rs.Valor(i));
                               fuente.filas.push_back(std::move(fila));
                           }
                       }},
                      [&](const ErrorVq& e) {
                          // The failure to open has been shown by the session already.
                          if (e.numero == NumeroError::ObjetoCerrado) return Respuesta::Abortar;
                          return MostrarError(ctx_, e, -1, QStringLiteral("ReplicarTabla"));
                      });
    db.CierraRecordset(rs);
    // Zero rows with columns present still counts as read.
    return leido && !pedido.fuente.columnas.empty();
}

void ModGruposEmp::servir(const PedidoReplicacion& pedido,
                          const std::vector<DestinoReplicacion>& destinos) {
    using Tarea = std::packaged_task<ResultadoReplicacion()>;
    // A positive `simultaneos` overrides the site setting.
    const int limite = simultaneos > 0 ? simultaneos : PuntosVentaSimultaneos();
    std::atomic<bool> cancelado{false};
    PedidoReplicacion enCurso = pedido;
    enCurso.cancelado = &cancelado;
    std::vector<std::future<ResultadoReplicacion>> resultados;
    QThreadPool hilos;
    // No more threads than targets are used. For example, 3 targets under a limit of 8 run on 3
    // threads, and the count never drops below 1.
    hilos.setMaxThreadCount(std::max(1, std::min<int>(limite, static_cast<int>(destinos.size()))));
    for (const DestinoReplicacion& d : destinos) {
        auto tarea =
            std::make_shared<Tarea>([&enCurso, &d] { return ReplicarEnDestino(enCurso, d); });
        resultados.push_back(tarea->get_future());
        hilos.start([tarea] { (*tarea)(); });
    }
    Operador& op = ctx_.operador;
    estados_.clear();
    QStringList dejados;
    // Results are taken in target order, so a fast later target is reported only after the earlier
    // ones.
    for (size_t i = 0; i < destinos.size(); ++i) {
        const QString mensaje = textoProgreso(destinos[i]);
        do {
            if (!progreso_) {
                op.AbrirProgreso(QStringLiteral("Replicando datos"), 0);
                progreso_ = true;
            }
            // Cancelar gives up the targets not yet begun and those waiting for a lock; the
            // ones being served finish.
            if (op.AvanzarProgreso(mensaje)) cancelado.store(true);
        } while (resultados[i].wait_for(std::chrono::milliseconds(40)) !=
                 std::future_status::ready);
        const ResultadoReplicacion r = resultados[i].get();
        // A cancelled target is still passed to alServir. A point of sale that did connect is
        // recorded as connected, and every cancelled target is logged and listed for the closing
        // notice.
        if (r.cancelado) {
            if (alServir) alServir(destinos[i], r);
            if (r.conectado && !destinos[i].pruebas.empty() && !destinos[i].estadisticasRemotas)
                estados_.push_back({destinos[i].codigo, true});
            registrarNoReplicado(pedido, destinos[i], QStringLiteral("se canceló"));
            dejados << textoProgreso(destinos[i]);
            continue;
        }
        informar(pedido, destinos[i], r);
    }
    // The progress window may already be closed by a message, and it is reopened at the top of the
    // next target's wait.
    if (progreso_) op.CerrarProgreso();
    progreso_ = false;
    // The statuses of the points of sale, together, once every target has been served.
    RegistrarConexiones(ctx_, estados_);
    estados_.clear();
    if (!dejados.isEmpty())
        mostrar(QStringLiteral("Se canceló la replicación. No se actualizaron:\r\n") +
                    dejados.join(QStringLiteral("\r\n")),
                Botones::Aceptar | Botones::Informacion, QStringLiteral("Aviso al operador"));
}

void ModGruposEmp::registrarNoReplicado(const PedidoReplicacion& pedido,
                                        const DestinoReplicacion& d, const QString& motivo) {
    // Writes a line to VQERR.LOG in the error log folder, with the table, the target's database
    // and server, and the reason.
    AnexarRegistroError(CarpetaLogErrores(ctx_) + QStringLiteral("VQERR.LOG"),
                        LineaRegistroError(ctx_.entorno.Ahora(), QStringLiteral("Replicar"),
                                           QStringLiteral("No se replica ") + pedido.tabla +
                                               QStringLiteral(" en la base de datos ") +
                                               d.acceso.base + QStringLiteral(" Server: ") +
                                               d.acceso.servidor + QStringLiteral(": ") + motivo,
                                           0));
}

int ModGruposEmp::mostrar(const QString& texto, int botones, const QString& titulo) {
    // The progress window is closed before any message, so the dialog is not hidden behind it.
    if (progreso_) ctx_.operador.CerrarProgreso();
    progreso_ = false;
    return ctx_.operador.Mensaje(texto, botones, titulo);
}

void ModGruposEmp::informar(const PedidoReplicacion& pedido, const DestinoReplicacion& d,
                            const ResultadoReplicacion& r) {
    if (alServir) alServir(d, r);
    // Only points of sale have connection tests; the group database has none and goes straight to
    // the failure checks.
    if (!d.pruebas.empty()) {
        // Statistics targets are not recorded in V_TA_TPV.
        if (!d.estadisticasRemotas) estados_.push_back({d.codigo, r.conectado});
        if (!r.conectado) {
            // The reason is added when the point of sale's own values are wrong or its
            // database was kept busy; an unreachable one gets the family's text alone.
            QString motivo;
            // The first non-empty problem among the candidates is used, so values rejected by
            // AccesoDe explain the failure.
            for (const AccesoBase& a : d.pruebas)
                if (motivo.isEmpty()) motivo = a.problema;
            // With no value problem, only a time-out adds its description; other connection errors
            // show the base text alone.
            if (motivo.isEmpty() && r.error.numero == NumeroError::TiempoAgotado)
                motivo = r.error.descripcion;
            mostrar(QStringLiteral("No se pudo conectar al Punto de ventas ") + d.descripcion +
                        (motivo.isEmpty() ? QString() : kCrLf + motivo),
                    Botones::Aceptar | Botones::Informacion, QStringLiteral("Aviso al operador"));
            return;
        }
    }
    // A target that did not open, or any failure of the replication itself, is logged and shown.
    if (!r.destinoAbierto || r.falla != ResultadoReplicacion::Falla::Ninguna) {
        informarFalla(d, r);
        return;
    }
    // A result with no condition is only logged. The reason depends on whether the table has key
    // columns.
    if (r.sinCondicion)
        registrarNoReplicado(pedido, d,
                             ClavesTabla(pedido.tabla).isEmpty()
                                 ? QStringLiteral("la tabla no tiene columnas clave")
                                 : QStringLiteral("no hay condición que elija las filas"));
}

void ModGruposEmp::informarFalla(const DestinoReplicacion& d, const ResultadoReplicacion& r) {
    // The description passes through OcultarClaves and is used for both the log entry and the
    // message.
    const QString descripcion = OcultarClaves(r.error.descripcion);
    GrabarErrorAux(ctx_, r.sentencia,
                   ctx_.entorno.NombreEjecutable() + QLatin1Char('/') + d.acceso.servidor,
                   r.error.nativo, descripcion);
    const QString destino = QStringLiteral("No se pudo actualizar la base de datos ") +
                            d.acceso.base + QStringLiteral(" Server: ") + d.acceso.servidor;
    // Insertion failures are shown as information under "Atencion", and any other failure as
    // critical under "Atención".
    if (r.falla == ResultadoReplicacion::Falla::Insercion)
        mostrar(QStringLiteral("Error en base de datos ") + descripcion + kCrLf + destino,
                Botones::Aceptar | Botones::Informacion, QStringLiteral("Atencion"));
    else
        mostrar(descripcion + kCrLf + destino, Botones::Aceptar | Botones::Critico,
                QStringLiteral("Atención"));
}

/*
 * Builds the connection details for each replication target by composing its connection text with
 * a session object. Any value that would alter that text is rejected. ProbarConexion then tries
 * the candidates in order, and the connection status of each point of sale is written to V_TA_TPV.
 * A failed write is retried through EjecutarPasos, and the error dialog decides whether to repeat
 * it.
 */
#include "replication/ConexionPuntoVenta.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "data/Servidor.h"
#include "platform/Ajustes.h"
#include "platform/Pasos.h"
#include "replication/GruposTablas.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresServidor.h"

namespace {

// A value that would change the connection text it goes into: ";" ends an item and starts
// another ("noexiste;Database=pv_mendoza"), "=" gives one a value, braces quote one. A password
// may hold "=" (only the first "=" of an item separates its name).
QString problemaValor(const QString& valor, const QString& que, bool secreto) {
    // Reports only the first offending character. For a secret, '=' is skipped and the message
    // never echoes the value, so "a=b" passes and "a;b" fails without showing the password.
    static const QString prohibidos = QStringLiteral(";={}");
    for (const QChar c : valor) {
        if (!prohibidos.contains(c) || (secreto && c == QLatin1Char('='))) continue;
        if (secreto)
            return QStringLiteral("La clave de la conexión tiene caracteres que una conexión no "
                                  "admite (; { }): no se intenta conectar.");
        // For example, the server "noexiste;Database=pv_mendoza" gives "El servidor
        // «noexiste;Database=pv_mendoza» tiene caracteres…".
        return QStringLiteral("%1 «%2» tiene caracteres que una conexión no admite (; = { }): "
                              "no se intenta conectar.")
            .arg(que, valor);
    }
    return QString();
}

QString cfg(Contexto& ctx, const char* clave) {
    return Cfg(ctx, QString::fromLatin1(clave)).trimmed();
}

// One key of the remote statistics service: its value, or its default (created unless secret).
QString claveEstadisticas(Contexto& ctx, const QString& clave, const QString& porDefecto,
                          bool secreta) {
    // A non-blank stored value is used as it is. Only a blank one falls back to the default.
    const QString valor = CfgVQ(ctx, clave).trimmed();
    if (!valor.isEmpty()) return valor;
    // Only non-secret keys are written with their default. A blank password key stays blank, and
    // its default is used only in memory.
    if (!secreta)
        GrabaCfgVQ(ctx, clave, porDefecto, QString(), false, QStringLiteral("DATOS"), true);
    return porDefecto.trimmed();
}

AccesoBase accesoEstadisticas(Contexto& ctx, bool secundario) {
    // The secondary service uses the same keys with the suffix "1" ("grServer1", "grpass1"), and
    // its default server comes from the second site setting.
    const QString s = secundario ? QStringLiteral("1") : QString();
    const QString estadisticas = QStringLiteral("ESTADISTICAS");
    const QString servidor =
        claveEstadisticas(ctx, QStringLiteral("grServer") + s,
                          AjusteSitio(secundario ? QStringLiteral("ESTADISTICAS_REMOTAS_SERVIDOR2")
                                                 : QStringLiteral("ESTADISTICAS_REMOTAS_SERVIDOR")),
                          false);
    const QString base =
        claveEstadisticas(ctx, QStringLiteral("grdbname") + s, estadisticas, false);
    const QString usuario =
        claveEstadisticas(ctx, QStringLiteral("gruser") + s, estadisticas, false);
    const QString clave =
        claveEstadisticas(ctx, QStringLiteral("grpass") + s,
                          AjusteSitio(QStringLiteral("ESTADISTICAS_REMOTAS_CLAVE")), true);
    // The password is checked by AccesoDe like the other values, so a bad site default yields a
    // problem rather than a connection.
    return AccesoDe(ctx, servidor, base, usuario, clave);
}

} // namespace

int TiempoConexionPuntosVenta() {
    // Read from the site settings on each call, so a changed setting applies to the next
    // replication.
    return AjusteSitioEntero(QStringLiteral("PUNTOS_VENTA_TIEMPO_CONEXION"), 15);
}

int PuntosVentaSimultaneos() {
    return AjusteSitioEntero(QStringLiteral("PUNTOS_VENTA_SIMULTANEOS"), 8);
}

QString ClaveDestino(const QString& base) {
    const QString clave = AjusteSitio(QStringLiteral("PUNTOS_VENTA_CLAVE"));
    // With no PUNTOS_VENTA_CLAVE, the database "pv_mendoza" logs in with the password
    // "pv_mendoza".
    return clave.isEmpty() ? base : clave;
}

AccesoBase AccesoDe(Contexto& ctx, const QString& servidor, const QString& base,
                    const QString& usuario, const QString& clave) {
    // A throw-away session builds the connection text by the same server-text rules as the main
    // session.
    DB_Dll sesion(ctx);
    sesion.AsignarServidor(servidor);
    sesion.gDBName = base;
    sesion.gUsuario = usuario;
    sesion.gUserPassWord = clave;
    // The server recorded is the one the session keeps after AsignarServidor, and the connection
    // text is built before the values are checked.
    AccesoBase acceso{sesion.gServidor, base, sesion.ArmarCadenaConexion(), QString()};
    // Checked in the order server, database, user, password. The first problem wins and the rest
    // are not examined.
    for (const QString& problema : {problemaValor(servidor, QStringLiteral("El servidor"), false),
                                    problemaValor(base, QStringLiteral("La base de datos"), false),
                                    problemaValor(usuario, QStringLiteral("El usuario"), false),
                                    problemaValor(clave, QString(), true)}) {
        if (problema.isEmpty()) continue;
        // Nothing of these values goes into a connection.
        acceso.cadena.clear();
        acceso.problema = problema;
        break;
    }
    return acceso;
}

std::vector<AccesoBase> PruebaPuntoVenta(Contexto& ctx, const QString& Servidor,
                                         const QString& Base, const QString& Usuario,
                                         const QString& Clave) {
    // A blank server means the remote statistics service. Its primary and secondary candidates are
    // tried in that order.
    if (Servidor.trimmed().isEmpty())
        return {accesoEstadisticas(ctx, false), accesoEstadisticas(ctx, true)};
    return {AccesoDe(ctx, Servidor.trimmed(), Base.trimmed(), Usuario.trimmed(), Clave.trimmed())};
}

int ProbarConexion(Conexion& cn, const std::vector<AccesoBase>& pruebas,
                   const QString& carpetaArchivos, int tiempoConexion, ErrorVq* error) {
    // An empty list returns -1 and leaves `error` untouched.
    for (size_t i = 0; i < pruebas.size(); ++i) {
        try {
            // The connection is closed before each candidate, so a half-open earlier attempt does
            // not carry over to the next.
            if (cn.Abierta()) cn.Cerrar();
            AbrirAcceso(cn, pruebas[i], carpetaArchivos, tiempoConexion);
            return static_cast<int>(i);
        } catch (const ExcepcionVq& ex) {
            // Each failure overwrites `error`, so after -1 it holds the last candidate's error.
            if (error) *error = ex.error;
        }
    }
    return -1;
}

bool RegistrarConexion(Contexto& ctx, const QString& codigo, bool conectado) {
    // An empty code writes nothing and counts as success.
    if (codigo.isEmpty()) return true;
    DB_Dll& db = ctx.Principal();
    return EjecutarPasos(
        {[&] {
            QString sentencia =
                conectado
                    ? QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE CODIGO = ")
                    : QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = '") +
                          FechaServidor(ctx).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
                          QStringLiteral("' WHERE CODIGO = ");
            // The code is quoted through SQLValue before being appended to the statement.
            sentencia += SQLValue(codigo, QStringLiteral("'"));
            db.EjecutaConsultaSQL(sentencia);
            Conexion& cn = db.gCnn();
            // The session collects errors in cn.Errores instead of throwing. The first one is
            // turned into an exception so the error handler sees it, and the list is cleared so a
            // retry starts without old errors.
            if (cn.Errores.isEmpty()) return;
            const ErrorVq e = cn.Errores.first();
            cn.Errores.clear();
            throw ExcepcionVq(e);
        }},
        [&](const ErrorVq& e) {
            // A closed session is answered with Ignorar instead of the dialog, while
            // RegistrarConexiones answers Abortar.
            if (e.numero == NumeroError::ObjetoCerrado) return Respuesta::Ignorar;
            const int r = MostrarError(ctx, e, -1, QStringLiteral("Conexion Base Remota"));
            // Any dialog answer other than Reintentar is turned into Abortar.
            return r == Respuesta::Reintentar ? r : Respuesta::Abortar;
        });
}

bool RegistrarConexiones(Contexto& ctx, const std::vector<EstadoPuntoVenta>& estados) {
    std::vector<EstadoPuntoVenta> conCodigo;
    for (const EstadoPuntoVenta& e : estados)
        if (!e.codigo.isEmpty()) conCodigo.push_back(e);
    // If no entry has a code, nothing is opened or written and the result is true.
    if (conCodigo.empty()) return true;
    DB_Dll& db = ctx.Principal();
    Conexion& cn = db.gCnn();
    QString detectada;
    QString sentencia;
    // Keeps the statement in `sentencia` and throws on the first error the session collected,
    // which stops the loop mid-transaction.
    const auto ejecutar = [&](const QString& texto) {
        sentencia = texto;
        db.EjecutaConsultaSQL(sentencia);
        if (cn.Errores.isEmpty()) return;
        const ErrorVq e = cn.Errores.first();
        cn.Errores.clear();
        throw ExcepcionVq(e);
    };
    return EjecutarPasos(
        {[&] {
            // The server's date is read only when some point of sale is disconnected. Because
            // `detectada` survives a retry, the repeated writes carry the same date and time.
            for (const EstadoPuntoVenta& e : conCodigo)
                if (!e.conectado && detectada.isEmpty())
                    detectada = FechaServidor(ctx).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
            cn.IniciarTransaccion();
            try {
                for (const EstadoPuntoVenta& e : conCodigo)
                    ejecutar((e.conectado
                                  ? QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1 WHERE "
                                                   "CODIGO = ")
                                  : QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, "
                                                   "ULTIMA_DETECCION = '") +
                                        detectada + QStringLiteral("' WHERE CODIGO = ")) +
                             SQLValue(e.codigo, QStringLiteral("'")));
                cn.ConfirmarTransaccion();
            } catch (const ExcepcionVq&) {
                // The errors are saved before the rollback and restored after it, so the handler
                // reports the write that failed and not the rollback.
                const QList<ErrorVq> errores = cn.Errores;
                try {
                    if (cn.EnTransaccion()) cn.RevertirTransaccion();
                } catch (const ExcepcionVq&) {
                    // A session that is gone has rolled back on its own.
                }
                cn.Errores = errores;
                // The original exception is rethrown so EjecutarPasos can ask whether to repeat
                // the whole transaction.
                throw;
            }
        }},
        [&](const ErrorVq& e) {
            if (e.numero == NumeroError::ObjetoCerrado) return Respuesta::Abortar;
            const int r = MostrarError(ctx, e, -1, QStringLiteral("Conexion Base Remota"));
            return r == Respuesta::Reintentar ? r : Respuesta::Abortar;
        });
}

bool ConectarPuntoVenta(Contexto& ctx, const QString& Servidor, const QString& Base,
                        const QString& Usuario, const QString& Clave, const QString& Codigo) {
    const std::vector<AccesoBase> pruebas = PruebaPuntoVenta(ctx, Servidor, Base, Usuario, Clave);
    // Called after the candidates are resolved, because resolving them may read and write
    // configuration keys, and before the blocking connection tries.
    ctx.operador.Ceder();
    bool abierta = false;
    {
        // The test connection is local to this block, so it goes out of scope before the status is
        // written through the main session.
        Conexion cn;
        abierta = ProbarConexion(cn, pruebas, ctx.entorno.CarpetaAplicacion(),
                                 TiempoConexionPuntosVenta()) >= 0;
    }
    // A statistics test records nothing in V_TA_TPV.
    if (Servidor.trimmed().isEmpty()) return abierta;
    // A failed connection still records CONECTADO = 0, and the result is true only when the record
    // was written and the connection opened.
    return RegistrarConexion(ctx, Codigo.trimmed(), abierta) && abierta;
}

AccesoBase ConectarDestino(Contexto& ctx, const QString& Servidor, const QString& Base,
                           const QString& /*Usuario: the login is the database name*/) {
    const QString servidor =
        Servidor.trimmed().isEmpty() ? cfg(ctx, "GRP_Server") : Servidor.trimmed();
    const QString base = Base.trimmed().isEmpty() ? cfg(ctx, "GRP_Base") : Base.trimmed();
    // The database name is passed as the user, so `Usuario` has no effect.
    return AccesoDe(ctx, servidor, base, base, ClaveDestino(base));
}

bool TablaDelGrupo(Contexto& ctx, const QString& tabla) {
    QString tablas;
    const QString deshabilitado = Cfg(ctx, QStringLiteral("GRP_Deshabilitado"));
    // The table list is read from the auxiliary value of "GRP_Tablas", which comes back through
    // the pointer argument.
    Cfg(ctx, QStringLiteral("GRP_Tablas"), &tablas);
    return TablaDelGrupo(deshabilitado, tablas, tabla);
}

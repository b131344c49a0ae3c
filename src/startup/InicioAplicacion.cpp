/*
 * Reads tokens from the family command line and drives start-up through EjecutarPasos, which runs
 * an ordered list of steps under an error policy. The steps are: warn about site settings, set the
 * help path, set the ini section, read the toolbar style, open the main connection, then fill the
 * session values, the lookup definitions, the configuration and the permissions. The connection
 * step reads the tokens, opens the main session (asking for the connection when the server or user
 * is missing), checks the database, updates the program's own tables and search index, and opens
 * the statistics session. A failed connection is thrown as FalloGeneral, which tratar answers with
 * Abortar; the result is the abierta flag.
 */
#include "startup/InicioAplicacion.h"
#include "data/DB_Dll.h"
#include "data/EsquemaBusqueda.h"
#include "data/EsquemaHistorial.h"
#include "data/VerificacionBase.h"
#include "platform/Ajustes.h"
#include "platform/Ini.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/Permisos.h"
#include "startup/ValoresCompartidos.h"

// For example, with linea "@Server=SRV1;..." and token "@Server", inicio is 0, fin is 12 and desde
// is 7. mid(7, 5) gives "=SRV1", and removing "=" gives "SRV1".
QString LeerToken(const QString& linea, const QString& token, const QString& porDefecto) {
    const int inicio = linea.indexOf(token, 0, Qt::CaseInsensitive);
    if (inicio < 0) return porDefecto;
    const int fin = linea.indexOf(QLatin1Char(';'), inicio);
    const int desde = inicio + token.size();
    const QString valor = fin < 0 ? linea.mid(desde) : linea.mid(desde, fin - desde);
    return QuitarCaracteres(valor, QStringLiteral("=")).trimmed();
}

QString FaltaEnLineaSesion(const QString& linea) {
    const bool servidor = !LeerToken(linea, QStringLiteral("@Server")).isEmpty();
    const bool usuario = !LeerToken(linea, QStringLiteral("@Usuario")).isEmpty();
    // The checks run in order: a blank line first, then both server and user missing, then each
    // one alone.
    if (linea.trimmed().isEmpty())
        return QStringLiteral("falta la línea de sesión (\"@Server=...; @DbName=...; "
                              "@Usuario=...; @Password=...;\").");
    if (!servidor && !usuario)
        return QStringLiteral("la línea de sesión no da el servidor (@Server) ni el usuario "
                              "(@Usuario).");
    if (!servidor) return QStringLiteral("la línea de sesión no da el servidor (@Server).");
    if (!usuario) return QStringLiteral("la línea de sesión no da el usuario (@Usuario).");
    return QString();
}

void ConectarEstadisticas(Contexto& ctx) {
    DB_Dll& principal = ctx.Principal();
    DB_Dll& est = ctx.Estadisticas();
    // 360 is set first so that it stands when a later step fails before the configured value is
    // read.
    ctx.sesion.gTimeOut = 360;
    EjecutarPasos({[&] {
                       // Any statistics connection already open is closed, so calling this again
                       // reconnects from scratch.
                       if (est.gOpenFlag && est.gCnn().Abierta()) est.gCnn().Cerrar();
                       est.gOpenFlag = false;
                   },
                   [&] {
                       // The statistics session reuses the main server and gExtended, with a fixed
                       // database and login, and takes its password from a site setting.
                       est.gProveedor = DB_Dll::pSQLOLEDB();
                       est.gServidor = principal.gServidor;
                       est.gExtended = principal.gExtended;
                       est.gDBName = QStringLiteral("VQ_ESTADISTICAS");
                       est.gUsuario = QStringLiteral("VQ_ESTADISTICAS");
                       est.gUserPassWord = AjusteSitio(QStringLiteral("ESTADISTICAS_CLAVE"));
                   },
                   [&] { est.OpenServerADODB(false, 3, QString(), true, false); },
                   [&] {
                       // Without an open session, the time-out keeps the 360 set above.
                       if (!est.gOpenFlag) return;
                       est.gCnn().AsignarBaseDefecto(QStringLiteral("VQ_ESTADISTICAS"));
                       // The configured value is clamped to the qint16 range before the cast, so
                       // 100000 becomes 32767.
                       ctx.sesion.gTimeOut = static_cast<qint16>(qBound(
                           -32768.0, LeerNumero(CfgVQ(ctx, QStringLiteral("TimeOut"))), 32767.0));
                       // A value read as 0 is written back as 0 under the group "BaseDeDatos", and
                       // the session then uses 360 below.
                       if (ctx.sesion.gTimeOut == 0)
                           GrabaCfgVQ(ctx, QStringLiteral("TimeOut"), 0, QString(), false,
                                      QStringLiteral("BaseDeDatos"), true);
                   }},
                  IgnorarTodo);
    if (ctx.sesion.gTimeOut == 0) ctx.sesion.gTimeOut = 360;
}

void AvisarAjustesSitio(Contexto& ctx) {
    const QStringList problemas = ProblemasAjustesSitio();
    // When every site setting is acceptable, no message is shown.
    if (problemas.isEmpty()) return;
    ctx.operador.Mensaje(
        QStringLiteral("Hay ajustes del sitio que no son válidos:\r\n\r\n") +
            problemas.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\n\r\nSe usan los valores por defecto. Corríjalos en sitio.ini o "
                           "en las variables de entorno."),
        Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Ajustes del sitio"));
}

bool BaseUtilizable(Contexto& ctx) {
    DB_Dll& db = ctx.Principal();
    const QString problema = ProblemaDeLaBase(
        db.gCnn(), {QStringLiteral("V_TA_TAREAS"), QStringLiteral("PORTEZONAENCO"),
                    QStringLiteral("v_ta_unidadnegocio"), QStringLiteral("TA_CONFIGURACION")});
    if (problema.isEmpty()) return true;
    ctx.operador.Mensaje(problema, Botones::Aceptar | Botones::Critico,
                         QStringLiteral("Aviso al Operador"));
    // A failure to close is swallowed so the false answer still reaches the caller, and gOpenFlag
    // is cleared either way.
    try {
        db.gCnn().Cerrar();
    } catch (const ExcepcionVq&) {
    }
    db.gOpenFlag = false;
    return false;
}

bool InicioAplicacion(Contexto& ctx, const QString& lineaComando, const QString& CadenaConexion,
                      int TipoCursor) {
    DB_Dll& db = ctx.Principal();
    ParametrosSesion& s = ctx.sesion;
    const QString carpeta = ConBarra(ctx.entorno.CarpetaAplicacion());
    QString servidor, base, usuario, clave;
    bool abierta = true;

    // Errors numbered ArgumentoInvalido are ignored and any other error answers Abortar, including
    // the FalloGeneral thrown when the connection fails.
    const auto tratar = [](const ErrorVq& e) {
        return e.numero == NumeroError::ArgumentoInvalido ? Respuesta::Ignorar : Respuesta::Abortar;
    };
    const auto conectar = [&] {
        // When the main session is already open, nothing is read or reopened and abierta stays
        // true.
        if (db.gOpenFlag) return;
        s.gParametroAdicional = LeerToken(lineaComando, QStringLiteral("@ParametroAdicional"));
        s.gMenu = LeerToken(lineaComando, QStringLiteral("@Menu"));
        servidor = LeerToken(lineaComando, QStringLiteral("@Server"));
        base = LeerToken(lineaComando, QStringLiteral("@DbName"));
        usuario = LeerToken(lineaComando, QStringLiteral("@Usuario"));
        clave = LeerToken(lineaComando, QStringLiteral("@Password"));
        s.gUsuarioLogeado = LeerToken(lineaComando, QStringLiteral("@UsuarioLogeado"));
        s.gCaja = LeerToken(lineaComando, QStringLiteral("@Caja"), QStringLiteral("1"));
        db.gUsuario = usuario;
        db.gDBName = base;
        db.gUserPassWord = clave;
        db.AsignarServidor(servidor);
        // A server or user made only of spaces counts as missing, so OpenServerADODB is asked to
        // show the connection dialog.
        const bool pedir = servidor.trimmed().isEmpty() || usuario.trimmed().isEmpty();
        db.OpenServerADODB(pedir, TipoCursor, CadenaConexion, true, true);
        if (!db.gOpenFlag) {
            abierta = false;
            return;
        }
        if (!BaseUtilizable(ctx)) {
            abierta = false;
            return;
        }
        // The program's own tables on a database made before them; a list is never changed
        // without its history, so a login that cannot create them is told once why it cannot
        // save.
        const QString historial = ActualizarEsquemaHistorial(db.gCnn());
        if (!historial.isEmpty())
            ctx.operador.Mensaje(historial, Botones::Aceptar | Botones::Exclamacion,
                                 QStringLiteral("Historial de precios"));
        // The data sheet's search index on a database made before it; without it (a login
        // that may not create it) the sheet searches by reading every row.
        ActualizarEsquemaBusqueda(db.gCnn());
        ConectarEstadisticas(ctx);
    };

    EjecutarPasos(
        {[&] { AvisarAjustesSitio(ctx); },
         [&] { s.ArchivoAyuda = carpeta + QStringLiteral("htmlhelp/orvanta.chm"); },
         [&] {
             QString seccion = ctx.entorno.NombrePC().toUpper() + QLatin1Char('|') +
                               ctx.entorno.UsuarioSistema().toUpper();
             // The section is "PC|USER" in upper case. Only when the trimmed text is longer than
             // 50 characters is it trimmed and cut to 50.
             if (seccion.trimmed().size() > 50) seccion = seccion.trimmed().left(50);
             s.gSeccionIni = seccion;
         },
         [&] {
             // FlatToolbars is read from RI000de.INI in the application folder, with "1" when
             // absent.
             s.gFlatToolbars = static_cast<int>(
                 LeerNumero(LeerIni(carpeta + QStringLiteral("RI000de.INI"), s.gSeccionIni,
                                    QStringLiteral("FlatToolbars"), QStringLiteral("1"))));
         },
         [&] {
             conectar();
             if (!abierta) throw ExcepcionVq(NumeroError::FalloGeneral, QString());
         },
         [&] { s.gUsuarioLogeado = db.gUsuario; },
         [&] {
             // gTimeOut is the value ConectarEstadisticas left: the configured one, or 360.
             db.gCnn().CommandTimeout = s.gTimeOut;
             db.gCnn().IsolationLevel = 256;
         },
         [&] {
             // The DSN string is built only when a database is named.
             if (!db.gDBName.isEmpty())
                 s.gCadenaDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") +
                                db.gUsuario + QStringLiteral("; PWD=") + db.gUserPassWord;
         },
         [&] { s.RutaReportes = carpeta; }, [&] { db.gCnn().AsignarBaseDefecto(db.gDBName); },
         [&] {
             // Consultas() is null when the context has no crearConsultas, and then this step does
             // nothing.
             if (ObjetoConsultas* consultas = ctx.Consultas())
                 consultas->AsignarDefiniciones(db.gConnString,
                                                carpeta + QStringLiteral("consultas.vqd"));
         },
         [&] { db.gCnn().AsignarBaseDefecto(db.gDBName); },
         [&] {
             // The configuration is loaded only when the session has a database name.
             if (!db.gDBName.isEmpty()) CargarConfiguracion(ctx);
         },
         [&] { CargarPermisos(ctx, QString()); }},
        tratar);
    // A session that opened but then hit an ignored or aborted later step still returns true here.
    return abierta;
}

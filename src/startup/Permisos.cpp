/*
 * Records each program start in Control_Acceso. CargarPermisos runs its steps through
 * EjecutarPasos with IgnorarTodo. It fixes the program name and the logged user, then looks up the
 * user's menu task for the program in TA_TAREAS joined to TA_MENU. When no row comes back it falls
 * back to TareaSinPermisos, closes the recordset, and then builds the Control_Acceso statement
 * with ArmarSentencia and runs it through EjecutarScript.
 */
#include "startup/Permisos.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ArmadoSentencias.h"
#include "startup/Contexto.h"
#include "startup/ValoresCompartidos.h"

namespace {

const QString kMenuPrincipal = QStringLiteral("RI000DE");
const QString kSupervisor = QStringLiteral("SUPERVISOR BREVIX MC");

// Case-insensitive but untrimmed, so a name with a trailing blank does not match the same name
// without it.
bool iguales(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString TareaSinPermisos(const QString& ejecutable, const QString& baseDeDatos,
                         const QString& usuario) {
    // The main-menu test comes first, so RI000DE gets "Menu Principal" even for the supervisor or
    // a login equal to the database name.
    if (iguales(ejecutable, kMenuPrincipal)) return QStringLiteral("Menu Principal");
    // For example, database "ventas" with login "VENTAS" matches regardless of case, so the task
    // becomes the executable name.
    if (iguales(baseDeDatos, usuario) || iguales(usuario, kSupervisor)) return ejecutable;
    return QString();
}

void CargarPermisos(Contexto& ctx, const QString& Programa) {
    DB_Dll& db = ctx.Principal();
    ParametrosSesion& s = ctx.sesion;
    const QString ejecutable = ctx.entorno.NombreEjecutable();
    QString programa;
    QString tarea;
    bool conFila = false;
    Recordset rs;

    EjecutarPasos(
        {[&] { programa = Programa.isEmpty() ? ejecutable : Programa; },
         [&] { s.gUsuarioLogeado = db.gUsuario; },
         [&] {
             // The blank after the user is part of the family's statement; trailing blanks do not
             // count in the comparison. Apostrophes in the user or program are doubled.
             QString sql =
                 QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , "
                                "TA_MENU.Nombre ") +
                 QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON "
                                "TA_TAREAS.TAREA = TA_MENU.Clave ") +
                 QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") +
                 SQLValue(s.gUsuarioLogeado + QLatin1Char(' '), QStringLiteral("'")) +
                 QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
                 SQLValue(QLatin1Char('%') + programa + QLatin1Char('%'), QStringLiteral("'")) +
                 QStringLiteral(")");
             // The program is matched as a substring of TA_MENU.Proceso, so program "RI010"
             // matches both "RI010DE" and "XRI010".
             db.AbrirRecordset(sql, rs, nullptr, 0, 1);
         },
         [&] {
             // Only the first row is read. When several menu entries match, the one the server
             // returns first names the task.
             conFila = rs.Abierto() && !rs.Eof();
             if (conFila) tarea = ValorNoNulo(rs.Valor(QStringLiteral("Nombre"))).toString();
         },
         [&] {
             // The fallback runs whenever no row was read, including when the query's recordset
             // did not open.
             if (!conFila) tarea = TareaSinPermisos(ejecutable, db.gDBName, s.gUsuarioLogeado);
         },
         [&] { db.CierraRecordset(rs); },
         [&] {
             // Workstation, user, program and task are stored trimmed and upper-cased, while
             // NombreUsuario keeps the login exactly as it is in the session.
             ListaCampos campos;
             const QString ap = QStringLiteral("'");
             AgregarCampo(campos, QStringLiteral("Maquina"),
                          ctx.entorno.NombrePC().trimmed().toUpper(), ap, true);
             AgregarCampo(campos, QStringLiteral("Usuario"), s.gUsuarioLogeado.trimmed().toUpper(),
                          ap, false);
             AgregarCampo(campos, QStringLiteral("Formulario"), programa.trimmed().toUpper(), ap,
                          false);
             AgregarCampo(campos, QStringLiteral("Tarea"), tarea.trimmed().toUpper(), ap, false);
             // Ingreso joins the family's date and hour patterns with a blank, giving the form
             // "dd/MM/yy HH:mm".
             AgregarCampo(
                 campos, QStringLiteral("Ingreso"),
                 ctx.entorno.Ahora().toString(FormatoFecha() + QLatin1Char(' ') + FormatoHora()),
                 ap, false);
             AgregarCampo(campos, QStringLiteral("NombreUsuario"), s.gUsuarioLogeado, ap, false);
             QStringList script;
             QString condicion;
             ArmarSentencia(campos, script, QStringLiteral("Control_Acceso"), false, condicion,
                            false);
             bool fallo = false;
             long numero = 0;
             QString enviado, mensaje;
             // Start-up goes on whatever happens here: the failure is only logged.
             EjecutarScript(ctx, script, fallo, numero, false, false, enviado, mensaje, false);
         }},
        IgnorarTodo);
}

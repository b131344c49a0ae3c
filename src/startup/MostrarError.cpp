/*
 * Shows errors to the operator and records them in two places. MostrarError opens a dialog through
 * the context's operator and appends a line to VQERR.LOG in the folder CarpetaLogErrores picks.
 * GrabarErrorAux writes a row into the AUX_ERR table of the main session. Both pass message texts
 * through OcultarClaves before anything is shown or stored.
 */
#include "startup/MostrarError.h"
#include "data/DB_Dll.h"
#include "platform/RegistroErrores.h"
#include "startup/Contexto.h"
#include "startup/ValoresCompartidos.h"

QString CarpetaLogErrores(Contexto& ctx) {
    QString carpeta;
    if (!ctx.entorno.Variable(QStringLiteral("temp")).isEmpty())
        carpeta = ctx.entorno.Variable(QStringLiteral("tmp"));
    if (carpeta.isEmpty()) carpeta = ctx.entorno.CarpetaAlternativa();
    if (!carpeta.endsWith(QLatin1Char('/'))) carpeta += QLatin1Char('/');
    return carpeta;
}

int MostrarError(Contexto& ctx, const ErrorVq& error, int Botones, const QString& Rutina) {
    if (error.numero == 0) return 0;
    const QString archivo = CarpetaLogErrores(ctx) + QStringLiteral("VQERR.LOG");
    // The message is masked once, and that masked text goes to both the dialog and the log line.
    const QString mensaje = OcultarClaves(MensajeDeError(error));
    // Only a null Rutina drops the " - " part of the title; an empty but non-null one still adds "
    // - " with nothing after it.
    const QString textoRutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo =
        error.origen + textoRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    // Any negative value selects the default set, not just -1; zero and above are passed through
    // as given.
    const int botones =
        Botones >= 0 ? Botones : (Botones::AbortarReintentarIgnorar | Botones::Critico);
    const int respuesta = ctx.operador.Mensaje(mensaje, botones, titulo);
    // The line is appended after the dialog closes, so it can record the operator's answer. It
    // carries Rutina bare, without the title's " - " prefix.
    AnexarRegistroError(archivo,
                        LineaRegistroError(ctx.entorno.Ahora(), Rutina, mensaje, respuesta));
    return respuesta;
}

void GrabarErrorAux(Contexto& ctx, const QString& SQL, QString Proceso, long NumeroError,
                    const QString& Descripcion) {
    try {
        if (Proceso.isEmpty()) Proceso = ctx.entorno.NombreEjecutable();
        DB_Dll& db = ctx.Principal();
        // Without an open main connection nothing is written and nothing is raised.
        if (!db.gOpenFlag) return;
        Recordset rs;
        // The top-1 select only opens a recordset on AUX_ERR for AddNew; the row it returns is
        // never read.
        QString sentencia = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
        // Opened directly: a failure here must not bring up another error dialog.
        rs.Abrir(db.SS_TSinonimos(sentencia), db.gCnn(), 2, 3);
        rs.AddNew();
        rs.Asignar(QStringLiteral("Proceso"), Proceso);
        rs.Asignar(QStringLiteral("fecha"), ctx.entorno.Ahora().toString(FormatoFechaHora()));
        rs.Asignar(QStringLiteral("Error"), static_cast<qint32>(NumeroError));
        // The description is masked first and then cut to 250 characters.
        rs.Asignar(QStringLiteral("Descripcion"), OcultarClaves(Descripcion).left(250));
        rs.Asignar(QStringLiteral("SQL"), OcultarClaves(SQL));
        rs.Asignar(QStringLiteral("PC"), ctx.entorno.NombrePC());
        rs.Asignar(QStringLiteral("Usuario"), db.gUsuario);
        rs.Update();
        rs.Cerrar();
    } catch (const ExcepcionVq&) {
        // A row that cannot be written is skipped.
    }
}

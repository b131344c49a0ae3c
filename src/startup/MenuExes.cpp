#include "startup/MenuExes.h"
#include "data/DB_Dll.h"
#include "data/Servidor.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include <QFileInfo>
#include <QProcess>

namespace {

const QString kPrefijoShell = QStringLiteral("SHELL:");

// The family's number for a program that cannot be started ("file not found").
constexpr long kArchivoNoEncontrado = 53;

// The program file `Programa` names: "SHELL:" + a path (it holds a folder separator) is taken
// as it is; "SHELL:" + a name, or a bare name, is looked for in the application folder.
QString ArchivoPrograma(Contexto& ctx, const QString& Programa) {
    QString nombre = Programa;
    if (nombre.startsWith(kPrefijoShell, Qt::CaseInsensitive))
        nombre = nombre.mid(kPrefijoShell.size());
    if (nombre.contains(QLatin1Char('\\')) || nombre.contains(QLatin1Char('/'))) return nombre;
    return ConBarra(ctx.entorno.CarpetaAplicacion()) + nombre;
}

// The error for a program that did not start. It names the program only: the command line
// carries the session's password and must not reach the dialog or the log.
ExcepcionVq ErrorInicio(Contexto& ctx, const QString& archivo) {
    const QFileInfo info(archivo);
    const QString motivo = !info.exists() ? QStringLiteral("No se encontró el programa ")
                           : !info.isExecutable()
                               ? QStringLiteral("No se puede ejecutar el programa ")
                               : QStringLiteral("No se pudo iniciar el programa ");
    return ExcepcionVq(kArchivoNoEncontrado, motivo + archivo, ctx.entorno.NombreEjecutable());
}

} // namespace

QString LineaComandosHermano(Contexto& ctx, QString Parametro) {
    const int blanco = Parametro.indexOf(QLatin1Char(' '));
    if (blanco >= 0) Parametro = Parametro.mid(blanco + 1);
    DB_Dll& db = ctx.Principal();
    return QStringLiteral(" ; @server=") + EspecificacionServidor(db.gServidor, db.gExtended) +
           QStringLiteral("; @dbname=") + db.gDBName + QStringLiteral("; @usuario=") + db.gUsuario +
           QStringLiteral("; @Password=") + db.gUserPassWord +
           QStringLiteral("; @ParametroAdicional=") + Parametro +
           QStringLiteral("; orvanta@ ; @UsuarioLogeado = ") + ctx.sesion.gUsuarioLogeado +
           QStringLiteral("; @Caja=") + ctx.sesion.gCaja + QStringLiteral(";");
}

void MenuExes(Contexto& ctx, const QString& Programa, QString Parametro, qint64& IdProceso) {
    IdProceso = 0;
    QString linea;
    QString carpeta;
    QString archivo;
    const bool terminada = EjecutarPasos(
        {[&] { linea = LineaComandosHermano(ctx, Parametro); },
         [&] { carpeta = ConBarra(ctx.entorno.CarpetaAplicacion()); },
         [&] { archivo = ArchivoPrograma(ctx, Programa); },
         [&] {
             // Never through a shell: the program gets the command-line text as its single
             // argument, which the family's programs read their tokens from.
             qint64 pid = 0;
             if (!QProcess::startDetached(archivo, QStringList{linea}, carpeta, &pid) || pid <= 0)
                 throw ErrorInicio(ctx, archivo);
             IdProceso = pid;
         }},
        [&](const ErrorVq& e) { return MostrarError(ctx, e, -1, QStringLiteral("MenuExes")); });
    if (!terminada) return;
    if (IdProceso == 0)
        ctx.operador.Mensaje(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                                 QStringLiteral("Comuniquese con su proveedor de sistemas"),
                             Botones::Critico, QStringLiteral("Atención"));
}

/*
 * The report without a window. LeerPedidoReporte sorts the arguments into the four options and the
 * session line, keeping only the first usage error. EjecutarPedidoReporte shows that error, checks
 * that the session line is complete, starts the application, resolves the list's version on the
 * requested date, checks that the list and the report file exist, and writes the PDF. Each outcome
 * maps to one SalidaReporte status. OperadorConsola writes every message to standard error and
 * answers every question without asking.
 */
#include "report/LineaComandoReporte.h"
#include "data/DB_Dll.h"
#include "platform/ArgumentosPrograma.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include "report/ImpresionTarifas.h"
#include "report/ReporteVq.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "startup/ValoresCompartidos.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

PedidoReporte LeerPedidoReporte(const QStringList& argumentos) {
    PedidoReporte p;
    QStringList sesion;
    QString desconocida, sobrante, fecha;
    bool conFecha = false;
    // Only the first error is kept, so the message names the earliest problem found.
    const auto error = [&p](const QString& texto) {
        if (p.error.isEmpty()) p.error = texto;
    };
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        QString* destino = nullptr;
        if (a == QLatin1String("--reporte"))
            destino = &p.nombre;
        else if (a == QLatin1String("--lista"))
            destino = &p.lista;
        else if (a == QLatin1String("--pdf"))
            destino = &p.pdf;
        else if (a == QLatin1String("--fecha")) {
            destino = &fecha;
            conFecha = true;
        }
        if (!destino) {
            // The session line is recognised by its tokens, wherever it stands.
            if (EsParteLineaSesion(a))
                sesion << a;
            else if (a.startsWith(QLatin1String("--")) && desconocida.isEmpty())
                desconocida = a;
            else if (sobrante.isEmpty())
                sobrante = a;
            continue;
        }
        // Set even when the value is missing, so the missing value is reported as an error of a
        // report request.
        if (a == QLatin1String("--reporte")) p.pedido = true;
        // A following argument that starts with "--" or belongs to the session line is not taken
        // as the value. For example, "--lista --pdf x.pdf" reports "Falta el valor de --lista."
        // and the next pass then reads --pdf with x.pdf.
        if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--")) ||
            EsParteLineaSesion(argumentos.at(i + 1))) {
            error(QStringLiteral("Falta el valor de %1.").arg(a));
            continue;
        }
        *destino = argumentos.at(++i);
    }
    p.lineaSesion = sesion.join(QLatin1Char(' '));
    // Without --reporte no further check is made; the caller gets pedido false and the joined
    // session line.
    if (!p.pedido) return p;
    if (!desconocida.isEmpty()) error(QStringLiteral("La opción %1 no existe.").arg(desconocida));
    if (!sobrante.isEmpty())
        error(QStringLiteral("Sobra el dato \"%1\": no es una opción ni parte de la línea de "
                             "sesión.")
                  .arg(sobrante));
    if (p.nombre.trimmed().isEmpty()) error(QStringLiteral("Falta el nombre del reporte."));
    if (p.pdf.trimmed().isEmpty())
        error(QStringLiteral("Falta el archivo PDF de destino (--pdf ARCHIVO)."));
    // The date is checked only when nothing else is wrong, and it needs a list, since it picks
    // that list's version.
    if (conFecha && p.error.isEmpty()) {
        if (p.lista.trimmed().isEmpty())
            error(QStringLiteral("--fecha necesita --lista CODIGO: se imprime una lista como "
                                 "estaba o estará en esa fecha."));
        else if (!fecha.isEmpty() && !(p.fecha = LeerFechaVigencia(fecha)))
            error(QStringLiteral("La fecha \"") + fecha +
                  QStringLiteral("\" no es una fecha dd/mm/aaaa."));
    }
    return p;
}

int EjecutarPedidoReporte(Contexto& ctx, const PedidoReporte& pedido) {
    const auto fallar = [&ctx](const QString& texto, int salida) {
        ctx.operador.Mensaje(texto, Botones::Aceptar | Botones::Critico, QStringLiteral("Reporte"));
        return salida;
    };
    if (!pedido.error.isEmpty())
        return fallar(
            pedido.error +
                QStringLiteral(" Uso: tarifas --reporte NOMBRE [--lista CODIGO "
                               "[--fecha dd/mm/aaaa]] --pdf ARCHIVO \"@Server=...; @DbName=...; "
                               "@Usuario=...; @Password=...;\" (tarifas --help)."),
            SalidaReporte::MalUso);
    // No connection dialog to ask for what the line lacks.
    const QString falta = FaltaEnLineaSesion(pedido.lineaSesion);
    if (!falta.isEmpty())
        return fallar(QStringLiteral("Sin sesión: ") + falta, SalidaReporte::SinSesion);
    // When InicioAplicacion fails, the status is SinSesion and this function shows no message of
    // its own.
    if (!InicioAplicacion(ctx, pedido.lineaSesion, QString(), 3)) return SalidaReporte::SinSesion;
    const QString lista = pedido.lista.trimmed();
    // On a date: the version then in force (a recorded or a scheduled one, else the list as
    // stored).
    VersionEnFecha version;
    // The version is looked up only when a date was given; otherwise the default-constructed
    // version is what the following checks see.
    if (pedido.fecha) version = VersionDeListaEn(ctx, lista, *pedido.fecha);
    if (!version.existe)
        return fallar(QStringLiteral("La lista %1 no existía el %2: no se escribe el informe.")
                          .arg(lista, TextoVigencia(*pedido.fecha)),
                      SalidaReporte::Fallido);
    // The code as the editor looks it up: a text compared without its blanks.
    if (!lista.isEmpty() && version.origen == VersionEnFecha::Origen::Grabada &&
        !ctx.Principal().ExisteEnTabla(QStringLiteral("V_TA_TAREAS"), lista,
                                       QStringLiteral("IdTarea"), nullptr, 8))
        return fallar(QStringLiteral("No existe la lista %1: no se escribe el informe.").arg(lista),
                      SalidaReporte::Fallido);
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx, pedido.lista, pedido.nombre);
    // A report without its definition file was already named (NombreReporte); nothing to print.
    if (!ExisteArchivo(l.archivo)) return SalidaReporte::Fallido;
    ReporteVq reporte(ctx);
    // The four-character code is used here, the same form ArmarReporteTarifas uses in the
    // selection formula.
    reporte.tablasSustituidas = TablasEnFecha(version, FormatoCodigo(lista, 4));
    if (!reporte.ExportarPdf(l.archivo, l.formulaSeleccion, {l.formulaEmpresa}, pedido.pdf))
        return SalidaReporte::Fallido;
    return SalidaReporte::Escrito;
}

// Writes "title: text" as a single line on standard error, then picks an answer from the button
// set without waiting for anyone.
int OperadorConsola::Mensaje(const QString& texto, int botones, const QString& titulo) {
    // One line a message, whatever line breaks the message box would show.
    QTextStream(stderr) << (titulo.trimmed().isEmpty() ? QString()
                                                       : titulo.trimmed() + QStringLiteral(": "))
                        << UnaLinea(texto.trimmed()) << Qt::endl;
    // Masks botones to its low three bits and compares them with the button-set constants, so any
    // flags above those bits do not change the answer.
    switch (botones & 7) {
    case Botones::AbortarReintentarIgnorar:
        return Respuesta::Abortar;
    case Botones::SiNo:
    case Botones::SiNoCancelar:
        return Respuesta::No;
    case Botones::AceptarCancelar:
    case Botones::ReintentarCancelar:
        return Respuesta::Cancelar;
    default:
        return Respuesta::Aceptar;
    }
}

// Flushes standard error, then ends the process with codigo. Because std::exit is used,
// destructors of automatic objects are not run.
void OperadorConsola::FinalizarProceso(int codigo) {
    std::fflush(stderr);
    std::exit(codigo);
}

/*
 * Builds the call for the tariff-list report and drives the editor's three ways of printing it: a
 * preview of one list or of every list, a preview of any selection formula, and a PDF export. Each
 * path first gets the file and the two formulas from ArmarReporteTarifas. For a single list,
 * ImprimirTarifas also sets the shared report object's per-print fields (substituted tables,
 * tariff date, date request) before each preview, and clears them afterwards.
 */
#include "report/ImpresionTarifas.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "report/FormulaSeleccion.h"
#include "report/ReporteVq.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/Reportes.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"

LlamadaReporteTarifas ArmarReporteTarifas(Contexto& ctx, const QString& codigo,
                                          const QString& nombre) {
    LlamadaReporteTarifas llamada;
    llamada.archivo = NombreReporte(ctx, nombre, QString());
    // The code in its four-character form. An empty result leaves formulaSeleccion empty, and the
    // report then selects every list.
    const QString lista = FormatoCodigo(codigo.trimmed(), 4);
    if (!lista.isEmpty())
        llamada.formulaSeleccion =
            QStringLiteral("{vt_tarifasenco.idtarea} = ") + LiteralFormula(lista);
    llamada.formulaEmpresa =
        QStringLiteral("NombreEmpresa = ") + LiteralFormula(Cfg(ctx, QStringLiteral("empresa")));
    return llamada;
}

void ImpresionTarifas::ImprimirTarifas(const QString& codigo) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, codigo);
    // With no list there is no version to choose, so the preview is shown once and no date
    // callback is installed.
    if (codigo.trimmed().isEmpty()) {
        reporte_.ImprimirReporte(l.archivo, {}, l.formulaSeleccion, ctx_.sesion.gCadenaDSN,
                                 l.formulaEmpresa);
        return;
    }
    // One list: the preview offers a date, and shows the list as it was or will be then.
    const QString lista = FormatoCodigo(codigo.trimmed(), 4);
    std::optional<QDateTime> fecha;
    // Each pass shows one preview. When the preview calls pedirFecha, the text decides the next
    // pass: blank goes back to the list as stored, a readable date shows the list at that date,
    // and unreadable text is reported and the previous date is shown again. When no date was
    // requested, the loop ends.
    for (;;) {
        VersionEnFecha version;
        // Without a date the version stays default-constructed, and that version is what
        // TablasEnFecha receives.
        if (fecha) version = VersionDeListaEn(ctx_, lista, *fecha);
        std::optional<QString> pedida;
        reporte_.tablasSustituidas = TablasEnFecha(version, lista);
        reporte_.fechaTarifas = fecha ? TextoVigencia(*fecha) : QString();
        // The lambda holds a reference to the local pedida. It is reset to nullptr once the
        // preview returns, so the report object never keeps a callback into a variable that has
        // gone out of scope.
        reporte_.pedirFecha = [&pedida](const QString& t) { pedida = t; };
        reporte_.ImprimirReporte(l.archivo, {}, l.formulaSeleccion, ctx_.sesion.gCadenaDSN,
                                 l.formulaEmpresa);
        // Cleared so that a later ImprimirSeleccion or ExportarTarifas on the same report object
        // does not inherit this list's tables or date.
        reporte_.tablasSustituidas.clear();
        reporte_.fechaTarifas.clear();
        reporte_.pedirFecha = nullptr;
        if (!pedida) return;
        if (pedida->trimmed().isEmpty()) {
            fecha.reset();
            continue;
        }
        const std::optional<QDateTime> leida = LeerFechaVigencia(*pedida);
        if (!leida)
            ctx_.operador.Mensaje(QStringLiteral("\"") + pedida->trimmed() +
                                      QStringLiteral("\" no es una fecha dd/mm/aaaa (con hora "
                                                     "hh:mm si hace falta)."),
                                  Botones::Aceptar | Botones::Exclamacion,
                                  QStringLiteral("Reporte"));
        else
            fecha = leida;
    }
}

void ImpresionTarifas::ImprimirSeleccion(const QString& formula) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, QString());
    reporte_.ImprimirReporte(l.archivo, {}, formula, ctx_.sesion.gCadenaDSN, l.formulaEmpresa);
}

bool ImpresionTarifas::ExportarTarifas(const QString& codigo, const QString& destino) {
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx_, codigo);
    return reporte_.ExportarPdf(l.archivo, l.formulaSeleccion, {l.formulaEmpresa}, destino);
}

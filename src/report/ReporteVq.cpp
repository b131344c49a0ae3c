/*
 * Turns a caller's report request into a prepared TrabajoReporte, then either shows it in the
 * preview dialog or writes it straight to a PDF file. Preparar builds the formula values and reads
 * the definition, rewriting its statement when tablasSustituidas is not empty; any ExcepcionVq
 * raised along the way goes to Avisar and becomes a null job. ImprimirReporte and ExportarPdf both
 * start from Preparar and return false on a null job, so the operator has already been told why.
 * Avisar picks one of two channels for each error.
 */
#include "report/ReporteVq.h"
#include "data/DB_Dll.h"
#include "platform/ErrorVq.h"
#include "report/DefinicionReporte.h"
#include "report/TrabajoReporte.h"
#include "report/VistaPreviaReporte.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"

ReporteVq::ReporteVq(Contexto& ctx) : ctx_(ctx) {
    // The default shows the preview modally. ImprimirReporte calls this only after any date field
    // has been added, so a replacement sees the finished toolbar.
    mostrarVistaPrevia = [](VistaPreviaReporte& vista) { vista.exec(); };
}

ReporteVq::~ReporteVq() = default;

void ReporteVq::Avisar(const ErrorVq& error) {
    // Mistakes of the definition, the formula or the output file are ours to explain; the
    // engine's own errors go through the error dialog and its log.
    const bool delMotor = !error.estadoSql.isEmpty() || error.nativo != 0 || error.conexionPerdida;
    if (delMotor)
        MostrarError(ctx_, error, Botones::Aceptar | Botones::Critico,
                     QStringLiteral("ImprimirReporte"));
    else
        ctx_.operador.Mensaje(error.descripcion, Botones::Aceptar | Botones::Critico,
                              QStringLiteral("Aviso al Operador"));
}

std::unique_ptr<TrabajoReporte> ReporteVq::Preparar(const QString& Archivo,
                                                    const QString& FormulaSeleccion,
                                                    const QStringList& Formulas,
                                                    const QStringList& Textos) {
    try {
        // The values are computed first, so a malformed formula is reported before the definition
        // file is even opened.
        ValoresReporte valores = ValoresDeFormulas(Formulas, Textos, ctx_.entorno.Ahora());
        // With no substituted tables, the job reads the definition file itself. Otherwise the
        // definition is read here so that its statement can be rewritten before the job builds its
        // source from it.
        if (tablasSustituidas.isEmpty())
            return std::make_unique<TrabajoReporte>(ctx_.Principal(), Archivo, FormulaSeleccion,
                                                    std::move(valores));
        DefinicionReporte definicion = LeerDefinicionReporte(Archivo);
        definicion.sentencia = OrigenConTablas(definicion, tablasSustituidas);
        return std::make_unique<TrabajoReporte>(ctx_.Principal(), std::move(definicion),
                                                FormulaSeleccion, std::move(valores));
    } catch (const ExcepcionVq& e) {
        Avisar(e.error);
    }
    return nullptr;
}

bool ReporteVq::ImprimirReporte(const QString& Archivo, const QStringList& /*Parametros*/,
                                const QString& FormulaSeleccion, const QString& /*CadenaDatos*/,
                                const QString& Formula1, const QString& Formula2,
                                const QString& Formula3, const QString& Formula4,
                                const QString& Formula5, const QString& Texto1,
                                const QString& Texto2, const QString& Texto3) {
    std::unique_ptr<TrabajoReporte> trabajo =
        Preparar(Archivo, FormulaSeleccion, {Formula1, Formula2, Formula3, Formula4, Formula5},
                 {Texto1, Texto2, Texto3});
    if (!trabajo) return false;
    // From here the preview owns the job. Errors raised while it reads rows come back through
    // Avisar.
    VistaPreviaReporte vista(
        std::move(trabajo), [this](const ErrorVq& e) { Avisar(e); }, ventana);
    if (pedirFecha) vista.OfrecerFecha(fechaTarifas, pedirFecha);
    mostrarVistaPrevia(vista);
    // True once the preview has been shown, even if reading inside it later failed and closed it.
    return true;
}

bool ReporteVq::ExportarPdf(const QString& Archivo, const QString& FormulaSeleccion,
                            const QStringList& Formulas, const QString& destino) {
    // No free texts are passed here; Textos keeps its empty default.
    std::unique_ptr<TrabajoReporte> trabajo = Preparar(Archivo, FormulaSeleccion, Formulas);
    if (!trabajo) return false;
    try {
        // Opens the statement and reads every row before any page is written, so the PDF holds the
        // whole report. A failure in reading or writing ends in Avisar and false.
        trabajo->LeerTodo();
        trabajo->EscribirPdf(destino);
        return true;
    } catch (const ExcepcionVq& e) {
        Avisar(e.error);
    }
    return false;
}

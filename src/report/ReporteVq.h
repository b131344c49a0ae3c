#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Contexto;
class QWidget;
class TrabajoReporte;
class VistaPreviaReporte;

// The helper library's report object: prints a report definition file from the main session,
// with a selection formula, named formulas ("NombreEmpresa = '...'") and three free texts. One
// per process; RutaReportes (ctx.sesion) is the folder of the definitions.
//
// The family's engine opened its own connection from the data-source text it was given ("DSN=...;
// UID=...; PWD=..."); ours reads through the main session, which is already open on the same
// database, so the text is accepted and not used (no password travels a second time), and so are
// the parameters, which this program never passes.
class ReporteVq {
public:
    explicit ReporteVq(Contexto& ctx);
    ~ReporteVq();

    // The window the preview opens over.
    QWidget* ventana = nullptr;
    // Shows the preview; by default modally (tests replace it to look at the window).
    std::function<void(VistaPreviaReporte&)> mostrarVistaPrevia;

    // Tables the definitions read from a statement instead (name in upper case -> statement; see
    // OrigenConTablas): a list as it was or will be on a date.
    QHash<QString, QString> tablasSustituidas;
    // When given, the preview offers a date ("Fecha") with `fechaTarifas` in it; choosing one
    // closes the preview and calls this with the text typed (the caller prints again).
    std::function<void(const QString&)> pedirFecha;
    QString fechaTarifas;

    // Prepares the report and shows it in the print preview, from which it can be printed or
    // saved as PDF. Returns false when it could not be prepared (the operator was told why).
    bool ImprimirReporte(const QString& Archivo, const QStringList& Parametros,
                         const QString& FormulaSeleccion, const QString& CadenaDatos,
                         const QString& Formula1 = QString(), const QString& Formula2 = QString(),
                         const QString& Formula3 = QString(), const QString& Formula4 = QString(),
                         const QString& Formula5 = QString(), const QString& Texto1 = QString(),
                         const QString& Texto2 = QString(), const QString& Texto3 = QString());

    // The same report written straight to a PDF file, without any window. Returns false when it
    // could not be done (the operator was told why).
    bool ExportarPdf(const QString& Archivo, const QString& FormulaSeleccion,
                     const QStringList& Formulas, const QString& destino);

    // The report prepared (definition read, statement built), or null after telling the operator
    // what was wrong.
    std::unique_ptr<TrabajoReporte> Preparar(const QString& Archivo,
                                             const QString& FormulaSeleccion,
                                             const QStringList& Formulas,
                                             const QStringList& Textos = {});

    // Tells the operator about an error of a report: the engine's errors through the error dialog
    // (and its log), mistakes of a definition, a formula or an output file in a plain message.
    void Avisar(const struct ErrorVq& error);

private:
    Contexto& ctx_;
};

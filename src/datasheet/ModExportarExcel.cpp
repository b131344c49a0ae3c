/*
 * Exports a grid by choosing a folder and a free file name, then passing the visible columns and
 * rows one row at a time to the format's writer, while optionally collecting the same texts for a
 * print preview. After the writer closes, the file is opened with a program, or the person is told
 * where it is. The helpers for folder, name and opening are also usable on their own.
 */
#include "datasheet/ModExportarExcel.h"
#include "datasheet/CeldasHoja.h"
#include "datasheet/EscritorHoja.h"
#include "platform/Ajustes.h"
#include "startup/Contexto.h"
#include "startup/ValoresServidor.h"
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// Only a .csv suffix, in any case, counts as CSV; any other path is asked about as an xlsx
// workbook.
QString tipoMime(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
               ? QStringLiteral("text/csv")
               : QStringLiteral(
                     "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
}

void avisarFallo(Contexto& ctx, const QString& ruta, const QString& error) {
    ctx.operador.Mensaje(QStringLiteral("No se pudo escribir la planilla ") +
                             QDir::toNativeSeparators(ruta) + QStringLiteral("\r\n") + error,
                         Botones::Critico, QStringLiteral("Exportar a Excel"));
}

} // namespace

bool ColumnaExportada(int anchoTwips) {
    // Hidden columns (0) and columns of 1 to 50 twips are left out; -1 is the grid's default
    // width.
    return anchoTwips > 50 || anchoTwips == -1;
}

QString CarpetaExportacion(Contexto& ctx, const SalidaExportacion& salida) {
    QString carpeta = salida.carpeta;
    // Fallback order: the caller's folder, then the site setting CARPETA_PLANILLAS, then the
    // user's documents folder, then the environment's alternative folder when none is left or the
    // chosen one cannot be created.
    if (carpeta.isEmpty()) carpeta = AjusteSitio(QStringLiteral("CARPETA_PLANILLAS"));
    if (carpeta.isEmpty())
        carpeta = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) carpeta = ctx.entorno.CarpetaAlternativa();
    return carpeta;
}

QString NombreArchivoExportacion(const QString& carpeta, const QDateTime& momento,
                                 const QString& extension) {
    const QString base = QStringLiteral("Planilla de Datos ") +
                         momento.toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    QString ruta = QDir(carpeta).filePath(base + extension);
    // If "base.xlsx" exists, "base (2).xlsx" is tried, then "base (3).xlsx", until a name is free.
    for (int n = 2; QFileInfo::exists(ruta); ++n)
        ruta = QDir(carpeta).filePath(base + QStringLiteral(" (%1)").arg(n) + extension);
    return ruta;
}

bool AbrirConProgramaPredeterminado(const QString& ruta) {
    QProcess consulta;
    consulta.start(QStringLiteral("xdg-mime"),
                   {QStringLiteral("query"), QStringLiteral("default"), tipoMime(ruta)});
    // Five-second wait: a timeout or a non-zero exit means no program. An empty answer means no
    // default program for the type, so openUrl is not tried.
    if (!consulta.waitForFinished(5000) || consulta.exitCode() != 0) return false;
    if (QString::fromLocal8Bit(consulta.readAllStandardOutput()).trimmed().isEmpty()) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

void MostrarArchivoExportado(Contexto& ctx, const SalidaExportacion& salida, const QString& ruta) {
    // A caller-supplied opener replaces the desktop lookup; when it returns false the path is
    // shown in a message.
    const auto abrir = salida.abrirArchivo ? salida.abrirArchivo : AbrirConProgramaPredeterminado;
    if (abrir(ruta)) return;
    ctx.operador.Mensaje(QStringLiteral("La planilla quedó guardada en:\r\n") +
                             QDir::toNativeSeparators(ruta) +
                             QStringLiteral("\r\n\r\nEste equipo no tiene un programa para abrir "
                                            "los archivos ") +
                             QFileInfo(ruta).suffix() + QLatin1Char('.'),
                         Botones::Informacion, QStringLiteral("Exportar a Excel"));
}

QString ExportarGrilla(Contexto& ctx, const GrillaExportable& grilla, bool VistaPrevia,
                       const QString& Titulo, const QString& Subtitulo, qint16 ColumnaFecha1,
                       qint16 ColumnaFecha2, qint16 ColumnaFecha3, const SalidaExportacion& salida,
                       FormatoExportacion formato, QWidget* padre) {
    std::vector<int> columnas;
    std::vector<ClaseColumna> clases;
    DisenoHoja diseno;
    HojaImpresa hoja;
    for (int c = 0; c < grilla.Cols(); ++c) {
        const int ancho = grilla.ColWidth(c);
        if (!ColumnaExportada(ancho)) continue;
        columnas.push_back(c);
        clases.push_back(grilla.Clase(c));
        diseno.titulos << grilla.TextArray(c);
        // Sheet width is twips / 90, e.g. 900 twips gives 10.0; the default width -1 becomes 8.43
        // in the sheet and 1440 twips in the preview.
        diseno.anchos << (ancho < 0 ? 8.43 : ancho / 90.0);
        hoja.anchos << (ancho < 0 ? 1440 : ancho);
    }
    diseno.titulo = Titulo;
    diseno.subtitulo = Subtitulo;
    // The date line is only filled when there is a title.
    if (!Titulo.isEmpty()) diseno.fecha = FechaServidor(ctx).toString(QStringLiteral("dd/MM"));
    // Values below 1 mean no date column and are skipped.
    for (qint16 f : {ColumnaFecha1, ColumnaFecha2, ColumnaFecha3})
        if (f >= 1) diseno.columnasFecha << f;
    hoja.titulo = Titulo;
    hoja.titulos = diseno.titulos;

    const QString ruta = NombreArchivoExportacion(CarpetaExportacion(ctx, salida),
                                                  ctx.entorno.Ahora(), ExtensionFormato(formato));
    const auto escritor = CrearEscritor(formato);
    QString error;
    // When the file cannot be opened, nothing is written, no progress is shown, and "" is
    // returned.
    if (!escritor->Abrir(ruta, error)) {
        avisarFallo(ctx, ruta, error);
        return QString();
    }
    escritor->Preparar(diseno);
    ctx.operador.AbrirProgreso(QStringLiteral("Exportando a Excel"), 0);
    // Row 0 holds the captions, so data rows run from 1 to Rows() - 1; a grid with only the
    // caption row writes none.
    const int total = grilla.Rows() - 1;
    std::vector<CeldaHoja> celdas;
    for (int f = 1; f <= total; ++f) {
        ctx.operador.AvanzarProgreso(
            QStringLiteral("Espere Por Favor\n%1 de %2").arg(f).arg(total));
        // The cell vector is reused for each row; cell i takes the class of exported column i, in
        // the same order as the columns.
        celdas.clear();
        QStringList textos;
        for (size_t i = 0; i < columnas.size(); ++i) {
            const QString t = grilla.TextMatrix(f, columnas[i]);
            celdas.push_back(CeldaDeTexto(t, clases[i]));
            textos << t;
        }
        escritor->Fila(celdas);
        // Preview rows are kept only when a preview is asked for, since they hold every row's
        // texts in memory.
        if (VistaPrevia) hoja.filas.push_back(textos);
    }
    ctx.operador.CerrarProgreso();
    // A failure when closing is reported like an opening failure: the file is not shown and "" is
    // returned.
    if (!escritor->Cerrar(error)) {
        avisarFallo(ctx, ruta, error);
        return QString();
    }
    // The file is opened before the preview; a preview hook given in salida replaces the built-in
    // preview.
    MostrarArchivoExportado(ctx, salida, ruta);
    if (VistaPrevia) {
        if (salida.vistaPrevia)
            salida.vistaPrevia(hoja, padre);
        else
            MostrarVistaPrevia(hoja, padre);
    }
    return ruta;
}

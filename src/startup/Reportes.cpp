/*
 * Resolves which report definition file prints a named report. NombreReporte looks in TA_REPORTES
 * first under the workstation-and-user key and then under the bare name, and reads the four file
 * columns of the row it finds. Each column goes through ArchivoReporte, which anchors the name in
 * CarpetaReportes, adds ".rpt" and falls back to the default file with a warning when the named
 * file does not exist.
 */
#include "startup/Reportes.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresCompartidos.h"
#include <QDir>

namespace {

const QString Extension = QStringLiteral(".rpt");

QString SentenciaReporte(const QString& nombre) {
    // The name is trimmed before quoting, so a trailing blank in the caller's name still finds the
    // row.
    return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") +
           SQLValue(nombre.trimmed(), QStringLiteral("'"));
}

} // namespace

QString CarpetaReportes(Contexto& ctx) {
    const QString ruta = ctx.sesion.RutaReportes.trimmed();
    // A RutaReportes made only of blanks counts as unset and falls back to the application folder.
    return ConBarra(ruta.isEmpty() ? ctx.entorno.CarpetaAplicacion() : ruta);
}

QString ArchivoReporte(Contexto& ctx, const QString& Archivo, const QString& Nombre) {
    const QString carpeta = CarpetaReportes(ctx);
    const QString porDefecto = carpeta + Nombre + Extension;
    QString archivo = Archivo.trimmed();
    // Without a file of its own the report's default file is the one looked for (and named when
    // it is missing: the report asked for, not a nameless ".rpt").
    if (archivo.isEmpty()) archivo = porDefecto;
    // With folder "/r/": "Factura" becomes "/r/Factura.rpt", "/x/Factura" keeps its folder as
    // "/x/Factura.rpt", and "Factura.RPT" keeps its extension and becomes "/r/Factura.RPT".
    if (!archivo.endsWith(Extension, Qt::CaseInsensitive)) {
        // A name with its own folder keeps it; a bare name lives in the report folder.
        archivo = (QDir::isAbsolutePath(archivo) ? archivo : carpeta + archivo) + Extension;
    } else if (QDir::isRelativePath(archivo)) {
        archivo = carpeta + archivo;
    }
    // After the warning the default path is returned as it stands.
    if (!ExisteArchivo(archivo)) {
        QString texto = QStringLiteral("No se encuentra el Archivo ") + archivo +
                        QStringLiteral(" (") + Nombre + QStringLiteral(")") +
                        QStringLiteral(" por favor verifique la configuración de "
                                       "Reportes");
        // The second sentence is added only when the missing file was something other than the
        // default.
        if (archivo != porDefecto)
            texto += QLatin1Char('\n') + QStringLiteral(" Se tomara en su lugar el formulario ") +
                     porDefecto;
        ctx.operador.Mensaje(texto, Botones::Aceptar | Botones::Critico,
                             QStringLiteral("Aviso al Operador"));
        archivo = porDefecto;
    }
    return archivo;
}

QString NombreReporte(Contexto& ctx, const QString& Nombre, const QString& OmitirPuesto,
                      std::array<QString, 4>* Archivos,
                      [[maybe_unused]] const QString& IdComprobante) {
    DB_Dll& db = ctx.Principal();
    // Any non-blank OmitirPuesto skips the workstation key; its content is not otherwise used.
    const QString buscado = OmitirPuesto.trimmed().isEmpty()
                                ? ctx.entorno.NombrePC() + QLatin1Char('|') +
                                      ctx.entorno.UsuarioSistema() + QLatin1Char('|') + Nombre
                                : Nombre;
    Recordset rs;
    QString sentencia;
    bool hayFila = false;
    std::array<QString, 4> columnas;
    EjecutarPasos(
        {[&] {
             sentencia = SentenciaReporte(buscado);
             db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
         },
         [&] {
             // The bare name is queried only when the workstation key gave no row, reusing the
             // same recordset.
             if (rs.Abierto() && !rs.Eof()) return;
             sentencia = SentenciaReporte(Nombre);
             db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
         },
         [&] {
             // hayFila stays false when either query failed, so every copy then resolves to the
             // default file.
             hayFila = rs.Abierto() && !rs.Eof();
             if (!hayFila) return;
             static const char* const nombres[4] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
             for (size_t i = 0; i < columnas.size(); ++i)
                 columnas[i] = ValorNoNulo(rs.Valor(QString::fromLatin1(nombres[i]))).toString();
         }},
        [&](const ErrorVq& e) {
            return MostrarError(ctx, e, -1, QStringLiteral("NombreReporte"));
        });
    // Closed after EjecutarPasos rather than as one of its steps.
    db.CierraRecordset(rs);

    // Without a row columnas[0] is empty, so the result is "<folder><Nombre>.rpt", with the
    // missing-file warning if that file is absent.
    const QString resultado = ArchivoReporte(ctx, columnas[0], Nombre);
    if (Archivos) {
        if (!hayFila) {
            // Without a row, ArchivoReporte runs only once and all four copies share its result,
            // so the operator sees at most one warning.
            Archivos->fill(resultado);
        } else {
            (*Archivos)[0] = resultado;
            // With a row each copy resolves on its own. An empty Archivo2 to Archivo4 gives the
            // default file, and each missing file brings its own warning.
            for (size_t i = 1; i < columnas.size(); ++i)
                (*Archivos)[i] = ArchivoReporte(ctx, columnas[i], Nombre);
        }
    }
    return resultado;
}

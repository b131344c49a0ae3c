// The export commands of the data sheet: the page on screen, or every row of the search streamed
// from the server to the file.
#include "data/Conexion.h"
#include "data/DB_Dll.h"
#include "datasheet/CeldasHoja.h"
#include "datasheet/EscritorHoja.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/LecturaFilas.h"
#include "datasheet/ModExportarExcel.h"
#include "datasheet/TrabajadorSql.h"
#include "datasheet/VqDbGridUDB.h"
#include "platform/RegistroErrores.h"
#include "startup/Contexto.h"
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <climits>

// Keys are matched without regard to case, and an unknown key does nothing. "Excel" exports only
// the page on screen, with preview on.
void VqDbGridUDB::Toolbar1_ButtonClick(const QString& clave) {
    const auto es = [&clave](const char* k) {
        return clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0;
    };
    if (es("BUSCAR")) {
        Buscar();
    } else if (es("ACTUALIZAR")) {
        // Clearing the search filter and the known row count makes the reload start from the whole
        // table. Export progress then shows "?" as its total until a new count arrives.
        // CancelarCarga is lowered before CargarPaginas runs.
        e_.FiltroBusqueda.clear();
        totalRegistros_ = 0;
        CancelarCarga = false;
        CargarPaginas();
    } else if (es("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (es("Excel")) {
        ExportarPagina(FormatoExportacion::Xlsx, true);
    }
}

QString VqDbGridUDB::CarpetaExportacion() const {
    return ::CarpetaExportacion(ctx_, salida);
}

// The statement is built from a copy of e_, so anything SentenciaCompleta changes in the state it
// gets never reaches the grid's own query state.
QString VqDbGridUDB::SentenciaFiltrada() {
    verificarCamposSel(QStringLiteral("SentenciaFiltrada"));
    EstadoConsulta copia = e_;
    return SentenciaCompleta(copia, forma());
}

void VqDbGridUDB::AgregarAccion(QAction* accion) {
    Toolbar1->addAction(accion);
}

// Searches the toolbar first, then the three menus, and returns the first action whose object name
// equals clave, ignoring case. Returns nullptr when there is none.
QAction* VqDbGridUDB::Accion(const QString& clave) const {
    QList<QAction*> todas = Toolbar1->actions();
    for (QMenu* m : {MenuBuscar, MenuExcel, MenuOrden})
        todas += m->actions();
    for (QAction* a : todas)
        if (a->objectName().compare(clave, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void VqDbGridUDB::ExportarPagina(FormatoExportacion formato, bool vistaPrevia) {
    const QString ruta = ExportarGrilla(ctx_, *MSFlexGrid1, vistaPrevia, QString(), QString(), -1,
                                        -1, -1, salida, formato, window());
    // An empty path means no sheet was written, so the last file and the status text are left as
    // they were.
    if (ruta.isEmpty()) return;
    ultimoArchivo_ = ruta;
    Panel2->setText(QStringLiteral("Planilla guardada en ") + QDir::toNativeSeparators(ruta));
}

void VqDbGridUDB::ExportarTodo(FormatoExportacion formato) {
    // exportando_ turns away a second request while the nested event loop below keeps the window
    // responsive during an export.
    if (!sesionAbierta() || exportando_) return;
    // The sheet's columns as the page shows them: the number column and every visible field,
    // each typed by its column's type in the database.
    std::vector<int> columnas;
    std::vector<ClaseColumna> clases;
    DisenoHoja diseno;
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c) {
        const int ancho = MSFlexGrid1->ColWidth(c);
        // Hidden columns report width 0 from ColWidth, so the sheet gets exactly the columns the
        // page shows.
        if (!ColumnaExportada(ancho)) continue;
        columnas.push_back(c);
        clases.push_back(MSFlexGrid1->Clase(c));
        diseno.titulos << MSFlexGrid1->TextArray(c);
        // Twips become character units at 90 to one: a 1440-twip column gets 16.0. A negative
        // width gets 8.43.
        diseno.anchos << (ancho < 0 ? 8.43 : ancho / 90.0);
    }
    const QString sentencia = prepararTexto(SentenciaFiltrada());
    const QString ruta = NombreArchivoExportacion(CarpetaExportacion(), ctx_.entorno.Ahora(),
                                                  ExtensionFormato(formato));
    const auto escritor = CrearEscritor(formato);
    QString error;
    // If the file cannot be opened, nothing else has started and exportando_ is still false.
    if (!escritor->Abrir(ruta, error)) {
        ctx_.operador.Mensaje(QStringLiteral("No se pudo escribir la planilla ") +
                                  QDir::toNativeSeparators(ruta) + QStringLiteral("\r\n") + error,
                              Botones::Critico, QStringLiteral("Exportar todo"));
        return;
    }
    escritor->Preparar(diseno);

    exportando_ = true;
    // escritas is atomic because the worker thread writes it while the timer reads it on this
    // thread.
    std::atomic<qint64> escritas{0};
    bool fallo = false;
    bool cancelado = false;
    ErrorVq falla;
    QEventLoop espera;
    // The quit is queued so it runs on the loop's own thread even when the worker calls it. If a
    // callback finishes before exec starts, the queued quit is still handled once exec runs.
    const auto terminar = [&espera] {
        QMetaObject::invokeMethod(&espera, &QEventLoop::quit, Qt::QueuedConnection);
    };
    // A connection of its own, kept for the next export: pages can still be read meanwhile.
    if (!exportador_) {
        Conexion& cn = sesion_->gCnn();
        exportador_ = std::make_unique<TrabajadorSql>(TrabajadorSql::Datos{
            cn.ConnectionString, cn.carpetaArchivos, cn.CommandTimeout, alEjecutar});
    }
    TrabajadorSql& exportador = *exportador_;
    {
        exportador.Encolar(
            {[&](Conexion& c, const std::atomic<bool>& parar) {
                 std::vector<CeldaHoja> celdas;
                 LeerFilas(c, sentencia, [&](const std::vector<QVariant>& fila) {
                     if (parar) return false;
                     // Rows are numbered from 1, so the third row read gets 3 in the number
                     // column.
                     const qint64 numero = escritas + 1;
                     celdas.clear();
                     for (size_t i = 0; i < columnas.size(); ++i) {
                         const int col = columnas[i];
                         // Grid column c shows field c-1 of the row. A field past the end of the
                         // row becomes an empty cell.
                         celdas.push_back(
                             col == 0 ? CeldaDeValor(QVariant(numero), ClaseColumna::Numero)
                                      : CeldaDeValor(col - 1 < static_cast<int>(fila.size())
                                                         ? fila[static_cast<size_t>(col - 1)]
                                                         : QVariant(),
                                                     clases[i]));
                     }
                     escritor->Fila(celdas);
                     // The count is raised only after the row has been handed to the writer, so
                     // the progress shows written rows.
                     escritas = numero;
                     return true;
                 });
                 // A cancel that arrives after the last row still counts, and the file is then
                 // discarded.
                 cancelado = parar;
                 terminar();
             },
             [&](const ErrorVq& e, bool parado) {
                 // parado tells a requested stop apart from a real failure: a stop is reported as
                 // cancelled, not as an error.
                 fallo = !parado;
                 cancelado = parado;
                 falla = e;
                 terminar();
             }});
        ctx_.operador.AbrirProgreso(QStringLiteral("Exportando a Excel"), 0);
        QTimer reloj;
        QObject::connect(&reloj, &QTimer::timeout, &espera, [&] {
            const QString total =
                totalRegistros_ > 0 ? QString::number(totalRegistros_) : QStringLiteral("?");
            // The progress text is refreshed every 100 ms. When AvanzarProgreso returns true, the
            // worker is asked to stop.
            if (ctx_.operador.AvanzarProgreso(
                    QStringLiteral("Espere Por Favor\n%1 de %2").arg(escritas.load()).arg(total)))
                exportador.Cancelar(ULLONG_MAX);
        });
        reloj.start(100);
        espera.exec();
        reloj.stop();
        ctx_.operador.CerrarProgreso();
    }
    exportando_ = false;

    if (cancelado) {
        escritor->Descartar();
        Panel2->setText(QStringLiteral("Exportación cancelada: no se escribió ningún archivo."));
        return;
    }
    // Cerrar is tried only when the worker did not fail. A failed Cerrar is followed by Descartar
    // too, and the message shows whichever error happened.
    if (fallo || !escritor->Cerrar(error)) {
        escritor->Descartar();
        ctx_.operador.Mensaje(QStringLiteral("No se pudo escribir la planilla ") +
                                  QDir::toNativeSeparators(ruta) + QStringLiteral("\r\n") +
                                  (fallo ? MensajeDeError(falla) : error),
                              Botones::Critico, QStringLiteral("Exportar todo"));
        return;
    }
    ultimoArchivo_ = ruta;
    Panel2->setText(QStringLiteral("Planilla guardada en ") + QDir::toNativeSeparators(ruta));
    MostrarArchivoExportado(ctx_, salida, ruta);
}

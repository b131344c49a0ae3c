#include "datasheet/frmPlanillaDatos.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/ConsultaEditor.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/CapturaVentana.h"
#include "platform/EntornoSistema.h"
#include "platform/ErrorVq.h"
#include "platform/OperadorQt.h"
#include "platform/Texto.h"
#include "replication/ModGruposEmp.h"
#include "report/ImpresionTarifas.h"
#include "report/LineaComandoReporte.h"
#include "report/ReporteVq.h"
#include "report/ReportesPorDefecto.h"
#include "startup/Contexto.h"
#include "startup/FrmAcceso.h"
#include "startup/PreparacionAplicacion.h"
#include "startup/VestirVentana.h"
#include "tariffs/CotizarLineaComando.h"
#include "tariffs/FrmTarifas.h"
#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // The quote and the report without a window ("--cotizar ...", "--reporte ... --pdf FILE")
    // need no display.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos << QString::fromLocal8Bit(argv[i]);
    if (crudos.contains(QStringLiteral("--version"))) {
        QTextStream(stdout) << "tarifas " << VQ_VERSION_MAJOR << '.' << VQ_VERSION_MINOR << '.'
                            << VQ_VERSION_PATCH << '\n';
        return 0;
    }
    const bool cotizar = crudos.contains(QStringLiteral("--cotizar"));
    const bool sinVentana = cotizar || crudos.contains(QStringLiteral("--reporte"));
    if (sinVentana && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepararAplicacion(app);

    EntornoSistema entorno;
    // Each subsystem writes the default files the application folder lacks: the shipped report
    // definitions and the lookup definitions. A folder that cannot be written is left alone (the
    // report or the lookup then says what is missing).
    const QString carpeta = ConBarra(entorno.CarpetaAplicacion());
    CrearReportesPorDefecto(carpeta);
    try {
        const QString consultas = carpeta + QStringLiteral("consultas.vqd");
        if (!QFileInfo::exists(consultas)) CrearConsultasPorDefecto(consultas);
    } catch (const ExcepcionVq&) {
    }
    if (sinVentana) {
        OperadorConsola consola;
        Contexto ctx(consola, entorno);
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
        if (!cotizar) return EjecutarPedidoReporte(ctx, LeerPedidoReporte(argumentos));
        QTextStream salida(stdout);
        return EjecutarPedidoCotizacion(ctx, LeerPedidoCotizacion(argumentos), salida);
    }
    OperadorQt operador;
    Contexto ctx(operador, entorno);
    ctx.crearConsultas = CrearConsultas;

    // The connection dialog the session shows when the command line names no server or user.
    ctx.dialogoAcceso = [&ctx](DatosAcceso& datos) {
        FrmAcceso dialogo(ctx);
        return dialogo.Mostrar(datos);
    };

    // The editor window is the program: its start-up opens the session (from the family command
    // line, the process's arguments joined into one text), dresses the window and proposes a new
    // list; closing it ends the process.
    FrmTarifas ventana(ctx);
    ConsultaEditor consultas(ctx);
    ventana.AsignarConsulta(&consultas);
    ReporteVq reporte(ctx);
    reporte.ventana = &ventana;
    ImpresionTarifas impresion(ctx, reporte);
    ventana.AsignarReportes(&impresion);
    PlanillaVentana planilla(ctx, &ventana);
    ventana.AsignarPlanilla(&planilla);
    // Saved and deleted lists reach the points of sale and the company-group database.
    ModGruposEmp replicacion(ctx);
    ventana.AsignarReplicacion(&replicacion);
    operador.AsignarVentana(&ventana);
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    CapturarAlMostrar(ventana);
    if (!ventana.Cargar(argumentos.join(QLatin1Char(' ')))) return 0;
    ventana.resize(1280, 800);
    ventana.show();
    return app.exec();
}

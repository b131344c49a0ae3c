#include "datasheet/frmPlanillaDatos.h"
#include "lookup/ConsultaEditor.h"
#include "platform/ArgumentosPrograma.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "replication/ModGruposEmp.h"
#include "report/ImpresionTarifas.h"
#include "report/LineaComandoReporte.h"
#include "report/ReporteVq.h"
#include "startup/Contexto.h"
#include "startup/FrmAcceso.h"
#include "startup/PreparacionAplicacion.h"
#include "startup/VestirVentana.h"
#include "tariffs/CotizarLineaComando.h"
#include "tariffs/FrmTarifas.h"
#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // The quote and the report without a window ("--cotizar ...", "--reporte ... --pdf FILE")
    // need no display.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos << QString::fromLocal8Bit(argv[i]);
    // The help and a wrong use are answered before anything else: no display, no window.
    const PedidoPrograma pedido = LeerModoPrograma(crudos);
    if (pedido.modo == ModoPrograma::Ayuda) {
        QTextStream(stdout) << AyudaPrograma();
        return SalidaPrograma::Bien;
    }
    if (pedido.modo == ModoPrograma::MalUso) {
        QTextStream(stderr) << "tarifas: " << pedido.error << " Vea tarifas --help." << Qt::endl;
        return SalidaPrograma::MalUso;
    }
    const bool cotizar = pedido.modo == ModoPrograma::Cotizar;
    const bool sinVentana = cotizar || pedido.modo == ModoPrograma::Reporte;
    if (sinVentana && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepararAplicacion(app);

    EntornoSistema entorno;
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
    if (!ventana.Cargar(argumentos.join(QLatin1Char(' ')))) return 0;
    ventana.resize(1280, 800);
    ventana.show();
    return app.exec();
}

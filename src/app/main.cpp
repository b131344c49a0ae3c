#include "platform/ArgumentosPrograma.h"
#include "platform/CapturaVentana.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "programa/ProgramaTarifas.h"
#include "replication/ModGruposEmp.h"
#include "report/LineaComandoReporte.h"
#include "startup/Contexto.h"
#include "startup/PreparacionAplicacion.h"
#include "startup/VestirVentana.h"
#include "tariffs/AplicarLineaComando.h"
#include "tariffs/CotizarLineaComando.h"
#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    // The quote, the report and the scheduled versions without a window ("--cotizar ...",
    // "--reporte ... --pdf FILE", "--aplicar-programadas") need no display.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos << QString::fromLocal8Bit(argv[i]);
    // The help and a wrong use are answered before anything else: no display, no window.
    const PedidoPrograma pedido = LeerModoPrograma(crudos);
    if (pedido.modo == ModoPrograma::Ayuda) {
        QTextStream(stdout) << AyudaPrograma();
        return SalidaPrograma::Bien;
    }
    if (pedido.modo == ModoPrograma::Version) {
        QTextStream(stdout) << "tarifas " << VQ_VERSION_MAJOR << '.' << VQ_VERSION_MINOR << '.'
                            << VQ_VERSION_PATCH << '\n';
        return SalidaPrograma::Bien;
    }
    if (pedido.modo == ModoPrograma::MalUso) {
        QTextStream(stderr) << "tarifas: " << pedido.error << " Vea tarifas --help." << Qt::endl;
        return SalidaPrograma::MalUso;
    }
    const bool cotizar = pedido.modo == ModoPrograma::Cotizar;
    const bool aplicar = pedido.modo == ModoPrograma::AplicarProgramadas;
    const bool sinVentana = cotizar || aplicar || pedido.modo == ModoPrograma::Reporte;
    if (sinVentana && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    PrepararAplicacion(app);

    EntornoSistema entorno;
    CrearArchivosPorDefecto(entorno.CarpetaAplicacion());
    if (sinVentana) {
        OperadorConsola consola;
        Contexto ctx(consola, entorno);
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
        QTextStream salida(stdout);
        if (aplicar) {
            // Applied lists reach the points of sale as a save's do.
            ModGruposEmp replicacion(ctx);
            return EjecutarPedidoAplicacion(ctx, &replicacion, LeerPedidoAplicacion(argumentos),
                                            salida);
        }
        if (!cotizar) return EjecutarPedidoReporte(ctx, LeerPedidoReporte(argumentos));
        return EjecutarPedidoCotizacion(ctx, LeerPedidoCotizacion(argumentos), salida);
    }

    // The editor window is the program: its start-up opens the session (from the family command
    // line, the process's arguments joined into one text), dresses the window and proposes a new
    // list; closing it ends the process.
    OperadorQt operador;
    ProgramaTarifas programa(operador, entorno);
    FrmTarifas& ventana = programa.ventana;
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    CapturarAlMostrar(ventana);
    if (!ventana.Cargar(argumentos.join(QLatin1Char(' ')))) return 0;
    ventana.resize(1280, 800);
    ventana.show();
    return app.exec();
}

#include "datasheet/frmPlanillaDatos.h"
#include "lookup/ConsultaEditor.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "replication/ModGruposEmp.h"
#include "startup/Contexto.h"
#include "startup/FrmAcceso.h"
#include "startup/VestirVentana.h"
#include "tariffs/CotizarLineaComando.h"
#include "tariffs/FrmTarifas.h"
#include <QApplication>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

namespace {

// The operator of a run without a window: messages go to the standard error, questions get
// their safe answer (No, Cancel, Abort), nothing is asked.
class OperadorSinVentana : public Operador {
public:
    int Mensaje(const QString& texto, int botones, const QString& titulo) override {
        QTextStream(stderr) << titulo << ": " << texto << Qt::endl;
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
    std::optional<QString> Entrada(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> ElegirArchivo(const QString&, const QString&) override {
        return std::nullopt;
    }
    void AbrirProgreso(const QString&, int) override {}
    bool AvanzarProgreso(const QString&) override { return false; }
    void CerrarProgreso() override {}
    void Ceder() override {}
    [[noreturn]] void FinalizarProceso(int codigo) override {
        std::fflush(stderr);
        std::exit(codigo);
    }
};

} // namespace

int main(int argc, char* argv[]) {
    // The quote without a window ("--cotizar ...") needs no display.
    QStringList crudos;
    for (int i = 1; i < argc; ++i)
        crudos << QString::fromLocal8Bit(argv[i]);
    const bool cotizar = crudos.contains(QStringLiteral("--cotizar"));
    if (cotizar && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Carga de Tarifas"));
    QApplication::setWindowIcon(IconoPrograma());

    EntornoSistema entorno;
    if (cotizar) {
        OperadorSinVentana consola;
        Contexto ctx(consola, entorno);
        QStringList argumentos = QCoreApplication::arguments();
        argumentos.removeFirst();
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
    // Saved and deleted lists reach the points of sale and the company-group database.
    ModGruposEmp replicacion(ctx);
    ventana.AsignarReplicacion(&replicacion);
    PlanillaVentana planilla(ctx, &ventana);
    ventana.AsignarPlanilla(&planilla);
    operador.AsignarVentana(&ventana);
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    if (!ventana.Cargar(argumentos.join(QLatin1Char(' ')))) return 0;
    ventana.resize(1280, 800);
    ventana.show();
    return app.exec();
}

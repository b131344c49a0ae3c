#include "datasheet/frmPlanillaDatos.h"
#include "lookup/ConsultaEditor.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "replication/ModGruposEmp.h"
#include "startup/Contexto.h"
#include "startup/FrmAcceso.h"
#include "startup/PreparacionAplicacion.h"
#include "startup/VestirVentana.h"
#include "tariffs/FrmTarifas.h"
#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    PrepararAplicacion(app);

    EntornoSistema entorno;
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

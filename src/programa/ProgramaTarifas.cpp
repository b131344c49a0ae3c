/*
 * Puts the editor program together. The members are built in declaration order, and the
 * constructor then hands the window its lookup, printing, data sheet and replication objects. The
 * window is registered with the operator, and the destructor undoes that registration.
 */
#include "programa/ProgramaTarifas.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ErrorVq.h"
#include "platform/OperadorQt.h"
#include "platform/Texto.h"
#include "report/ReportesPorDefecto.h"
#include "startup/FrmAcceso.h"
#include <QFileInfo>

void CrearArchivosPorDefecto(const QString& carpeta) {
    const QString raiz = ConBarra(carpeta);
    CrearReportesPorDefecto(raiz);
    try {
        const QString consultas = raiz + QStringLiteral("consultas.vqd");
        // An existing lookup file is never overwritten. A folder that cannot be written throws
        // ExcepcionVq, which is swallowed so the session still opens.
        if (!QFileInfo::exists(consultas)) CrearConsultasPorDefecto(consultas);
    } catch (const ExcepcionVq&) {
    }
}

ProgramaTarifas::ProgramaTarifas(OperadorQt& operador, Entorno& entorno)
    : ctx(operador, entorno), ventana(ctx), consultas(ctx), reporte(ctx), impresion(ctx, reporte),
      planilla(ctx, &ventana), replicacion(ctx), operador_(operador) {
    ctx.crearConsultas = CrearConsultas;
    // The connection dialog the session shows when the command line names no server or user.
    ctx.dialogoAcceso = [this](DatosAcceso& datos) {
        FrmAcceso dialogo(ctx);
        return dialogo.Mostrar(datos);
    };
    ventana.AsignarConsulta(&consultas);
    // The report gets the window through a plain pointer, which is valid because the window is
    // declared before the report and outlives it.
    reporte.ventana = &ventana;
    ventana.AsignarReportes(&impresion);
    ventana.AsignarPlanilla(&planilla);
    ventana.AsignarReplicacion(&replicacion);
    operador_.AsignarVentana(&ventana);
}

ProgramaTarifas::~ProgramaTarifas() {
    // Clears the operator's pointer before the members are destroyed, so the operator is never
    // left holding a destroyed window.
    operador_.AsignarVentana(nullptr);
}

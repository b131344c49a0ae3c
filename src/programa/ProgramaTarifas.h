#pragma once
#include "datasheet/frmPlanillaDatos.h"
#include "lookup/ConsultaEditor.h"
#include "replication/ModGruposEmp.h"
#include "report/ImpresionTarifas.h"
#include "report/ReporteVq.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"

class Entorno;
class OperadorQt;

// The default files an application folder lacks, written before a session opens: the shipped
// report definitions and the lookup definitions. A folder that cannot be written is left alone
// (the report or the lookup then says what is missing).
void CrearArchivosPorDefecto(const QString& carpeta);

// The editor program put together, as the process runs it and as the tests that drive the whole
// program build it: the context with the lookups' own object, and the editor window with the
// lookup, report, data sheet and replication it is given. The members are destroyed in the
// reverse order, what the window was given before the window, the context last.
class ProgramaTarifas {
public:
    ProgramaTarifas(OperadorQt& operador, Entorno& entorno);
    ~ProgramaTarifas();

    Contexto ctx;
    FrmTarifas ventana;
    ConsultaEditor consultas;
    ReporteVq reporte;
    ImpresionTarifas impresion;
    PlanillaVentana planilla;
    // Saved and deleted lists reach the points of sale and the company-group database.
    ModGruposEmp replicacion;

private:
    OperadorQt& operador_;
};

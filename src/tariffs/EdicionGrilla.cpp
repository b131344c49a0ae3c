// Changes to the band grid as a whole, made by the editor's additions.
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"

void FrmTarifas::ReemplazarBandas(std::vector<std::vector<QString>> filas,
                                  const QString& /*accion*/) {
    CerrarEditor(false);
    ModeloGrilla& m = MSFlexGrid1->Modelo();
    m.Redimensionar(0, m.Columnas());
    m.AgregarFilas(std::move(filas));
    if (m.Filas() == 0) MSFlexGrid1->AddItem();
    MSFlexGrid1->SetCelda(1, 0);
}

// Changes to the band grid as a whole, made by the editor's additions.
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"

void FrmTarifas::ReemplazarBandas(std::vector<std::vector<QString>> filas, const QString& accion) {
    CerrarEditor(false);
    ConfirmarEdicion(QStringLiteral("Editar"));
    ModeloGrilla& m = MSFlexGrid1->Modelo();
    m.QuitarFilas(0, m.Filas());
    m.AgregarFilas(std::move(filas));
    if (m.Filas() == 0) MSFlexGrid1->AddItem();
    ConfirmarEdicion(accion);
    MSFlexGrid1->SetCelda(1, 0);
}

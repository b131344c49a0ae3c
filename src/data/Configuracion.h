#pragma once
#include <QString>

// Session settings loaded once from the configuration keys (CargarConfiguracion). Only a few are
// consulted by this program; the rest belong to the family's shared settings.
struct Configuracion {
    bool MostrarStockenConsultas = false;
    QString TituloClientes;
    QString TituloProveedores;
    bool ExigeClaveConsultaLikeArticulos = false;
    bool UsaConsultaLike = false;
    QString CantidadDecimales;
    bool SS_Confidencialidad = false;
    bool UsaMultiplesMonedas = false;
    bool UsaFacturaProforma = false;
    bool UsaCCosto = false;
    bool UsaStkStockUdKg = false;
    QString UnidadMedidaM3;
    QString UnidadMedidaBL;
    QString UnidadMedidaKG;
    qint16 Periodo = 0;
    bool RazonSocialPorUneg = false;
    bool ValidaCodigoBarra = false;
    quint32 ColorFondo = 0xFFFF00;
    quint32 ColorLetra = 0;
    bool ModuloOrdenDeTrabajo = true;
    bool V_ModificaCPrecio = false;
    bool C_ModificaCPrecio = false;
    bool Maderera = false;
    QString MadTiras, MadP2, MadML, MadM2, MadHojas, MadML_P2, MadM2_P2, MadML_M2;
    QString CuentaCtroDist;
    double MaxDto = 0;
    double MaxDtoProforma = 0;
    bool PideClaveStockNeg = false;
    bool PideClaveMarkUpBase = false;
    bool PideClaveLimiteCredito = false;
    bool SS_BloqueoActivo = false;
    bool UtilizarFechaDia = false;
    bool AsignacionAutomaticaDeLoteING = false;
    bool AsignacionAutomaticaDeLoteINGOP = false;
    qint16 CondIvaEmpresa = 0;
    QString TopDefault;
    // Business unit of the signed-in user ("   1" when the user has none).
    QString UnidadNegocioUsuario;
};

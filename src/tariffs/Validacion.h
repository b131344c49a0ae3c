#pragma once
#include "platform/NumeroTecleado.h"
#include <QString>

class Contexto;

// Texts of the editor's refused entries.
namespace MensajeValidacion {
inline const QString CodigoVacio = QStringLiteral(" Debe informar el Codigo!");
inline const QString CodigoReservado =
    QStringLiteral("Este codigo esta reservado (Ver Archivos,Maestros,Tareas), utilice otro!");
inline const QString CuentaInvalida = QStringLiteral("La cuenta ingresada no es válida.");
inline const QString IvaFueraDeRango =
    QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
inline const QString IvaNoHabilitado =
    QStringLiteral("Alicuota de IVA no habilitada en configuración");
inline const QString NoNumerico = QStringLiteral("El campo debe ser numerico");
inline const QString DemasiadosDecimales = QStringLiteral("El campo admite hasta 4 decimales");
inline const QString LetraInvalida =
    QStringLiteral("Debe informar A para Aforo \r\no\r\nV para Valor Unitario");
} // namespace MensajeValidacion

// True when `tasa` is one of the VAT rates of the configuration: the keys "PIVA", "PIVAREC",
// "PIVADIF", "PIVADIF1" and "PIVADIF2", read in that order as amounts. When a key cannot be read
// the reading stops there, the answer is false and `fallo` (when given) is set.
bool AlicuotaHabilitada(Contexto& ctx, float tasa, bool* fallo = nullptr);

// The message of a refused typed number: too many decimals, or not a number.
QString MensajeNumeroRechazado(const NumeroTecleado& numero);

// Bindings whose entry, when not empty, must be a number: the grid's amounts ("Valor") and the
// four commission boxes. An empty entry keeps its meaning (0 for an amount, Null for a box).
bool EsCampoNumerico(const QString& campo);

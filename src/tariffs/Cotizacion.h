#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Contexto;
struct ListaBandas;

// A price quote ("Cotizar"): what a list charges for sending a quantity to one destination.
//
// The band that applies is the first threshold ("Cant. Hasta") at or above the quantity. An "A"
// band (aforo) charges its flat amount; with the list's "Multiplicar el importe por la unidad de
// medida" the flat amount is charged per unit, that is multiplied by the quantity. A "V" band
// (valor unitario) charges its unit price times the quantity. That is the freight; VAT is added
// at the list's rate, or at the general rate of the configuration ("PIVA") when the list's rate
// is empty or 0, and not at all for a list exempt from VAT. The agency commissions of the header
// (a percentage of the freight plus a fixed amount, for the origin and for the destination
// agency) are shown beside it: they are paid out of the freight, not added to it. Every amount
// is rounded to cents as it is shown.
//
// A quantity above the last threshold, a band without an amount, a destination without bands, a
// list that does not exist or does not serve the origin asked for: no price, and the reason.

// One band of the destination quoted.
struct BandaCotizable {
    double cantidad = 0;
    double banda = 0; // the flat amount of an "A" band
    double valor = 0; // the unit price of a "V" band (a band with Valor not 0 is a "V" band)
};

// What a quote needs of a list, whether it comes from the database or from the window.
struct DatosCotizacion {
    bool existe = false; // the list exists (its header row was found)
    QString codigo;      // list code as given
    QString descripcion;
    QString unidad;  // unit-of-measure code ("KG", "M3", ...), "" when unknown
    QString origen;  // origin of the list's bands: a code or "****"; "" when it has no band
    QString destino; // destination code (4 characters)
    QString destinoDescripcion;
    bool destinoExiste = true;     // the destination is a business unit
    std::optional<double> tasaIva; // the list's rate; nothing when empty
    double tasaGeneral = 0;        // the configuration's "PIVA"
    bool exento = false;
    bool porUnidad = false; // "Multiplicar el importe por la unidad de medida"
    double comisionPorc = 0, comisionImporte = 0, comisionPorcDest = 0, comisionImporteDest = 0;
    std::vector<BandaCotizable> bandas; // the destination's bands, in ascending quantity
    // For a quote on a date: which version of the list answered, in Spanish ("" without a date).
    QString vigencia;
};

struct PasoCotizacion {
    QString concepto; // "Banda", "Flete", "IVA", ...
    QString calculo;  // how it was worked out, in words and numbers
    double importe = 0;
    bool conImporte = true;   // false for the band, which only says which one applies
    bool informativo = false; // a commission: shown, not added to the total
};

struct Cotizacion {
    enum class Resultado {
        Cotizada,
        CantidadInvalida,
        ListaInexistente,
        DestinoInexistente,
        OrigenNoRige,
        SinBandas,
        FueraDeRango,
        SinImporte
    };
    Resultado resultado = Resultado::CantidadInvalida;
    QString motivo; // why there is no price ("" when quoted)
    double cantidad = 0;
    double umbral = 0;  // the band applied
    QString letra;      // "A" or "V"
    double flete = 0;   // rounded to cents
    double tasaIva = 0; // the rate applied (0 when exempt)
    double iva = 0;     // rounded to cents
    double total = 0;   // flete + iva
    double comisionOrigen = 0, comisionDestino = 0;
    std::vector<PasoCotizacion> pasos;

    bool cotizada() const { return resultado == Resultado::Cotizada; }
};

// Quotes `cantidad` of the list described by `datos`. `origen`, when not empty, is the origin the
// shipment leaves from: a list whose bands are for another origin (not "****") does not serve it.
Cotizacion Cotizar(const DatosCotizacion& datos, double cantidad, const QString& origen = {});

// The quote as lines of text: the list, the destination and the quantity, then each step with its
// amount, or the reason there is no price.
QStringList LineasCotizacion(const DatosCotizacion& datos, const Cotizacion& c);

// The quote's input read from the database: the header row of list `codigo`, the bands of
// destination `destino` (both codes as typed; they are formatted to 4 characters) and the
// general VAT rate. Statements carry the codes as quoted literals. With `fecha`, the list as it
// was (or will be) in force at that moment (VersionDeListaEn): a past moment reads the version the
// history recorded (or the list as stored when no change came after it), a later one the pending
// scheduled version in force then (or the list as stored when none is due by then).
DatosCotizacion LeerDatosCotizacion(Contexto& ctx, const QString& codigo, const QString& destino,
                                    const std::optional<QDateTime>& fecha = std::nullopt);

// The bands of destination `destino` (formatted) out of bands built from the window's grid.
std::vector<BandaCotizable> BandasDelDestino(const ListaBandas& bandas, const QString& destino);

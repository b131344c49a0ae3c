#pragma once
#include <QString>
#include <optional>
#include <vector>

class DB_Dll;
class Recordset;
struct ListaBandas;

// Comparing two states of a list's bands, band by band: a list as it was loaded (or another
// list) before, the grid as it is now after. A band is one destination at one threshold; its
// amount is Valor when that is not 0 ("V"), Banda otherwise ("A").

struct BandaComparada {
    enum Estado { Igual, Agregada, Quitada, Cambiada };
    QString destino; // code, 4 characters
    double cantidad = 0;
    Estado estado = Igual;
    QString letraAntes, letraAhora; // "" when the band is not on that side
    double antes = 0, ahora = 0;
    // Change of the amount in percent; nothing when it has no meaning (a side missing, before 0).
    std::optional<double> variacion;
};

struct Comparacion {
    std::vector<BandaComparada> bandas; // every band of either side, by destination and threshold
    int agregadas = 0, quitadas = 0, cambiadas = 0, iguales = 0;
};

Comparacion CompararBandas(const ListaBandas& antes, const ListaBandas& despues);

// The bands of list `codigo` (formatted to 4 characters) as stored; `existe` false when the list
// has no header row; `porUnidad` receives its "Multiplicar el importe por la unidad de medida"
// (false without a header row).
ListaBandas LeerBandasGrabadas(DB_Dll& db, const QString& codigo, bool* existe = nullptr,
                               bool* porUnidad = nullptr);
// The bands of a recordset with the columns IdUnegDestino, Cantidad, Banda and Valor, read to
// its end.
ListaBandas BandasDeRecordset(Recordset& rs, const QString& codigo);

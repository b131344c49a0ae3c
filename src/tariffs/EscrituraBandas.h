#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DB_Dll;
class GrillaTarifas;

// The bands a save writes, and the writing itself.

struct FilaBanda {
    int destino = 0; // index into ListaBandas::destinos
    double cantidad = 0;
    double banda = 0;
    double valor = 0;
};

struct ListaBandas {
    QString codigo;       // list code, formatted to 4 characters
    QString unidad;       // unit-of-measure code
    QString origen;       // origin code, formatted to 4 characters ("****" for every origin)
    QStringList destinos; // destination codes of the grid's columns 2 and up, formatted
    std::vector<FilaBanda> filas;
};

// The bands of the grid: for every band row whose quantity (read as an amount) is positive, one
// band per destination column, empty cells included (both amounts 0). The amount of an "A" row
// (either case) goes to Banda, that of any other row to Valor. Rows whose quantity is empty, 0,
// negative or not a number are left out.
ListaBandas BandasDeGrilla(const GrillaTarifas& grilla, const QString& codigo,
                           const QString& unidad, const QString& origen);

// The family's statements for the bands: "DELETE PORTEZONAENCO WHERE IDTAREA = '<code>'", then
// for each band "INSERT INTO PORTEZONAENCO (IdTAREA,UnidadMedida,IdUnegOrigen,IdUnegDestino,
// Cantidad,Banda,Valor) VALUES (...)" followed by one blank entry. Texts are quoted with every
// apostrophe doubled; amounts are numeric literals.
QStringList ScriptBandas(const ListaBandas& bandas);

// Bands from which a list is large: an import that brings more asks before it is taken, and a
// save of more shows its progress and can be cancelled. Site setting BANDAS_LISTA_GRANDE
// (default 100.000).
int BandasListaGrande();

// How the bands reach the database: the engine's bulk path where there is one (COPY on
// PostgreSQL, one prepared statement on SQLite) and the family's statements elsewhere; or the
// family's statements on every engine.
enum class ModoEscritura { Automatico, Script };

// Told now and then how many bands were written of how many; answers true to stop the writing.
using AvanceEscritura = std::function<bool(qint64 escritas, qint64 total)>;

// Raised by EscribirBandas when AvanceEscritura asked to stop: the engine's exchange is closed,
// the transaction is left for the caller to roll back.
struct EscrituraCancelada {};

// Where the bands go: the family's PORTEZONAENCO under the list's code (the default), or a table
// of this program with the same band columns under another key (a scheduled version's id).
struct DestinoBandas {
    QString tabla = QStringLiteral("PORTEZONAENCO");
    QString columnaClave = QStringLiteral("IdTarea");
    QString clave; // "" for the list's code
};

// Replaces every band of the list with `bandas`, on the session's connection, inside the
// transaction the caller has opened (nothing here commits or rolls back). Raises ExcepcionVq
// with the engine's error (also left in the connection's Errores). `enviado`, when given,
// receives what was sent, for the error log. With `avance`, the writing tells its progress every
// 1.024 bands and the family's statements go in batches of that many (one batch without it).
void EscribirBandas(DB_Dll& db, const ListaBandas& bandas, ModoEscritura modo,
                    QString* enviado = nullptr, const AvanceEscritura& avance = {},
                    const DestinoBandas& destino = {});

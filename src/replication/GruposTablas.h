#pragma once
#include <QString>
#include <optional>

// Which tables the points of sale take, and which operations a target allows.

// The group of a table sent to the points of sale: the column of V_TA_TPV by which a point of
// sale declines the whole group (empty for the configuration table, which every point of sale
// takes). Nothing for a table no point of sale takes. Names compare without regard to case;
// "@ADMIN_" is removed first.
struct GrupoTablas {
    QString nombre;           // "Articulos", "Precios", "Cuentas", "Tablas", "Configuracion"
    QString columnaExcepcion; // e.g. "OL_ExceptoTablas"; "" when no point of sale may decline
};
std::optional<GrupoTablas> GrupoDeTabla(const QString& tabla);

// Operation flags of a target: three characters, "1" allows inserting, updating and deleting
// respectively; any other character (or a missing one) forbids it. Points of sale use "111".
struct Operaciones {
    bool insertar = false;
    bool actualizar = false;
    bool borrar = false;
};
Operaciones LeerOperaciones(const QString& banderas);

// Whether the company-group database takes the table, from the values of the configuration keys
// "GRP_Deshabilitado" (active only when its value is exactly "0") and "GRP_Tablas" (its auxiliary
// value lists the tables, each between "|"). Besides the listed tables, any table whose name
// holds "V_MV_STATUS" or "V_MV_CPTE" and the table "ma_cuentas_servicios" go to an active group
// whose list is not empty.
bool TablaDelGrupo(const QString& deshabilitado, const QString& tablasGrupo, const QString& tabla);

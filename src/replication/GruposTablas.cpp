/*
 * Classifies tables for replication. GrupoDeTabla finds the point-of-sale group that lists a table
 * and the V_TA_TPV column by which a point of sale declines that group. LeerOperaciones reads a
 * target's insert, update and delete flags, and TablaDelGrupo decides from the configuration
 * values whether the company-group database takes a table.
 */
#include "replication/GruposTablas.h"
#include "data/Sinonimos.h"

namespace {

// A group's name, its exception column in V_TA_TPV (empty when no point of sale may decline it)
// and the tables it covers, written in upper case.
struct DefinicionGrupo {
    const char* nombre;
    const char* columna;
    std::initializer_list<const char*> tablas;
};

const DefinicionGrupo kGrupos[] = {
    {"Articulos",
     "OL_ExceptoArticulos",
     {"V_MA_ARTICULOS", "V_MA_INSUMOS", "S_TA_EQUIV", "V_MA_ARTCATREL"}},
    {"Precios", "OL_ExceptoPrecios", {"V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_MA_Precios_Borrador"}},
    {"Cuentas",
     "OL_ExceptoCuentas",
     {"MA_CUENTAS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CUENTASADIC", "MA_CLAVEPIN",
      "MA_CUENTAS_AUTOCPTES"}},
    {"Tablas",
     "OL_ExceptoTablas",
     {"TA_CCOSTO",       "TA_CONDIVA",     "TA_CUENTASIVA",      "TA_ESTADOS",
      "TA_MONEDAS",      "TA_PAISES",      "TA_TAREAS",          "TA_TIPODOCUMENTO",
      "TA_TIPOVEHICULO", "TA_USUARIOS",    "V_TA_BANCOS",        "V_TA_CAJAS",
      "V_TA_CATEGORIA",  "V_TA_COLORES",   "V_TA_CPRA_VTA",      "V_TA_CPRA_VTADIAS",
      "V_TA_DEPOSITO",   "V_TA_FAMILIAS",  "V_TA_INPUT_COMPRAS", "V_TA_INPUT_VENTAS",
      "V_TA_MOTIVOCPRA", "V_TA_MOTIVOVTA", "V_TA_MOTIVOSTOCK",   "V_TA_PERCEPCION",
      "V_TA_ORIGEN",     "V_TA_RUBROS",    "V_TA_STATUS",        "V_TA_TAREAS",
      "V_TA_TECNICOS",   "V_TA_UNIDAD",    "V_TA_UNIDADNEGOCIO", "V_TA_VENDEDORES"}},
    {"Configuracion", "", {"TA_CONFIGURACION"}},
};

} // namespace

std::optional<GrupoTablas> GrupoDeTabla(const QString& tabla) {
    const QString nombre = QuitarMarcaAdmin(tabla).trimmed();
    // The first group that lists the name wins, and the comparison ignores case.
    for (const DefinicionGrupo& g : kGrupos)
        for (const char* t : g.tablas)
            if (nombre.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
                return GrupoTablas{QString::fromLatin1(g.nombre), QString::fromLatin1(g.columna)};
    return std::nullopt;
}

Operaciones LeerOperaciones(const QString& banderas) {
    // mid returns "" past the end, so a missing character forbids the operation. For example, "10"
    // allows inserting only.
    const auto permite = [&](int i) { return banderas.mid(i, 1) == QLatin1String("1"); };
    return {permite(0), permite(1), permite(2)};
}

bool TablaDelGrupo(const QString& deshabilitado, const QString& tablasGrupo, const QString& tabla) {
    // Only an exact "0" is active. " 0", "1" and an empty value all disable the company-group
    // database.
    if (deshabilitado.trimmed().isEmpty() || deshabilitado != QLatin1String("0")) return false;
    if (tablasGrupo.trimmed().isEmpty()) return false;
    QString lista = tablasGrupo;
    // A leading '|' is added, so the first listed table can be found with the same "|name|" search
    // as the rest. For example, "A|B|" becomes "|A|B|", which holds "|B|".
    if (!lista.startsWith(QLatin1Char('|'))) lista.prepend(QLatin1Char('|'));
    const QString nombre = QuitarMarcaAdmin(tabla);
    // The name is matched after the "@ADMIN_" mark is removed but is not trimmed. The three fixed
    // names are sent only to an active group whose list is not blank.
    return lista.contains(QLatin1Char('|') + nombre + QLatin1Char('|'), Qt::CaseInsensitive) ||
           nombre.contains(QLatin1String("V_MV_STATUS"), Qt::CaseInsensitive) ||
           nombre.contains(QLatin1String("V_MV_CPTE"), Qt::CaseInsensitive) ||
           nombre.compare(QLatin1String("ma_cuentas_servicios"), Qt::CaseInsensitive) == 0;
}

/*
 * Maps a replicated table's name to its key columns. The explicit rules are checked first, and
 * then the code-table views, whose key is derived from the view name. Matching ignores case, and
 * the "@ADMIN_" mark is removed from the name first.
 */
#include "replication/ClavesTabla.h"
#include "data/Sinonimos.h"

namespace {

// Code-table views keyed by "ID" + the part of the name after "V_TA_" without one final "S".
const char* const kVistasDeCodigos[] = {
    "V_TA_Cajas",       "V_TA_Bancos",   "V_TA_MotivoVta", "V_TA_MotivoCpra",   "V_TA_Deposito",
    "V_TA_Tecnicos",    "V_TA_Tareas",   "V_TA_Unidad",    "V_TA_TipoArticulo", "V_TA_Rubros",
    "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO",      "V_TA_ORIGEN"};

// One exception or one named table: the name it matches and its key columns in the order the
// caller's values follow.
struct Regla {
    const char* tabla;
    QStringList claves;
};

// Views of the list above whose key does not follow the rule, then the tables named one by one.
const Regla kReglas[] = {
    {"V_TA_CPRA_VTA", {QStringLiteral("IDCOND_CPRA_VTA")}},
    {"V_TA_TipoArticulo", {QStringLiteral("IDTIPO")}},
    {"V_TA_Cajas", {QStringLiteral("IDCajas")}},
    {"ta_configuracion", {QStringLiteral("Clave")}},
    {"V_TA_UnidadNegocio", {QStringLiteral("Codigo")}},
    {"V_TA_FAMILIAS", {QStringLiteral("IdFamilia")}},
    {"V_TA_FAMILIAS_USUARIOS", {QStringLiteral("GrupoUser"), QStringLiteral("IdFamilia")}},
    {"s_ta_equiv",
     {QStringLiteral("IDARTICULO"), QStringLiteral("IDUNIDAD"), QStringLiteral("IDUNIDAD_EQUIV")}},
    {"V_MA_ARTCATREL", {QStringLiteral("IDARTICULO"), QStringLiteral("IDCATEGORIA")}},
    {"V_MA_PRECIOS",
     {QStringLiteral("IDLISTA"), QStringLiteral("TipoLista"), QStringLiteral("IDARTICULO")}},
    {"V_MA_PRECIOSCAB", {QStringLiteral("IDLISTA"), QStringLiteral("TIPOLISTA")}},
    {"V_MA_INSUMOS", {QStringLiteral("IDARTICULO"), QStringLiteral("IDARTICULOINSUMO")}},
    {"TA_USUARIOS", {QStringLiteral("NOMBRE"), QStringLiteral("GRUPO")}},
    {"ta_config_form",
     {QStringLiteral("Formulario"), QStringLiteral("Usuario"), QStringLiteral("TipoObjeto"),
      QStringLiteral("Nombre")}},
};

// Compares case-insensitively against a Latin-1 literal, so "v_ta_bancos" matches "V_TA_Bancos".
bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

QStringList ClavesTabla(const QString& tabla) {
    const QString nombre = QuitarMarcaAdmin(tabla).trimmed();
    // The rules come first, so a view that is in both lists takes its rule. "V_TA_Cajas" gives
    // "IDCajas", not the derived "IDCaja".
    for (const Regla& r : kReglas)
        if (igual(nombre, r.tabla)) return r.claves;
    for (const char* vista : kVistasDeCodigos) {
        if (!igual(nombre, vista)) continue;
        // The key's spelling comes from the list, not from the caller. For example, "v_ta_bancos"
        // gives "Bancos", then "Banco", then "IDBanco", and "V_TA_Unidad" gives "IDUnidad" because
        // nothing is chopped.
        QString resto = QString::fromLatin1(vista).mid(5);
        if (resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) resto.chop(1);
        return {QStringLiteral("ID") + resto};
    }
    // Any other name gives an empty list, which the replication treats as a table without key
    // columns.
    return {};
}

/*
 * Maps a table name to the description, key and extra columns its lookup uses, through an ordered
 * rule list that is built once and matched with case ignored, and can then run that lookup.
 * ReglasCamposConsulta tries the rules from Reglas in order with Coincide and fills the three
 * outputs from the first match, working out the key with ClaveDe. CamposConsulta applies the rules
 * and, when asked, selects the description and key columns of the table through the context's
 * lookup object, which writes the picked key back.
 */
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/Contexto.h"
#include <QStringList>
#include <vector>

namespace {

// How a rule gives the key column.
struct ClaveRegla {
    enum class Tipo {
        Fija,     // a fixed column name
        LaTabla,  // the table name itself
        Derivada, // "ID" + the table name from `desde` on, optionally without a final S
    };
    // Fija is the default, so a ClaveRegla built without a kind returns its `texto` unchanged.
    Tipo tipo = Tipo::Fija;
    QString texto;
    // Characters skipped from the front of the table name for a Derivada key: 5 skips "V_TA_" or
    // "P_TA_", 3 skips "TA_" or "MA_".
    int desde = 0;
    // When true, one final S (either case) is dropped from what remains after `desde`.
    bool sinS = false;
};

ClaveRegla fija(const char* columna) {
    return {ClaveRegla::Tipo::Fija, QString::fromLatin1(columna), 0, false};
}
ClaveRegla laTabla() {
    return {ClaveRegla::Tipo::LaTabla, QString(), 0, false};
}
// "ID" + the name after its first `desde` characters, without a final S.
ClaveRegla derivada(int desde) {
    return {ClaveRegla::Tipo::Derivada, QString(), desde, true};
}
// The same, keeping a final S.
ClaveRegla derivadaConS(int desde) {
    return {ClaveRegla::Tipo::Derivada, QString(), desde, false};
}

// One naming rule. It matches a table by its whole name (one of `nombres`) or, when `nombres` is
// empty, by its first characters: it begins with `prefijo` and, when `inicios` is not empty, its
// first six characters are one of them. Case is ignored everywhere.
struct Regla {
    QStringList nombres;
    QString prefijo;
    QStringList inicios;
    QString descripcion;
    ClaveRegla clave;
    QString extra;
};

// A whole-name rule: `prefijo` and `inicios` stay empty, so Coincide decides by `nombres` alone.
Regla porNombre(QStringList nombres, const char* descripcion, ClaveRegla clave, const char* extra) {
    return {std::move(nombres), QString(),
            QStringList(),      QString::fromLatin1(descripcion),
            std::move(clave),   QString::fromLatin1(extra)};
}

// A prefix rule: `nombres` stays empty, which is what makes Coincide fall through to the prefix
// and six-character tests.
Regla porInicio(const char* prefijo, QStringList inicios, const char* descripcion, ClaveRegla clave,
                const char* extra) {
    return {QStringList(),      QString::fromLatin1(prefijo),
            std::move(inicios), QString::fromLatin1(descripcion),
            std::move(clave),   QString::fromLatin1(extra)};
}

// The family's rules, in the order they are tried; the first that matches applies. A table
// with its own exception in a group is listed alone just before the group.
const std::vector<Regla>& Reglas() {
    // A function-local static, built on the first call and shared after. Order decides:
    // "MA_ARTICULOS" is caught by its own name before any "MA_" prefix rule; "MA_CLIENTES" starts
    // with "MA_" but its first six characters "MA_CLI" are not in the second prefix rule's list,
    // so it reaches the "MA_CLI" rule before the general "MA_" one. A name such as "V_TA_Otra"
    // that no rule lists matches nothing.
    static const std::vector<Regla> reglas = {
        porNombre({"V_TA_RETENCIONES"}, "Descripcion", fija("IdRetencion"), ""),
        porNombre({"V_TA_Cpte"}, "Descripcion", laTabla(), ""),

        porNombre({"V_TA_Tecnicos"}, "NOMBRE", derivada(5), ""),
        porNombre({"V_TA_CPRA_VTA"}, "DESCRIPCION", fija("IDCOND_CPRA_VTA"), ""),
        porNombre({"V_TA_TipoArticulo"}, "DESCRIPCION", fija("IDTIPO"), ""),
        porNombre({"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                   "V_TA_Tareas", "V_TA_Unidad", "V_TA_Rubros", "V_TA_MotivoStock",
                   "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"},
                  "DESCRIPCION", derivada(5), ""),

        porNombre({"P_MA_Empresas"}, "NombreEmpresa", derivada(5), ""),
        porNombre({"P_TA_Areas"}, "Descripcion", derivadaConS(5), ""),
        porNombre({"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion",
                   "P_TA_CentroMedico", "P_TA_FormasDePago", "P_TA_ZONARESIDENCIA",
                   "P_TA_ObraSocial", "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda",
                   "P_TA_IDIOMAS", "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco",
                   "P_TA_EstadoCivil"},
                  "Descripcion", derivada(5), ""),

        porNombre({"P_SINDICATOS"}, "Descripcion", fija("IdSindicato"), ""),
        porNombre({"P_TA_Funciones"}, "DESCRIPCION", derivadaConS(5), ""),

        porNombre({"TA_TipoArticulo"}, "DESCRIPCION", fija("IDTIPO"), ""),
        porNombre({"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_Rubros"}, "DESCRIPCION",
                  derivada(3), ""),

        porNombre({"P_MA_Clientes"}, "RAZON_SOCIAL", fija("IDCLIENTE"), ""),
        porNombre({"TA_Cpte"}, "DESCRIPCION", fija("CODIGO"), "DESCRIPCION"),
        porNombre({"V_MA_ARTICULOS"}, "DESCRIPCION", derivada(5), "DESCRIPCION"),
        porNombre({"MA_ARTICULOS"}, "DESCRIPCION", derivada(3), "DESCRIPCION"),
        porNombre({"MA_MODELOS"}, "NOMBRE", fija("NOMBRE"), "NOMBRE"),
        porNombre({"MA_CHOFERES"}, "APELLIDO", fija("CODIGO"), "NOMBRES"),
        porNombre({"MA_DESTINATARIOS"}, "NOMBRE", fija("CODIGO"), "NOMBRE"),
        porNombre({"MA_VEHICULOS"}, "PATENTE", fija("PATENTE"), "MODELO"),
        porNombre({"MV_EJERCICIOS"}, "DESCRIPCION", fija("PERIODO"), "DESCRIPCION"),
        porNombre({"V_MV_REPARTO"}, "IDCOMPLEMENTO", fija("IDREPARTO"), "FECHA"),
        porNombre({"TA_USUARIOS"}, "NOMBRE", fija("NOMBRE"), ""),
        porNombre({"V_MA_PRECIOSCAB"}, "NOMBRE", fija("IDLISTA"), ""),

        porInicio("TA_", {}, "DESCRIPCION", fija("CODIGO"), "DESCRIPCION"),
        porInicio("MA_", {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}, "Razon_Social",
                  fija("Codigo"), "Razon_Social"),
        porInicio("MA_CLI", {}, "Razon_Social", fija("Codigo"), "Codigo_sucursal"),
        porInicio("MA_", {}, "Descripcion", fija("Codigo"), "Descripcion"),
        porInicio("[MA", {"[MA_CA"}, "nombre", fija("Codigo"), "nombre"),
        porInicio("MV_", {"MV_PRO"}, "ASUNTO", fija("ID"), "ASUNTO"),
    };
    return reglas;
}

// Example: "ma_proveedores" fails every name rule and the "TA_" rule, then passes the "MA_" rule
// because its left six characters "ma_pro" equal "MA_PRO" with case ignored.
bool Coincide(const Regla& regla, const QString& Tabla) {
    // With names given, only an exact whole-name match counts; the prefix is never checked for
    // such a rule.
    if (!regla.nombres.isEmpty()) return regla.nombres.contains(Tabla, Qt::CaseInsensitive);
    if (!Tabla.startsWith(regla.prefijo, Qt::CaseInsensitive)) return false;
    return regla.inicios.isEmpty() || regla.inicios.contains(Tabla.left(6), Qt::CaseInsensitive);
}

// Worked keys: "V_TA_Bancos" with derivada(5) keeps "Bancos", drops the S and gives "IDBanco";
// "P_TA_Areas" with derivadaConS(5) gives "IDAreas"; "TA_Rubros" with derivada(3) gives "IDRubro";
// the LaTabla rule for "V_TA_Cpte" returns the table name as passed, in the caller's case.
QString ClaveDe(const ClaveRegla& clave, const QString& Tabla) {
    switch (clave.tipo) {
    case ClaveRegla::Tipo::Fija:
        return clave.texto;
    case ClaveRegla::Tipo::LaTabla:
        return Tabla;
    case ClaveRegla::Tipo::Derivada:
        break;
    }
    // Reached only for Derivada; the switch returns for the other two kinds.
    QString resto = Tabla.mid(clave.desde);
    // Only one S is removed: "P_TA_TITULOs" gives "TITULOs", then "IDTITULO".
    if (clave.sinS && resto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) resto.chop(1);
    return QStringLiteral("ID") + resto;
}

} // namespace

// Stops at the first matching rule; when none matches the loop ends and the three outputs keep
// whatever the caller put in them.
void ReglasCamposConsulta(const QString& Tabla, QString& Descripcion, QString& Clave,
                          QString& Extra) {
    for (const Regla& regla : Reglas()) {
        if (!Coincide(regla, Tabla)) continue;
        Descripcion = regla.descripcion;
        Clave = ClaveDe(regla.clave, Tabla);
        Extra = regla.extra;
        return;
    }
}

void CamposConsulta(Contexto& ctx, const QString& Tabla, QString& Descripcion, QString& Clave,
                    QString& Extra, bool Consultar, const QString& Filtro) {
    ReglasCamposConsulta(Tabla, Descripcion, Clave, Extra);
    // Without a lookup the outputs are just the rule's columns.
    if (!Consultar) return;
    Lib_ClsCons3& consultas = ConsultasDe(ctx);
    // The key column is the one returned, so the picked row's key comes back in ValorDevuelto.
    consultas.CampoDevuelto = Clave;
    std::optional<QStringList> columnas = QStringList();
    QString campoBusqueda;
    QString where;
    // Example: Tabla "MA_RUBROS" and Filtro "where Activo=1" give "select Descripcion,Codigo from
    // MA_RUBROS where Activo=1"; the text contains "select", so ConsultaSearch uses it as a ready
    // statement instead of looking up a definition.
    consultas.ConsultaSearch(QStringLiteral("select ") + Descripcion + QLatin1Char(',') + Clave +
                                 QStringLiteral(" from ") + Tabla + QLatin1Char(' ') + Filtro,
                             columnas, QString(), campoBusqueda, where);
    // Clave now holds the chosen key instead of the key column name.
    Clave = consultas.ValorDevuelto.toString();
}

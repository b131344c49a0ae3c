// The family's naming rules for lookups: description, key and extra column by table name.
#include "lookup/Def_QConsulta.h"
#include <QtTest>

namespace {
// What the caller passes in; a name no rule knows must give these back untouched.
const QString kDescripcion = QStringLiteral("desc.previa");
const QString kClave = QStringLiteral("clave.previa");
const QString kExtra = QStringLiteral("extra.previa");
} // namespace

// Data-driven test: QtTest runs reglas once for each row added in reglas_data, fetching that row's
// table name and its three expected outputs.
class PruebaCamposConsulta : public QObject {
    Q_OBJECT

private slots:
    // Rows are grouped by prefix: V_TA_ views, P_TA_ tables, other P_ names, TA_ tables, specific
    // masters and movements, then the generic TA_ and MA_ fallbacks, and finally names that no
    // rule takes.
    void reglas_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("descripcion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("extra");

        // Builds one row from Latin-1 literals. An empty expected column means the rule must
        // overwrite the caller's value with an empty string, not leave it as passed in.
        const auto fila = [](const char* nombre, const char* tabla, const char* descripcion,
                             const char* clave, const char* extra) {
            QTest::newRow(nombre) << QString::fromLatin1(tabla) << QString::fromLatin1(descripcion)
                                  << QString::fromLatin1(clave) << QString::fromLatin1(extra);
        };
        // Expects all three outputs to equal the values reglas starts with, so these rows prove
        // that an unknown name changes nothing.
        const auto sinCambio = [](const char* nombre, const char* tabla) {
            QTest::newRow(nombre) << QString::fromLatin1(tabla) << kDescripcion << kClave << kExtra;
        };

        fila("retenciones", "V_TA_RETENCIONES", "Descripcion", "IdRetencion", "");
        // The expected key is the table name exactly as given, mixed case included.
        fila("cpte: la clave es la tabla", "v_ta_Cpte", "Descripcion", "v_ta_Cpte", "");

        // Key spellings follow the table's own text. The plural s is dropped here, so "Bancos"
        // gives IDBanco, but it is kept for Areas and Funciones below.
        fila("bancos sin s final", "V_TA_Bancos", "DESCRIPCION", "IDBanco", "");
        fila("motivo venta", "V_TA_MotivoVta", "DESCRIPCION", "IDMotivoVta", "");
        fila("motivo compra", "V_TA_MotivoCpra", "DESCRIPCION", "IDMotivoCpra", "");
        fila("v deposito", "V_TA_Deposito", "DESCRIPCION", "IDDeposito", "");
        fila("tecnicos: nombre", "V_TA_Tecnicos", "NOMBRE", "IDTecnico", "");
        // The two tareas rows show that case carries into the key: upper-case input gives IDTAREA
        // and lower-case gives IDtarea, so the match itself ignores case.
        fila("tareas en mayusculas", "V_TA_TAREAS", "DESCRIPCION", "IDTAREA", "");
        fila("tareas en minusculas", "v_ta_tareas", "DESCRIPCION", "IDtarea", "");
        fila("unidad sin s", "V_TA_Unidad", "DESCRIPCION", "IDUnidad", "");
        fila("v tipo articulo", "V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "");
        fila("v rubros", "V_TA_Rubros", "DESCRIPCION", "IDRubro", "");
        fila("v motivo stock", "V_TA_MotivoStock", "DESCRIPCION", "IDMotivoStock", "");
        fila("compra venta", "v_ta_cpra_vta", "DESCRIPCION", "IDCOND_CPRA_VTA", "");
        fila("v categoria", "V_TA_CATEGORIA", "DESCRIPCION", "IDCATEGORIA", "");
        fila("destino", "V_TA_DESTINO", "DESCRIPCION", "IDDESTINO", "");
        fila("origen", "V_TA_ORIGEN", "DESCRIPCION", "IDORIGEN", "");

        fila("nivel estudio", "P_TA_NIVELESTUDIO", "Descripcion", "IDNIVELESTUDIO", "");
        fila("conocimientos", "P_TA_CONOCIMIENTOS", "Descripcion", "IDCONOCIMIENTO", "");
        fila("categorizacion", "P_TA_Categorizacion", "Descripcion", "IDCategorizacion", "");
        fila("centro medico", "P_TA_CentroMedico", "Descripcion", "IDCentroMedico", "");
        fila("formas de pago", "P_TA_FormasDePago", "Descripcion", "IDFormasDePago", "");
        // The only P_MA_ row here: its description column is NombreEmpresa rather than
        // Descripcion.
        fila("empresas", "P_MA_Empresas", "NombreEmpresa", "IDEmpresa", "");
        fila("zona residencia", "P_TA_ZONARESIDENCIA", "Descripcion", "IDZONARESIDENCIA", "");
        fila("obra social", "P_TA_ObraSocial", "Descripcion", "IDObraSocial", "");
        fila("motivo egreso", "P_TA_MotivoEgreso", "Descripcion", "IDMotivoEgreso", "");
        fila("grupos sin s", "P_TA_Grupos", "Descripcion", "IDGrupo", "");
        fila("estado busqueda", "P_TA_EstadoBusqueda", "Descripcion", "IDEstadoBusqueda", "");
        fila("areas guarda su s", "P_TA_Areas", "Descripcion", "IDAreas", "");
        fila("areas en minusculas", "p_ta_areas", "Descripcion", "IDareas", "");
        fila("idiomas", "P_TA_IDIOMAS", "Descripcion", "IDIDIOMA", "");
        // Only the trailing lower-case s is removed: P_TA_TITULOs gives IDTITULO.
        fila("titulos: s minuscula final", "P_TA_TITULOs", "Descripcion", "IDTITULO", "");
        fila("estado postulante", "P_TA_ESTADOPOSTULANTE", "Descripcion", "IDESTADOPOSTULANTE", "");
        fila("parentesco", "P_TA_Parentesco", "Descripcion", "IDParentesco", "");
        fila("estado civil", "P_TA_EstadoCivil", "Descripcion", "IDEstadoCivil", "");

        fila("sindicatos", "P_SINDICATOS", "Descripcion", "IdSindicato", "");
        fila("funciones guarda su s", "P_TA_Funciones", "DESCRIPCION", "IDFunciones", "");

        fila("categoria", "TA_Categoria", "DESCRIPCION", "IDCategoria", "");
        fila("deposito", "TA_Deposito", "DESCRIPCION", "IDDeposito", "");
        // Lower-case input keeps its spelling in the key: ta_motivostock gives IDmotivostock.
        fila("motivo stock", "ta_motivostock", "DESCRIPCION", "IDmotivostock", "");
        fila("tipo articulo", "TA_TipoArticulo", "DESCRIPCION", "IDTIPO", "");
        fila("rubros", "TA_Rubros", "DESCRIPCION", "IDRubro", "");

        fila("clientes de personal", "P_MA_Clientes", "RAZON_SOCIAL", "IDCLIENTE", "");
        // From here on, rows also fill the extra column. TA_Cpte uses CODIGO as its key, unlike
        // v_ta_Cpte above.
        fila("ta cpte", "TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION");
        fila("v articulos", "V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION");
        fila("articulos", "ma_articulos", "DESCRIPCION", "IDarticulo", "DESCRIPCION");
        fila("modelos", "MA_MODELOS", "NOMBRE", "NOMBRE", "NOMBRE");
        fila("choferes", "MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES");
        fila("destinatarios", "MA_DESTINATARIOS", "NOMBRE", "CODIGO", "NOMBRE");
        fila("vehiculos", "MA_VEHICULOS", "PATENTE", "PATENTE", "MODELO");
        fila("ejercicios", "MV_EJERCICIOS", "DESCRIPCION", "PERIODO", "DESCRIPCION");
        fila("reparto", "V_MV_REPARTO", "IDCOMPLEMENTO", "IDREPARTO", "FECHA");
        // TA_USUARIOS has to be matched before the generic TA_ rule, which would give CODIGO with
        // an extra DESCRIPCION instead of NOMBRE with an empty extra.
        fila("usuarios antes que otras ta_", "TA_USUARIOS", "NOMBRE", "NOMBRE", "");
        fila("precios", "V_MA_PRECIOSCAB", "NOMBRE", "IDLISTA", "");

        // Generic fallback: any other TA_ name, in any case, gives DESCRIPCION, CODIGO and
        // DESCRIPCION.
        fila("otra ta_", "TA_MONEDAS", "DESCRIPCION", "CODIGO", "DESCRIPCION");
        fila("otra ta_ en minusculas", "ta_zonas", "DESCRIPCION", "CODIGO", "DESCRIPCION");
        fila("proveedores", "MA_PROVEEDORES", "Razon_Social", "Codigo", "Razon_Social");
        fila("vendedores", "ma_vendedores", "Razon_Social", "Codigo", "Razon_Social");
        fila("transportes", "MA_TRANSPORTES", "Razon_Social", "Codigo", "Razon_Social");
        fila("contactos", "MA_CONTACTOS", "Razon_Social", "Codigo", "Razon_Social");
        fila("agencias", "MA_AGENCIAS", "Razon_Social", "Codigo", "Razon_Social");
        // Clients differ from the other Razon_Social masters only in the extra column, and the
        // short ma_cli name matches as well.
        fila("clientes", "MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal");
        fila("clientes en minusculas", "ma_cli", "Razon_Social", "Codigo", "Codigo_sucursal");
        fila("otra ma_", "MA_CUENTAS", "Descripcion", "Codigo", "Descripcion");
        // The generic MA_ rule accepts any name after the prefix, even one as short as MA_PR.
        fila("ma_ con cinco letras", "MA_PR", "Descripcion", "Codigo", "Descripcion");
        // Brackets are accepted for this name; [MA_OTRA] below is left unchanged.
        fila("cajas entre corchetes", "[MA_CAJAS]", "nombre", "Codigo", "nombre");
        fila("proyectos", "mv_proyectos", "ASUNTO", "ID", "ASUNTO");

        // These names share prefixes with handled ones but match no rule: [MA_ and MV_ with other
        // names, V_MA_ and V_TA_ with other suffixes, MA with no underscore, and an empty name.
        sinCambio("otra [ma", "[MA_OTRA]");
        sinCambio("otra mv_", "MV_MOVIMIENTOS");
        sinCambio("otra v_ma_", "V_MA_CLIENTES");
        sinCambio("otra v_ta_", "V_TA_MONEDAS");
        sinCambio("otra p_ta_", "P_TA_OTRA");
        sinCambio("ma sin guion", "MACLIENTES");
        sinCambio("vacia", "");
    }

    // Seeds the outputs with the marker values so that a rule which does not apply leaves them
    // visible. ReglasCamposConsulta writes its results back into the three strings it is given.
    void reglas() {
        QFETCH(QString, tabla);
        QString descripcion = kDescripcion;
        QString clave = kClave;
        QString extra = kExtra;
        ReglasCamposConsulta(tabla, descripcion, clave, extra);
        QTEST(descripcion, "descripcion");
        QTEST(clave, "clave");
        QTEST(extra, "extra");
    }
};

// Runs with a core application only, since the rules are string logic and need no widgets.
QTEST_GUILESS_MAIN(PruebaCamposConsulta)
#include "test_campos_consulta.moc"

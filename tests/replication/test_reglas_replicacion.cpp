// The rules of replication that need no database: key map, table groups, operation flags, the
// group's table list, the WHERE clause, the statements' texts and the literals of each engine.
#include "replication/ClavesTabla.h"
#include "replication/GruposTablas.h"
#include "replication/SentenciasReplicacion.h"
#include <QDate>
#include <QTest>

// Lets both enums be stored in QVariant, so they can serve as QTest data columns below.
Q_DECLARE_METATYPE(Motor)
Q_DECLARE_METATYPE(ClaseValor)

class PruebaReglasReplicacion : public QObject {
    Q_OBJECT

private slots:
    // The key columns of each table, in order. The name is matched ignoring case and an "@ADMIN_"
    // mark of any case, so "@admin_V_TA_Cajas" gives IDCajas. An unknown table gets an empty list,
    // and so does a name that only starts with a known one (V_TA_TAREAS_X).
    void clavesTabla_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QStringList>("claves");
        const auto caso = [](const char* tabla, QStringList claves) {
            QTest::newRow(tabla) << QString::fromLatin1(tabla) << claves;
        };
        caso("V_TA_TAREAS", {"IDTarea"});
        caso("v_ta_tareas", {"IDTarea"});
        caso("@ADMIN_V_TA_TAREAS", {"IDTarea"});
        caso("@admin_V_TA_Cajas", {"IDCajas"});
        caso("V_TA_Bancos", {"IDBanco"});
        caso("V_TA_MotivoVta", {"IDMotivoVta"});
        caso("V_TA_Tecnicos", {"IDTecnico"});
        caso("V_TA_Unidad", {"IDUnidad"});
        caso("V_TA_RUBROS", {"IDRubro"});
        caso("V_TA_CPRA_VTA", {"IDCOND_CPRA_VTA"});
        caso("V_TA_TipoArticulo", {"IDTIPO"});
        caso("V_TA_CATEGORIA", {"IDCATEGORIA"});
        caso("V_TA_ORIGEN", {"IDORIGEN"});
        caso("V_TA_UnidadNegocio", {"Codigo"});
        caso("TA_CONFIGURACION", {"Clave"});
        caso("V_TA_FAMILIAS", {"IdFamilia"});
        caso("V_TA_FAMILIAS_USUARIOS", {"GrupoUser", "IdFamilia"});
        caso("S_TA_EQUIV", {"IDARTICULO", "IDUNIDAD", "IDUNIDAD_EQUIV"});
        caso("V_MA_PRECIOS", {"IDLISTA", "TipoLista", "IDARTICULO"});
        caso("V_MA_PRECIOSCAB", {"IDLISTA", "TIPOLISTA"});
        caso("V_MA_INSUMOS", {"IDARTICULO", "IDARTICULOINSUMO"});
        caso("V_MA_ARTCATREL", {"IDARTICULO", "IDCATEGORIA"});
        caso("TA_USUARIOS", {"NOMBRE", "GRUPO"});
        caso("TA_CONFIG_FORM", {"Formulario", "Usuario", "TipoObjeto", "Nombre"});
        caso("PORTEZONAENCO", {});
        caso("V_TA_TAREAS_X", {});
    }
    void clavesTabla() {
        QFETCH(QString, tabla);
        QFETCH(QStringList, claves);
        // The names must come back exactly as listed, casing included; "IDTarea" is expected even
        // where the schema writes IdTarea.
        QCOMPARE(ClavesTabla(tabla), claves);
    }

    // The exception column of the group each table belongs to. The name matches ignoring case and
    // the "@Admin_" mark. An empty string means the table has a group but no exception column
    // (TA_CONFIGURACION). No group at all is written "-".
    void grupos_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("columna"); // "-" when no point of sale takes the table
        QTest::newRow("servicios") << "V_TA_TAREAS"
                                   << "OL_ExceptoTablas";
        QTest::newRow("minúsculas") << "v_ta_tareas"
                                    << "OL_ExceptoTablas";
        QTest::newRow("marca") << "@Admin_V_TA_CAJAS"
                               << "OL_ExceptoTablas";
        QTest::newRow("usuarios") << "TA_USUARIOS"
                                  << "OL_ExceptoTablas";
        QTest::newRow("artículos") << "S_TA_EQUIV"
                                   << "OL_ExceptoArticulos";
        QTest::newRow("precios") << "V_MA_Precios_Borrador"
                                 << "OL_ExceptoPrecios";
        QTest::newRow("cuentas") << "MA_CUENTAS_AUTOCPTES"
                                 << "OL_ExceptoCuentas";
        QTest::newRow("configuración") << "TA_CONFIGURACION"
                                       << "";
        QTest::newRow("bandas") << "PORTEZONAENCO"
                                << "-";
        QTest::newRow("movimientos") << "MV_ASIENTOS"
                                     << "-";
    }
    void grupos() {
        QFETCH(QString, tabla);
        QFETCH(QString, columna);
        const std::optional<GrupoTablas> g = GrupoDeTabla(tabla);
        // An empty optional is turned into "-", so a missing group and an empty column name stay
        // distinct.
        QCOMPARE(g ? g->columnaExcepcion : QStringLiteral("-"), columna);
    }

    // Each flag is read by its position: first insert, second update, third delete. Only '1'
    // allows an operation. Any other character, a blank or a missing position denies it: "11"
    // gives IU and "1S1" gives ID.
    void operaciones_data() {
        QTest::addColumn<QString>("banderas");
        QTest::addColumn<QString>("permitidas");
        QTest::newRow("todas") << "111"
                               << "IUD";
        QTest::newRow("sin borrar") << "110"
                                    << "IU";
        QTest::newRow("sólo borrar") << "001"
                                     << "D";
        QTest::newRow("dos caracteres") << "11"
                                        << "IU";
        QTest::newRow("otros caracteres") << "1S1"
                                          << "ID";
        QTest::newRow("clave ausente") << " "
                                       << "";
        QTest::newRow("vacía") << ""
                               << "";
    }
    void operaciones() {
        QFETCH(QString, banderas);
        QFETCH(QString, permitidas);
        // The allowed operations are turned back into letters in a fixed order, so each row can be
        // compared as one string.
        const Operaciones o = LeerOperaciones(banderas);
        QString r;
        if (o.insertar) r += QLatin1Char('I');
        if (o.actualizar) r += QLatin1Char('U');
        if (o.borrar) r += QLatin1Char('D');
        QCOMPARE(r, permitidas);
    }

    // Whether a table goes to a point of sale, given its disabled value and its list of table
    // names separated by '|'.
    void tablaDelGrupo_data() {
        QTest::addColumn<QString>("deshabilitado");
        QTest::addColumn<QString>("tablas");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<bool>("envia");
        QTest::newRow("listada") << "0"
                                 << "|V_TA_TAREAS|MA_CUENTAS|"
                                 << "V_TA_TAREAS" << true;
        // The opening '|' is optional, and case and the "@ADMIN_" mark are ignored when names are
        // compared.
        QTest::newRow("sin | inicial") << "0"
                                       << "V_TA_TAREAS|"
                                       << "v_ta_tareas" << true;
        QTest::newRow("con marca") << "0"
                                   << "|V_TA_TAREAS|"
                                   << "@ADMIN_V_TA_TAREAS" << true;
        QTest::newRow("no listada") << "0"
                                    << "|MA_CUENTAS|"
                                    << "V_TA_TAREAS" << false;
        // Only whole names between separators match, so V_TA_TAREAS is not found inside
        // V_TA_TAREAS_X.
        QTest::newRow("prefijo de otra") << "0"
                                         << "|V_TA_TAREAS_X|"
                                         << "V_TA_TAREAS" << false;
        // The point of sale must be enabled with exactly "0": a blank, "1" or "0 " with a trailing
        // blank all stop the table.
        QTest::newRow("clave ausente") << " "
                                       << "|V_TA_TAREAS|"
                                       << "V_TA_TAREAS" << false;
        QTest::newRow("deshabilitada") << "1"
                                       << "|V_TA_TAREAS|"
                                       << "V_TA_TAREAS" << false;
        QTest::newRow("0 con blanco") << "0 "
                                      << "|V_TA_TAREAS|"
                                      << "V_TA_TAREAS" << false;
        QTest::newRow("lista vacía") << "0"
                                     << "  "
                                     << "V_MV_STATUS" << false;
        // These three tables are sent even though the list holds only X. V_MV_STATUS with a blank
        // list is not sent.
        QTest::newRow("estados") << "0"
                                 << "|X|"
                                 << "V_MV_STATUS_2" << true;
        QTest::newRow("comprobantes") << "0"
                                      << "|X|"
                                      << "v_mv_cpte" << true;
        QTest::newRow("servicios de cuentas") << "0"
                                              << "|X|"
                                              << "MA_CUENTAS_SERVICIOS" << true;
    }
    void tablaDelGrupo() {
        QFETCH(QString, deshabilitado);
        QFETCH(QString, tablas);
        QFETCH(QString, tabla);
        QFETCH(bool, envia);
        QCOMPARE(TablaDelGrupo(deshabilitado, tablas, tabla), envia);
    }

    // The WHERE clause that picks the rows to replicate, built from an optional condition and keys
    // paired with values by position.
    void clausula_data() {
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("valores");
        QTest::addColumn<QString>("clausula"); // "<ninguna>" when the rows cannot be chosen
        const QStringList una{"IDTarea"};
        const QStringList tres{"IDLISTA", "TipoLista", "IDARTICULO"};
        QTest::newRow("un valor") << "" << una << QStringList{"'   1'"}
                                  << " WHERE IDTarea = '   1'";
        QTest::newRow("tres valores")
            << "" << tres << QStringList{"'A'", "'V'", "'X1'"}
            << " WHERE IDLISTA = 'A' AND TipoLista = 'V' AND IDARTICULO = 'X1'";
        // An empty value skips its key but keeps the pairing. The first key is skipped here and
        // 'V' still goes with TipoLista. The expected text then starts with "Where" in mixed case,
        // not " WHERE".
        QTest::newRow("segundo sin primero")
            << "" << tres << QStringList{"", "'V'"} << " Where TipoLista = 'V'";
        // A condition without its own WHERE gets " WHERE " put in front, and the key equalities
        // follow it joined by AND. A condition that starts with "where" in any case is kept as
        // written.
        QTest::newRow("condición sin WHERE") << "IdTarea > '   5'" << una << QStringList{"'   7'"}
                                             << " WHERE IdTarea > '   5' AND IDTarea = '   7'";
        QTest::newRow("condición con WHERE") << " where Descripcion LIKE 'A%'" << una
                                             << QStringList{} << " where Descripcion LIKE 'A%'";
        // With no condition and every value empty the clause is the empty string, not a missing
        // result.
        QTest::newRow("nada") << "" << una << QStringList{"", ""} << "";
        // A value with no key to pair with makes the whole clause impossible, returned as an empty
        // optional.
        QTest::newRow("valor sin clave")
            << "" << QStringList{} << QStringList{"'   1'"} << "<ninguna>";
        QTest::newRow("segundo valor sin clave")
            << "" << una << QStringList{"'   1'", "'2'"} << "<ninguna>";
    }
    void clausula() {
        QFETCH(QString, condicion);
        QFETCH(QStringList, claves);
        QFETCH(QStringList, valores);
        QFETCH(QString, clausula);
        QCOMPARE(
            ClausulaReplicacion(condicion, claves, valores).value_or(QStringLiteral("<ninguna>")),
            clausula);
    }

    // The statements as a SQL Server target gets them, to the blank.
    void sentencias() {
        const QString donde = QStringLiteral(" WHERE IDTarea = '   1'");
        QCOMPARE(SentenciaLecturaDestino(QStringLiteral("V_TA_TAREAS"), donde),
                 QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE IDTarea = '   1'"));
        // A table passed in lowercase is read on the target as "@admin_" plus the name as given.
        QCOMPARE(SentenciaLecturaDestino(QStringLiteral("v_ta_cajas"),
                                         QStringLiteral(" WHERE IDCajas = '1'")),
                 QStringLiteral("SELECT * FROM @admin_v_ta_cajas WHERE IDCajas = '1'"));
        QCOMPARE(SentenciaLecturaFuente(QStringLiteral("V_TA_TAREAS"), donde),
                 QStringLiteral("SELECT * FROM  V_TA_TAREAS WHERE IDTarea = '   1'"));
        QCOMPARE(SentenciaInsercion(QStringLiteral("V_TA_TAREAS"),
                                    {"IdTarea", "Descripcion", "TasaIVA"},
                                    {"'   1'", "'O''HIGGINS'", "10.5"}),
                 QStringLiteral("INSERT INTO V_TA_TAREAS(IdTarea,Descripcion,TasaIVA)  VALUES "
                                "('   1','O''HIGGINS',10.5)"));
        QCOMPARE(SentenciaActualizacion(QStringLiteral("V_TA_TAREAS"),
                                        {"Descripcion='NUEVA'", "TasaIVA=21"}, donde),
                 QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion='NUEVA'  , TasaIVA=21   WHERE "
                                "IDTarea = '   1'"));
        QCOMPARE(SentenciaActualizacion(QStringLiteral("V_TA_TAREAS"), {"Exento=1"}, donde),
                 QStringLiteral("UPDATE V_TA_TAREAS SET Exento=1   WHERE IDTarea = '   1'"));
        // An update with nothing to set yields an empty string, so no statement is produced.
        QCOMPARE(SentenciaActualizacion(QStringLiteral("V_TA_TAREAS"), {}, donde), QString());
        // The delete is written without FROM.
        QCOMPARE(SentenciaBorrado(QStringLiteral("V_TA_TAREAS"), donde),
                 QStringLiteral("DELETE V_TA_TAREAS WHERE IDTarea = '   1'"));
    }

    // Literal for a value of a given class on a given engine. Text gets its apostrophes doubled
    // inside quotes, and a null of any class is written Null.
    void literales_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<ClaseValor>("clase");
        QTest::addColumn<Motor>("motor");
        QTest::addColumn<QString>("literal");
        const auto caso = [](const char* nombre, QVariant v, ClaseValor c, Motor m, const char* l) {
            QTest::newRow(nombre) << v << c << m << QString::fromUtf8(l);
        };
        const Motor ss = Motor::SqlServer;
        const Motor pg = Motor::PostgreSQL;
        const Motor sl = Motor::SQLite;
        caso("texto", QString("BULTOS"), ClaseValor::Texto, ss, "'BULTOS'");
        caso("apóstrofo", QString("O'HIGGINS"), ClaseValor::Texto, pg, "'O''HIGGINS'");
        caso("acentos", QString("AÑATUYA Ñandú"), ClaseValor::Texto, sl, "'AÑATUYA Ñandú'");
        caso("código", QString("   1"), ClaseValor::Texto, ss, "'   1'");
        caso("texto vacío", QString(""), ClaseValor::Texto, ss, "''");
        caso("nulo", QVariant(), ClaseValor::Texto, ss, "Null");
        // A QVariant built from a metatype alone is null though it has a type, so it too gives
        // Null.
        caso("número nulo", QVariant(QMetaType(QMetaType::Double)), ClaseValor::Numero, pg, "Null");
        caso("decimal", 10.5, ClaseValor::Numero, ss, "10.5");
        // Doubles are written without a needless fraction: 21.0 gives "21", while 0.0125 keeps its
        // four decimals.
        caso("entero en doble", 21.0, ClaseValor::Numero, ss, "21");
        caso("cuatro decimales", 0.0125, ClaseValor::Numero, pg, "0.0125");
        caso("entero", qlonglong(60), ClaseValor::Numero, sl, "60");
        caso("negativo", -3.75, ClaseValor::Numero, ss, "-3.75");
        // A number held as text is read with a comma for decimals and dots for thousands: "10,5"
        // gives 10.5 and "1.234,5" gives 1234.5. Empty text gives 0.
        caso("texto con coma", QString("10,5"), ClaseValor::Numero, ss, "10.5");
        caso("texto con miles", QString("1.234,5"), ClaseValor::Numero, pg, "1234.5");
        caso("texto vacío como número", QString(""), ClaseValor::Numero, ss, "0");
        // A boolean is written 1 or 0 on SQL Server and SQLite and TRUE on PostgreSQL. Integers
        // and words such as "Verdadero" and "NO" are read as booleans, and empty text is false.
        caso("verdadero", true, ClaseValor::Booleano, ss, "1");
        caso("falso", false, ClaseValor::Booleano, sl, "0");
        caso("verdadero en PostgreSQL", true, ClaseValor::Booleano, pg, "TRUE");
        caso("uno como booleano", qlonglong(1), ClaseValor::Booleano, pg, "TRUE");
        caso("cero como booleano", qlonglong(0), ClaseValor::Booleano, ss, "0");
        caso("texto verdadero", QString("Verdadero"), ClaseValor::Booleano, ss, "1");
        caso("texto NO", QString("NO"), ClaseValor::Booleano, ss, "0");
        caso("texto vacío como booleano", QString(""), ClaseValor::Booleano, ss, "0");
        caso("booleano nulo", QVariant(), ClaseValor::Booleano, pg, "Null");
        // On SQL Server a date is yyyyMMdd, with the time after a blank when present; on
        // PostgreSQL it is ISO. Text in day-first form, "12/09/2026", becomes 20260912, and text
        // that cannot be read as a date is quoted unchanged.
        caso("fecha", QDate(2026, 9, 12), ClaseValor::Fecha, ss, "'20260912'");
        caso("fecha y hora", QDateTime(QDate(2026, 9, 12), QTime(14, 5, 9)), ClaseValor::Fecha, ss,
             "'20260912 14:05:09'");
        caso("fecha en PostgreSQL", QDate(2026, 9, 12), ClaseValor::Fecha, pg, "'2026-09-12'");
        caso("fecha en texto", QString("2026-09-12 14:05:09"), ClaseValor::Fecha, pg,
             "'2026-09-12 14:05:09'");
        caso("fecha del día primero", QString("12/09/2026"), ClaseValor::Fecha, ss, "'20260912'");
        caso("fecha ilegible", QString("mañana"), ClaseValor::Fecha, ss, "'mañana'");
        caso("número en columna de texto", 12.5, ClaseValor::Texto, ss, "'12.5'");
    }
    void literales() {
        QFETCH(QVariant, valor);
        QFETCH(ClaseValor, clase);
        QFETCH(Motor, motor);
        QFETCH(QString, literal);
        QCOMPARE(LiteralDestino(valor, clase, motor), literal);
    }

    // The class of a column, from the target's type code, the source's type code, the value and
    // the engine. The row names state what each case checks.
    void clases_data() {
        QTest::addColumn<int>("destino");
        QTest::addColumn<int>("fuente");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<Motor>("motor");
        QTest::addColumn<ClaseValor>("clase");
        QTest::newRow("destino booleano")
            << 11 << 200 << QVariant(1) << Motor::PostgreSQL << ClaseValor::Booleano;
        QTest::newRow("destino numérico")
            << 131 << 200 << QVariant("5") << Motor::SqlServer << ClaseValor::Numero;
        QTest::newRow("destino de texto")
            << 200 << 5 << QVariant(5.0) << Motor::PostgreSQL << ClaseValor::Texto;
        // On SQLite the target's code is the same in both rows, and the source's type decides: a
        // date source gives Fecha even though the value is text.
        QTest::newRow("SQLite: fecha guardada como texto")
            << 200 << 135 << QVariant("2026-09-12") << Motor::SQLite << ClaseValor::Fecha;
        QTest::newRow("SQLite: texto de ambos lados")
            << 200 << 200 << QVariant("x") << Motor::SQLite << ClaseValor::Texto;
        // When neither code decides, the value's own type chooses: true gives Booleano and "x"
        // gives Texto.
        QTest::newRow("tipos desconocidos: el valor")
            << 12 << 12 << QVariant(true) << Motor::SqlServer << ClaseValor::Booleano;
        QTest::newRow("tipos desconocidos: texto")
            << 12 << 12 << QVariant("x") << Motor::SqlServer << ClaseValor::Texto;
    }
    void clases() {
        QFETCH(int, destino);
        QFETCH(int, fuente);
        QFETCH(QVariant, valor);
        QFETCH(Motor, motor);
        QFETCH(ClaseValor, clase);
        QCOMPARE(ClaseDeColumna(destino, fuente, valor, motor), clase);
    }

    // Whether the target already holds the source's value, compared by class rather than by
    // QVariant type.
    void mismoValor_data() {
        QTest::addColumn<QVariant>("destino");
        QTest::addColumn<QVariant>("fuente");
        QTest::addColumn<ClaseValor>("clase");
        QTest::addColumn<bool>("igual");
        const auto caso = [](const char* n, QVariant d, QVariant f, ClaseValor c, bool i) {
            QTest::newRow(n) << d << f << c << i;
        };
        // Text is compared ignoring case, accented capitals included, but a trailing blank makes
        // two texts differ.
        caso("textos iguales sin mayúsculas", QString("Añatuya"), QString("AÑATUYA"),
             ClaseValor::Texto, true);
        caso("textos distintos", QString("A"), QString("B"), ClaseValor::Texto, false);
        caso("blanco final cuenta", QString("A "), QString("A"), ClaseValor::Texto, false);
        // Null and empty text differ, and so do 0 and null, but two nulls are equal.
        caso("nulo y vacío", QVariant(), QString(""), ClaseValor::Texto, false);
        caso("nulos", QVariant(), QVariant(), ClaseValor::Numero, true);
        caso("número y nulo", 0.0, QVariant(), ClaseValor::Numero, false);
        // Numbers are compared by value whatever holds them: 21 as an integer equals 21.0, and
        // 10.5 equals the text "10.5". A change in the fourth decimal counts as different.
        caso("entero y doble", qlonglong(21), 21.0, ClaseValor::Numero, true);
        caso("doble y texto", 10.5, QString("10.5"), ClaseValor::Numero, true);
        caso("cuarto decimal", 0.0125, 0.0126, ClaseValor::Numero, false);
        // A boolean matches the integer 1, and a date matches its ISO text.
        caso("booleano y entero", true, qlonglong(1), ClaseValor::Booleano, true);
        caso("booleanos distintos", false, qlonglong(1), ClaseValor::Booleano, false);
        caso("fecha y texto", QDate(2026, 9, 12), QString("2026-09-12"), ClaseValor::Fecha, true);
        caso("fechas distintas", QDate(2026, 9, 12), QString("2026-09-13"), ClaseValor::Fecha,
             false);
    }
    void mismoValor() {
        QFETCH(QVariant, destino);
        QFETCH(QVariant, fuente);
        QFETCH(ClaseValor, clase);
        QFETCH(bool, igual);
        QCOMPARE(MismoValor(destino, fuente, clase), igual);
    }
};

// Runs the tests with a non-GUI application object, since none of these cases needs a window.
QTEST_GUILESS_MAIN(PruebaReglasReplicacion)
#include "test_reglas_replicacion.moc"

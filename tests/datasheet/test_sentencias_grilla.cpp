// The data sheet's statements, written from its state: refusals, table, aliases, the family's
// paging texts on SQL Server and Oracle, the native page, counting, search conditions, ordering,
// field lists, the column chooser's lists and the saved column list. No database is needed.
#include "datasheet/CamposGrilla.h"
#include "datasheet/SentenciasGrilla.h"
#include "platform/Citas.h"
#include <QDate>
#include <QtTest>

// Registering both enums lets them be columns of the data-driven tests, read back with QFETCH.
Q_DECLARE_METATYPE(FormaSentencias)
Q_DECLARE_METATYPE(IndiceBusqueda)

namespace {

// The refusal message. %1 is the keyword in capitals, and the doubled apostrophes are part of the
// expected text.
const QString kDocumento =
    QStringLiteral("El objeto VqDbGrid no admite la palabra reservada ''%1'' dentro de la "
                   "sentencia SQL de selección.\r\nDe persistir el inconveniente comuníquese con "
                   "el administrador del sistema.");

// The CLIENTES example: fields CODIGO, NOMBRE, ALTA (a date) and ID, pages of 50.
EstadoConsulta
clientes(const QString& sql = QStringLiteral("SELECT * FROM CLIENTES ORDER BY NOMBRE")) {
    // Builds the state a grid would hold after loading the CLIENTES statement. It holds the SQL
    // with two blanks appended and its alias table. It also holds the field list, with ALTA
    // converted by CONVERT style 103 and the key ID last. The current order is the statement's own
    // ORDER BY.
    EstadoConsulta e;
    e.SQL = sql + QStringLiteral("  ");
    e.PageSize = 50;
    e.alias = CargarAlias(e.SQL);
    e.Campos =
        QStringLiteral("[CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID");
    e.OrderBy = OrdenNatural(e.SQL);
    return e;
}

// Result columns given as name, type code and size. Going by listasDeCampos, code 135 is read as a
// date, and the columns with codes 203 and 205 are left out of every list.
std::vector<ColumnaResultado> camposClientes() {
    return {{QStringLiteral("CODIGO"), 200, 4}, {QStringLiteral("NOMBRE"), 200, 50},
            {QStringLiteral("ALTA"), 135, 0},   {QStringLiteral("OBS"), 203, 0},
            {QStringLiteral("FOTO"), 205, 0},   {QStringLiteral("ID"), 3, 0}};
}

} // namespace

class PruebaSentenciasGrilla : public QObject {
    Q_OBJECT

private slots:
    // JOIN and GROUP BY are refused in any letter case, but only as separate words. Inside JOINTS,
    // or followed by a quote inside a literal, the statement passes, and so does the band view's
    // own statement.
    void rechazos_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("join") << "select a.x from a inner join b on a.id = b.id"
                              << kDocumento.arg(QStringLiteral("JOIN"));
        QTest::newRow("JOIN mayusculas")
            << "SELECT * FROM A LEFT JOIN B ON 1=1" << kDocumento.arg(QStringLiteral("JOIN"));
        QTest::newRow("group by") << "select count(*) from a group by x"
                                  << kDocumento.arg(QStringLiteral("GROUP BY"));
        QTest::newRow("JOINTS se acepta") << "SELECT * FROM JOINTS" << QString();
        QTest::newRow("join sin blancos") << "SELECT * FROM T WHERE X='a join'" << QString();
        QTest::newRow("la vista de bandas")
            << "SELECT * FROM VT_TARIFASENCO ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,"
               "CANTIDAD_HASTA"
            << QString();
    }
    void rechazos() {
        QFETCH(QString, sql);
        QFETCH(QString, mensaje);
        // An empty optional means accepted, so value_or gives an empty text to compare with rows
        // that expect no message.
        QCOMPARE(RechazoSentencia(sql).value_or(QString()), mensaje);
    }

    void tablaYOrdenNatural() {
        const QString sql = QStringLiteral("SELECT * FROM VT_TARIFASENCO ORDER BY "
                                           "IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA  ");
        // The table is the word after FROM. With the extra true argument, a lowercase statement
        // gives the name as written.
        QCOMPARE(TablaDeSentencia(sql), QStringLiteral("VT_TARIFASENCO"));
        QCOMPARE(TablaDeSentencia(QStringLiteral("select x from clientes where a=1"), true),
                 QStringLiteral("clientes"));
        // OrdenNatural keeps the clause's leading blank and trailing blanks, and gives an empty
        // text when the statement has no ORDER BY.
        QCOMPARE(OrdenNatural(sql),
                 QStringLiteral(" ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA  "));
        QCOMPARE(OrdenNatural(QStringLiteral("SELECT * FROM T  ")), QString());
    }

    void alias() {
        // Each expression and alias is bracketed, and SUM(IMPORTE) loses its parentheses to become
        // [SUMIMPORTE]. The table holds three entries for this statement.
        const TablaAlias t = CargarAlias(
            QStringLiteral("SELECT C.NOMBRE as Cliente, SUM(IMPORTE) as Total FROM VENTAS "));
        QCOMPARE(t.size(), size_t(3));
        QCOMPARE(t[0].Expresion, QStringLiteral("[C.NOMBRE]"));
        QCOMPARE(t[0].Alias, QStringLiteral("[Cliente]"));
        QCOMPARE(t[1].Expresion, QStringLiteral("[SUMIMPORTE]"));
        QCOMPARE(t[1].Alias, QStringLiteral("[Total]"));
        // With false, EquiCampo maps an alias to its expression in any letter case. With true, it
        // maps an expression to its alias. Any unknown name comes back as given.
        QCOMPARE(EquiCampo(t, QStringLiteral("[total]"), false), QStringLiteral("[SUMIMPORTE]"));
        QCOMPARE(EquiCampo(t, QStringLiteral("[C.NOMBRE]"), true), QStringLiteral("[Cliente]"));
        QCOMPARE(EquiCampo(t, QStringLiteral("[OTRO]"), false), QStringLiteral("[OTRO]"));
        // Each aliased field is written as its expression followed by "as" and the alias; the
        // unaliased ID is left alone.
        QCOMPARE(ExpandirAlias(t, QStringLiteral("[Cliente], [Total], ID")),
                 QStringLiteral("[C.NOMBRE] as [Cliente], [SUMIMPORTE] as [Total], ID"));
        // A bracketed alias, a comma right after the alias, and an " as " inside a literal that
        // the scan cannot remove still ends.
        const TablaAlias b =
            CargarAlias(QStringLiteral("SELECT [Cod Art] as [Código], PRECIO as P,X FROM T "));
        // A bracketed expression and alias stay as written, and the comma right after P ends that
        // alias, giving [P].
        QCOMPARE(b[0].Expresion, QStringLiteral("[Cod Art]"));
        QCOMPARE(b[0].Alias, QStringLiteral("[Código]"));
        QCOMPARE(b[1].Alias, QStringLiteral("[P]"));
        const TablaAlias c = CargarAlias(QStringLiteral("SELECT * FROM T WHERE X = 'a  as b' "));
        // Only requires that the scan ends, with at least two entries.
        QVERIFY(c.size() >= 2);
    }

    // The worked example: page 3 of 50, natural order, no search, SQL Server.
    void paginaSqlServer() {
        EstadoConsulta e = clientes();
        // Page 3 skips TOP (3 - 1) * 50 = 100 keys with NOT IN and takes the TOP 50 of the rest.
        // The statement's ORDER BY is repeated in the key subquery, the page and the outer
        // Paginacion wrapper. The wrapper selects the Campos list.
        QCOMPARE(
            SentenciaPagina(e, 3, FormaSentencias::SqlServer),
            QStringLiteral("SELECT  [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], "
                           "[ID], ID  FROM (SELECT TOP 50 *  FROM CLIENTES WHERE ID NOT IN "
                           "(SELECT TOP 100 ID FROM CLIENTES   ORDER BY NOMBRE  )   ORDER BY "
                           "NOMBRE  ) AS Paginacion   ORDER BY NOMBRE  "));
    }

    // Oracle has no TOP, so for page 3 the page is limited by ROWNUM<=50 and the skipped keys by
    // ROWNUM<=100. A statement's WHERE goes into the key subquery joined with AND, into the page
    // joined with and, and into the wrapper. The wrapper has no AS before Paginacion.
    void paginaOracle_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("sin WHERE")
            << "SELECT * FROM CLIENTES ORDER BY NOMBRE"
            << "SELECT  [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID  FROM "
               "(SELECT *  FROM CLIENTES WHERE ROWNUM<=50 AND ID NOT IN (SELECT ID FROM CLIENTES  "
               "WHERE  ROWNUM<=100  ORDER BY NOMBRE  )   ORDER BY NOMBRE  )  Paginacion   ORDER "
               "BY NOMBRE  ";
        QTest::newRow("con WHERE")
            << "SELECT * FROM CLIENTES WHERE ACTIVO = 1 ORDER BY NOMBRE"
            << "SELECT  [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID  FROM "
               "(SELECT *  FROM CLIENTES WHERE ROWNUM<=50 AND ID NOT IN (SELECT ID FROM CLIENTES "
               "WHERE ACTIVO = 1  AND  ROWNUM<=100  ORDER BY NOMBRE  )  and ACTIVO = 1   ORDER BY "
               "NOMBRE  )  Paginacion WHERE ACTIVO = 1   ORDER BY NOMBRE  ";
    }
    void paginaOracle() {
        QFETCH(QString, sql);
        QFETCH(QString, esperada);
        EstadoConsulta e = clientes(sql);
        QCOMPARE(SentenciaPagina(e, 3, FormaSentencias::Oracle), esperada);
    }

    void paginaNativa() {
        EstadoConsulta e = clientes();
        // The native form pages the keys with LIMIT 50 OFFSET (3 - 1) * 50 = 100. ID is appended
        // to the natural order in both the key subquery and the outer query.
        QCOMPARE(
            SentenciaPagina(e, 3, FormaSentencias::Nativa),
            QStringLiteral("SELECT [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], "
                           "[ID], ID FROM CLIENTES WHERE ID IN (SELECT ID FROM CLIENTES  ORDER "
                           "BY NOMBRE  , ID LIMIT 50 OFFSET 100) ORDER BY NOMBRE  , ID"));
        EstadoConsulta sinOrden = clientes(QStringLiteral("SELECT * FROM CLIENTES WHERE A = 1"));
        // With no order at all, ID alone orders the keys, and page 2 gives OFFSET 50.
        sinOrden.OrderBy.clear();
        QVERIFY(SentenciaPagina(sinOrden, 2, FormaSentencias::Nativa)
                    .endsWith(QStringLiteral(" FROM CLIENTES WHERE A = 1   ORDER BY ID LIMIT 50 "
                                             "OFFSET 50) ORDER BY ID")));
    }

    void claveVaciaYLlamadas() {
        EstadoConsulta e = clientes();
        // An empty PrimaryKey is set back to ID on the state passed in, and page 1 skips TOP 0
        // keys.
        e.PrimaryKey.clear();
        QVERIFY(SentenciaPagina(e, 1, FormaSentencias::SqlServer)
                    .contains(QStringLiteral("WHERE ID NOT IN (SELECT TOP 0 ID FROM")));
        QCOMPARE(e.PrimaryKey, QStringLiteral("ID"));
        for (FormaSentencias f :
             {FormaSentencias::SqlServer, FormaSentencias::Oracle, FormaSentencias::Nativa}) {
            // A stored-procedure call comes back unchanged, with its two blanks, for every form,
            // and is counted by reading its rows.
            EstadoConsulta l = clientes(QStringLiteral("exec sp_clientes 1"));
            QCOMPARE(SentenciaPagina(l, 2, f), QStringLiteral("exec sp_clientes 1  "));
            QVERIFY(SeCuentaFilaAFila(l));
        }
    }

    void where() {
        EstadoConsulta e = clientes(QStringLiteral("SELECT * FROM T WHERE ACTIVO = 1"));
        // The statement's WHERE is kept with its trailing blanks, and a search is appended after
        // AND.
        QCOMPARE(ArmarWhere(e), QStringLiteral("WHERE ACTIVO = 1  "));
        e.FiltroBusqueda = QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%'");
        QCOMPARE(ArmarWhere(e),
                 QStringLiteral("WHERE ACTIVO = 1   AND  CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%'"));
        EstadoConsulta s = clientes();
        QCOMPARE(ArmarWhere(s), QString());
        s.FiltroBusqueda = QStringLiteral(" X = 1");
        // With no WHERE, the search gets a lowercase where prefix. In the SQL Server page below,
        // page 2 skips TOP 50 keys that also match the search.
        QCOMPARE(ArmarWhere(s), QStringLiteral(" where  X = 1"));
        // The search is in both halves of the family's page, once each.
        QCOMPARE(SentenciaPagina(s, 2, FormaSentencias::SqlServer),
                 QStringLiteral("SELECT  [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS "
                                "[ALTA], [ID], ID  FROM (SELECT TOP 50 *  FROM CLIENTES WHERE ID "
                                "NOT IN (SELECT TOP 50 ID FROM CLIENTES  where  X = 1  ORDER BY "
                                "NOMBRE  )  and  X = 1  ORDER BY NOMBRE  ) AS Paginacion  where  X "
                                "= 1  ORDER BY NOMBRE  "));
    }

    // SentenciaBaseCuenta drops the ORDER BY and adds the search. SentenciaContar then wraps that
    // statement as Cuenta. On the native form with no order, it counts only the key under a LIMIT.
    void cuenta_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<FormaSentencias>("forma");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("contar");
        // Dropping ORDER BY NOMBRE leaves the blank that preceded it.
        QTest::newRow("con orden") << "SELECT * FROM CLIENTES ORDER BY NOMBRE"
                                   << "" << FormaSentencias::SqlServer << "SELECT * FROM CLIENTES "
                                   << "SELECT COUNT(*) FROM (SELECT * FROM CLIENTES ) AS Cuenta";
        QTest::newRow("sin orden") << "SELECT * FROM CLIENTES"
                                   << "" << FormaSentencias::Nativa << "SELECT * FROM CLIENTES  "
                                   << "SELECT COUNT(*) FROM (SELECT ID FROM CLIENTES  LIMIT "
                                      "9223372036854775807) AS Cuenta";
        // Oracle's count has no AS before Cuenta, and the search follows a lowercase where.
        QTest::newRow("orden y busqueda")
            << "SELECT * FROM CLIENTES ORDER BY NOMBRE"
            << " X = 1" << FormaSentencias::Oracle << "SELECT * FROM CLIENTES  where  X = 1"
            << "SELECT COUNT(*) FROM (SELECT * FROM CLIENTES  where  X = 1) Cuenta";
        // With a WHERE and a search but no ORDER BY, the base statement lists the Campos fields
        // instead of *, while the count still selects *.
        QTest::newRow("busqueda sin orden con where")
            << "SELECT * FROM CLIENTES WHERE A=1"
            << " X = 1" << FormaSentencias::SqlServer
            << "SELECT [CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID FROM "
               "CLIENTES WHERE A=1   and  X = 1"
            << "SELECT COUNT(*) FROM (SELECT * FROM CLIENTES WHERE A=1   and  X = 1) AS Cuenta";
    }
    void cuenta() {
        QFETCH(QString, sql);
        QFETCH(QString, filtro);
        QFETCH(FormaSentencias, forma);
        QFETCH(QString, base);
        QFETCH(QString, contar);
        EstadoConsulta e = clientes(sql);
        e.FiltroBusqueda = filtro;
        QCOMPARE(SentenciaBaseCuenta(e), base);
        QCOMPARE(SentenciaContar(e, forma), contar);
    }

    void busqueda() {
        EstadoConsulta e = clientes();
        AgregarFiltro(e, CondicionCampo(e, QStringLiteral("NOMBRE"), false, QStringLiteral("ab"),
                                        FormaSentencias::SqlServer));
        QCOMPARE(e.FiltroBusqueda, QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%'"));
        // Each AgregarFiltro call appends with and, so the CODIGO condition is added to the NOMBRE
        // one instead of replacing it.
        AgregarFiltro(e, CondicionCampo(e, QStringLiteral("CODIGO"), false, QStringLiteral("cd"),
                                        FormaSentencias::SqlServer));
        QCOMPARE(e.FiltroBusqueda, QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%' and  "
                                                  "CONVERT(NVARCHAR,[CODIGO]) LIKE '%cd%'"));
        const QStringList titulos{QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                                  QStringLiteral("ALTA")};
        const QList<bool> fechas{false, false, true};
        // CondicionTodos joins one condition per caption with or inside parentheses. It skips the
        // date column ALTA when the text is not a date.
        QCOMPARE(
            CondicionTodos(e, titulos, fechas, QStringLiteral("x"), FormaSentencias::SqlServer),
            QStringLiteral(" ( CONVERT(NVARCHAR,[CODIGO]) LIKE '%x%' or  "
                           "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%x%') "));
        // A text that reads as a date adds an equality on the date column to the group.
        QCOMPARE(CondicionTodos(e, titulos, fechas, QStringLiteral("25/12/2023"),
                                FormaSentencias::SqlServer),
                 QStringLiteral(" ( CONVERT(NVARCHAR,[CODIGO]) LIKE '%25/12/2023%' or  "
                                "CONVERT(NVARCHAR,[NOMBRE]) LIKE '%25/12/2023%' or  [ALTA] = "
                                "'25/12/2023') "));
        QCOMPARE(CondicionCampo(e, QStringLiteral("ALTA"), true, QStringLiteral("25/12/2023"),
                                FormaSentencias::SqlServer),
                 QStringLiteral(" [ALTA] = '25/12/2023'"));
        // On the native form the date is rewritten as ISO, reading day first: 5/1/24 is 5 January
        // 2024.
        QCOMPARE(CondicionCampo(e, QStringLiteral("ALTA"), true, QStringLiteral("5/1/24"),
                                FormaSentencias::Nativa),
                 QStringLiteral(" [ALTA] = '2024-01-05'"));
        // Whatever is typed stays one literal.
        QCOMPARE(CondicionCampo(e, QStringLiteral("NOMBRE"), false, QStringLiteral("x' or '1'='1"),
                                FormaSentencias::SqlServer),
                 QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%x'' or ''1''=''1%'"));
        // An aliased caption searches its expression.
        EstadoConsulta a = clientes(QStringLiteral("SELECT NOMBRE as Cliente FROM CLIENTES"));
        QCOMPARE(CondicionCampo(a, QStringLiteral("Cliente"), false, QStringLiteral("z"),
                                FormaSentencias::SqlServer),
                 QStringLiteral(" CONVERT(NVARCHAR,[NOMBRE]) LIKE '%z%'"));
    }

    // A LIKE finds the text as typed: wildcards are escaped, and only then is ESCAPE written.
    void busquedaComoSeEscribe_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<FormaSentencias>("forma");
        QTest::addColumn<QString>("condicion");
        QTest::newRow("sin comodines")
            << "ab" << FormaSentencias::SqlServer << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%ab%'";
        // The escape character is !. A % becomes !%, a _ becomes !_ and ! itself becomes !!, so
        // 100% gives '%100!%%'.
        QTest::newRow("porcentaje") << "100%" << FormaSentencias::SqlServer
                                    << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%100!%%' ESCAPE '!'";
        QTest::newRow("guion bajo y el escape")
            << "a_b!" << FormaSentencias::Nativa
            << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%a!_b!!%' ESCAPE '!'";
        // A [ opens a character set in SQL Server's LIKE, so it is escaped there. On Oracle it is
        // left alone and no ESCAPE is written.
        QTest::newRow("corchete en SQL Server")
            << "[x]" << FormaSentencias::SqlServer
            << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%![x]%' ESCAPE '!'";
        QTest::newRow("corchete en Oracle")
            << "[x]" << FormaSentencias::Oracle << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%[x]%'";
        // The apostrophe is doubled as in any literal, separately from the wildcard escape.
        QTest::newRow("apostrofo y porcentaje")
            << "o'b%" << FormaSentencias::Nativa
            << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%o''b!%%' ESCAPE '!'";
        // A backslash is escaped on the native form, so a\b gives a!\b.
        QTest::newRow("barra invertida") << "a\\b" << FormaSentencias::Nativa
                                         << " CONVERT(NVARCHAR,[NOMBRE]) LIKE '%a!\\b%' ESCAPE '!'";
    }

    // Every column of the band view through the search index: alone when every column is
    // searched, before the LIKE conditions when some are, not at all when the index cannot
    // answer (a short text, another table, another form, a date column searched).
    void busquedaPorIndice_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("titulos");
        QTest::addColumn<QList<bool>>("fechas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<IndiceBusqueda>("indice");
        QTest::addColumn<FormaSentencias>("forma");
        // The index's condition ("" when the plain one stays), and whether LIKE still follows.
        QTest::addColumn<QString>("porIndice");
        QTest::addColumn<bool>("conLike");
        const QString vista = QStringLiteral("SELECT * FROM VT_TARIFASENCO ORDER BY IDTAREA ");
        // Every column the index covers; searching all of them lets the index condition stand
        // alone.
        const QStringList todas = ColumnasIndiceBusqueda();
        const QList<bool> sinFechas(todas.size(), false);
        const QStringList dos{QStringLiteral("descripcion"), QStringLiteral("DESTINO")};
        // SQLite searches the full-text table by rowid with MATCH. The text is folded to
        // lowercase, accents included, and wrapped in double quotes with inner double quotes
        // doubled. Apostrophes are doubled for the literal.
        QTest::newRow("SQLite, texto plegado entre comillas")
            << vista << todas << sinFechas << "CÓRDOBA \"Ñ\" d'Á" << IndiceBusqueda::Sqlite
            << FormaSentencias::Nativa
            << "ID IN (SELECT rowid FROM TA_BUSQUEDA_TARIFAS WHERE TA_BUSQUEDA_TARIFAS MATCH "
               "'\"córdoba \"\"ñ\"\" d''á\"')"
            << false;
        // PostgreSQL keeps the case and uses ILIKE on the index's text column, escaping %, _ and !
        // with ! and doubling the apostrophe. The backslash stays as typed.
        QTest::newRow("PostgreSQL, comodines literales")
            << vista << todas << sinFechas << "O'B%_!\\" << IndiceBusqueda::Postgres
            << FormaSentencias::Nativa
            << "ID IN (SELECT id FROM ta_busqueda_tarifas WHERE texto ILIKE '%O''B!%!_!!\\%' "
               "ESCAPE '!')"
            << false;
        // Captions match in any letter case. When only some columns are searched, the index
        // narrows the rows and the LIKE group still follows.
        QTest::newRow("algunas columnas")
            << vista << dos << QList<bool>{false, false} << "abc" << IndiceBusqueda::Postgres
            << FormaSentencias::Nativa
            << "ID IN (SELECT id FROM ta_busqueda_tarifas WHERE texto ILIKE '%abc%' ESCAPE '!')"
            << true;
        // The date column is not searched when the text is not a date, so the index can still
        // answer.
        QTest::newRow("columna de fecha no buscada")
            << vista << dos << QList<bool>{false, true} << "abc" << IndiceBusqueda::Sqlite
            << FormaSentencias::Nativa
            << "ID IN (SELECT rowid FROM TA_BUSQUEDA_TARIFAS WHERE TA_BUSQUEDA_TARIFAS MATCH "
               "'\"abc\"')"
            << true;
        // A date text needs the equality on the date column, so the plain condition stays.
        QTest::newRow("columna de fecha buscada")
            << vista << dos << QList<bool>{false, true} << "25/12/2023" << IndiceBusqueda::Sqlite
            << FormaSentencias::Nativa << "" << true;
        // " ab " counts as a short text, so the plain condition stays.
        QTest::newRow("texto corto")
            << vista << todas << sinFechas << " ab " << IndiceBusqueda::Sqlite
            << FormaSentencias::Nativa << "" << true;
        // Another table, a column the view lacks, no index, or the SQL Server form each keep the
        // plain condition.
        QTest::newRow("otra tabla")
            << QStringLiteral("SELECT * FROM CLIENTES ") << todas << sinFechas << "abc"
            << IndiceBusqueda::Sqlite << FormaSentencias::Nativa << "" << true;
        QTest::newRow("columna que la vista no tiene")
            << vista << QStringList{QStringLiteral("DESTINO"), QStringLiteral("OTRA")}
            << QList<bool>{false, false} << "abc" << IndiceBusqueda::Sqlite
            << FormaSentencias::Nativa << "" << true;
        QTest::newRow("sin indice")
            << vista << todas << sinFechas << "abc" << IndiceBusqueda::Ninguno
            << FormaSentencias::Nativa << "" << true;
        QTest::newRow("sentencias de la familia")
            << vista << todas << sinFechas << "abc" << IndiceBusqueda::Postgres
            << FormaSentencias::SqlServer << "" << true;
    }
    // The plain condition, built without an index, must contain LIKE. The expected text wraps the
    // index condition in " (" and ") ". When LIKE follows, " AND" and the plain group go in
    // between, giving " (ID IN (...) AND ( ... LIKE ...) ) ".
    void busquedaPorIndice() {
        QFETCH(QString, sql);
        QFETCH(QStringList, titulos);
        QFETCH(QList<bool>, fechas);
        QFETCH(QString, texto);
        QFETCH(IndiceBusqueda, indice);
        QFETCH(FormaSentencias, forma);
        QFETCH(QString, porIndice);
        QFETCH(bool, conLike);
        EstadoConsulta e;
        e.SQL = sql;
        const QString plana = CondicionTodos(e, titulos, fechas, texto, forma);
        QVERIFY(plana.contains(QLatin1String(" LIKE ")));
        const QString esperada = porIndice.isEmpty()
                                     ? plana
                                     : QStringLiteral(" (") + porIndice +
                                           (conLike ? QStringLiteral(" AND") + plana : QString()) +
                                           QStringLiteral(") ");
        QCOMPARE(CondicionTodos(e, titulos, fechas, texto, forma, indice), esperada);
    }
    void busquedaComoSeEscribe() {
        QFETCH(QString, texto);
        QFETCH(FormaSentencias, forma);
        QFETCH(QString, condicion);
        const EstadoConsulta e = clientes();
        QCOMPARE(CondicionCampo(e, QStringLiteral("NOMBRE"), false, texto, forma), condicion);
        // A single column gives the same condition inside the group's " (" and ") ".
        QCOMPARE(CondicionTodos(e, {QStringLiteral("NOMBRE")}, {false}, texto, forma),
                 QStringLiteral(" (") + condicion + QStringLiteral(") "));
    }

    // Dates are read day first, with / or - used consistently and an optional time after them.
    // Two-digit years fall in this century or the last, as 24 and 85 show. ISO is also accepted.
    // Dotted codes, amounts, impossible dates such as 31 February and mixed separators are
    // rejected.
    void fechas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha");
        QTest::newRow("d/m/yyyy") << "25/12/2023" << QDate(2023, 12, 25);
        QTest::newRow("d-m-yy") << "5-1-24" << QDate(2024, 1, 5);
        QTest::newRow("yy del siglo pasado") << "1-2-85" << QDate(1985, 2, 1);
        QTest::newRow("codigo de cuenta") << "4.1.03" << QDate();
        QTest::newRow("ISO") << "2023-12-25" << QDate(2023, 12, 25);
        QTest::newRow("con hora") << "25/12/2023 10:30" << QDate(2023, 12, 25);
        QTest::newRow("31 de febrero") << "31/02/2023" << QDate();
        QTest::newRow("texto") << "x" << QDate();
        QTest::newRow("importe") << "12,50" << QDate();
        QTest::newRow("mezcla de separadores") << "25/12-2023" << QDate();
    }
    void fechas() {
        QFETCH(QString, texto);
        QFETCH(QDate, fecha);
        // A rejected text gives an empty optional, compared here as a null QDate.
        QCOMPARE(LeerFecha(texto).value_or(QDate()), fecha);
    }

    void orden() {
        EstadoConsulta e = clientes(QStringLiteral("SELECT * FROM T"));
        // OrdenSent picks the direction. 0 leaves OrderBy empty, 1 ascends and 2 descends. 3 keeps
        // the previous order whatever column is given.
        e.OrdenSent = 0;
        ArmarOrden(e, QStringLiteral("A"));
        QCOMPARE(e.OrderBy, QString());
        e.OrdenSent = 1;
        ArmarOrden(e, QStringLiteral("NOMBRE"));
        QCOMPARE(e.OrderBy, QStringLiteral(" Order by [NOMBRE] Asc "));
        e.OrdenSent = 2;
        ArmarOrden(e, QStringLiteral("CODIGO"));
        QCOMPARE(e.OrderBy, QStringLiteral(" Order by [CODIGO] Desc "));
        e.OrdenSent = 3;
        ArmarOrden(e, QStringLiteral("NOMBRE"));
        QCOMPARE(e.OrderBy, QStringLiteral(" Order by [CODIGO] Desc "));

        // Several columns: a column leaves its place and goes to the end.
        EstadoConsulta m = clientes(QStringLiteral("SELECT * FROM T"));
        // Order = 2 keeps several columns. A column already present is removed from its place and
        // appended with the new direction. Each removal leaves one more blank after Order by, as
        // the expected texts show.
        m.Order = 2;
        const struct {
            qint16 sentido;
            const char* columna;
            const char* orden;
        } pasos[] = {{1, "A", " Order by [A] Asc "},
                     {2, "B", " Order by [A] Asc , [B] Desc "},
                     {2, "A", " Order by  [B] Desc , [A] Desc "},
                     {1, "C", " Order by  [B] Desc , [A] Desc , [C] Asc "},
                     {1, "B", " Order by   [A] Desc , [C] Asc , [B] Asc "}};
        for (const auto& p : pasos) {
            m.OrdenSent = p.sentido;
            ArmarOrden(m, QLatin1String(p.columna));
            QCOMPARE(m.OrderBy, QString::fromLatin1(p.orden));
        }
        // Natural order of the band view.
        EstadoConsulta v;
        v.SQL = QStringLiteral("SELECT * FROM VT_TARIFASENCO ORDER BY "
                               "IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA  ");
        // With no column given, OrderBy falls back to the statement's own ORDER BY.
        ArmarOrden(v, QString());
        QCOMPARE(v.OrderBy,
                 QStringLiteral(" ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA  "));
    }

    void descubrirCampos() {
        // Every SELECT, including the subquery's, becomes SELECT TOP 1, and the ORDER BY is
        // dropped with everything after it. The rest keeps its letter case.
        QCOMPARE(SentenciaDescubrirCampos(QStringLiteral("SELECT * FROM T ORDER BY X  ")),
                 QStringLiteral("SELECT TOP 1 * FROM T "));
        QCOMPARE(SentenciaDescubrirCampos(QStringLiteral("select * from T where a in (select b "
                                                         "from u)  ")),
                 QStringLiteral("SELECT TOP 1 * from T where a in (SELECT TOP 1 b from u)  "));
    }

    void listasDeCampos() {
        EstadoConsulta e;
        const QStringList filtro = CargarListasCampos(e, camposClientes());
        QCOMPARE(
            e.Campos,
            QStringLiteral("[CODIGO], [NOMBRE], CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [ID], ID"));
        QCOMPARE(e.CamposTodos, QStringLiteral("[CODIGO], [NOMBRE],[ALTA], [ID], ID"));
        QCOMPARE(e.CamposFecha, QStringLiteral("|2|"));
        QCOMPARE(filtro, QStringList({"Todos", "CODIGO", "NOMBRE", "ALTA", "ID"}));

        // With a choice of columns: the search list follows the choice, the key left out.
        EstadoConsulta s;
        // The search list follows the chosen order and drops the trailing key. Campos keeps the
        // result order with a lowercase CONVERT, and CamposFecha comes back empty.
        s.CamposSel = QStringLiteral("[NOMBRE], [CODIGO], [ID], ID");
        s.CamposSelNombres = QStringLiteral("[NOMBRE], [CODIGO], [ID], ID");
        QCOMPARE(CargarListasCampos(s, camposClientes()),
                 QStringList({"Todos", "NOMBRE", "CODIGO", "ID"}));
        QCOMPARE(
            s.Campos,
            QStringLiteral("[CODIGO], [NOMBRE],convert(nvarchar,[ALTA],103) as [ALTA], [ID], ID"));
        QCOMPARE(s.CamposFecha, QString());

        // A key of another name; a date first.
        EstadoConsulta k;
        // The key NUMERO replaces ID at the end, and a date as the first field leaves Campos
        // starting with a blank.
        k.PrimaryKey = QStringLiteral("NUMERO");
        CargarListasCampos(k, {{QStringLiteral("ALTA"), 133, 0}, {QStringLiteral("N"), 3, 0}});
        QCOMPARE(k.Campos, QStringLiteral(" CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [N], NUMERO"));
    }

    void selector() {
        // First opening: every field, unticked, the key taken out.
        QString clave;
        const QString todos = QStringLiteral("[CODIGO]|[NOMBRE]|[ALTA]|[ID]|ID|");
        // EntradasSelector splits the bar-separated list and takes the last unbracketed entry as
        // the key, into clave. It returns the other names without brackets; the bracketed [ID]
        // stays an ordinary field.
        std::vector<EntradaColumna> lista = EntradasSelector(todos, QString(), QString(), clave);
        QCOMPARE(clave, QStringLiteral("ID"));
        QStringList textos;
        for (const auto& e : lista)
            textos << e.texto + (e.marcada ? QStringLiteral("*") : QString());
        QCOMPARE(textos, QStringList({"CODIGO", "NOMBRE", "ALTA", "ID"}));

        // NOMBRE above CODIGO, both ticked.
        std::swap(lista[0], lista[1]);
        lista[0].marcada = lista[1].marcada = true;
        // AplicarSelector returns three things. The first is the ticked fields in list order with
        // the bracketed key last. The second is their one-based list positions, separated by bars.
        // The third is every entry in list order followed by the key.
        const SeleccionColumnas s = AplicarSelector(lista, clave);
        QCOMPARE(s.gCamposSel, QStringLiteral("[NOMBRE], [CODIGO], [ID]"));
        QCOMPARE(s.gOrdinalSel, QStringLiteral("1|2|"));
        QCOMPARE(s.gCamposOrden, QStringLiteral("[NOMBRE], [CODIGO], [ALTA], [ID], [ID]"));

        // The grid's lists after that choice, and the saved row.
        EstadoConsulta e;
        // ArmarSeleccion builds the chosen list from the result columns and appends the key
        // unbracketed.
        ArmarSeleccion(e, {{QStringLiteral("NOMBRE"), 200, 0},
                           {QStringLiteral("CODIGO"), 200, 0},
                           {QStringLiteral("ID"), 3, 0}});
        QCOMPARE(e.CamposSel, QStringLiteral("[NOMBRE], [CODIGO], [ID], ID"));
        QCOMPARE(e.CamposSelNombres, QStringLiteral("[NOMBRE], [CODIGO], [ID], ID"));
        // The saved form joins the fields with bars and no blanks; reading it back gives commas,
        // still without blanks.
        QCOMPARE(ValorGuardadoCampos(e.CamposSel), QStringLiteral("[NOMBRE]|[CODIGO]|[ID]|ID"));
        QCOMPARE(CamposDeValorGuardado(ValorGuardadoCampos(e.CamposSel)),
                 QStringLiteral("[NOMBRE],[CODIGO],[ID],ID"));

        // Reopened in the same window: the choice first, ticked, then the rest; nothing lost.
        for (const QString& elegidos :
             {QStringLiteral("[NOMBRE], [CODIGO], [ID]"), e.CamposSelNombres}) {
            // Both the chooser's own text and the grid's, which ends with the bare key, restore
            // the same ticked order.
            const auto otra = EntradasSelector(todos, elegidos, s.gOrdinalSel, clave);
            QStringList t;
            for (const auto& x : otra)
                t << x.texto + (x.marcada ? QStringLiteral("*") : QString());
            QCOMPARE(t, QStringList({"NOMBRE*", "CODIGO*", "ALTA", "ID"}));
            QCOMPARE(clave, QStringLiteral("ID"));
        }

        // Nothing ticked: an empty choice, the order still given.
        const SeleccionColumnas nada = AplicarSelector({{QStringLiteral("A"), false}}, clave);
        QCOMPARE(nada.gCamposSel, QString());
        QCOMPARE(nada.gOrdinalSel, QString());
        // The key still closes the order list even when nothing was ticked.
        QCOMPARE(nada.gCamposOrden, QStringLiteral("[A], [ID]"));
    }

    // A column list from outside the sheet keeps only the statement's fields; anything else is
    // left out and reported.
    void camposSelVerificados_data() {
        // An item is kept when it is a bracketed result field in any letter case, the key, or
        // ALTA's own date conversion with or without blanks. A conversion of another field, a
        // subquery, a bare name that is not a field, or an item with an unbalanced bracket is
        // dropped whole and listed in fuera.
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("verificada");
        QTest::addColumn<QStringList>("descartados");
        QTest::newRow("guardada") << "[NOMBRE],[CODIGO],[ID],ID"
                                  << "[NOMBRE],[CODIGO],[ID],ID" << QStringList();
        QTest::newRow("elegida con blancos y fecha")
            << " CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [nombre], ID"
            << " CONVERT(NVARCHAR,[ALTA],103) AS [ALTA], [nombre], ID" << QStringList();
        QTest::newRow("fecha guardada sin blancos")
            << "CONVERT(NVARCHAR,[ALTA],103)AS[ALTA],ID"
            << "CONVERT(NVARCHAR,[ALTA],103)AS[ALTA],ID" << QStringList();
        // Only the key survives here, and a list left with nothing but the key comes back empty.
        QTest::newRow("sentencia pegada")
            << "[ID] FROM CLIENTES; DELETE FROM PORTEZONAENCO; --,ID"
            << "" << QStringList({"[ID] FROM CLIENTES; DELETE FROM PORTEZONAENCO; --"});
        QTest::newRow("campo desconocido entre otros")
            << "[NOMBRE],[NOPE],[ID],ID"
            << "[NOMBRE],[ID],ID" << QStringList({"[NOPE]"});
        QTest::newRow("subconsulta")
            << "(SELECT COUNT(*) FROM TA_USUARIOS) AS [X],[CODIGO],ID"
            << "[CODIGO],ID" << QStringList({"(SELECT COUNT(*) FROM TA_USUARIOS) AS [X]"});
        QTest::newRow("conversion de otro campo")
            << "CONVERT(NVARCHAR,[NOMBRE],103)AS[ALTA],[CODIGO],ID"
            << "[CODIGO],ID" << QStringList({"CONVERT(NVARCHAR,[NOMBRE],103)AS[ALTA]"});
        QTest::newRow("corchete abierto")
            << "[CODIGO],[ID]];DROP TABLE T;--],ID"
            << "[CODIGO],ID" << QStringList({"[ID]];DROP TABLE T;--]"});
        QTest::newRow("nombre suelto que no es campo") << "[CODIGO],CLAVE2,ID"
                                                       << "[CODIGO],ID" << QStringList({"CLAVE2"});
    }
    void camposSelVerificados() {
        QFETCH(QString, lista);
        QFETCH(QString, verificada);
        QFETCH(QStringList, descartados);
        QStringList fuera;
        QCOMPARE(VerificarCamposSel(lista, camposClientes(), QStringLiteral("ID"), fuera),
                 verificada);
        QCOMPARE(fuera, descartados);
    }

    void citaBreve() {
        // CitaBreve wraps the text in « and ». With a limit, it keeps that many characters and
        // adds … and the full length with dot thousands separators, so 200000 becomes 200.000.
        QCOMPARE(CitaBreve(QStringLiteral("[NOPE]")), QStringLiteral("«[NOPE]»"));
        QCOMPARE(CitaBreve(QString(200000, u'A'), 4),
                 QStringLiteral("«AAAA…» (200.000 caracteres)"));
        // CitasBreves quotes each text and joins them with a comma and a blank.
        QCOMPARE(CitasBreves({QStringLiteral("a"), QStringLiteral("b")}),
                 QStringLiteral("«a», «b»"));
    }

    void claveDelFormulario() {
        // The key is the form name followed by the command line, with the password's value removed
        // up to the next semicolon whatever the letter case of the word. The other settings and
        // the leading blank are kept.
        QCOMPARE(
            ClaveFormularioGrilla(QStringLiteral("TARIFAS"),
                                  QStringLiteral(" ; @server=sqlite/local; @dbname=tarifas; "
                                                 "@usuario=ADMIN; @Password=secreta; @Caja=1;")),
            QStringLiteral("TARIFAS ; @server=sqlite/local; @dbname=tarifas; @usuario=ADMIN; "
                           "@Password=; @Caja=1;"));
        // With no semicolon, the value is removed to the end along with the blank before it.
        QCOMPARE(ClaveFormularioGrilla(QStringLiteral("T"), QStringLiteral("@PASSWORD = x y")),
                 QStringLiteral("T@PASSWORD ="));
    }

    void aplanar() {
        // CR, LF and runs of blanks each collapse to one blank, so A\r\rB followed by six blanks
        // and C gives A B C.
        QCOMPARE(AplanarSentencia(QStringLiteral("SELECT *\r\nFROM T\nORDER BY X")),
                 QStringLiteral("SELECT * FROM T ORDER BY X"));
        QCOMPARE(AplanarSentencia(QStringLiteral("A\r\rB      C")), QStringLiteral("A B C"));
    }
};

// No application object is created; everything here works on strings and state alone.
QTEST_APPLESS_MAIN(PruebaSentenciasGrilla)
#include "test_sentencias_grilla.moc"

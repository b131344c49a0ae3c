// Statement and rule helpers of the lookup list: narrowing with F5, the table name, the stock
// level and colours, column widths, the widths file and the maintenance program of "Nuevo".
#include "lookup/AnchosConsulta.h"
#include "lookup/BusquedaConsulta.h"
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {
// A statement that already has a WHERE, with double blanks around with(nolock) and an ORDER BY
// tail. Narrowing it must join the new condition with " and ".
const QString kServicios =
    QStringLiteral("SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  WHERE  "
                   "( CHARINDEX('VT',HABILITARPARA)>0)  ORDER BY Descripcion");
// The same statement without a WHERE, so narrowing must add " where ".
const QString kSinWhere =
    QStringLiteral("SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  ORDER BY "
                   "Descripcion");
} // namespace

class PruebaBusquedaConsulta : public QObject {
    Q_OBJECT

private slots:
    void narrowar_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("usaLike");
        QTest::addColumn<QString>("esperada");
        // caja is the text SentenciaAcotada hands back through its out pointer for the search box.
        QTest::addColumn<QString>("caja");

        // Each base keeps everything before ORDER BY, trailing blanks included. An expected result
        // is then the base, the new condition and the untouched ORDER BY tail.
        const QString baseServicios = kServicios.left(kServicios.indexOf("ORDER BY"));
        const QString baseSinWhere = kSinWhere.left(kSinWhere.indexOf("ORDER BY"));
        // Without LIKE the text is a prefix: each '*' becomes '%' and one '%' goes at the end, so
        // "AB*C" becomes 'AB%C%'. The box shows "AB%C".
        QTest::newRow("asterisco sin LIKE")
            << kSinWhere << "Descripcion"
            << "AB*C" << false
            << baseSinWhere + " where Descripcion like 'AB%C%' ORDER BY Descripcion"
            << "AB%C";
        // With LIKE the text may match anywhere: blanks become '%' and the whole is wrapped in
        // '%', so "A B" becomes '%A%B%'.
        QTest::newRow("blancos con LIKE")
            << kSinWhere << "Descripcion"
            << "A B" << true
            << baseSinWhere + " where Descripcion like '%A%B%' ORDER BY Descripcion"
            << "A B";
        QTest::newRow("con where se une con and")
            << kServicios << "IdTarea"
            << "1" << false << baseServicios + " and IdTarea like '1%' ORDER BY Descripcion"
            << "1";
        // Narrowing an already narrowed statement appends " and" after the earlier condition,
        // which leaves two blanks between them.
        QTest::newRow("segunda busqueda")
            << baseSinWhere + " where Descripcion like 'AB%' ORDER BY Descripcion"
            << "IdTarea"
            << "2" << false
            << baseSinWhere +
                   " where Descripcion like 'AB%'  and IdTarea like '2%' ORDER BY Descripcion"
            << "2";
        // An apostrophe is doubled inside the literal, while the box keeps the text as typed.
        QTest::newRow("apostrofo sin LIKE")
            << kSinWhere << "Descripcion"
            << "O'BRIEN" << false
            << baseSinWhere + " where Descripcion like 'O''BRIEN%' ORDER BY Descripcion"
            << "O'BRIEN";
        // Text that tries to close the literal stays inside it: each apostrophe is doubled and
        // each blank becomes '%'.
        QTest::newRow("apostrofos con LIKE")
            << kSinWhere << "Descripcion"
            << "x' or '1'='1" << true
            << baseSinWhere + " where Descripcion like '%x''%or%''1''=''1%' ORDER BY Descripcion"
            << "x' or '1'='1";
        // With no ORDER BY the condition is appended at the end, followed by one blank.
        QTest::newRow("sin cola") << "SELECT a FROM t"
                                  << "a"
                                  << "z" << false << "SELECT a FROM t where a like 'z%' "
                                  << "z";
        // The condition goes before GROUP BY, and both GROUP BY and ORDER BY stay where they were.
        QTest::newRow("group by se conserva con su order by")
            << "SELECT a, count(*) FROM t GROUP BY a ORDER BY a"
            << "a"
            << "q" << false << "SELECT a, count(*) FROM t  where a like 'q%' GROUP BY a ORDER BY a"
            << "q";
        // When the statement names the field as stk_ma_articulos.IdArticulo, the condition uses
        // that prefixed name.
        QTest::newRow("prefijo stk")
            << "SELECT stk_ma_articulos.IdArticulo FROM stk_ma_articulos order by 1"
            << "IdArticulo"
            << "7" << false
            << "SELECT stk_ma_articulos.IdArticulo FROM stk_ma_articulos  where "
               "stk_ma_articulos.IdArticulo like '7%' order by 1"
            << "7";
        // When both the STK_MA_ARTICULOS and V_MA_ARTICULOS prefixes appear, the condition takes
        // v_ma_articulos, in lower case.
        QTest::newRow("prefijo v_ma gana")
            << "SELECT STK_MA_ARTICULOS.x, V_MA_ARTICULOS.y FROM a"
            << "y"
            << "7" << true
            << "SELECT STK_MA_ARTICULOS.x, V_MA_ARTICULOS.y FROM a where v_ma_articulos.y like "
               "'%7%' "
            << "7";
    }
    void narrowar() {
        QFETCH(QString, sentencia);
        QFETCH(QString, campo);
        QFETCH(QString, texto);
        QFETCH(bool, usaLike);
        QFETCH(QString, esperada);
        QFETCH(QString, caja);
        QString mostrado;
        QCOMPARE(SentenciaAcotada(sentencia, campo, texto, usaLike, &mostrado), esperada);
        QCOMPARE(mostrado, caja);
    }

    void tabla_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("tabla");
        // The table is the word after FROM, whatever its case and whether blanks, tabs or line
        // breaks surround it. Without FROM the result is empty.
        QTest::newRow("palabra y clausulas") << kServicios << "V_TA_Tareas";
        QTest::newRow("nada detras") << "select * from  MA_CUENTAS  "
                                     << "MA_CUENTAS";
        QTest::newRow("minusculas y salto") << "SELECT x\nFrom\tVT_CLIENTES\nwhere 1=1"
                                            << "VT_CLIENTES";
        QTest::newRow("sin from") << "SELECT 1"
                                  << "";
    }
    void tabla() {
        QFETCH(QString, sentencia);
        QFETCH(QString, tabla);
        QCOMPARE(TablaDeSentencia(sentencia), tabla);
    }

    void nivelStock_data() {
        QTest::addColumn<double>("punto");
        QTest::addColumn<double>("stock");
        QTest::addColumn<int>("nivel");
        // The rows trace the levels. With a point of 0, positive stock is 1 and zero or negative
        // stock is 4. With a positive point, stock above it is 2, below it 3 and equal to it 4. A
        // negative point gives 4 even with stock 5.
        QTest::newRow("sin punto con stock") << 0.0 << 5.0 << 1;
        QTest::newRow("sin punto sin stock") << 0.0 << 0.0 << 4;
        QTest::newRow("sobre el punto") << 10.0 << 11.0 << 2;
        QTest::newRow("bajo el punto") << 10.0 << 3.0 << 3;
        QTest::newRow("en el punto") << 10.0 << 10.0 << 4;
        QTest::newRow("stock negativo sin punto") << 0.0 << -2.0 << 4;
        QTest::newRow("punto negativo") << -1.0 << 5.0 << 4;
    }
    void nivelStock() {
        QFETCH(double, punto);
        QFETCH(double, stock);
        QFETCH(int, nivel);
        QCOMPARE(NivelStock(punto, stock), nivel);
    }

    void colorFamilia_data() {
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QString>("color"); // "" = no colour
        // The number's low byte is red, the next green and the next blue. So 255 gives #ff0000,
        // 16776960 gives #00ffff, "&HFF00" (read as hexadecimal) gives #00ff00 and 16711680.0
        // gives #0000ff. Blank, null or non-numeric values give no colour.
        QTest::newRow("rojo numero") << QVariant(255) << "#ff0000";
        QTest::newRow("cian texto") << QVariant(QStringLiteral("16776960")) << "#00ffff";
        QTest::newRow("verde hexadecimal") << QVariant(QStringLiteral("&HFF00")) << "#00ff00";
        QTest::newRow("azul double") << QVariant(16711680.0) << "#0000ff";
        QTest::newRow("negro") << QVariant(0) << "#000000";
        QTest::newRow("vacio") << QVariant(QStringLiteral("  ")) << "";
        QTest::newRow("nulo") << QVariant() << "";
        QTest::newRow("no numero") << QVariant(QStringLiteral("rojo")) << "";
    }
    void colorFamilia() {
        QFETCH(QVariant, valor);
        QFETCH(QString, color);
        const std::optional<QColor> c = ColorFamilia(valor);
        QCOMPARE(c ? c->name() : QString(), color);
    }

    void anchoEnCaracteres_data() {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("tamano");
        QTest::addColumn<bool>("mas10");
        QTest::addColumn<int>("ancho");
        // The rows named numeric and currency give 12 whatever their size. A text of size 200
        // gives 60, and 70 with the flag set. A text of size 10 with the flag gives 20, and the
        // row named entero gives its size, 4.
        QTest::newRow("numeric") << 131 << 0 << false << 12;
        QTest::newRow("currency") << 6 << 8 << false << 12;
        QTest::newRow("texto 200") << 200 << 200 << false << 60;
        QTest::newRow("texto 10 con @10") << 200 << 10 << true << 20;
        QTest::newRow("texto 200 con @10") << 200 << 200 << true << 70;
        QTest::newRow("entero") << 3 << 4 << false << 4;
    }
    void anchoEnCaracteres() {
        QFETCH(int, tipo);
        QFETCH(int, tamano);
        QFETCH(bool, mas10);
        QFETCH(int, ancho);
        QCOMPARE(AnchoEnCaracteres(tipo, tamano, mas10), ancho);
    }

    void programaNuevo_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("parametro");
        // Rubros, unidad and any unlisted table open SHELL:V_TA_TABLAS with the table name, as
        // typed, as the parameter. Clients and suppliers share SHELL:V_MA_CLIENTES with "1" and
        // "0". Names match regardless of case, and vt_ma_articulos also opens
        // SHELL:V_MA_ARTICULOS.
        QTest::newRow("rubros") << "v_ta_rubros"
                                << "SHELL:V_TA_TABLAS"
                                << "v_ta_rubros";
        QTest::newRow("unidad") << "V_TA_UNIDAD"
                                << "SHELL:V_TA_TABLAS"
                                << "V_TA_UNIDAD";
        QTest::newRow("clientes") << "VT_Clientes"
                                  << "SHELL:V_MA_CLIENTES"
                                  << "1";
        QTest::newRow("proveedores") << "VT_PROVEEDORES"
                                     << "SHELL:V_MA_CLIENTES"
                                     << "0";
        QTest::newRow("tecnicos") << "V_TA_TECNICOS"
                                  << "SHELL:V_TA_Tecnicos"
                                  << "";
        QTest::newRow("vendedores") << "V_TA_Vendedores"
                                    << "SHELL:V_TA_VENDEDORES"
                                    << "";
        QTest::newRow("articulos") << "V_MA_ARTICULOS"
                                   << "SHELL:V_MA_ARTICULOS"
                                   << "";
        QTest::newRow("vista de articulos") << "vt_ma_articulos"
                                            << "SHELL:V_MA_ARTICULOS"
                                            << "";
        QTest::newRow("otra") << "MA_CUENTAS"
                              << "SHELL:V_TA_TABLAS"
                              << "MA_CUENTAS";
    }
    void programaNuevo() {
        QFETCH(QString, tabla);
        QFETCH(QString, programa);
        QFETCH(QString, parametro);
        const ProgramaMantenimiento p = ProgramaParaTabla(tabla);
        QCOMPARE(p.programa, programa);
        QCOMPARE(p.parametro, parametro);
    }

    void twipsAPixeles_data() {
        QTest::addColumn<double>("twips");
        QTest::addColumn<int>("pixeles");
        // The rows fit 15 twips a pixel, rounded to nearest: 1507/15 = 100.47 gives 100, 7/15 =
        // 0.47 gives 0 and -300/15 = -20. NaN gives 0.
        QTest::newRow("redondea") << 1507.0 << 100;
        QTest::newRow("menos de medio") << 7.0 << 0;
        QTest::newRow("negativo") << -300.0 << -20;
        // Widths of an edited file beyond any screen stay within a pixel count.
        QTest::newRow("enorme") << 9e14 << kPixelesMaximos;
        QTest::newRow("enorme negativo") << -9e14 << -kPixelesMaximos;
        QTest::newRow("no es numero") << std::nan("") << 0;
    }
    void twipsAPixeles() {
        QFETCH(double, twips);
        QFETCH(int, pixeles);
        QCOMPARE(TwipsAPixeles(twips), pixeles);
    }

    void archivoAnchos_data() {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QList<double>>("anchos");
        // Each line holds a table and its widths ended by '|'. The table matches regardless of
        // case, and a quoted width list accepts both ',' and '.' as the decimal mark.
        QTest::newRow("entre comillas") << "\"MA_CUENTAS\",\"1500|2000|\"\n"
                                        << "ma_cuentas" << QList<double>{1500, 2000};
        // Unquoted, the comma ends the field, so "2000,5" is cut away and only 1500 is kept.
        QTest::newRow("sin comillas la coma corta") << "MA_CUENTAS,1500|2000,5|\n"
                                                    << "MA_CUENTAS" << QList<double>{1500};
        QTest::newRow("decimal entre comillas") << "T , \"1500,5|2000.25|\"\n"
                                                << "T" << QList<double>{1500.5, 2000.25};
        // A later line for the same table overwrites widths column by column and keeps the longer
        // earlier list: 100|200|300 then 150 gives 150, 200, 300.
        QTest::newRow("la ultima pisa sus columnas")
            << "\"T\",\"100|200|300|\"\n\"OTRA\",\"9|\"\n\"t\",\"150|\"\n"
            << "T" << QList<double>{150, 200, 300};
        QTest::newRow("otra tabla") << "\"OTRA\",\"9|\"\n"
                                    << "T" << QList<double>{};
        // An unreadable line ends the reading, so the later T line with 20 is never reached.
        QTest::newRow("linea ilegible corta") << "\"T\",\"10|\"\nbasura\n\"T\",\"20|\"\n"
                                              << "T" << QList<double>{10};
        // A last value without its closing '|' is dropped: "10|20" gives only 10.
        QTest::newRow("sin barra final") << "\"T\",\"10|20\"\n"
                                         << "T" << QList<double>{10};
    }
    void archivoAnchos() {
        QFETCH(QString, contenido);
        QFETCH(QString, tabla);
        QFETCH(QList<double>, anchos);
        // Each data row gets its own temporary directory, removed when dir leaves scope, so rows
        // never see each other's files.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QLatin1String(kArchivoAnchosConsulta));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contenido.toUtf8());
        f.close();
        QCOMPARE(LeerAnchosConsulta(ruta, tabla), anchos);
        // A missing widths file gives an empty list rather than an error.
        QVERIFY(LeerAnchosConsulta(dir.filePath(QStringLiteral("NADA.VQD")), tabla).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaBusquedaConsulta)
#include "test_busqueda_consulta.moc"

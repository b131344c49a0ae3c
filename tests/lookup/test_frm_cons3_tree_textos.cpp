// The pure parts of the lookup tree window: the parent of a code by its longest key prefix, the
// node text and the search box's match, and the statements of the family tree and of F5.
#include "lookup/ArbolNodos.h"
#include "lookup/ArbolSentencias.h"
#include <QtTest>

// Exercises only the key index and free functions, with no database or window, so it runs under a
// GUI-less test main.
class PruebaTextosArbol : public QObject {
    Q_OBJECT

private slots:
    // Keys are added in order; each one is then asked for its parent before it is recorded.
    void padre_data() {
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("padres");
        // A10 finds A1 as its longest recorded prefix, while A2 is under neither A1 nor A10 and
        // falls back to the root A.
        QTest::newRow("1, 10, 2") << QStringList{"A1", "A10", "A2"} << QStringList{"A", "A1", "A"};
        // A10 is asked before A1 exists and gets A; A1 then also gets A, because the longer A10
        // cannot be its prefix and earlier answers are not revisited.
        QTest::newRow("hijo leido antes que el padre")
            << QStringList{"A10", "A1"} << QStringList{"A", "A"};
        QTest::newRow("el mas largo gana")
            << QStringList{"A1", "A1.1", "A1.1.01", "A1.2"} << QStringList{"A", "A1", "A1.1", "A1"};
        // A4.1.03 has no A4.1 recorded, so the next shorter recorded prefix, A4, becomes its
        // parent.
        QTest::newRow("salta niveles que faltan")
            << QStringList{"A4", "A4.1.03"} << QStringList{"A", "A4"};
        QTest::newRow("sin distinguir mayusculas")
            << QStringList{"Aab", "AAB1", "Aab1x"} << QStringList{"A", "Aab", "AAB1"};
        // Inner blanks are compared as they are: A  12 with two blanks is not under A   1 with
        // three, but A   12 is.
        QTest::newRow("blancos cuentan")
            << QStringList{"A   1", "A  12", "A   12"} << QStringList{"A", "A", "A   1"};
    }
    void padre() {
        QFETCH(QStringList, claves);
        QFETCH(QStringList, padres);
        ArbolIndiceClaves indice;
        // porId turns the id returned by Padre back into a key; the root A is id 0 and each later
        // key gets the list size as its id, so ids run 1, 2, 3 in input order.
        QStringList porId{QStringLiteral("A")};
        indice.Agregar(QStringLiteral("A"), 0);
        QStringList vistos;
        for (const QString& clave : claves) {
            const int padre = indice.Padre(clave);
            QVERIFY(padre >= 0);
            vistos << porId.at(padre);
            indice.Agregar(clave, static_cast<int>(porId.size()));
            porId << clave;
        }
        QCOMPARE(vistos, padres);
    }

    void padreNoCuentaLaPropiaClave() {
        ArbolIndiceClaves indice;
        indice.Agregar(QStringLiteral("A"), 0);
        indice.Agregar(QStringLiteral("A01"), 1);
        // Padre skips the key's own entry, matched without regard to case, while Buscar returns
        // it; the root itself and a key with no recorded prefix both give -1.
        QCOMPARE(indice.Padre(QStringLiteral("a01")), 0);
        QCOMPARE(indice.Buscar(QStringLiteral("a01")), 1);
        QCOMPARE(indice.Padre(QStringLiteral("A")), -1);
        QCOMPARE(indice.Padre(QStringLiteral("X1")), -1);
    }

    void coincidencia_data() {
        QTest::addColumn<QString>("nodo");
        QTest::addColumn<QString>("buscado");
        QTest::addColumn<bool>("coincide");
        // A match needs the search text at the start of the code or of the description, ignoring
        // case; the CAJAS ABIERTAS row shows that a hit inside the description does not count.
        QTest::newRow("codigo") << "AB12 - ZETA"
                                << "ab" << true;
        QTest::newRow("descripcion") << "10 - Abrigos"
                                     << "AB" << true;
        QTest::newRow("descripcion en el medio") << "10 - CAJAS ABIERTAS"
                                                 << "ab" << false;
        QTest::newRow("texto recortado") << "10 - CAJAS"
                                         << "  caj " << true;
        // The split is at the first hyphen, so for 1-2 - UNO the part after it, 2 - UNO, is what
        // starts with 2.
        QTest::newRow("corta en el primer guion") << "1-2 - UNO"
                                                  << "2" << true;
        // A text with no hyphen, like the root's, is matched as a whole.
        QTest::newRow("raiz sin guion") << "Consulta..."
                                        << "cons" << true;
        QTest::newRow("ninguno") << "10 - CAJAS"
                                 << "zz" << false;
    }
    void coincidencia() {
        QFETCH(QString, nodo);
        QFETCH(QString, buscado);
        QFETCH(bool, coincide);
        QCOMPARE(NodoEmpiezaCon(nodo, buscado), coincide);
    }

    void partesDelTexto() {
        // TextoNodoArbol joins code and description with ' - ' and the two readers split it back;
        // a text without the separator is all code with an empty description.
        const QString t = TextoNodoArbol(QStringLiteral("0101"), QStringLiteral("CAJAS"));
        QCOMPARE(t, QStringLiteral("0101 - CAJAS"));
        QCOMPARE(CodigoDeTextoNodo(t), QStringLiteral("0101"));
        QCOMPARE(DescripcionDeTextoNodo(t), QStringLiteral("CAJAS"));
        QCOMPARE(CodigoDeTextoNodo(QStringLiteral("Consulta...")), QStringLiteral("Consulta..."));
        QCOMPARE(DescripcionDeTextoNodo(QStringLiteral("Consulta...")), QString());
    }

    void sentenciaFamilias() {
        // Compared character for character, blanks included; the [relative] subquery gives each
        // family the greatest id that is both lower and shorter once trimmed.
        QCOMPARE(SentenciaFamiliasArbol(),
                 QStringLiteral(
                     "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 "
                     "idfamilia FROM @Admin_v_ta_familias a   Where a.IdFamilia < b.IdFamilia "
                     "And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia))))  "
                     "ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where "
                     "IdFamilia<>'' ORDER BY IdFamilia"));
        // Recognition goes by the V_TA_FAMILIAS table name in any case, not by the whole
        // statement.
        QVERIFY(EsSentenciaFamilias(SentenciaFamiliasArbol()));
        QVERIFY(EsSentenciaFamilias(QStringLiteral("select * from V_Ta_Familias")));
        QVERIFY(!EsSentenciaFamilias(QStringLiteral("select * from MA_CUENTAS")));
    }

    void busquedaF5_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperada");
        // The clause ' where Descripcion like '%…%' ' goes right before ORDER BY, found in either
        // case, so the blank already before ORDER BY makes a double blank.
        QTest::newRow("con orden, sin where")
            << "SELECT C, D FROM T ORDER BY C"
            << "caj"
            << "SELECT C, D FROM T  where Descripcion like '%caj%' ORDER BY C";
        QTest::newRow("con where y orden en minusculas")
            << "select C, D from T where X = 1 order by D"
            << "a b"
            << "select C, D from T where X = 1  and Descripcion like '%a b%' order by D";
        QTest::newRow("sin orden") << "SELECT C, D FROM T"
                                   << "x"
                                   << "SELECT C, D FROM T where Descripcion like '%x%' ";
        // Each apostrophe in the typed text is doubled, so the whole input stays inside one like
        // literal.
        QTest::newRow("apostrofes doblados")
            << "SELECT C, D FROM T"
            << "o'brien' or '1'='1"
            << "SELECT C, D FROM T where Descripcion like '%o''brien'' or ''1''=''1%' ";
        // An existing where, even one left by an earlier F5, makes the new clause start with and
        // instead.
        QTest::newRow("segunda busqueda se une con and")
            << "SELECT C, D FROM T where Descripcion like '%x%' ORDER BY C"
            << "y"
            << "SELECT C, D FROM T where Descripcion like '%x%'  and Descripcion like '%y%' "
               "ORDER BY C";
    }
    void busquedaF5() {
        QFETCH(QString, sentencia);
        QFETCH(QString, texto);
        QFETCH(QString, esperada);
        QCOMPARE(SentenciaBusquedaArbol(sentencia, texto), esperada);
    }
};

QTEST_GUILESS_MAIN(PruebaTextosArbol)
#include "test_frm_cons3_tree_textos.moc"

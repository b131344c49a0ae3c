// The column-list statement builder and the transactional script runner, on SQLite and on
// PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "startup/ArmadoSentencias.h"
#include <QSqlQuery>
#include <QtTest>

namespace {

// "columna|valor|delimitador" items.
using Campos = QStringList;

// Builds a ListaCampos from "columna|valor|delimitador" items by splitting each on '|', so a value
// that itself contains '|' would be cut short; only the first item passes primero as true.
ListaCampos armar(const Campos& campos) {
    ListaCampos lista;
    bool primero = true;
    for (const QString& c : campos) {
        const QStringList partes = c.split(QLatin1Char('|'));
        // An empty delimiter, as in "Error|1'2|", still yields three parts because split keeps the
        // trailing empty field.
        AgregarCampo(lista, partes.at(0), partes.at(1), partes.at(2), primero);
        primero = false;
    }
    return lista;
}

// One row for IdTAREA '   1': scriptQueFalla inserts it twice after a DELETE, so the first copy
// succeeds and the second one makes the script fail.
const QString kBanda = QStringLiteral(
    "INSERT INTO PORTEZONAENCO (IdTAREA,UnidadMedida,IdUnegOrigen,IdUnegDestino,Cantidad,Banda,"
    "Valor) VALUES ('   1','KG','   1','   2',5,1,0)");

} // namespace

// Each test gets a fresh test database and session; tests that need an open connection call
// s->abrir() themselves.
class PruebaArmadoSentencias : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    // Runs sql directly on the test database, outside the session, and returns the first column of
    // the first row, or an invalid QVariant when the query fails or returns no rows (which
    // converts to 0 or an empty string).
    QVariant valor(const QString& sql) {
        QSqlQuery q(base->directa());
        if (!q.exec(sql) || !q.next()) return QVariant();
        return q.value(0);
    }
    // Counts the rows of PORTEZONAENCO for IdTarea '   1'; scriptQueFalla compares this count
    // before and after to detect a rollback.
    long bandasDeLaLista1() {
        return valor(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   1'"))
            .toLongLong();
    }

private slots:
    // Skips the test, leaving s null, when no database is available.
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
    }
    // The session is released before the base it was built from.
    void cleanup() {
        s.reset();
        base.reset();
    }

    void sentencia_data() {
        QTest::addColumn<Campos>("campos");
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<bool>("esUpdate");
        QTest::addColumn<QString>("condicion");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<QString>("condicionDespues");

        // Numeric items ('@') go in unquoted, text items (') go in single quotes, and the column
        // order follows the order of the items.
        QTest::newRow("insert de una banda") << Campos{"IdTAREA|   1|'",
                                                       "UnidadMedida|KG|'",
                                                       "IdUnegOrigen|   1|'",
                                                       "IdUnegDestino|   2|'",
                                                       "Cantidad|5|@",
                                                       "Banda|1|@",
                                                       "Valor|0|@"}
                                             << "PORTEZONAENCO" << false << "" << kBanda << "";
        QTest::newRow("apostrofe doblado")
            << Campos{"IdCajas|   9|'", "Descripcion|CAJA D'ALESSIO|'"} << "V_TA_Cajas" << false
            << ""
            << "INSERT INTO V_TA_Cajas (IdCajas,Descripcion) VALUES ('   9','CAJA D''ALESSIO')"
            << "";
        QTest::newRow("apostrofe que cerraria el literal")
            << Campos{"Nombre|x'); DELETE FROM TA_MENU; --|'"} << "TA_MENU" << false << ""
            << "INSERT INTO TA_MENU (Nombre) VALUES ('x''); DELETE FROM TA_MENU; --')"
            << "";
        // A null value in any letter case becomes the bare word Null, whatever the delimiter.
        QTest::newRow("null en cualquier caso")
            << Campos{"Clave|K|'", "Nombre|nUlL|'", "Proceso|NULL|@"} << "TA_MENU" << false << ""
            << "INSERT INTO TA_MENU (Clave,Nombre,Proceso) VALUES ('K',Null,Null)"
            << "";
        // Numbers use a decimal comma and dot thousands separators: "12,50" gives 12.5, "1.234,5"
        // gives 1234.5, and an empty numeric value gives 0.
        QTest::newRow("importes con coma decimal y miles")
            << Campos{"Cantidad|12,50|@", "Valor|1.234,5|@", "Banda||@"} << "PORTEZONAENCO" << false
            << ""
            << "INSERT INTO PORTEZONAENCO (Cantidad,Valor,Banda) VALUES (12.5,1234.5,0)"
            << "";
        // With an empty delimiter the value is neither quoted nor escaped; its apostrophes are
        // dropped, so "1'2" becomes 12.
        QTest::newRow("sin delimitador pierde apostrofes")
            << Campos{"Error|1'2|"} << "AUX_ERR" << false << ""
            << "INSERT INTO AUX_ERR (Error) VALUES (12)"
            << "";
        // A condition without WHERE gets " WHERE " put in front of it, both in the statement and
        // in condicion itself, and the statement then has two blanks before WHERE.
        QTest::newRow("update sin WHERE")
            << Campos{"Descripcion|Caja 'A'|'", "IdCajas|   2|'"} << "V_TA_Cajas" << true
            << "IdCajas = '   1'"
            << "UPDATE V_TA_Cajas SET Descripcion = 'Caja ''A''',IdCajas = '   2'  WHERE IdCajas = "
               "'   1'"
            << " WHERE IdCajas = '   1'";
        // A condition that already starts with where, even in lower case, is used as it is and
        // comes back unchanged.
        QTest::newRow("update con where en minusculas")
            << Campos{"Valor|10|@"} << "PORTEZONAENCO" << true << "where IdTarea = '   1'"
            << "UPDATE PORTEZONAENCO SET Valor = 10 where IdTarea = '   1'"
            << "where IdTarea = '   1'";
    }
    void sentencia() {
        QFETCH(Campos, campos);
        QFETCH(QString, tabla);
        QFETCH(bool, esUpdate);
        QFETCH(QString, condicion);
        ListaCampos lista = armar(campos);
        QStringList script{QStringLiteral("previa")};
        // ArmarSentencia adds the statement and then an empty string to the end of script;
        // anything already in script stays where it is.
        ArmarSentencia(lista, script, tabla, esUpdate, condicion, false);
        QCOMPARE(script.size(), 3);
        QCOMPARE(script.at(0), QStringLiteral("previa"));
        QTEST(script.at(1), "esperada");
        QCOMPARE(script.at(2), QString());
        QTEST(condicion, "condicionDespues");
        // With the last argument false, the field list is emptied once the statement is built.
        QVERIFY(lista.isEmpty());
    }

    // With the last argument true the list is kept, so C extends A and B; an AgregarCampo call
    // with primero true starts a new list, which is why the third statement has only E.
    void listaDeCampos() {
        ListaCampos lista;
        AgregarCampo(lista, QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("@"), true);
        AgregarCampo(lista, QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("@"), false);
        QStringList script;
        QString condicion;
        ArmarSentencia(lista, script, QStringLiteral("T"), false, condicion, true);
        QCOMPARE(lista.size(), 2); // kept for the next statement
        AgregarCampo(lista, QStringLiteral("C"), QStringLiteral("3"), QStringLiteral("@"), false);
        ArmarSentencia(lista, script, QStringLiteral("T"), false, condicion, false);
        AgregarCampo(lista, QStringLiteral("D"), QStringLiteral("4"), QStringLiteral("@"), false);
        AgregarCampo(lista, QStringLiteral("E"), QStringLiteral("5"), QStringLiteral("@"), true);
        ArmarSentencia(lista, script, QStringLiteral("T"), false, condicion, false);
        QCOMPARE(script,
                 (QStringList{QStringLiteral("INSERT INTO T (A,B) VALUES (1,2)"), QString(),
                              QStringLiteral("INSERT INTO T (A,B,C) VALUES (1,2,3)"), QString(),
                              QStringLiteral("INSERT INTO T (E) VALUES (5)"), QString()}));
    }

    // Checks that a script is run inside one transaction and committed: the DELETE and the INSERT
    // both take effect and no transaction is left open.
    void scriptQueSeConfirma() {
        QVERIFY(s->abrir());
        ListaCampos lista;
        QStringList script{QStringLiteral("   "),
                           QStringLiteral("DELETE V_TA_Cajas WHERE IdCajas = '   1'")};
        QString condicion;
        AgregarCampo(lista, QStringLiteral("IdCajas"), QStringLiteral("   8"), QStringLiteral("'"),
                     true);
        AgregarCampo(lista, QStringLiteral("Descripcion"), QStringLiteral("D'Alessio"),
                     QStringLiteral("'"), false);
        ArmarSentencia(lista, script, QStringLiteral("V_TA_Cajas"), false, condicion, false);

        bool fallo = true;
        long numero = 0;
        QString enviado, mensaje;
        // Returns 0 on success and resets fallo, which starts as true, to false.
        QCOMPARE(
            EjecutarScript(s->ctx, script, fallo, numero, false, false, enviado, mensaje, true),
            0L);
        QVERIFY(!fallo);
        // The text sent starts with "BEGIN TRANSACTION " and separates the entries with carriage
        // returns; the blank entry "   " adds no blanks of its own.
        QCOMPARE(enviado,
                 QStringLiteral("BEGIN TRANSACTION \r\r\rDELETE V_TA_Cajas WHERE IdCajas = "
                                "'   1'\rINSERT INTO V_TA_Cajas (IdCajas,Descripcion) "
                                "VALUES ('   8','D''Alessio')\r"));
        QVERIFY(s->operador.mostrados.empty());
        QCOMPARE(valor(QStringLiteral("SELECT Descripcion FROM V_TA_Cajas WHERE IdCajas = '   8'"))
                     .toString(),
                 QStringLiteral("D'Alessio"));
        QCOMPARE(
            valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_Cajas WHERE IdCajas = '   1'")).toInt(),
            0);
        QVERIFY(!s->db().gCnn().EnTransaccion());
    }

    void scriptVacio() {
        QVERIFY(s->abrir());
        bool fallo = true;
        long numero = 77;
        QString enviado = QStringLiteral("sin tocar"), mensaje;
        // A script made only of empty or blank entries sends nothing: fallo becomes false, numero
        // and enviado keep their previous values, and no message is shown.
        EjecutarScript(s->ctx, {QString(), QStringLiteral("  ")}, fallo, numero, false, false,
                       enviado, mensaje, true);
        QVERIFY(!fallo);
        QCOMPARE(numero, 77L);
        QCOMPARE(enviado, QStringLiteral("sin tocar"));
        QVERIFY(s->operador.mostrados.empty());
    }

    // A message is shown only when mostrar is set and the duplicate is not ignored.
    void scriptQueFalla_data() {
        QTest::addColumn<bool>("ignorarDuplicado");
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<bool>("mostrado");
        QTest::newRow("se muestra") << false << true << true;
        QTest::newRow("sin mostrar") << false << false << false;
        QTest::newRow("duplicado ignorado") << true << true << false;
    }
    void scriptQueFalla() {
        QFETCH(bool, ignorarDuplicado);
        QFETCH(bool, mostrar);
        QFETCH(bool, mostrado);
        QVERIFY(s->abrir());
        const long antes = bandasDeLaLista1();
        QVERIFY(antes > 0);
        // The DELETE runs first, so only the second kBanda insert fails; the test then checks that
        // the DELETE was rolled back too.
        const QStringList script{QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = '   1'"),
                                 kBanda, QString(), kBanda, QString()};
        bool fallo = false;
        long numero = 0;
        QString enviado, mensaje;
        const long devuelto = EjecutarScript(s->ctx, script, fallo, numero, ignorarDuplicado, false,
                                             enviado, mensaje, mostrar);
        QVERIFY(fallo);
        // The error number is both stored in numero and returned.
        QCOMPARE(numero, 2627L);
        QCOMPARE(devuelto, 2627L);
        // The whole script was rolled back, its DELETE included.
        QCOMPARE(bandasDeLaLista1(), antes);
        QVERIFY(!s->db().gCnn().EnTransaccion());
        QVERIFY(s->db().gCnn().Errores.isEmpty());

        QSqlQuery q(base->directa());
        // Even though the script was rolled back, AUX_ERR still gets exactly one row, with the
        // process TARIFAS, the error number and the full text that was sent.
        QVERIFY(q.exec(QStringLiteral("SELECT Proceso, Error, SQL FROM AUX_ERR")));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("TARIFAS"));
        QCOMPARE(q.value(1).toInt(), 2627);
        QCOMPARE(q.value(2).toString(), enviado);
        QVERIFY(!q.next());

        // When the duplicate is ignored, mensaje is still filled but does not start with the
        // number; otherwise it is a single "2627 : ..." line ending in \r\n.
        if (ignorarDuplicado) {
            QVERIFY(!mensaje.startsWith(QStringLiteral("2627")));
            QVERIFY(!mensaje.trimmed().isEmpty());
        } else {
            QVERIFY(mensaje.startsWith(QStringLiteral("2627 : ")));
            QVERIFY(mensaje.endsWith(QStringLiteral("\r\n")));
            QCOMPARE(mensaje.count(QStringLiteral("\r\n")), 1);
        }
        // Messages go to the session's operador, so nothing is shown on screen and the test can
        // count and inspect them.
        QCOMPARE(s->operador.mostrados.size(), std::size_t(mostrado ? 1 : 0));
        if (mostrado) {
            const auto& m = s->operador.mostrados.front();
            QCOMPARE(m.texto, mensaje);
            QCOMPARE(m.titulo, QStringLiteral("Aviso al Operador!"));
            QCOMPARE(m.botones, Botones::Aceptar | Botones::Critico);
        }

        // The session is usable afterwards: the next script runs and is committed.
        bool otroFallo = true;
        // After the failure and the rollback, a new script on the same session commits normally,
        // leaving no rows for IdTarea '   1'.
        EjecutarScript(s->ctx, {QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = '   1'")},
                       otroFallo, numero, false, false, enviado, mensaje, true);
        QVERIFY(!otroFallo);
        QCOMPARE(bandasDeLaLista1(), 0L);
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(PruebaArmadoSentencias)
#include "test_armado_sentencias.moc"

// The family's SQLite database opened with the sqlite3 shell through the loadable extension: the
// shell compares keys as the program does (case and trailing blanks ignored), keeps the width
// checks, and a row it inserts is read by the program's own session.
#include "SesionDePrueba.h"

#include <QProcess>
#include <QtTest>

// Each test makes a fresh BaseDePrueba and runs the sqlite3 shell as a separate process on that
// file.
class PruebaExtensionSqlite : public QObject {
    Q_OBJECT

    struct Salida {
        // Stays -1 when the shell does not finish within the timeout, so checks that expect exit
        // code 0 fail.
        int codigo = -1;
        QString texto;
        QString errores;
    };

    // Runs one statement with the sqlite3 shell on `base`, the extension loaded unless told not.
    static Salida Shell(const QString& base, const QString& sql, bool conExtension = true) {
        // -bail stops at the first error with a nonzero exit code, which the failure checks rely
        // on.
        QStringList argumentos{QStringLiteral("-batch"), QStringLiteral("-bail")};
        // -cmd runs .load before the statement, so the extension is in place when the SQL runs.
        if (conExtension)
            argumentos << QStringLiteral("-cmd")
                       << QStringLiteral(".load %1").arg(QStringLiteral(VQ_EXTENSION_SQLITE));
        argumentos << base << sql;
        QProcess shell;
        shell.start(QStringLiteral("sqlite3"), argumentos);
        Salida salida;
        if (!shell.waitForFinished(30000)) return salida;
        salida.codigo = shell.exitCode();
        salida.texto = QString::fromUtf8(shell.readAllStandardOutput());
        // Trailing newlines are removed so a one-row result compares directly with the expected
        // value.
        while (salida.texto.endsWith(QLatin1Char('\n')))
            salida.texto.chop(1);
        salida.errores = QString::fromUtf8(shell.readAllStandardError()).trimmed();
        return salida;
    }

private slots:
    // The whole suite is skipped when the sqlite3 shell cannot be run.
    void initTestCase() {
        QProcess prueba;
        prueba.start(QStringLiteral("sqlite3"), {QStringLiteral("-version")});
        if (!prueba.waitForFinished(10000) || prueba.exitCode() != 0)
            QSKIP("sqlite3 shell not available");
    }

    // Without the extension the shell does not know the schema's collation, so the query must fail
    // with a collation error.
    void sinExtensionNoSeLee() {
        BaseDePrueba base;
        const Salida s = Shell(
            base.baseDeDatos(),
            QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1'"), false);
        QVERIFY(s.codigo != 0);
        QVERIFY2(s.errores.contains(QStringLiteral("collation")), qPrintable(s.errores));
    }

    void consultasDelShell_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("esperado");
        // '   1   ' must find the row stored as '   1': trailing blanks are ignored but leading
        // ones count, as the second row's output shows.
        QTest::newRow("codigo con blancos al final")
            << "SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1   '"
            << "ENCOMIENDAS POR KILO";
        QTest::newRow("descripcion en otra caja")
            << "SELECT IdTarea FROM V_TA_TAREAS WHERE Descripcion = 'encomiendas por kilo'"
            << "   1";
        // Case folding must also cover accented letters for LIKE.
        QTest::newRow("LIKE con acentos en otra caja")
            << "SELECT IdTarea FROM V_TA_TAREAS WHERE Descripcion LIKE '%córdoba%'"
            << "   8";
        QTest::newRow("orden por la colacion")
            << "SELECT group_concat(x, ',') FROM (SELECT 'b' AS x UNION ALL SELECT 'A' "
               "UNION ALL SELECT 'c' ORDER BY 1 COLLATE VQ)"
            << "A,b,c";
        // instr must find "MIEN" in "Encomienda" at position 5 regardless of case, and upper must
        // handle ñ and ú.
        QTest::newRow("funciones de la familia")
            << "SELECT instr('Encomienda', 'MIEN') || '|' || upper('ñandú')"
            << "5|ÑANDÚ";
    }

    void consultasDelShell() {
        QFETCH(QString, sql);
        QFETCH(QString, esperado);
        BaseDePrueba base;
        const Salida s = Shell(base.baseDeDatos(), sql);
        QVERIFY2(s.codigo == 0, qPrintable(s.errores));
        QCOMPARE(s.texto, esperado);
    }

    // The row written with key '  zq' must block '  ZQ  ' and must later be read by the program's
    // session under '  ZQ'.
    void altaDesdeElShellLaLeeElPrograma() {
        BaseDePrueba base;
        Salida s = Shell(base.baseDeDatos(),
                         QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, "
                                        "HabilitarPara) VALUES ('  zq', 'Alta desde la consola', "
                                        "21, 'VT')"));
        QVERIFY2(s.codigo == 0, qPrintable(s.errores));
        // The key clashes with the same code in another case and with trailing blanks.
        s = Shell(base.baseDeDatos(),
                  QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea) VALUES ('  ZQ  ')"));
        QVERIFY(s.codigo != 0);
        QVERIFY2(s.errores.contains(QStringLiteral("UNIQUE")), qPrintable(s.errores));
        // The width check of the schema holds in the shell too.
        s = Shell(base.baseDeDatos(),
                  QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea) VALUES ('ABCDE')"));
        QVERIFY(s.codigo != 0);
        QVERIFY2(s.errores.contains(QStringLiteral("too long")), qPrintable(s.errores));

        // The program's own session opens the same file and must find the shell's row by the key
        // in another case.
        SesionDePrueba sesion(base);
        QVERIFY(sesion.abrir());
        QString sql = QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '  ZQ'");
        Recordset rs;
        sesion.db().AbrirRecordset(sql, rs);
        QVERIFY(rs.Abierto() && !rs.Eof());
        QCOMPARE(rs.Valor(0).toString(), QStringLiteral("Alta desde la consola"));
    }
};

QTEST_GUILESS_MAIN(PruebaExtensionSqlite)
#include "test_extension_sqlite.moc"

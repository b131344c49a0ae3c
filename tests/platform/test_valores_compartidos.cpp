/*
 * Checks the shared startup helpers: reading a yes/no text with a default, the date and time
 * formats, and whether a path names an existing file. One QTemporaryDir lives as long as the test
 * object. So a file written while building existeArchivo's rows is still there when those rows
 * run.
 */
#include "startup/ValoresCompartidos.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PruebaValoresCompartidos : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    // Every existeArchivo row builds its path in this folder, so an unusable folder stops the run
    // first.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The text is compared without trimming. Known false words such as No, falso, FALSE, 0 and n
    // give false; known true words give true. These rows show both upper and lower case. Empty or
    // unrecognised text, including ' NO' with its leading blank, falls back to the default.
    void leerBooleano_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("porDefecto");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("si con defecto verdadero") << "si" << true << true;
        QTest::newRow("No con defecto verdadero") << "No" << true << false;
        QTest::newRow("vacio con defecto verdadero") << "" << true << true;
        QTest::newRow("vacio con defecto falso") << "" << false << false;
        QTest::newRow("blanco delante no se recorta") << " NO" << true << true;
        QTest::newRow("blanco detras no se recorta") << "SI " << false << false;
        QTest::newRow("falso") << "falso" << true << false;
        QTest::newRow("FALSE") << "FALSE" << true << false;
        QTest::newRow("cero") << "0" << true << false;
        QTest::newRow("n") << "n" << true << false;
        QTest::newRow("otro con defecto verdadero") << "2" << true << true;
        QTest::newRow("true con defecto verdadero") << "true" << true << true;
        QTest::newRow("SI con defecto falso") << "SI" << false << true;
        QTest::newRow("s con defecto falso") << "s" << false << true;
        QTest::newRow("verdadero") << "Verdadero" << false << true;
        QTest::newRow("uno") << "1" << false << true;
        QTest::newRow("TRUE") << "TRUE" << false << true;
        QTest::newRow("otro con defecto falso") << "yes" << false << false;
        QTest::newRow("no con defecto falso") << "no" << false << false;
    }
    void leerBooleano() {
        QFETCH(QString, texto);
        QFETCH(bool, porDefecto);
        QFETCH(bool, esperado);
        QCOMPARE(LeerBooleano(texto, porDefecto), esperado);
    }

    void formatos_data() {
        QTest::addColumn<QDateTime>("momento");
        QTest::addColumn<QString>("fechaHora");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<QString>("hora");
        // The formats are day/month/two-digit year and 24-hour hours:minutes, with no seconds.
        QTest::newRow("mañana") << QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)) << "05/03/24 07:09"
                                << "05/03/24"
                                << "07:09";
        QTest::newRow("tarde en 24 horas")
            << QDateTime(QDate(1999, 12, 31), QTime(23, 45)) << "31/12/99 23:45"
            << "31/12/99"
            << "23:45";
    }
    void formatos() {
        QFETCH(QDateTime, momento);
        QFETCH(QString, fechaHora);
        QFETCH(QString, fecha);
        QFETCH(QString, hora);
        QCOMPARE(momento.toString(FormatoFechaHora()), fechaHora);
        QCOMPARE(momento.toString(FormatoFecha()), fecha);
        QCOMPARE(momento.toString(FormatoHora()), hora);
        // The date and time formats joined by one blank must equal the combined format.
        QCOMPARE(momento.toString(FormatoFecha()) + " " + momento.toString(FormatoHora()),
                 momento.toString(FormatoFechaHora()));
    }

    // The file is written here, in the _data slot, so its path can be put into the rows.
    // ExisteArchivo must drop quotes, whether they surround the whole path or only the file name.
    // It must reject folders, missing files, empty text and text that is only quotes.
    void existeArchivo_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("esperado");
        const QString archivo = dir.filePath("reporte.rpt");
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.close();
        QTest::newRow("archivo") << archivo << true;
        QTest::newRow("entre comillas") << "\"" + archivo + "\"" << true;
        QTest::newRow("comillas en medio") << dir.path() + "/\"reporte.rpt\"" << true;
        QTest::newRow("carpeta") << dir.path() << false;
        QTest::newRow("inexistente") << dir.filePath("no-existe.rpt") << false;
        QTest::newRow("vacia") << "" << false;
        QTest::newRow("solo comillas") << "\"\"" << false;
    }
    void existeArchivo() {
        QFETCH(QString, ruta);
        QFETCH(bool, esperado);
        QCOMPARE(ExisteArchivo(ruta), esperado);
    }
};

QTEST_GUILESS_MAIN(PruebaValoresCompartidos)
#include "test_valores_compartidos.moc"

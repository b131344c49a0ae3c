// One error, one line of VQERR.LOG: an engine's message with its detail and hint lines is joined
// into the error's line, so a reader that takes a line per error keeps working.
#include "platform/RegistroErrores.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

class PruebaRegistroErrores : public QObject {
    Q_OBJECT

private slots:
    void unaLineaPorError_data() {
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("enLaLinea");
        QTest::newRow("una linea") << "falla"
                                   << "Mensaje falla Respondió";
        QTest::newRow("detalle y pista")
            << "ERROR:  falla de prueba\nDETAIL:  detalle\nHINT:  pista\n(P0001)"
            << "Mensaje ERROR:  falla de prueba DETAIL:  detalle HINT:  pista (P0001) Respondió";
        QTest::newRow("CR LF y blancos") << "uno \r\n\r\n  dos\rtres"
                                         << "Mensaje uno dos tres Respondió";
        QTest::newRow("clave oculta") << "Pwd=secreta;\nServer=x"
                                      << "Mensaje Pwd=***; Server=x Respondió";
    }
    void unaLineaPorError() {
        QFETCH(QString, mensaje);
        QFETCH(QString, enLaLinea);
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("VQERR.LOG"));
        const QDateTime momento(QDate(2026, 9, 12), QTime(14, 5, 9));
        for (int i = 0; i < 2; ++i)
            AnexarRegistroError(archivo,
                                LineaRegistroError(momento, QStringLiteral("Rutina"), mensaje, 0));
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        const QStringList lineas = texto.split(QStringLiteral("\r\n"));
        QCOMPARE(lineas.size(), 3); // two errors and the empty rest after the last line end
        QVERIFY(lineas.last().isEmpty());
        QCOMPARE(texto.count(QLatin1Char('\n')), 2);
        QCOMPARE(texto.count(QLatin1Char('\r')), 2);
        QVERIFY2(lineas.first().contains(enLaLinea), qPrintable(lineas.first()));
    }

    // A FIFO left where the log goes is not opened (that would block the program until someone
    // read it) and stays a FIFO.
    void registroQueEsUnaFifo() {
        QTemporaryDir dir;
        const QString archivo = dir.filePath(QStringLiteral("VQERR.LOG"));
        QCOMPARE(::mkfifo(QFile::encodeName(archivo).constData(), 0600), 0);
        AnexarRegistroError(archivo, QStringLiteral("una línea"));
        QVERIFY(QFileInfo(archivo).exists() && !QFileInfo(archivo).isFile());
    }
};

QTEST_MAIN(PruebaRegistroErrores)
#include "test_registro_errores.moc"

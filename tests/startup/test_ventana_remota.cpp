// Without a display, ./run.sh serves the window by VNC through scripts/ventana-remota.sh: the
// VNC server it starts listens on the loopback interface only, and everything it started ends
// with it.
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtTest>

namespace {

// Local addresses listening on TCP port `puerto` (ss -ltnH).
QStringList escuchas(int puerto) {
    QProcess ss;
    ss.start(QStringLiteral("ss"),
             {QStringLiteral("-ltnH"), QStringLiteral("sport = :%1").arg(puerto)});
    ss.waitForFinished(10000);
    QStringList r;
    for (const QString& linea : QString::fromLocal8Bit(ss.readAllStandardOutput()).split(u'\n')) {
        const QStringList partes = linea.simplified().split(u' ');
        if (partes.size() >= 4) r << partes.at(3);
    }
    return r;
}

int puertoLibre() {
    for (;;) {
        const int p = 40000 + static_cast<int>(QRandomGenerator::global()->bounded(20000));
        if (escuchas(p).isEmpty()) return p;
    }
}

} // namespace

class PruebaVentanaRemota : public QObject {
    Q_OBJECT

private slots:
    void escuchaSoloEnLoopback() {
        for (const char* programa : {"Xvfb", "x11vnc", "ss"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("falta %1 (scripts/paquetes.sh lo instala)")
                                     .arg(QString::fromLatin1(programa))));
        const int puerto = puertoLibre();
        QProcess script;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VQ_VNC_PUERTO"), QString::number(puerto));
        script.setProcessEnvironment(entorno);
        script.start(QStringLiteral(VQ_RAIZ_FUENTES "/scripts/ventana-remota.sh"),
                     {QStringLiteral("sleep"), QStringLiteral("120")});
        QVERIFY(script.waitForStarted());
        QStringList direcciones;
        for (int i = 0; i < 200 && direcciones.isEmpty(); ++i) {
            QTest::qWait(100);
            direcciones = escuchas(puerto);
        }
        QVERIFY2(!direcciones.isEmpty(), script.readAllStandardError().constData());
        for (const QString& d : direcciones)
            QVERIFY2(d.startsWith(QLatin1String("127.0.0.1:")) ||
                         d.startsWith(QLatin1String("[::1]:")),
                     qPrintable(direcciones.join(QLatin1Char(' '))));
        // What it says is what it does. Its line may have arrived while the port was watched:
        // what is already read counts, and only a line not yet come is waited for.
        QString dicho;
        for (int i = 0; i < 40 && !dicho.contains(QLatin1Char('\n')); ++i) {
            if (script.bytesAvailable() == 0) script.waitForReadyRead(500);
            dicho += QString::fromUtf8(script.readAllStandardOutput());
        }
        QVERIFY2(dicho.contains(QStringLiteral("solo en este equipo, en localhost:%1").arg(puerto)),
                 qPrintable(dicho));

        script.terminate();
        QVERIFY(script.waitForFinished(20000));
        for (int i = 0; i < 50 && !escuchas(puerto).isEmpty(); ++i)
            QTest::qWait(100);
        QCOMPARE(escuchas(puerto), QStringList());
    }
};

QTEST_MAIN(PruebaVentanaRemota)
#include "test_ventana_remota.moc"

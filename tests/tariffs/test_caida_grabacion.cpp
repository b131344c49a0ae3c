// A save interrupted by the death of the process leaves the list whole: a child process of this
// program saves a list of 200 x 300 bands (60,000) through the editor window and is killed at
// many moments spread over the write; after each kill the list is entirely the old one or
// entirely the new one, header included, and the history holds exactly the versions the list
// went through.
// VQ_PRUEBA_AMBOS_MOTORES
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "../../bench/ApoyoBanco.h"
#include "OperadorGuionado.h"
#include "Sanitizadores.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "tariffs/GrillaTarifas.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

const QString kGrabando = QStringLiteral("GRABANDO");
const QString kGrabado = QStringLiteral("GRABADO.");
constexpr int kBandas = banco::kUmbrales * banco::kUnidades;
// Moments of the kills: two dozen; six under the sanitizers, where each save of 60,000 bands
// takes several times longer and the path of a save is the same at every moment.
constexpr int kMuertes = kSanitizadores ? 6 : 24;

// The version a list is at: its description reads "VERSION <n>" (the first one, "LISTA GRANDE",
// is version 0), and each of its bands holds its first amount plus n.
int versionDe(const QString& descripcion) {
    return descripcion.startsWith(QLatin1String("VERSION ")) ? descripcion.mid(8).toInt() : 0;
}

// The child: opens list 1 in the editor window, moves it to the next version (every amount plus
// one, the description) and saves it with F2's command. "GRABANDO" on the standard output marks
// the start of the save, "GRABADO." its end; the process then ends at once (tearing down a window
// of 60,000 cells is no part of the save).
int grabarComoHijo(const QStringList& args) {
    if (args.size() < 6) return 2;
    OperadorGuionado operador;
    // A question (a conflict) would be a fault of the test: the first answer cancels it.
    operador.respuestaPorDefecto = Respuesta::Cancelar;
    EntornoFijo entorno;
    entorno.ahora = QDateTime::currentDateTime();
    entorno.carpetaAplicacion = args.at(5);
    entorno.carpetaAlternativa = args.at(5);
    Contexto ctx(operador, entorno);
    DB_Dll& d = ctx.Principal();
    d.AsignarServidor(args.at(2));
    d.gDBName = args.at(3);
    d.gUsuario = args.at(4);
    d.OpenServerADODB(false, 3, QString(), true, true);
    if (!d.gOpenFlag) return 3;
    ctx.sesion.gUsuarioLogeado = d.gUsuario;
    FrmTarifas v(ctx);
    v.resize(1280, 800);
    v.show();
    v.Iniciar();
    v.txtFields[0]->setText(QStringLiteral("1"));
    v.CampoValida(v.txtFields[0]);
    GrillaTarifas& g = *v.MSFlexGrid1;
    if (g.Rows() != banco::kUmbrales + 1) return 4;
    const int version = versionDe(v.txtFields[1]->text()) + 1;
    v.txtFields[1]->setText(QStringLiteral("VERSION %1").arg(version));
    // Every amount moves to the next version: its first amount plus the version.
    std::vector<ModeloGrilla::Fila> filas;
    for (int r = 0; r < g.Modelo().Filas(); ++r) {
        ModeloGrilla::Fila f{g.Modelo().Celda(r, 0), g.Modelo().Celda(r, 1)};
        for (int c = 2; c < g.Cols(); ++c)
            f.push_back(TextoNumero(banco::importe(r + 1, c - 1) + version));
        filas.push_back(std::move(f));
    }
    g.SetRows(1);
    g.Modelo().AgregarFilas(std::move(filas));
    std::printf("%s\n", qPrintable(kGrabando));
    std::fflush(stdout);
    v.BotonClick(QStringLiteral("GRABAR"));
    std::printf("%s\n", qPrintable(kGrabado));
    std::fflush(stdout);
    std::_Exit(operador.mostrados.empty() ? 0 : 5);
}

} // namespace

class PruebaCaidaGrabacion : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;

    // Waits until the child writes `marca` (false when it ends or stays silent).
    static bool esperarMarca(QProcess& hijo, const QString& marca, QByteArray& salida) {
        while (!salida.contains(marca.toLatin1())) {
            if (!hijo.waitForReadyRead(120000)) return false;
            salida += hijo.readAllStandardOutput();
        }
        return true;
    }

    // Starts a child that saves the next version; returns once it said it is saving (false when
    // it ended before).
    bool lanzar(QProcess& hijo, QByteArray& salida) {
        hijo.setProcessChannelMode(QProcess::SeparateChannels);
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--grabar-hijo"), base->servidor(), base->baseDeDatos(),
                    base->usuario(), base->carpeta()});
        if (!hijo.waitForStarted(30000)) return false;
        return esperarMarca(hijo, kGrabando, salida);
    }

    // The list as stored: whole at one version, or a message saying what is mixed. Each band's
    // version is its amount less its first amount (threshold u has quantity 5u, destination d
    // code d), worked out by the engine.
    QString comprobar(int* version) {
        QSqlQuery q(base->directa());
        if (!q.exec(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1'")) ||
            !q.next())
            return QStringLiteral("sin cabecera: ") + q.lastError().text();
        const int cabecera = versionDe(q.value(0).toString());
        if (!q.exec(QStringLiteral(
                "SELECT COUNT(*), MIN(v), MAX(v) FROM (SELECT Banda + Valor - (100 + Cantidad / 5 "
                "* 3.25 + CAST(TRIM(IdUnegDestino) AS INTEGER) * 0.5) AS v FROM PORTEZONAENCO "
                "WHERE IdTarea = '   1') AS versiones")) ||
            !q.next())
            return q.lastError().text();
        const int bandas = q.value(0).toInt();
        const double menor = q.value(1).toDouble(), mayor = q.value(2).toDouble();
        if (bandas != kBandas)
            return QStringLiteral("%1 bandas en lugar de %2").arg(bandas).arg(kBandas);
        if (std::fabs(mayor - menor) > 1e-6)
            return QStringLiteral("bandas de versiones %1 a %2").arg(menor).arg(mayor);
        if (std::lround(menor) != cabecera)
            return QStringLiteral("cabecera en la version %1 y bandas en la %2")
                .arg(cabecera)
                .arg(menor);
        // The history agrees with the list: one record per committed save, the newest holding
        // the whole version before the list's (header and every band).
        if (!q.exec(QStringLiteral("SELECT COUNT(*), MAX(Id) FROM TA_HISTORIAL_LISTAS WHERE "
                                   "IdTarea = '   1'")) ||
            !q.next())
            return q.lastError().text();
        const int registradas = q.value(0).toInt();
        const qlonglong ultima = q.value(1).toLongLong();
        if (registradas != cabecera)
            return QStringLiteral("%1 versiones en el historial con la lista en la version %2")
                .arg(registradas)
                .arg(cabecera);
        if (registradas > 0) {
            if (!q.exec(QStringLiteral("SELECT Descripcion FROM TA_HISTORIAL_LISTAS WHERE Id = %1")
                            .arg(ultima)) ||
                !q.next())
                return q.lastError().text();
            if (versionDe(q.value(0).toString()) != cabecera - 1)
                return QStringLiteral("el historial guarda la cabecera \"%1\" antes de la "
                                      "version %2")
                    .arg(q.value(0).toString())
                    .arg(cabecera);
            if (!q.exec(QStringLiteral(
                            "SELECT COUNT(*), MIN(v), MAX(v) FROM (SELECT Banda + Valor - (100 + "
                            "Cantidad / "
                            "5 * 3.25 + CAST(TRIM(IdUnegDestino) AS INTEGER) * 0.5) AS v FROM "
                            "TA_HISTORIAL_BANDAS WHERE IdVersion = %1) AS versiones")
                            .arg(ultima)) ||
                !q.next())
                return q.lastError().text();
            if (q.value(0).toInt() != kBandas ||
                std::fabs(q.value(1).toDouble() - (cabecera - 1)) > 1e-6 ||
                std::fabs(q.value(2).toDouble() - (cabecera - 1)) > 1e-6)
                return QStringLiteral("el historial guarda %1 bandas de versiones %2 a %3 antes "
                                      "de la version %4")
                    .arg(q.value(0).toInt())
                    .arg(q.value(1).toDouble())
                    .arg(q.value(2).toDouble())
                    .arg(cabecera);
        }
        *version = cabecera;
        return QString();
    }

private slots:
    void matarAlGrabarDejaLaListaEntera() {
        base = std::make_unique<BaseDePrueba>(false);
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        banco::poblar(*base);
        int version = -1;
        QCOMPARE(comprobar(&version), QString());
        QCOMPARE(version, 0);

        // A whole save, timed from its start to its end.
        QProcess entero;
        QByteArray salida;
        QVERIFY(lanzar(entero, salida));
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(esperarMarca(entero, kGrabado, salida));
        const qint64 duracion = reloj.elapsed();
        QVERIFY(entero.waitForFinished(300000));
        QCOMPARE(entero.exitStatus(), QProcess::NormalExit);
        QVERIFY2(entero.exitCode() == 0, entero.readAllStandardError().constData());
        QCOMPARE(comprobar(&version), QString());
        QCOMPARE(version, 1);

        // Killed at moments spread evenly over the write.
        int muertos = 0;
        QStringList fallas;
        for (int i = 0; i < kMuertes; ++i) {
            QProcess hijo;
            QByteArray salidaHijo;
            QVERIFY(lanzar(hijo, salidaHijo));
            QTest::qSleep(static_cast<int>(duracion * 0.95 * (i + 0.5) / kMuertes));
            if (hijo.state() == QProcess::Running) {
                hijo.kill();
                ++muertos;
            }
            QVERIFY(hijo.waitForFinished(300000));
            const int antes = version;
            const QString falla = comprobar(&version);
            if (!falla.isEmpty())
                fallas << QStringLiteral("muerte %1: %2").arg(i).arg(falla);
            else if (version != antes && version != antes + 1)
                fallas << QStringLiteral("muerte %1: version %2 tras la %3")
                              .arg(i)
                              .arg(version)
                              .arg(antes);
        }
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QLatin1Char('\n'))));
        QVERIFY2(muertos >= kMuertes * 5 / 6,
                 qPrintable(QStringLiteral("solo %1 muertes durante la grabacion").arg(muertos)));
    }
};

int main(int argc, char** argv) {
    // The saves of 60,000 bands take minutes: the test function gets the time the test program
    // has.
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "580000");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--grabar-hijo"))
        return grabarComoHijo(args);
    PruebaCaidaGrabacion prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_caida_grabacion.moc"

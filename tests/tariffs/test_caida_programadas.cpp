// An application of a scheduled version interrupted by the death of the process leaves the list
// and its history agreeing: a child process of this program applies the due version of a list of
// 20 x 30 bands and is killed at moments spread over the application; after each kill the list
// is entirely the old version or entirely the new one, header included, the version is applied
// exactly when the list took it, and the history holds one record per version applied.
// VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "startup/Contexto.h"
#include "tariffs/ListasProgramadas.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <cmath>
#include <cstdio>

namespace {

// Checks that applying a due scheduled version leaves list "  77" and its history in agreement
// even when the process dies partway. The test slot seeds the list at version 0 and schedules each
// next version as the stored bands plus one. It then starts this same executable with
// "--aplicar-hijo", and the child applies what is due while printing start and end markers on
// standard output. One uninterrupted run measures the duration, then eight children are killed at
// spread moments. After each kill, comprobar requires the header, the bands, the count of applied
// versions and the history records to agree on one version, which must equal the previous one or
// be one past it.
const QString kLista = QStringLiteral("  77");
const QString kAplicando = QStringLiteral("APLICANDO");
const QString kAplicado = QStringLiteral("APLICADO.");
// Each band is one (threshold, destination) pair, so a whole list has 20 × 30 = 600 bands.
constexpr int kUmbrales = 20;
constexpr int kDestinos = 30;
constexpr int kBandas = kUmbrales * kDestinos;
constexpr int kMuertes = 8;

// Returns -1 for any description not starting with "VERSION ", for example "VERSION 12" gives 12.
// A band version is never negative, so an unreadable header fails the comparison with the bands.
int versionDe(const QString& descripcion) {
    return descripcion.startsWith(QLatin1String("VERSION ")) ? descripcion.mid(8).toInt() : -1;
}

// The child: opens a session and applies what is due; "APLICANDO" marks the start, "APLICADO."
// the end.
int aplicarComoHijo(const QStringList& args) {
    // Expected arguments: program, flag, server, database, user, folder. With fewer than six the
    // child exits with 2 before opening any connection.
    if (args.size() < 6) return 2;
    OperadorGuionado operador;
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
    // The flush makes the marker reach the parent while the child is still running, so the
    // parent's timer and sleeps start only after the connection is open.
    std::printf("%s\n", qPrintable(kAplicando));
    std::fflush(stdout);
    const AplicacionProgramadas r = AplicarProgramadasVencidas(ctx, nullptr);
    std::printf("%s\n", qPrintable(kAplicado));
    std::fflush(stdout);
    // _Exit ends the process at once. Code 0 means no failures and exactly one version applied,
    // which the timed run compares against.
    std::_Exit(r.fallas.isEmpty() && r.aplicadas.size() == 1 ? 0 : 5);
}

} // namespace

class PruebaCaidaProgramadas : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;

    // Output is accumulated because a marker may arrive split across reads. Returns false once no
    // data comes for 60 s.
    static bool esperarMarca(QProcess& hijo, const QString& marca, QByteArray& salida) {
        while (!salida.contains(marca.toLatin1())) {
            if (!hijo.waitForReadyRead(60000)) return false;
            salida += hijo.readAllStandardOutput();
        }
        return true;
    }

    // The argument order must match what aplicarComoHijo reads by index.
    bool lanzar(QProcess& hijo, QByteArray& salida) {
        hijo.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--aplicar-hijo"), base->servidor(), base->baseDeDatos(),
                    base->usuario(), base->carpeta()});
        if (!hijo.waitForStarted(30000)) return false;
        return esperarMarca(hijo, kAplicando, salida);
    }

    // The list at version 0: amount of threshold u (quantity u), destination d: 100 + 3u +
    // d / 2, plus the version.
    void poblar() {
        base->ejecutar(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, "
                                      "HabilitarPara) VALUES ('%1', 'VERSION 0', 'VT')")
                           .arg(kLista));
        QSqlDatabase bd = base->directa();
        // All 600 inserts run in one transaction.
        QVERIFY(bd.transaction());
        QSqlQuery q(bd);
        q.prepare(QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                                 "IdUnegDestino, Cantidad, Banda, Valor) VALUES (?, 'KG', '****', "
                                 "?, ?, 0, ?)"));
        for (int u = 1; u <= kUmbrales; ++u)
            for (int d = 1; d <= kDestinos; ++d) {
                q.addBindValue(kLista);
                // Right-aligns the code in four characters (7 becomes "   7"), which the checks
                // undo with TRIM before the CAST.
                q.addBindValue(QStringLiteral("%1").arg(d, 4));
                q.addBindValue(u);
                // Example: u = 2, d = 3 gives 100 + 6 + 1.5 = 107.5.
                q.addBindValue(100 + 3 * u + d * 0.5);
                QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
            }
        QVERIFY(bd.commit());
    }

    // Schedules version `n`, due already, made from the list as stored (one more on every
    // amount); a version left pending by an earlier round is cancelled first.
    void programar(int n) {
        // A killed child can leave its version pending. Cancelling it keeps exactly one version
        // due for the next child.
        base->ejecutar(QStringLiteral("UPDATE TA_HISTORIAL_PROGRAMADAS SET Estado = 'CANCELADA' "
                                      "WHERE Estado = 'PENDIENTE'"));
        base->ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_PROGRAMADAS (IdTarea, Vigencia, "
                                      "Estado, Momento, Descripcion, HabilitarPara) VALUES ('%1', "
                                      "'2026-01-01 00:00:00', 'PENDIENTE', '2026-01-01 00:00:00', "
                                      "'VERSION %2', 'VT')")
                           .arg(kLista)
                           .arg(n));
        // MAX(Id) selects the row just inserted. The bands are copied from the list as stored,
        // plus one, so a list at version v gets a version v + 1.
        base->ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_PROG_BANDAS (IdProgramada, "
                                      "UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, "
                                      "Valor) SELECT (SELECT MAX(Id) FROM "
                                      "TA_HISTORIAL_PROGRAMADAS), UnidadMedida, IdUnegOrigen, "
                                      "IdUnegDestino, Cantidad, Banda, Valor + 1 FROM "
                                      "PORTEZONAENCO WHERE IdTarea = '%1'")
                           .arg(kLista));
    }

    // The version of a set of bands (worked out by the engine), or a message.
    QString versionBandas(const QString& desde, int* version) {
        QSqlQuery q(base->directa());
        // Each band's version is computed as v = Valor − (100 + 3·Cantidad + destination/2). At
        // version 4, u = 2, d = 3 stores 111.5, so v = 4.
        if (!q.exec(QStringLiteral("SELECT COUNT(*), MIN(v), MAX(v) FROM (SELECT Valor - (100 + "
                                   "Cantidad * 3 + CAST(TRIM(IdUnegDestino) AS INTEGER) * 0.5) "
                                   "AS v FROM %1) AS versiones")
                        .arg(desde)) ||
            !q.next())
            return q.lastError().text();
        // A partially written set of bands fails here on its count.
        if (q.value(0).toInt() != kBandas)
            return QStringLiteral("%1 bandas en lugar de %2").arg(q.value(0).toInt()).arg(kBandas);
        // Minimum and maximum must agree within 1e-6; a spread means bands from two versions are
        // mixed.
        if (std::fabs(q.value(2).toDouble() - q.value(1).toDouble()) > 1e-6)
            return QStringLiteral("bandas de versiones %1 a %2")
                .arg(q.value(1).toDouble())
                .arg(q.value(2).toDouble());
        *version = static_cast<int>(std::lround(q.value(1).toDouble()));
        return QString();
    }

    int contar(const QString& sql) {
        QSqlQuery q(base->directa());
        // Gives -1 when the query fails or returns no row.
        return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
    }

    // The list whole at one version, as many versions applied and recorded, the newest record
    // holding the version before; or what disagrees.
    QString comprobar(int* version) {
        QSqlQuery q(base->directa());
        if (!q.exec(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '%1'")
                        .arg(kLista)) ||
            !q.next())
            return QStringLiteral("sin cabecera: ") + q.lastError().text();
        const int cabecera = versionDe(q.value(0).toString());
        int bandas = -1;
        QString falla = versionBandas(
            QStringLiteral("PORTEZONAENCO WHERE IdTarea = '%1'").arg(kLista), &bandas);
        if (!falla.isEmpty()) return falla;
        if (bandas != cabecera)
            return QStringLiteral("cabecera en la version %1 y bandas en la %2")
                .arg(cabecera)
                .arg(bandas);
        // This count is not filtered by list, but only list "  77" is scheduled here.
        const int aplicadas =
            contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_PROGRAMADAS WHERE Estado = "
                                  "'APLICADA'"));
        const int registradas =
            contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_LISTAS WHERE IdTarea = '%1' "
                                  "AND Accion = 'PROGRAMADA'")
                       .arg(kLista));
        // Every applied version must have both its APLICADA state and its history record. A kill
        // that committed one without the other shows up here as a mismatch.
        if (aplicadas != cabecera || registradas != cabecera)
            return QStringLiteral("lista en la version %1, %2 programadas aplicadas, %3 en el "
                                  "historial")
                .arg(cabecera)
                .arg(aplicadas)
                .arg(registradas);
        if (cabecera > 0) {
            int anterior = -1;
            // MAX(Id) takes the newest history record of any list. It must hold the bands of the
            // version just before the header's.
            falla = versionBandas(QStringLiteral("TA_HISTORIAL_BANDAS WHERE IdVersion = (SELECT "
                                                 "MAX(Id) FROM TA_HISTORIAL_LISTAS)"),
                                  &anterior);
            if (!falla.isEmpty()) return QStringLiteral("historial: ") + falla;
            if (anterior != cabecera - 1)
                return QStringLiteral("el historial guarda la version %1 antes de la %2")
                    .arg(anterior)
                    .arg(cabecera);
        }
        *version = cabecera;
        return QString();
    }

private slots:
    void matarAlAplicarDejaListaEHistorialDeAcuerdo() {
        base = std::make_unique<BaseDePrueba>(false);
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        poblar();
        int version = -1;
        QCOMPARE(comprobar(&version), QString());
        QCOMPARE(version, 0);

        // A whole application, timed.
        programar(1);
        QProcess entero;
        QByteArray salida;
        QVERIFY(lanzar(entero, salida));
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(esperarMarca(entero, kAplicado, salida));
        // The duration is clamped to at least 1 ms so the sleeps below are not all zero.
        const qint64 duracion = std::max<qint64>(reloj.elapsed(), 1);
        QVERIFY(entero.waitForFinished(60000));
        QCOMPARE(entero.exitCode(), 0);
        QCOMPARE(comprobar(&version), QString());
        QCOMPARE(version, 1);

        int muertos = 0;
        QStringList fallas;
        for (int i = 0; i < kMuertes; ++i) {
            // Each round schedules one past the stored version, so after a kill the list may only
            // stay put or advance by one.
            programar(version + 1);
            QProcess hijo;
            QByteArray salidaHijo;
            QVERIFY(lanzar(hijo, salidaHijo));
            // Sleeps (i + 0.5)/8 of the measured time. For an 800 ms run, round 0 waits 50 ms and
            // round 7 waits 750 ms.
            QTest::qSleep(static_cast<int>(duracion * (i + 0.5) / kMuertes));
            // A child that already finished is not counted as a kill.
            if (hijo.state() == QProcess::Running) {
                hijo.kill();
                ++muertos;
            }
            QVERIFY(hijo.waitForFinished(60000));
            const int antes = version;
            const QString falla = comprobar(&version);
            // Failures are collected rather than stopping at the first, so every round's result is
            // reported.
            if (!falla.isEmpty())
                fallas << QStringLiteral("muerte %1: %2").arg(i).arg(falla);
            else if (version != antes && version != antes + 1)
                fallas << QStringLiteral("muerte %1: version %2 tras la %3")
                              .arg(i)
                              .arg(version)
                              .arg(antes);
        }
        QVERIFY2(fallas.isEmpty(), qPrintable(fallas.join(QLatin1Char('\n'))));
        // At least one kill must land during the application, or the rounds proved nothing about
        // interruption.
        QVERIFY2(muertos > 0, "ninguna muerte durante la aplicación");
    }
};

int main(int argc, char** argv) {
    // The core application object serves both the test and the child, since neither needs a
    // window.
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--aplicar-hijo"))
        return aplicarComoHijo(args);
    PruebaCaidaProgramadas prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_caida_programadas.moc"

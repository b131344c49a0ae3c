// The server stops (immediate shutdown) in the middle of a save: the list stays whole, and once
// the server is back the next save goes through on a new connection. PostgreSQL only; it stops
// and starts the shared test server, so it runs alone (VQ_PRUEBA_AMBOS_MOTORES,
// VQ_PRUEBA_EN_SOLITARIO).
#include "ApoyoTarifas.h"
#include <QProcess>
#include <future>
#include <libpq-fe.h>
#include <optional>
#include <thread>

namespace {

constexpr int kLlave = 6171;

bool servidor(const QString& orden) {
    QProcess p;
    p.start(QStringLiteral(VQ_RAIZ_FUENTES "/scripts/pg-prueba.sh"),
            {orden, qEnvironmentVariable("VQ_PG_DIR")});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The test's own connections (BaseDePrueba's) died with the server: open them again.
void reabrirConexionesDePrueba() {
    for (const QString& nombre : QSqlDatabase::connectionNames()) {
        QSqlDatabase db = QSqlDatabase::database(nombre, false);
        if (db.driverName() != QLatin1String("QPSQL") ||
            !nombre.startsWith(QLatin1String("vq_prueba")))
            continue;
        db.close();
        db.open();
    }
}

// Holds an advisory lock that the save's trigger waits for; once the save is waiting, stops the
// server at once.
class Cortador {
public:
    explicit Cortador(const BaseDePrueba& base) {
        const QByteArray conexion = QStringLiteral("host=%1 port=%2 user=%3 dbname=%4")
                                        .arg(base.host())
                                        .arg(base.puerto())
                                        .arg(base.usuario(), base.baseDeDatos())
                                        .toUtf8();
        std::promise<bool> listo;
        resultadoListo_ = listo.get_future();
        hilo_ = std::thread([this, conexion, listo = std::move(listo)]() mutable {
            PGconn* pg = PQconnectdb(conexion.constData());
            // The first value of a query's answer; nothing when it fails.
            const auto consultar = [&](const QByteArray& sql) -> std::optional<QByteArray> {
                PGresult* r = PQexec(pg, sql.constData());
                std::optional<QByteArray> valor;
                if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0)
                    valor = QByteArray(PQgetvalue(r, 0, 0));
                PQclear(r);
                return valor;
            };
            const bool bloqueado =
                PQstatus(pg) == CONNECTION_OK &&
                consultar(QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kLlave).toUtf8());
            listo.set_value(bloqueado);
            if (bloqueado) {
                // Wait until the save waits for the lock (at most a minute).
                for (int i = 0; i < 3000; ++i) {
                    const auto esperando = consultar("SELECT count(*) FROM pg_locks WHERE "
                                                     "locktype = 'advisory' AND NOT granted");
                    if (esperando && *esperando != "0") {
                        esperaVista_ = true;
                        break;
                    }
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                cortado_ = servidor(QStringLiteral("cortar"));
            }
            PQfinish(pg);
        });
    }
    ~Cortador() {
        if (hilo_.joinable()) hilo_.join();
    }
    bool esperarListo() { return resultadoListo_.get(); }
    void terminar() { hilo_.join(); }
    bool esperaVista() const { return esperaVista_; }
    bool cortado() const { return cortado_; }

private:
    std::future<bool> resultadoListo_;
    std::thread hilo_;
    bool esperaVista_ = false;
    bool cortado_ = false;
};

} // namespace

class PruebaCorteServidor : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        if (!qEnvironmentVariableIsEmpty("VQ_PG_DIR")) servidor(QStringLiteral("arrancar"));
        reabrirConexionesDePrueba();
    }

    void corteEnMedioDeUnaGrabacion() {
        Editor e;
        if (!e.base.disponible()) QSKIP(qPrintable(e.base.motivo()));
        if (!e.base.esPostgres() || qEnvironmentVariableIsEmpty("VQ_PG_DIR"))
            QSKIP("El corte del servidor se prueba con el servidor PostgreSQL de las pruebas.");
        ABRIR_EDITOR(e);
        e.base.ejecutar(
            QStringLiteral(
                "CREATE FUNCTION espera_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.cantidad = 25 THEN PERFORM pg_advisory_lock(%1); END IF; RETURN NEW; END "
                "$$")
                .arg(kLlave));
        e.base.ejecutar(
            QStringLiteral("CREATE TRIGGER espera_prueba BEFORE INSERT ON portezonaenco "
                           "FOR EACH ROW EXECUTE FUNCTION espera_prueba()"));
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("GRABADA TRAS EL CORTE"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("999"));

        {
            Cortador cortador(e.base);
            QVERIFY(cortador.esperarListo());
            e.tecla(Qt::Key_F2);
            cortador.terminar();
            QVERIFY(cortador.esperaVista());
            QVERIFY(cortador.cortado());
        }
        // The failure was shown as the server's message and the screen kept.
        QVERIFY(!e.op().mostrados.empty());
        QCOMPARE(e.op().mostrados.back().titulo, QStringLiteral("Aviso al Operador!"));
        QVERIFY(e.v().CampoInvalido);
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("GRABADA TRAS EL CORTE"));
        QVERIFY(e.sesion->logAplicacion().contains(QStringLiteral("ActualizarDatos")));

        QVERIFY(servidor(QStringLiteral("arrancar")));
        reabrirConexionesDePrueba();
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS POR KILO"));
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);

        // Back up: the same screen saves through a new connection, without questions.
        e.base.ejecutar(QStringLiteral("DROP TRIGGER espera_prueba ON portezonaenco"));
        e.op().mostrados.clear();
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")),
                 QStringLiteral("GRABADA TRAS EL CORTE"));
        QCOMPARE(e.bandas(QStringLiteral("   1")).value({QStringLiteral("   1"), 5.0}).first,
                 999.0);
        QCOMPARE(e.bandas(QStringLiteral("   1")).size(), antes.size());
    }
};

QTEST_MAIN(PruebaCorteServidor)
#include "test_corte_servidor.moc"

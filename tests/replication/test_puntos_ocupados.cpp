// Points of sale whose data another program keeps locked, the person giving up with Cancelar,
// and the statuses of V_TA_TPV written once every target has been served, from a main database
// on SQLite and on PostgreSQL.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoReplicacion.h"
#include <QFile>
#include <chrono>
#include <future>
#include <thread>

namespace {

const QString kColumnas = QStringLiteral(
    "IdTarea,Descripcion,TasaIVA,HabilitarPara,ADomicilio,RetDomicilio,PorUd,HorasEstimadas,"
    "SEGUNDOS,PIDEFHPRESENTACION,PIDEFHEMISION,PIDENROEXP,PIDEFHENTREGA");

void servicioNuevo(EscenarioReplicacion& r, const QString& codigo) {
    r.base.ejecutar(QStringLiteral("INSERT INTO V_TA_TAREAS (%1) VALUES ('%2', 'NUEVO', 21, 'VT', "
                                   "0, 0, 0, 60, 0, 0, 0, 0, 0)")
                        .arg(kColumnas, codigo));
}

QString tiene(const BaseDestino& d, const QString& codigo) {
    return d.valor(
        QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '%1'").arg(codigo));
}

// Sets a site setting for the life of the object.
struct Ajuste {
    Ajuste(const char* nombre, const QByteArray& valor) : variable(QByteArray("VQ_") + nombre) {
        qputenv(variable.constData(), valor);
    }
    ~Ajuste() { qunsetenv(variable.constData()); }
    QByteArray variable;
};

// Another program holding a write lock on a target's services until it is told to let go (30 s
// at most): on SQLite an open write transaction on the file (BEGIN IMMEDIATE), on PostgreSQL a
// lock of the table that lets readers in. Readers pass; a writer has to wait.
class OtroPrograma {
public:
    explicit OtroPrograma(const BaseDestino& d) {
        const QString origen = d.db().connectionName();
        const bool postgres = d.postgres;
        std::promise<bool> tomado;
        std::future<bool> listo = tomado.get_future();
        hilo_ = std::thread([this, origen, postgres, tomado = std::move(tomado)]() mutable {
            const QString nombre = QStringLiteral("otro_programa_") + origen;
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(origen, nombre);
                {
                    const bool abierta = db.open();
                    QSqlQuery q(db);
                    const bool ok =
                        abierta && (postgres ? q.exec(QStringLiteral("BEGIN")) &&
                                                   q.exec(QStringLiteral(
                                                       "LOCK TABLE v_ta_tareas IN EXCLUSIVE MODE"))
                                             : q.exec(QStringLiteral("BEGIN IMMEDIATE")));
                    if (!ok) qWarning("otro programa: %s", qPrintable(q.lastError().text()));
                    tomado.set_value(ok);
                    soltar_.get_future().wait_for(std::chrono::seconds(30));
                    q.exec(QStringLiteral("ROLLBACK"));
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(nombre);
        });
        tomado_ = listo.get();
    }
    ~OtroPrograma() { soltarYa(); }
    OtroPrograma(const OtroPrograma&) = delete;
    OtroPrograma& operator=(const OtroPrograma&) = delete;

    bool tomado() const { return tomado_; }
    void soltarYa() {
        if (!hilo_.joinable()) return;
        soltar_.set_value();
        hilo_.join();
    }

private:
    std::promise<void> soltar_;
    std::thread hilo_;
    bool tomado_ = false;
};

} // namespace

class PruebaPuntosOcupados : public QObject {
    Q_OBJECT

private slots:
    // A point of sale locked by another program holds nobody longer than the site's time-out:
    // it is told as not updated (the busy database named), the other point of sale gets its row,
    // and the lock's end finds the locked one unchanged.
    void bloqueoAcotado_data() {
        QTest::addColumn<bool>("postgres");
        QTest::newRow("archivo SQLite") << false;
        QTest::newRow("PostgreSQL") << true;
    }
    void bloqueoAcotado() {
        QFETCH(bool, postgres);
        EscenarioReplicacion r;
        PREPARAR(r);
        Ajuste espera("PUNTOS_VENTA_TIEMPO_CONEXION", "1");
        BaseDestino* ocupada = postgres ? r.postgres() : &r.sqlite(QStringLiteral("pv_ocupado"));
        if (!ocupada) QSKIP("sin servidor PostgreSQL");
        BaseDestino& libre = r.sqlite(QStringLiteral("pv_libre"));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("OCUPADO"), *ocupada);
        r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("LIBRE"), libre);
        servicioNuevo(r, QStringLiteral("  20"));

        OtroPrograma otro(*ocupada);
        QVERIFY(otro.tomado());
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        otro.soltarYa();

        QCOMPARE(tiene(libre, QStringLiteral("  20")), QStringLiteral("1"));
        QCOMPARE(tiene(*ocupada, QStringLiteral("  20")), QStringLiteral("0"));
        QCOMPARE(r.textos().size(), 1);
        const QString texto = r.textos().front();
        QVERIFY2(
            texto.startsWith(QLatin1String("Error en base de datos ")) &&
                texto.endsWith(QStringLiteral("No se pudo actualizar la base de datos ") +
                               ocupada->nombre + QStringLiteral(" Server: ") +
                               (postgres ? QStringLiteral("127.0.0.1") : QStringLiteral("local"))),
            qPrintable(texto));
        if (!postgres)
            QVERIFY2(texto.contains(QLatin1String("ocupada por otro usuario")), qPrintable(texto));
        // It answered: it is connected, only not updated.
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  10'")),
                 QStringLiteral("1"));
    }

    // Cancelar while a point of sale waits for another program's lock: that one and those not
    // yet begun are left as they are and named in one message (and in the log); one being served
    // finishes. Served one after another, the free point of sale is still waiting its turn.
    void cancelar_data() {
        QTest::addColumn<int>("simultaneos");
        QTest::addColumn<bool>("libreServido");
        QTest::newRow("a la vez") << 0 << true;
        QTest::newRow("uno tras otro") << 1 << false;
    }
    void cancelar() {
        QFETCH(int, simultaneos);
        QFETCH(bool, libreServido);
        EscenarioReplicacion r;
        PREPARAR(r);
        // Long enough that only Cancelar ends the wait.
        Ajuste espera("PUNTOS_VENTA_TIEMPO_CONEXION", "60");
        BaseDestino& ocupada = r.sqlite(QStringLiteral("pv_ocupado"));
        BaseDestino& libre = r.sqlite(QStringLiteral("pv_libre"));
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("OCUPADO"), ocupada,
                       QStringLiteral("CONECTADO = 7"));
        r.puntoDeVenta(QStringLiteral("  11"), QStringLiteral("LIBRE"), libre,
                       QStringLiteral("CONECTADO = 7"));
        servicioNuevo(r, QStringLiteral("  20"));
        r.mod->simultaneos = simultaneos;
        r.sesion->operador.cancelarEnAvance = 5;

        OtroPrograma otro(ocupada);
        QVERIFY(otro.tomado());
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        otro.soltarYa();

        QCOMPARE(tiene(ocupada, QStringLiteral("  20")), QStringLiteral("0"));
        QCOMPARE(tiene(libre, QStringLiteral("  20")),
                 libreServido ? QStringLiteral("1") : QStringLiteral("0"));
        const QString dejados = libreServido
                                    ? QStringLiteral("Punto de venta: OCUPADO")
                                    : QStringLiteral("Punto de venta: OCUPADO\r\nPunto de venta: "
                                                     "LIBRE");
        QCOMPARE(r.textos(),
                 QStringList{QStringLiteral("Se canceló la replicación. No se actualizaron:\r\n") +
                             dejados});
        QCOMPARE(r.sesion->operador.mostrados.front().titulo, QStringLiteral("Aviso al operador"));
        // The one reached is recorded as connected; one never tried keeps its status.
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  10'")),
                 QStringLiteral("1"));
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  11'")),
                 libreServido ? QStringLiteral("1") : QStringLiteral("7"));
        const QString log = r.sesion->logAplicacion();
        QVERIFY2(log.contains(QStringLiteral("No se replica V_TA_TAREAS en la base de datos "
                                             "pv_ocupado Server: local: se canceló")),
                 qPrintable(log));
        QCOMPARE(log.contains(QStringLiteral("pv_libre Server: local: se canceló")), !libreServido);
    }

    // The statuses of V_TA_TPV are written once every target has been served, and together: a
    // status the database refuses leaves none of them written.
    void estadosAlFinal() {
        EscenarioReplicacion r;
        PREPARAR(r);
        Ajuste espera("PUNTOS_VENTA_TIEMPO_CONEXION", "2");
        const QString servidorCerrado = QStringLiteral("pg/127.0.0.1:%1").arg(PuertoCerrado());
        QStringList codigos;
        for (int i = 10; i < 14; ++i) {
            const QString codigo = QStringLiteral("  %1").arg(i);
            codigos << codigo;
            if (i % 2 == 0)
                r.puntoDeVenta(codigo, QStringLiteral("P%1").arg(i),
                               r.sqlite(QStringLiteral("pv_%1").arg(i)),
                               QStringLiteral("CONECTADO = 7"));
            else
                r.puntoDeVenta(codigo, QStringLiteral("P%1").arg(i), servidorCerrado,
                               QStringLiteral("pv_%1").arg(i), QStringLiteral("CONECTADO = 7"));
        }
        servicioNuevo(r, QStringLiteral("  20"));
        // Each statement about V_TA_TPV on the main session, with how many targets had been
        // served by then.
        QStringList estados;
        r.mod->alServir = [&r](const DestinoReplicacion& d, const ResultadoReplicacion&) {
            r.orden << d.codigo;
        };
        r.sesion->db().gCnn().alEjecutar = [&](const QString& s) {
            if (s.contains(QLatin1String("UPDATE V_TA_TPV")))
                estados << QStringLiteral("%1 servidos: %2").arg(r.orden.size()).arg(s.left(40));
        };

        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(r.orden, codigos);
        QCOMPARE(estados.size(), 4);
        for (const QString& e : estados)
            QVERIFY2(e.startsWith(QLatin1String("4 servidos")), qPrintable(e));
        for (int i = 10; i < 14; ++i)
            QCOMPARE(
                r.valor(
                    QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  %1'").arg(i)),
                i % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0"));

        // The third status refused: none is written, and the error is shown once.
        r.base.ejecutar(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 7"));
        if (r.base.motor() == QLatin1String("pg")) {
            r.base.ejecutar(QStringLiteral(
                "CREATE FUNCTION estado_rechazado() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "IF NEW.codigo = '  12' THEN RAISE EXCEPTION 'estado rechazado'; END IF; RETURN "
                "NEW; END $$"));
            r.base.ejecutar(QStringLiteral("CREATE TRIGGER estado_rechazado BEFORE UPDATE ON "
                                           "v_ta_tpv FOR EACH ROW EXECUTE FUNCTION "
                                           "estado_rechazado()"));
        } else {
            r.base.ejecutar(QStringLiteral(
                "CREATE TRIGGER estado_rechazado BEFORE UPDATE ON V_TA_TPV WHEN NEW.CODIGO = '  "
                "12' BEGIN SELECT RAISE(ABORT, 'estado rechazado'); END"));
        }
        r.sesion->operador.mostrados.clear();
        r.orden.clear();
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        for (int i = 10; i < 14; ++i)
            QCOMPARE(
                r.valor(
                    QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  %1'").arg(i)),
                QStringLiteral("7"));
        QStringList rechazos;
        for (const auto& m : r.sesion->operador.mostrados)
            if (m.texto.contains(QLatin1String("estado rechazado"))) rechazos << m.titulo;
        QCOMPARE(rechazos.size(), 1);
        // The main session is usable afterwards: no transaction was left open.
        QVERIFY(!r.sesion->db().gCnn().EnTransaccion());
        r.base.ejecutar(QStringLiteral("DELETE FROM V_TA_TPV WHERE CODIGO = '  12'"));
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  10'")),
                 QStringLiteral("1"));
    }
};

QTEST_MAIN(PruebaPuntosOcupados)
#include "test_puntos_ocupados.moc"

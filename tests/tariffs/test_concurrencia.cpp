// Two clerks on one list, and other sessions writing at the same time: no save silently undoes
// another one's work, brings back a deleted list or leaves a mixed list; a save that waits for a
// lock says so and can be given up.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "data/FuncionesSqlite.h"
#include <QSqlDatabase>
#include <QUuid>
#include <atomic>
#include <future>
#include <thread>

namespace {

const QString kLista = QStringLiteral("   1");
const QString kModificada = QStringLiteral("fue modificada por otro usuario");
const QString kBorrada = QStringLiteral("fue borrada por otro usuario");
const QString kOcupada = QStringLiteral("ocupada por otro usuario");

// Another session's transaction, on a thread of its own and its own connection: it begins (on
// SQLite with `inicio`, "BEGIN IMMEDIATE" or "BEGIN EXCLUSIVE"), runs `sentencias`, then holds
// its locks until liberar() or `esperaMs` have passed, and commits.
class SesionAjena {
public:
    SesionAjena(BaseDePrueba& base, QStringList sentencias, int esperaMs,
                const QString& inicio = QStringLiteral("BEGIN IMMEDIATE"))
        : hilo_([this, &base, sentencias, esperaMs, inicio] {
              correr(base, sentencias, esperaMs, inicio);
          }) {}
    ~SesionAjena() {
        liberar();
        hilo_.join();
    }
    // True once the transaction holds its locks (false when it could not).
    bool esperarBloqueo() { return listo_.get_future().get(); }
    void liberar() { liberar_ = true; }
    QString error() const { return error_; }

private:
    void correr(BaseDePrueba& base, const QStringList& sentencias, int esperaMs,
                const QString& inicio) {
        const QString nombre = QUuid::createUuid().toString();
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(
                base.esPostgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), nombre);
            db.setDatabaseName(base.baseDeDatos());
            if (base.esPostgres()) {
                db.setHostName(base.host());
                db.setPort(base.puerto());
                db.setUserName(base.usuario());
            }
            ok = db.open();
            if (ok && !base.esPostgres()) RegistrarFuncionesSqlite(db);
            QSqlQuery q(db);
            const auto ejecutar = [&](const QString& sql) {
                if (ok && !q.exec(sql)) {
                    error_ = sql + QStringLiteral(": ") + q.lastError().text();
                    ok = false;
                }
            };
            ejecutar(base.esPostgres() ? QStringLiteral("BEGIN") : inicio);
            for (const QString& s : sentencias)
                ejecutar(s);
            listo_.set_value(ok);
            for (int t = 0; t < esperaMs && !liberar_; t += 10)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ejecutar(QStringLiteral("COMMIT"));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(nombre);
    }

    std::promise<bool> listo_;
    std::atomic<bool> liberar_{false};
    QString error_;
    std::thread hilo_;
};

// Statements that replace list 1 with 48 bands of quantities 1000, 2000 and 3000.
QStringList bandasAjenas() {
    QStringList s{QStringLiteral("DELETE FROM PORTEZONAENCO WHERE IdTarea = '   1'")};
    for (int q = 1000; q <= 3000; q += 1000)
        for (int d = 1; d <= 16; ++d)
            s << QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                                "IdUnegDestino, Cantidad, Banda, Valor) VALUES ('   1', 'KG', "
                                "'   1', '%1', %2, 7, 0)")
                     .arg(QString::number(d).rightJustified(4, QLatin1Char(' ')))
                     .arg(q);
    return s;
}

// The lock a save of list 1 waits for: on PostgreSQL its header row, on SQLite the database's
// write lock (the transaction's own beginning).
QStringList bloqueoDeLaLista(BaseDePrueba& base) {
    if (!base.esPostgres()) return {};
    return {QStringLiteral("SELECT idtarea FROM v_ta_tareas WHERE idtarea = '   1' FOR UPDATE")};
}

bool mostro(Editor& e, const QString& parte) {
    for (const QString& t : e.textos())
        if (t.contains(parte)) return true;
    return false;
}

} // namespace

class PruebaConcurrencia : public QObject {
    Q_OBJECT

private slots:
    // A saves first; B's save then finds the list changed and asks.
    void dosEditoresUnaLista_data() {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("grabar de todos modos") << int(Respuesta::Si);
        QTest::newRow("volver a leer") << int(Respuesta::No);
        QTest::newRow("cancelar") << int(Respuesta::Cancelar);
    }
    void dosEditoresUnaLista() {
        QFETCH(int, respuesta);
        Editor a;
        ABRIR_EDITOR(a);
        Editor b(a.base);
        ABRIR_EDITOR(b);
        QVERIFY(a.activar());
        a.abrirLista(QStringLiteral("1"));
        QVERIFY(b.activar());
        b.abrirLista(QStringLiteral("1"));
        const QString original = b.g().TextMatrix(1, 2);

        QVERIFY(a.activar());
        a.g().SetTextMatrix(1, 2, QStringLiteral("111"));
        a.tecla(Qt::Key_F2);
        QVERIFY2(a.op().mostrados.empty(), qPrintable(a.textos().join(QLatin1Char('|'))));
        const QString destino = a.g().TextMatrix(0, 2).right(4);
        QCOMPARE(a.bandas(kLista).value({destino, 5.0}).first, 111.0);

        QVERIFY(b.activar());
        b.g().SetTextMatrix(2, 2, QStringLiteral("222"));
        b.op().respuestas.push_back(respuesta);
        b.tecla(Qt::Key_F2);
        QCOMPARE(b.op().mostrados.size(), size_t(1));
        QVERIFY(b.textos().first().contains(kModificada));
        QCOMPARE(b.op().mostrados.front().botones & 7, Botones::SiNoCancelar);

        const Bandas guardadas = b.bandas(kLista);
        QCOMPARE(guardadas.size(), 64);
        if (respuesta == Respuesta::Si) {
            // B's list, as on B's screen, replaced A's.
            QCOMPARE(guardadas.value({destino, 5.0}).first, original.toDouble());
            QCOMPARE(guardadas.value({destino, 10.0}).first, 222.0);
            QVERIFY(!b.v().EsExistente);
            return;
        }
        // A's work stays.
        QCOMPARE(guardadas.value({destino, 5.0}).first, 111.0);
        QVERIFY(guardadas.value({destino, 10.0}).first != 222.0);
        QVERIFY(b.v().EsExistente);
        if (respuesta == Respuesta::No) {
            QCOMPARE(b.g().TextMatrix(1, 2), QStringLiteral("111"));
            // Read again, the list can be saved without a question.
            b.op().mostrados.clear();
            b.g().SetTextMatrix(2, 2, QStringLiteral("333"));
            b.tecla(Qt::Key_F2);
            QVERIFY2(b.op().mostrados.empty(), qPrintable(b.textos().join(QLatin1Char('|'))));
            QCOMPARE(b.bandas(kLista).value({destino, 10.0}).first, 333.0);
        } else {
            QCOMPARE(b.g().TextMatrix(2, 2), QStringLiteral("222"));
            QCOMPARE(b.g().TextMatrix(1, 2), original);
        }
    }

    // A deletes the list B has open; B's save asks before bringing it back.
    void listaBorradaPorOtro_data() {
        QTest::addColumn<int>("respuesta");
        QTest::newRow("grabarla de nuevo") << int(Respuesta::Si);
        QTest::newRow("cancelar") << int(Respuesta::Cancelar);
    }
    void listaBorradaPorOtro() {
        QFETCH(int, respuesta);
        Editor a;
        ABRIR_EDITOR(a);
        Editor b(a.base);
        ABRIR_EDITOR(b);
        QVERIFY(a.activar());
        a.abrirLista(QStringLiteral("1"));
        QVERIFY(b.activar());
        b.abrirLista(QStringLiteral("1"));
        QVERIFY(a.activar());
        a.op().respuestas.push_back(Respuesta::Si);
        a.v().BotonClick(QStringLiteral("BORRAR"));
        QCOMPARE(a.bandas(kLista).size(), 0);

        QVERIFY(b.activar());
        b.op().respuestas.push_back(respuesta);
        b.tecla(Qt::Key_F2);
        QCOMPARE(b.op().mostrados.size(), size_t(1));
        QVERIFY(b.textos().first().contains(kBorrada));
        const int cabeceras =
            b.contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '   1'"));
        if (respuesta == Respuesta::Si) {
            QCOMPARE(cabeceras, 1);
            QCOMPARE(b.bandas(kLista).size(), 64);
        } else {
            QCOMPARE(cabeceras, 0);
            QCOMPARE(b.bandas(kLista).size(), 0);
            // The window keeps the list as it was on screen.
            QCOMPARE(b.v().txtFields[1]->text(), QStringLiteral("ENCOMIENDAS POR KILO"));
            QCOMPARE(b.g().Rows(), 5);
        }
    }

    // A new code chosen by A is taken by B before A saves.
    void codigoNuevoTomadoPorOtro() {
        Editor a;
        ABRIR_EDITOR(a);
        Editor b(a.base);
        ABRIR_EDITOR(b);
        QVERIFY(a.activar());
        a.abrirLista(QStringLiteral("40"));
        QVERIFY(a.v().EsNueva);
        QVERIFY(b.activar());
        b.abrirLista(QStringLiteral("40"));
        b.confirmarCaja(1, QStringLiteral("DE B"));
        b.escribirCelda(1, 0, QStringLiteral("5"));
        b.tecla(Qt::Key_F2);
        QVERIFY2(b.op().mostrados.empty(), qPrintable(b.textos().join(QLatin1Char('|'))));

        QVERIFY(a.activar());
        a.confirmarCaja(1, QStringLiteral("DE A"));
        a.escribirCelda(1, 0, QStringLiteral("9"));
        a.op().respuestas.push_back(Respuesta::No);
        a.tecla(Qt::Key_F2);
        QCOMPARE(a.op().mostrados.size(), size_t(1));
        QVERIFY(a.textos().first().contains(QStringLiteral("Otro usuario grabó una lista")));
        QCOMPARE(a.cabecera(QStringLiteral("  40"), QStringLiteral("Descripcion")),
                 QStringLiteral("DE B"));
        // Read again: A now shows B's list.
        QCOMPARE(a.v().txtFields[1]->text(), QStringLiteral("DE B"));
        QCOMPARE(a.g().TextMatrix(1, 0), QStringLiteral("5"));
    }

    // Deleting a list another clerk changed meanwhile asks first.
    void borrarListaModificada() {
        Editor a;
        ABRIR_EDITOR(a);
        Editor b(a.base);
        ABRIR_EDITOR(b);
        QVERIFY(a.activar());
        a.abrirLista(QStringLiteral("1"));
        QVERIFY(b.activar());
        b.abrirLista(QStringLiteral("1"));
        QVERIFY(a.activar());
        a.g().SetTextMatrix(1, 2, QStringLiteral("111"));
        a.tecla(Qt::Key_F2);
        QVERIFY(b.activar());
        b.op().respuestas = {Respuesta::Si, Respuesta::Cancelar};
        b.v().BotonClick(QStringLiteral("BORRAR"));
        QCOMPARE(b.op().mostrados.size(), size_t(2));
        QVERIFY(b.textos().at(1).contains(kModificada));
        QCOMPARE(b.bandas(kLista).size(), 64);
        QVERIFY(b.v().EsExistente);
    }

    // Another session rewrites the bands while the save waits for it: the save sees the whole of
    // that work (it asks, as the list changed) and never leaves a mix of both.
    void escritorDeBandasNoMezclaLaLista() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("111"));
        SesionAjena otra(e.base, bandasAjenas(), 1500);
        QVERIFY2(otra.esperarBloqueo(), qPrintable(otra.error()));
        e.op().respuestas.push_back(Respuesta::Si);
        e.tecla(Qt::Key_F2);
        QVERIFY2(otra.error().isEmpty(), qPrintable(otra.error()));
        // The wait was shown while it lasted.
        QVERIFY(e.op().progresosAbiertos >= 1);
        QVERIFY(!e.op().avances.filter(QStringLiteral("esperando")).isEmpty());
        QCOMPARE(e.op().progresosAbiertos, e.op().progresosCerrados);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        QVERIFY(e.textos().first().contains(kModificada));
        const Bandas b = e.bandas(kLista);
        QCOMPARE(b.size(), 64);
        for (auto it = b.cbegin(); it != b.cend(); ++it)
            QVERIFY(it.key().second < 1000);
    }

    // The clerk gives up waiting: one message that says the database is busy, nothing written,
    // the window as it was.
    void esperaAbandonada_data() {
        QTest::addColumn<QString>("inicio");
        QTest::newRow("otro escribe") << "BEGIN IMMEDIATE";
        QTest::newRow("otro tiene la base entera") << "BEGIN EXCLUSIVE";
    }
    void esperaAbandonada() {
        QFETCH(QString, inicio);
        Editor e;
        ABRIR_EDITOR(e);
        if (e.base.esPostgres() && inicio == QLatin1String("BEGIN EXCLUSIVE"))
            QSKIP("PostgreSQL readers never wait for writers");
        e.abrirLista(QStringLiteral("1"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("111"));
        const Bandas antes = e.bandas(kLista);
        SesionAjena otra(e.base, bloqueoDeLaLista(e.base), 60000, inicio);
        QVERIFY2(otra.esperarBloqueo(), qPrintable(otra.error()));
        e.op().cancelarEnAvance = 2;
        e.tecla(Qt::Key_F2);
        otra.liberar();
        QVERIFY2(e.op().mostrados.size() == 1 && mostro(e, kOcupada),
                 qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.op().progresosAbiertos, e.op().progresosCerrados);
        QCOMPARE(e.g().TextMatrix(1, 2), QStringLiteral("111"));
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.bandas(kLista), antes);
    }
};

QTEST_MAIN(PruebaConcurrencia)
#include "test_concurrencia.moc"

// A lost connection: the server restarted between two statements of one session, or kept down.
// PostgreSQL only; stops and starts the shared test server, so it runs alone
// (VQ_PRUEBA_AMBOS_MOTORES, VQ_PRUEBA_EN_SOLITARIO).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include <QProcess>
#include <QtTest>

namespace {

// Runs the test-server script with the order and the folder from VQ_PG_DIR. The result is true
// only when the script ends within 60 s, normally and with exit code 0, so a script that fails to
// start or hangs reads as failure.
bool servidor(const QString& orden) {
    const QString dir = qEnvironmentVariable("VQ_PG_DIR");
    QProcess p;
    p.start(QStringLiteral(VQ_RAIZ_FUENTES "/scripts/pg-prueba.sh"), {orden, dir});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class PruebaReconexion : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    // Reads a fixed view through the session, stores the row count in *filas when a pointer is
    // given, and returns whether the recordset came back open.
    bool leer(long* filas = nullptr) {
        Recordset rs;
        QString t = QStringLiteral("SELECT Codigo FROM V_TA_UnidadNegocio with(nolock)");
        s->db().AbrirRecordset(t, rs);
        if (filas) *filas = rs.RecordCount();
        return rs.Abierto();
    }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        // Skipped unless the test base is PostgreSQL and VQ_PG_DIR names the server folder the
        // script drives.
        if (base->motor() != QLatin1String("pg") || qEnvironmentVariableIsEmpty("VQ_PG_DIR"))
            QSKIP("La pérdida de conexión se prueba con el servidor PostgreSQL de las pruebas.");
        s = std::make_unique<SesionDePrueba>(*base);
        QVERIFY(s->abrir());
    }
    void cleanup() {
        // Starts the server again after each test so a failed test does not leave the next one
        // without it; the session is reset before the base it was made from.
        if (!qEnvironmentVariableIsEmpty("VQ_PG_DIR")) servidor(QStringLiteral("arrancar"));
        s.reset();
        base.reset();
    }

    void reinicioEntreDosSentencias() {
        long antes = 0, despues = 0;
        QVERIFY(leer(&antes));
        QVERIFY(servidor(QStringLiteral("reiniciar")));
        // The restart falls between the two reads; the second must give the same count and show
        // the operator nothing.
        QVERIFY(leer(&despues));
        QCOMPARE(despues, antes);
        QVERIFY(s->operador.mostrados.empty());
    }

    // Kept down: the question comes; Yes after the server is back goes on with the statement.
    void servidorCaidoYVuelve() {
        QVERIFY(servidor(QStringLiteral("detener")));
        int preguntas = 0;
        s->operador.alMostrar = [&](const OperadorGuionado::Mostrado& m) {
            QCOMPARE(m.titulo, QStringLiteral("AVISO AL OPERADOR"));
            QVERIFY(m.texto.contains(QStringLiteral("Se perdio la conexion con la base de datos ") +
                                     s->db().gDBName + QStringLiteral("\r\n Servidor ")));
            QVERIFY(
                m.texto.endsWith(QStringLiteral("Elija NO para cerrar la aplicacion\r\n\r\n\r\n")));
            // The server comes back only at the second question, so the first Yes meets it still
            // down and the question is asked again.
            if (++preguntas == 2) QVERIFY(servidor(QStringLiteral("arrancar")));
        };
        s->operador.respuestaPorDefecto = Respuesta::Si;
        long filas = 0;
        QVERIFY(leer(&filas));
        QVERIFY(filas >= 15);
        QCOMPARE(preguntas, 2);
    }

    void servidorCaidoYNo() {
        // Answering No ends the process with FinDelProceso out of leer after a single question; on
        // failure the operator's whole record is printed.
        QVERIFY(servidor(QStringLiteral("cortar")));
        s->operador.respuestas = {Respuesta::No};
        bool terminado = false;
        try {
            leer();
        } catch (const FinDelProceso&) {
            terminado = true;
        }
        QVERIFY2(terminado, qPrintable(s->operador.todo()));
        QCOMPARE(s->operador.mostrados.size(), size_t(1));
    }
};

QTEST_GUILESS_MAIN(PruebaReconexion)
#include "test_reconexion.moc"
// VQ_PRUEBA_AMBOS_MOTORES VQ_PRUEBA_EN_SOLITARIO

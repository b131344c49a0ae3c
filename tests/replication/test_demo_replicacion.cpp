// The demonstration databases made by vqdemo: a change of a service reaches the two local points
// of sale; the closed one and the one reached over the internet are left alone.
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "data/FuncionesSqlite.h"
#include "platform/EntornoSistema.h"
#include "replication/ModGruposEmp.h"
#include "startup/Contexto.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Opens the SQLite file under the connection name "demo" and returns the first column of the first
// row as text. It returns "<nada>" when the file does not open, the functions are not registered,
// the query fails or it yields no row, so a failed read fails the comparison instead of crashing.
QString valor(const QString& archivo, const QString& sql) {
    QString r = QStringLiteral("<nada>");
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("demo"));
        db.setDatabaseName(archivo);
        if (db.open() && RegistrarFuncionesSqlite(db)) {
            QSqlQuery q(db);
            if (q.exec(sql) && q.next()) r = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("demo"));
    return r;
}

} // namespace

class PruebaDemoReplicacion : public QObject {
    Q_OBJECT

private slots:
    // Runs vqdemo next to the test binary to build the databases in a temporary folder. It checks
    // the main database's list of points of sale, changes one service there and replicates it. The
    // two local points of sale must then hold the new description.
    void puntosDeVentaDeLaDemo() {
        const QString vqdemo =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../vqdemo"));
        // Without the demo program there is nothing to check, so the test is skipped rather than
        // failed.
        if (!QFileInfo::exists(vqdemo)) QSKIP("vqdemo no está compilado");
        QTemporaryDir carpeta;
        QProcess proceso;
        proceso.start(vqdemo, {carpeta.path()});
        // Allows the program up to 60 s; a timeout makes waitForFinished false and fails here
        // before the exit code is read.
        QVERIFY(proceso.waitForFinished(60000));
        QCOMPARE(proceso.exitCode(), 0);
        const QDir dir(carpeta.path());
        const QString principal = dir.filePath(QStringLiteral("tarifas.db"));
        // The demo must hold two local SQLite points of sale that are active and not reached over
        // the internet, plus one closed one (BAJA = 1). Only these two should receive the change.
        QCOMPARE(valor(principal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE INTERNET = 0 "
                                                 "AND BAJA = 0 AND Server = 'sqlite/local'")),
                 QStringLiteral("2"));
        QCOMPARE(valor(principal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE BAJA = 1")),
                 QStringLiteral("1"));

        OperadorGuionado operador;
        EntornoFijo entorno;
        // A fixed clock and both folders pointed at the demo's folder, so the context finds
        // tarifas.db there.
        entorno.ahora = QDateTime(QDate(2026, 9, 12), QTime(14, 5, 9));
        entorno.carpetaAplicacion = carpeta.path();
        entorno.carpetaAlternativa = carpeta.path();
        {
            // The context lives only inside this block, so its connections are closed before the
            // point-of-sale files are read below.
            Contexto ctx(operador, entorno);
            DB_Dll& db = ctx.Principal();
            db.AsignarServidor(QStringLiteral("sqlite/local"));
            db.gDBName = QStringLiteral("tarifas");
            db.gUsuario = QStringLiteral("ADMIN");
            db.OpenServerADODB(false, 3, QString(), true, true);
            QVERIFY(db.gOpenFlag);
            // The row is changed in the main database first, so replication has something new to
            // copy. The key is a four-character text padded with blanks.
            db.Ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'ENCOMIENDAS AL PESO' "
                                       "WHERE IdTarea = '   1'"));
            ModGruposEmp replicacion(ctx);
            replicacion.ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'   1'"));
        }
        // Any message shown to the operator fails the test, and all of them are printed as the
        // reason.
        QVERIFY2(operador.mostrados.empty(), qPrintable(operador.todo()));
        for (const char* pv : {"pv_cordoba.db", "pv_mendoza.db"})
            QCOMPARE(
                valor(dir.filePath(QLatin1String(pv)),
                      QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = '   1'")),
                QStringLiteral("ENCOMIENDAS AL PESO"));
        // Only the two points of sale that were reached end up marked as connected.
        QCOMPARE(
            valor(principal, QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CONECTADO = 1")),
            QStringLiteral("2"));
    }
};

QTEST_GUILESS_MAIN(PruebaDemoReplicacion)
#include "test_demo_replicacion.moc"

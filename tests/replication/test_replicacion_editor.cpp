// The editor's calls with the real replication: a saved list reaches a point of sale after the
// save commits, a deleted list leaves it with its bands untouched.
// VQ_PRUEBA_AMBOS_MOTORES
#include "../tariffs/ApoyoTarifas.h"
#include "data/CargaEsquema.h"
#include "data/FuncionesSqlite.h"
#include "replication/ModGruposEmp.h"
#include <QDir>

class PruebaReplicacionEditor : public QObject {
    Q_OBJECT

private slots:
    void guardarYBorrar() {
        Editor e;
        ABRIR_EDITOR(e);
        // The point-of-sale file is created in the editor base's folder; the register row inserted
        // next names it by Dbname 'pv_editor' under server 'sqlite/local'.
        const QString archivo = QDir(e.base.carpeta()).filePath(QStringLiteral("pv_editor.db"));
        CrearBaseSqlite(archivo, true);
        // The register code is padded to four characters ('  10') with BAJA 0. The last check
        // reads this same row for CONECTADO = 1.
        e.base.ejecutar(QStringLiteral(
            "INSERT INTO V_TA_TPV (CODIGO, Descripcion, INTERNET, BAJA, Server, Dbname, Usuario) "
            "VALUES ('  10', 'SUCURSAL', 0, 0, 'sqlite/local', 'pv_editor', 'x')"));
        ModGruposEmp replicacion(e.sesion->ctx);
        // Replication is attached before any list is opened, so the save and the delete below both
        // go through it.
        e.v().AsignarReplicacion(&replicacion);
        // A separate connection named "pv" reads the point-of-sale file directly, so the checks do
        // not depend on the replication's own connection.
        QSqlDatabase pv =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pv"));
        pv.setDatabaseName(archivo);
        QVERIFY(pv.open() && RegistrarFuncionesSqlite(pv));
        // Yields "<nada>" when the query fails or returns no row, so a missing table or row fails
        // the comparison visibly.
        const auto enPuntoDeVenta = [&](const QString& sql) {
            QSqlQuery q(pv);
            return q.exec(sql) && q.next() ? q.value(0).toString() : QStringLiteral("<nada>");
        };

        e.abrirLista(QStringLiteral("3"));
        e.v().txtFields[1]->setText(QStringLiteral("BULTOS D'ORO"));
        e.tecla(Qt::Key_F2);
        // With nothing shown, the F2 save raised no warning. Otherwise the shown texts, joined by
        // "|", become the failure reason.
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        // The apostrophe in the saved description must arrive unchanged at the point of sale.
        QCOMPARE(enPuntoDeVenta(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea "
                                               "= '   3'")),
                 QStringLiteral("BULTOS D'ORO"));

        e.abrirLista(QStringLiteral("5"));
        e.tecla(Qt::Key_F10);
        // Only the confirmation question is shown, so the delete and its replication reported
        // nothing else.
        QCOMPARE(e.textos(), QStringList({"Esta seguro de Borrar la lista    5"}));
        QCOMPARE(enPuntoDeVenta(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = "
                                               "'   5'")),
                 QStringLiteral("0"));
        // The 48 band rows of list 5 remain at the point of sale after the list itself is gone.
        QCOMPARE(enPuntoDeVenta(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea "
                                               "= '   5'")),
                 QStringLiteral("48"));
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM V_TA_TPV WHERE CODIGO = '  10' AND "
                                         "CONECTADO = 1")),
                 1);
        // The handle is closed and released before removeDatabase, because removing a connection
        // that a QSqlDatabase still refers to makes Qt warn.
        pv.close();
        pv = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pv"));
    }
};

QTEST_MAIN(PruebaReplicacionEditor)
#include "test_replicacion_editor.moc"

// A read runs exactly one statement on every engine: a condition that smuggles a second one
// ("1=1; DELETE ...") is refused with a clear message and nothing runs. Scripts keep their
// statements.
// VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"
#include "Modal.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Lib_ClsCons3.h"
#include <QDir>
#include <QSqlQuery>
#include <QtTest>

namespace {

// A condition that is true on its own, then a second statement that would delete the test row,
// then -- to turn whatever the caller appends into a comment.
const QString kApilada =
    QStringLiteral("1=1; DELETE FROM PORTEZONAENCO WHERE IdTarea = '   1'; --");
// Text that every refusal must contain, whether it arrives in an exception or in a dialog.
const QString kRechazo = QStringLiteral("más de una sentencia");

} // namespace

class PruebaUnaSentencia : public QObject {
    Q_OBJECT

    int bandas(BaseDePrueba& base) {
        // Counts the test row over base.directa(). Returns -1 when the query fails or yields no
        // row, which the antes > 0 check then rejects.
        QSqlQuery q(base.directa());
        if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   1'")) ||
            !q.next())
            return -1;
        return q.value(0).toInt();
    }

private slots:
    // Each way a read is made, given the stacked condition.
    void lecturaApiladaSeRechaza_data() {
        QTest::addColumn<QString>("via");
        // Each name is both the row tag and the key that picks a branch below; the last one goes
        // through the query dialog.
        for (const char* via : {"Recordset", "AbrirRecordset", "ExisteEnTabla", "DatosTabla",
                                "BuscaMaximo", "consulta (F5)"})
            QTest::newRow(via) << QString::fromLatin1(via);
    }
    void lecturaApiladaSeRechaza() {
        QFETCH(QString, via);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        QVERIFY(s.abrir());
        DB_Dll& db = s.db();
        const int antes = bandas(base);
        // The row must exist beforehand, or an unchanged count would not prove that the DELETE
        // never ran.
        QVERIFY(antes > 0);
        QStringList enviadas;
        // Records every text sent over the session connection, so the final loop can check that
        // none of it carried a DELETE.
        db.gCnn().alEjecutar = [&](const QString& t) { enviadas << t; };
        QString descripcion;
        try {
            if (via == QLatin1String("Recordset")) {
                Recordset rs;
                rs.Abrir(QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE ") + kApilada, db.gCnn(),
                         0, 1);
            } else if (via == QLatin1String("AbrirRecordset")) {
                Recordset rs;
                QString sql = QStringLiteral("SELECT * FROM V_TA_TAREAS WHERE ") + kApilada;
                db.AbrirRecordset(sql, rs);
            } else if (via == QLatin1String("ExisteEnTabla")) {
                // A refused condition must make ExisteEnTabla report that nothing exists.
                QVERIFY(!db.ExisteEnTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("1"),
                                          QStringLiteral("IdTarea"), nullptr, 8, kApilada));
            } else if (via == QLatin1String("DatosTabla")) {
                db.DatosTabla(QStringLiteral("V_TA_TAREAS"), QStringLiteral("1"),
                              QStringLiteral("Descripcion"), QStringLiteral("IdTarea"), 8,
                              kApilada);
            } else if (via == QLatin1String("BuscaMaximo")) {
                db.BuscaMaximo(QStringLiteral("V_TA_TAREAS"), QStringLiteral("IdTarea"), 8,
                               kApilada);
            } else {
                // Builds the default query file inside the test base's folder and points the
                // lookup's masks at it.
                const QString ruta = QDir(base.carpeta()).filePath(QStringLiteral("consultas.vqd"));
                CrearConsultasPorDefecto(ruta);
                Lib_ClsCons3& c = ConsultasDe(s.ctx);
                c.gUsarMascarasConsultas = true;
                c.gRutaMascaraConsultas = ruta;
                // Presses Escape on any modal that opens, so the dialog path cannot block the
                // test.
                auto espera = AlAbrirseModal([](QWidget* w) { Tecla(w, Qt::Key_Escape); });
                std::optional<QStringList> columnas = QStringList();
                QString clave, busqueda, donde = kApilada;
                c.ConsultaSearch(QStringLiteral("V_TA_TAREAS"), columnas, clave, busqueda, donde);
            }
        } catch (const ExcepcionVq& e) {
            // Some paths raise ExcepcionVq while others show the error through the operator, so
            // both are joined into one text below.
            descripcion = e.error.descripcion;
        }
        // Refused and said, either raised to the caller or shown in the error dialog.
        const QString dicho = descripcion + s.operador.todo();
        QVERIFY2(dicho.contains(kRechazo), qPrintable(dicho));
        // An unchanged count, together with no DELETE having been sent, shows that no part of the
        // second statement ran.
        QCOMPARE(bandas(base), antes);
        for (const QString& t : enviadas)
            QVERIFY2(!t.contains(QLatin1String("DELETE"), Qt::CaseInsensitive), qPrintable(t));
    }

    // One statement, with or without a leading SET of session options, is read as before; the
    // script runner still runs every statement of its script.
    void unaSentenciaYScripts() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        QVERIFY(s.abrir());
        DB_Dll& db = s.db();
        // A trailing semicolon, or a leading SET NOCOUNT ON, is still taken as a single read and
        // returns the one row.
        for (const char* sql : {"SELECT IdTarea FROM V_TA_TAREAS WHERE IdTarea = '   1';",
                                "SET NOCOUNT ON; SELECT IdTarea FROM V_TA_TAREAS WHERE IdTarea = "
                                "'   1'"}) {
            Recordset rs;
            rs.Abrir(QString::fromLatin1(sql), db.gCnn(), 0, 1);
            QCOMPARE(rs.RecordCount(), 1L);
        }
        QString script = QStringLiteral("DELETE FROM PORTEZONAENCO WHERE IdTarea = '   1'; "
                                        "DELETE FROM PORTEZONAENCO WHERE IdTarea = '   2'");
        // The script runner takes several statements, and a count of 0 for IdTarea '   1' shows
        // that its first DELETE ran.
        db.EjecutaConsultaSQL(script);
        QVERIFY(db.gCnn().Errores.isEmpty());
        QCOMPARE(bandas(base), 0);
        // No error was recorded on the connection and no dialog was shown for the script.
        QVERIFY(s.operador.mostrados.empty());
    }
};

QTEST_MAIN(PruebaUnaSentencia)
#include "test_una_sentencia.moc"

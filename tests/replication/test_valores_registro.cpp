// Values of the points-of-sale register and of the group's keys are data: one that would change
// the connection text it goes into is refused (and said), and what the register holds is shown
// as plain text, never read as markup. Main database on SQLite and on PostgreSQL.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoReplicacion.h"
#include "Modal.h"
#include "platform/OperadorQt.h"
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

// Inserts a row with the given code and description 'NUEVO' into the main base, for ReplicarTabla
// to send. The code is put between quotes without escaping, so callers pass a padded code with no
// quote in it.
void servicioNuevo(EscenarioReplicacion& r, const QString& codigo) {
    r.base.ejecutar(
        QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, "
                       "ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, "
                       "PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) VALUES "
                       "('%1', 'NUEVO', 21, 'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0)")
            .arg(codigo));
}

} // namespace

class PruebaValoresRegistro : public QObject {
    Q_OBJECT

private slots:
    // A register value that carries ";", "=" or braces never reaches a database: the point of
    // sale (or the group) is told as not reached with the reason, and the database the value
    // points to gets nothing.
    void valoresQueCambianLaConexion_data() {
        // For each row: whether the value goes into the group's keys or a point of sale's register
        // row, the server and base values, and the part of the message that must name the refused
        // value.
        QTest::addColumn<bool>("grupo");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("base con otra base") << false << "sqlite/local"
                                            << "noexiste;Database=pv_otra"
                                            << "La base de datos «noexiste;Database=pv_otra»";
        QTest::newRow("base entre llaves") << false << "sqlite/local"
                                           << "{pv_otra}"
                                           << "La base de datos «{pv_otra}»";
        QTest::newRow("base con igual") << false << "sqlite/local"
                                        << "pv_otra=1"
                                        << "La base de datos «pv_otra=1»";
        // Here the server value carries an extra ";Motor=" pair, so the message names the server
        // rather than the base.
        QTest::newRow("servidor con otro motor") << false << "pg/127.0.0.1;Motor=sqlite"
                                                 << "pv_otra"
                                                 << "El servidor «pg/127.0.0.1;Motor=sqlite»";
        // Same base value as the first row, set through the group's keys instead of a
        // point-of-sale row.
        QTest::newRow("base del grupo") << true << "sqlite/local"
                                        << "noexiste;Database=pv_otra"
                                        << "La base de datos «noexiste;Database=pv_otra»";
    }
    void valoresQueCambianLaConexion() {
        QFETCH(bool, grupo);
        QFETCH(QString, servidor);
        QFETCH(QString, base);
        QFETCH(QString, motivo);
        EscenarioReplicacion r;
        PREPARAR(r);
        // The database the bad values point at is created so that its row count can prove nothing
        // reached it.
        const BaseDestino& otra = r.sqlite(QStringLiteral("pv_otra"));
        if (grupo) {
            // The group is enabled and lists only V_TA_TAREAS, so the single replicated table is
            // the one whose server and base are under test.
            r.clave(QStringLiteral("GRP_Deshabilitado"), QStringLiteral("0"));
            r.clave(QStringLiteral("GRP_Tablas"), QString(), QStringLiteral("|V_TA_TAREAS|"));
            r.clave(QStringLiteral("GRP_Tipos"), QStringLiteral("111"));
            r.clave(QStringLiteral("GRP_Server"), servidor);
            r.clave(QStringLiteral("GRP_Base"), base);
        } else {
            // The name SUR is what the point-of-sale warning must mention.
            r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("SUR"), servidor, base);
        }
        servicioNuevo(r, QStringLiteral("  20"));

        // The key list is passed as SQL text, so the code carries its own quotes.
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        QCOMPARE(otra.valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '  "
                                           "20'")),
                 QStringLiteral("0"));
        // Exactly one message: the refusal, with no second failure from an attempted connection.
        QCOMPARE(r.textos().size(), 1);
        const QString texto = r.textos().front();
        // The warning for a group and the one for a point of sale are worded differently, so each
        // case looks for its own.
        const QString aviso = grupo ? QStringLiteral("No se pudo actualizar la base de datos ")
                                    : QStringLiteral("No se pudo conectar al Punto de ventas SUR");
        QVERIFY2(texto.contains(aviso) && texto.contains(motivo) &&
                     texto.contains(QStringLiteral("caracteres que una conexión no admite")),
                 qPrintable(texto));
        if (!grupo) {
            // For a point of sale, the heading comes first and the reason follows after CRLF.
            // CONECTADO stays 0 for the row that was never reached.
            QVERIFY2(texto.startsWith(aviso + QStringLiteral("\r\n")), qPrintable(texto));
            QCOMPARE(
                r.valor(QStringLiteral("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '  10'")),
                QStringLiteral("0"));
        }
    }

    // A password may hold "=": a point of sale whose password does is reached.
    void claveConIgual() {
        EscenarioReplicacion r;
        PREPARAR(r);
        // The PostgreSQL database is set up with the password "cl=ve". A null result means no
        // server is available, and the case is skipped.
        BaseDestino* pg = r.postgres(QStringLiteral("cl=ve"));
        if (!pg) QSKIP("sin servidor PostgreSQL");
        // The password goes in through the environment and is unset right after replicating, so no
        // later case runs with it.
        qputenv("VQ_PUNTOS_VENTA_CLAVE", "cl=ve");
        r.puntoDeVenta(QStringLiteral("  10"), QStringLiteral("SUR"), *pg);
        servicioNuevo(r, QStringLiteral("  20"));
        r.mod->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, QStringLiteral("'  20'"));
        qunsetenv("VQ_PUNTOS_VENTA_CLAVE");
        // No message and one row at the destination: the "=" in the password was not refused the
        // way the register values above are.
        QVERIFY2(r.textos().isEmpty(), qPrintable(r.textos().join(QLatin1Char('|'))));
        QCOMPARE(pg->valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '  "
                                          "20'")),
                 QStringLiteral("1"));
    }

    // The message and the progress display of the real operator show a register's name with
    // markup as the characters it is made of: no heading, no picture fetched.
    void textoPlano() {
        // The name mixes a heading, an image with a local source and an entity. "&amp;" must
        // appear as those five characters, not as "&".
        const QString nombre =
            QStringLiteral("<h1>SUR</h1><img src=\"/tmp/no-se-lee.png\"> &amp; <b>centro</b>");
        const QString texto = QStringLiteral("No se pudo conectar al Punto de ventas ") + nombre;
        QWidget ventana;
        OperadorQt operador(&ventana);
        // It starts as RichText, so the comparison also fails if no message box opened and the
        // callback never ran.
        Qt::TextFormat formato = Qt::RichText;
        QString mostrado;
        {
            // Each modal that opens is passed to the callback, which accepts the message box so
            // Mensaje returns. The braces end espera's life before the progress display is opened.
            auto espera = AlAbrirseModal([&](QWidget* w) {
                auto* caja = qobject_cast<QMessageBox*>(w);
                // Modal widgets other than a QMessageBox are left alone.
                if (!caja) return;
                formato = caja->textFormat();
                mostrado = caja->text();
                caja->accept();
            });
            operador.Mensaje(texto, Botones::Aceptar | Botones::Informacion,
                             QStringLiteral("Aviso al operador"));
        }
        // PlainText format and the exact text show the name was neither interpreted as markup nor
        // escaped.
        QCOMPARE(formato, Qt::PlainText);
        QCOMPARE(mostrado, texto);

        // The progress display is parented under ventana, which lets findChild locate it.
        operador.AbrirProgreso(QStringLiteral("Replicando datos"), 0);
        operador.AvanzarProgreso(QStringLiteral("Punto de venta: ") + nombre);
        auto* progreso = ventana.findChild<QProgressDialog*>();
        QVERIFY(progreso);
        QStringList etiquetas;
        // Only labels holding "SUR" are collected, so the dialog's other labels do not matter.
        // Each entry joins the format number and the text, so one comparison checks both.
        for (QLabel* l : progreso->findChildren<QLabel*>())
            if (l->text().contains(QLatin1String("SUR")))
                etiquetas << QString::number(l->textFormat()) + QLatin1Char('|') + l->text();
        // The display is closed before the comparison, since a failing QCOMPARE returns at once
        // and would leave it open.
        operador.CerrarProgreso();
        QCOMPARE(etiquetas, QStringList{QString::number(Qt::PlainText) +
                                        QStringLiteral("|Punto de venta: ") + nombre});
    }
};

QTEST_MAIN(PruebaValoresRegistro)
#include "test_valores_registro.moc"

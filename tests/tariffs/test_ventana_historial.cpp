// "Historial…" in the editor, on SQLite and PostgreSQL: the versions of a list newest first with
// who made each and when, a version against the grid, and "Restaurar" (an unsaved edit that F2
// saves as the version it was, a deleted list included).
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "tariffs/VentanaComparacion.h"
#include "tariffs/VentanaHistorial.h"
#include <QLabel>
#include <QPushButton>
#include <QTableView>

namespace {

QString celda(VentanaHistorial* v, int fila, int columna) {
    return v->modelo->index(fila, columna).data().toString();
}

// Opens "Historial…" with the button and runs `accion` on it.
void conHistorial(Editor& e, const std::function<void(VentanaHistorial*)>& accion) {
    bool visto = false;
    auto espera = AlAbrirseModal([&](QWidget* w) {
        auto* v = qobject_cast<VentanaHistorial*>(w);
        if (!v) return;
        visto = true;
        accion(v);
    });
    QTest::mouseClick(e.v().CmdHistorial, Qt::LeftButton);
    QVERIFY(visto);
}

} // namespace

class PruebaVentanaHistorial : public QObject {
    Q_OBJECT

private slots:
    void versionesYRestaurar() {
        Editor e;
        ABRIR_EDITOR(e);
        const QString lista = QStringLiteral("   1");
        const Bandas original = e.bandas(lista);
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("PRIMER CAMBIO"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("1375"));
        e.tecla(Qt::Key_F2);
        e.sesion->entorno.ahora = QDateTime(QDate(2026, 9, 20), QTime(10, 0));
        e.sesion->entorno.nombrePC = QStringLiteral("CAJA-2");
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("SEGUNDO CAMBIO"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("1500"));
        e.g().SetTextMatrix(2, 2, QStringLiteral("2000"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        e.abrirLista(QStringLiteral("1"));

        const QString usuario = e.sesion->db().gUsuario.trimmed();
        conHistorial(e, [&](VentanaHistorial* v) {
            Capturar(v, QStringLiteral("historial"));
            QCOMPARE(v->modelo->rowCount(), 3);
            // Newest first: the list as stored, then the first save's, then the original.
            const QStringList esperado[3] = {{"20/09/2026 10:00:00", "vigente", usuario, "CAJA-2",
                                              "Grabada", "64", "2", "SEGUNDO CAMBIO"},
                                             {"12/09/2026 14:05:09", "20/09/2026 10:00:00", usuario,
                                              "PC-PRUEBA", "Grabada", "64", "1", "PRIMER CAMBIO"},
                                             {"(antes del historial)", "12/09/2026 14:05:09", "",
                                              "", "", "64", "", "ENCOMIENDAS POR KILO"}};
            for (int f = 0; f < 3; ++f) {
                QStringList fila;
                for (int c : {0, 1, 2, 3, 4, 5, 6, 9})
                    fila << celda(v, f, c);
                QCOMPARE(fila, esperado[f]);
            }
            QVERIFY2(celda(v, 1, 8).startsWith(QStringLiteral("10")), qPrintable(celda(v, 1, 8)));
            // The current version is no version to restore; an old one is.
            v->tblVersiones->selectRow(0);
            QVERIFY(!v->cmdRestaurar->isEnabled());
            // The original against the grid (the list as stored now): two bands differ.
            v->tblVersiones->selectRow(2);
            QVERIFY(v->cmdRestaurar->isEnabled());
            auto comparacion = AlAbrirseModal([&](QWidget* w) {
                auto* c = qobject_cast<VentanaComparacion*>(w);
                QVERIFY(c);
                QCOMPARE(c->modelo->Datos().cambiadas, 2);
            });
            QTest::mouseClick(v->cmdCompararGrilla, Qt::LeftButton);
            QVERIFY(!comparacion.pendiente());
            QTest::mouseClick(v->cmdRestaurar, Qt::LeftButton);
        });
        // On screen, not saved.
        QCOMPARE(e.v().txtFields[1]->text().trimmed(), QStringLiteral("ENCOMIENDAS POR KILO"));
        QCOMPARE(e.g().TextMatrix(1, 2).isEmpty(), false);
        QVERIFY(e.bandas(lista) != original);
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        // Saved, it is the version it was, recorded as a restore.
        QCOMPARE(e.bandas(lista), original);
        QCOMPARE(e.cabecera(lista, QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS POR KILO"));
        QSqlQuery q(e.base.directa());
        QVERIFY(q.exec(QStringLiteral("SELECT Accion FROM TA_HISTORIAL_LISTAS WHERE IdTarea = "
                                      "'   1' ORDER BY Id DESC")) &&
                q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("RESTAURAR"));
    }

    void listaBorradaSeRestaura() {
        Editor e;
        ABRIR_EDITOR(e);
        const QString lista = QStringLiteral("   5");
        const Bandas original = e.bandas(lista);
        const QString descripcion = e.cabecera(lista, QStringLiteral("Descripcion"));
        e.abrirLista(QStringLiteral("5"));
        e.tecla(Qt::Key_F10);
        QCOMPARE(e.bandas(lista).size(), 0);
        e.op().mostrados.clear();
        // The code of the deleted list, now a new one.
        e.abrirLista(QStringLiteral("5"));
        conHistorial(e, [&](VentanaHistorial* v) {
            QCOMPARE(v->modelo->rowCount(), 2);
            QCOMPARE(celda(v, 0, 4), QStringLiteral("Borrada"));
            QCOMPARE(celda(v, 0, 9), QStringLiteral("(sin lista)"));
            QCOMPARE(celda(v, 1, 9), descripcion);
            v->tblVersiones->selectRow(1);
            QTest::mouseClick(v->cmdRestaurar, Qt::LeftButton);
        });
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.bandas(lista), original);
        QCOMPARE(e.cabecera(lista, QStringLiteral("Descripcion")), descripcion);
    }

    void sinCodigoNoAbre() {
        Editor e;
        ABRIR_EDITOR(e);
        e.v().txtFields[0]->clear();
        e.v().Historial();
        QCOMPARE(e.textos(),
                 QStringList({"Escriba el código de una lista para ver su historial."}));
    }
};

QTEST_MAIN(PruebaVentanaHistorial)
#include "test_ventana_historial.moc"

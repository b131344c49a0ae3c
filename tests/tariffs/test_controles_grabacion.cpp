// Checks of the grid before a save: each refusal with its message and the cell it selects, the
// list left as stored; and what still saves.
#include "ApoyoTarifas.h"
#include "Captura.h"

Q_DECLARE_METATYPE(QList<QStringList>)

class PruebaControlesGrabacion : public QObject {
    Q_OBJECT

private slots:
    // The demonstration's list 1: quantities 5, 10, 25 and 100; columns 2 and 3 are the
    // destinations 1 (BUENOS AIRES - CASA CENTRAL) and 2 (ROSARIO), column 4 is CÓRDOBA (3).
    // Each change is "row|column|text"; row 5 is a new row.
    void rechazos_data() {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("fila");
        QTest::addColumn<int>("columna");
        QTest::newRow("cantidad repetida")
            << QStringList{"3|0|10"}
            << "La «Cant. Hasta» 10 de la fila 3 ya está en la fila 2: cada cantidad va una sola "
               "vez en la lista."
            << 3 << 0;
        QTest::newRow("cantidad repetida escrita de otro modo")
            << QStringList{"4|0|25,00"}
            << "La «Cant. Hasta» 25,00 de la fila 4 ya está en la fila 3: cada cantidad va una "
               "sola vez en la lista."
            << 4 << 0;
        QTest::newRow("cantidad cero con importes")
            << QStringList{"2|0|0"}
            << "La «Cant. Hasta» de la fila 2 es 0: debe ser mayor que 0 (con ella sus importes "
               "no se grabarían)."
            << 2 << 0;
        QTest::newRow("cantidad negativa con importes")
            << QStringList{"1|0|-5"}
            << "La «Cant. Hasta» de la fila 1 es -5: debe ser mayor que 0 (con ella sus importes "
               "no se grabarían)."
            << 1 << 0;
        QTest::newRow("importes sin cantidad")
            << QStringList{"5|4|120"}
            << "La fila 5 tiene importes (destino CÓRDOBA (3)) pero no «Cant. Hasta»: no se "
               "grabarían.\r\nInforme la cantidad o borre la fila."
            << 5 << 0;
        QTest::newRow("importe negativo")
            << QStringList{"2|3|-5"}
            << "El importe de la fila 2 para el destino ROSARIO (2) es negativo (-5)." << 2 << 3;
        QTest::newRow("el primero en orden de lectura")
            << QStringList{"4|0|10", "3|4|-1,5"}
            << "El importe de la fila 3 para el destino CÓRDOBA (3) es negativo (-1,5)." << 3 << 4;
    }
    void rechazos() {
        QFETCH(QStringList, cambios);
        QFETCH(QString, mensaje);
        QFETCH(int, fila);
        QFETCH(int, columna);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        GrillaTarifas& g = e.g();
        g.AddItem();
        for (const QString& c : cambios) {
            const QStringList p = c.split(QLatin1Char('|'));
            g.SetTextMatrix(p[0].toInt(), p[1].toInt(), p[2]);
        }
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.textos(), QStringList{mensaje});
        QCOMPARE(e.op().mostrados.front().titulo, QStringLiteral("Atención"));
        QCOMPARE(g.Row(), fila);
        QCOMPARE(g.Col(), columna);
        // The window keeps the list as the clerk left it; the database is untouched.
        QVERIFY(e.v().CampoInvalido);
        QVERIFY(e.v().EsExistente);
        QCOMPARE(e.v().txtFields[0]->text().trimmed(), QStringLiteral("1"));
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);
        if (QTest::currentDataTag() == QLatin1String("importes sin cantidad"))
            Capturar(e.ventana.get(), QStringLiteral("control_importes_sin_cantidad"));
    }

    // What is not lost still saves as before: an empty row, a row with a quantity of 0 and no
    // amounts, zero amounts.
    void grabaLoQueNoSePierde() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        GrillaTarifas& g = e.g();
        g.AddItem();
        g.AddItem();
        g.SetTextMatrix(6, 0, QStringLiteral("0"));
        g.SetTextMatrix(1, 2, QStringLiteral("0"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        const Bandas b = e.bandas(QStringLiteral("   1"));
        QCOMPARE(b.size(), 64);
        QCOMPARE(b.value({QStringLiteral("   1"), 5.0}), qMakePair(0.0, 0.0));
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaControlesGrabacion)
#include "test_controles_grabacion.moc"

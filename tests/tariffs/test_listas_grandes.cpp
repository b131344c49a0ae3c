// Lists larger than the site calls large (BANDAS_LISTA_GRANDE, here 50 bands; the demonstration
// grid has 16 destinations): an import says how many bands the list will have and asks before a
// large one is taken; a large save shows its progress and a cancel rolls it back whole, on every
// way the bands reach the database.
#include "ApoyoImportacion.h"
#include "ApoyoTarifas.h"
#include "CeldasGrilla.h"
#include "data/DB_Dll.h"
#include "tariffs/EscrituraBandas.h"
#include <QPushButton>

namespace {

// A sheet of `umbrales` thresholds for the 16 destinations of the demonstration.
QByteArray sheet(int umbrales) {
    QByteArray r = "Cant. Hasta;A o V";
    for (int d = 1; d <= 16; ++d)
        r += ';' + QByteArray::number(d);
    r += "\r\n";
    for (int f = 1; f <= umbrales; ++f) {
        r += QByteArray::number(f * 10) + ";A";
        for (int d = 1; d <= 16; ++d)
            r += ';' + QByteArray::number(f * 100 + d);
        r += "\r\n";
    }
    return r;
}

// Grid rows of `umbrales` thresholds (16 destinations each).
std::vector<std::vector<QString>> filasGrilla(int umbrales) {
    std::vector<std::vector<QString>> filas;
    for (int f = 1; f <= umbrales; ++f) {
        std::vector<QString> fila{QString::number(f), QStringLiteral("V")};
        for (int d = 1; d <= 16; ++d)
            fila.push_back(QString::number(f * 1000 + d));
        filas.push_back(fila);
    }
    return filas;
}

} // namespace

class PruebaListasGrandes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("VQ_BANDAS_LISTA_GRANDE", "50"); }

    // 3 thresholds x 16 destinations = 48 bands: taken, the size told; 4 x 16 = 64: asked, and
    // "No" leaves the grid as it was.
    void importacionDiceElTamano_data() {
        QTest::addColumn<int>("umbrales");
        QTest::addColumn<int>("respuesta"); // 0: no question expected
        QTest::addColumn<bool>("tomada");
        QTest::newRow("pequena") << 3 << 0 << true;
        QTest::newRow("grande y no") << 4 << int(Respuesta::No) << false;
        QTest::newRow("grande y si") << 4 << int(Respuesta::Si) << true;
    }
    void importacionDiceElTamano() {
        QFETCH(int, umbrales);
        QFETCH(int, respuesta);
        QFETCH(bool, tomada);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        const QStringList antes = FilasGrilla(e.g());
        QTemporaryDir carpeta;
        const QString archivo = carpeta.filePath(QStringLiteral("grande.csv"));
        QVERIFY(EscribirArchivo(archivo, sheet(umbrales)));
        e.op().mostrados.clear();
        if (respuesta) e.op().respuestas = {respuesta};
        e.op().archivos.push_back(archivo);
        QTest::mouseClick(e.v().CmdImportar, Qt::LeftButton);
        const QStringList mensajes = Mensajes(e.op());
        const QString bandas = QString::number(umbrales * 16) + QStringLiteral(" bandas (") +
                               QString::number(umbrales) +
                               QStringLiteral(" umbrales × 16 destinos de la grilla)");
        int i = 0;
        if (respuesta) {
            QVERIFY(!mensajes.isEmpty());
            QCOMPARE(mensajes.at(0), QStringLiteral("grande.csv lleva la lista a ") + bandas +
                                         QStringLiteral(", más de las 50 de una lista grande: "
                                                        "grabarla llevará tiempo y lugar en la "
                                                        "base de datos.\r\n\r\n¿Importarla de "
                                                        "todos modos?"));
            // After the file dialog, the question.
            QCOMPARE(e.op().mostrados.at(1).botones,
                     Botones::SiNo | Botones::Pregunta | Botones::SegundoPorDefecto);
            ++i;
        }
        if (!tomada) {
            QCOMPARE(mensajes.size(), 1);
            QCOMPARE(FilasGrilla(e.g()), antes);
            return;
        }
        QCOMPARE(mensajes.size(), i + 1);
        QVERIFY2(mensajes.at(i).contains(QStringLiteral("\r\nAl grabarla, la lista tendrá ") +
                                         bandas + QLatin1Char('.')),
                 qPrintable(mensajes.at(i)));
        QCOMPARE(e.g().Rows(), umbrales + 1);
    }

    // Through the window: a large save shows its progress; cancelled, neither the header nor a
    // band changes and the window keeps the list on screen; saved again, every band is there.
    // A save under the size shows nothing.
    void grabacionGrande() {
        Editor e;
        ABRIR_EDITOR(e);
        const Bandas antes = e.bandas(QStringLiteral("   1"));
        const QString descripcion =
            e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion"));
        e.abrirLista(QStringLiteral("1"));
        e.confirmarCaja(1, QStringLiteral("LISTA GRANDE"));
        // 70 x 16 = 1.120 bands: the progress is told at the start and at band 1.024.
        e.v().ReemplazarBandas(filasGrilla(70), QStringLiteral("Prueba"));
        e.op().mostrados.clear();
        e.op().avances.clear();
        const int abiertos = e.op().progresosAbiertos, cerrados = e.op().progresosCerrados;
        e.op().cancelarEnAvance = 2;
        e.tecla(Qt::Key_F2);
        QCOMPARE(e.op().avances,
                 QStringList({"Grabando la lista 1: 0 de 1.120 bandas (0 %)",
                              "Grabando la lista 1: 1.024 de 1.120 bandas (91 %)"}));
        QCOMPARE(e.op().progresosAbiertos, abiertos + 1);
        QCOMPARE(e.op().progresosCerrados, cerrados + 1);
        QCOMPARE(e.textos(), QStringList{"Se canceló la grabación: la lista 1 quedó en la base "
                                         "de datos como estaba."});
        QCOMPARE(e.bandas(QStringLiteral("   1")), antes);
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")), descripcion);
        QCOMPARE(e.g().Rows(), 71);
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("LISTA GRANDE"));

        e.op().mostrados.clear();
        e.op().avances.clear();
        e.op().cancelarEnAvance = 0;
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.textos().isEmpty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.op().avances.size(), 2);
        QCOMPARE(e.op().progresosAbiertos, abiertos + 2);
        QCOMPARE(e.op().progresosCerrados, cerrados + 2);
        const Bandas despues = e.bandas(QStringLiteral("   1"));
        QCOMPARE(despues.size(), 1120);
        QCOMPARE(despues.value({QStringLiteral("   2"), 70.0}), qMakePair(0.0, 70002.0));
        QCOMPARE(e.cabecera(QStringLiteral("   1"), QStringLiteral("Descripcion")),
                 QStringLiteral("LISTA GRANDE"));

        // 3 x 16 = 48 bands: no progress display.
        e.abrirLista(QStringLiteral("1"));
        e.v().ReemplazarBandas(filasGrilla(3), QStringLiteral("Prueba"));
        e.op().avances.clear();
        e.tecla(Qt::Key_F2);
        QVERIFY(e.op().avances.isEmpty());
        QCOMPARE(e.bandas(QStringLiteral("   1")).size(), 48);
    }

    // Each way the bands reach the database tells its progress the same way and, stopped,
    // leaves the session able to roll back and go on.
    void escrituraDetenida_data() {
        QTest::addColumn<int>("modo");
        QTest::newRow("camino del motor") << int(ModoEscritura::Automatico);
        QTest::newRow("sentencias de la familia") << int(ModoEscritura::Script);
    }
    void escrituraDetenida() {
        QFETCH(int, modo);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("8"));
        e.v().ReemplazarBandas(filasGrilla(130), QStringLiteral("Prueba"));
        const ListaBandas b = BandasDeGrilla(e.g(), QStringLiteral("   8"), QStringLiteral("KG"),
                                             QStringLiteral("   3"));
        QCOMPARE(b.filas.size(), size_t(2080));
        const Bandas antes = e.bandas(QStringLiteral("   8"));
        DB_Dll& db = e.sesion->db();
        Conexion& cn = db.gCnn();
        QList<qint64> avisos;
        const auto escribir = [&](qint64 detenerEn) {
            avisos.clear();
            cn.IniciarTransaccion();
            try {
                EscribirBandas(db, b, ModoEscritura(modo), nullptr,
                               [&](qint64 escritas, qint64 total) {
                                   avisos << escritas;
                                   return total == 2080 && escritas == detenerEn;
                               });
            } catch (const EscrituraCancelada&) {
                cn.RevertirTransaccion();
                return false;
            }
            cn.ConfirmarTransaccion();
            return true;
        };
        QVERIFY(!escribir(1024));
        QCOMPARE(avisos, QList<qint64>({0, 1024}));
        QCOMPARE(e.bandas(QStringLiteral("   8")), antes);
        QVERIFY(escribir(-1));
        QCOMPARE(avisos, QList<qint64>({0, 1024, 2048}));
        QCOMPARE(e.bandas(QStringLiteral("   8")).size(), 2080);
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaListasGrandes)
#include "test_listas_grandes.moc"

// The toolbar's look: the three themes with their colours and pictures, the bar assembled from
// its pieces (right end flush whatever the width), and the highlight following the mouse from
// button to button.
#include "Captura.h"
#include "toolbar/TemasBarra.h"
#include "toolbar/UtilVq.h"
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace {

bool MismaImagen(const QPixmap& a, const QPixmap& b) {
    return !a.isNull() && a.toImage().convertToFormat(QImage::Format_ARGB32) ==
                              b.toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class PruebaTemasBarra : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> ventana;
    UtilVq* barra = nullptr;

    QPoint CentroDe(int boton) const { return barra->BotonDibujado(boton)->rect().center(); }
    void MoverSobre(int boton) { QTest::mouseMove(barra->BotonDibujado(boton), CentroDe(boton)); }
    void MoverAlFondo() {
        const QRect ultimo = barra->BotonDibujado(UtilVq::Cerrar)->geometry();
        QTest::mouseMove(barra, QPoint(ultimo.right() + 20, barra->height() / 2));
    }
    QList<int> Resaltados() const {
        QList<int> r;
        for (int i = 0; i < barra->TotalButton(); ++i)
            if (barra->BotonDibujado(i) && barra->BotonDibujado(i)->Resaltado()) r << i;
        return r;
    }

private slots:
    void init() {
        ventana = std::make_unique<QWidget>();
        auto* columna = new QVBoxLayout(ventana.get());
        barra = new UtilVq(ventana.get());
        columna->addWidget(barra);
        columna->addStretch(1);
        ventana->resize(820, 120);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void cleanup() {
        ventana.reset();
        barra = nullptr;
    }

    // Each theme number: what is kept, the colours and the pictures of its resource type.
    void temas_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("guardado");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QColor>("caption");
        QTest::addColumn<QColor>("fondo");
        QTest::addColumn<QColor>("texto");
        const QColor textoVentana = QApplication::palette().color(QPalette::WindowText);
        QTest::newRow("0 negro") << 0 << 0 << "BLACK" << textoVentana << QColor(70, 70, 70)
                                 << QColor(255, 255, 255);
        QTest::newRow("1 azul") << 1 << 1 << "BLUE" << QColor(21, 66, 139) << QColor(142, 176, 218)
                                << QColor(21, 66, 139);
        QTest::newRow("2 plata") << 2 << 2 << "SILVER" << QColor(92, 98, 106)
                                 << QColor(208, 212, 221) << QColor(92, 98, 106);
        QTest::newRow("5 fuera de rango: negro")
            << 5 << 0 << "BLACK" << textoVentana << QColor(70, 70, 70) << QColor(255, 255, 255);
        QTest::newRow("-1: negro")
            << -1 << 0 << "BLACK" << textoVentana << QColor(70, 70, 70) << QColor(255, 255, 255);
    }
    void temas() {
        QFETCH(int, valor);
        QFETCH(int, guardado);
        QFETCH(QString, tipo);
        QFETCH(QColor, caption);
        QFETCH(QColor, fondo);
        QFETCH(QColor, texto);
        const QStringList temporalesAntes = QDir::temp().entryList(QDir::Files);
        // From another theme, so the change is seen.
        barra->setTheme(guardado == 1 ? 2 : 1);
        barra->setTheme(valor);
        QCOMPARE(barra->Theme(), guardado);
        QCOMPARE(barra->ColorCaption(), caption);
        QCOMPARE(barra->palette().color(QPalette::Window), fondo);
        QCOMPARE(barra->palette().color(QPalette::WindowText), texto);
        QVERIFY(MismaImagen(barra->PiezaBarra("BarraLeft")->pixmap(), CargarImagenTema(102, tipo)));
        QVERIFY(MismaImagen(barra->PiezaBarra("Barra2")->pixmap(), CargarImagenTema(101, tipo)));
        QVERIFY(
            MismaImagen(barra->PiezaBarra("BarraRight")->pixmap(), CargarImagenTema(103, tipo)));
        QVERIFY(MismaImagen(barra->LoadBackground(), CargarImagenTema(141, tipo)));
        QVERIFY(MismaImagen(barra->property("LoadBackground").value<QPixmap>(),
                            CargarImagenTema(141, tipo)));
        // The pictures come straight from the resources: nothing is left in the temporary folder.
        QCOMPARE(QDir::temp().entryList(QDir::Files), temporalesAntes);
    }

    // The three themes draw different pictures; an unknown type falls back to BLACK.
    void imagenesPropias() {
        for (int id : {101, 102, 103, 135, 136, 137, 138, 139, 140, 141}) {
            const QPixmap negro = CargarImagenTema(id, QStringLiteral("BLACK"));
            QVERIFY2(!negro.isNull(), qPrintable(QString::number(id)));
            QVERIFY(!MismaImagen(negro, CargarImagenTema(id, QStringLiteral("BLUE"))) ||
                    (id >= 135 && id <= 137));
            QVERIFY(MismaImagen(CargarImagenTema(id, QStringLiteral("VERDE")), negro));
        }
        QVERIFY(!MismaImagen(CargarImagenTema(138, QStringLiteral("BLUE")),
                             CargarImagenTema(138, QStringLiteral("SILVER"))));
    }

    // Left end at 0, right end flush with the right edge, the strip between them.
    void extremoDerechoAlRedimensionar() {
        for (int ancho : {820, 400, 1300, 260, 900}) {
            ventana->resize(ancho, 120);
            QTRY_COMPARE(barra->width(), ventana->contentsRect().width() -
                                             ventana->layout()->contentsMargins().left() -
                                             ventana->layout()->contentsMargins().right());
            const QRect izquierda = barra->PiezaBarra("BarraLeft")->geometry();
            const QRect medio = barra->PiezaBarra("Barra2")->geometry();
            const QRect derecha = barra->PiezaBarra("BarraRight")->geometry();
            QCOMPARE(izquierda.left(), 0);
            QCOMPARE(derecha.right(), barra->width() - 1);
            QCOMPARE(medio.left(), izquierda.right() + 1);
            QCOMPARE(medio.right() + 1, derecha.left());
            for (const QRect& r : {izquierda, medio, derecha}) {
                QCOMPARE(r.top(), 0);
                QCOMPARE(r.height(), barra->height());
            }
        }
    }

    // The highlight follows the mouse from button to button, leaves with it for the bar's
    // background, shows while a button is pressed and goes when it is released.
    void resaltadoSigueAlMouse() {
        QCOMPARE(Resaltados(), QList<int>());
        MoverSobre(0);
        QCOMPARE(Resaltados(), QList<int>{0});
        QCOMPARE(barra->BotonResaltado(), 0);
        MoverSobre(1);
        QCOMPARE(Resaltados(), QList<int>{1});
        MoverSobre(4);
        QCOMPARE(Resaltados(), QList<int>{4});
        MoverAlFondo();
        QCOMPARE(Resaltados(), QList<int>());
        QCOMPARE(barra->BotonResaltado(), -1);

        QSignalSpy clics(barra, &UtilVq::BotonClick);
        QTest::mousePress(barra->BotonDibujado(3), Qt::LeftButton, {}, CentroDe(3));
        QCOMPARE(Resaltados(), QList<int>{3});
        QTest::mouseRelease(barra->BotonDibujado(3), Qt::LeftButton, {}, CentroDe(3));
        QCOMPARE(Resaltados(), QList<int>());
        QCOMPARE(clics.count(), 1);
        QCOMPARE(clics.first().at(0).toString(), QStringLiteral("CONSULTAR"));
        MoverSobre(3);
        QCOMPARE(Resaltados(), QList<int>{3});

        // A disabled button takes no highlight: the move reaches the bar's background.
        barra->setGrabarEnabled(false);
        QTest::mouseMove(barra->BotonDibujado(UtilVq::Grabar), CentroDe(UtilVq::Grabar));
        QCOMPARE(Resaltados(), QList<int>());
        // Leaving the bar altogether.
        MoverSobre(2);
        QEvent salida(QEvent::Leave);
        QApplication::sendEvent(barra, &salida);
        QCOMPARE(Resaltados(), QList<int>());
    }

    // The standard toolbar's styles hide the drawn pieces; back to the drawn style, the theme is
    // applied again.
    void estiloClasicoYTema() {
        barra->setTheme(2);
        barra->setClasica(1);
        QVERIFY(!barra->PiezaBarra("BarraLeft")->isVisible());
        QVERIFY(!barra->PiezaBarra("BarraRight")->isVisible());
        barra->setClasica(0);
        QVERIFY(barra->PiezaBarra("BarraLeft")->isVisible());
        QVERIFY(barra->PiezaBarra("Barra2")->isVisible());
        QCOMPARE(barra->ColorCaption(), QColor(92, 98, 106));
        QCOMPARE(barra->PiezaBarra("BarraRight")->geometry().right(), barra->width() - 1);
    }

    // A picture of each theme, with one button highlighted and one disabled (VQ_CAPTURAS).
    void capturas() {
        barra->setReporteEnabled(false);
        for (int tema : {0, 1, 2}) {
            barra->setTheme(tema);
            MoverSobre(1);
            Capturar(barra, QStringLiteral("barra_tema_%1").arg(tema));
            barra->setButtonCenter(false);
            Capturar(barra, QStringLiteral("barra_tema_%1_arriba").arg(tema));
            barra->setButtonCenter(true);
        }
        QCOMPARE(barra->Theme(), 2);
    }
};

QTEST_MAIN(PruebaTemasBarra)
#include "test_temas_barra.moc"

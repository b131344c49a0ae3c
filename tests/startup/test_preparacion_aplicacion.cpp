// The program's application set-up: Qt's own dialogs speak Spanish, the regional form of numbers
// falls back to Spanish (Argentina) on a system without a locale, and no display name is set for
// the platform to append to the family's window titles.
#include "Modal.h"
#include "platform/OperadorQt.h"
#include "startup/PreparacionAplicacion.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QtTest>

// Checks what PrepararAplicacion sets once for the whole program: Spanish texts in Qt's own
// dialogs, the regional form of numbers, and the display name.
class PruebaPreparacionAplicacion : public QObject {
    Q_OBJECT

    static QStringList TextosBotones(QWidget* ventana) {
        QStringList textos;
        // Collects the buttons of every button box, stripping the '&' mnemonic markers and
        // sorting, so platform layout order does not matter.
        for (auto* caja : ventana->findChildren<QDialogButtonBox*>())
            for (QAbstractButton* b : caja->buttons())
                textos << b->text().remove(QLatin1Char('&'));
        textos.sort();
        return textos;
    }

private slots:
    // Runs once before all tests, as the program does at start-up.
    void initTestCase() { PrepararAplicacion(*QCoreApplication::instance()); }

    void cajaDeEntradaEnEspanol() {
        OperadorQt operador;
        QStringList botones;
        // The callback runs when the modal box opens and takes its buttons; the empty answer
        // checked next shows the box ended without Aceptar.
        auto espera = AlAbrirseModal([&](QWidget* w) { botones = TextosBotones(w); });
        const auto respuesta = operador.Entrada(QStringLiteral("Nuevo codigo"),
                                                QStringLiteral("Duplicar Lista"), QString());
        QVERIFY(!respuesta.has_value());
        QCOMPARE(botones, (QStringList{QStringLiteral("Aceptar"), QStringLiteral("Cancelar")}));
    }

    void dialogoDeArchivosEnEspanol() {
        QFileDialog dialogo(nullptr, QStringLiteral("Abrir"));
        // Qt's own widget dialog, which has button boxes to inspect; it is never shown.
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        const QStringList botones = TextosBotones(&dialogo);
        QVERIFY2(botones.contains(QStringLiteral("Cancelar")), qPrintable(botones.join(',')));
        QVERIFY2(!botones.contains(QStringLiteral("Cancel")), qPrintable(botones.join(',')));
    }

    void formaRegionalDelPuesto_data() {
        QTest::addColumn<QString>("sistema");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<QString>("importe");
        // A system without a locale, C or POSIX, falls back to es_AR, with '.' grouping thousands
        // and ',' as decimal mark; a real locale is kept as it is.
        QTest::newRow("sin local (C)") << "C"
                                       << "es_AR"
                                       << "1.234,5";
        QTest::newRow("POSIX") << "POSIX"
                               << "es_AR"
                               << "1.234,5";
        QTest::newRow("del puesto, Argentina") << "es_AR"
                                               << "es_AR"
                                               << "1.234,5";
        QTest::newRow("del puesto, Estados Unidos") << "en_US"
                                                    << "en_US"
                                                    << "1,234.5";
    }
    void formaRegionalDelPuesto() {
        QFETCH(QString, sistema);
        const QLocale local = LocalDelPuesto(QLocale(sistema));
        QTEST(local.name(), "esperado");
        QTEST(local.toString(1234.5, 'f', 1), "importe");
    }

    // The platform appends the display name to every window title when one is set.
    void sinNombreQueAgregarALosTitulos() {
        // With no display name set, Qt reports the application name, so both must match.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }
};

// QTEST_MAIN, not the GUI-less form, because the tests create widgets.
QTEST_MAIN(PruebaPreparacionAplicacion)
#include "test_preparacion_aplicacion.moc"

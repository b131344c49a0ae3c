// Many clerks at once on one database: eight editor windows, each in a child process of this
// program, open, edit, save, duplicate and delete shared and private lists, answering at random
// when a list was changed by someone else. Afterwards every list and every version in the
// history is whole, no committed save is lost or overwritten unasked, nobody saw an error or
// waited as long as the busy timeout, and the history holds one version per committed change.
//
// VQ_ESTRES_SEGUNDOS sets the clerks' working time (default 15 s, 6 s under the sanitizers);
// VQ_ESTRES_SEMILLA the seed of their choices (printed by every run).
// VQ_PRUEBA_AMBOS_MOTORES
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "../../bench/ApoyoMuchosEditores.h"
#include "Sanitizadores.h"
#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

namespace {

constexpr int kEditores = kSanitizadores ? 4 : 8;

int segundos() {
    const int s = qEnvironmentVariableIntValue("VQ_ESTRES_SEGUNDOS");
    return s > 0 ? s : (kSanitizadores ? 6 : 15);
}

} // namespace

class PruebaMuchosEditores : public QObject {
    Q_OBJECT

private slots:
    void editoresALaVez() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        const QString error = editores::prepararListas(base, kEditores);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const unsigned semilla = qEnvironmentVariableIsSet("VQ_ESTRES_SEMILLA")
                                     ? qEnvironmentVariableIntValue("VQ_ESTRES_SEMILLA")
                                     : QRandomGenerator::global()->bounded(1u << 30);
        qInfo().noquote() << base.motor() << QStringLiteral("semilla") << semilla;
        const editores::Resultado r = editores::correr(base, kEditores, segundos(), semilla);
        qInfo().noquote() << base.motor() << r.resumen();
        QVERIFY2(r.fallas.isEmpty(), qPrintable(r.fallas.mid(0, 40).join(QLatin1Char('\n'))));
        // The run did what it is for: saves, deletes and (in the full form: the four clerks
        // of a slow sanitized run may never meet) clerks meeting on a list.
        QVERIFY(r.grabaciones >= kEditores);
        QVERIFY(r.borrados > 0);
        if (!kSanitizadores) QVERIFY(r.conflictos > 0);
    }
};

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", "580000");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--editor"))
        return editores::trabajarComoEditor(args.mid(2));
    PruebaMuchosEditores prueba;
    return QTest::qExec(&prueba, argc, argv);
}

#include "test_muchos_editores.moc"

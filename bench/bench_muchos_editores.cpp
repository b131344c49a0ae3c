// Saves per second with 1, 4 and 8 clerks at once on one database (VQ_MOTOR: sqlite or pg), each
// clerk an editor window in a process of its own opening, editing, saving, duplicating and
// deleting shared and private lists (see ApoyoMuchosEditores.h). Each run starts on a fresh
// database and is checked as the test checks it: a run that finds a fault says so and the
// program ends with 1.
// Working time of each run: VQ_BANCO_SEGUNDOS, 10 s unless given.
#include "ApoyoBanco.h"
#include "ApoyoMuchosEditores.h"
#include <QApplication>
#include <QThread>

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1 && args.at(1) == QLatin1String("--editor"))
        return editores::trabajarComoEditor(args.mid(2));
    const int pedidos = qEnvironmentVariableIntValue("VQ_BANCO_SEGUNDOS");
    const int segundos = pedidos > 0 ? pedidos : 10;
    bool bien = true;
    std::printf("Grabaciones por segundo con varios editores a la vez (%d s cada vez, %d "
                "núcleos):\n",
                segundos, QThread::idealThreadCount());
    for (int n : {1, 4, 8}) {
        BaseDePrueba base;
        if (!base.disponible()) {
            std::printf("  %s\n", qPrintable(base.motivo()));
            return 0;
        }
        const QString error = editores::prepararListas(base, n);
        if (!error.isEmpty()) {
            std::printf("  preparación: %s\n", qPrintable(error));
            return 1;
        }
        const editores::Resultado r = editores::correr(base, n, segundos, 1234u + unsigned(n));
        std::printf("  %d editores: %7.2f grabaciones/s  (%s)\n", n, r.porSegundo(),
                    qPrintable(r.resumen()));
        for (const QString& f : r.fallas.mid(0, 10))
            std::printf("    FALLA: %s\n", qPrintable(f));
        bien = bien && r.fallas.isEmpty();
    }
    return bien ? 0 : 1;
}

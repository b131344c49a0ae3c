// Whole-list operations on a list of 200 quantity thresholds x 300 destinations (60,000 amounts)
// in the editor window, beside opening the same list into the grid (the open-list benchmark's
// measure, the baseline): "Aumentar % Valor " (Recalcular), "Duplicar Lista" (the save of the
// screen under a new code) and inserting and deleting a grid row with the Insert and Delete
// keys. Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "platform/Controles.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "toolbar/CodigosTecla.h"
#include <QApplication>
#include <QLineEdit>

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(5);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("operaciones de lista")) return *salida;
    FrmTarifas& v = *escenario.ventana;
    GrillaTarifas& g = *v.MSFlexGrid1;
    const auto abrir = [&] { escenario.abrirLista(QStringLiteral("1")); };
    const auto comprobar = [&](const char* que) {
        if (g.Rows() != banco::kUmbrales + 1 || g.Cols() != banco::kUnidades + 2) {
            std::fprintf(stderr, "%s: la grilla tiene %d filas y %d columnas\n", que, g.Rows() - 1,
                         g.Cols());
            std::exit(1);
        }
    };
    std::printf("Operaciones sobre una lista de %d x %d importes (%s)\n", banco::kUmbrales,
                banco::kUnidades, qPrintable(escenario.base.motor()));

    const double apertura = banco::medir(veces, abrir, [&] { v.Inicializa(); });
    comprobar("abrir");
    QApplication::processEvents();

    const QString antes = g.TextMatrix(1, 2);
    const double recalcular = banco::medir(veces, [&] {
        v.Recalcular(8);
        QApplication::processEvents(); // the repaint that follows
    });
    if (g.TextMatrix(1, 2) == antes) {
        std::fprintf(stderr, "Recalcular no cambió la grilla\n");
        return 1;
    }
    comprobar("recalcular");

    // Insert below row 100, then Delete on the row inserted, as the keys do.
    double insertar = 1e100, borrar = 1e100;
    for (int i = 0; i < veces; ++i) {
        g.SetCelda(100, 2);
        insertar = std::min(insertar, banco::medir(1, [&] {
                                v.MsflexKey(CodigoTecla::Insertar);
                                QApplication::processEvents();
                            }));
        g.SetCelda(101, 2);
        borrar = std::min(borrar, banco::medir(1, [&] {
                              v.MsflexKey(CodigoTecla::Suprimir);
                              QApplication::processEvents();
                          }));
    }
    comprobar("insertar y borrar");

    // "Duplicar Lista" saves what the window shows under the new code.
    int copia = 100;
    const double duplicar = banco::medir(
        veces,
        [&] {
            v.txtFields[0]->setText(QString::number(++copia));
            v.BotonClick(QStringLiteral("GRABAR"));
        },
        [&] {
            v.Inicializa();
            abrir();
        });

    // Saving the list under its own code, the baseline of "Duplicar Lista".
    const double grabar = banco::medir(
        veces, [&] { v.BotonClick(QStringLiteral("GRABAR")); },
        [&] {
            v.Inicializa();
            abrir();
        });

    banco::informar("abrir la lista (base de comparacion)", apertura);
    banco::informar("Aumentar % Valor (Recalcular 8 %)", recalcular);
    banco::informar("Insertar una fila (tecla Insert)", insertar);
    banco::informar("Borrar una fila (tecla Supr)", borrar);
    banco::informar("Duplicar Lista (grabar la pantalla con otro codigo)", duplicar);
    std::printf("  razon Recalcular / abrir:             %6.2f  (tope 0.3)\n",
                recalcular / apertura);
    std::printf("  razon Insertar / abrir:               %6.3f\n", insertar / apertura);
    std::printf("  razon Borrar / abrir:                 %6.3f\n", borrar / apertura);
    banco::informar("Grabar la lista con su codigo (base de Duplicar)", grabar);
    std::printf("  razon Duplicar / abrir:               %6.2f\n", duplicar / apertura);
    std::printf("  razon Duplicar / grabar:              %6.2f  (tope 1.5)\n", duplicar / grabar);
    return 0;
}

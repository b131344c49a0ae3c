// Pasting, undoing and importing 200 quantity thresholds x 300 destinations (60,000 cells) into
// the editor's grid, beside opening the same list from the database (the open-list benchmark's
// measure, taken again in the same run). Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "CeldasGrilla.h"
#include "datasheet/ModExportarExcel.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/ImportacionBandas.h"
#include "tariffs/PortapapelesGrilla.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>

namespace {

// The editor's grid as the data sheet's export reads a grid.
class Exportable : public GrillaExportable {
public:
    // Holds a reference to the grid and forwards each call to it, so the grid must outlive this
    // object. TextArray(c) is the header text, read from row 0.
    explicit Exportable(const GrillaTarifas& g) : g_(g) {}
    int Rows() const override { return g_.Rows(); }
    int Cols() const override { return g_.Cols(); }
    QString TextArray(int c) const override { return g_.TextMatrix(0, c); }
    int ColWidth(int c) const override { return g_.ColWidth(c); }
    QString TextMatrix(int f, int c) const override { return g_.TextMatrix(f, c); }

private:
    const GrillaTarifas& g_;
};

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(5);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("pegar bandas")) return *salida;
    FrmTarifas& ventana = *escenario.ventana;
    GrillaTarifas& g = *ventana.MSFlexGrid1;
    const auto abrir = [&] { escenario.abrirLista(QStringLiteral("1")); };
    // A new list: its grid is empty, headed by the 300 destinations.
    const auto nueva = [&] {
        ventana.Inicializa();
        // Nothing is pasted into list 50 before this. The cursor is then put at row 1, column 0,
        // so a paste lands at the grid's top-left data cell.
        escenario.abrirLista(QStringLiteral("50"));
        g.SetCelda(1, 0);
    };

    std::printf("Pegar, deshacer e importar %d x %d bandas (%s)\n", banco::kUmbrales,
                banco::kUnidades, qPrintable(escenario.base.motor()));
    // Baseline for every ratio below. Each opening is preceded by Inicializa, which is not timed.
    const double carga = banco::medir(veces, abrir, [&] { ventana.Inicializa(); });
    abrir();
    // Snapshot of the loaded list, against which the paste and both imports are compared.
    const QStringList cargada = CeldasGrilla(g);
    // Block from row 1, column 0 to the last row and column, the header row left out. This is what
    // the copy must put on the clipboard and what is pasted.
    const QString texto = TextoBloque(g.Modelo(), 1, 0, g.Rows() - 1, g.Cols() - 1);
    const double copia = banco::medir(veces, [&] {
        g.selectAll();
        ventana.CopiarBloque();
    });
    if (QGuiApplication::clipboard()->text() != texto) {
        std::fprintf(stderr, "La copia no es el bloque de la grilla\n");
        return 1;
    }

    const double pegado = banco::medir(
        veces, [&] { ventana.PegarBloque(texto); }, nueva);
    if (CeldasGrilla(g) != cargada) {
        std::fprintf(stderr, "Lo pegado no es la lista (%d filas)\n", g.Rows() - 1);
        return 1;
    }
    const double deshacer = banco::medir(
        veces, [&] { ventana.Deshacer(); },
        [&] {
            nueva();
            ventana.PegarBloque(texto);
        });
    // Two rows (the header and one empty row) and nothing left to undo show that the grid is back
    // to the new list's state.
    if (g.Rows() != 2 || ventana.PilaDeshacer().canUndo()) {
        std::fprintf(stderr, "Deshacer no volvió a la grilla vacía\n");
        return 1;
    }

    // The list written by the data sheet's export, read back into a new list.
    QTemporaryDir carpeta;
    SalidaExportacion salida;
    salida.carpeta = carpeta.path();
    // The callback only returns true.
    salida.abrirArchivo = [](const QString&) { return true; };
    // The grid was left empty by the undo, so list 1 is opened again before exporting it.
    abrir();
    const Exportable exportable(g);
    const QString libro = ExportarGrilla(*escenario.ctx, exportable, false, QString(), QString(),
                                         -1, -1, -1, salida, FormatoExportacion::Xlsx);
    const QString csv = ExportarGrilla(*escenario.ctx, exportable, false, QString(), QString(), -1,
                                       -1, -1, salida, FormatoExportacion::Csv);
    // Headers from row 0 of every column, passed to the import to match the sheet's columns.
    QStringList cabeceras;
    for (int c = 0; c < g.Cols(); ++c)
        cabeceras << g.TextMatrix(0, c);
    const auto importar = [&](const QString& ruta) {
        Importacion i = ImportarPlanilla(ruta, cabeceras);
        // An invalid import reports its first problem and ends the program, so no time is reported
        // for it.
        if (!i.resultado.valido()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(ruta),
                         qPrintable(i.resultado.problemas.front().texto));
            std::exit(1);
        }
        // The rows read replace the grid's bands under the label "Importar bandas".
        ventana.ReemplazarBandas(std::move(i.resultado.filas), QStringLiteral("Importar bandas"));
    };
    const double xlsx = banco::medir(
        veces, [&] { importar(libro); }, nueva);
    // Compared right away, because the .csv import below overwrites the grid.
    const bool xlsxIgual = CeldasGrilla(g) == cargada;
    const double texto_ = banco::medir(
        veces, [&] { importar(csv); }, nueva);
    if (!xlsxIgual || CeldasGrilla(g) != cargada) {
        std::fprintf(stderr, "Lo importado no es la lista\n");
        return 1;
    }

    banco::informar("programa: abrir la lista (confirmar el codigo y cargar)", carga);
    banco::informar("copiar el bloque entero (Ctrl+C)", copia);
    banco::informar("pegar 60.000 celdas en una lista nueva (Ctrl+V)", pegado);
    banco::informar("deshacer ese pegado (Ctrl+Z)", deshacer);
    banco::informar("importar el .xlsx de la exportacion", xlsx);
    banco::informar("importar el .csv de la exportacion", texto_);
    // Each ratio is against the opening time. The cap printed beside it is 2.
    std::printf("  razon pegar / abrir:                  %6.2f  (tope 2)\n", pegado / carga);
    std::printf("  razon deshacer / abrir:               %6.2f  (tope 2)\n", deshacer / carga);
    std::printf("  razon importar .xlsx / abrir:         %6.2f  (tope 2)\n", xlsx / carga);
    std::printf("  razon importar .csv / abrir:          %6.2f  (tope 2)\n", texto_ / carga);
    return 0;
}

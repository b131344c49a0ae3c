// The chart of prices of a list of 200 quantity thresholds x 300 destinations (60,000 bands),
// beside opening that list into the editor: from the key (Ctrl+G) to the chart drawn, with the
// destinations it starts with and with the most it draws at once. Engine from VQ_MOTOR (sqlite or
// pg, as the tests); the chart reads only the grid.
#include "ApoyoBanco.h"
#include "Captura.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GraficoPrecios.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/VentanaGrafico.h"
#include <QApplication>
#include <QListWidget>
#include <QPixmap>

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(5);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("grafico")) return *salida;
    FrmTarifas& ventana = *escenario.ventana;

    std::printf("Gráfico de una lista de %d x %d bandas (%s)\n", banco::kUmbrales, banco::kUnidades,
                qPrintable(escenario.base.motor()));
    const double abrir = banco::medir(
        veces, [&] { escenario.abrirLista(QStringLiteral("1")); }, [&] { ventana.Inicializa(); });
    if (ventana.MSFlexGrid1->Rows() != banco::kUmbrales + 1) {
        std::fprintf(stderr, "La lista no se cargó entera (%d filas en la grilla)\n",
                     ventana.MSFlexGrid1->Rows() - 1);
        return 1;
    }
    // The window made, shown and painted once, as the clerk first sees it.
    size_t series = 0;
    const auto dibujar = [&](int destinos) {
        std::unique_ptr<VentanaGrafico> v = VentanaGraficoPantalla(ventana);
        if (destinos > kDestinosIniciales) {
            QStringList codigos;
            for (int d = 1; d <= destinos; ++d)
                codigos << banco::codigoUnidad(d);
            v->grafico->ElegirDestinos(codigos);
        }
        v->show();
        const QPixmap imagen = v->grab();
        series = v->grafico->Series().size();
        // With VQ_CAPTURAS naming a folder, the window is saved there for a person to look at.
        Capturar(v.get(), QStringLiteral("grafico-%1x%2-%3")
                              .arg(banco::kUmbrales)
                              .arg(banco::kUnidades)
                              .arg(destinos));
        v->close();
        if (imagen.isNull()) series = 0;
    };
    const double inicial = banco::medir(veces, [&] { dibujar(kDestinosIniciales); });
    const size_t seriesIniciales = series;
    const double maximo = banco::medir(veces, [&] { dibujar(GraficoPrecios::kMaximoDestinos); });
    if (seriesIniciales != size_t(kDestinosIniciales) ||
        series != size_t(GraficoPrecios::kMaximoDestinos)) {
        std::fprintf(stderr, "El gráfico no dibujó los destinos pedidos (%zu y %zu líneas)\n",
                     seriesIniciales, series);
        return 1;
    }
    banco::informar("abrir la lista: confirmar el codigo y cargar la grilla", abrir);
    banco::informar(
        qPrintable(QStringLiteral("grafico: %1 destinos (los iniciales)").arg(kDestinosIniciales)),
        inicial);
    banco::informar(qPrintable(QStringLiteral("grafico: %1 destinos (el maximo)")
                                   .arg(GraficoPrecios::kMaximoDestinos)),
                    maximo);
    std::printf("  grafico inicial / abrir la lista:     %6.2f\n", inicial / abrir);
    std::printf("  grafico con el maximo:                %6.3f s  (tope 0.3 s)\n", maximo);
    return 0;
}

#pragma once
#include "tariffs/GraficoPrecios.h"
#include <QDialog>
#include <memory>

class FrmTarifas;
class QLabel;

// "Gráfico de precios": the list on screen as a chart of freight against quantity, one line per
// destination the clerk checks. Shown by "Gráfico…" (Ctrl+G) on the editor; it reads the grid as
// it is, saved or not, and changes nothing.
class VentanaGrafico : public QDialog {
    Q_OBJECT
public:
    // `encabezado`: which list and which state of it the chart shows.
    VentanaGrafico(const QString& encabezado, GraficoPrecios::Lado lado,
                   const QStringList& cabeceras, const QString& unidad, QWidget* padre = nullptr);

    QLabel* lblLista = nullptr;
    GraficoPrecios* grafico = nullptr;
};

// How many destinations the chart starts with.
constexpr int kDestinosIniciales = 5;

// The chart window of the editor's list as the grid holds it now, with the destination of the
// grid's current column and the first ones with a price checked (kDestinosIniciales in all).
std::unique_ptr<VentanaGrafico> VentanaGraficoPantalla(FrmTarifas& editor);

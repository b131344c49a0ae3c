// "Gráfico…" on the editor: the chart of the list on screen.
#include "tariffs/VentanaGrafico.h"
#include "platform/Texto.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// The chart is given a one-element vector of sides, holding only the screen's grid. The list of
// destinations gets focus, so the clerk can start checking them with the keyboard.
VentanaGrafico::VentanaGrafico(const QString& encabezado, GraficoPrecios::Lado lado,
                               const QStringList& cabeceras, const QString& unidad, QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("VentanaGrafico"));
    setWindowTitle(QStringLiteral("Gráfico de precios"));
    auto* vertical = new QVBoxLayout(this);
    lblLista = new QLabel(encabezado, this);
    lblLista->setObjectName(QStringLiteral("lblLista"));
    QFont negrita = lblLista->font();
    negrita.setBold(true);
    lblLista->setFont(negrita);
    vertical->addWidget(lblLista);
    std::vector<GraficoPrecios::Lado> lados;
    lados.push_back(std::move(lado));
    grafico = new GraficoPrecios(std::move(lados), cabeceras, unidad, this);
    vertical->addWidget(grafico, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    vertical->addWidget(botones);
    grafico->lstDestinos->setFocus();
    resize(1100, 660);
}

// Builds, but does not show, the chart window for the editor's grid. The caller owns the window,
// which is also parented to the editor.
std::unique_ptr<VentanaGrafico> VentanaGraficoPantalla(FrmTarifas& v) {
    GrillaTarifas& grilla = *v.MSFlexGrid1;
    const QString codigo = FormatoCodigo(v.txtFields[0]->text().trimmed(), 4);
    GraficoPrecios::Lado lado;
    lado.bandas = BandasDeGrilla(grilla, codigo, v.UnidadSeleccionada(),
                                 FormatoCodigo(v.OrigenSeleccionado().trimmed(), 4));
    lado.porUnidad = v.ChkMultiplica->isChecked();
    QStringList cabeceras;
    for (int c = 2; c < grilla.Cols(); ++c)
        cabeceras << grilla.TextMatrix(0, c);
    QString unidad;
    // The unit's caption is the text of the checked unit option. It stays empty when none is
    // checked.
    for (QRadioButton* o : v.OptUM)
        if (o->isChecked()) unidad = o->text();
    // The destination of the current column first, then the first ones with a price.
    QStringList elegidos;
    const std::vector<int> conPrecio = DestinosConPrecio(lado.bandas);
    // Negative when the grid's current column is one of the first two, which are not destinations.
    const int actual = grilla.Col() - 2;
    // The current destination is only taken when it has a price.
    if (actual >= 0 && std::find(conPrecio.begin(), conPrecio.end(), actual) != conPrecio.end())
        elegidos << lado.bandas.destinos.at(actual);
    // Fills up to kDestinosIniciales, in DestinosConPrecio's order, without repeating a
    // destination. For example, with priced indices {0, 3, 4, 7, 8, 9} and the current column on
    // index 7, the chart starts with the destinations at 7, 0, 3, 4 and 8.
    for (int i : conPrecio) {
        if (elegidos.size() >= kDestinosIniciales) break;
        if (!elegidos.contains(lado.bandas.destinos.at(i))) elegidos << lado.bandas.destinos.at(i);
    }
    QString encabezado = QStringLiteral("Lista ") + codigo.trimmed();
    const QString descripcion = v.txtFields[1]->text().trimmed();
    if (!descripcion.isEmpty()) encabezado += QStringLiteral(" · ") + descripcion;
    encabezado += QStringLiteral(" · la grilla como está en pantalla");
    auto ventana =
        std::make_unique<VentanaGrafico>(encabezado, std::move(lado), cabeceras, unidad, &v);
    // Destinations are chosen after the chart exists, because they are set on its own list.
    ventana->grafico->ElegirDestinos(elegidos);
    return ventana;
}

void FrmTarifas::Graficar() {
    CerrarEditor(true);
    // The window is destroyed when this statement ends, after the modal loop returns.
    VentanaGraficoPantalla(*this)->exec();
}

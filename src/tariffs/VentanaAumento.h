#pragma once
#include "tariffs/AumentoAnual.h"
#include <QDateTime>
#include <QDialog>
#include <functional>
#include <optional>

class Contexto;
class Replicacion;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Aumento anual…": raises many lists at once by a whole percentage, now or from a date. The
// clerk chooses the lists (every one, a range of codes, or a unit of measure), the percentage and
// when; "Vista previa" lists every chosen list with its bands and the average and largest change,
// writing nothing; "Aplicar" then raises (or schedules) exactly what the preview showed. Changing
// any choice after a preview asks for a new one.
class VentanaAumento : public QDialog {
    Q_OBJECT
public:
    VentanaAumento(Contexto& ctx, Replicacion* replicacion, QWidget* padre = nullptr);

    QRadioButton* optTodas = nullptr;
    QRadioButton* optRango = nullptr;
    QRadioButton* optUnidad = nullptr;
    QLineEdit* txtDesde = nullptr;
    QLineEdit* txtHasta = nullptr;
    QComboBox* cboUnidad = nullptr;
    QLineEdit* txtPorcentaje = nullptr;
    QRadioButton* optAhora = nullptr;
    QRadioButton* optFecha = nullptr;
    QLineEdit* txtFecha = nullptr;
    QTableWidget* tblListas = nullptr;
    QLabel* lblResumen = nullptr;
    QPushButton* cmdVistaPrevia = nullptr;
    QPushButton* cmdAplicar = nullptr;

    // Reads the choices (refusing, through the operator, what cannot be read) and shows the
    // preview. False when a choice was refused, the reading failed or was cancelled.
    bool VistaPrevia();
    // Raises what the preview showed, after the clerk confirms. False when nothing was done.
    bool Aplicar();

    // What the last "Aplicar" did (nothing before one).
    std::optional<ResultadoAumento> resultado;

private:
    void invalidar();
    void mostrar();

    Contexto& ctx_;
    Replicacion* replicacion_;
    std::optional<VistaPreviaAumento> vista_;
    qint16 porcentaje_ = 0;
    std::optional<QDateTime> vigencia_;
};

#pragma once
#include "tariffs/Cotizacion.h"
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The "Cotizar" window: the clerk picks a destination and types a quantity; the quote of the
// list on screen is worked out step by step below. Shown by Ctrl+K on the editor.
class VentanaCotizar : public QDialog {
    Q_OBJECT
public:
    // `destinos`: the grid's destination headers (description, one blank, 4-character code);
    // `datos` gives the quote's input for a destination code.
    VentanaCotizar(const QStringList& destinos,
                   std::function<DatosCotizacion(const QString& destino)> datos,
                   QWidget* padre = nullptr);

    // Quotes the quantity typed for the destination chosen and shows the result.
    void Calcular();
    // The lines shown.
    QString Resultado() const;

    QComboBox* cboDestino = nullptr;
    QLineEdit* txtCantidad = nullptr;
    QPushButton* CmdCalcular = nullptr;
    QPlainTextEdit* txtResultado = nullptr;

private:
    std::function<DatosCotizacion(const QString&)> datos_;
};

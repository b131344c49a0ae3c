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
    // `datos` gives the quote's input for a destination code: the list on screen, or with a
    // date the list as it was or will be in force then.
    using Datos = std::function<DatosCotizacion(const QString& destino,
                                                const std::optional<QDateTime>& fecha)>;
    VentanaCotizar(const QStringList& destinos, Datos datos, QWidget* padre = nullptr);

    // Quotes the quantity typed for the destination chosen and shows the result.
    void Calcular();
    // The lines shown.
    QString Resultado() const;

    QComboBox* cboDestino = nullptr;
    QLineEdit* txtCantidad = nullptr;
    // "dd/mm/aaaa [hh:mm]": the prices in force then, as stored; empty: the list on screen.
    QLineEdit* txtFecha = nullptr;
    QPushButton* CmdCalcular = nullptr;
    QPlainTextEdit* txtResultado = nullptr;

private:
    Datos datos_;
};

#pragma once
#include "platform/Operador.h"
#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// The operator as real Qt dialogs: message boxes with the family's buttons and icons, input box,
// file dialog and a progress display with a cancel button.
class OperadorQt : public Operador {
public:
    explicit OperadorQt(QWidget* ventana = nullptr) : ventana_(ventana) {}
    void AsignarVentana(QWidget* ventana) { ventana_ = ventana; }

    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro) override;
    void AbrirProgreso(const QString& titulo, int modo) override;
    bool AvanzarProgreso(const QString& mensaje) override;
    void CerrarProgreso() override;
    void Ceder() override;
    [[noreturn]] void FinalizarProceso(int codigo) override;

private:
    QPointer<QWidget> ventana_;
    QProgressDialog* progreso_ = nullptr;
    int pasos_ = 0;
    QElapsedTimer ultimoRefresco_;
};

// "Descripción |*.MDB" (the family's filter form) as a Qt file-dialog filter.
QString FiltroQt(const QString& filtro);

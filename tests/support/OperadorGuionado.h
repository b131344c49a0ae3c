#pragma once
#include "platform/Operador.h"
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Raised by the scripted operator where the real one would end the process.
struct FinDelProceso {
    int codigo;
};

// An operator for the tests: records every message shown and answers from a script.
class OperadorGuionado : public Operador {
public:
    struct Mostrado {
        QString texto;
        int botones;
        QString titulo;
    };

    // Answers given to the next message boxes, in order; when the script is empty the box
    // gets `respuestaPorDefecto` (0: its first button).
    std::deque<int> respuestas;
    int respuestaPorDefecto = 0;
    std::deque<std::optional<QString>> entradas;
    std::deque<std::optional<QString>> archivos;
    // The progress display reports a cancel at this call of AvanzarProgreso (0: never).
    int cancelarEnAvance = 0;

    // When set, Ceder and AvanzarProgreso serve the window's pending events, as the real
    // operator does (to see that a long task keeps the window turning).
    bool servirEventos = false;

    // Called with each message box before it is answered.
    std::function<void(const Mostrado&)> alMostrar;

    std::vector<Mostrado> mostrados;
    QStringList avances;
    int progresosAbiertos = 0;
    int progresosCerrados = 0;
    int cesiones = 0;

    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& porDefecto) override;
    std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro) override;
    void AbrirProgreso(const QString& titulo, int modo) override;
    bool AvanzarProgreso(const QString& mensaje) override;
    void CerrarProgreso() override;
    void Ceder() override;
    [[noreturn]] void FinalizarProceso(int codigo) override;

    // All texts and titles shown, for searching.
    QString todo() const;
};

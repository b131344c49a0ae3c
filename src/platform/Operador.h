#pragma once
#include <QString>
#include <optional>

// Button sets, icons and answers of the family's message boxes (the platform's message-box codes).
namespace Botones {
constexpr int Aceptar = 0;
constexpr int AceptarCancelar = 1;
constexpr int AbortarReintentarIgnorar = 2;
constexpr int SiNoCancelar = 3;
constexpr int SiNo = 4;
constexpr int ReintentarCancelar = 5;
constexpr int Critico = 16;
constexpr int Pregunta = 32;
constexpr int Exclamacion = 48;
constexpr int Informacion = 64;
constexpr int SegundoPorDefecto = 256;
} // namespace Botones

namespace Respuesta {
constexpr int Aceptar = 1;
constexpr int Cancelar = 2;
constexpr int Abortar = 3;
constexpr int Reintentar = 4;
constexpr int Ignorar = 5;
constexpr int Si = 6;
constexpr int No = 7;
} // namespace Respuesta

// Everything the program shows to or asks of the person in front of it goes through this
// interface: the Qt implementation shows real dialogs, the tests use a scripted one.
class Operador {
public:
    virtual ~Operador() = default;

    // Modal message box; `botones` is a button set plus an icon (Botones). Returns a Respuesta.
    virtual int Mensaje(const QString& texto, int botones, const QString& titulo) = 0;
    // Input box; nothing when cancelled.
    virtual std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto) = 0;
    // File-open dialog; nothing when cancelled.
    virtual std::optional<QString> ElegirArchivo(const QString& titulo, const QString& filtro) = 0;

    // Progress display; AvanzarProgreso answers true when the person asked to cancel.
    virtual void AbrirProgreso(const QString& titulo, int modo) = 0;
    virtual bool AvanzarProgreso(const QString& mensaje) = 0;
    virtual void CerrarProgreso() = 0;

    // Lets the window repaint and take input during long work.
    virtual void Ceder() = 0;

    // Ends the whole process at once (the person chose to close the application).
    [[noreturn]] virtual void FinalizarProceso(int codigo) = 0;
};

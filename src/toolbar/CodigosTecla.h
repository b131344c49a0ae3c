#pragma once
#include <Qt>

class QKeyEvent;

// Key codes of the family's key handlers. Every form, grid and control of the family speaks of keys
// by these numbers (F1 = 112 ... F16 = 127, Escape = 27, Enter = 13) and of the modifiers by the
// "shift" mask below, so the Qt keys are translated once, here.
namespace CodigoTecla {
constexpr int Retroceso = 8;
constexpr int Tabulador = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Espacio = 32;
constexpr int RePag = 33;
constexpr int AvPag = 34;
constexpr int Fin = 35;
constexpr int Inicio = 36;
constexpr int Izquierda = 37;
constexpr int Arriba = 38;
constexpr int Derecha = 39;
constexpr int Abajo = 40;
constexpr int Insertar = 45;
constexpr int Suprimir = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
constexpr int F3 = 114;
constexpr int F4 = 115;
constexpr int F5 = 116;
constexpr int F6 = 117;
constexpr int F7 = 118;
constexpr int F8 = 119;
constexpr int F9 = 120;
constexpr int F10 = 121;
constexpr int F11 = 122;
constexpr int F12 = 123;

// Bits of the modifier mask.
constexpr int MascaraShift = 1;
constexpr int MascaraCtrl = 2;
constexpr int MascaraAlt = 4;
} // namespace CodigoTecla

// The family's code of a Qt key: digits and letters keep their upper-case character code, the
// keys listed above get their numbers, and any other key gives 0 (no key of interest).
int CodigoDeTeclaQt(int teclaQt);

// The family's modifier mask (Shift 1, Ctrl 2, Alt 4) of Qt's modifiers.
int MascaraDeModificadores(Qt::KeyboardModifiers modificadores);

// Both of the above, from one key press.
int CodigoDeTecla(const QKeyEvent& evento);
int MascaraDeTecla(const QKeyEvent& evento);

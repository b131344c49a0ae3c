/*
 * Translates Qt key codes and Qt modifier flags into the family's numbers from CodigosTecla.h. The
 * two event helpers do no work of their own: they hand a key event's key or modifiers to the same
 * two translations, so a key typed and a key code looked up by other means always agree.
 */
#include "toolbar/CodigosTecla.h"

#include <QKeyEvent>

int CodigoDeTeclaQt(int teclaQt) {
    using namespace CodigoTecla;
    // Function keys are consecutive in both Qt and the family, so one offset is enough: F5 gives
    // 112 + 4 = 116, and F16 gives 127.
    if (teclaQt >= Qt::Key_F1 && teclaQt <= Qt::Key_F16) return F1 + (teclaQt - Qt::Key_F1);
    // Qt's codes for 0–9 and A–Z are their ASCII characters, so they pass unchanged; a letter
    // gives its upper-case code whether or not Shift is held, since Shift goes in the mask.
    if (teclaQt >= Qt::Key_0 && teclaQt <= Qt::Key_9) return teclaQt;
    if (teclaQt >= Qt::Key_A && teclaQt <= Qt::Key_Z) return teclaQt;
    switch (teclaQt) {
    case Qt::Key_Backspace:
        return Retroceso;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and gets the same code as Tab; the Shift is reported
    // separately, in the mask.
    case Qt::Key_Backtab:
        return Tabulador;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Enter;
    case Qt::Key_Escape:
        return Escape;
    case Qt::Key_Space:
        return Espacio;
    case Qt::Key_PageUp:
        return RePag;
    case Qt::Key_PageDown:
        return AvPag;
    case Qt::Key_End:
        return Fin;
    case Qt::Key_Home:
        return Inicio;
    case Qt::Key_Left:
        return Izquierda;
    case Qt::Key_Up:
        return Arriba;
    case Qt::Key_Right:
        return Derecha;
    case Qt::Key_Down:
        return Abajo;
    case Qt::Key_Insert:
        return Insertar;
    case Qt::Key_Delete:
        return Suprimir;
    default:
        return 0;
    }
}

// Only Shift, Ctrl and Alt add a bit; any other modifier is dropped. For example, Ctrl+Shift gives
// 2 | 1 = 3.
int MascaraDeModificadores(Qt::KeyboardModifiers modificadores) {
    int mascara = 0;
    if (modificadores & Qt::ShiftModifier) mascara |= CodigoTecla::MascaraShift;
    if (modificadores & Qt::ControlModifier) mascara |= CodigoTecla::MascaraCtrl;
    if (modificadores & Qt::AltModifier) mascara |= CodigoTecla::MascaraAlt;
    return mascara;
}

int CodigoDeTecla(const QKeyEvent& evento) {
    return CodigoDeTeclaQt(evento.key());
}

int MascaraDeTecla(const QKeyEvent& evento) {
    return MascaraDeModificadores(evento.modifiers());
}

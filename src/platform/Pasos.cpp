/*
 * Runs steps in order and retries or skips a step that throws ExcepcionVq, as `tratar` answers;
 * any other exception passes straight through. With IgnorarTodo every failed step is skipped, and
 * AbandonarTodo's Abortar leaves the routine at once.
 */
#include "platform/Pasos.h"

bool EjecutarPasos(std::initializer_list<Paso> pasos, const TratarError& tratar) {
    for (const Paso& paso : pasos) {
        for (;;) {
            try {
                paso();
                break;
            } catch (const ExcepcionVq& e) {
                const int respuesta = tratar(e.error);
                if (respuesta == Respuesta::Reintentar) continue;
                if (respuesta == Respuesta::Ignorar) break;
                return false;
            }
        }
    }
    return true;
}

int IgnorarTodo(const ErrorVq&) {
    return Respuesta::Ignorar;
}
int AbandonarTodo(const ErrorVq&) {
    return Respuesta::Abortar;
}

#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"

NumeroTecleado LeerNumeroTecleado(const QString& texto) {
    NumeroTecleado r;
    if (texto.trimmed().isEmpty()) return r;
    bool valido = false;
    const double v = TextoAMoneda(texto, &valido);
    r.estado = valido ? NumeroTecleado::Estado::Numero : NumeroTecleado::Estado::Rechazado;
    r.valor = valido ? v : 0.0;
    return r;
}

bool NumeroAceptable(const QString& texto) {
    return !LeerNumeroTecleado(texto).rechazado();
}

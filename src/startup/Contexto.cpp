#include "startup/Contexto.h"

Contexto::Contexto(Operador& op, Entorno& en) : ContextoDatos(op, en) {}

// The lookup object reads through the main session: it goes first.
Contexto::~Contexto() {
    consultas_.reset();
}

ObjetoConsultas* Contexto::Consultas() {
    if (!consultas_ && crearConsultas) consultas_ = crearConsultas(*this);
    return consultas_.get();
}

#include "startup/Contexto.h"
#include "lookup/Lib_ClsCons3.h"

Contexto::Contexto(Operador& op, Entorno& en) : ContextoDatos(op, en) {}

// The lookup object reads through the main session: it goes first.
Contexto::~Contexto() {
    consultas_.reset();
}

Lib_ClsCons3& Contexto::Consultas() {
    if (!consultas_) consultas_ = std::make_unique<Lib_ClsCons3>(*this);
    return *consultas_;
}

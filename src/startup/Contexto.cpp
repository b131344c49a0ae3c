#include "startup/Contexto.h"
#include "data/DB_Dll.h"

Contexto::Contexto(Operador& op, Entorno& en) : operador(op), entorno(en) {}

Contexto::~Contexto() {
    estadisticas_.reset();
    principal_.reset();
}

DB_Dll& Contexto::Principal() {
    if (!principal_) principal_ = std::make_unique<DB_Dll>(*this);
    return *principal_;
}

DB_Dll& Contexto::Estadisticas() {
    if (!estadisticas_) estadisticas_ = std::make_unique<DB_Dll>(*this);
    return *estadisticas_;
}

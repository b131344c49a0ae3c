#include "startup/Contexto.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"

Contexto::Contexto(Operador& op, Entorno& en) : operador(op), entorno(en) {}

Contexto::~Contexto() {
    consultas_.reset();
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

Lib_ClsCons3& Contexto::Consultas() {
    if (!consultas_) consultas_ = std::make_unique<Lib_ClsCons3>(*this);
    return *consultas_;
}

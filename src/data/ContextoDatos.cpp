/*
 * Creates the main and statistics sessions on first request and keeps each until the context is
 * destroyed; the destructor releases the statistics session before the main one.
 */
#include "data/ContextoDatos.h"
#include "data/DB_Dll.h"

ContextoDatos::ContextoDatos(Operador& op, Entorno& en) : operador(op), entorno(en) {}

ContextoDatos::~ContextoDatos() {
    estadisticas_.reset();
    principal_.reset();
}

DB_Dll& ContextoDatos::Principal() {
    if (!principal_) principal_ = std::make_unique<DB_Dll>(*this);
    return *principal_;
}

DB_Dll& ContextoDatos::Estadisticas() {
    if (!estadisticas_) estadisticas_ = std::make_unique<DB_Dll>(*this);
    return *estadisticas_;
}

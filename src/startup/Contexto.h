#pragma once
#include "data/ContextoDatos.h"
#include "platform/ObjetoConsultas.h"
#include <functional>
#include <memory>

// The process-wide things: sessions, parameters, settings, the operator and the environment
// (ContextoDatos), and the lookup object. main() creates one; each test builds its own.
class Contexto : public ContextoDatos {
public:
    Contexto(Operador& operador, Entorno& entorno);
    ~Contexto() override;

    // The lookup object, made by `crearConsultas` on first use and kept for the life of the
    // context; null while no way to make one was given (the program gives the lookups' own).
    ObjetoConsultas* Consultas();
    std::function<std::unique_ptr<ObjetoConsultas>(Contexto&)> crearConsultas;

private:
    std::unique_ptr<ObjetoConsultas> consultas_;
};

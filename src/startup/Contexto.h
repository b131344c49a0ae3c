#pragma once
#include "data/ContextoDatos.h"
#include <memory>

class Lib_ClsCons3;

// The process-wide things: sessions, parameters, settings, the operator and the environment
// (ContextoDatos), and the lookup object. main() creates one; each test builds its own.
class Contexto : public ContextoDatos {
public:
    Contexto(Operador& operador, Entorno& entorno);
    ~Contexto() override;

    // The lookup object, created on first use (it reads its settings from the main session).
    Lib_ClsCons3& Consultas();

private:
    std::unique_ptr<Lib_ClsCons3> consultas_;
};

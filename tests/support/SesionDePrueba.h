#pragma once
#include "BaseDePrueba.h"
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "startup/Contexto.h"
#include <memory>

// A context for one test: scripted operator, fixed environment (application folder = the test
// database's folder, clock fixed at 12/09/2026 14:05:09) and, after abrir(), the main session
// open on the test database.
struct SesionDePrueba {
    explicit SesionDePrueba(BaseDePrueba& base);

    // Opens the main session on the test database as the start-up would (no dialog).
    bool abrir();
    // The text of the family's server token for the test database.
    QString servidor() const { return base.servidor(); }
    // The main session.
    DB_Dll& db() { return ctx.Principal(); }
    // The text of the error log in the application folder ("" when none).
    QString logAplicacion() const;

    BaseDePrueba& base;
    OperadorGuionado operador;
    EntornoFijo entorno;
    Contexto ctx;
};

#pragma once
#include <QString>

// The process's lookup object as the floors below the lookups know it: the program's context
// owns one, and the start-up tells it which connection it reads through and where the lookup
// definitions file is. The lookups make it (Lib_ClsCons3) and use the rest of it.
class ObjetoConsultas {
public:
    virtual ~ObjetoConsultas() = default;
    // From now on the lookups read through `cadenaConexion` and take their definitions from the
    // file `rutaDefiniciones`.
    virtual void AsignarDefiniciones(const QString& cadenaConexion,
                                     const QString& rutaDefiniciones) = 0;
};

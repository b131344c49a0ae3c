// Loadable SQLite extension with the family's collation and functions, so that standard SQLite
// tools open the program's databases:
//     sqlite3 datos/tarifas.db -cmd ".load build/vqsqlite"
// The shell and the extension share the system's libsqlite3, so the functions are registered with
// the same calls the program uses on its own connections.
#include "data/FuncionesSqlite.h"

#include <sqlite3.h>

extern "C" {

// Entry point named after the file (vqsqlite.so), as the shell's ".load" looks for it.
__attribute__((visibility("default"))) int sqlite3_vqsqlite_init(sqlite3* conexion, char** error,
                                                                 const void*) {
    const int resultado = RegistrarFuncionesVq(conexion);
    if (resultado != SQLITE_OK && error != nullptr)
        *error = sqlite3_mprintf("vqsqlite: %s", sqlite3_errstr(resultado));
    return resultado;
}

// The generic entry point, for tools that load an extension without naming its entry.
__attribute__((visibility("default"))) int sqlite3_extension_init(sqlite3* conexion, char** error,
                                                                  const void* api) {
    return sqlite3_vqsqlite_init(conexion, error, api);
}
}

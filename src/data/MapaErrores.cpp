#include "data/MapaErrores.h"
#include "data/MensajesConexion.h"

#include <sqlite3.h>

namespace {

// The family's numbers for the engine failures it has a name for. A failure the family has no
// number for keeps the engine's own code, so what reaches the message and the logs is never 0.
namespace Nativo {
constexpr long NoNulos = 515;
constexpr long TablaInexistente = 208;
constexpr long Sintaxis = 102;
constexpr long Conversion = 245;
constexpr long Desborde = 8115;
constexpr long DivisionPorCero = 8134;
constexpr long FuncionInexistente = 195;
constexpr long SinPermiso = 229;
constexpr long SoloLectura = 3906;
constexpr long Bloqueo = 1222;
constexpr long Interbloqueo = 1205;
constexpr long SinEspacio = 1105;
constexpr long SinMemoria = 701;
constexpr long ErrorDelUsuario = 50000; // raised by a trigger or a procedure (RAISERROR)
} // namespace Nativo

struct Equivalencia {
    const char* codigo;
    long numero;
    long nativo;
};

// PostgreSQL SQL states.
const Equivalencia kPostgres[] = {
    {"23505", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada},
    {"23503", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"23514", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"23502", NumeroError::ViolacionRestriccion, Nativo::NoNulos},
    {"42703", NumeroError::ErrorSintaxis, CodigoNativo::ColumnaInvalida},
    {"42P01", -2147217865, Nativo::TablaInexistente},
    {"42601", NumeroError::ErrorSintaxis, Nativo::Sintaxis},
    {"42883", NumeroError::ErrorSintaxis, Nativo::FuncionInexistente},
    {"42501", NumeroError::ErrorPermisos, Nativo::SinPermiso},
    {"22001", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"22P02", NumeroError::ErrorTipoDato, Nativo::Conversion},
    {"22003", NumeroError::ErrorTipoDato, Nativo::Desborde},
    {"22012", NumeroError::ErrorSintaxis, Nativo::DivisionPorCero},
    {"25006", NumeroError::ErrorSintaxis, Nativo::SoloLectura},
    {"40P01", NumeroError::ErrorSintaxis, Nativo::Interbloqueo},
    {"55P03", NumeroError::ErrorSintaxis, Nativo::Bloqueo},
    {"53100", NumeroError::FalloGeneral, Nativo::SinEspacio},
    {"53200", NumeroError::FalloGeneral, Nativo::SinMemoria},
    {"P0001", NumeroError::ErrorSintaxis, Nativo::ErrorDelUsuario},
    {"57014", NumeroError::TiempoAgotado, 0}, // no native number: the engine's own code
};

// SQLite extended result codes (the connections ask for them); a primary code stands for every
// extended code of its family.
const Equivalencia kSqliteCodigos[] = {
    {"2067", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada}, // UNIQUE
    {"1555", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada}, // PRIMARYKEY
    {"787", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},      // FOREIGNKEY
    {"275", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},      // CHECK
    {"1299", NumeroError::ViolacionRestriccion, Nativo::NoNulos},              // NOTNULL
    {"1811", NumeroError::ErrorSintaxis, Nativo::ErrorDelUsuario},             // TRIGGER
    {"18", NumeroError::DatosTruncados, CodigoNativo::Truncado},               // TOOBIG
    {"8", NumeroError::ErrorSintaxis, Nativo::SoloLectura},                    // READONLY
    {"5", NumeroError::ErrorSintaxis, Nativo::Bloqueo},                        // BUSY
    {"6", NumeroError::ErrorSintaxis, Nativo::Bloqueo},                        // LOCKED
    {"13", NumeroError::FalloGeneral, Nativo::SinEspacio},                     // FULL
    {"7", NumeroError::FalloGeneral, Nativo::SinMemoria},                      // NOMEM
    {"20", NumeroError::ErrorTipoDato, Nativo::Conversion},                    // MISMATCH
};

// SQLite gives one code for many failures (SQLITE_ERROR; SQLITE_CONSTRAINT on a connection without
// extended codes), and a function's own error (the width check) inside a constraint: the message
// tells which.
const Equivalencia kSqliteMensajes[] = {
    {"UNIQUE constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada},
    {"FOREIGN KEY constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"CHECK constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"NOT NULL constraint failed", NumeroError::ViolacionRestriccion, Nativo::NoNulos},
    {"value too long", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"string or blob too big", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"no such column", NumeroError::ErrorSintaxis, CodigoNativo::ColumnaInvalida},
    {"no such table", -2147217865, Nativo::TablaInexistente},
    {"no such function", NumeroError::ErrorSintaxis, Nativo::FuncionInexistente},
    {"syntax error", NumeroError::ErrorSintaxis, Nativo::Sintaxis},
    {"unable to open database", NumeroError::FalloGeneral, SQLITE_CANTOPEN},
};

const Equivalencia* Buscar(const Equivalencia* desde, const Equivalencia* hasta,
                           const QString& codigo) {
    for (const Equivalencia* e = desde; e != hasta; ++e)
        if (codigo == QLatin1String(e->codigo)) return e;
    return nullptr;
}

void Asignar(ErrorVq& r, const Equivalencia& e) {
    r.numero = e.numero;
    r.nativo = e.nativo;
}

bool conexionPerdidaPorEstado(const QString& estado) {
    return estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01") ||
           estado == QLatin1String("57P02") || estado == QLatin1String("57P03");
}

// PostgreSQL's own number for an SQL state: six bits per character, first character lowest.
long CodigoPostgres(const QString& estado) {
    if (estado.size() != 5) return 0;
    long codigo = 0;
    for (int i = 4; i >= 0; --i)
        codigo = (codigo << 6) | ((estado.at(i).unicode() - '0') & 0x3F);
    return codigo;
}

void TraducirPostgres(ErrorVq& r, const QString& codigo) {
    r.estadoSql = codigo;
    if (const Equivalencia* e = Buscar(std::begin(kPostgres), std::end(kPostgres), codigo))
        Asignar(r, *e);
    if (r.nativo == 0) r.nativo = CodigoPostgres(codigo);
}

// The extended code first; then the message (SQLite's generic codes); then the code's family;
// otherwise the engine's own code.
void TraducirSqlite(ErrorVq& r, const QString& codigo) {
    bool ok = false;
    const long extendido = codigo.toLong(&ok);
    const auto desde = std::begin(kSqliteCodigos), hasta = std::end(kSqliteCodigos);
    if (ok && extendido > 0xFF) {
        if (const Equivalencia* e = Buscar(desde, hasta, codigo)) return Asignar(r, *e);
    }
    for (const auto& e : kSqliteMensajes)
        if (r.descripcion.contains(QLatin1String(e.codigo), Qt::CaseInsensitive))
            return Asignar(r, e);
    if (!ok) return;
    const long primario = extendido & 0xFF;
    if (const Equivalencia* e = Buscar(desde, hasta, QString::number(primario)))
        return Asignar(r, *e);
    r.nativo = extendido;
}

// The Spanish sentence a clerk reads first for the failures that are no fault of the statement:
// the wait for another session's lock given up, a statement that ran out of time, two sessions
// that locked each other. The engine's words follow as detail.
QString explicacion(const ErrorVq& r) {
    if (r.numero == NumeroError::TiempoAgotado)
        return QStringLiteral("La base de datos tardó más que el tiempo de espera y canceló la "
                              "operación: no se hizo. Intente de nuevo en unos momentos; si "
                              "vuelve a pasar, avise al administrador de la base.");
    if (r.nativo == Nativo::Bloqueo)
        return QStringLiteral("Otro usuario tiene ocupados los datos que se quieren cambiar y se "
                              "dejó de esperar: la operación no se hizo. Intente de nuevo en unos "
                              "momentos.");
    if (r.nativo == Nativo::Interbloqueo)
        return QStringLiteral("La operación se cruzó con la de otro usuario y la base de datos la "
                              "canceló: no se hizo. Intente de nuevo.");
    return QString();
}

} // namespace

ErrorVq TraducirError(Motor motor, const QSqlError& error, bool perdida) {
    ErrorVq r;
    r.descripcion = error.databaseText().trimmed();
    if (r.descripcion.isEmpty()) r.descripcion = error.driverText().trimmed();
    r.origen = QStringLiteral("Proveedor de base de datos");
    r.numero = NumeroError::ErrorSintaxis;
    const QString codigo = error.nativeErrorCode();

    switch (motor) {
    case Motor::PostgreSQL:
        TraducirPostgres(r, codigo);
        perdida = perdida || conexionPerdidaPorEstado(codigo) ||
                  r.descripcion.contains(QLatin1String("server closed the connection")) ||
                  r.descripcion.contains(QLatin1String("no connection to the server")) ||
                  r.descripcion.contains(QLatin1String("terminating connection"));
        break;
    case Motor::SQLite:
        TraducirSqlite(r, codigo);
        break;
    case Motor::SqlServer:
    case Motor::Oracle: {
        // ODBC gives the server's own native number; its SQL state is in the driver text.
        bool ok = false;
        const long nativo = codigo.toLong(&ok);
        if (ok) r.nativo = nativo;
        if (r.nativo == CodigoNativo::ClaveDuplicada || r.nativo == 2601 ||
            r.nativo == CodigoNativo::Referencia)
            r.numero = NumeroError::ViolacionRestriccion;
        else if (r.nativo == CodigoNativo::Truncado)
            r.numero = NumeroError::DatosTruncados;
        if (error.driverText().contains(QLatin1String("08S01")) ||
            error.databaseText().contains(QLatin1String("08S01")))
            perdida = true;
        break;
    }
    }
    if (perdida) {
        r.numero = NumeroError::FalloGeneral;
        r.conexionPerdida = true;
    }
    if (r.descripcion.isEmpty()) r.descripcion = QStringLiteral("Error no especificado");
    const QString frase = r.conexionPerdida ? QString() : explicacion(r);
    if (!frase.isEmpty()) r.descripcion = ConDetalle(frase, r.descripcion);
    return r;
}

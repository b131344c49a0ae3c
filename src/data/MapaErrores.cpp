#include "data/MapaErrores.h"

namespace {

struct Equivalencia {
    const char* codigo; // SQL state (PostgreSQL, ODBC) or message fragment (SQLite)
    long numero;
    long nativo;
};

// PostgreSQL SQL states.
const Equivalencia kPostgres[] = {
    {"23505", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada},
    {"23503", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"23514", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"23502", NumeroError::ViolacionRestriccion, 515},
    {"42703", NumeroError::ErrorSintaxis, CodigoNativo::ColumnaInvalida},
    {"42P01", -2147217865, 208},
    {"42601", NumeroError::ErrorSintaxis, 102},
    {"22001", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"22P02", NumeroError::ErrorTipoDato, 245},
    {"22003", NumeroError::ErrorTipoDato, 8115},
    {"22012", NumeroError::ErrorSintaxis, 8134},
    {"57014", NumeroError::FalloGeneral, 0}, // statement time-out
};

// SQLite reports one code for every constraint; its message tells which.
const Equivalencia kSqlite[] = {
    {"value too long", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"string or blob too big", NumeroError::DatosTruncados, CodigoNativo::Truncado},
    {"UNIQUE constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada},
    {"PRIMARY KEY", NumeroError::ViolacionRestriccion, CodigoNativo::ClaveDuplicada},
    {"FOREIGN KEY constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"CHECK constraint failed", NumeroError::ViolacionRestriccion, CodigoNativo::Referencia},
    {"NOT NULL constraint failed", NumeroError::ViolacionRestriccion, 515},
    {"no such column", NumeroError::ErrorSintaxis, CodigoNativo::ColumnaInvalida},
    {"no such table", -2147217865, 208},
    {"syntax error", NumeroError::ErrorSintaxis, 102},
    {"unable to open database", NumeroError::FalloGeneral, 0},
};

bool conexionPerdidaPorEstado(const QString& estado) {
    return estado.startsWith(QLatin1String("08")) || estado == QLatin1String("57P01") ||
           estado == QLatin1String("57P02") || estado == QLatin1String("57P03");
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
        r.estadoSql = codigo;
        for (const auto& e : kPostgres)
            if (codigo == QLatin1String(e.codigo)) {
                r.numero = e.numero;
                r.nativo = e.nativo;
            }
        perdida = perdida || conexionPerdidaPorEstado(codigo) ||
                  r.descripcion.contains(QLatin1String("server closed the connection")) ||
                  r.descripcion.contains(QLatin1String("no connection to the server")) ||
                  r.descripcion.contains(QLatin1String("terminating connection"));
        break;
    case Motor::SQLite:
        for (const auto& e : kSqlite)
            if (r.descripcion.contains(QLatin1String(e.codigo), Qt::CaseInsensitive)) {
                r.numero = e.numero;
                r.nativo = e.nativo;
                break;
            }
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
    return r;
}

#pragma once
#include <QString>
#include <exception>

// One error as the family's routines see it: the number they act on (the provider's number for
// data errors: -2147467259 generic failure, 3704 object closed, 3705 already open, 3709
// connection unusable), the engine's native code mapped to the family's (2627 duplicate key,
// 547 reference, 207 invalid column, 8152 truncation), the SQL state, the description and the
// component that raised it.
struct ErrorVq {
    long numero = 0;
    long nativo = 0;
    QString estadoSql;
    QString descripcion;
    QString origen;
    // The connection was lost (the session can be re-opened).
    bool conexionPerdida = false;

    bool hay() const { return numero != 0; }
};

// Raised by a step that fails; the step runner (Pasos.h) or the routine's own handling catches it.
class ExcepcionVq : public std::exception {
public:
    explicit ExcepcionVq(ErrorVq e) : error(std::move(e)) {}
    ExcepcionVq(long numero, const QString& descripcion, const QString& origen = QString()) {
        error.numero = numero;
        error.descripcion = descripcion;
        error.origen = origen;
    }
    const char* what() const noexcept override { return "ExcepcionVq"; }
    ErrorVq error;
};

// Well-known error numbers.
namespace NumeroError {
constexpr long ArgumentoInvalido = 5;   // invalid procedure call or argument
constexpr long ConversionInvalida = 13; // type mismatch (e.g. Null read as a number)
constexpr long ObjetoCerrado = 3704;
constexpr long ObjetoAbierto = 3705;
constexpr long ConexionInvalida = 3709;
constexpr long OperacionNoPermitida = 3219;
constexpr long CampoInexistente = 3265;
constexpr long FalloGeneral = -2147467259;         // 80004005
constexpr long ViolacionRestriccion = -2147217873; // 80040E2F
constexpr long ErrorSintaxis = -2147217900;        // 80040E14
constexpr long ErrorTipoDato = -2147217913;        // 80040E07
constexpr long DatosTruncados = -2147217833;       // 80040E57
constexpr long ErrorPermisos = -2147217911;        // 80040E09
constexpr long TiempoAgotado = -2147217871;        // 80040E31 query time-out, a lock waited for
} // namespace NumeroError

namespace CodigoNativo {
constexpr long ClaveDuplicada = 2627;
constexpr long Referencia = 547;
constexpr long ColumnaInvalida = 207;
constexpr long Truncado = 8152;
} // namespace CodigoNativo

#pragma once
#include <QString>
#include <optional>

// Services the tariff editor asks of other parts of the program. The window holds each one as an
// optional pointer: while a service is not given, its command does nothing visible.

// Lookup of one row of a table: the value of `campoDevuelto` of the row the user picked, or
// nothing when the lookup was cancelled.
class ConsultaCampos {
public:
    virtual ~ConsultaCampos() = default;
    virtual std::optional<QString> Consultar(const QString& tabla, const QString& campoDevuelto,
                                             const QString& condicion) = 0;
};

// The paged data sheet, shown modally on a statement.
class PlanillaDatos {
public:
    virtual ~PlanillaDatos() = default;
    virtual void Mostrar(const QString& sentencia) = 0;
};

// The tariff-list report: one list, or every list when `codigo` is empty.
class ImpresionReportes {
public:
    virtual ~ImpresionReportes() = default;
    virtual void ImprimirTarifas(const QString& codigo) = 0;
};

// Copy of a master row to the points of sale. `operacion` 1 copies the rows that `valor1`
// selects, 3 deletes them there; `valor1` is the key as a SQL literal.
class Replicacion {
public:
    virtual ~Replicacion() = default;
    virtual void ReplicarTabla(const QString& tabla, int operacion, const QString& valor1) = 0;
};

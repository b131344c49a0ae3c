#pragma once
#include "report/FormulaSeleccion.h"
#include "report/LectorFilas.h"
#include <QString>
#include <QStringList>
#include <memory>

class Conexion;
class DB_Dll;
struct DefinicionReporte;

// Where a report's rows come from: the definition's statement (or its whole table) wrapped as
//   SELECT <the fields the report uses> FROM (<statement>) d WHERE <selection> ORDER BY <group>,
//   <order>
// with the selection formula turned into bound parameters. The statement is written in the
// family's SQL and reaches the engine through the session's synonyms and dialect translation.
// Rows are read forward only, one at a time as they arrive (LectorFilas), so a large report
// never holds its whole result set twice and shows its first page before its last row.
class FuenteReporte {
public:
    // Prepares the statement: learns the columns of the data source (one statement that returns
    // no row), checks every field the definition and the formula name, and builds the reading
    // statement. Raises ExcepcionVq with a Spanish description for an unknown field or table, a
    // formula that is not valid, or a data source the engine refuses.
    FuenteReporte(DB_Dll& sesion, const DefinicionReporte& definicion, const QString& formula);
    ~FuenteReporte();

    // Runs the reading statement. Raises ExcepcionVq on an engine error.
    void Abrir();
    // The rows, positioned before the next one (valid after Abrir).
    LectorFilas& Lector() { return *lector_; }
    // Index in the rows of a field of the report (upper case), or -1.
    int Indice(const QString& campo) const { return campos_.indexOf(campo.toUpper()); }
    // The fields read, in the rows' order.
    const QStringList& Campos() const { return campos_; }

    // The statement as sent (after translation) and its bound values, for tests and logs.
    const QString& Sentencia() const { return sentencia_; }
    const QVariantList& Valores() const { return condicion_.valores; }

private:
    QString Columna(const QString& tabla, const QString& campo) const;

    DB_Dll& sesion_;
    QStringList columnasOrigen_; // the data source's columns as the engine names them
    QStringList campos_;         // the fields read, upper case, in query order
    CondicionSeleccion condicion_;
    QString tabla_;
    QString sentencia_;
    std::unique_ptr<LectorFilas> lector_;
};

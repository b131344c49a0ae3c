#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

class Conexion;

// The rows of one statement, forward only, one at a time, with bound values.
//
// Qt's PostgreSQL driver reads the whole result of a prepared statement before giving its first
// row (only statements without bound values come a row at a time); a report of a hundred
// thousand bands would show nothing until all of them had crossed. On PostgreSQL the rows are
// therefore read through libpq on the session's own connection, in single-row mode, with the
// values bound as parameters. Other engines go through Qt, which already streams.
class LectorFilas {
public:
    virtual ~LectorFilas() = default;
    // Moves to the next row; false after the last. Raises ExcepcionVq on an engine error.
    virtual bool Siguiente() = 0;
    // A value of the current row (numbers as double or integers, texts as QString, Null as a
    // null QVariant).
    virtual QVariant Valor(int columna) const = 0;
};

// Runs `sentencia`, already in the engine's dialect with one "?" per value, on `cn`. Raises
// ExcepcionVq (the engine's error, in the family's numbers) when it fails. While the reader is
// alive the connection belongs to it; destroying it early cancels the rest of the rows.
std::unique_ptr<LectorFilas> AbrirLector(Conexion& cn, const QString& sentencia,
                                         const QVariantList& valores);

// "?" placeholders outside literals, quoted names and comments numbered as PostgreSQL's $1, $2...
QString NumerarParametros(const QString& sentencia);

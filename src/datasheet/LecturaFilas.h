#pragma once
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

class Conexion;

// Reads the rows of a statement one at a time, without keeping them: `porFila` receives each row
// and answers false to stop. The statement is in the family's SQL; it reaches the connection's
// statement hook and is translated for the engine, as Conexion::Ejecutar does. It is a read of
// exactly one statement, as Conexion::Consultar takes it: a text that holds a second statement is
// refused before anything runs. Raises ExcepcionVq (recorded in the connection's error list) when
// the statement is refused or fails.
void LeerFilas(Conexion& cn, const QString& sentencia,
               const std::function<bool(const std::vector<QVariant>& fila)>& porFila);

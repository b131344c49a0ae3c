#pragma once
#include <QList>
#include <QString>

class Conexion;
class QLineEdit;
class Recordset;

// The family's bound text boxes sized and filled from the database: the forms bind each box to a
// column by its "DataField" (platform/Controles.h).

// Sizes the text boxes from the table's columns: a box bound to a text column of width n takes
// at most n characters; any other box has no limit.
void PropiedadesTexto(const QList<QLineEdit*>& cajas, const QString& tabla, Conexion& conexion);

// Fills every box bound to a column of the recordset's current row with that value in the
// clerk's regional form (TextoValorRegional; Null gives ""). Boxes bound to other names are left
// alone.
void CargarControles(const QList<QLineEdit*>& cajas, const Recordset& rs);

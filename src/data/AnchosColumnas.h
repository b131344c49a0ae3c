#pragma once
#include <QHash>
#include <QString>

class Conexion;

// Width of every text column of `tabla` with a defined width, by column name in lower case.
// Columns without a width (numbers, unlimited texts) are absent. An unknown table gives an empty
// map; errors give an empty map too.
QHash<QString, int> AnchosColumnas(Conexion& conexion, const QString& tabla);

#pragma once
#include <QList>
#include <QString>

// The column-width file of the lookup lists, "CONSULTASLEN.VQD" in the application folder: one
// record a line, `table,widths`, either field optionally between double quotes; the widths are one
// entry per column, each followed by "|", in twips.
inline constexpr const char* kArchivoAnchosConsulta = "CONSULTASLEN.VQD";

// Widths in twips for the columns of `tabla` (case ignored), from the first column on: every
// record of the table applies in file order, a later one overriding the columns it names. Empty
// when the file is missing or has no record of the table; reading stops at the first unreadable
// line.
QList<double> LeerAnchosConsulta(const QString& ruta, const QString& tabla);

// The two fields of one record line (quotes removed); false when the line has no comma.
bool PartirRegistroAnchos(const QString& linea, QString& tabla, QString& anchos);

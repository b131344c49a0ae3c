#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// The report definitions the program ships (resources/reportes), written into the report folder
// when they are missing there, as the family's installer leaves them beside the program.

// Names of the shipped definitions ("rp_TARIFASENCO").
QStringList ReportesIncluidos();
// The shipped text of one of them ("" for another name): the installed file when the program is
// installed with it (platform/ArchivosInstalados.h), else the copy built into the program.
QByteArray DefinicionIncluida(const QString& nombre);
// Writes each shipped definition that `carpeta` lacks; a folder that cannot be written is left
// alone (printing then warns about the missing file).
void CrearReportesPorDefecto(const QString& carpeta);

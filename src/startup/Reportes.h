#pragma once
#include <QString>
#include <array>

class Contexto;

// Which report definition file prints a named report. TA_REPORTES lets a site, and each
// workstation and user, substitute its own file for a report: a row named
// "<computer>|<user>|<report>" wins over a row named "<report>", and without either the file is
// "<report>.rpt" in the application folder.

// Full path of the definition file of report `Nombre`. With `OmitirPuesto` blank the
// workstation's own row is looked for first. `Archivos`, when given, receives the files of the
// four copies (Archivo, Archivo2, Archivo3, Archivo4 of the row, each through ArchivoReporte; all
// four the same file when there is no row). `IdComprobante` is the voucher of the family's voucher
// programs; this program passes none.
QString NombreReporte(Contexto& ctx, const QString& Nombre, const QString& OmitirPuesto = QString(),
                      std::array<QString, 4>* Archivos = nullptr,
                      const QString& IdComprobante = QString());

// Turns a file named by TA_REPORTES (or nothing) into an existing path: an empty `Archivo` means
// "<Nombre>.rpt" in the application folder; a name without the ".rpt" extension gets the folder
// in front and ".rpt" behind; a file that does not exist is reported to the operator and replaced
// by the default "<folder><Nombre>.rpt".
QString ArchivoReporte(Contexto& ctx, const QString& Archivo, const QString& Nombre);

// The folder of the report files (RutaReportes when the start-up set it, else the application
// folder), ending in "/".
QString CarpetaReportes(Contexto& ctx);

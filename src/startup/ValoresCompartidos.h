#pragma once
#include <QString>

// Small shared routines of the start-up module.

// Reads a text as a boolean. The text is upper-cased but not trimmed (" NO" is not "NO").
// With `porDefecto` true, only "FALSE", "FALSO", "0", "NO" and "N" give false; with `porDefecto`
// false, only "TRUE", "VERDADERO", "1", "SI" and "S" give true.
bool LeerBooleano(const QString& texto, bool porDefecto);

// Date and time patterns of the family (day/month/two-digit year, 24-hour clock), in the form of
// QDateTime::toString.
QString FormatoFechaHora(); // "dd/MM/yy HH:mm"
QString FormatoFecha();     // "dd/MM/yy"
QString FormatoHora();      // "HH:mm"

// True when `ruta`, without any double quotes, names a file that opens for reading. A folder, an
// empty path, a missing or unreadable file give false. Never raises.
bool ExisteArchivo(const QString& ruta);

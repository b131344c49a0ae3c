#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// Workstation settings files in the Windows INI manner ("RI000de.INI" in the application folder;
// the caller passes the full path):
//   [Section]
//   Key=Value
//   ; comment
// Section and key names are compared without regard to case and trimmed; values are trimmed, and
// a value written between double quotes loses them. Only whole lines starting with ";" are
// comments (a ";" inside a value belongs to it). When a section or key appears more than once,
// the first one wins. The file is read as UTF-8, or as Latin-1 when it is not valid UTF-8.
// Only a regular file of at most TamanoMaximoIni bytes is read (anything else reads as missing),
// and a file is written under a temporary name and renamed over a regular file only.

constexpr qint64 TamanoMaximoIni = 1024 * 1024;

// The entry's text, or `porDefecto` when the file, the section or the key is missing.
QString LeerIni(const QString& archivo, const QString& seccion, const QString& clave,
                const QString& porDefecto);

// The entries of section `seccion` of INI text already read, in order, keys as written.
QList<QPair<QString, QString>> EntradasSeccionIni(const QByteArray& contenido,
                                                  const QString& seccion);

// Writes (adds or replaces) one entry, creating the file and the section when needed; the rest of
// the file is kept. The file is written back as UTF-8 with its own line ends. Line breaks inside
// `valor` become blanks. Returns false when the file cannot be written (or is not a regular file).
bool EscribirIni(const QString& archivo, const QString& seccion, const QString& clave,
                 const QString& valor);

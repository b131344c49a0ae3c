#pragma once
#include <QByteArray>
#include <QString>

// Encoding of secrets kept in the family's text files (the password field of BASES.TXT).
// Codificar turns any text (commas, line breaks, non-ASCII characters, the empty text) into one
// line of upper-case hexadecimal digits: no comma, no blank, nothing readable as the original, so a
// trimmed comma-separated field keeps it whole. Decodificar(Codificar(x)) == x for every x.
// Decodificar of text that Codificar cannot have produced gives "" (never raises).
QString Codificar(const QString& texto);
QString Decodificar(const QString& codificado);

// The Windows-1252 single-byte code page of the family's fixed-length record files.
// A character it cannot represent is written as '?'; the five bytes the code page leaves undefined
// read as the control characters of the same number, and are written back as those bytes.
QByteArray CodificarCp1252(const QString& texto);
QString DecodificarCp1252(const QByteArray& bytes);

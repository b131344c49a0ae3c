#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

// SQLite connections compare text as the family's SQL Server does with its default collation:
// case is ignored (ñ/Ñ and á/Á too, accents are not) and so are trailing blanks.
//
// RegistrarFuncionesSqlite installs, on one open QSQLITE connection:
//  - the collation VQ, which every text column of our SQLite schema declares (so =, <>, <, ORDER
//    BY, GROUP BY, DISTINCT and the key indexes follow it);
//  - like(X,Y) and like(X,Y,Z): LIKE and LIKE ... ESCAPE ignore case, and trailing blanks of the
//    compared value (not of the pattern), as SQL Server does;
//  - instr(X,Y) ignoring case (the translation of CHARINDEX), upper(X) and lower(X) for every
//    letter, not only ASCII ones;
//  - vq_pliegue(X): X with every character case-folded as the collation and LIKE fold it;
//  - vq_ancho(valor, ancho), used by the schema's CHECK constraints: a value longer than its
//    column's width (trailing blanks apart) fails with SQLITE_TOOBIG (native code 18), the
//    engine's counterpart of SQL Server's truncation error.
// Every SQLite connection to a family database must call it right after opening, before any
// statement; without it statements on those tables fail with "no such collation sequence: VQ".
// Returns false when the connection is not an open SQLite connection or a registration failed.
bool RegistrarFuncionesSqlite(QSqlDatabase& db);

// The same registration on a raw SQLite handle: SQLITE_OK or the first failing result code. The
// loadable extension (vqsqlite) calls it so that the sqlite3 shell and other SQLite tools can read
// and write a family database.
struct sqlite3;
int RegistrarFuncionesVq(sqlite3* conexion);

// The same rules for texts held in memory.
// Order of two texts under the collation VQ: negative, 0 or positive.
int CompararTextoVq(QStringView a, QStringView b);
// Whether `valor` matches the LIKE pattern `patron` (% any run, _ any one character); `escape`
// (when not null) makes the next pattern character literal.
bool CoincideComoVq(QStringView valor, QStringView patron, QChar escape = QChar());
// The text with every character case-folded as the collation and LIKE fold it (one code point
// for one, so a folded value contains a folded text exactly when LIKE finds it there).
QString PlegarTextoVq(QStringView texto);

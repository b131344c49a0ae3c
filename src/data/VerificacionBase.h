#pragma once
#include <QString>
#include <QStringList>

class Conexion;

// The one check of a database when the program's session opens, so that a damaged or wrong
// database gives one clear message instead of an error at every statement.
//
// What makes the database behind the open connection `cn` unusable, in Spanish: which database,
// what is wrong and what to do; an empty text when it can be used. SQLite: the file's pages are
// read through (PRAGMA quick_check), so a partly overwritten file is told at once. Every engine:
// each table of `tablas` must exist (an empty file is a valid SQLite database without them).
QString ProblemaDeLaBase(Conexion& cn, const QStringList& tablas);

#pragma once
#include "data/Motor.h"
#include <QString>
#include <QStringList>

class Conexion;

// The tables of this program's own price history (TA_HISTORIAL_LISTAS and TA_HISTORIAL_BANDAS, the
// versions replaced; TA_HISTORIAL_PROGRAMADAS and TA_HISTORIAL_PROG_BANDAS, the scheduled ones):
// part of every new database (db/*/historial.sql) and created by the program on a database made
// before they existed. Nothing of the family's tables is touched.

// The tables, in the order they are created.
QStringList TablasHistorial();

// The statements that create the tables and their indexes on `motor`: on SQLite and PostgreSQL
// those of db/sqlite/historial.sql and db/postgres/historial.sql; on SQL Server and Oracle the
// same columns in each engine's own text. Sent as they are (not translated).
QStringList SentenciasEsquemaHistorial(Motor motor);

// Creates on the database of `cn` the tables it lacks, with their indexes, all in one transaction:
// the versions and their bands when the versions' table is missing, the scheduled versions and
// their bands when the scheduled versions' table is (tables already there are left as they are). Returns "" when the tables are there
// afterwards, else what went wrong, in Spanish (for instance a login without the right to
// create tables).
QString ActualizarEsquemaHistorial(Conexion& cn);

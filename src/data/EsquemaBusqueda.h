#pragma once
#include "data/Motor.h"
#include <QString>
#include <QStringList>

class Conexion;

// The data sheet's search index over the band view (TA_BUSQUEDA_TARIFAS, its text view and the
// triggers that keep it): this program's own objects, part of every new SQLite and PostgreSQL
// database (db/*/busqueda.sql) and created and filled by the program on a database made before
// it. The family's tables and views are read, never changed. SQL Server and Oracle have none: the
// sheet searches them with LIKE.

// The index's table (the object whose presence tells that the index is there).
QString TablaIndiceBusqueda();

// The statements that create and fill the index on `motor` (empty on SQL Server and Oracle).
QStringList SentenciasEsquemaBusqueda(Motor motor);

// Whether the database of `cn` has the index.
bool HayIndiceBusqueda(Conexion& cn);

// Creates and fills the index on the database of `cn` when it is missing and the band view is
// there, all in one transaction. Returns "" when the index is there afterwards (or the engine
// has none), else what went wrong; the search then reads every row, as without the index.
QString ActualizarEsquemaBusqueda(Conexion& cn);

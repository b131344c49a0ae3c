#pragma once
#include <QString>

class Contexto;

// The family's naming rules for lookups: the description, key and extra column of a table, by
// its name (case ignored, first rule that matches). A name no rule knows leaves the three outputs
// as they came. With `Consultar` true, a lookup on the table follows (description and key
// columns, `Filtro` after the table name) and `Clave` receives the chosen key, or "" when nothing
// was chosen.
void CamposConsulta(Contexto& ctx, const QString& Tabla, QString& Descripcion, QString& Clave,
                    QString& Extra, bool Consultar = false, const QString& Filtro = QString());

// The rules alone (no lookup).
void ReglasCamposConsulta(const QString& Tabla, QString& Descripcion, QString& Clave,
                          QString& Extra);

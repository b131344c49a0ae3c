#pragma once
#include "data/Motor.h"
#include <QSqlField>

// ADO type code and defined size of a column as the engine describes it.
int TipoAdo(const QSqlField& campo, Motor motor);
int TamanoAdo(const QSqlField& campo);

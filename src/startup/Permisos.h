#pragma once
#include <QString>

class Contexto;

// Records this start of the program in Control_Acceso: workstation, user, program, the menu task
// the user's rights name for the program, and the time. An empty `Programa` stands for the
// executable name. The rights only name the task; they never refuse entry. Errors are passed
// over: a missing table leaves the task empty or the row unwritten.
void CargarPermisos(Contexto& ctx, const QString& Programa);

// The task recorded for a user without a rights row: "Menu Principal" for the family's main menu
// program (RI000DE); the executable name when the login is the database name or the supervisor;
// otherwise empty.
QString TareaSinPermisos(const QString& ejecutable, const QString& baseDeDatos,
                         const QString& usuario);

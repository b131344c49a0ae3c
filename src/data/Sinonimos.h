#pragma once
#include <QString>

// Table synonyms for users who are not administrators, and the administrator marker "@Admin_"
// that a statement may put in front of a table name to ask for the unrestricted table.

// The statement with the names of the confidential tables replaced by their restricted "SS_"
// synonyms, then without any "@Admin_" marker. Nothing is mapped for an administrator, nor when
// the statement reads MV_ASIENTOS while `confidencialidad` (setting SS_CONFIDENCIALIDAD) is off.
// A name is mapped only where it stands between the characters of its patterns (blank/blank,
// "("/blank, blank/".", "("/".", ","/"."; for MA_CUENTAS also "{"/"."), searching without regard
// to case; a name with the marker in front is never mapped. `ejecutable` is the program's
// executable name (compared without regard to case, a trailing ".exe" ignored): V_TA_DEPOSITO is
// not mapped for V_CONS_FICHA_STOCK and RP_STOCK, V_TA_FAMILIAS not for VQTRANS and SSL.
QString SS_TSinonimos(const QString& sentencia, bool esAdmin, bool confidencialidad,
                      const QString& ejecutable);

// The text without any "@Admin_" marker (any case), also those that removing one would form.
QString QuitarMarcaAdmin(const QString& sentencia);

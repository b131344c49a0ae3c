#pragma once
#include <QDateTime>
#include <QString>

// The machine and process the program runs on: clock, names, environment variables and folders.
// Tests replace it to fix the date, the names and the folders.
class Entorno {
public:
    virtual ~Entorno() = default;
    virtual QDateTime Ahora() const = 0;
    virtual QString NombrePC() const = 0;
    virtual QString UsuarioSistema() const = 0;
    virtual QString Variable(const QString& nombre) const = 0;
    // Folder of the family files (consultas.vqd, BASES.TXT, VQERR.LOG, reports, Styles), without
    // a trailing separator.
    virtual QString CarpetaAplicacion() const = 0;
    // A folder the program can always write to.
    virtual QString CarpetaAlternativa() const = 0;
    // Executable name without folder or extension, upper case as the family compares it.
    virtual QString NombreEjecutable() const = 0;
};

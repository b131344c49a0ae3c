/*
 * Builds the Spanish sentences a user reads when a server connection or a database file cannot be
 * opened. DescripcionFalloApertura picks one of four sentences by searching the engine's detail
 * for known phrases, names the server through servidorNombrado, and appends the detail with
 * ConDetalle. ConDetalle also serves the file messages here and TraducirError's explanations.
 * DescripcionArchivoFaltante is the only message here that carries no detail.
 */
#include "data/MensajesConexion.h"
#include "data/Conexion.h"
#include <QDir>
#include <initializer_list>

namespace {

// Matches ignore case and stop at the first part found; an empty list gives false.
bool contieneAlguno(const QString& texto, std::initializer_list<const char*> partes) {
    for (const char* p : partes)
        if (texto.contains(QLatin1String(p), Qt::CaseInsensitive)) return true;
    return false;
}

QString nombreMotor(Motor m) {
    switch (m) {
    case Motor::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    case Motor::Oracle:
        return QStringLiteral("Oracle");
    case Motor::SQLite:
        return QStringLiteral("SQLite");
    // SqlServer leaves the switch and reaches the final return, as does any value not listed.
    case Motor::SqlServer:
        break;
    }
    return QStringLiteral("SQL Server");
}

// "PostgreSQL 'host' (puerto 5432)"; Oracle names its service by the database.
QString servidorNombrado(const DatosCadena& d) {
    QString s = nombreMotor(d.motor);
    const QString nombre = d.motor == Motor::Oracle ? d.base : d.servidor;
    // A blank name gives " local", so SQL Server with no server name and no port gives "SQL Server
    // local".
    s += nombre.trimmed().isEmpty() ? QStringLiteral(" local")
                                    : QStringLiteral(" '") + nombre.trimmed() + QLatin1Char('\'');
    if (!d.puerto.trimmed().isEmpty())
        s += QStringLiteral(" (puerto ") + d.puerto.trimmed() + QLatin1Char(')');
    return s;
}

} // namespace

QString ConDetalle(const QString& frase, const QString& detalle) {
    // simplified() turns line breaks and runs of blanks into single spaces, so "Fallo." with "
    // x\n y " gives "Fallo. Detalle: x y". An empty or blank detail gives the sentence alone.
    const QString d = detalle.simplified();
    return d.isEmpty() ? frase : frase + QStringLiteral(" Detalle: ") + d;
}

QString DescripcionFalloApertura(const DatosCadena& d, const QString& detalle) {
    const QString servidor = servidorNombrado(d);
    const QString base = d.base.trimmed();
    const QString usuario = d.usuario.trimmed();
    // Worked out once and shared by the second and third branches.
    const bool noExiste = contieneAlguno(detalle, {"does not exist", "cannot open database"});
    QString frase;
    // The order of the checks matters. Authentication phrases are tested first, then a missing
    // role (the trailing blank keeps words that merely contain "role" from matching), then a
    // missing database.
    if (contieneAlguno(detalle, {"password authentication failed", "authentication failed",
                                 "no password supplied", "login failed", "ORA-01017"})) {
        frase = QStringLiteral("El servidor %1 rechazó el usuario '%2' o su contraseña. Verifique "
                               "el usuario y la contraseña (@Usuario y @Password en la línea de "
                               "sesión, o en el diálogo de conexión); si no los conoce, pídalos "
                               "al administrador de la base.")
                    .arg(servidor, usuario);
    } else if (noExiste && contieneAlguno(detalle, {"role "})) {
        frase = QStringLiteral("El servidor %1 no conoce el usuario '%2'. Verifique el usuario "
                               "(@Usuario en la línea de sesión, o en el diálogo de conexión) o "
                               "pida al administrador de la base que lo cree.")
                    .arg(servidor, usuario);
    } else if (noExiste && contieneAlguno(detalle, {"database"})) {
        frase = QStringLiteral("La base de datos '%1' no existe en el servidor %2. Verifique el "
                               "nombre de la base (@DbName en la línea de sesión, o en el diálogo "
                               "de conexión).")
                    .arg(base, servidor);
    } else {
        // Every other detail, an empty one included, gets the reachability sentence.
        frase = QStringLiteral("No se pudo conectar con el servidor %1 para abrir la base '%2'. "
                               "Verifique que el servidor esté encendido y se alcance por la red, "
                               "y que su nombre (@Server en la línea de sesión, o en el diálogo "
                               "de conexión) sea correcto; si sigue sin responder, avise al "
                               "administrador de la base.")
                    .arg(servidor, base);
    }
    return ConDetalle(frase, detalle);
}

QString DescripcionArchivoFaltante(const QString& archivo) {
    // Carries no engine detail; the path is shown with the platform's separators.
    return QStringLiteral("No se encuentra la base de datos '%1'. Verifique el nombre de la base "
                          "(@DbName en la línea de sesión, o en el diálogo de conexión) y que el "
                          "archivo esté en esa carpeta, o elija otra base.")
        .arg(QDir::toNativeSeparators(archivo));
}

QString DescripcionArchivoSinAbrir(const QString& archivo, const QString& detalle) {
    // The same pattern as the damaged-file message: a fixed sentence about the path, followed by
    // the detail.
    return ConDetalle(
        QStringLiteral("No se pudo abrir la base de datos '%1'. Verifique que el usuario del "
                       "equipo pueda leer y escribir ese archivo y su carpeta, o elija otra base.")
            .arg(QDir::toNativeSeparators(archivo)),
        detalle);
}

QString DescripcionArchivoDanado(const QString& archivo, const QString& detalle) {
    return ConDetalle(
        QStringLiteral("El archivo '%1' no es una base de datos válida o está dañado. Restaure una "
                       "copia de seguridad de la base o elija otra.")
            .arg(QDir::toNativeSeparators(archivo)),
        detalle);
}

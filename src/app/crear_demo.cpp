// vqdemo CARPETA: creates the demonstration databases of the program in CARPETA: tarifas.db (the
// main database with its demonstration data) and VQ_ESTADISTICAS.db (the statistics database).
// The program opens them with the server "sqlite/local" and the database name "tarifas" when
// CARPETA is its application folder.
#include "data/CargaEsquema.h"
#include "data/FuncionesSqlite.h"
#include "platform/ErrorVq.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>

namespace {

// Number of rows of each table worth telling about, read back from the new database.
QString Resumen(const QString& archivo) {
    const QString nombre = QStringLiteral("vqdemo_resumen");
    QString texto;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        if (db.open() && RegistrarFuncionesSqlite(db)) {
            const std::pair<const char*, const char*> tablas[] = {
                {"v_ta_unidadnegocio", "unidades de negocio"},
                {"V_TA_TAREAS", "listas de tarifas"},
                {"PORTEZONAENCO", "bandas"},
                {"MA_CUENTAS", "cuentas"},
                {"ta_usuarios", "usuarios"},
                {"TA_CONFIGURACION", "claves de configuración"},
            };
            QStringList partes;
            for (const auto& [tabla, descripcion] : tablas) {
                QSqlQuery consulta(db);
                if (consulta.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tabla)) &&
                    consulta.next())
                    partes << QStringLiteral("%1 %2")
                                  .arg(consulta.value(0).toInt())
                                  .arg(QString::fromUtf8(descripcion));
            }
            texto = partes.join(QStringLiteral(", "));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return texto;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        errores << "Uso: vqdemo CARPETA\n"
                << "Crea en CARPETA la base de demostración tarifas.db y la base de "
                   "estadísticas VQ_ESTADISTICAS.db.\n";
        return 2;
    }
    const QString carpeta = QFileInfo(argumentos.at(1)).absoluteFilePath();
    if (!QDir().mkpath(carpeta)) {
        errores << "No se puede crear la carpeta " << QDir::toNativeSeparators(carpeta) << "\n";
        return 1;
    }
    const QString principal = QDir(carpeta).filePath(QStringLiteral("tarifas.db"));
    const QString estadisticas = QDir(carpeta).filePath(QStringLiteral("VQ_ESTADISTICAS.db"));
    try {
        CrearBaseSqlite(principal, true);
        salida << "Base de demostración creada: " << QDir::toNativeSeparators(principal) << "\n";
        const QString resumen = Resumen(principal);
        if (!resumen.isEmpty()) salida << "  " << resumen << "\n";
        CrearBaseEstadisticasSqlite(estadisticas);
        salida << "Base de estadísticas creada: " << QDir::toNativeSeparators(estadisticas) << "\n";
    } catch (const ExcepcionVq& e) {
        salida.flush();
        errores << "No se pudo crear la base de demostración: " << e.error.descripcion << "\n";
        return 1;
    }
    salida << "Servidor \"sqlite/local\", base de datos \"tarifas\", usuario ADMIN.\n";
    return 0;
}

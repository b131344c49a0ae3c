// vqdemo CARPETA: creates the demonstration databases of the program in CARPETA: tarifas.db (the
// main database with its demonstration data), VQ_ESTADISTICAS.db (the statistics database) and
// the databases of two points of sale, pv_cordoba.db and pv_mendoza.db (copies of the
// demonstration data), which tarifas.db lists in V_TA_TPV as active on the local network, so
// that saving or deleting a list shows replication at work. The program opens them with the
// server "sqlite/local" and the database name "tarifas" when CARPETA is its application folder.
#include "data/CargaEsquema.h"
#include "data/FuncionesSqlite.h"
#include "platform/ErrorVq.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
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

// The demonstration points of sale: local SQLite databases next to the main one, reached with the
// server "sqlite/local" and their database name (also their login, as on the family's sites).
struct PuntoDeVenta {
    const char* codigo;
    const char* descripcion;
    const char* base;
};
const PuntoDeVenta kPuntosDeVenta[] = {
    {"   3", "SUCURSAL CÓRDOBA", "pv_cordoba"},
    {"   4", "SUCURSAL MENDOZA", "pv_mendoza"},
};

void RegistrarPuntosDeVenta(const QString& archivo) {
    const QString nombre = QStringLiteral("vqdemo_puntos_de_venta");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        if (!db.open() || !RegistrarFuncionesSqlite(db)) {
            error = QStringLiteral("no se puede abrir ") + archivo;
        } else {
            for (const PuntoDeVenta& p : kPuntosDeVenta) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral(
                    "INSERT INTO V_TA_TPV (CODIGO, Descripcion, INTERNET, BAJA, Server, Dbname, "
                    "Usuario, OL_ExceptoArticulos, OL_ExceptoPrecios, OL_ExceptoCuentas, "
                    "OL_ExceptoTablas, CONECTADO) VALUES (?, ?, 0, 0, 'sqlite/local', ?, ?, 0, 0, "
                    "0, 0, 0)"));
                q.addBindValue(QString::fromUtf8(p.codigo));
                q.addBindValue(QString::fromUtf8(p.descripcion));
                q.addBindValue(QString::fromUtf8(p.base));
                q.addBindValue(QString::fromUtf8(p.base));
                if (!q.exec()) error = q.lastError().text();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    if (!error.isEmpty())
        throw ExcepcionVq(NumeroError::FalloGeneral, error, QStringLiteral("vqdemo"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    QTextStream salida(stdout);
    QTextStream errores(stderr);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        errores << "Uso: vqdemo CARPETA\n"
                << "Crea en CARPETA la base de demostración tarifas.db, la base de "
                   "estadísticas VQ_ESTADISTICAS.db y las de dos puntos de venta "
                   "(pv_cordoba.db, pv_mendoza.db).\n";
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
        for (const PuntoDeVenta& p : kPuntosDeVenta) {
            const QString archivo =
                QDir(carpeta).filePath(QString::fromUtf8(p.base) + QStringLiteral(".db"));
            CrearBaseSqlite(archivo, true);
            salida << "Punto de venta " << QString::fromUtf8(p.descripcion) << ": "
                   << QDir::toNativeSeparators(archivo) << "\n";
        }
        RegistrarPuntosDeVenta(principal);
    } catch (const ExcepcionVq& e) {
        salida.flush();
        errores << "No se pudo crear la base de demostración: " << e.error.descripcion << "\n";
        return 1;
    }
    salida << "Servidor \"sqlite/local\", base de datos \"tarifas\", usuario ADMIN.\n";
    return 0;
}

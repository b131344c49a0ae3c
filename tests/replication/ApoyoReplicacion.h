#pragma once
// Fixture of the replication tests: a main database (engine of VQ_MOTOR) with its session, and
// real target databases made for the test: SQLite files in the application folder and, when the
// throwaway PostgreSQL server is there (VQ_PG_HOST), PostgreSQL databases reached over TCP with
// a login role whose name is the database's and whose password is the database name (or the one
// given), as the family's points of sale are set up.
#include "BaseDePrueba.h"
#include "Escuchas.h"
#include "SesionDePrueba.h"
#include "data/CargaEsquema.h"
#include "data/FuncionesSqlite.h"
#include "replication/ModGruposEmp.h"
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <map>
#include <memory>

// The first row of `sql` as text, column by column, "|"-joined: numbers as numbers (21 and 21.0
// alike), booleans as 1/0, Null as "<null>"; "<nada>" when there is no row.
inline QString FilaTexto(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) return QStringLiteral("<error> ") + q.lastError().text();
    if (!q.next()) return QStringLiteral("<nada>");
    QStringList partes;
    for (int i = 0; i < q.record().count(); ++i) {
        const QVariant v = q.value(i);
        if (v.isNull())
            partes << QStringLiteral("<null>");
        else if (v.typeId() == QMetaType::Bool)
            partes << (v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
        else if (v.typeId() == QMetaType::QString)
            partes << v.toString();
        else
            partes << QString::number(v.toDouble(), 'g', 15);
    }
    return partes.join(QLatin1Char('|'));
}

// One target database.
struct BaseDestino {
    QString nombre;   // Dbname, login user and (by default) password
    QString servidor; // server text for V_TA_TPV
    bool postgres = false;
    std::unique_ptr<BaseDePrueba> pg; // the PostgreSQL database
    QString conexion;                 // SQLite: name of a plain Qt connection to the file

    QSqlDatabase db() const { return postgres ? pg->directa() : QSqlDatabase::database(conexion); }
    // Runs a statement; false (with a warning) when it fails.
    bool ejecutar(const QString& sql) const {
        QSqlQuery q(db());
        if (q.exec(sql)) return true;
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        return false;
    }
    // The first column of the first row ("<null>" for Null, "<nada>" when there is no row).
    QString valor(const QString& sql) const {
        QSqlQuery q(db());
        if (!q.exec(sql)) return QStringLiteral("<error> ") + q.lastError().text();
        if (!q.next()) return QStringLiteral("<nada>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    // A row as text (see FilaTexto).
    QString fila(const QString& sql) const;
};

inline QString BaseDestino::fila(const QString& sql) const {
    return FilaTexto(db(), sql);
}

struct EscenarioReplicacion {
    EscenarioReplicacion() : base(true) {
        if (!base.disponible()) return;
        sesion = std::make_unique<SesionDePrueba>(base);
        if (!sesion->abrir()) return;
        mod = std::make_unique<ModGruposEmp>(sesion->ctx);
        mod->alServir = [this](const DestinoReplicacion& d, const ResultadoReplicacion& r) {
            orden << (d.codigo.isEmpty() ? d.acceso.base : d.codigo);
            for (const QString& s : r.enviadas)
                enviadas[d.acceso.base] << s;
        };
        listo = true;
    }
    ~EscenarioReplicacion() {
        mod.reset();
        sesion.reset();
        for (auto& d : destinos) {
            if (d->postgres) {
                d->pg.reset();
                if (!administracion.isEmpty()) {
                    QSqlQuery q(QSqlDatabase::database(administracion));
                    q.exec(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(d->nombre));
                }
            } else if (QSqlDatabase::contains(d->conexion)) {
                QSqlDatabase::database(d->conexion).close();
                QSqlDatabase::removeDatabase(d->conexion);
            }
        }
        if (!administracion.isEmpty()) {
            QSqlDatabase::database(administracion).close();
            QSqlDatabase::removeDatabase(administracion);
        }
    }

    bool hayPostgres() const { return !qEnvironmentVariable("VQ_PG_HOST").isEmpty(); }

    // A SQLite target in the application folder, with the demonstration data.
    BaseDestino& sqlite(const QString& nombre) {
        auto d = std::make_unique<BaseDestino>();
        d->nombre = nombre;
        d->servidor = QStringLiteral("sqlite/local");
        const QString archivo = QDir(base.carpeta()).filePath(nombre + QStringLiteral(".db"));
        CrearBaseSqlite(archivo, true);
        d->conexion = QStringLiteral("destino_") + nombre;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->conexion);
        db.setDatabaseName(archivo);
        if (!db.open() || !RegistrarFuncionesSqlite(db))
            qWarning("no se abre %s", qPrintable(archivo));
        destinos.push_back(std::move(d));
        return *destinos.back();
    }

    // A PostgreSQL target with the demonstration data (nothing when there is no server): its
    // login role has the database's name and `clave` as password (the name when empty).
    BaseDestino* postgres(const QString& clave = QString()) {
        if (!hayPostgres()) return nullptr;
        const QByteArray motor = qgetenv("VQ_MOTOR");
        qputenv("VQ_MOTOR", "pg");
        auto d = std::make_unique<BaseDestino>();
        d->pg = std::make_unique<BaseDePrueba>(true);
        qputenv("VQ_MOTOR", motor);
        d->postgres = true;
        d->nombre = d->pg->baseDeDatos();
        d->servidor = QStringLiteral("pg/127.0.0.1:%1").arg(d->pg->puerto());
        const QString rol = QStringLiteral("\"%1\"").arg(d->nombre);
        const QString contrasena = clave.isEmpty() ? d->nombre : clave;
        if (administracion.isEmpty()) {
            administracion = QStringLiteral("replicacion_administracion");
            QSqlDatabase a = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), administracion);
            a.setHostName(d->pg->host());
            a.setPort(d->pg->puerto());
            a.setUserName(qEnvironmentVariable("VQ_PG_USUARIO", QStringLiteral("postgres")));
            a.setDatabaseName(QStringLiteral("postgres"));
            if (!a.open()) qWarning("administración: %s", qPrintable(a.lastError().text()));
        }
        QSqlQuery q(QSqlDatabase::database(administracion));
        if (!q.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(rol, contrasena)))
            qWarning("rol: %s", qPrintable(q.lastError().text()));
        for (const QString& s :
             {QStringLiteral("GRANT ALL ON ALL TABLES IN SCHEMA public TO %1"),
              QStringLiteral("GRANT ALL ON ALL SEQUENCES IN SCHEMA public TO %1"),
              QStringLiteral("GRANT USAGE ON SCHEMA vqext TO %1")})
            d->ejecutar(s.arg(rol));
        destinos.push_back(std::move(d));
        return destinos.back().get();
    }

    // A second target: PostgreSQL when the server is there, SQLite otherwise.
    BaseDestino& otra(const QString& nombreSqlite) {
        if (BaseDestino* p = postgres()) return *p;
        return sqlite(nombreSqlite);
    }

    // Registers a point of sale in V_TA_TPV of the main database.
    void puntoDeVenta(const QString& codigo, const QString& descripcion, const QString& servidor,
                      const QString& dbname, const QString& extra = QString()) {
        base.ejecutar(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, INTERNET, BAJA, "
                                     "Server, Dbname, Usuario) VALUES ('%1', '%2', 0, 0, '%3', "
                                     "'%4', 'usuario')")
                          .arg(codigo, descripcion, servidor, dbname));
        if (!extra.isEmpty())
            base.ejecutar(
                QStringLiteral("UPDATE V_TA_TPV SET %1 WHERE CODIGO = '%2'").arg(extra, codigo));
    }
    void puntoDeVenta(const QString& codigo, const QString& descripcion, const BaseDestino& d,
                      const QString& extra = QString()) {
        puntoDeVenta(codigo, descripcion, d.servidor, d.nombre, extra);
    }

    // A configuration key of the main database.
    void clave(const QString& clave, const QString& valor, const QString& aux = QString()) {
        base.ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(clave));
        base.ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux) VALUES "
                                     "('%1', '%2', '%3')")
                          .arg(clave, valor, aux));
    }

    // A value of the main database, as BaseDestino::valor.
    QString valor(const QString& sql) {
        QSqlQuery q(base.directa());
        if (!q.exec(sql)) return QStringLiteral("<error> ") + q.lastError().text();
        if (!q.next()) return QStringLiteral("<nada>");
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }

    // Texts shown to the person.
    QStringList textos() const {
        QStringList r;
        for (const auto& m : sesion->operador.mostrados)
            r << m.texto;
        return r;
    }
    // The statements a target got that change it (INSERT, UPDATE, DELETE).
    QStringList cambios(const QString& nombre) const {
        QStringList r;
        const auto it = enviadas.find(nombre);
        if (it == enviadas.end()) return r;
        for (const QString& s : it->second)
            if (!s.startsWith(QLatin1String("SELECT"))) r << s;
        return r;
    }

    BaseDePrueba base;
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<ModGruposEmp> mod;
    bool listo = false;
    std::vector<std::unique_ptr<BaseDestino>> destinos;
    QString administracion;
    std::map<QString, QStringList> enviadas;
    QStringList orden;
};

#define PREPARAR(r)                                                                                \
    do {                                                                                           \
        if (!(r).base.disponible()) QSKIP(qPrintable((r).base.motivo()));                          \
        QVERIFY2((r).listo, "no se pudo abrir la sesión");                                         \
    } while (false)

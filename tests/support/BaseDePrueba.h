#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A fresh family database for one test, on the engine named by the environment variable
// VQ_MOTOR: "sqlite" (the default) or "pg".
//
// SQLite: a new temporary folder (carpeta()) holding tarifas.db and VQ_ESTADISTICAS.db.
// PostgreSQL: the throwaway server named by VQ_PG_HOST (socket folder), VQ_PG_PUERTO and
// VQ_PG_USUARIO (a superuser; trust authentication). Each object creates the database
// vq_t_<pid>_<n> as a copy of the template vq_plantilla (vq_plantilla_vacia without the
// demonstration data), which the first test that needs it builds from the schema files; the
// statistics database "VQ_ESTADISTICAS" (one per server, shared by every test) and its login role
// are created the same way when missing. The test database is dropped by the destructor.
//
// With VQ_MOTOR=pg and no VQ_PG_HOST the object is not usable: disponible() is false and the test
// skips itself with motivo(). Any other failure to prepare the database throws ExcepcionVq.
//
//     BaseDePrueba base;
//     if (!base.disponible())
//         QSKIP(qPrintable(base.motivo()));
class BaseDePrueba {
public:
    explicit BaseDePrueba(bool conDemo = true);
    ~BaseDePrueba();
    BaseDePrueba(const BaseDePrueba&) = delete;
    BaseDePrueba& operator=(const BaseDePrueba&) = delete;

    bool disponible() const { return disponible_; }
    QString motivo() const { return motivo_; }

    // "sqlite" or "pg".
    QString motor() const { return motor_; }
    bool esPostgres() const { return motor_ == QLatin1String("pg"); }
    // The server as the family's command line and connection dialog give it: "sqlite/local", or
    // "pg/" + host + ":" + port (the host is the socket folder, e.g. "pg//tmp/vq-pg.x:5432").
    QString servidor() const;
    // SQLite: absolute path of tarifas.db; PostgreSQL: the database name.
    QString baseDeDatos() const { return baseDeDatos_; }
    // Login user: "ADMIN" on SQLite, VQ_PG_USUARIO on PostgreSQL. No password is needed.
    QString usuario() const { return usuario_; }
    // A fresh folder usable as the application folder (the SQLite files live there).
    QString carpeta() const { return carpeta_.path(); }
    // PostgreSQL connection data (empty on SQLite).
    QString host() const { return host_; }
    int puerto() const { return puerto_; }

    // Plain Qt connections to the test database and to the statistics database (SQLite ones
    // with the functions of FuncionesSqlite registered).
    QSqlDatabase directa() const;
    QSqlDatabase directaEstadisticas() const;

    // Runs one statement on directa(); a failure fails the current test (QTest::qFail) and
    // throws ExcepcionVq with the engine's message. QtTest rethrows an exception that leaves a
    // test function, which ends the test program: meant for set-up statements that must work.
    void ejecutar(const QString& sql);
    // The same on directaEstadisticas().
    void ejecutarEstadisticas(const QString& sql);

private:
    void PrepararSqlite(bool conDemo);
    void Liberar();
    void PrepararPostgres(bool conDemo);
    QSqlDatabase Conectar(const QString& nombreConexion, const QString& base) const;
    void Ejecutar(QSqlDatabase db, const QString& sql);

    bool disponible_ = false;
    QString motivo_;
    QString motor_;
    QString baseDeDatos_;
    QString baseEstadisticas_;
    QString usuario_;
    QString host_;
    int puerto_ = 0;
    QTemporaryDir carpeta_;
    QString sufijo_;
    QString conexionDirecta_;
    QString conexionEstadisticas_;
    QString conexionAdministracion_;
};

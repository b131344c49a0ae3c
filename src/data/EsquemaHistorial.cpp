/*
 * Creates the price-history tables a database lacks. On SQLite and PostgreSQL the statements come
 * from built-in SQL files; on SQL Server and Oracle they are assembled from the column arrays
 * below. Each versions table gets an id, its own columns and then the list header's columns. Each
 * bands table gets its version column and the band columns. ActualizarEsquemaHistorial finds which
 * pairs are missing and keeps only the statements tablaDe ties to those tables. It runs them in
 * one transaction, then lists the tables again to confirm.
 */
#include "data/EsquemaHistorial.h"
#include "data/CargaEsquema.h"
#include "data/Conexion.h"
#include "platform/ErrorVq.h"
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// One column: its name and its type on SQL Server and on Oracle, then what follows the type on
// both (a default, NOT NULL).
struct Columna {
    const char* nombre;
    const char* sqlServer;
    const char* oracle;
    // The texts are pasted verbatim into CREATE TABLE, so resto starts with its own blank or is
    // empty.
    const char* resto;
};

// clang-format off
const Columna kVersiones[] = {
    {"IdTarea", "varchar(4)", "VARCHAR2(4)", " NOT NULL"},
    {"Accion", "varchar(10)", "VARCHAR2(10)", " NOT NULL"},
    {"Momento", "varchar(19)", "VARCHAR2(19)", " NOT NULL"},
    {"Usuario", "varchar(50)", "VARCHAR2(50)", ""},
    {"Maquina", "varchar(50)", "VARCHAR2(50)", ""},
    {"Existia", "int", "NUMBER(10)", " DEFAULT 0"},
    {"Bandas", "int", "NUMBER(10)", " DEFAULT 0"},
    {"BandasCambiadas", "int", "NUMBER(10)", " DEFAULT 0"},
    {"CambioPromedio", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"CambioMayor", "numeric(19,4)", "NUMBER(19,4)", ""},
};
// These are the scheduled versions' own columns; like kVersiones, they are followed by kCabecera.
const Columna kProgramadas[] = {
    {"IdTarea", "varchar(4)", "VARCHAR2(4)", " NOT NULL"},
    {"Vigencia", "varchar(19)", "VARCHAR2(19)", " NOT NULL"},
    {"Estado", "varchar(10)", "VARCHAR2(10)", " NOT NULL"},
    {"Momento", "varchar(19)", "VARCHAR2(19)", " NOT NULL"},
    {"Usuario", "varchar(50)", "VARCHAR2(50)", ""},
    {"Maquina", "varchar(50)", "VARCHAR2(50)", ""},
    {"Cambio", "varchar(19)", "VARCHAR2(19)", ""},
    {"Bandas", "int", "NUMBER(10)", " DEFAULT 0"},
};
// The header columns of a list, as V_TA_TAREAS has them (the code aside).
const Columna kCabecera[] = {
    {"Descripcion", "varchar(50)", "VARCHAR2(50)", ""},
    {"TasaIVA", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"CuentaContable", "varchar(20)", "VARCHAR2(20)", ""},
    {"ComisionPorc", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"ComisionImporte", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"ComisionPorcDest", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"ComisionImporteDest", "numeric(19,4)", "NUMBER(19,4)", ""},
    {"ModificaValor", "bit", "NUMBER(1)", " DEFAULT 0"},
    {"Exento", "bit", "NUMBER(1)", " DEFAULT 0"},
    {"PideDatosAdic", "bit", "NUMBER(1)", " DEFAULT 0"},
    {"HabilitarPara", "varchar(10)", "VARCHAR2(10)", ""},
    {"ADomicilio", "int", "NUMBER(10)", " DEFAULT 0"},
    {"RetDomicilio", "int", "NUMBER(10)", " DEFAULT 0"},
    {"PorUd", "int", "NUMBER(10)", " DEFAULT 0"},
    {"HorasEstimadas", "int", "NUMBER(10)", " DEFAULT 0"},
    {"SEGUNDOS", "int", "NUMBER(10)", " DEFAULT 0"},
    {"PIDEFHPRESENTACION", "int", "NUMBER(10)", " DEFAULT 0"},
    {"PIDEFHEMISION", "int", "NUMBER(10)", " DEFAULT 0"},
    {"PIDENROEXP", "int", "NUMBER(10)", " DEFAULT 0"},
    {"PIDEFHENTREGA", "int", "NUMBER(10)", " DEFAULT 0"},
};
// These are the band columns, placed after the version column. IdUnegDestino and Cantidad are the
// only NOT NULL ones.
const Columna kBandas[] = {
    {"UnidadMedida", "varchar(4)", "VARCHAR2(4)", ""},
    {"IdUnegOrigen", "varchar(4)", "VARCHAR2(4)", ""},
    {"IdUnegDestino", "varchar(4)", "VARCHAR2(4)", " NOT NULL"},
    {"Cantidad", "numeric(18,4)", "NUMBER(18,4)", " NOT NULL"},
    {"Banda", "numeric(19,4)", "NUMBER(19,4)", " DEFAULT 0"},
    {"Valor", "numeric(19,4)", "NUMBER(19,4)", " DEFAULT 0"},
};
// clang-format on

template <size_t N>
void agregarColumnas(QStringList& partes, const Columna (&columnas)[N], bool oracle) {
    // Each column gives one piece: "nombre type resto". Existia is "Existia int DEFAULT 0" on SQL
    // Server and "Existia NUMBER(10) DEFAULT 0" on Oracle.
    for (const Columna& c : columnas)
        partes << QString::fromLatin1(c.nombre) + QLatin1Char(' ') +
                      QString::fromLatin1(oracle ? c.oracle : c.sqlServer) +
                      QString::fromLatin1(c.resto);
}

// A table of the columns `propias` followed by the header's (a version's table) or by the
// bands' (a bands table, whose key `clave` is then the version's id).
template <size_t N>
QString crearTabla(const char* tabla, const char* clave, const Columna (&propias)[N], bool oracle) {
    // The first piece is clave as written, a full column definition, followed by propias and then
    // kCabecera. So TA_HISTORIAL_LISTAS on SQL Server starts "CREATE TABLE TA_HISTORIAL_LISTAS (Id
    // int IDENTITY(1,1) NOT NULL PRIMARY KEY, IdTarea varchar(4) NOT NULL, ...".
    QStringList partes;
    partes << QString::fromLatin1(clave);
    agregarColumnas(partes, propias, oracle);
    agregarColumnas(partes, kCabecera, oracle);
    return QStringLiteral("CREATE TABLE ") + QString::fromLatin1(tabla) + QStringLiteral(" (") +
           partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString crearTablaBandas(const char* tabla, const char* version, bool oracle) {
    QStringList partes;
    // The version column is NOT NULL, and no key or identity is declared on this table.
    partes << QString::fromLatin1(version) + QLatin1Char(' ') +
                  QString::fromLatin1(oracle ? "NUMBER(10)" : "int") + QStringLiteral(" NOT NULL");
    agregarColumnas(partes, kBandas, oracle);
    return QStringLiteral("CREATE TABLE ") + QString::fromLatin1(tabla) + QStringLiteral(" (") +
           partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The table a statement of SentenciasEsquemaHistorial creates or indexes (its comment lines
// aside).
QString tablaDe(const QString& sentencia) {
    // Whole lines starting with -- are removed first, so a commented-out CREATE TABLE never names
    // a table.
    static const QRegularExpression comentario(QStringLiteral("^\\s*--[^\\n]*$"),
                                               QRegularExpression::MultilineOption);
    // Takes the first word after CREATE TABLE, or after ON in CREATE INDEX name ON. A table's own
    // statement and its index statements therefore give the same name.
    static const QRegularExpression tabla(
        QStringLiteral("\\bCREATE\\s+TABLE\\s+(\\w+)|\\bCREATE\\s+INDEX\\s+\\w+\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = tabla.match(QString(sentencia).remove(comentario));
    if (!m.hasMatch()) return QString();
    // The name is upper-cased to match TablasHistorial. A statement that is neither CREATE TABLE
    // nor CREATE INDEX gives "" and is never selected.
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toUpper();
}

} // namespace

QStringList TablasHistorial() {
    return {QStringLiteral("TA_HISTORIAL_LISTAS"), QStringLiteral("TA_HISTORIAL_BANDAS"),
            QStringLiteral("TA_HISTORIAL_PROGRAMADAS"), QStringLiteral("TA_HISTORIAL_PROG_BANDAS")};
}

QStringList SentenciasEsquemaHistorial(Motor motor) {
    switch (motor) {
    case Motor::SQLite:
        return DividirSentenciasSql(LeerArchivoSql(QStringLiteral(":/db/sqlite/historial.sql")));
    case Motor::PostgreSQL:
        return DividirSentenciasSql(LeerArchivoSql(QStringLiteral(":/db/postgres/historial.sql")));
    case Motor::SqlServer:
    case Motor::Oracle:
        break;
    }
    // The two engines share these statements; only the id column and the column types differ.
    const bool oracle = motor == Motor::Oracle;
    const char* id = oracle ? "Id NUMBER(10) GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                            : "Id int IDENTITY(1,1) NOT NULL PRIMARY KEY";
    // Each table is followed by its indexes, and each versions table comes before its bands table.
    return {crearTabla("TA_HISTORIAL_LISTAS", id, kVersiones, oracle),
            QStringLiteral(
                "CREATE INDEX TA_HISTORIAL_LISTAS_TAREA ON TA_HISTORIAL_LISTAS (IdTarea, Id)"),
            crearTablaBandas("TA_HISTORIAL_BANDAS", "IdVersion", oracle),
            QStringLiteral("CREATE INDEX TA_HISTORIAL_BANDAS_VERSION ON TA_HISTORIAL_BANDAS "
                           "(IdVersion, IdUnegDestino)"),
            crearTabla("TA_HISTORIAL_PROGRAMADAS", id, kProgramadas, oracle),
            QStringLiteral("CREATE INDEX TA_HISTORIAL_PROG_TAREA ON TA_HISTORIAL_PROGRAMADAS "
                           "(IdTarea, Id)"),
            QStringLiteral("CREATE INDEX TA_HISTORIAL_PROG_ESTADO ON TA_HISTORIAL_PROGRAMADAS "
                           "(Estado, Vigencia)"),
            crearTablaBandas("TA_HISTORIAL_PROG_BANDAS", "IdProgramada", oracle),
            QStringLiteral("CREATE INDEX TA_HISTORIAL_PROG_BANDAS_PROG ON "
                           "TA_HISTORIAL_PROG_BANDAS (IdProgramada, IdUnegDestino)")};
}

QString ActualizarEsquemaHistorial(Conexion& cn) {
    if (!cn.Abierta()) return QString();
    const auto faltantes = [&] {
        QSet<QString> presentes;
        // Names are cut to the part after the last dot, trimmed and upper-cased, to match
        // TablasHistorial.
        for (const QString& t : cn.Tablas())
            presentes.insert(t.section(QLatin1Char('.'), -1).trimmed().toUpper());
        // The tables go in pairs (versions, bands), each pair made by its first table.
        const QStringList tablas = TablasHistorial();
        QStringList r;
        // A pair is created only when its first table is missing. With TA_HISTORIAL_LISTAS there
        // and TA_HISTORIAL_BANDAS missing, nothing is created for that pair.
        for (qsizetype i = 0; i + 1 < tablas.size(); i += 2)
            if (!presentes.contains(tablas.at(i))) r << tablas.at(i) << tablas.at(i + 1);
        return r;
    };
    const QStringList faltan = faltantes();
    if (faltan.isEmpty()) return QString();
    QString falla;
    try {
        // Only the tables missing, each with its indexes; one already there is left as it is.
        QStringList sentencias;
        for (const QString& s : SentenciasEsquemaHistorial(cn.motor()))
            if (faltan.contains(tablaDe(s))) sentencias << s;
        // The first statement that fails stops the run, and the whole transaction is rolled back,
        // so the tables are created all or none.
        cn.IniciarTransaccion();
        QSqlQuery q(cn.bd());
        for (const QString& s : std::as_const(sentencias))
            if (!q.exec(s)) {
                falla = q.lastError().text().trimmed();
                break;
            }
        if (falla.isEmpty())
            cn.ConfirmarTransaccion();
        else
            cn.RevertirTransaccion();
    } catch (const ExcepcionVq& e) {
        // A failure raised by the connection is reported the same way. A failure of the rollback
        // itself is ignored, so the first cause is kept.
        falla = e.error.descripcion;
        try {
            cn.RevertirTransaccion();
        } catch (const ExcepcionVq&) {
        }
    }
    cn.Errores.clear();
    // The tables are listed again, so success needs both no failure and the missing tables now
    // present.
    if (falla.isEmpty() && faltantes().isEmpty()) return QString();
    return QStringLiteral("No se pudieron crear las tablas del historial de precios (") +
           faltan.join(QStringLiteral(", ")) + QStringLiteral("): ") + falla +
           QStringLiteral("\r\nLas listas se pueden consultar, pero no grabar, borrar ni "
                          "duplicar hasta que un administrador las cree (con un usuario que "
                          "pueda crear tablas, iniciando el programa una vez).");
}

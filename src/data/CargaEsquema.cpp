/*
 * Builds the databases by running SQL resources. Each file is read, cut into statements by a
 * scanner that respects quotes, comments, dollar-quoted bodies and SQLite trigger bodies, and then
 * run in one transaction that is rolled back at the first failure. SQLite databases are made in a
 * fresh file, through a connection name of their own that is removed again whether creation
 * succeeds or fails. PostgreSQL schemas load into a connection the caller holds. Each failure
 * becomes an ExcepcionVq whose origin is "CargaEsquema".
 */
#include "data/CargaEsquema.h"

#include "data/FuncionesSqlite.h"
#include "platform/ErrorVq.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

// The ":/db/..." resources need Q_INIT_RESOURCE before they can be opened. The function-local
// static makes the registration run once, at the first call, even when several threads reach it.
static void IniciarRecursosDb() {
    static const bool iniciado = [] {
        Q_INIT_RESOURCE(db);
        return true;
    }();
    (void)iniciado;
}

namespace {

const char* const origen = "CargaEsquema";

// Whether `actual` is a SQLite CREATE TRIGGER whose body (BEGIN ... END) is still open: its
// statements end with ";" too, and the trigger ends only with the ";" after END.
bool disparadorAbierto(const QString& actual) {
    // Leading blanks, line comments and block comments are skipped, so a trigger with a comment in
    // front of it is still recognized; DotMatchesEverything lets ".*" reach a BEGIN on a later
    // line.
    static const QRegularExpression inicio(
        QStringLiteral("^(?:\\s|--[^\\n]*(?:\\n|$)|/\\*.*?\\*/)*CREATE\\s+(?:TEMP(?:ORARY)?\\s+)?"
                       "TRIGGER\\b.*\\bBEGIN\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // For example, "CREATE TRIGGER t AFTER INSERT ON a BEGIN UPDATE b SET x=1" is still open, so
    // its ";" is kept; once the text ends in "END", the next ";" closes it.
    static const QRegularExpression fin(QStringLiteral("\\bEND\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    return inicio.match(actual).hasMatch() && !fin.match(actual).hasMatch();
}

ExcepcionVq Falla(const QString& descripcion, const QSqlError& error = QSqlError()) {
    ErrorVq e;
    e.numero = NumeroError::FalloGeneral;
    // A code that is not a number, such as a PostgreSQL SQLSTATE, gives 0 here and stays whole in
    // estadoSql; an empty QSqlError gives 0 and an empty text.
    e.nativo = error.nativeErrorCode().toLong();
    e.estadoSql = error.nativeErrorCode();
    e.descripcion = descripcion;
    e.origen = QString::fromLatin1(origen);
    return ExcepcionVq(e);
}

// The statement without its leading comments and blanks, for messages.
QString Resumen(const QString& sentencia) {
    QString texto = sentencia.trimmed();
    for (;;) {
        if (texto.startsWith(QLatin1String("--"))) {
            const qsizetype fin = texto.indexOf(u'\n');
            texto = fin < 0 ? QString() : texto.mid(fin + 1).trimmed();
        } else if (texto.startsWith(QLatin1String("/*"))) {
            const qsizetype fin = texto.indexOf(QLatin1String("*/"));
            texto = fin < 0 ? QString() : texto.mid(fin + 2).trimmed();
        } else {
            break;
        }
    }
    return texto.left(200);
}

void CrearBaseSqliteCon(const QString& archivo, const QStringList& recursos) {
    // The atomic counter gives each call its own connection name, so creations running at the same
    // time neither share nor remove each other's connection.
    static std::atomic<int> contador{0};
    // The old file is deleted so that the schema runs into an empty database; a file that cannot
    // be removed stops the creation.
    if (QFile::exists(archivo) && !QFile::remove(archivo))
        throw Falla(QStringLiteral("No se puede reemplazar el archivo %1").arg(archivo));
    const QString nombre = QStringLiteral("vq_crear_base_%1").arg(++contador);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nombre);
        db.setDatabaseName(archivo);
        try {
            if (!db.open())
                throw Falla(QStringLiteral("No se puede crear la base %1: %2")
                                .arg(archivo, db.lastError().text()),
                            db.lastError());
            if (!RegistrarFuncionesSqlite(db))
                throw Falla(QStringLiteral("No se pudieron registrar las funciones de SQLite en %1")
                                .arg(archivo));
            for (const QString& recurso : recursos)
                EjecutarArchivoSql(db, recurso);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(nombre);
            throw;
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
}

} // namespace

QString LeerArchivoSql(const QString& recurso) {
    IniciarRecursosDb();
    QFile archivo(recurso);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Falla(QStringLiteral("No se puede leer %1: %2").arg(recurso, archivo.errorString()));
    return QString::fromUtf8(archivo.readAll());
}

// Works piece by piece. Comments, quoted texts and dollar-quoted bodies are copied whole into the
// current statement, so a ";" inside them is never seen; only a bare ";" ends a statement.
QStringList DividirSentenciasSql(const QString& texto) {
    QStringList sentencias;
    QString actual;
    // Becomes true only for a non-blank character outside comments, so a piece that holds only
    // comments and blanks is dropped by cerrar.
    bool hayCodigo = false;
    const qsizetype n = texto.size();
    auto cerrar = [&] {
        if (hayCodigo) sentencias << actual.trimmed();
        actual.clear();
        hayCodigo = false;
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = texto.at(i);
        const QChar siguiente = i + 1 < n ? texto.at(i + 1) : QChar();
        qsizetype fin = i + 1; // end (exclusive) of the piece that starts at i
        if (c == u'-' && siguiente == u'-') {
            fin = texto.indexOf(u'\n', i);
            fin = fin < 0 ? n : fin;
            actual += texto.mid(i, fin - i);
            i = fin;
            continue;
        }
        if (c == u'/' && siguiente == u'*') {
            fin = texto.indexOf(QLatin1String("*/"), i + 2);
            fin = fin < 0 ? n : fin + 2;
            actual += texto.mid(i, fin - i);
            i = fin;
            continue;
        }
        if (c == u';' && disparadorAbierto(actual)) {
            actual += c;
            ++i;
            continue;
        }
        if (c == u';') {
            cerrar();
            ++i;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            // Quoted text or name; a doubled quote stays inside.
            fin = i + 1;
            while (fin < n) {
                if (texto.at(fin) == c) {
                    // In 'it''s' the doubled quote is stepped over two characters at a time and
                    // the last quote ends the piece; a quote that never closes runs to the end of
                    // the text.
                    if (fin + 1 < n && texto.at(fin + 1) == c) {
                        fin += 2;
                        continue;
                    }
                    ++fin;
                    break;
                }
                ++fin;
            }
        } else if (c == u'$') {
            // $tag$ ... $tag$ (the tag may be empty); a lone $ (a parameter such as $1) is text.
            qsizetype j = i + 1;
            while (j < n && (texto.at(j).isLetterOrNumber() || texto.at(j) == u'_'))
                ++j;
            // "$$" and "$body$" are tags. "$1$" is not, because of its leading digit, and "$1" has
            // no closing "$". A dollar body that never closes runs to the end of the text.
            const bool etiquetaValida =
                j < n && texto.at(j) == u'$' && (j == i + 1 || !texto.at(i + 1).isDigit());
            if (etiquetaValida) {
                const QString etiqueta = texto.mid(i, j - i + 1);
                const qsizetype cierre = texto.indexOf(etiqueta, j + 1);
                fin = cierre < 0 ? n : cierre + etiqueta.size();
            }
        }
        if (!c.isSpace()) hayCodigo = true;
        actual += texto.mid(i, fin - i);
        i = fin;
    }
    cerrar();
    return sentencias;
}

void EjecutarArchivoSql(QSqlDatabase& db, const QString& recurso) {
    const QStringList sentencias = DividirSentenciasSql(LeerArchivoSql(recurso));
    // When the driver cannot begin a transaction, the statements still run, but each one stays
    // committed and nothing is rolled back.
    const bool conTransaccion = db.transaction();
    for (const QString& sentencia : sentencias) {
        QSqlQuery consulta(db);
        if (!consulta.exec(sentencia)) {
            const QSqlError error = consulta.lastError();
            consulta.finish();
            if (conTransaccion) db.rollback();
            throw Falla(
                QStringLiteral("%1: %2 — en la sentencia: %3")
                    .arg(recurso,
                         error.databaseText().isEmpty() ? error.text() : error.databaseText(),
                         Resumen(sentencia)),
                error);
        }
    }
    if (conTransaccion && !db.commit())
        throw Falla(QStringLiteral("%1: %2").arg(recurso, db.lastError().text()), db.lastError());
}

void CrearBaseSqlite(const QString& archivo, bool conDemo) {
    QStringList recursos{QStringLiteral(":/db/sqlite/esquema.sql"),
                         QStringLiteral(":/db/sqlite/busqueda.sql"),
                         QStringLiteral(":/db/sqlite/historial.sql")};
    if (conDemo) recursos << QStringLiteral(":/db/demo.sql");
    CrearBaseSqliteCon(archivo, recursos);
}

void CrearBaseEstadisticasSqlite(const QString& archivo) {
    CrearBaseSqliteCon(archivo, {QStringLiteral(":/db/sqlite/estadisticas.sql")});
}

// Each file runs in its own transaction, so a failure in a later file leaves the earlier ones
// committed.
void CargarEsquemaPostgres(QSqlDatabase& db, bool conDemo) {
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/base.sql"));
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/esquema.sql"));
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/busqueda.sql"));
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/historial.sql"));
    if (conDemo) EjecutarArchivoSql(db, QStringLiteral(":/db/demo.sql"));
}

void CargarEsquemaEstadisticasPostgres(QSqlDatabase& db) {
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/base.sql"));
    EjecutarArchivoSql(db, QStringLiteral(":/db/postgres/estadisticas.sql"));
}

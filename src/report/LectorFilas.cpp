/*
 * Reads a statement's rows forward only, one at a time. AbrirLector uses libpq directly when the
 * connection is PostgreSQL and its Qt driver exposes the raw connection handle; otherwise it goes
 * through QSqlQuery. Both readers raise through FallarMotor on any engine error. The libpq reader
 * renumbers the "?" placeholders, sends every value as text, receives one result per row in
 * single-row mode and converts each column by its type identifier. It keeps the connection busy
 * until every result has been drained, which Terminar or the destructor does.
 */
#include "report/LectorFilas.h"
#include "data/Conexion.h"
#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <libpq-fe.h>
#include <vector>

namespace {

// Empties the connection's Errores before passing the converted error to Fallar. The attribute
// declares that this never returns, so callers place nothing after it.
[[noreturn]] void FallarMotor(Conexion& cn, const QSqlError& e) {
    cn.Errores.clear();
    cn.Fallar(cn.ErrorDe(e));
}

class LectorQt : public LectorFilas {
public:
    LectorQt(Conexion& cn, const QString& sentencia, const QVariantList& valores)
        : cn_(cn), q_(cn.bd()) {
        // Forward-only stops Qt from caching rows already read. LowPrecisionDouble delivers
        // numeric columns as double, as the LectorFilas contract promises.
        q_.setForwardOnly(true);
        q_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!q_.prepare(sentencia)) FallarMotor(cn_, q_.lastError());
        for (const QVariant& v : valores)
            q_.addBindValue(v);
        if (!q_.exec()) FallarMotor(cn_, q_.lastError());
    }
    bool Siguiente() override {
        if (q_.next()) return true;
        // next() returns false both at the end and on an error; only lastError tells the two
        // apart.
        if (q_.lastError().type() != QSqlError::NoError) FallarMotor(cn_, q_.lastError());
        return false;
    }
    QVariant Valor(int columna) const override { return q_.value(columna); }

private:
    Conexion& cn_;
    QSqlQuery q_;
};

// Type identifiers of PostgreSQL's built-in types the report reads as numbers, dates or booleans
// (every other type, the case-insensitive text included, reads as text).
namespace TipoPg {
constexpr Oid Bool = 16, Int8 = 20, Int2 = 21, Int4 = 23, Float4 = 700, Float8 = 701,
              Numeric = 1700, Date = 1082, Timestamp = 1114, TimestampTz = 1184;
}

class LectorPostgres : public LectorFilas {
public:
    LectorPostgres(Conexion& cn, PGconn* pg, const QString& sentencia, const QVariantList& valores)
        : cn_(cn), pg_(pg) {
        // textos owns the bytes of each value and punteros points into them. The pointers are
        // collected in a second pass, once textos is complete, so no later push_back can move a
        // buffer they refer to. A null value keeps an empty slot so the indices stay aligned, and
        // its pointer is nullptr, which libpq sends as SQL NULL.
        std::vector<QByteArray> textos;
        std::vector<const char*> punteros;
        textos.reserve(static_cast<size_t>(valores.size()));
        for (const QVariant& v : valores) {
            if (v.isNull()) {
                textos.emplace_back();
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
                // Seventeen significant digits let a double round-trip exactly: 0.1 is sent as
                // "0.10000000000000001".
                textos.push_back(QByteArray::number(v.toDouble(), 'g', 17));
                break;
            case QMetaType::Bool:
                textos.push_back(v.toBool() ? "true" : "false");
                break;
            case QMetaType::QDate:
                textos.push_back(v.toDate().toString(Qt::ISODate).toUtf8());
                break;
            default:
                textos.push_back(v.toString().toUtf8());
            }
        }
        for (qsizetype i = 0; i < valores.size(); ++i)
            punteros.push_back(valores.at(i).isNull() ? nullptr
                                                      : textos[static_cast<size_t>(i)].constData());
        const QByteArray sql = NumerarParametros(sentencia).toUtf8();
        // With no parameter types, the server infers each type from its context. Null format
        // arrays mean text parameters, and the final 0 asks for text results. A failed send raises
        // a connection error with SQLSTATE 08006.
        if (!PQsendQueryParams(pg_, sql.constData(), static_cast<int>(punteros.size()), nullptr,
                               punteros.data(), nullptr, nullptr, 0))
            FallarConexion();
        enCurso_ = true;
        // Single-row mode must be set after the send and before the first PQgetResult. Each row
        // then arrives as its own PGRES_SINGLE_TUPLE result.
        PQsetSingleRowMode(pg_);
    }
    // When rows remain unread, the server is asked to cancel. Terminar then drains whatever
    // results are still pending, so the session can send its next statement on this connection.
    ~LectorPostgres() override {
        PQclear(fila_);
        if (!enCurso_) return;
        // Left before the end: the server stops sending, and the connection is left idle.
        if (PGcancel* c = PQgetCancel(pg_)) {
            char error[256];
            PQcancel(c, error, sizeof error);
            PQfreeCancel(c);
        }
        Terminar();
    }
    bool Siguiente() override {
        PQclear(fila_);
        fila_ = nullptr;
        if (!enCurso_) return false;
        // A null result means every result of the statement has been consumed.
        PGresult* r = PQgetResult(pg_);
        if (!r) {
            enCurso_ = false;
            return false;
        }
        switch (PQresultStatus(r)) {
        case PGRES_SINGLE_TUPLE:
            fila_ = r;
            // The column types are read once, from the first row, because every row of one result
            // has the same columns.
            if (tipos_.empty())
                for (int i = 0; i < PQnfields(r); ++i)
                    tipos_.push_back(PQftype(r, i));
            return true;
        // In single-row mode, TUPLES_OK is the zero-row result that ends the rows. Terminar
        // consumes what follows it.
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
            PQclear(r);
            Terminar();
            return false;
        // The connection is drained before raising so it is idle when the error reaches the
        // caller. The SQLSTATE becomes the QSqlError's native code, and the connection's own
        // message is used when the result carries no primary message.
        default: {
            const QString texto = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
            const QString estado = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            PQclear(r);
            Terminar();
            FallarMotor(cn_,
                        QSqlError(QString(),
                                  texto.isEmpty() ? QString::fromUtf8(PQerrorMessage(pg_)) : texto,
                                  QSqlError::StatementError, estado));
        }
        }
    }
    QVariant Valor(int columna) const override {
        // Before the first row, after the last row, for an index out of range, or for an SQL NULL,
        // the value is a null QVariant.
        if (!fila_ || columna < 0 || columna >= static_cast<int>(tipos_.size()) ||
            PQgetisnull(fila_, 0, columna))
            return QVariant();
        const char* texto = PQgetvalue(fila_, 0, columna);
        switch (tipos_[static_cast<size_t>(columna)]) {
        case TipoPg::Int2:
        case TipoPg::Int4:
        case TipoPg::Int8:
            return QByteArray(texto).toLongLong();
        case TipoPg::Float4:
        case TipoPg::Float8:
        case TipoPg::Numeric:
            return QByteArray(texto).toDouble();
        case TipoPg::Bool:
            // PostgreSQL's text form of a boolean is "t" or "f".
            return texto[0] == 't';
        case TipoPg::Date:
            return QDate::fromString(QString::fromLatin1(texto), Qt::ISODate);
        case TipoPg::Timestamp:
        case TipoPg::TimestampTz:
            // Keeps only the first 19 characters, the date and the time to the second. Fractions
            // of a second and any zone offset are dropped, so a TimestampTz reads as the server's
            // wall time without its offset.
            return QDateTime::fromString(QString::fromLatin1(texto).left(19),
                                         QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default:
            return QString::fromUtf8(texto);
        }
    }

private:
    void Terminar() {
        while (PGresult* r = PQgetResult(pg_))
            PQclear(r);
        enCurso_ = false;
    }
    [[noreturn]] void FallarConexion() {
        FallarMotor(cn_, QSqlError(QString(), QString::fromUtf8(PQerrorMessage(pg_)).trimmed(),
                                   QSqlError::ConnectionError, QStringLiteral("08006")));
    }

    Conexion& cn_;
    PGconn* pg_;
    PGresult* fila_ = nullptr;
    std::vector<Oid> tipos_;
    bool enCurso_ = false;
};

// Depending on the driver build, the handle's type name is "pg_conn*" or "PGconn*". Any other
// type, or no driver, gives nullptr, and AbrirLector then falls back to the Qt reader.
PGconn* ConexionPostgres(Conexion& cn) {
    const QVariant h = cn.bd().driver() ? cn.bd().driver()->handle() : QVariant();
    if (!h.isValid()) return nullptr;
    for (const char* tipo : {"pg_conn*", "PGconn*"})
        if (qstrcmp(h.typeName(), tipo) == 0) return *static_cast<PGconn* const*>(h.constData());
    return nullptr;
}

} // namespace

// Copies quoted runs and comments unchanged and numbers every other "?" in order. For example, "a
// = ? and b = '?' -- ?\n and c = ?" becomes "a = $1 and b = '?' -- ?\n and c = $2".
QString NumerarParametros(const QString& sentencia) {
    QString r;
    r.reserve(sentencia.size() + 8);
    int n = 0;
    for (qsizetype i = 0; i < sentencia.size(); ++i) {
        const QChar c = sentencia.at(i);
        // Copies from i up to fin (exclusive) and leaves i at fin - 1, so the loop's ++i continues
        // right after the copied run. A negative fin means the end of the text.
        const auto hasta = [&](qsizetype fin) {
            const qsizetype f = fin < 0 ? sentencia.size() : fin;
            r += sentencia.mid(i, f - i);
            i = f - 1;
        };
        if (c == u'\'' || c == u'"') {
            // A literal or a quoted name, its doubled quotes included.
            qsizetype j = i + 1;
            while (j < sentencia.size()) {
                if (sentencia.at(j) == c) {
                    // A doubled quote, as in 'it''s', stays inside the literal.
                    if (j + 1 < sentencia.size() && sentencia.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unterminated literal or name takes the rest of the text.
            hasta(j < sentencia.size() ? j + 1 : -1);
        } else if (c == u'-' && sentencia.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fin = sentencia.indexOf(u'\n', i);
            hasta(fin < 0 ? -1 : fin + 1);
        } else if (c == u'/' && sentencia.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fin = sentencia.indexOf(QLatin1String("*/"), i + 2);
            hasta(fin < 0 ? -1 : fin + 2);
        } else if (c == u'?') {
            r += QLatin1Char('$') + QString::number(++n);
        } else {
            r += c;
        }
    }
    return r;
}

std::unique_ptr<LectorFilas> AbrirLector(Conexion& cn, const QString& sentencia,
                                         const QVariantList& valores) {
    // The Qt reader is used when the engine is not PostgreSQL or its driver yields no libpq
    // handle.
    if (cn.motor() == Motor::PostgreSQL)
        if (PGconn* pg = ConexionPostgres(cn))
            return std::make_unique<LectorPostgres>(cn, pg, sentencia, valores);
    return std::make_unique<LectorQt>(cn, sentencia, valores);
}

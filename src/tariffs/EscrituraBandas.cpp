#include "tariffs/EscrituraBandas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "startup/ArmadoSentencias.h"
#include "tariffs/GrillaTarifas.h"
#include <QSqlError>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

const QString kTabla = QStringLiteral("PORTEZONAENCO");

QString sentenciaBorrado(const QString& codigo) {
    return QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = ") +
           SQLValue(codigo, QStringLiteral("'"));
}

[[noreturn]] void fallar(Conexion& cn, const QString& descripcion, const QString& codigo) {
    cn.Errores.clear();
    cn.Fallar(cn.ErrorDe(QSqlError(QString(), descripcion, QSqlError::StatementError, codigo)));
}

// SQLite: one prepared INSERT run once per band on the session's own handle.
void escribirSqlite(Conexion& cn, sqlite3* s, const ListaBandas& b) {
    sqlite3_stmt* st = nullptr;
    const char* sql = "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                      "IdUnegDestino, Cantidad, Banda, Valor) VALUES (?, ?, ?, ?, ?, ?, ?)";
    const auto error = [&] {
        const QString texto = QString::fromUtf8(sqlite3_errmsg(s));
        const QString codigo = QString::number(sqlite3_extended_errcode(s));
        if (st) sqlite3_finalize(st);
        fallar(cn, texto, codigo);
    };
    if (sqlite3_prepare_v2(s, sql, -1, &st, nullptr) != SQLITE_OK) error();
    const QByteArray codigo = b.codigo.toUtf8();
    const QByteArray unidad = b.unidad.toUtf8();
    const QByteArray origen = b.origen.toUtf8();
    std::vector<QByteArray> destinos;
    destinos.reserve(static_cast<size_t>(b.destinos.size()));
    for (const QString& d : b.destinos)
        destinos.push_back(d.toUtf8());
    sqlite3_bind_text(st, 1, codigo.constData(), static_cast<int>(codigo.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, unidad.constData(), static_cast<int>(unidad.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, origen.constData(), static_cast<int>(origen.size()), SQLITE_STATIC);
    for (const FilaBanda& f : b.filas) {
        const QByteArray& d = destinos[static_cast<size_t>(f.destino)];
        sqlite3_bind_text(st, 4, d.constData(), static_cast<int>(d.size()), SQLITE_STATIC);
        sqlite3_bind_double(st, 5, f.cantidad);
        sqlite3_bind_double(st, 6, f.banda);
        sqlite3_bind_double(st, 7, f.valor);
        if (sqlite3_step(st) != SQLITE_DONE) error();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// A text field of COPY's text format.
void agregarTexto(QByteArray& destino, const QByteArray& texto) {
    for (char c : texto) {
        switch (c) {
        case '\\':
            destino += "\\\\";
            break;
        case '\t':
            destino += "\\t";
            break;
        case '\n':
            destino += "\\n";
            break;
        case '\r':
            destino += "\\r";
            break;
        default:
            destino += c;
            break;
        }
    }
}

void agregarNumero(QByteArray& destino, double v) {
    destino += QByteArray::number(v, 'f', 4);
}

// PostgreSQL: COPY ... FROM STDIN on the session's own connection.
void escribirPostgres(Conexion& cn, PGconn* pg, const ListaBandas& b) {
    const auto errorDe = [&](PGresult* r) {
        QString texto, estado;
        if (r) {
            const char* primario = PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY);
            const char* sqlstate = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (primario) texto = QString::fromUtf8(primario);
            if (sqlstate) estado = QString::fromLatin1(sqlstate);
            PQclear(r);
        }
        if (texto.isEmpty()) texto = QString::fromUtf8(PQerrorMessage(pg)).trimmed();
        // Whatever is left of the exchange is read before the error goes up.
        while (PGresult* resto = PQgetResult(pg))
            PQclear(resto);
        fallar(cn, texto, estado);
    };
    PGresult* r = PQexec(pg, "COPY portezonaenco (idtarea, unidadmedida, idunegorigen, "
                             "idunegdestino, cantidad, banda, valor) FROM STDIN");
    if (PQresultStatus(r) != PGRES_COPY_IN) errorDe(r);
    PQclear(r);

    QByteArray prefijo;
    agregarTexto(prefijo, b.codigo.toUtf8());
    prefijo += '\t';
    agregarTexto(prefijo, b.unidad.toUtf8());
    prefijo += '\t';
    agregarTexto(prefijo, b.origen.toUtf8());
    prefijo += '\t';
    std::vector<QByteArray> destinos;
    for (const QString& d : b.destinos) {
        QByteArray t;
        agregarTexto(t, d.toUtf8());
        t += '\t';
        destinos.push_back(t);
    }
    constexpr qsizetype kBloque = 1 << 18;
    QByteArray datos;
    datos.reserve(kBloque + 256);
    const auto enviar = [&] {
        if (datos.isEmpty()) return true;
        const bool ok = PQputCopyData(pg, datos.constData(), static_cast<int>(datos.size())) == 1;
        datos.clear();
        return ok;
    };
    bool ok = true;
    for (const FilaBanda& f : b.filas) {
        datos += prefijo;
        datos += destinos[static_cast<size_t>(f.destino)];
        agregarNumero(datos, f.cantidad);
        datos += '\t';
        agregarNumero(datos, f.banda);
        datos += '\t';
        agregarNumero(datos, f.valor);
        datos += '\n';
        if (datos.size() >= kBloque && !(ok = enviar())) break;
    }
    if (ok) ok = enviar();
    if (PQputCopyEnd(pg, ok ? nullptr : "envio interrumpido") != 1) errorDe(nullptr);
    PGresult* fallo = nullptr;
    while (PGresult* resultado = PQgetResult(pg)) {
        if (PQresultStatus(resultado) != PGRES_COMMAND_OK && !fallo)
            fallo = resultado;
        else
            PQclear(resultado);
    }
    if (fallo) errorDe(fallo);
    if (!ok || PQstatus(pg) != CONNECTION_OK) errorDe(nullptr);
}

QString descripcionEnvio(const ListaBandas& b, const QString& como) {
    return sentenciaBorrado(b.codigo) + QStringLiteral("\r") + como + QStringLiteral(" (") +
           QString::number(b.filas.size()) + QStringLiteral(" filas)");
}

} // namespace

ListaBandas BandasDeGrilla(const GrillaTarifas& grilla, const QString& codigo,
                           const QString& unidad, const QString& origen) {
    ListaBandas b;
    b.codigo = codigo;
    b.unidad = unidad;
    b.origen = origen;
    const int columnas = grilla.Cols();
    for (int d = 2; d < columnas; ++d)
        b.destinos << FormatoCodigo(grilla.TextMatrix(0, d).right(4), 4);
    const ModeloGrilla& m = grilla.Modelo();
    for (int r = 0; r < m.Filas(); ++r) {
        const double q = LeerNumeroTecleado(m.Celda(r, 0)).valor;
        if (!(q > 0)) continue;
        const bool aforo =
            m.Celda(r, 1).trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        for (int d = 2; d < columnas; ++d) {
            const double importe = LeerNumeroTecleado(m.Celda(r, d)).valor;
            b.filas.push_back({d - 2, q, aforo ? importe : 0.0, aforo ? 0.0 : importe});
        }
    }
    return b;
}

QStringList ScriptBandas(const ListaBandas& b) {
    QStringList script;
    script.reserve(static_cast<qsizetype>(b.filas.size()) * 2 + 1);
    script << sentenciaBorrado(b.codigo);
    ListaCampos campos;
    const QString apostrofe = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    for (const FilaBanda& f : b.filas) {
        AgregarCampo(campos, QStringLiteral("IdTAREA"), b.codigo, apostrofe, true);
        AgregarCampo(campos, QStringLiteral("UnidadMedida"), b.unidad, apostrofe, false);
        AgregarCampo(campos, QStringLiteral("IdUnegOrigen"), b.origen, apostrofe, false);
        AgregarCampo(campos, QStringLiteral("IdUnegDestino"), b.destinos.at(f.destino), apostrofe,
                     false);
        AgregarCampo(campos, QStringLiteral("Cantidad"), TextoNumero(f.cantidad), numero, false);
        AgregarCampo(campos, QStringLiteral("Banda"), TextoNumero(f.banda), numero, false);
        AgregarCampo(campos, QStringLiteral("Valor"), TextoNumero(f.valor), numero, false);
        QString condicion;
        ArmarSentencia(campos, script, kTabla, false, condicion, false);
    }
    return script;
}

void EscribirBandas(DB_Dll& db, const ListaBandas& bandas, ModoEscritura modo, QString* enviado) {
    Conexion& cn = db.gCnn();
    if (modo == ModoEscritura::Automatico) {
        if (cn.motor() == Motor::SQLite) {
            if (sqlite3* s = cn.ManejadorSqlite()) {
                if (enviado)
                    *enviado =
                        descripcionEnvio(bandas, QStringLiteral("INSERT INTO PORTEZONAENCO"));
                cn.Ejecutar(sentenciaBorrado(bandas.codigo));
                escribirSqlite(cn, s, bandas);
                return;
            }
        } else if (cn.motor() == Motor::PostgreSQL) {
            if (PGconn* pg = cn.ManejadorPostgres()) {
                if (enviado)
                    *enviado = descripcionEnvio(bandas, QStringLiteral("COPY portezonaenco"));
                cn.Ejecutar(sentenciaBorrado(bandas.codigo));
                escribirPostgres(cn, pg, bandas);
                return;
            }
        }
    }
    // The family's statements, sent as one batch inside the caller's transaction.
    QString lote;
    for (const QString& s : ScriptBandas(bandas))
        if (!s.trimmed().isEmpty()) lote += QStringLiteral("\r") + s;
    if (enviado) *enviado = lote;
    db.EjecutaConsultaSQL(lote);
    if (!cn.Errores.isEmpty()) throw ExcepcionVq(cn.Errores.first());
}

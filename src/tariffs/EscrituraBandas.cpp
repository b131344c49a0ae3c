/*
 * Replaces a tariff list's bands in the database, and builds those bands from the grid.
 * BandasDeGrilla turns grid rows into a ListaBandas. EscribirBandas first asks the progress
 * callback once. Then, in automatic mode, it uses a fast path when the connection has a native
 * handle: a prepared INSERT on SQLite (with the search-index variant for the family table), or
 * COPY FROM STDIN on PostgreSQL. Every other case goes to the family's generated statements, sent
 * in batches through ejecutarLote. All paths share the kPasoAvance rhythm for progress and
 * cancellation, and they report failures through fallar or ExcepcionVq.
 */
#include "tariffs/EscrituraBandas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Ajustes.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "startup/ArmadoSentencias.h"
#include "tariffs/GrillaTarifas.h"
#include <QSqlError>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace {

// Bands between two reports of the progress, and statements of a batch when it is reported.
constexpr qint64 kPasoAvance = 1024;

// Asks `avance` at every kPasoAvance-th band; true when the writing must stop.
bool detener(const AvanceEscritura& avance, qint64 escritas, qint64 total) {
    return avance && escritas > 0 && escritas % kPasoAvance == 0 && avance(escritas, total);
}

bool esFamilia(const DestinoBandas& d) {
    return d.tabla.compare(QLatin1String("PORTEZONAENCO"), Qt::CaseInsensitive) == 0;
}

QString claveDe(const ListaBandas& b, const DestinoBandas& d) {
    return d.clave.isEmpty() ? b.codigo : d.clave;
}

// The family's delete always uses the list's own code. Any other destination uses its key column
// and claveDe, so a non-empty destino.clave replaces the list code.
QString sentenciaBorrado(const ListaBandas& b, const DestinoBandas& d) {
    if (esFamilia(d))
        return QStringLiteral("DELETE PORTEZONAENCO WHERE IDTAREA = ") +
               SQLValue(b.codigo, QStringLiteral("'"));
    return QStringLiteral("DELETE ") + d.tabla + QStringLiteral(" WHERE ") + d.columnaClave +
           QStringLiteral(" = ") + SQLValue(claveDe(b, d), QStringLiteral("'"));
}

// Errores is cleared first, so the connection ends up holding only this engine error. Callers rely
// on this function not returning.
[[noreturn]] void fallar(Conexion& cn, const QString& descripcion, const QString& codigo) {
    cn.Errores.clear();
    cn.Fallar(cn.ErrorDe(QSqlError(QString(), descripcion, QSqlError::StatementError, codigo)));
}

// SQLite: one prepared INSERT run once per band on the session's own handle.
void escribirSqlite(Conexion& cn, sqlite3* s, const ListaBandas& b, const AvanceEscritura& avance,
                    const DestinoBandas& destino) {
    // Bindings 1 to 3 are the same for every band. They are set once, and sqlite3_reset keeps them
    // between steps, so only 4 to 7 change per row.
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = (QStringLiteral("INSERT INTO ") + destino.tabla + QStringLiteral(" (") +
                            destino.columnaClave +
                            QStringLiteral(", UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, "
                                           "Banda, Valor) VALUES (?, ?, ?, ?, ?, ?, ?)"))
                               .toUtf8();
    // Reads the message and code before finalizing the statement, because finalizing can change
    // what sqlite3_errmsg reports.
    const auto error = [&] {
        const QString texto = QString::fromUtf8(sqlite3_errmsg(s));
        const QString codigo = QString::number(sqlite3_extended_errcode(s));
        if (st) sqlite3_finalize(st);
        fallar(cn, texto, codigo);
    };
    if (sqlite3_prepare_v2(s, sql.constData(), -1, &st, nullptr) != SQLITE_OK) error();
    // The UTF-8 copies live until the function returns, which outlives the statement. This is what
    // lets the binds use SQLITE_STATIC instead of having SQLite copy each text.
    const QByteArray codigo = claveDe(b, destino).toUtf8();
    const QByteArray unidad = b.unidad.toUtf8();
    const QByteArray origen = b.origen.toUtf8();
    // Each destination code is converted once, not once per band. A band with f.destino equal to 2
    // reuses destinos[2].
    std::vector<QByteArray> destinos;
    destinos.reserve(static_cast<size_t>(b.destinos.size()));
    for (const QString& d : b.destinos)
        destinos.push_back(d.toUtf8());
    sqlite3_bind_text(st, 1, codigo.constData(), static_cast<int>(codigo.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 2, unidad.constData(), static_cast<int>(unidad.size()), SQLITE_STATIC);
    sqlite3_bind_text(st, 3, origen.constData(), static_cast<int>(origen.size()), SQLITE_STATIC);
    const qint64 total = static_cast<qint64>(b.filas.size());
    qint64 escritas = 0;
    for (const FilaBanda& f : b.filas) {
        // Finalizes the statement before throwing, so a cancel leaves no open statement on the
        // handle.
        if (detener(avance, escritas++, total)) {
            sqlite3_finalize(st);
            throw EscrituraCancelada{};
        }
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

// SQLite: runs `sql` with `codigo` bound to each of its parameters.
void ejecutarSqlite(Conexion& cn, sqlite3* s, const char* sql, const QByteArray& codigo = {}) {
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(s, sql, -1, &st, nullptr) == SQLITE_OK;
    for (int i = 1; ok && i <= sqlite3_bind_parameter_count(st); ++i)
        ok = sqlite3_bind_text(st, i, codigo.constData(), static_cast<int>(codigo.size()),
                               SQLITE_STATIC) == SQLITE_OK;
    if (ok) {
        int paso;
        // Result rows are stepped past and ignored. Only the final SQLITE_DONE counts as success.
        while ((paso = sqlite3_step(st)) == SQLITE_ROW) {
        }
        ok = paso == SQLITE_DONE;
    }
    if (!ok) {
        const QString texto = QString::fromUtf8(sqlite3_errmsg(s));
        const QString numero = QString::number(sqlite3_extended_errcode(s));
        sqlite3_finalize(st);
        fallar(cn, texto, numero);
    }
    sqlite3_finalize(st);
}

// SQLite: whether the data sheet's search index lets a writer keep it a whole list at a time
// (its marker table is there); an index made before that is kept by its triggers band by band.
bool indicePorLista(sqlite3* s) {
    sqlite3_stmt* st = nullptr;
    const bool hay = sqlite3_prepare_v2(s,
                                        "SELECT 1 FROM sqlite_master WHERE type = 'table' AND "
                                        "name = 'TA_BUSQUEDA_TARIFAS_LOTE'",
                                        -1, &st, nullptr) == SQLITE_OK &&
                     sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return hay;
}

// SQLite: replaces the list's bands in PORTEZONAENCO, keeping the search index with one
// statement for the list's old index rows and one for its new ones instead of the triggers'
// two per band. The triggers stand aside while the marker row is there; it leaves before
// anything else can see it, also when the writing fails.
template <typename Escribir>
void reemplazarConIndice(Conexion& cn, sqlite3* s, const QString& borrado, const QString& codigo,
                         Escribir escribir) {
    // The old index rows must be removed before the delete runs, because they are found through
    // the list's PORTEZONAENCO IDs. After the delete those IDs are gone.
    const QByteArray clave = codigo.toUtf8();
    ejecutarSqlite(cn, s, "INSERT INTO TA_BUSQUEDA_TARIFAS_LOTE (Activo) VALUES (1)");
    try {
        ejecutarSqlite(cn, s,
                       "DELETE FROM TA_BUSQUEDA_TARIFAS WHERE rowid IN (SELECT ID FROM "
                       "PORTEZONAENCO WHERE IdTarea = ?)",
                       clave);
        cn.Ejecutar(borrado);
        escribir();
        // Runs after escribir, so the new rows' IDs exist and the index text is read from
        // TA_BUSQUEDA_TARIFAS_TEXTO for exactly this list.
        ejecutarSqlite(cn, s,
                       "INSERT INTO TA_BUSQUEDA_TARIFAS (rowid, Texto) SELECT ID, Texto FROM "
                       "TA_BUSQUEDA_TARIFAS_TEXTO WHERE ID IN (SELECT ID FROM PORTEZONAENCO "
                       "WHERE IdTarea = ?)",
                       clave);
    } catch (...) {
        // Uses sqlite3_exec with its result ignored, so a failure while removing the marker cannot
        // replace the exception being rethrown.
        sqlite3_exec(s, "DELETE FROM TA_BUSQUEDA_TARIFAS_LOTE", nullptr, nullptr, nullptr);
        throw;
    }
    ejecutarSqlite(cn, s, "DELETE FROM TA_BUSQUEDA_TARIFAS_LOTE");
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

// Writes fixed notation with four decimals. For example, 12.5 becomes "12.5000" and 3 becomes
// "3.0000".
void agregarNumero(QByteArray& destino, double v) {
    destino += QByteArray::number(v, 'f', 4);
}

// PostgreSQL: COPY ... FROM STDIN on the session's own connection.
void escribirPostgres(Conexion& cn, PGconn* pg, const ListaBandas& b, const AvanceEscritura& avance,
                      const DestinoBandas& destino) {
    // Prefers the server's primary message and SQLSTATE, and falls back to the connection's
    // message. The pending results are drained so the connection is idle before the error goes up.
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
    const QByteArray copia =
        (QStringLiteral("COPY ") + destino.tabla.toLower() + QStringLiteral(" (") +
         destino.columnaClave.toLower() +
         QStringLiteral(", unidadmedida, idunegorigen, idunegdestino, cantidad, banda, valor) "
                        "FROM STDIN"))
            .toUtf8();
    PGresult* r = PQexec(pg, copia.constData());
    // Anything other than PGRES_COPY_IN means the server refused to enter copy mode. errorDe then
    // clears r itself.
    if (PQresultStatus(r) != PGRES_COPY_IN) errorDe(r);
    PQclear(r);

    // The key, unit and origin are the same on every row. They are escaped once into a prefix
    // ending in a tab, and each destination is pre-escaped in the same way.
    QByteArray prefijo;
    agregarTexto(prefijo, claveDe(b, destino).toUtf8());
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
    // Data is sent in blocks of about 256 KiB (1 << 18 = 262144 bytes). The 256 extra bytes
    // reserved leave room for the row that crosses the limit without a reallocation.
    constexpr qsizetype kBloque = 1 << 18;
    QByteArray datos;
    datos.reserve(kBloque + 256);
    const auto enviar = [&] {
        if (datos.isEmpty()) return true;
        // PQputCopyData answers 1 when the data was queued. Any other answer makes the loop stop
        // and the COPY end with an error message.
        const bool ok = PQputCopyData(pg, datos.constData(), static_cast<int>(datos.size())) == 1;
        datos.clear();
        return ok;
    };
    bool ok = true;
    const qint64 total = static_cast<qint64>(b.filas.size());
    qint64 escritas = 0;
    for (const FilaBanda& f : b.filas) {
        if (detener(avance, escritas++, total)) {
            // The server drops what it took of the COPY; its error is the one expected.
            if (PQputCopyEnd(pg, "grabación cancelada") == 1)
                while (PGresult* resto = PQgetResult(pg))
                    PQclear(resto);
            throw EscrituraCancelada{};
        }
        datos += prefijo;
        datos += destinos[static_cast<size_t>(f.destino)];
        agregarNumero(datos, f.cantidad);
        datos += '\t';
        agregarNumero(datos, f.banda);
        datos += '\t';
        agregarNumero(datos, f.valor);
        datos += '\n';
        // The assignment inside the condition records the failure, so the final enviar is skipped
        // and PQputCopyEnd is given "envio interrumpido".
        if (datos.size() >= kBloque && !(ok = enviar())) break;
    }
    if (ok) ok = enviar();
    if (PQputCopyEnd(pg, ok ? nullptr : "envio interrumpido") != 1) errorDe(nullptr);
    // Keeps only the first result that is not PGRES_COMMAND_OK and clears all the others. That
    // first failure is the one reported.
    PGresult* fallo = nullptr;
    while (PGresult* resultado = PQgetResult(pg)) {
        if (PQresultStatus(resultado) != PGRES_COMMAND_OK && !fallo)
            fallo = resultado;
        else
            PQclear(resultado);
    }
    if (fallo) errorDe(fallo);
    // Also fails when the data could not be sent or the connection dropped, even if no failing
    // result came back.
    if (!ok || PQstatus(pg) != CONNECTION_OK) errorDe(nullptr);
}

// Builds the text for the error log: the delete statement, a carriage return, the bulk command,
// and the band count, for example "... COPY portezonaenco (3000 filas)".
QString descripcionEnvio(const ListaBandas& b, const DestinoBandas& d, const QString& como) {
    return sentenciaBorrado(b, d) + QStringLiteral("\r") + como + QStringLiteral(" (") +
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
    // Destination codes come from header row 0, columns 2 and up. For each column the last four
    // characters are taken and formatted to 4.
    for (int d = 2; d < columnas; ++d)
        b.destinos << FormatoCodigo(grilla.TextMatrix(0, d).right(4), 4);
    const ModeloGrilla& m = grilla.Modelo();
    for (int r = 0; r < m.Filas(); ++r) {
        const double q = LeerNumeroTecleado(m.Celda(r, 0)).valor;
        // The negated comparison also drops NaN, so an unreadable quantity is skipped just like 0
        // or a negative value.
        if (!(q > 0)) continue;
        const bool aforo =
            m.Celda(r, 1).trimmed().compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
        for (int d = 2; d < columnas; ++d) {
            const double importe = LeerNumeroTecleado(m.Celda(r, d)).valor;
            // Each kept row yields one band per destination column. For a row with quantity 10,
            // marker "A" and three destination columns, three bands result, each with banda set to
            // the cell amount and valor set to 0.
            b.filas.push_back({d - 2, q, aforo ? importe : 0.0, aforo ? 0.0 : importe});
        }
    }
    return b;
}

namespace {

// The family's INSERT of bands `desde` to `hasta` (not included), each followed by one blank
// entry.
void agregarSentencias(const ListaBandas& b, size_t desde, size_t hasta, QStringList& script,
                       const DestinoBandas& destino) {
    // The family always writes the fixed table and "IdTAREA" column, whatever DestinoBandas says
    // for those two. Only the key comes from claveDe.
    const bool familia = esFamilia(destino);
    const QString tabla = familia ? QStringLiteral("PORTEZONAENCO") : destino.tabla;
    const QString columnaClave = familia ? QStringLiteral("IdTAREA") : destino.columnaClave;
    const QString clave = claveDe(b, destino);
    ListaCampos campos;
    const QString apostrofe = QStringLiteral("'");
    const QString numero = QStringLiteral("@");
    for (size_t i = desde; i < hasta; ++i) {
        const FilaBanda& f = b.filas[i];
        AgregarCampo(campos, columnaClave, clave, apostrofe, true);
        AgregarCampo(campos, QStringLiteral("UnidadMedida"), b.unidad, apostrofe, false);
        AgregarCampo(campos, QStringLiteral("IdUnegOrigen"), b.origen, apostrofe, false);
        AgregarCampo(campos, QStringLiteral("IdUnegDestino"), b.destinos.at(f.destino), apostrofe,
                     false);
        AgregarCampo(campos, QStringLiteral("Cantidad"), TextoNumero(f.cantidad), numero, false);
        AgregarCampo(campos, QStringLiteral("Banda"), TextoNumero(f.banda), numero, false);
        AgregarCampo(campos, QStringLiteral("Valor"), TextoNumero(f.valor), numero, false);
        QString condicion;
        ArmarSentencia(campos, script, tabla, false, condicion, false);
    }
}

// Runs the non-blank entries of `script` as one batch.
void ejecutarLote(DB_Dll& db, const QStringList& script, QString* enviado) {
    QString lote;
    // Blank entries are dropped. Each statement is prefixed with "\r", so the batch begins with a
    // carriage return.
    for (const QString& s : script)
        if (!s.trimmed().isEmpty()) lote += QStringLiteral("\r") + s;
    if (enviado) *enviado = lote;
    Conexion& cn = db.gCnn();
    db.EjecutaConsultaSQL(lote);
    // Errors are found through the connection's Errores after the call. Only the first error
    // becomes the exception.
    if (!cn.Errores.isEmpty()) throw ExcepcionVq(cn.Errores.first());
}

} // namespace

int BandasListaGrande() {
    return AjusteSitioEntero(QStringLiteral("BANDAS_LISTA_GRANDE"), 100000);
}

QStringList ScriptBandas(const ListaBandas& b) {
    QStringList script;
    // Reserves two entries per band plus one for the delete, matching the INSERT and the blank
    // entry that follows each band.
    script.reserve(static_cast<qsizetype>(b.filas.size()) * 2 + 1);
    // A default DestinoBandas makes this always the family table under the list's own code.
    script << sentenciaBorrado(b, DestinoBandas{});
    agregarSentencias(b, 0, b.filas.size(), script, DestinoBandas{});
    return script;
}

void EscribirBandas(DB_Dll& db, const ListaBandas& bandas, ModoEscritura modo, QString* enviado,
                    const AvanceEscritura& avance, const DestinoBandas& destino) {
    Conexion& cn = db.gCnn();
    const qint64 total = static_cast<qint64>(bandas.filas.size());
    const QString borrado = sentenciaBorrado(bandas, destino);
    // The progress display is up before the delete, which takes long on a large list.
    if (avance && avance(0, total)) throw EscrituraCancelada{};
    if (modo == ModoEscritura::Automatico) {
        if (cn.motor() == Motor::SQLite) {
            if (sqlite3* s = cn.ManejadorSqlite()) {
                if (enviado)
                    *enviado = descripcionEnvio(bandas, destino,
                                                QStringLiteral("INSERT INTO ") + destino.tabla);
                // The per-list index path is used only for the family table, and only when the
                // marker table exists. Otherwise the index triggers keep the index row by row.
                if (esFamilia(destino) && indicePorLista(s)) {
                    reemplazarConIndice(cn, s, borrado, claveDe(bandas, destino),
                                        [&] { escribirSqlite(cn, s, bandas, avance, destino); });
                    return;
                }
                cn.Ejecutar(borrado);
                escribirSqlite(cn, s, bandas, avance, destino);
                return;
            }
        } else if (cn.motor() == Motor::PostgreSQL) {
            if (PGconn* pg = cn.ManejadorPostgres()) {
                if (enviado)
                    *enviado = descripcionEnvio(bandas, destino,
                                                QStringLiteral("COPY ") + destino.tabla.toLower());
                cn.Ejecutar(borrado);
                escribirPostgres(cn, pg, bandas, avance, destino);
                return;
            }
        }
    }
    // The family's statements inside the caller's transaction: one batch, or (while the progress
    // is told) the delete and then batches of kPasoAvance inserts.
    if (!avance) {
        QStringList script;
        script.reserve(static_cast<qsizetype>(bandas.filas.size()) * 2 + 1);
        script << borrado;
        agregarSentencias(bandas, 0, bandas.filas.size(), script, destino);
        ejecutarLote(db, script, enviado);
        return;
    }
    // With progress, the delete goes alone, then inserts go in batches of 1024. For 3000 bands
    // that is batches 0–1024, 1024–2048 and 2048–3000, with progress asked before the second and
    // third batches. enviado keeps the last batch sent.
    ejecutarLote(db, {borrado}, enviado);
    const size_t n = bandas.filas.size();
    for (size_t desde = 0; desde < n; desde += static_cast<size_t>(kPasoAvance)) {
        if (desde > 0 && avance(static_cast<qint64>(desde), total)) throw EscrituraCancelada{};
        QStringList lote;
        agregarSentencias(bandas, desde, std::min(n, desde + static_cast<size_t>(kPasoAvance)),
                          lote, destino);
        ejecutarLote(db, lote, enviado);
    }
}

// Scheduled versions of the lists: reading them, changing their state, and putting a due one in
// force.
#include "tariffs/ListasProgramadas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Entorno.h"
#include "platform/ErrorVq.h"
#include "platform/Operador.h"
#include "platform/ServiciosEditor.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "tariffs/CargaLista.h"
#include "tariffs/ComparacionListas.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListaGrabada.h"

namespace {

// The band columns copied into PORTEZONAENCO; the same list is used on both sides of the INSERT
// ... SELECT in SentenciasAplicarProgramada, so the columns line up by position.
const QString kColumnasBandas =
    QStringLiteral("UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor");

// Every code, state and moment put into a statement here goes through SQLValue with a single quote
// as its delimiter.
QString texto(const QString& t) {
    return SQLValue(t, QStringLiteral("'"));
}

// The order of this select list is the order in which leer reads the columns by index (0 Id to 8
// Descripcion); changing one means changing the other.
QString columnasVersion() {
    return QStringLiteral("SELECT Id, IdTarea, Vigencia, Estado, Momento, Usuario, Maquina, "
                          "Bandas, Descripcion FROM ") +
           kTablaProgramadas;
}

// Reads raise ExcepcionVq (no dialog): the callers say what failed in their own way.
void abrir(DB_Dll& db, const QString& sentencia, Recordset& rs) {
    rs.Abrir(db.SS_TSinonimos(sentencia), db.gCnn(), 0, 1);
}

// Builds one VersionProgramada per row. The code is formatted to 4 characters, null text columns
// come through ValorNoNulo, and a null Bandas count becomes 0. A query with no rows gives an empty
// vector.
std::vector<VersionProgramada> leer(DB_Dll& db, const QString& sentencia) {
    std::vector<VersionProgramada> r;
    Recordset rs;
    abrir(db, sentencia, rs);
    for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
        VersionProgramada v;
        v.id = rs.Valor(0).toLongLong();
        v.codigo = FormatoCodigo(ValorNoNulo(rs.Valor(1)).toString(), 4);
        v.vigencia = LeerMomento(ValorNoNulo(rs.Valor(2)).toString());
        v.estado = ValorNoNulo(rs.Valor(3)).toString().trimmed();
        v.momento = LeerMomento(ValorNoNulo(rs.Valor(4)).toString());
        v.usuario = ValorNoNulo(rs.Valor(5)).toString().trimmed();
        v.maquina = ValorNoNulo(rs.Valor(6)).toString().trimmed();
        v.bandas = rs.Valor(7).isNull() ? 0 : rs.Valor(7).toLongLong();
        v.descripcion = ValorNoNulo(rs.Valor(8)).toString().trimmed();
        r.push_back(std::move(v));
    }
    rs.Cerrar();
    return r;
}

// Splits ColumnasCabeceraHistorial at its commas and trims each name, so "A, B" gives "A" and "B";
// the column-by-column UPDATE in SentenciasAplicarProgramada needs the names one at a time.
QStringList columnasCabecera() {
    QStringList r;
    for (const QString& c : ColumnasCabeceraHistorial().split(QLatin1Char(',')))
        r << c.trimmed();
    return r;
}

// Rolls back, swallowing an ExcepcionVq, and then empties cn.Errores. A caller that must keep the
// errors copies them before calling this, as CambiarProgramada does.
void revertir(Conexion& cn) {
    try {
        cn.RevertirTransaccion();
    } catch (const ExcepcionVq&) {
        // A connection that is gone has rolled back on its own.
    }
    cn.Errores.clear();
}

} // namespace

// Only pending versions, latest vigencia first, and the larger Id first among equal vigencias.
QString SentenciaProgramadasDeLista(const QString& codigo) {
    return columnasVersion() + QStringLiteral(" WHERE IdTarea = ") + texto(codigo) +
           QStringLiteral(" AND Estado = ") + texto(EstadoProgramada::Pendiente) +
           QStringLiteral(" ORDER BY Vigencia DESC, Id DESC");
}

// The code is formatted to 4 characters first, so that it matches IdTarea in the form leer also
// gives.
std::vector<VersionProgramada> LeerProgramadas(DB_Dll& db, const QString& codigo) {
    return leer(db, SentenciaProgramadasDeLista(FormatoCodigo(codigo, 4)));
}

// Pending versions whose vigencia is at or before ahora (compared as the text TextoMomento gives),
// oldest first. AplicarProgramadasVencidas applies them in this order, so a later version of the
// same list is applied after an earlier one and replaces it.
QString SentenciaProgramadasVencidas(const QDateTime& ahora) {
    return columnasVersion() + QStringLiteral(" WHERE Estado = ") +
           texto(EstadoProgramada::Pendiente) + QStringLiteral(" AND Vigencia <= ") +
           texto(TextoMomento(ahora)) + QStringLiteral(" ORDER BY Vigencia, Id");
}

std::vector<VersionProgramada> LeerProgramadasVencidas(DB_Dll& db, const QDateTime& ahora) {
    return leer(db, SentenciaProgramadasVencidas(ahora));
}

QString SentenciaCabeceraProgramada(qint64 id) {
    return QStringLiteral("SELECT IdTarea, ") + ColumnasCabeceraHistorial() +
           QStringLiteral(" FROM ") + kTablaProgramadas + QStringLiteral(" WHERE Id = ") +
           QString::number(id);
}

// The bands of one scheduled version by IdProgramada, in ascending Cantidad.
QString SentenciaBandasProgramada(qint64 id) {
    return QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, "
                          "UnidadMedida FROM ") +
           kTablaBandasProgramadas + QStringLiteral(" WHERE IdProgramada = ") +
           QString::number(id) + QStringLiteral(" ORDER BY Cantidad");
}

// Errors opening the recordset raise ExcepcionVq through abrir; BandasDeRecordset turns the rows
// into the list's bands for `codigo`.
ListaBandas LeerBandasProgramada(DB_Dll& db, qint64 id, const QString& codigo) {
    Recordset rs;
    abrir(db, SentenciaBandasProgramada(id), rs);
    ListaBandas b = BandasDeRecordset(rs, codigo);
    rs.Cerrar();
    return b;
}

// Picks the version with the latest vigencia not after `fecha`, and the larger id between equal
// vigencias, whatever the input order. Example: (id 5, 1 March), (id 7, 1 March), (id 8, 1 May)
// with fecha 1 April gives id 7. An empty input, or one where every vigencia is later, gives
// nullopt.
std::optional<VersionProgramada>
ProgramadaVigenteEn(const std::vector<VersionProgramada>& pendientes, const QDateTime& fecha) {
    std::optional<VersionProgramada> r;
    for (const VersionProgramada& v : pendientes)
        if (v.vigencia <= fecha &&
            (!r || v.vigencia > r->vigencia || (v.vigencia == r->vigencia && v.id > r->id)))
            r = v;
    return r;
}

// Grabada falls through to the live header view, read with a nolock hint.
QString VersionEnFecha::tablaCabecera() const {
    switch (origen) {
    case Origen::Historial:
        return QStringLiteral("TA_HISTORIAL_LISTAS");
    case Origen::Programada:
        return kTablaProgramadas;
    case Origen::Grabada:
        break;
    }
    return QStringLiteral("V_TA_TAREAS with(nolock)");
}

// For Historial only a row with Existia <> 0 matches, so a version recorded as "the list did not
// exist" yields no header row. For Grabada, `lista` is inserted as it is given, so the caller
// passes it already quoted, as TablasEnFecha does with texto(codigo).
QString VersionEnFecha::condicionCabecera(const QString& lista) const {
    switch (origen) {
    case Origen::Historial:
        return QStringLiteral("Id = ") + QString::number(id) + QStringLiteral(" AND Existia <> 0");
    case Origen::Programada:
        return QStringLiteral("Id = ") + QString::number(id);
    case Origen::Grabada:
        break;
    }
    return QStringLiteral("IdTarea = ") + lista;
}

// Grabada falls through to the live band table, read with a nolock hint.
QString VersionEnFecha::tablaBandas() const {
    switch (origen) {
    case Origen::Historial:
        return QStringLiteral("TA_HISTORIAL_BANDAS");
    case Origen::Programada:
        return kTablaBandasProgramadas;
    case Origen::Grabada:
        break;
    }
    return QStringLiteral("portezonaenco with(nolock)");
}

// The band rows are keyed by IdVersion in the history, by IdProgramada in the scheduled tables,
// and by idtarea (an already-quoted `lista`) in the live table.
QString VersionEnFecha::condicionBandas(const QString& lista) const {
    switch (origen) {
    case Origen::Historial:
        return QStringLiteral("IdVersion = ") + QString::number(id);
    case Origen::Programada:
        return QStringLiteral("IdProgramada = ") + QString::number(id);
    case Origen::Grabada:
        break;
    }
    return QStringLiteral("idtarea = ") + lista;
}

// Looks first for a replaced version in force at `fecha`. Failing that, a moment that is not in
// the future is the stored list. For a future moment it takes the pending scheduled version in
// force then, and otherwise keeps the stored list with its default description.
VersionEnFecha VersionDeListaEn(Contexto& ctx, const QString& codigo, const QDateTime& fecha) {
    DB_Dll& db = ctx.Principal();
    VersionEnFecha r;
    r.descripcion = QStringLiteral("la lista como está grabada");
    const QString lista = FormatoCodigo(codigo, 4);
    // A version replaced after the moment was the one in force then.
    if (const std::optional<VersionHistorial> v =
            VersionVigenteEn(LeerVersiones(db, lista), fecha)) {
        r.origen = VersionEnFecha::Origen::Historial;
        r.id = v->id;
        r.existe = v->existia;
        r.descripcion = QStringLiteral("la versión reemplazada el ") +
                        v->momento.toString(QStringLiteral("dd/MM/yyyy HH:mm")) +
                        (v->usuario.isEmpty() ? QString() : QStringLiteral(" por ") + v->usuario) +
                        QStringLiteral(" (") + v->accion + QLatin1Char(')');
        return r;
    }
    // With no replaced version, nothing scheduled can apply at or before now, so the stored list
    // is the answer.
    if (fecha <= ctx.entorno.Ahora()) return r;
    std::vector<VersionProgramada> pendientes;
    try {
        pendientes = LeerProgramadas(db, lista);
    } catch (const ExcepcionVq&) {
        db.gCnn().Errores.clear(); // no scheduled versions' table: none scheduled
    }
    if (const std::optional<VersionProgramada> v = ProgramadaVigenteEn(pendientes, fecha)) {
        r.origen = VersionEnFecha::Origen::Programada;
        r.id = v->id;
        r.descripcion = QStringLiteral("la versión programada para el ") +
                        TextoVigencia(v->vigencia) +
                        (v->usuario.isEmpty() ? QString() : QStringLiteral(" por ") + v->usuario);
    }
    return r;
}

QHash<QString, QString> TablasEnFecha(const VersionEnFecha& v, const QString& codigo) {
    if (v.origen == VersionEnFecha::Origen::Grabada) return {};
    const bool historial = v.origen == VersionEnFecha::Origen::Historial;
    const QString clave = historial ? QStringLiteral("IdVersion") : QStringLiteral("IdProgramada");
    const QString lista = texto(codigo);
    const QString bandas =
        QStringLiteral("SELECT 0 AS ID, ") + lista +
        QStringLiteral(" AS IDTAREA, t.Descripcion AS DESCRIPCION, p.UnidadMedida AS UNIDAD, "
                       "p.IdUnegOrigen AS CODIGO_ORIGEN, CASE WHEN p.IdUnegOrigen = '****' "
                       "THEN 'TODOS' ELSE o.Descripcion END AS ORIGEN, p.IdUnegDestino AS "
                       "CODIGO_DESTINO, d.Descripcion AS DESTINO, p.Cantidad AS "
                       "CANTIDAD_HASTA, p.Banda AS BANDA, p.Valor AS VALOR FROM ") +
        v.tablaBandas() + QStringLiteral(" p LEFT JOIN ") + v.tablaCabecera() +
        QStringLiteral(" t ON t.Id = p.") + clave +
        QStringLiteral(" LEFT JOIN v_ta_unidadnegocio o ON o.Codigo = p.IdUnegOrigen LEFT "
                       "JOIN v_ta_unidadnegocio d ON d.Codigo = p.IdUnegDestino WHERE p.") +
        clave + QStringLiteral(" = ") + QString::number(v.id);
    // The header of the version with the list's code given as a literal IdTarea, selected by
    // condicionCabecera, so a history version recorded as absent gives no row.
    const QString cabecera = QStringLiteral("SELECT ") + lista + QStringLiteral(" AS IdTarea, ") +
                             ColumnasCabeceraHistorial() + QStringLiteral(" FROM ") +
                             v.tablaCabecera() + QStringLiteral(" WHERE ") +
                             v.condicionCabecera(lista);
    return {{QStringLiteral("VT_TARIFASENCO"), bandas}, {QStringLiteral("V_TA_TAREAS"), cabecera}};
}

// The "AND Estado = Pendiente" guard makes this affect one row only while the version is pending;
// a second session's attempt changes no row, which AplicarProgramada takes as "already handled".
QString SentenciaMarcarAplicada(qint64 id, const QDateTime& ahora) {
    return QStringLiteral("UPDATE ") + kTablaProgramadas + QStringLiteral(" SET Estado = ") +
           texto(EstadoProgramada::Aplicada) + QStringLiteral(", Cambio = ") +
           texto(TextoMomento(ahora)) + QStringLiteral(" WHERE Id = ") + QString::number(id) +
           QStringLiteral(" AND Estado = ") + texto(EstadoProgramada::Pendiente);
}

// Guarded like SentenciaMarcarAplicada: cancelling a version that was already applied or cancelled
// changes no row, and CambiarProgramada then returns false.
QString SentenciaCancelarProgramada(qint64 id, const QDateTime& ahora) {
    return QStringLiteral("UPDATE ") + kTablaProgramadas + QStringLiteral(" SET Estado = ") +
           texto(EstadoProgramada::Cancelada) + QStringLiteral(", Cambio = ") +
           texto(TextoMomento(ahora)) + QStringLiteral(" WHERE Id = ") + QString::number(id) +
           QStringLiteral(" AND Estado = ") + texto(EstadoProgramada::Pendiente);
}

// Only a pending version can be rescheduled; Cambio is not touched here.
QString SentenciaReprogramar(qint64 id, const QDateTime& vigencia) {
    return QStringLiteral("UPDATE ") + kTablaProgramadas + QStringLiteral(" SET Vigencia = ") +
           texto(TextoMomento(vigencia)) + QStringLiteral(" WHERE Id = ") + QString::number(id) +
           QStringLiteral(" AND Estado = ") + texto(EstadoProgramada::Pendiente);
}

// Returns three statements to run in order: the header (updated or inserted), the deletion of
// every live band of the list, and then the copy of the scheduled bands. The deletion comes before
// the copy so that the list ends up with only the scheduled bands.
QStringList SentenciasAplicarProgramada(qint64 id, const QString& codigo, bool existe) {
    const QString lista = texto(codigo);
    const QString version = QStringLiteral(" FROM ") + kTablaProgramadas +
                            QStringLiteral(" WHERE Id = ") + QString::number(id);
    QString cabecera;
    if (existe) {
        // Column by column: whatever else the family keeps in the row stays as it is.
        QStringList asignaciones;
        for (const QString& c : columnasCabecera())
            asignaciones << c + QStringLiteral(" = (SELECT ") + c + version + QLatin1Char(')');
        cabecera = QStringLiteral("UPDATE V_TA_TAREAS SET ") +
                   asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" WHERE IdTarea = ") +
                   lista;
    } else {
        // A list that is not stored gets a new header row built from the version's row, with the
        // code as a literal.
        cabecera = QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, ") +
                   ColumnasCabeceraHistorial() + QStringLiteral(") SELECT ") + lista +
                   QStringLiteral(", ") + ColumnasCabeceraHistorial() + version;
    }
    return {cabecera, QStringLiteral("DELETE PORTEZONAENCO WHERE IdTarea = ") + lista,
            QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, ") + kColumnasBandas +
                QStringLiteral(") SELECT ") + lista + QStringLiteral(", ") + kColumnasBandas +
                QStringLiteral(" FROM ") + kTablaBandasProgramadas +
                QStringLiteral(" WHERE IdProgramada = ") + QString::number(id)};
}

// Runs one statement in its own transaction and returns true only when exactly one row changed; 0
// rows means the version was no longer pending or did not exist. On an exception the errors are
// copied, because revertir clears them, and then restored before rethrowing.
bool CambiarProgramada(DB_Dll& db, const QString& sentencia) {
    Conexion& cn = db.gCnn();
    try {
        cn.IniciarTransaccion();
        long afectadas = 0;
        cn.Ejecutar(sentencia, &afectadas);
        cn.ConfirmarTransaccion();
        return afectadas == 1;
    } catch (const ExcepcionVq&) {
        const QList<ErrorVq> errores = cn.Errores;
        revertir(cn);
        cn.Errores = errores;
        throw;
    }
}

QString TextoVigencia(const QDateTime& momento) {
    return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// Asks again until the text parses as a date (with an optional time) strictly after `ahora`, or
// until the person cancels, which gives nullopt. The last text typed becomes the next proposal, so
// it can be corrected rather than retyped.
std::optional<QDateTime> PedirVigencia(Operador& operador, const QString& titulo,
                                       const QString& texto, const QDateTime& ahora,
                                       const QDateTime& propuesta) {
    QString valor = TextoVigencia(propuesta);
    for (;;) {
        const std::optional<QString> r = operador.Entrada(texto, titulo, valor);
        if (!r) return std::nullopt;
        valor = *r;
        const std::optional<QDateTime> fecha = LeerFechaVigencia(*r);
        if (!fecha) {
            operador.Mensaje(QStringLiteral("\"") + r->trimmed() +
                                 QStringLiteral("\" no es una fecha dd/mm/aaaa (con hora "
                                                "hh:mm si hace falta)."),
                             Botones::Aceptar | Botones::Exclamacion, titulo);
            continue;
        }
        if (*fecha <= ahora) {
            operador.Mensaje(QStringLiteral("La fecha de vigencia debe ser posterior a ahora (") +
                                 TextoVigencia(ahora) +
                                 QStringLiteral("): para que la lista rija ya, grábela con F2."),
                             Botones::Aceptar | Botones::Exclamacion, titulo);
            continue;
        }
        return fecha;
    }
}

QString LineaAplicada(const VersionProgramada& v) {
    return QStringLiteral("Lista ") + v.codigo.trimmed() +
           (v.descripcion.isEmpty() ? QString() : QStringLiteral(" (") + v.descripcion + ')') +
           QStringLiteral(": programada para el ") + TextoVigencia(v.vigencia) +
           QStringLiteral(", aplicada.");
}

// Runs in one transaction, in this order: claim the version, lock the list, check the reservation,
// read the current bands, record the history entry, replace the list, and commit. Replication
// happens only after the commit. It returns false with `falla` left untouched when another session
// claimed the version first.
bool AplicarProgramada(Contexto& ctx, Replicacion* replicacion, const VersionProgramada& v,
                       QString* falla) {
    DB_Dll& db = ctx.Principal();
    Conexion& cn = db.gCnn();
    const QString codigo = FormatoCodigo(v.codigo, 4);
    const QString lista = texto(codigo);
    try {
        cn.IniciarTransaccion();
        // Only the session whose change finds the version pending goes on; on PostgreSQL a
        // second one waits here for the first to end, then finds it applied.
        long afectadas = 0;
        // Marking the version applied first is what claims it: only the session that changes the
        // row goes on.
        cn.Ejecutar(SentenciaMarcarAplicada(v.id, ctx.entorno.Ahora()), &afectadas);
        if (afectadas != 1) {
            revertir(cn);
            return false;
        }
        // The lock is taken after the claim and keeps a save of the same list from interleaving
        // with this replacement.
        BloquearLista(cn, codigo);
        Recordset rs;
        abrir(db, QStringLiteral("SELECT HabilitarPara FROM V_TA_TAREAS WHERE IdTarea = ") + lista,
              rs);
        // Whether a header row exists decides between UPDATE and INSERT in
        // SentenciasAplicarProgramada, and it is recorded in the history.
        const bool existe = !rs.Eof();
        const QString habilitar = existe ? ValorNoNulo(rs.Valor(0)).toString() : QString();
        rs.Cerrar();
        // A code the family keeps for another use is not replaced, as a save would not.
        if (existe && !habilitar.contains(QLatin1Char('V'), Qt::CaseInsensitive)) {
            revertir(cn);
            if (falla)
                *falla = QStringLiteral("Lista ") + codigo.trimmed() +
                         QStringLiteral(": el código está reservado (no habilitado para "
                                        "ventas); la versión programada para el ") +
                         TextoVigencia(v.vigencia) + QStringLiteral(" sigue pendiente.");
            return false;
        }
        // The stored bands are read before they are replaced, so that ResumirCambio can compare
        // them with the scheduled ones for the history entry.
        abrir(db, SentenciaBandas(codigo), rs);
        const BandasAnteriores anteriores = LeerBandasAnteriores(rs);
        rs.Cerrar();
        const ListaBandas nuevas = LeerBandasProgramada(db, v.id, codigo);
        // The history entry is written in the same transaction, so any later failure undoes it
        // along with the claim.
        RegistrarVersion(db, RegistroDeSesion(ctx, codigo, AccionHistorial::Programada, existe,
                                              ResumirCambio(anteriores, nuevas)));
        for (const QString& s : SentenciasAplicarProgramada(v.id, codigo, existe))
            cn.Ejecutar(s);
        cn.ConfirmarTransaccion();
    } catch (const ExcepcionVq& ex) {
        // Any ExcepcionVq undoes everything, the claim included, so the version stays pending for
        // a later attempt.
        revertir(cn);
        if (falla)
            *falla = QStringLiteral("Lista ") + codigo.trimmed() +
                     QStringLiteral(": no se aplicó la versión programada para el ") +
                     TextoVigencia(v.vigencia) + QStringLiteral(": ") +
                     ex.error.descripcion.simplified();
        return false;
    }
    if (replicacion) replicacion->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, lista);
    return true;
}

// A failed read fills errorLectura and applies nothing. Each due version is then applied in its
// own transaction, so one failure does not stop the rest. A version that another session got to
// first is neither applied nor listed in fallas.
AplicacionProgramadas AplicarProgramadasVencidas(Contexto& ctx, Replicacion* replicacion) {
    AplicacionProgramadas r;
    std::vector<VersionProgramada> vencidas;
    try {
        vencidas = LeerProgramadasVencidas(ctx.Principal(), ctx.entorno.Ahora());
    } catch (const ExcepcionVq& ex) {
        ctx.Principal().gCnn().Errores.clear();
        r.errorLectura = QStringLiteral("No se pudieron leer las versiones programadas: ") +
                         ex.error.descripcion.simplified();
        return r;
    }
    for (const VersionProgramada& v : vencidas) {
        QString falla;
        if (AplicarProgramada(ctx, replicacion, v, &falla))
            r.aplicadas.push_back(v);
        else if (!falla.isEmpty())
            r.fallas << falla;
    }
    return r;
}

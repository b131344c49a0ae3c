#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Contexto;
class DB_Dll;
class Operador;
class Replicacion;
struct ListaBandas;

// Scheduled versions of the lists: a list prepared ahead (header and bands, in the program's own
// tables TA_HISTORIAL_PROGRAMADAS and TA_HISTORIAL_PROG_BANDAS) that comes into force at a chosen
// moment. The list in force stays as it is until then. A due version is applied by the first
// session that finds it (the start of the editor, or `tarifas --aplicar-programadas`): in one
// transaction, the version it replaces goes to the history (as PROGRAMADA), the list takes the
// scheduled header and bands, and the version is marked applied. Two sessions applying at once
// apply it once: the mark is a conditional change (only a pending version becomes applied), and
// only the session whose change touched the row goes on.
//
// Moments are the workstation's clock, kept as the history keeps them ("yyyy-MM-dd HH:mm:ss").

namespace EstadoProgramada {
inline const QString Pendiente = QStringLiteral("PENDIENTE");
inline const QString Aplicada = QStringLiteral("APLICADA");
inline const QString Cancelada = QStringLiteral("CANCELADA");
} // namespace EstadoProgramada

// The tables and their key columns.
inline const QString kTablaProgramadas = QStringLiteral("TA_HISTORIAL_PROGRAMADAS");
inline const QString kTablaBandasProgramadas = QStringLiteral("TA_HISTORIAL_PROG_BANDAS");

struct VersionProgramada {
    qint64 id = 0;
    QString codigo; // formatted to 4 characters
    QDateTime vigencia;
    QString estado;
    QDateTime momento; // when it was scheduled
    QString usuario;
    QString maquina;
    qint64 bandas = 0;
    QString descripcion;
};

// Reading. The pending versions of list `codigo` (formatted), the latest moment first.
QString SentenciaProgramadasDeLista(const QString& codigo);
std::vector<VersionProgramada> LeerProgramadas(DB_Dll& db, const QString& codigo);
// Every pending version due at `ahora`, the earliest moment first (then in the order scheduled).
QString SentenciaProgramadasVencidas(const QDateTime& ahora);
std::vector<VersionProgramada> LeerProgramadasVencidas(DB_Dll& db, const QDateTime& ahora);
// The header of scheduled version `id` in the columns of V_TA_TAREAS (with IdTarea first), and
// its bands in the columns and order of SentenciaBandas.
QString SentenciaCabeceraProgramada(qint64 id);
QString SentenciaBandasProgramada(qint64 id);
ListaBandas LeerBandasProgramada(DB_Dll& db, qint64 id, const QString& codigo);

// The pending version in force at `fecha` among `pendientes`: the one of latest moment at or
// before `fecha` (the last scheduled among equal moments). Nothing when none is due by then.
std::optional<VersionProgramada>
ProgramadaVigenteEn(const std::vector<VersionProgramada>& pendientes, const QDateTime& fecha);

// The version of a list in force at a moment, and where its header and bands are read: the list
// as stored; at an earlier moment, the recorded version then in force (VersionVigenteEn); at a
// later one, the pending version then in force (ProgramadaVigenteEn).
struct VersionEnFecha {
    enum class Origen { Grabada, Historial, Programada };
    Origen origen = Origen::Grabada;
    qint64 id = 0;
    bool existe = true;  // false for a recorded version of a code that had no list then
    QString descripcion; // which version, in words ("la lista como está grabada", ...)
    // The table and the condition (for list literal `lista`) of the header row and of the bands.
    QString tablaCabecera() const;
    QString condicionCabecera(const QString& lista) const;
    QString tablaBandas() const;
    QString condicionBandas(const QString& lista) const;
};
VersionEnFecha VersionDeListaEn(Contexto& ctx, const QString& codigo, const QDateTime& fecha);
// What a report reads instead of VT_TARIFASENCO and V_TA_TAREAS to print version `v` of list
// `codigo` (formatted): statements in the columns of each (the version's bands with its header's
// description and the business units' names; its header row). Empty for the list as stored.
QHash<QString, QString> TablasEnFecha(const VersionEnFecha& v, const QString& codigo);

// Conditional changes of a pending version (they touch no row once it is applied or cancelled).
QString SentenciaMarcarAplicada(qint64 id, const QDateTime& ahora);
QString SentenciaCancelarProgramada(qint64 id, const QDateTime& ahora);
QString SentenciaReprogramar(qint64 id, const QDateTime& vigencia);
// The statements that put scheduled version `id` in force as list `codigo` (formatted): the
// header row updated column by column (or inserted when the list has none) and the bands
// replaced, copied by the engine.
QStringList SentenciasAplicarProgramada(qint64 id, const QString& codigo, bool existe);

// Runs one of the conditional changes in a transaction of its own; true when it touched the
// version (false when it was no longer pending). Raises ExcepcionVq as the connection does.
bool CambiarProgramada(DB_Dll& db, const QString& sentencia);

// Asks, through the operator, the moment a version comes into force ("dd/mm/aaaa", or
// "dd/mm/aaaa hh:mm"; 00:00 when no time is given), proposing `propuesta`. The moment must be
// later than `ahora`: an earlier one is refused with a message and asked again. Nothing when
// cancelled.
std::optional<QDateTime> PedirVigencia(Operador& operador, const QString& titulo,
                                       const QString& texto, const QDateTime& ahora,
                                       const QDateTime& propuesta);

// A moment as a clerk reads it: "dd/MM/yyyy HH:mm".
QString TextoVigencia(const QDateTime& momento);

// Applying.
struct AplicacionProgramadas {
    std::vector<VersionProgramada> aplicadas; // by this session
    QStringList fallas;                       // one Spanish line each
    QString errorLectura; // the due versions could not be read ("" when they were)
};

// Applies scheduled version `v` if it is still pending: true when this session applied it,
// false when another one did first (or it was cancelled). On a failure everything is rolled
// back (the version stays pending) and `falla` receives the reason. The list is replicated
// afterwards as a save replicates it, when `replicacion` is given.
bool AplicarProgramada(Contexto& ctx, Replicacion* replicacion, const VersionProgramada& v,
                       QString* falla);
// Applies every version due at the session's clock, in order.
AplicacionProgramadas AplicarProgramadasVencidas(Contexto& ctx, Replicacion* replicacion);
// The line that tells a version was applied: "Lista 1 (KILOS): programada para el 01/01/2027
// 00:00, aplicada.".
QString LineaAplicada(const VersionProgramada& v);

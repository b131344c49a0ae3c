#pragma once
#include <QDateTime>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Contexto;
class DB_Dll;
class Recordset;
struct ListaBandas;

// The price history of the lists: every change of a list (save, delete, duplicate, restore, ...)
// records, inside the change's own transaction, the version it replaced, header and bands, in the
// program's own tables (TA_HISTORIAL_LISTAS, TA_HISTORIAL_BANDAS). The family's tables always
// hold the prices in force now.
//
// A recorded version was in force until its Momento (the moment it was replaced) and since the
// Momento of the record before it. Momento is the workstation's clock, kept as the text
// "yyyy-MM-dd HH:mm:ss", which sorts and compares alike on every engine.

// What replaced a version.
namespace AccionHistorial {
inline const QString Grabar = QStringLiteral("GRABAR");
inline const QString Borrar = QStringLiteral("BORRAR");
inline const QString Duplicar = QStringLiteral("DUPLICAR");
inline const QString Restaurar = QStringLiteral("RESTAURAR");
inline const QString Programada = QStringLiteral("PROGRAMADA");
inline const QString Aumento = QStringLiteral("AUMENTO");
} // namespace AccionHistorial

// A band's key (destination formatted to 4 characters in upper case, quantity) and its amounts
// (Banda, Valor).
using ClaveBandaHistorial = QPair<QString, double>;
using BandasAnteriores = QHash<ClaveBandaHistorial, QPair<double, double>>;

// The bands of a recordset of SentenciaBandas (destination, quantity, Banda, Valor first); the
// recordset is left on its first row.
BandasAnteriores LeerBandasAnteriores(Recordset& bandas);

// The change from one version to the next, as the history shows it.
struct ResumenCambio {
    qint64 bandas = 0;    // bands of the replaced version
    qint64 cambiadas = 0; // bands added, removed or with another amount
    // Change of the amount in percent, over the bands in both versions whose old amount is not 0
    // (unchanged ones count as 0 %): the average and the change of largest size (with its sign).
    // Nothing when no band can be compared.
    std::optional<double> promedio;
    std::optional<double> mayor;
};

ResumenCambio ResumirCambio(const BandasAnteriores& antes, const ListaBandas& despues);
// The list is gone: every band changed, nothing to compare.
ResumenCambio ResumenBorrado(const BandasAnteriores& antes);

// One record of the history.
struct RegistroHistorial {
    QString codigo; // list code, formatted to 4 characters
    QString accion; // AccionHistorial
    QDateTime momento;
    QString usuario;
    QString maquina;
    bool existia = false; // the list was stored (a header row) before the change
    ResumenCambio resumen;
};

// A record for the session of `ctx`: now by the workstation's clock, its user and workstation.
RegistroHistorial RegistroDeSesion(Contexto& ctx, const QString& codigo, const QString& accion,
                                   bool existia, const ResumenCambio& resumen);

// The moment as Momento keeps it.
QString TextoMomento(const QDateTime& momento);
QDateTime LeerMomento(const QString& texto);

// A date as a clerk gives it for "prices on that date": "dd/mm/aaaa" (the start of that day) or
// "dd/mm/aaaa hh:mm". Nothing when the text is not such a date.
std::optional<QDateTime> LeerFechaVigencia(const QString& texto);

// The statements (the family's SQL Server text) that record the list as it is stored now: the
// header row copied from V_TA_TAREAS (or a row saying there was none) and every band copied from
// PORTEZONAENCO by the engine. Literals have every apostrophe doubled.
QStringList SentenciasRegistro(const RegistroHistorial& registro);

// Runs SentenciasRegistro on the session's connection, inside the transaction the caller has
// opened, before the change touches the list, then prunes the list's history as the site
// settings ask. Raises ExcepcionVq as the connection does.
void RegistrarVersion(DB_Dll& db, const RegistroHistorial& registro);

// Pruning of old versions, by site settings (0, the default: keep every version):
// HISTORIAL_VERSIONES keeps that many recorded versions per list, HISTORIAL_MESES the versions
// replaced within that many months before the change being recorded.
struct PodaHistorial {
    int versiones = 0;
    int meses = 0;
};
PodaHistorial PodaDelSitio();
// The statements that remove, with their bands, the versions of list `codigo` whose Id is
// `hastaId` or less, or that were replaced before `antesDe` (either may be absent).
QStringList SentenciasPoda(const QString& codigo, std::optional<qint64> hastaId,
                           const std::optional<QDateTime>& antesDe);

// A recorded version, as the history lists it.
struct VersionHistorial {
    qint64 id = 0;
    QString accion;
    QDateTime momento; // the moment it was replaced
    QString usuario;
    QString maquina;
    bool existia = false;
    qint64 bandas = 0;
    qint64 cambiadas = 0;
    std::optional<double> promedio;
    std::optional<double> mayor;
    QString descripcion;
};

// The header columns of a list as V_TA_TAREAS has them, the code aside ("Descripcion, TasaIVA,
// ..."), as the history's tables repeat them.
QString ColumnasCabeceraHistorial();

// The statement that reads the header of recorded version `id` in the columns of V_TA_TAREAS.
QString SentenciaCabeceraVersion(qint64 id);

// The statement that lists the versions of list `codigo` (formatted), newest first.
QString SentenciaVersiones(const QString& codigo);
std::vector<VersionHistorial> LeerVersiones(DB_Dll& db, const QString& codigo);

// The recorded version in force at `fecha` among `versiones` (newest first): the oldest one
// replaced after `fecha`. Nothing when the list as stored now was already in force then.
std::optional<VersionHistorial> VersionVigenteEn(const std::vector<VersionHistorial>& versiones,
                                                 const QDateTime& fecha);

#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Contexto;
class DB_Dll;
class Operador;
class Replicacion;
struct ListaBandas;
struct RegistroHistorial;

// The yearly rise: many lists raised (or lowered) at once by a whole percentage, with the rule of
// "Aumentar % Valor" (AumentarImporte) applied to both amounts of every band. Either now (each
// list in a transaction of its own, the version it replaces recorded in the history as AUMENTO,
// then replicated as a save replicates it) or as a pending version of each list for a later
// moment (ListasProgramadas), which is applied, recorded and replicated on its date as any other.
//
// First a preview reads every chosen list and tells, without writing anything, how many bands it
// has and how much its amounts would change; then the rise re-reads each list under its lock and
// raises what is there at that moment (a list changed meanwhile is raised as it is now, and said).

// Which lists: every list, a range of codes (both ends included; codes that are numbers compare
// as numbers, "9" before "10"), or the lists that have bands of one unit of measure.
struct CriterioAumento {
    enum class Tipo { Todas, Rango, Unidad };
    Tipo tipo = Tipo::Todas;
    QString desde, hasta; // Rango
    QString unidad;       // Unidad
};

// True when list code `codigo` lies between `desde` and `hasta` (either empty: no bound).
bool CodigoEnRango(const QString& codigo, const QString& desde, const QString& hasta);

// A chosen list, as its header says.
struct ListaElegida {
    QString codigo; // formatted to 4 characters
    QString descripcion;
    bool reservada = false; // not enabled for sales: a save would refuse it, so does the rise
};

// The statement that reads the lists' headers (code, description, HabilitarPara) for
// `criterio`: every list, or those with a band of its unit (a range is chosen after reading).
QString SentenciaListasAumento(const CriterioAumento& criterio);
// The lists of `criterio`, in code order. Raises ExcepcionVq as the connection does.
std::vector<ListaElegida> ListasElegidas(DB_Dll& db, const CriterioAumento& criterio);
// The units of measure the stored bands use, in order.
QStringList UnidadesDeBandas(DB_Dll& db);

// The bands of `bandas` with both amounts raised by `porcentaje`; nothing else changes.
ListaBandas AumentarBandas(const ListaBandas& bandas, qint16 porcentaje);

// The percentage as the clerk types it, in the workstation's regional form: a whole number other
// than 0 within ±32.767 (the rise of "Aumentar % Valor" is whole). Nothing, and the reason in
// `motivo`, when it is empty, not a number, not whole or out of range: it is never guessed.
std::optional<qint16> LeerPorcentajeAumento(const QString& texto, QString* motivo);

// The statement that keeps a pending version of list `codigo` (formatted) from `vigencia`, with
// `bandas` bands, scheduled by `quien` (moment, user, workstation), whose header is copied from the
// list as stored or, when `base` is not 0, from pending version `base`.
QString SentenciaProgramarAumento(const RegistroHistorial& quien, const QString& codigo,
                                  const QDateTime& vigencia, qint64 bandas, qint64 base);

// One list in the preview.
struct PrevisionLista {
    ListaElegida lista;
    qint64 bandas = 0;
    std::optional<double> promedio; // change in percent over the bands whose amount is not 0
    std::optional<double> mayor;    // the change of largest size, with its sign
    QByteArray huella;              // digest of the bands read (to tell a later change)
    QString nota;                   // why it will not be raised, or what it is raised from
    bool seAumenta = false;
};

struct VistaPreviaAumento {
    std::vector<PrevisionLista> listas;
    bool cancelada = false; // the clerk cancelled the reading: the preview is incomplete
};

// Reads every list of `listas` (for `vigencia`: the version that would be in force just then,
// a pending one due by that moment or else the list as stored) and sums up the change, through
// the operator's progress display, which can cancel between lists. Writes nothing. Raises
// ExcepcionVq when the database cannot be read.
VistaPreviaAumento PreverAumento(Contexto& ctx, const std::vector<ListaElegida>& listas,
                                 qint16 porcentaje, const std::optional<QDateTime>& vigencia);

struct ResultadoAumento {
    int hechas = 0;      // lists raised (or scheduled)
    QStringList codigos; // their codes, formatted
    int sinCambios = 0;  // lists left alone (no bands, reserved code)
    int sinHacer = 0;    // lists not reached because the clerk cancelled
    bool cancelada = false;
    bool programada = false; // pending versions were written, not the lists
    QStringList fallas;      // one line per list that failed, with the reason
    QStringList cambiadas;   // lists that changed after the preview (raised as they were then)
    QString resumen() const;
};

// Raises the lists of the preview that are to be raised: now (no `vigencia`) or as pending
// versions from `vigencia`. One transaction per list; a list that fails is rolled back whole and
// reported, and the others go on. The operator's progress display tells each list and can cancel
// between lists (the lists done stay done).
ResultadoAumento AplicarAumento(Contexto& ctx, Replicacion* replicacion,
                                const std::vector<PrevisionLista>& listas, qint16 porcentaje,
                                const std::optional<QDateTime>& vigencia);

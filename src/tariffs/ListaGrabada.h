#pragma once
#include <QByteArray>
#include <QSet>
#include <QString>

class Conexion;
class Recordset;

// A list as it is stored, for the save's checks: two clerks may open the same list, and neither
// may undo the other's work without being told.
//
// The window remembers a digest of what it loaded (the header row and every band); the save
// takes the list's lock inside its own transaction, reads the list again and compares. Nothing
// is added to the family's tables.

// Digest of the current row of `cabecera` (the list's header row, as the code validation reads
// it), or of "no header row" when the recordset has no current row.
QByteArray HuellaCabecera(const Recordset& cabecera);
// Digest of every row of `bandas` (the result of SentenciaBandas), whatever their order; the
// recordset is left on its first row.
QByteArray HuellaBandas(Recordset& bandas);
// The two together: the digest of the list.
QByteArray HuellaLista(const QByteArray& cabecera, const QByteArray& bandas);
// The digest of a list that is not stored at all (no header row, no band).
QByteArray HuellaListaAusente();

// Destination codes (formatted to 4 characters, upper case) of every row of `bandas`; the
// recordset is left on its first row.
QSet<QString> DestinosDeBandas(Recordset& bandas);

// Takes, inside the write transaction already open on `cn`, the lock that keeps two saves of
// list `codigo` (formatted) from interleaving: on PostgreSQL the header row (SELECT ... FOR
// UPDATE) and then the band table against other writers (so a delete sees every band another
// transaction wrote before it); on SQL Server an update lock on the header row and its key
// range; on SQLite the transaction already holds the database's write lock. While another session
// holds the lock the connection's waiting hooks are called, and the person can give up; giving up
// raises ExcepcionVq with Conexion::DescripcionEsperaAbandonada.
void BloquearLista(Conexion& cn, const QString& codigo);

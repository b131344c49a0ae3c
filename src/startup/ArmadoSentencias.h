#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Contexto;

// One column of the statement being built: its name and its value already written as a SQL
// literal.
struct CampoSentencia {
    QString columna;
    QString literal;
};

// The columns collected for the next statement (the family's ListaCampos).
using ListaCampos = QList<CampoSentencia>;

// Adds a column to `lista` (`Nueva` starts the list again with it). The value becomes the
// literal "Null" when it reads "NULL" in any case; otherwise SQLValue(Valor, Delimitador):
// "'" gives a quoted text with every apostrophe inside doubled, "@" a numeric literal. With any
// other delimiter the value goes into the statement as it is, so its apostrophes are removed.
void AgregarCampo(ListaCampos& lista, const QString& Campo, const QString& Valor,
                  const QString& Delimitador, bool Nueva);

// Builds the INSERT (EsUpdate false) or the UPDATE of `Tabla` from `lista`, appends it to
// `Script` followed by one blank entry and, unless `Conservar`, empties `lista`. For an UPDATE a
// condition without "WHERE" (any case) becomes " WHERE " + condition, in `Condicion` itself.
void ArmarSentencia(ListaCampos& lista, QStringList& Script, const QString& Tabla, bool EsUpdate,
                    QString& Condicion, bool Conservar);

// Runs the non-blank entries of `Script` as one transaction on the main session. `SqlEnviado`
// receives the batch sent. On failure: `Fallo` is set, `NumeroError` is the native number of the
// first error, `Mensaje` lists "número : descripción" lines, the transaction is rolled back, the
// failure is written to AUX_ERR and, when `Mostrar`, the message is shown ("Aviso al Operador!").
// A duplicate key (2627) with `IgnorarDuplicado`, or a reference error (547) with
// `IgnorarReferencia`, still rolls back but shows nothing, and `Mensaje` is the server's
// description. Returns `NumeroError`, which only a failure changes.
long EjecutarScript(Contexto& ctx, const QStringList& Script, bool& Fallo, long& NumeroError,
                    bool IgnorarDuplicado, bool IgnorarReferencia, QString& SqlEnviado,
                    QString& Mensaje, bool Mostrar);

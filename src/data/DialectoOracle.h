#pragma once
#include <QString>
#include <vector>

// Rewrites of statements written in SQL Server syntax for a session connected to Oracle. Pure text
// functions: the caller decides that the session is an Oracle one.

// The statement in Oracle syntax. A single word gives "LENGTH" when it is LEN (any case) and is
// otherwise unchanged. Longer statements go through, in this order: TOP n (a ROWNUM limit after
// the WHERE conditions, before GROUP BY or ORDER BY), " LEN(" with up to four blanks before the
// parenthesis to " LENGTH(", brackets to double quotes, quoted day-first dates
// ('d/m/yyyy', 'dd/mm/yy') to TO_DATE('dd/mm/yyyy','DD/MM/YYYY'), Charindex to InStr,
// CONVERT(NVARCHAR, to TO_CHAR( and CONVERT(INT, to TO_NUMBER(, "= ''" and "=''" from the first
// "WHERE " on to " IS NULL ", style 103 inside TO_CHAR( to 'DD/MM/YYYY', SUBSTRING( to SUBSTR(
// and ISNULL( to NVL(. Searches ignore case.
QString ORACLE_Dicc(const QString& sentencia);

// The rewrite of the shared SQLDialecto for an Oracle session: a single word LEN gives "LENGTH";
// "head top n * tail" gives head + " * " + tail + " WHERE ROWNUM <= " + n, keeping every blank.
// A statement with "top " but without "*" after it is returned unchanged (outside what the
// rewrite supports).
QString SQLDialectoOracle(const QString& sentencia);

// "" for a statement that holds "SET NOCOUNT" or "IF NOT EXIST" (any case); otherwise the
// statement.
QString DescartaSentencia(const QString& sentencia);

// One step of a script run on Oracle.
struct PasoScript {
    enum Tipo { Iniciar, Confirmar, Revertir, Ejecutar };
    Tipo tipo = Ejecutar;
    QString sentencia; // for Ejecutar: already translated by ORACLE_Dicc, never blank
};

// A script written for SQL Server cut into the steps an Oracle session runs: after dropping
// SET NOCOUNT ON/OFF, "GO" separators and carriage returns and naming the transaction commands
// SET TRANSACTION, COMMIT and ROLLBACK, every statement starts at one of the keywords
// INSERT , DELETE , UPDATE , CREATE , DROP , ALTER , SET TRANSACTION, COMMIT, ROLLBACK,
// IF NOT EXIST, IF EXIST, GRANT (trailing blanks included, any case) and runs to the next one.
// Text before the first keyword is dropped; a text without any keyword gives no step.
// Statements other than the transaction commands go through ORACLE_Dicc and DescartaSentencia;
// those left blank are dropped.
std::vector<PasoScript> PartirScriptOracle(const QString& script);

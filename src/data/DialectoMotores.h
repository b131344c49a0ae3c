#pragma once
#include "data/Motor.h"
#include <QString>
#include <vector>

// Statements are written once, in SQL Server syntax. Just before one reaches an engine it goes
// through TraducirSentencia: unchanged for SQL Server, ORACLE_Dicc for Oracle, and our own rewrite
// for SQLite and PostgreSQL. The rewrite reads the statement with the shared tokenizer and never
// touches string literals, comments or anything after an unclosed quote or bracket:
//
// clang-format off
//  SQL Server text                                 SQLite | PostgreSQL
//  with(nolock), WITH (NOLOCK) (any blanks, case)  removed, with the blanks before it
//  SELECT [DISTINCT] TOP n ... / TOP (n)           ... LIMIT n at the end of that SELECT (after
//                                                  its ORDER BY; inside a parenthesised
//                                                  subquery, before the closing parenthesis)
//  SELECT TOP 100 PERCENT ...                      SELECT ... (every row); other TOP n PERCENT
//                                                  and WITH TIES stay as written
//  DELETE t WHERE ... / DELETE t                   DELETE FROM t ...
//  getDate()                                       datetime('now','localtime') | LOCALTIMESTAMP(0)
//  CHARINDEX(a,b)                                  instr(b,a) | strpos(b,a); the three-argument
//                                                  form stays as written
//  LEN(x)                                          length(rtrim(x))
//  ISNULL(                                         ifnull( | coalesce(
//  CONVERT(NVARCHAR,x,103)                         strftime('%d/%m/%Y',x) | to_char(x,'DD/MM/YYYY')
//                                                  (also styles 101, 104, 105, 108, 111, 112, 120)
//  CONVERT(NVARCHAR,x), CONVERT(VARCHAR(n),x)      CAST(x AS TEXT) | CAST(x AS NVARCHAR), the
//                                                  schema's case-insensitive text domain
//  CONVERT(INT,x)                                  CAST(x AS INTEGER) (any integer type)
//  [name], "name"                                  "name"; PostgreSQL lower-cases it, as our
//                                                  PostgreSQL schema uses unquoted names
//  dbo.t, [db].DBO.t, db.dbo.t, db..t              t
//  #d/m/yyyy# (day first, as the family writes)    'yyyy-mm-dd' (with a time: 'yyyy-mm-dd hh:mm:ss')
//  N'text'                                         'text'
//  SUBSTRING(                                      substr( (SQLite only)
//  BEGIN TRAN[SACTION], COMMIT [TRAN[SACTION]],    BEGIN TRANSACTION, COMMIT TRANSACTION,
//  ROLLBACK [TRAN[SACTION]] as the whole statement ROLLBACK TRANSACTION
// clang-format on
//
// Not handled: "+" between texts (SQL Server's concatenation), quoted dates ('01/02/2020' stays a
// text), TOP inside a UNION, procedural batches (IF, WHILE, DECLARE). Inside parentheses nested
// more than 64 levels deep, nothing is rewritten.
QString TraducirSentencia(const QString& sentencia, Motor motor);

// A SQL Server script cut into the statements SQLite and PostgreSQL run one at a time. Cuts fall
// at "GO" lines, at ";" and, outside parentheses, before each statement keyword (INSERT, UPDATE,
// DELETE, CREATE, DROP, ALTER, TRUNCATE, GRANT, REVOKE, MERGE, EXEC; SELECT after a statement that
// does not take it) since the family's scripts put one statement per line without separators.
// Transaction commands come out as their own items, "BEGIN TRANSACTION", "COMMIT TRANSACTION" and
// "ROLLBACK TRANSACTION"; "SET NOCOUNT ON/OFF" and empty items are dropped; items are trimmed and
// carry no ";". Literals and comments are never cut; the body of CREATE PROCEDURE, FUNCTION or
// TRIGGER runs to the next "GO" line. The items are not translated: the caller passes each one
// through TraducirSentencia.
std::vector<QString> PartirScript(const QString& script);

// SQLite takes a comparison's collation from its column operand; a function result (LTRIM(...))
// compared with a literal would compare bytes. Writing " COLLATE <nombre>" after every closed
// string literal makes every comparison with a literal follow the family's rules. Literals right
// after AS (aliases) or already followed by COLLATE are left alone.
QString ConIntercalacion(const QString& sentencia, QLatin1String nombre);

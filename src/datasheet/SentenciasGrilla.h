#pragma once
#include "datasheet/AliasSentencia.h"
#include "datasheet/BusquedaIndexada.h"
#include <QString>
#include <QtGlobal>
#include <optional>

// The statements of the paged data sheet, written from its state. Pure text functions: none of
// them touches a database.
//
// On SQL Server and Oracle sessions the sheet speaks the family's own texts: a page is the rows
// of TOP n ... NOT IN (SELECT TOP s key ...) (Oracle: ROWNUM) and a search is a condition with
// CONVERT(NVARCHAR, column) LIKE '%text%'. On SQLite and PostgreSQL a page is the rows whose keys
// are the page's: SELECT list FROM t WHERE key IN (SELECT key FROM t where order LIMIT n OFFSET s),
// on the same conditions and order, with the key as the last sort column so that rows that sort
// alike never move between pages; the count is COUNT(*) of the same keys. The text then goes
// through the data layer's translation as every statement does.

enum class FormaSentencias { SqlServer, Oracle, Nativa };

// What the statements are built from: the sheet's properties and private state.
struct EstadoConsulta {
    // The base statement as stored (setting it adds one blank, loading another).
    QString SQL;
    QString PrimaryKey = QStringLiteral("ID");
    qint32 PageSize = 4000;
    // 1 search the page shown, 2 search every page.
    qint16 Find = 2;
    // 1 order by one column, 2 by several.
    qint16 Order = 1;
    // 0 natural order, 1 ascending, 2 descending, 3 keep the order.
    qint16 OrdenSent = 0;
    QString OrderBy;
    QString FiltroBusqueda;
    QString ClausulaWhere;
    QString Campos;
    QString CamposSel;
    QString CamposTodos;
    QString CamposSelNombres;
    QString OrdinalSel;
    QString CamposFecha;
    qint16 FormatDate = 103;
    TablaAlias alias = TablaAlias(1);
};

// The message that refuses a statement with a blank-delimited " join " or " group by " (case
// ignored), or nothing when the sheet can page it.
std::optional<QString> RechazoSentencia(const QString& sql);

// The table named after the first " FROM " of `sql` (after the first "FROM " when `sinBlanco`),
// up to the next blank, trimmed; "" when there is none.
QString TablaDeSentencia(const QString& sql, bool sinBlanco = false);

// The select list of the page: the chosen columns, or every column, with their aliases expanded.
QString ListaSeleccion(const EstadoConsulta& e);

// The statement whose rows are counted: the base statement without its ORDER BY, narrowed by the
// search conditions.
QString SentenciaBaseCuenta(const EstadoConsulta& e);
// The row count of that statement, counted by the server.
QString SentenciaContar(const EstadoConsulta& e, FormaSentencias forma);
// Statements the server cannot wrap (a procedure call, "exec ") are counted row by row.
bool SeCuentaFilaAFila(const EstadoConsulta& e);

// The WHERE clause of the page: the base statement's own with " AND " + the search, or
// " where " + the search, or "".
QString ArmarWhere(const EstadoConsulta& e);

// The paging clause of the family's statement (SQL Server, or Oracle's ROWNUM form). `pagina` is
// the page selected (the rows before it are PageSize x pagina - PageSize). An empty PrimaryKey
// becomes "ID" and stays so.
QString ArmarPaginacion(EstadoConsulta& e, double pagina, bool oracle);

// The statement of page `pagina`: sets ClausulaWhere (ArmarWhere) and, through ArmarPaginacion, an
// empty PrimaryKey. OrderBy must already hold the page's order (ArmarOrden). A base statement
// with "exec " is returned unchanged: it is shown unpaged.
QString SentenciaPagina(EstadoConsulta& e, double pagina, FormaSentencias forma);

// Every row of the search, in the page's order, unpaged (what "Exportar todo" writes).
QString SentenciaCompleta(EstadoConsulta& e, FormaSentencias forma);

// The statement whose first row tells the fields: the base statement before its ORDER BY with
// every "SELECT" read as "SELECT TOP 1".
QString SentenciaDescubrirCampos(const QString& sql);

// The ORDER BY of the base statement, from its first " Order by" (case ignored) to its end, or "".
QString OrdenNatural(const QString& sql);

// Sets OrderBy for an ordering request (OrdenSent) on the column headed `titulo`: 3 keeps it, 0
// takes the natural order, 1 and 2 order by the column (Asc, Desc); in the several-columns mode
// the column leaves its earlier place in the list and goes to the end.
void ArmarOrden(EstadoConsulta& e, const QString& titulo);

// The condition of a search over every page.
// On one field: CONVERT(NVARCHAR, its expression) LIKE '%texto%', or for a date field
// expression = 'texto' (on SQLite and PostgreSQL the date is written yyyy-mm-dd). On every column
// ("Todos"): the same for each caption joined with " or " inside " (" and ") ", a date column only
// when the text is a date. The text is one literal whatever it holds: its apostrophes are doubled.
// A LIKE finds the text as typed: when it holds "%", "_", "!" or "\\" (or, on SQL Server, "[")
// these are escaped with "!" and the condition ends with ESCAPE '!' (PostgreSQL would otherwise
// read "\\" as its own escape character).
// With a search index (`indice`, on the native form), the condition on every column picks the
// rows through it (BusquedaIndexada.h): alone when every column of the indexed view is searched,
// else before the LIKE conditions; a date column searched, or a search the index cannot serve,
// keeps the LIKE conditions only.
QString CondicionCampo(const EstadoConsulta& e, const QString& campo, bool esFecha,
                       const QString& texto, FormaSentencias forma);
QString CondicionTodos(const EstadoConsulta& e, const QStringList& titulos,
                       const QList<bool>& sonFecha, const QString& texto, FormaSentencias forma,
                       IndiceBusqueda indice = IndiceBusqueda::Ninguno);
// Adds a condition to FiltroBusqueda, joined with " and ".
void AgregarFiltro(EstadoConsulta& e, const QString& condicion);

// Whether a search text reads as a date (day first: d/m/yyyy or d-m-yyyy, two-digit years, or
// yyyy-mm-dd, with or without a time), and the date it reads as. Dotted texts are not dates:
// account codes such as 4.1.03 are written that way.
std::optional<class QDate> LeerFecha(const QString& texto);

// The statement the data-sheet window shows, on one line: line ends become blanks, then runs of
// two, three and four blanks become one (each a single pass).
QString AplanarSentencia(const QString& sql);

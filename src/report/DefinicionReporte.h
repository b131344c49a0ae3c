#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// A report definition: our own small declarative text format (see resources/reportes/FORMATO.md),
// stored under the family's report file names ("rp_TARIFASENCO.rpt"). It says where the rows come
// from, how they are grouped, what the page header, the page footer and each group's heading show,
// and how the rows of a group are laid out: as a table of columns (with totals where wanted) or as
// a matrix (one row per value of one field, one column per value of another).
//
// Texts shown on the page are templates: "{CAMPO}" is a field of the row ("{CAMPO:formato}" with
// one of the formats below), "{NombreEmpresa}" or any other name a formula passed to the report,
// and the report's own values {Titulo}, {FechaImpresion}, {Pagina}, {Paginas}, {Texto1} to
// {Texto3}. "{{" and "}}" stand for the braces themselves.

enum class FormatoValor {
    Texto,      // the value as it is
    Codigo,     // the value without blanks around it
    Numero,     // regional number, thousands grouped, decimals only as needed (up to 4)
    Importe,    // regional number, thousands grouped, the decimals it holds: 2 to 4
    Porcentaje, // as Importe followed by " %"
    Entero,     // regional whole number, thousands grouped
    Fecha,      // dd/MM/yyyy
};

enum class Alineacion { Izquierda, Centro, Derecha };

// One piece of a template: literal text, or a value to look up and format.
struct PiezaPlantilla {
    bool esCampo = false;
    QString texto; // the literal, or the name looked up
    FormatoValor formato = FormatoValor::Texto;
};
using Plantilla = std::vector<PiezaPlantilla>;

struct ColumnaTabla {
    QString campo;
    QString titulo;
    double ancho = 25; // millimetres
    FormatoValor formato = FormatoValor::Texto;
    Alineacion alineacion = Alineacion::Izquierda;
    bool total = false;
    int linea = 0;      // of its section, for messages
    int lineaAncho = 0; // of its Ancho (0: not given)
};

struct DefinicionMatriz {
    QString campoFilas;
    QString tituloFilas;
    FormatoValor formatoFilas = FormatoValor::Numero;
    double anchoFilas = 22;
    // Optional: one mark per row, the value of this field in the last column (in column order)
    // where it is not empty.
    QString campoMarca;
    QString tituloMarca;
    double anchoMarca = 10;
    QString campoColumnas;
    // Heading of each column: one template per heading line.
    std::vector<Plantilla> tituloColumnas;
    double anchoColumnas = 19;
    QString campoValor;
    FormatoValor formatoValor = FormatoValor::Importe;
    // Lines of the section and of its widths (0: not given), for messages.
    int linea = 0, lineaAnchoFilas = 0, lineaAnchoMarca = 0, lineaAnchoColumnas = 0;
};

struct DefinicionReporte {
    QString archivo; // where it was read from
    QString titulo;
    bool horizontal = false;
    QString papel = QStringLiteral("A4");
    double margen = 10;   // millimetres
    int lineaInforme = 0; // lines of [Informe] and of its Margen (0: not given), for messages
    int lineaMargen = 0;
    QString letra;          // font family ("" = the application's)
    double tamanoLetra = 8; // points

    // Data: the table (or view) the selection formula names, and the statement that reads the
    // rows (every column of the table when empty), in the family's SQL.
    QString tabla;
    QString sentencia;
    QStringList orden; // fields ordering a table's rows inside a group (a matrix: by its rows)

    // Page header and footer: left, centre and right.
    Plantilla encabezado[3];
    Plantilla pie[3];

    // Grouping (empty: one group holding every row).
    QString campoGrupo;
    Plantilla tituloGrupo;
    std::vector<Plantilla> lineasGrupo;

    // The body: a matrix when `esMatriz`, otherwise the table columns.
    bool esMatriz = false;
    DefinicionMatriz matriz;
    std::vector<ColumnaTabla> columnas;
    // Title of the total lines of a table with totals.
    QString tituloTotal = QStringLiteral("Total");

    // The fields the grouping and the body are made of (upper case, no repeats): the data must
    // have them.
    QStringList CamposDelCuerpo() const;
    // Those, then every other name the group's and the columns' templates use; a name that is
    // not a field of the data is one of the report's values (a formula, {Titulo}, ...).
    QStringList CamposUsados() const;
};

// Reads a definition file. Raises ExcepcionVq with a Spanish description naming the file (and
// the line, for a mistake inside a file of our format) when the file is missing, is not of our
// format (a designer's binary file, for instance), or is not well formed.
DefinicionReporte LeerDefinicionReporte(const QString& ruta);

// The definition's data source (its statement, or its whole table) with every table of
// `tablas` (name in upper case -> a statement) read from that statement instead: "FROM T x" and
// "JOIN T x" become "FROM (<statement>) x" (x is T when no alias was given), and a lock hint
// after the table ("with(nolock)") goes with it. Other tables and texts are left as they are.
QString OrigenConTablas(const DefinicionReporte& definicion, const QHash<QString, QString>& tablas);

// The same from text already read (`nombre` names it in messages).
DefinicionReporte LeerDefinicionReporteTexto(const QByteArray& contenido, const QString& nombre);

// Raises the error of a mistake on line `linea` of definition `nombre`: "Error en la definición
// de informe <nombre>, línea <linea>: <detalle>."
[[noreturn]] void FallarDefinicionReporte(const QString& nombre, int linea, const QString& detalle);

// A template from its text; raises ExcepcionVq for an unclosed brace or an unknown format.
Plantilla LeerPlantilla(const QString& texto);

// The first line a definition of our format carries.
QString MarcaFormatoReporte();

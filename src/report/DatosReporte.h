#pragma once
#include "report/DefinicionReporte.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <vector>

class FuenteReporte;

// One value of a matrix: its row and column (indexes into the group's sorted keys).
struct CeldaMatriz {
    uint32_t fila = 0;
    uint32_t columna = 0;
    QVariant valor;
};

// What a report shows of one group, read from its rows. Only the fields the report uses are kept,
// so a matrix of 100,000 values takes a few megabytes.
struct GrupoReporte {
    // The group's first row: the values of the heading (by field, see DatosReporte::Campo).
    std::vector<QVariant> cabecera;

    // Matrix: sorted row keys, each row's mark, sorted column keys with the values their heading
    // shows, and the cells sorted by row and column (`inicioFila` has one entry per row plus one).
    std::vector<QVariant> filas;
    std::vector<QString> marcas;
    std::vector<QVariant> columnas;
    std::vector<std::vector<QVariant>> valoresColumna;
    std::vector<CeldaMatriz> celdas;
    std::vector<uint32_t> inicioFila;
    // Decimals each column's amounts show (DecimalesImporte of its longest), when the values
    // are amounts: one count for the whole column keeps its decimal signs aligned.
    std::vector<uint8_t> decimalesColumna;

    // Table: one entry per row holding the columns' values, and the sums of the total columns.
    std::vector<std::vector<QVariant>> registros;
    std::vector<double> totales;

    // Number of body rows (matrix rows or table rows).
    int CantidadFilas() const;
    // The cell (fila, columna), or null.
    const QVariant* Celda(int fila, int columna) const;
};

// Reads a report's rows into groups, a slice at a time.
class DatosReporte {
public:
    explicit DatosReporte(const DefinicionReporte& definicion);
    ~DatosReporte();

    // Reads up to `maximo` rows from the open source; false when no row is left (the last group
    // is then complete). Raises ExcepcionVq on an engine error.
    bool Leer(FuenteReporte& fuente, int maximo);

    const std::vector<GrupoReporte>& Grupos() const { return grupos_; }
    // Sums of the total columns over every group.
    const std::vector<double>& TotalesGenerales() const { return totalesGenerales_; }
    // Table: decimals each column's amounts show over the whole report, totals included (2 for
    // a column that is not an amount).
    const std::vector<int>& DecimalesTabla() const { return decimalesTabla_; }
    // Rows read so far.
    long long FilasLeidas() const { return filasLeidas_; }

    // Position of a field in the heading values of a group and in the column headings (-1 when
    // the report does not use it).
    int Campo(const QString& nombre) const { return campos_.indexOf(nombre.toUpper()); }
    const QStringList& Campos() const { return campos_; }

    // What is known so far, while the rows are still coming: the complete groups and, of the
    // matrix being read, what no later row can change. Its values come a column at a time (or a
    // row at a time) in sorted order, as an index gives them: every column (row) before the last
    // one seen is then whole, and shown; values in any other order show nothing of the group
    // until it ends. Null before any row.
    std::unique_ptr<DatosReporte> Instantanea() const;

private:
    struct Abierto;
    void CerrarGrupo();
    void Empezar(FuenteReporte& fuente);
    // The open group as a complete one; in part, without the row or the column being read.
    enum class Parte { Todo, SinUltimaFila, SinUltimaColumna };
    void Armar(GrupoReporte& g, Parte parte) const;

    const DefinicionReporte& d_;
    QStringList campos_;
    std::vector<GrupoReporte> grupos_;
    std::vector<double> totalesGenerales_;
    std::vector<int> decimalesTabla_;
    long long filasLeidas_ = 0;

    // While reading.
    bool empezado_ = false;
    std::vector<int> indiceCampo_; // field -> query column
    int iGrupo_ = -1, iFila_ = -1, iColumna_ = -1, iMarca_ = -1, iValor_ = -1;
    std::vector<int> iTabla_;
    std::unique_ptr<Abierto> abierto_; // the group being filled
};

// Comparison of keys as the family's database orders them: numbers by value, texts ignoring case
// and trailing blanks.
bool MenorClave(const QVariant& a, const QVariant& b);
// The key as a hash text (equal keys give equal texts).
QString TextoClave(const QVariant& v);

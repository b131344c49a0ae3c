#pragma once
#include "tariffs/LecturaPlanilla.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

// Importing a list's bands from a spreadsheet ("Importar bandas…").
//
// The sheet's layout is the one the editor's export writes and clerks keep: a row of titles, then
// one row per quantity threshold. Column A holds the thresholds ("Cant. Hasta"); column B may
// hold the A/V letter (titled "A o V", or holding only A and V); every other titled column is
// one destination, named by its 4-character code ("12", "  12"), by its business unit's
// description ("ROSARIO"), or by both as the grid heads it ("ROSARIO ... 2", "ROSARIO (2)").
// Rows above the titles (a title line) are skipped; the titles are the first row that names a
// destination. Numbers are read as the clerk types them, regional or plain.
//
// Everything that would not load as typed is listed, and then nothing is imported: a title that
// names no destination of the grid, a destination titled twice, amounts under a column without
// a title, a threshold that is not a number, is 0 or below or is repeated, amounts without a
// threshold, an amount that is not a number or is negative, a letter other than A or V, a cell
// of the titles or of the bands that the reader could not read (a boolean, a formula without its
// result, ...). A row without a letter takes the one above it ("A" for the first), as a row typed
// in the grid does. Destinations of the grid that the sheet does not carry stay empty. A cell is
// quoted in a message by its first characters only (CitaCelda).

struct ProblemaImportacion {
    enum Tipo {
        SinTitulos,
        DestinoDesconocido,
        DestinoRepetido,
        ColumnaSinTitulo,
        UmbralNoNumerico,
        UmbralNoPositivo,
        UmbralRepetido,
        ImporteSinUmbral,
        ImporteNoNumerico,
        ImporteNegativo,
        LetraInvalida,
        CeldaIlegible
    };
    Tipo tipo;
    int fila = 0;    // sheet row, from 1 (0: the whole sheet)
    int columna = 0; // sheet column, from 1 (0: the whole row)
    QString texto;   // the message, in Spanish, with its row and column
};

struct ResultadoImportacion {
    // The band rows for the grid (cells of every grid column), in ascending threshold; empty
    // when there is any problem.
    std::vector<std::vector<QString>> filas;
    std::vector<ProblemaImportacion> problemas; // in reading order, at most kMaximoProblemas
    int totalProblemas = 0;                     // all of them
    int destinos = 0;                           // destination columns found
    QStringList destinosAusentes;               // grid destinations not in the sheet (codes)
    bool conLetra = false;                      // the sheet has an A/V column

    static constexpr int kMaximoProblemas = 500;
    bool valido() const { return totalProblemas == 0; }
};

class InterpreteBandas {
public:
    // `cabeceras`: the grid's column headers (0 "Cant. Hasta", 1 "A o V", then each destination
    // as its description fitted to 50 characters, one blank and its 4-character code).
    explicit InterpreteBandas(const QStringList& cabeceras);

    // One row of the sheet (as LeerPlanilla gives them, in order).
    void Fila(int numero, const CeldasFila& celdas);
    // The same for a row given whole, column A first (empty texts are cells without anything).
    void Fila(int numero, const QStringList& celdas);
    // The result, once every row has been given.
    ResultadoImportacion Terminar();

private:
    struct Destino {
        QString codigo; // 4 characters
        QString descripcion;
        int columnaGrilla = 0;
    };
    void problema(ProblemaImportacion::Tipo tipo, int fila, int columna, const QString& texto);
    bool titulos(int numero, const CeldasFila& celdas);
    void datos(int numero, const CeldasFila& celdas);
    // The grid column of sheet column `columna` (from 0), or -1.
    int columnaGrilla(int columna) const;
    // The grid destination a title names, or -1.
    int identificar(const QString& titulo) const;
    QString nombreColumna(int columna) const; // "columna D (ROSARIO)"

    int columnasGrilla_ = 0;
    std::vector<Destino> destinos_;
    QHash<QString, int> porCodigo_;      // code (upper case) -> index into destinos_
    QHash<QString, int> porDescripcion_; // simplified upper-case description -> index
    bool conTitulos_ = false;
    bool conLetra_ = false;
    // Sheet column (from 0) -> grid column; -1 for columns without a destination.
    std::vector<int> columnas_;
    std::vector<QString> titulosColumna_;
    QSet<int> columnasAvisadas_;  // untitled columns already listed for holding data
    QHash<double, int> umbrales_; // threshold -> sheet row where it was first seen
    QString letraAnterior_ = QStringLiteral("A");
    struct FilaLeida {
        double umbral;
        std::vector<QString> celdas;
    };
    std::vector<FilaLeida> filas_;
    ResultadoImportacion r_;
};

// Reads `ruta` (LeerPlanilla) and interprets it for a grid headed by `cabeceras`. A file that
// cannot be read is given in `lectura`.
struct Importacion {
    ResultadoLectura lectura;
    ResultadoImportacion resultado;
};
Importacion ImportarPlanilla(const QString& ruta, const QStringList& cabeceras,
                             ControlLectura control = {});

#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

// The file kinds the data sheet writes: an Excel workbook, or a text file of values separated by
// ";" (UTF-8 with a byte-order mark, decimal comma), as spreadsheets in Spanish open it.
enum class FormatoExportacion { Xlsx, Csv };

// A sheet as the print preview draws it: captions, widths in twips and the cell texts.
struct HojaImpresa {
    QString titulo;
    QStringList titulos;
    QList<int> anchos;
    std::vector<QStringList> filas;
};

// Where exported files go and how they are shown to the person.
struct SalidaExportacion {
    // Folder of the exported files; "" takes the site setting CARPETA_PLANILLAS, else the
    // user's documents folder, else the program's fallback folder.
    QString carpeta;
    // Opens a written file with the desktop's program for its kind; false when there is none.
    // Unset: AbrirConProgramaPredeterminado.
    std::function<bool(const QString& ruta)> abrirArchivo;
    // Shows the print preview of a sheet and returns when it is closed. Unset: MostrarVistaPrevia.
    std::function<void(const HojaImpresa& hoja, QWidget* padre)> vistaPrevia;
};

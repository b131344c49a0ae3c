#pragma once
#include "report/DatosReporte.h"
#include "report/DefinicionReporte.h"
#include "report/DibujoReporte.h"
#include "report/FuenteReporte.h"
#include "report/MaquetaReporte.h"
#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class DB_Dll;
class QPagedPaintDevice;
class QPainter;

// One run of a report: its definition, its rows read from the database a slice at a time, its
// pages laid out once every row is in, and each page painted on demand, on any device.
//
//     TrabajoReporte trabajo(sesion, archivo, formula, valores);  // definition and statement
//     trabajo.Abrir();
//     while (trabajo.Leer(5000)) { /* let the window breathe */ }
//     trabajo.EscribirPdf(ruta);
//
// Every step raises ExcepcionVq with a Spanish description on failure.
class TrabajoReporte {
public:
    TrabajoReporte(DB_Dll& sesion, const QString& archivo, const QString& formulaSeleccion,
                   ValoresReporte valores);
    // A definition already read (tests and benchmarks).
    TrabajoReporte(DB_Dll& sesion, DefinicionReporte definicion, const QString& formulaSeleccion,
                   ValoresReporte valores);
    ~TrabajoReporte();

    // Runs the statement.
    void Abrir();
    // Reads up to `filas` rows; false once every row is read and the pages are laid out.
    // Meanwhile the first pages are laid out as soon as they are whole (PaginasVisibles).
    bool Leer(int filas);
    // Abrir and Leer to the end.
    void LeerTodo();
    bool Listo() const { return listo_; }
    long long FilasLeidas() const { return datos_.FilasLeidas(); }

    const DefinicionReporte& Definicion() const { return definicion_; }
    const FuenteReporte& Fuente() const { return *fuente_; }
    QPageLayout Disposicion() const { return maqueta_.Disposicion(); }
    int CantidadPaginas() const { return maqueta_.CantidadPaginas(); }
    // Pages that can be shown now: every page once the rows are read; before, the pages already
    // whole (their footers do not know the page count yet). 0 while none is.
    int PaginasVisibles() const;
    // Paints page `indice` (of the visible ones) on a painter already scaled to layout units.
    void PintarPagina(QPainter& pintor, int indice) const;

    // Paints pages [desde, hasta] (from 0) on a paged device, one after another; `avance`, when
    // given, hears each page and may stop the run by answering false. Returns false when stopped.
    bool Paginar(QPagedPaintDevice& dispositivo, int desde, int hasta,
                 const std::function<bool(int)>& avance = {});
    // Writes every page to a PDF file. Raises ExcepcionVq when the file cannot be written.
    void EscribirPdf(const QString& ruta, const std::function<bool(int)>& avance = {});

private:
    DefinicionReporte definicion_;
    ValoresReporte valores_;
    std::unique_ptr<FuenteReporte> fuente_;
    DatosReporte datos_;
    MaquetaReporte maqueta_;
    DibujoReporte dibujo_;
    bool listo_ = false;
    // The first pages while the rows are still coming.
    struct Anticipo;
    std::unique_ptr<Anticipo> anticipo_;
    int intentosAnticipo_ = 0;
};

// The named values of formulas such as "NombreEmpresa = 'Transportes del Sur'" (empty ones are
// skipped). Raises ExcepcionVq for a formula that is not of that form.
ValoresReporte ValoresDeFormulas(const QStringList& formulas, const QStringList& textos,
                                 const QDateTime& fecha);

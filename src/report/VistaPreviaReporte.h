#pragma once
#include <QDialog>
#include <QHash>
#include <QImage>
#include <QList>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QSpinBox;
class QTimer;
class QToolBar;
class QToolButton;
class TrabajoReporte;

// The pages of a report one below the other, as the preview shows them. Only the pages in view
// are painted (each kept as a picture while the zoom stays), so a report of hundreds of pages
// shows its first page as fast as one of a single page.
class HojasVistaPrevia : public QWidget {
    Q_OBJECT
public:
    explicit HojasVistaPrevia(QWidget* parent = nullptr);
    void AsignarTrabajo(const TrabajoReporte* trabajo);
    // Screen pixels per layout unit.
    void AsignarEscala(double escala);
    double Escala() const { return escala_; }
    // Pixels per layout unit that show the page at its real size.
    double EscalaReal() const;
    int CantidadPaginas() const;
    QRect RectPagina(int indice) const;
    // The page under the vertical position `y` (the nearest one).
    int PaginaEn(int y) const;
    QSize sizeHint() const override;

signals:
    void PaginaPintada(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QSize TamanoPagina() const;
    QImage Imagen(int indice);

    const TrabajoReporte* trabajo_ = nullptr;
    double escala_ = 0.1;
    QHash<int, QImage> imagenes_;
    QList<int> usadas_; // most recent last
};

// The report's print preview: zoom, page navigation, printing on any printer of the system and
// "Guardar PDF". The window opens at once; the rows are read in slices while it stays responsive,
// and the first page shows as soon as the pages are laid out.
class VistaPreviaReporte : public QDialog {
    Q_OBJECT
public:
    // `avisar` tells the operator about an error of the report (reading, printing, writing).
    VistaPreviaReporte(std::unique_ptr<TrabajoReporte> trabajo,
                       std::function<void(const struct ErrorVq&)> avisar,
                       QWidget* parent = nullptr);
    ~VistaPreviaReporte() override;

    // Chooses the file "Guardar PDF" writes (a save dialog unless replaced; tests replace it).
    std::function<std::optional<QString>(const QString& sugerido)> elegirArchivoPdf;

    // Adds a date box ("Fecha", holding `fecha`) and "Ver en la fecha": choosing it closes the
    // preview and calls `pedir` with the text typed.
    void OfrecerFecha(const QString& fecha, std::function<void(const QString&)> pedir);
    QLineEdit* txtFecha = nullptr;
    QAction* accionFecha = nullptr;

    bool Preparado() const;
    const TrabajoReporte& Trabajo() const { return *trabajo_; }
    HojasVistaPrevia* Hojas() const { return hojas_; }
    int PaginaActual() const;
    void IrAPagina(int indice);
    // Writes the PDF to `ruta` (what "Guardar PDF" does after the file is chosen); false when it
    // failed (the operator was told) or was cancelled.
    bool GuardarPdf(const QString& ruta);

    QAction* accionPrimera = nullptr;
    QAction* accionAnterior = nullptr;
    QAction* accionSiguiente = nullptr;
    QAction* accionUltima = nullptr;
    QAction* accionAlejar = nullptr;
    QAction* accionAcercar = nullptr;
    QAction* accionImprimir = nullptr;
    QAction* accionGuardarPdf = nullptr;
    QAction* accionCerrar = nullptr;
    QComboBox* cboZoom = nullptr;
    QSpinBox* txtPagina = nullptr;
    QLabel* lblPaginas = nullptr;
    QLabel* lblEstado = nullptr;

signals:
    // Every row is read and the pages are laid out.
    void Listo();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void reject() override;

private:
    void LeerTramo();
    void AlTerminarLectura();
    void MostrarPaginas();
    void AplicarZoom();
    void CambiarZoom(int paso);
    void ActualizarNavegacion();
    void Imprimir();
    void ElegirYGuardarPdf();
    void Ocupado(bool ocupado, const QString& texto);
    bool Avanzar(int pagina, int total);

    std::unique_ptr<TrabajoReporte> trabajo_;
    std::function<void(const ErrorVq&)> avisar_;
    QToolBar* barra_ = nullptr;
    HojasVistaPrevia* hojas_ = nullptr;
    QScrollArea* desplazamiento_ = nullptr;
    QProgressBar* progreso_ = nullptr;
    QToolButton* cmdCancelar = nullptr;
    QTimer* lectura_ = nullptr;
    bool abierto_ = false;
    bool cancelado_ = false;
    bool ocupado_ = false;
};

#include "report/TrabajoReporte.h"
#include "platform/Archivos.h"
#include "platform/ErrorVq.h"
#include "report/FormulaSeleccion.h"
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

TrabajoReporte::TrabajoReporte(DB_Dll& sesion, const QString& archivo,
                               const QString& formulaSeleccion, ValoresReporte valores)
    : TrabajoReporte(sesion, LeerDefinicionReporte(archivo), formulaSeleccion, std::move(valores)) {
}

TrabajoReporte::TrabajoReporte(DB_Dll& sesion, DefinicionReporte definicion,
                               const QString& formulaSeleccion, ValoresReporte valores)
    : definicion_(std::move(definicion)), valores_(std::move(valores)),
      fuente_(std::make_unique<FuenteReporte>(sesion, definicion_, formulaSeleccion)),
      datos_(definicion_), maqueta_(definicion_), dibujo_(definicion_, datos_, maqueta_, valores_) {
    // Measures that leave no room would print blank pages, or rows without their amounts.
    maqueta_.VerificarMedidas();
}

// The pages laid out from what was read so far, all but the last one of them being whole.
struct TrabajoReporte::Anticipo {
    std::unique_ptr<DatosReporte> datos;
    std::unique_ptr<MaquetaReporte> maqueta;
    ValoresReporte valores;
    std::unique_ptr<DibujoReporte> dibujo;
};

namespace {

// Attempts at showing the first pages before the rows are all read; past them the report waits
// for its last row (a group too large or out of order to show in parts).
constexpr int IntentosAnticipo = 12;

} // namespace

TrabajoReporte::~TrabajoReporte() = default;

int TrabajoReporte::PaginasVisibles() const {
    if (listo_) return CantidadPaginas();
    return anticipo_ ? anticipo_->maqueta->CantidadPaginas() - 1 : 0;
}

void TrabajoReporte::PintarPagina(QPainter& pintor, int indice) const {
    if (indice >= PaginasVisibles()) return;
    if (listo_)
        dibujo_.Pintar(pintor, indice);
    else
        anticipo_->dibujo->Pintar(pintor, indice);
}

void TrabajoReporte::Abrir() {
    fuente_->Abrir();
}

bool TrabajoReporte::Leer(int filas) {
    if (listo_) return false;
    if (datos_.Leer(*fuente_, filas)) {
        if (!anticipo_ && intentosAnticipo_ < IntentosAnticipo) {
            ++intentosAnticipo_;
            auto a = std::make_unique<Anticipo>();
            a->datos = datos_.Instantanea();
            if (a->datos) {
                a->maqueta = std::make_unique<MaquetaReporte>(definicion_);
                a->maqueta->Paginar(*a->datos);
                // The last page may still grow: shown only when another follows it.
                if (a->maqueta->CantidadPaginas() >= 2) {
                    a->valores = valores_;
                    a->valores.totalPorConocer = true;
                    a->dibujo = std::make_unique<DibujoReporte>(definicion_, *a->datos, *a->maqueta,
                                                                a->valores);
                    anticipo_ = std::move(a);
                }
            }
        }
        return true;
    }
    maqueta_.Paginar(datos_);
    listo_ = true;
    anticipo_.reset();
    return false;
}

void TrabajoReporte::LeerTodo() {
    Abrir();
    while (Leer(1 << 20)) {
    }
}

bool TrabajoReporte::Paginar(QPagedPaintDevice& dispositivo, int desde, int hasta,
                             const std::function<bool(int)>& avance) {
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        throw ExcepcionVq(NumeroError::FalloGeneral,
                          QStringLiteral("No se puede empezar a imprimir el informe."),
                          QStringLiteral("ImprimirReporte"));
    bool completo = true;
    for (int i = desde; i <= hasta && i < CantidadPaginas(); ++i) {
        if (avance && !avance(i)) {
            completo = false;
            break;
        }
        if (i > desde) dispositivo.newPage();
        pintor.save();
        DibujoReporte::Escalar(pintor, dispositivo);
        dibujo_.Pintar(pintor, i);
        pintor.restore();
    }
    pintor.end();
    return completo;
}

void TrabajoReporte::EscribirPdf(const QString& ruta, const std::function<bool(int)>& avance) {
    // Written beside its destination and put in place only when complete, over an absent or
    // regular file only.
    EscrituraSegura archivo(ruta);
    if (!archivo.Abrir())
        throw ExcepcionVq(NumeroError::FalloGeneral, archivo.Error(),
                          QStringLiteral("ImprimirReporte"));
    {
        QPdfWriter pdf(&archivo.Dispositivo());
        pdf.setCreator(QStringLiteral("Carga de Tarifas"));
        pdf.setTitle(definicion_.titulo);
        pdf.setResolution(1200);
        pdf.setPageLayout(Disposicion());
        if (!Paginar(pdf, 0, CantidadPaginas() - 1, avance)) {
            archivo.Descartar();
            return;
        }
    }
    if (!archivo.Confirmar())
        throw ExcepcionVq(NumeroError::FalloGeneral, archivo.Error(),
                          QStringLiteral("ImprimirReporte"));
}

ValoresReporte ValoresDeFormulas(const QStringList& formulas, const QStringList& textos,
                                 const QDateTime& fecha) {
    ValoresReporte v;
    for (const QString& f : formulas) {
        if (f.trimmed().isEmpty()) continue;
        const auto [nombre, valor] = LeerFormulaValor(f);
        v.formulas.insert(nombre.toUpper(), valor);
    }
    for (int i = 0; i < 3 && i < textos.size(); ++i)
        v.textos[i] = textos[i];
    v.fechaImpresion = fecha;
    return v;
}

// The tariff report of every list over 120,000 bands (two lists of 200 thresholds x 300
// destinations), to PDF through the report engine, against a raw baseline in the same run that
// draws the same texts at the same positions with QPainter on a QPdfWriter (the texts recorded
// beforehand from the engine's own pages). Also: the time until the preview shows its first page,
// beside one raw SELECT of the report's rows, and the growth of the resident memory of each.
// Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "report/DefinicionReporte.h"
#include "report/DibujoReporte.h"
#include "report/ReportesPorDefecto.h"
#include "report/TrabajoReporte.h"
#include "report/VistaPreviaReporte.h"
#include <QApplication>
#include <QFile>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextItem>
#include <malloc.h>

namespace {

// One text as the engine drew it: page, font, position in the painter's coordinates.
struct TextoDibujado {
    int pagina;
    QFont fuente;
    QPointF posicion;
    QString texto;
};

// A paint device of the PDF writer's size and resolution that keeps the texts drawn on it.
class GrabadorTextos : public QPagedPaintDevice {
public:
    class Motor : public QPaintEngine {
    public:
        explicit Motor(GrabadorTextos& g) : g_(g) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawRects(const QRectF*, int) override {}
        void drawLines(const QLineF*, int) override {}
        void drawTextItem(const QPointF& p, const QTextItem& t) override {
            g_.textos.push_back({g_.pagina, t.font(), p, t.text()});
        }
        Type type() const override { return QPaintEngine::User; }

    private:
        GrabadorTextos& g_;
    };

    GrabadorTextos(const QPageLayout& disposicion, int dpi)
        : QPagedPaintDevice(nullptr), motor_(*this), dpi_(dpi), disposicion_(disposicion) {}
    QPaintEngine* paintEngine() const override { return const_cast<Motor*>(&motor_); }
    bool newPage() override {
        ++pagina;
        return true;
    }
    int metric(PaintDeviceMetric m) const override {
        const QSizeF puntos = disposicion_.fullRectPoints().size();
        switch (m) {
        case PdmWidth:
            return qRound(puntos.width() * dpi_ / 72.0);
        case PdmHeight:
            return qRound(puntos.height() * dpi_ / 72.0);
        case PdmWidthMM:
            return qRound(puntos.width() * 25.4 / 72.0);
        case PdmHeightMM:
            return qRound(puntos.height() * 25.4 / 72.0);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return 1 * QPaintDevice::devicePixelRatioFScale();
        }
        return 0;
    }

    std::vector<TextoDibujado> textos;
    int pagina = 0;

private:
    Motor motor_;
    int dpi_;
    QPageLayout disposicion_;
};

// The baseline: the recorded texts drawn straight onto a PDF writer, page by page.
void EscribirCrudo(const std::vector<TextoDibujado>& textos, const QPageLayout& disposicion,
                   const QString& ruta) {
    QPdfWriter pdf(ruta);
    pdf.setResolution(1200);
    pdf.setPageLayout(disposicion);
    QPainter p(&pdf);
    DibujoReporte::Escalar(p, pdf);
    int pagina = 0;
    for (const TextoDibujado& t : textos) {
        while (pagina < t.pagina) {
            pdf.newPage();
            ++pagina;
        }
        if (p.font() != t.fuente) p.setFont(t.fuente);
        p.drawText(t.posicion, t.texto);
    }
}

long Memoria(const char* campo) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(campo))
            return linea.mid(int(strlen(campo))).trimmed().split(' ').first().toLong();
    return 0;
}
// Gives the free heap back and forgets the peak, so the next peak is that of what follows
// (Linux, glibc).
void ReiniciarPico() {
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
// Peak growth of the resident memory while `f` runs, in megabytes.
double CrecimientoMemoria(const std::function<void()>& f) {
    ReiniciarPico();
    const long antes = Memoria("VmRSS:");
    f();
    return (Memoria("VmHWM:") - antes) / 1024.0;
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const int veces = banco::vecesPedidas(3);
    BaseDePrueba base(false);
    if (!base.disponible()) {
        std::printf("reporte: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    banco::poblar(base);
    OperadorQt operador;
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    Contexto ctx(operador, entorno);
    if (!banco::abrirSesion(ctx, base)) return 1;
    DB_Dll& sesion = ctx.Principal();
    const DefinicionReporte definicion = LeerDefinicionReporteTexto(
        DefinicionIncluida(QStringLiteral("rp_TARIFASENCO")), QStringLiteral("rp_TARIFASENCO.rpt"));
    const ValoresReporte valores = ValoresDeFormulas(
        {QStringLiteral("NombreEmpresa = 'TRANSPORTES DEL SUR S.A.'")}, {}, entorno.ahora);
    QTemporaryDir salida;
    const QString pdfMotor = salida.filePath(QStringLiteral("motor.pdf"));
    const QString pdfCrudo = salida.filePath(QStringLiteral("crudo.pdf"));

    // The texts of every page, recorded once from the engine (not timed).
    TrabajoReporte muestra(sesion, definicion, QString(), valores);
    muestra.LeerTodo();
    const int paginas = muestra.CantidadPaginas();
    GrabadorTextos grabador(muestra.Disposicion(), 1200);
    muestra.Paginar(grabador, 0, paginas - 1);
    const std::vector<TextoDibujado> textos = std::move(grabador.textos);
    const QString sentencia = muestra.Fuente().Sentencia();
    std::printf("reporte (%s): %lld bandas, %d páginas, %zu textos\n", qPrintable(base.motor()),
                muestra.FilasLeidas(), paginas, textos.size());

    if (qEnvironmentVariableIsSet("VQ_BANCO_DETALLE")) {
        std::printf("sentencia: %s\n", qPrintable(sentencia));
        for (bool preparada : {false, true}) {
            QElapsedTimer c;
            c.start();
            QSqlQuery q(sesion.gCnn().bd());
            q.setForwardOnly(true);
            if (preparada) {
                q.prepare(sentencia);
                q.exec();
            } else {
                q.exec(sentencia);
            }
            const double exec = c.nsecsElapsed() / 1e9;
            q.next();
            std::printf("primera fila %s: exec %.3f, next %.3f\n",
                        preparada ? "preparada" : "directa", exec, c.nsecsElapsed() / 1e9);
        }
        QElapsedTimer r;
        r.start();
        TrabajoReporte t(sesion, definicion, QString(), valores);
        t.Abrir();
        const double abrir = r.nsecsElapsed() / 1e9;
        while (t.Leer(1 << 20)) {
        }
        const double leer = r.nsecsElapsed() / 1e9;
        t.EscribirPdf(pdfMotor);
        std::printf("detalle: abrir %.3f, leer y armar %.3f, pdf %.3f\n", abrir, leer - abrir,
                    r.nsecsElapsed() / 1e9 - leer);
    }
    double memoriaMotor = 0;
    double memoriaCrudo = 0;
    const double motor = banco::medir(veces, [&] {
        memoriaMotor = CrecimientoMemoria([&] {
            TrabajoReporte t(sesion, definicion, QString(), valores);
            t.LeerTodo();
            t.EscribirPdf(pdfMotor);
        });
    });
    const double crudo = banco::medir(veces, [&] {
        memoriaCrudo =
            CrecimientoMemoria([&] { EscribirCrudo(textos, muestra.Disposicion(), pdfCrudo); });
    });
    banco::informar("PDF del motor (lectura, armado y dibujo)", motor);
    banco::informar("base: los mismos textos con QPainter en QPdfWriter", crudo);
    std::printf("  %-58s %9.2f x  (tope 1.5)\n", "motor / base", motor / crudo);
    std::printf("  %-58s %9.1f MB\n", "memoria del motor (pico sobre el inicio)", memoriaMotor);
    std::printf("  %-58s %9.1f MB\n", "memoria de la base (pico sobre el inicio)", memoriaCrudo);
    std::printf("  %-58s %9.1f / %.1f KB\n", "tamaño del PDF: motor / base",
                QFileInfo(pdfMotor).size() / 1024.0, QFileInfo(pdfCrudo).size() / 1024.0);

    // The preview: from its creation to its first page on the screen.
    const double lectura = banco::medir(veces, [&] {
        QSqlQuery q(sesion.gCnn().bd());
        q.setForwardOnly(true);
        q.exec(sentencia);
        const int columnas = q.record().count();
        while (q.next())
            for (int i = 0; i < columnas; ++i)
                (void)q.value(i);
    });
    const double primera = banco::medir(veces, [&] {
        auto trabajo = std::make_unique<TrabajoReporte>(sesion, definicion, QString(), valores);
        VistaPreviaReporte vista(std::move(trabajo), [](const ErrorVq& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.descripcion));
        });
        QSignalSpy pintada(vista.Hojas(), &HojasVistaPrevia::PaginaPintada);
        vista.show();
        while (pintada.isEmpty())
            if (!pintada.wait(30000)) break;
    });
    banco::informar("vista previa: hasta la primera página en pantalla", primera);
    banco::informar("base: un SELECT crudo de las filas del reporte", lectura);
    std::printf("  %-58s %9.2f x\n", "primera página / SELECT crudo", primera / lectura);
    return 0;
}

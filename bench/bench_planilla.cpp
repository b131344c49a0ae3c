// The data sheet over VT_TARIFASENCO with 1,000,000 band rows, pages of 2000: window to first
// page shown (and to the count), a jump to the middle page and to the last, a search over every
// page on a text column, and the memory it takes; beside one raw query returning the same 2000
// rows through the same driver and the family's way (every row read to count them, TOP ... NOT IN
// pages translated as written). Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoPlanillaBanco.h"
#include "data/DialectoMotores.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/frmPlanillaDatos.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace {

const QString kSentencia = QStringLiteral(
    "SELECT * FROM VT_TARIFASENCO ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA");
constexpr int kPagina = 2000;
constexpr int kFilas = banco::kListas * banco::kDestinos * banco::kUmbralesPlanilla;

QString crudaDePagina(int pagina) {
    return kSentencia +
           QStringLiteral(" LIMIT %1 OFFSET %2").arg(kPagina).arg((pagina - 1) * kPagina);
}

struct Tiempos {
    double primera = 0;
    double cuenta = 0;
    bool antesDeLaCuenta = false;
};

// Opens the data-sheet window as "PLANILLA" does and waits for its first page and its count.
Tiempos abrir(Contexto& ctx, std::unique_ptr<frmPlanillaDatos>& ventana,
              VqDbGridUDB::ModoSentencias modo) {
    Tiempos t;
    ventana = std::make_unique<frmPlanillaDatos>(ctx);
    ventana->SQL = kSentencia;
    VqDbGridUDB& g = *ventana->VqDbGridUDB1;
    g.pModoSentencias = modo;
    int paginas = 0;
    QObject oyente;
    QObject::connect(&g, &VqDbGridUDB::PaginaCargada, &oyente, [&paginas](qint32&) { ++paginas; });
    QElapsedTimer reloj;
    reloj.start();
    ventana->resize(1280, 800);
    ventana->show();
    ventana->Form_Load();
    banco::esperarHasta([&] { return paginas > 0; });
    t.primera = reloj.nsecsElapsed() / 1e9;
    t.antesDeLaCuenta = g.TotalRegistros() == 0;
    banco::esperarHasta([&] { return g.TotalRegistros() != 0; });
    t.cuenta = reloj.nsecsElapsed() / 1e9;
    banco::esperarHasta([&] { return !g.Cargando(); });
    return t;
}

// Selects a page and waits until it is shown.
double irA(VqDbGridUDB& g, int pagina) {
    int cargadas = 0;
    QObject oyente;
    QObject::connect(&g, &VqDbGridUDB::PaginaCargada, &oyente,
                     [&cargadas](qint32&) { ++cargadas; });
    QElapsedTimer reloj;
    reloj.start();
    g.cboPagSelect->setCurrentIndex(pagina - 1);
    banco::esperarHasta([&] { return cargadas > 0 && !g.Cargando(); });
    return reloj.nsecsElapsed() / 1e9;
}

// A search of every column ("Todos") from the whole sheet, through the search index or by the
// plain LIKE: seconds to its first page and to its count, and the rows it found.
struct Busqueda {
    double primera = 0;
    double cuenta = 0;
    int filas = 0;
    bool porIndice = false;
};

Busqueda buscarTodos(VqDbGridUDB& g, const QString& texto, bool indice) {
    g.Accion(QStringLiteral("ACTUALIZAR"))->trigger();
    banco::esperarHasta([&] { return !g.Cargando(); });
    g.pUsarIndiceBusqueda = indice;
    int cargadas = 0;
    QObject oyente;
    QObject::connect(&g, &VqDbGridUDB::PaginaCargada, &oyente,
                     [&cargadas](qint32&) { ++cargadas; });
    g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("Todos")));
    g.txtBuscar->setText(texto);
    Busqueda b;
    QElapsedTimer reloj;
    reloj.start();
    g.Buscar();
    banco::esperarHasta([&] { return cargadas > 0; });
    b.primera = reloj.nsecsElapsed() / 1e9;
    banco::esperarHasta([&] { return !g.Cargando(); });
    b.cuenta = reloj.nsecsElapsed() / 1e9;
    b.filas = g.TotalRegistros();
    b.porIndice =
        g.FiltroBusqueda().contains(QLatin1String("ta_busqueda_tarifas"), Qt::CaseInsensitive);
    return b;
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(3);
    BaseDePrueba base(false);
    if (!base.disponible()) {
        std::printf("planilla: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    QElapsedTimer preparacion;
    preparacion.start();
    banco::poblarPlanilla(base);
    OperadorQt operador;
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    Contexto ctx(operador, entorno);
    if (!banco::abrirSesion(ctx, base)) return 1;
    QSqlDatabase cruda = base.directa();
    std::printf("Planilla de %d bandas, paginas de %d (%s; datos generados en %.1f s)\n", kFilas,
                kPagina, qPrintable(base.motor()), preparacion.nsecsElapsed() / 1e9);
    const int ultima = (kFilas + kPagina - 1) / kPagina;
    const int medio = ultima / 2;

    // Baselines: the same 2000 rows by one raw query; the family's way of counting.
    std::vector<double> crudaPrimera, crudaMedio, crudaUltima, contarTodo;
    long leidas = 0;
    for (int i = 0; i < veces; ++i) {
        crudaPrimera.push_back(
            banco::medir(1, [&] { leidas = banco::leerCrudo(cruda, crudaDePagina(1), 11); }));
        crudaMedio.push_back(
            banco::medir(1, [&] { banco::leerCrudo(cruda, crudaDePagina(medio), 11); }));
        crudaUltima.push_back(
            banco::medir(1, [&] { banco::leerCrudo(cruda, crudaDePagina(ultima), 11); }));
    }
    contarTodo.push_back(banco::medir(
        1, [&] { banco::leerCrudo(cruda, QStringLiteral("SELECT * FROM VT_TARIFASENCO"), 11); }));
    if (leidas != kPagina) {
        std::fprintf(stderr, "La consulta cruda leyó %ld filas\n", leidas);
        return 1;
    }

    // The sheet.
    const double memoriaAntes = banco::memoriaResidente();
    std::vector<double> primeras, cuentas, medios, ultimas, busquedas, busquedasCuenta;
    int antesDeLaCuenta = 0;
    QString primeraFila;
    for (int i = 0; i < veces; ++i) {
        std::unique_ptr<frmPlanillaDatos> ventana;
        const Tiempos t = abrir(ctx, ventana, VqDbGridUDB::ModoSentencias::SegunMotor);
        VqDbGridUDB& g = *ventana->VqDbGridUDB1;
        if (g.TotalRegistros() != kFilas || g.UltimaPagina() != ultima) {
            std::fprintf(stderr, "La planilla contó %d filas, %d páginas\n", g.TotalRegistros(),
                         g.UltimaPagina());
            return 1;
        }
        primeras.push_back(t.primera);
        cuentas.push_back(t.cuenta);
        antesDeLaCuenta += t.antesDeLaCuenta;
        medios.push_back(irA(g, medio));
        primeraFila = g.MsFlexGrid->TextMatrix(1, 0);
        ultimas.push_back(irA(g, ultima));
        irA(g, 1);
        // A search over every page on the destination's name, from the first page: about 1% of
        // the rows.
        int cargadas = 0;
        QObject oyente;
        QObject::connect(&g, &VqDbGridUDB::PaginaCargada, &oyente,
                         [&cargadas](qint32&) { ++cargadas; });
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("DESTINO")));
        g.txtBuscar->setText(QStringLiteral("NEGOCIO 57"));
        QElapsedTimer reloj;
        reloj.start();
        g.Buscar();
        banco::esperarHasta([&] { return cargadas > 0; });
        busquedas.push_back(reloj.nsecsElapsed() / 1e9);
        banco::esperarHasta([&] { return !g.Cargando(); });
        busquedasCuenta.push_back(reloj.nsecsElapsed() / 1e9);
        if (g.TotalRegistros() != kFilas / banco::kDestinos) {
            std::fprintf(stderr, "La búsqueda halló %d filas\n", g.TotalRegistros());
            return 1;
        }
    }
    const double memoria = banco::memoriaResidente() - memoriaAntes;
    if (primeraFila != QString::number((medio - 1) * kPagina + 1)) {
        std::fprintf(stderr, "La página del medio empieza en la fila %s\n",
                     qPrintable(primeraFila));
        return 1;
    }

    // Every column ("Todos"): a text on 1% of the rows and one on 22% (lists 1 and 10 to 19),
    // through the search index; the first beside the plain LIKE, which reads every row.
    struct TextoBuscado {
        const char* texto;
        int filas;
    };
    const TextoBuscado buscados[] = {{"negocio 57", kFilas / banco::kDestinos},
                                     {"NUMERO 1", kFilas / banco::kListas * 11}};
    std::vector<std::vector<double>> todosPrimera(2), todosCuenta(2);
    Busqueda todosSinIndice;
    {
        std::unique_ptr<frmPlanillaDatos> ventana;
        abrir(ctx, ventana, VqDbGridUDB::ModoSentencias::SegunMotor);
        VqDbGridUDB& g = *ventana->VqDbGridUDB1;
        for (int i = 0; i < veces; ++i)
            for (size_t t = 0; t < 2; ++t) {
                const Busqueda b = buscarTodos(g, QString::fromUtf8(buscados[t].texto), true);
                if (b.filas != buscados[t].filas || !b.porIndice) {
                    std::fprintf(stderr,
                                 "La búsqueda de «%s» en todas las columnas halló %d filas%s\n",
                                 buscados[t].texto, b.filas,
                                 b.porIndice ? "" : " sin el índice de búsqueda");
                    return 1;
                }
                todosPrimera[t].push_back(b.primera);
                todosCuenta[t].push_back(b.cuenta);
            }
        // On PostgreSQL the plain count of every column outlasts the session's statement time
        // limit on a loaded machine (80 s measured by hand), and its error dialog would wait.
        if (!base.esPostgres())
            todosSinIndice = buscarTodos(g, QString::fromUtf8(buscados[0].texto), false);
        if (!base.esPostgres() && todosSinIndice.filas != buscados[0].filas) {
            std::fprintf(stderr, "La búsqueda sin índice halló %d filas\n", todosSinIndice.filas);
            return 1;
        }
    }

    // The family's statements (TOP ... NOT IN, translated as written) on the same sheet.
    std::vector<double> familiaMedio, familiaUltima;
    {
        std::unique_ptr<frmPlanillaDatos> ventana;
        abrir(ctx, ventana, VqDbGridUDB::ModoSentencias::Familia);
        familiaMedio.push_back(irA(*ventana->VqDbGridUDB1, medio));
        familiaUltima.push_back(irA(*ventana->VqDbGridUDB1, ultima));
    }

    const double rPrimera = mediana(crudaPrimera), rMedio = mediana(crudaMedio),
                 rUltima = mediana(crudaUltima);
    banco::informar("consulta cruda: pagina 1 (LIMIT 2000, mismo driver)", rPrimera);
    banco::informar("consulta cruda: pagina del medio", rMedio);
    banco::informar("consulta cruda: ultima pagina", rUltima);
    banco::informar("a la manera de la familia: leer todas las filas para contarlas",
                    contarTodo[0]);
    banco::informar("a la manera de la familia: pagina del medio (TOP ... NOT IN)",
                    familiaMedio[0]);
    banco::informar("a la manera de la familia: ultima pagina (TOP ... NOT IN)", familiaUltima[0]);
    banco::informar("planilla: ventana hasta la primera pagina", mediana(primeras));
    banco::informar("planilla: ventana hasta la cuenta de filas", mediana(cuentas));
    banco::informar("planilla: pagina del medio", mediana(medios));
    banco::informar("planilla: ultima pagina", mediana(ultimas));
    banco::informar("planilla: busqueda en todas las paginas, primera pagina", mediana(busquedas));
    banco::informar("planilla: busqueda en todas las paginas, con su cuenta",
                    mediana(busquedasCuenta));
    if (!base.esPostgres()) {
        banco::informar("planilla: Todos con LIKE (sin indice), primera pagina",
                        todosSinIndice.primera);
        banco::informar("planilla: Todos con LIKE (sin indice), con su cuenta",
                        todosSinIndice.cuenta);
    }
    for (size_t t = 0; t < 2; ++t) {
        const QByteArray que = QByteArray("planilla: Todos por el indice, \"") + buscados[t].texto +
                               "\" (" + QByteArray::number(buscados[t].filas) + " filas), ";
        banco::informar((que + "primera pagina").constData(), mediana(todosPrimera[t]));
        banco::informar((que + "con su cuenta").constData(), mediana(todosCuenta[t]));
    }
    std::printf("  Todos por el indice, primera pagina:       %6.2f s (tope 0.5)\n",
                std::max(mediana(todosPrimera[0]), mediana(todosPrimera[1])));
    std::printf("  Todos por el indice, cuenta:               %6.2f s (tope 2)\n",
                std::max(mediana(todosCuenta[0]), mediana(todosCuenta[1])));
    if (!base.esPostgres())
        std::printf("  razon Todos por el indice / con LIKE, cuenta: %6.3f\n",
                    mediana(todosCuenta[0]) / todosSinIndice.cuenta);
    std::printf("  primera pagina antes de terminar la cuenta: %d de %d veces\n", antesDeLaCuenta,
                veces);
    std::printf("  razon pagina del medio / consulta cruda:   %6.2f  (tope 2)\n",
                mediana(medios) / rMedio);
    std::printf("  razon ultima pagina / consulta cruda:      %6.2f  (tope 2)\n",
                mediana(ultimas) / rUltima);
    std::printf("  razon primera pagina / consulta cruda:     %6.2f\n",
                mediana(primeras) / rPrimera);
    std::printf("  razon familia / planilla, pagina del medio: %6.2f\n",
                familiaMedio[0] / mediana(medios));
    std::printf("  memoria residente ganada: %.1f MB (tope 50)\n", memoria);
    return 0;
}

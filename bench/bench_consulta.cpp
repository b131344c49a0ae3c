// Loading a lookup list of 100,000 rows (code, description, amount) into the lookup window,
// against one raw SELECT of the same rows through the same Qt driver; then positioning the list
// on a typed prefix. Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include <QApplication>
#include <QComboBox>
#include <QTreeView>

namespace {

constexpr int kFilas = 100000;
// The raw statement limits with LIMIT and the window's statement with TOP. Both ask for the same
// 100,000 rows ordered by code.
const QString kSentenciaCruda = QStringLiteral(
    "SELECT Codigo, Descripcion, Importe FROM BANCO_CONSULTA ORDER BY Codigo LIMIT 100000");
const QString kSentencia = QStringLiteral(
    "SELECT TOP 100000 Codigo, Descripcion, Importe FROM BANCO_CONSULTA ORDER BY Codigo");

// Creates the table and inserts 100 batches of 1,000 rows each, inside one transaction. For
// example, i = 5 gives ('C000005', 'ARTICULO NUMERO 5 F', 1.25).
void poblarConsulta(BaseDePrueba& base) {
    QSqlDatabase db = base.directa();
    const bool pg = base.esPostgres();
    // The column types are chosen per engine; SQLite gets plain VARCHAR.
    banco::ejecutar(db,
                    QStringLiteral("CREATE TABLE BANCO_CONSULTA (Codigo %1 PRIMARY KEY, "
                                   "Descripcion %2, Importe NUMERIC(19,4))")
                        .arg(pg ? "vq_texto10" : "VARCHAR(10)", pg ? "vq_texto50" : "VARCHAR(50)"));
    banco::ejecutar(db, QStringLiteral("BEGIN"));
    for (int desde = 0; desde < kFilas; desde += 1000) {
        QStringList filas;
        for (int i = desde; i < desde + 1000; ++i)
            filas << QStringLiteral("('C%1', 'ARTICULO NUMERO %2 %3', %4)")
                         .arg(i, 6, 10, QLatin1Char('0'))
                         .arg(i)
                         .arg(QChar(u'A' + i % 26))
                         .arg(i * 0.25);
        banco::ejecutar(db, QStringLiteral("INSERT INTO BANCO_CONSULTA VALUES ") +
                                filas.join(QLatin1Char(',')));
    }
    banco::ejecutar(db, QStringLiteral("COMMIT"));
    if (pg) banco::ejecutar(db, QStringLiteral("ANALYZE"));
}

// Sorts a copy and takes the element at size/2, the upper middle value for an even count. It needs
// at least one value.
double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(5);
    BaseDePrueba base(false);
    if (!base.disponible()) {
        std::printf("consulta: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    poblarConsulta(base);
    OperadorQt operador;
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    Contexto ctx(operador, entorno);
    if (!banco::abrirSesion(ctx, base)) return 1;

    std::printf("Lista de consulta de %d filas (%s)\n", kFilas, qPrintable(base.motor()));
    std::vector<double> crudas, cargas, posiciones;
    long filas = 0;
    auto ventana = std::make_unique<Lib_FrmCons3>(ctx);
    ventana->SQL = kSentencia;
    ventana->resize(900, 600);
    ventana->show();
    // Each round times the raw read, the window's Cargar and the positioning once. The medians of
    // the rounds are reported.
    for (int i = 0; i < veces; ++i) {
        crudas.push_back(banco::medir(
            1, [&] { filas = banco::leerCrudo(ctx.Principal().gCnn().bd(), kSentenciaCruda, 3); }));
        cargas.push_back(banco::medir(1, [&] { ventana->Cargar(); }));
        // Typing a prefix near the end of the list positions it.
        QComboBox* caja = ventana->CajaBusqueda(1);
        // The second lambda clears the search box, so every timed positioning starts from empty
        // text.
        posiciones.push_back(banco::medir(
            1, [&] { caja->setEditText(QStringLiteral("articulo numero 99998")); },
            [&] { caja->setEditText(QString()); }));
    }
    const int mostradas = ventana->Modelo().rowCount();
    // The row selected after the last positioning must be the one with code C099998, whose
    // description begins "ARTICULO NUMERO 99998". The typed text is lower case, so this passes
    // only if the prefix match ignores case.
    const QString elegida = ventana->Modelo().Texto(
        ventana->Lista()->selectionModel()->selectedRows().value(0).row(), 0);
    // A wrong count on either side, or a wrong selected row, exits 1 before any timing is
    // reported.
    if (filas != kFilas || mostradas != kFilas || elegida != QStringLiteral("C099998")) {
        std::fprintf(stderr, "La lista no se cargó entera (%ld leídas, %d en la lista, '%s')\n",
                     filas, mostradas, qPrintable(elegida));
        return 1;
    }
    const double cruda = mediana(crudas);
    const double carga = mediana(cargas);
    banco::informar("SELECT crudo de las mismas filas (Qt, mismo driver)", cruda);
    banco::informar("ventana: Cargar() (leer, columnas, lista, anchos)", carga);
    // The 1.5 cap is only printed. It does not change the exit code.
    std::printf("  razon Cargar / SELECT crudo:           %6.2f  (tope 1.5)\n", carga / cruda);
    std::printf("  posicionar por prefijo (cerca del final): %8.2f ms\n",
                mediana(posiciones) * 1000);
    return 0;
}

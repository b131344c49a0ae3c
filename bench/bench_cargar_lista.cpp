// Opening a list of 200 quantity thresholds x 300 destinations (60,000 bands) into the editor's
// grid, against one raw SELECT of the same rows through the same Qt driver, and against reading
// the bands one query per cell. Engine from VQ_MOTOR (sqlite or pg, as the tests).
#include "ApoyoBanco.h"
#include "data/DB_Dll.h"
#include "platform/Controles.h"
#include "platform/OperadorQt.h"
#include "platform/Texto.h"
#include "tariffs/CargaLista.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QApplication>
#include <QLineEdit>

namespace {

// The raw baseline: the list's rows as one statement, read to the end, nothing else.
const QString kSentenciaCruda =
    QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida "
                   "FROM portezonaenco where idtarea = '   1' ORDER BY Cantidad");

// One query per cell, the way the grid used to be filled: the quantity summary, then for each
// row and destination column a SELECT of that one band.
long porCelda(DB_Dll& db, GrillaTarifas& g) {
    g.SetRows(1);
    Recordset resumen;
    QString sentencia = QStringLiteral(
        "SELECT IdTarea, UnidadMedida, IdUnegOrigen, Cantidad  FROM portezonaenco where (idtarea = "
        "'   1') GROUP BY IdTarea, UnidadMedida, IdUnegOrigen, Cantidad   Order by cantidad");
    db.AbrirRecordset(sentencia, resumen, nullptr, 2, 3);
    long consultas = 0;
    for (; !resumen.Eof(); resumen.MoveNext()) {
        g.AddItem();
        const int fila = g.Rows() - 1;
        const QString cantidad = TextoValor(resumen.Valor(QStringLiteral("Cantidad")));
        g.SetTextMatrix(fila, 0, cantidad);
        for (int c = 2; c < g.Cols(); ++c) {
            QString celda =
                QStringLiteral("SELECT * FROM portezonaenco where idtarea = '   1' and  "
                               "idunegdestino = '") +
                FormatoCodigo(g.TextMatrix(0, c).right(4), 4) +
                QStringLiteral("' and cantidad = ") + cantidad;
            Recordset rs;
            db.AbrirRecordset(celda, rs, nullptr, 0, 1);
            ++consultas;
            if (rs.Eof()) continue;
            const double banda = rs.Valor(QStringLiteral("Banda")).toDouble();
            const double valor = rs.Valor(QStringLiteral("Valor")).toDouble();
            g.SetTextMatrix(fila, c, TextoValor(valor != 0 ? valor : banda));
            if (banda > 0) g.SetTextMatrix(fila, 1, QStringLiteral("A"));
            if (valor > 0) g.SetTextMatrix(fila, 1, QStringLiteral("V"));
            db.CierraRecordset(rs);
        }
    }
    return consultas;
}

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(5);
    banco::Escenario escenario;
    if (const auto salida = escenario.salidaSinPreparar("cargar lista")) return *salida;
    BaseDePrueba& base = escenario.base;
    DB_Dll& db = escenario.ctx->Principal();
    FrmTarifas& ventana = *escenario.ventana;

    std::printf("Abrir una lista de %d x %d bandas (%s)\n", banco::kUmbrales, banco::kUnidades,
                qPrintable(base.motor()));
    long filas = 0;
    const double cruda =
        banco::medir(veces, [&] { filas = banco::leerCrudo(db.gCnn().bd(), kSentenciaCruda, 6); });
    const double programa = banco::medir(
        veces, [&] { escenario.abrirLista(QStringLiteral("1")); }, [&] { ventana.Inicializa(); });
    if (filas != banco::kUmbrales * banco::kUnidades ||
        ventana.MSFlexGrid1->Rows() != banco::kUmbrales + 1 ||
        ventana.MSFlexGrid1->TextMatrix(1, 2) != TextoNumero(banco::importe(1, 1))) {
        std::fprintf(stderr, "La lista no se cargó entera (%ld filas leídas, %d en la grilla)\n",
                     filas, ventana.MSFlexGrid1->Rows() - 1);
        return 1;
    }
    GrillaTarifas grilla;
    ventana.MSFlexGrid1->Modelo().Redimensionar(0, 0);
    ventana.Inicializa();
    grilla.Modelo().AsignarCabeceras([&] {
        QStringList c;
        for (int i = 0; i < ventana.MSFlexGrid1->Cols(); ++i)
            c << ventana.MSFlexGrid1->TextMatrix(0, i);
        return c;
    }());
    long consultas = 0;
    const double celda = banco::medir(1, [&] { consultas = porCelda(db, grilla); });

    banco::informar("SELECT crudo de las mismas filas (Qt, mismo driver)", cruda);
    banco::informar("programa: confirmar el codigo y cargar la grilla", programa);
    banco::informar(
        qPrintable(QStringLiteral("una consulta por celda (%1 consultas)").arg(consultas)), celda);
    std::printf("  razon programa / SELECT crudo:        %6.2f  (tope 1.25)\n", programa / cruda);
    std::printf("  razon por celda / SELECT crudo:       %6.2f\n", celda / cruda);
    std::printf("  razon por celda / programa:           %6.2f\n", celda / programa);
    return 0;
}

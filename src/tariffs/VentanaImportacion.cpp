// "Importar bandas…" on the editor: the sheet is read on a worker thread while the window keeps
// answering (progress display, cancel); a sheet with problems is refused with its report, an
// accepted one fills the grid (after a question when the list would be large) and the clerk is
// told how many bands it will save. Nothing is saved: F2 does that.
#include "tariffs/VentanaImportacion.h"
#include "platform/Citas.h"
#include "platform/Operador.h"
#include "startup/Contexto.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <atomic>

// Builds the refusal report: a summary naming the file and its problem count, then one read-only
// table row per problem carried in the result, and one more row when the total counts problems
// beyond those carried.
VentanaInformeImportacion::VentanaInformeImportacion(const QString& archivo,
                                                     const ResultadoImportacion& r, QWidget* padre)
    : QDialog(padre) {
    setObjectName(QStringLiteral("VentanaInformeImportacion"));
    setWindowTitle(QStringLiteral("Importar bandas"));
    auto* vertical = new QVBoxLayout(this);
    lblResumen = new QLabel(this);
    lblResumen->setObjectName(QStringLiteral("lblResumen"));
    lblResumen->setWordWrap(true);
    // The singular is used only for exactly one problem; a total of 3 reads " tiene 3 problemas.".
    lblResumen->setText(
        QStringLiteral("No se importó nada: ") + QFileInfo(archivo).fileName() +
        (r.totalProblemas == 1 ? QStringLiteral(" tiene 1 problema.")
                               : QStringLiteral(" tiene ") + QString::number(r.totalProblemas) +
                                     QStringLiteral(" problemas.")) +
        QStringLiteral(" La grilla quedó como estaba. Corrija la planilla y vuelva a importarla."));
    vertical->addWidget(lblResumen);
    tblProblemas = new QTableWidget(this);
    tblProblemas->setObjectName(QStringLiteral("tblProblemas"));
    tblProblemas->setColumnCount(3);
    tblProblemas->setHorizontalHeaderLabels(
        {QStringLiteral("Fila"), QStringLiteral("Columna"), QStringLiteral("Problema")});
    // `mas` is how many problems the total counts beyond the listed ones. A total of 250 with 200
    // listed gives 50 and an extra row "… y 50 problemas más."; when the total is not above the
    // list size, no extra row is added.
    const int mas = r.totalProblemas - static_cast<int>(r.problemas.size());
    tblProblemas->setRowCount(static_cast<int>(r.problemas.size()) + (mas > 0 ? 1 : 0));
    int i = 0;
    for (const ProblemaImportacion& p : r.problemas) {
        // `i` is captured by reference, so each call writes into the row being filled; the flags
        // leave the cell selectable but not editable.
        const auto celda = [&](int c, const QString& texto) {
            auto* item = new QTableWidgetItem(texto);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c < 2) item->setTextAlignment(Qt::AlignCenter);
            // A line wider than the column is read whole on its tip.
            if (c == 2) item->setToolTip(texto);
            tblProblemas->setItem(i, c, item);
        };
        // A row or column of 0 or less leaves its cell empty; a positive column is shown through
        // LetraColumna rather than as a number.
        celda(0, p.fila > 0 ? QString::number(p.fila) : QString());
        celda(1, p.columna > 0 ? LetraColumna(p.columna) : QString());
        celda(2, p.texto);
        ++i;
    }
    // The closing row fills only the Problema column, and its item keeps the default flags of a
    // new QTableWidgetItem.
    if (mas > 0)
        tblProblemas->setItem(i, 2,
                              new QTableWidgetItem(QStringLiteral("… y ") + QString::number(mas) +
                                                   QStringLiteral(" problemas más.")));
    // Columns 0 and 1 are sized to their contents only after every row is filled, and the
    // stretched last column takes the rest of the width for the problem text.
    tblProblemas->verticalHeader()->setVisible(false);
    tblProblemas->horizontalHeader()->setStretchLastSection(true);
    tblProblemas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblProblemas->setWordWrap(false);
    tblProblemas->resizeColumnToContents(0);
    tblProblemas->resizeColumnToContents(1);
    vertical->addWidget(tblProblemas, 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botones->button(QDialogButtonBox::Close)->setText(QStringLiteral("Cerrar"));
    connect(botones, &QDialogButtonBox::rejected, this, &QDialog::reject);
    vertical->addWidget(botones);
    resize(820, 420);
}

namespace {

// "64 bandas (4 umbrales × 16 destinos de la grilla)"
QString tamanoLista(const ResultadoImportacion& r, int destinosGrilla) {
    // The product is taken in qint64 so that a large sheet times many destination columns cannot
    // overflow an int.
    const qint64 umbrales = static_cast<qint64>(r.filas.size());
    return CifraAgrupada(umbrales * destinosGrilla) + QStringLiteral(" bandas (") +
           CifraAgrupada(umbrales) + QStringLiteral(" umbrales × ") +
           CifraAgrupada(destinosGrilla) + QStringLiteral(" destinos de la grilla)");
}

} // namespace

// The text ImportarBandas shows before it replaces the grid with more bands than `tope`; the blank
// line separates the statement from the question itself.
QString PreguntaImportacionGrande(const QString& archivo, const ResultadoImportacion& r,
                                  int destinosGrilla, int tope) {
    return QFileInfo(archivo).fileName() + QStringLiteral(" lleva la lista a ") +
           tamanoLista(r, destinosGrilla) + QStringLiteral(", más de las ") + CifraAgrupada(tope) +
           QStringLiteral(" de una lista grande: grabarla llevará tiempo y lugar en la base de "
                          "datos.\r\n\r\n¿Importarla de todos modos?");
}

QString ResumenImportacion(const QString& archivo, const ResultadoImportacion& r,
                           int destinosGrilla) {
    // The first line counts the destinations the sheet brought (`r.destinos`); the second counts
    // what the grid will save, which uses every destination column of the grid instead.
    QString texto = QStringLiteral("Se importaron ") + QString::number(r.filas.size()) +
                    QStringLiteral(" umbrales para ") + QString::number(r.destinos) +
                    QStringLiteral(" destinos desde ") + QFileInfo(archivo).fileName() +
                    QLatin1Char('.');
    texto += QStringLiteral("\r\nAl grabarla, la lista tendrá ") + tamanoLista(r, destinosGrilla) +
             QLatin1Char('.');
    // At most 20 missing destination codes are named, trimmed. With 25 missing, the first 20 are
    // listed, followed by " …".
    if (!r.destinosAusentes.isEmpty()) {
        QStringList codigos;
        for (const QString& c : r.destinosAusentes.mid(0, 20))
            codigos << c.trimmed();
        texto += QStringLiteral("\r\nLos destinos que la planilla no trae quedaron vacíos: ") +
                 codigos.join(QStringLiteral(", ")) +
                 (r.destinosAusentes.size() > 20 ? QStringLiteral(" …") : QString()) +
                 QLatin1Char('.');
    }
    if (!r.conLetra)
        texto += QStringLiteral("\r\nLa planilla no trae la columna A o V: cada fila tomó la "
                                "letra de la anterior (A la primera).");
    texto += QStringLiteral("\r\nNada se grabó todavía: revise la grilla (Comparar… muestra los "
                            "cambios) y grabe con F2.");
    return texto;
}

// Runs the whole import. It closes the editor, lets the clerk choose a file, and collects row 0 of
// every grid column as headers. It then reads the sheet on a worker thread, and stops without
// touching the grid when the read is cancelled, unreadable, has problems, or is large and not
// confirmed. Only an accepted sheet replaces the grid's bands.
void FrmTarifas::ImportarBandas() {
    Operador& op = ctx_.operador;
    CerrarEditor(true);
    const std::optional<QString> ruta =
        op.ElegirArchivo(QStringLiteral("Importar bandas"),
                         QStringLiteral("Planillas .xlsx y .csv|*.xlsx *.csv *.XLSX *.CSV"));
    // No choice, or an empty path, ends the import before anything is read.
    if (!ruta || ruta->isEmpty()) return;
    QStringList cabeceras;
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c)
        cabeceras << MSFlexGrid1->TextMatrix(0, c);

    // The reading goes on a worker thread; this one keeps the window painted and the progress
    // display answering until it ends.
    std::atomic<bool> cancelar{false};
    // `cancelar` and `avance` are the only state shared with the worker while it runs, handed over
    // in ControlLectura; `avance` is read here in thousandths.
    std::atomic<int> avance{0};
    Importacion importacion;
    // The lambda captures locals by reference. This holds only because `hilo->wait()` runs before
    // any of them leave scope, and `importacion` is read only after that wait.
    QThread* hilo = QThread::create([&] {
        importacion = ImportarPlanilla(*ruta, cabeceras, ControlLectura{&cancelar, &avance});
    });
    const QString nombre = QFileInfo(*ruta).fileName();
    op.AbrirProgreso(QStringLiteral("Importar bandas"), 1);
    QEventLoop espera;
    QTimer reloj;
    reloj.setInterval(100);
    // Every 100 ms the worker's progress is shown as a percentage: 537 thousandths shows as "53
    // %". When AvanzarProgreso returns true, `cancelar` is raised for the reader.
    connect(&reloj, &QTimer::timeout, &espera, [&] {
        const int milesimos = avance.load();
        if (op.AvanzarProgreso(QStringLiteral("Leyendo ") + nombre + QStringLiteral(": ") +
                               QString::number(milesimos / 10) + QStringLiteral(" %")))
            cancelar = true;
    });
    // Connected before the thread starts, so even a read that ends at once still quits the loop.
    connect(hilo, &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    reloj.start();
    // The nested loop keeps the window painted and the progress display answering until the worker
    // finishes.
    espera.exec();
    reloj.stop();
    // Waiting makes sure the thread has fully stopped before it is deleted and before
    // `importacion` is read. The thread from QThread::create has no parent, so it is deleted here.
    hilo->wait();
    delete hilo;
    op.CerrarProgreso();

    // A cancelled read ends silently, with the grid unchanged.
    if (importacion.lectura.cancelada) return;
    if (!importacion.lectura.leida) {
        op.Mensaje(QStringLiteral("No se pudo leer ") + nombre + QStringLiteral(": ") +
                       importacion.lectura.error +
                       QStringLiteral(".\r\nLa grilla quedó como estaba."),
                   Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Importar bandas"));
        return;
    }
    ResultadoImportacion& r = importacion.resultado;
    // A result with problems shows the report modally and leaves the grid as it was.
    if (!r.valido()) {
        VentanaInformeImportacion informe(*ruta, r, this);
        informe.exec();
        return;
    }
    // Every band row is saved for every destination column of the grid.
    const int destinosGrilla = std::max(0, MSFlexGrid1->Cols() - 2);
    const int tope = BandasListaGrande();
    // Asks only when the rows times the destination columns exceed `tope`: 300 rows × 16 = 4,800
    // against a tope of 4,000 asks. No is the default, and any answer but Sí drops the import.
    if (static_cast<qint64>(r.filas.size()) * destinosGrilla > tope &&
        op.Mensaje(PreguntaImportacionGrande(*ruta, r, destinosGrilla, tope),
                   Botones::SiNo | Botones::Pregunta | Botones::SegundoPorDefecto,
                   QStringLiteral("Importar bandas")) != Respuesta::Si)
        return;
    // The summary must be built first, because `r.filas` is moved into ReemplazarBandas on the
    // next line and its size is read by the summary.
    const QString resumen = ResumenImportacion(*ruta, r, destinosGrilla);
    ReemplazarBandas(std::move(r.filas), QStringLiteral("Importar bandas"));
    op.Mensaje(resumen, Botones::Aceptar | Botones::Informacion, QStringLiteral("Importar bandas"));
}

// Counting the rows, the page list, loading a page and moving between pages.
#include "data/Conexion.h"
#include "data/DB_Dll.h"
#include "datasheet/CamposGrilla.h"
#include "datasheet/CeldasHoja.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/ModeloPaginas.h"
#include "datasheet/TrabajadorSql.h"
#include "datasheet/VqDbGridUDB.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "toolbar/CodigosTecla.h"
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <climits>
#include <utility>

// What a count brings back to the window.
struct VqDbGridUDB::CuentaLeida {
    // Either the first cell of the first row, or, when counting row by row, the number of rows
    // returned.
    qint64 filas = 0;
    // Set by the failure callback; cancelado tells a stopped read from an error.
    bool fallo = false;
    bool cancelado = false;
    ErrorVq error;
};

// What a page read brings back.
struct VqDbGridUDB::PaginaLeida {
    // Column names turned into captions by NombreVisible for the connection's engine.
    QStringList titulos;
    // ADO type of each column of the result.
    std::vector<int> tipos;
    // Each cell's text as TextoCelda writes it, one Fila per result row.
    std::vector<ModeloPagina::Fila> filas;
    // Columns whose values on the page are all numbers (at least one, blanks aside).
    std::vector<bool> numericas;
    bool fallo = false;
    bool cancelado = false;
    ErrorVq error;
    // The statement that ran, or the page statement when the failure came before any ran; named in
    // the error log.
    QString sentencia;
};

namespace {

// The statements a page is read with: the page statement first and, on an unknown column (207,
// typically a key column the table lacks), the base statement unpaged. Each is a read of exactly
// one statement: a text that holds a second one is refused before anything runs.
Resultado leerConAlternativas(Conexion& cn, const QStringList& sentencias,
                              const std::atomic<bool>& cancelado, QString& usada) {
    // Statements are tried in order, and only a ColumnaInvalida error moves on to the next one,
    // and only while another remains and no cancel was asked. With [page, base], an invalid column
    // on the page runs the base; any other error, or an invalid column on the base, is rethrown.
    for (int i = 0;; ++i) {
        // Updated before each attempt so the caller knows which statement succeeded or failed.
        usada = sentencias.at(i);
        try {
            return cn.Consultar(usada);
        } catch (const ExcepcionVq& ex) {
            if (ex.error.nativo != CodigoNativo::ColumnaInvalida || i + 1 >= sentencias.size() ||
                cancelado)
                throw;
            // The error recorded by the failed attempt is cleared, so a fallback that succeeds
            // leaves the connection's error list empty.
            cn.Errores.clear();
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Counting

void VqDbGridUDB::CargarPaginas() {
    verificarCamposSel(QStringLiteral("CargarPaginas"));
    progreso(30);
    CmdCancel->setVisible(true);
    // A pending cancel stops here, hiding the button and clearing progress before anything is
    // asked of the database.
    if (CancelarCarga) {
        CmdCancel->setVisible(false);
        progreso(0);
        return;
    }
    // With the total already known, the pages are rebuilt without counting: e.g. 2501 rows at 100
    // per page gives (2501 + 99) / 100 = 26 pages. With paginaEnCuenta_ 0 the page the rebuild
    // selects is not treated as already loaded.
    if (totalRegistros_ != 0) {
        paginaEnCuenta_ = 0;
        reconstruirPaginas((totalRegistros_ + e_.PageSize - 1) / qMax(1, e_.PageSize));
        return;
    }
    // The first page does not wait for the count: its rows are the same whatever the count
    // says, and it is read first so that it shows at once; the count follows it. Any other page
    // waits for the count, which may leave it beyond the last one.
    paginaEnCuenta_ = 0;
    // A later page must wait for the count, which may move it back to the last page; the rebuild
    // after the count selects and loads it.
    if (paginaActual_ > 1) {
        pedirCuenta();
        return;
    }
    paginaActual_ = 1;
    // Before any count the selector gets a single entry so page 1 can be selected;
    // ajustandoSelector_ makes seleccionarPagina ignore the index changes made here.
    if (paginas_->Paginas() == 0) {
        ajustandoSelector_ = true;
        paginas_->Asignar(1);
        cboPagSelect->setCurrentIndex(-1);
        ajustandoSelector_ = false;
    }
    // omitirCarga_ stops seleccionarPagina from loading on the selection MostrarPagina makes,
    // because CargarGrid below loads the page directly, once.
    omitirCarga_ = true;
    MostrarPagina();
    omitirCarga_ = false;
    // Records that page 1 is already loaded, so reconstruirPaginas after the count does not read
    // it again.
    paginaEnCuenta_ = 1;
    // The count of the rows as they are now asked for (the page may clear the search).
    cuentaTrasPagina_ = sentenciasCuenta();
    CargarGrid();
    // When CargarGrid queued no read (no session or no reader), paginaPedida_ is empty and the
    // count is asked for now; otherwise aplicarPagina asks for it when the page arrives.
    // std::exchange empties the saved list, so the count is only asked for once.
    if (!paginaPedida_) pedirCuenta(std::exchange(cuentaTrasPagina_, {}));
}

QStringList VqDbGridUDB::sentenciasCuenta() const {
    // On an unknown column (a key the table lacks) the base statement is counted instead.
    QStringList sentencias;
    // Counting row by row reads the base count statement and counts its rows (see pedirCuenta);
    // otherwise one statement returns the count, with the SqlServer form added as a fallback when
    // the native form is in use.
    if (SeCuentaFilaAFila(e_)) {
        sentencias << SentenciaBaseCuenta(e_);
    } else {
        const FormaSentencias f = forma();
        sentencias << SentenciaContar(e_, f);
        if (f == FormaSentencias::Nativa)
            sentencias << SentenciaContar(e_, FormaSentencias::SqlServer);
    }
    // Each statement passes through prepararTexto, as the page statements do in CargarGrid.
    for (QString& s : sentencias)
        s = prepararTexto(s);
    return sentencias;
}

void VqDbGridUDB::pedirCuenta(QStringList sentencias) {
    // A count still pending is cancelled; if its result arrives anyway, it no longer matches
    // cuentaPedida_ and aplicarCuenta drops it.
    if (cuentaPedida_) cuenta_->Cancelar(ULLONG_MAX);
    // An empty list, as from Reintentar, means the statements are built now from the current
    // state.
    if (sentencias.isEmpty()) {
        verificarCamposSel(QStringLiteral("CargarPaginas"));
        sentencias = sentenciasCuenta();
    }
    const bool filaAFila = SeCuentaFilaAFila(e_);
    // The worker fills this object and the window thread reads it; its identity marks the latest
    // request.
    auto leida = std::make_shared<CuentaLeida>();
    cuentaPedida_ = leida;
    MSFlexGrid1->setCursor(Qt::BusyCursor);
    // The result goes back through a queued call, so aplicarCuenta runs in this object's thread
    // and the worker never touches the widgets.
    const auto devolver = [this, leida] {
        QMetaObject::invokeMethod(
            this, [this, leida] { aplicarCuenta(leida); }, Qt::QueuedConnection);
    };
    cuenta_->Encolar({[sentencias, filaAFila, leida, devolver](Conexion& cn,
                                                               const std::atomic<bool>& cancelado) {
                          QString usada;
                          const Resultado r = leerConAlternativas(cn, sentencias, cancelado, usada);
                          // E.g. counting row by row on 350 returned rows gives 350; otherwise the
                          // first cell is read as a number, and an empty result leaves 0.
                          if (filaAFila)
                              leida->filas = static_cast<qint64>(r.filas.size());
                          else if (!r.filas.empty() && !r.filas.front().empty())
                              leida->filas = r.filas.front().front().toLongLong();
                          devolver();
                      },
                      [leida, devolver](const ErrorVq& error, bool cancelado) {
                          leida->fallo = true;
                          leida->cancelado = cancelado;
                          leida->error = error;
                          devolver();
                      }});
}

void VqDbGridUDB::aplicarCuenta(const std::shared_ptr<CuentaLeida>& leida) {
    // Results of a replaced request are dropped without touching the cursor or the pages.
    if (leida != cuentaPedida_) return;
    cuentaPedida_.reset();
    MSFlexGrid1->unsetCursor();
    if (leida->cancelado) {
        // The count was stopped: the pages known so far stay, and the next search or
        // "Actualizar" counts again.
        paginaEnCuenta_ = qMax(1, paginaActual_);
        reconstruirPaginas(paginaEnCuenta_);
        // While a page read is pending, its own progress steps are left alone.
        if (!paginaPedida_) progreso(0);
        return;
    }
    bool vacio = false;
    if (leida->fallo) {
        // Reintentar counts again; Ignorar rebuilds the pages from the totalRegistros_ already
        // held; any other answer stops without rebuilding.
        const int r = tratarError(leida->error, QStringLiteral("CargarPaginas"));
        if (r == Respuesta::Reintentar) {
            pedirCuenta();
            return;
        }
        if (r != Respuesta::Ignorar) {
            CmdCancel->setVisible(false);
            if (!paginaPedida_) progreso(0);
            return;
        }
    } else {
        // Held as qint32: a count beyond INT_MAX becomes INT_MAX, and a negative one becomes 0.
        totalRegistros_ = static_cast<qint32>(qBound(qint64(0), leida->filas, qint64(INT_MAX)));
        vacio = totalRegistros_ == 0;
    }
    // E.g. 45 rows at 20 per page gives (45 + 19) / 20 = 3 pages.
    reconstruirPaginas((qint64(totalRegistros_) + e_.PageSize - 1) / qMax(1, e_.PageSize));
    // An empty result keeps its search: the sheet (and "Exportar todo") stay empty until the
    // search is cleared ("Actualizar").
    if (vacio) totalRegistros_ = 0;
}

void VqDbGridUDB::reconstruirPaginas(qint64 paginas) {
    progreso(70);
    progreso(90);
    // A current page past the end is pulled back, e.g. page 8 with 5 pages becomes 5; with 0 pages
    // it becomes 0, which MostrarPagina shows as 1.
    if (paginas < paginaActual_) paginaActual_ = static_cast<qint32>(paginas);
    ultimaPagina_ = static_cast<qint32>(qMin<qint64>(paginas, INT_MAX));
    // The selector is emptied and filled again: the page is then selected anew.
    ajustandoSelector_ = true;
    // The selector keeps at least one entry, even for an empty result.
    paginas_->Asignar(qMax<qint64>(paginas, 1));
    cboPagSelect->setCurrentIndex(-1);
    ajustandoSelector_ = false;
    progreso(100);
    // The selected page is loaded unless it is the page already read before the count, e.g. page 1
    // shown first and still current, so it is not read twice.
    omitirCarga_ = paginaEnCuenta_ != 0 && paginaEnCuenta_ == qMax(1, paginaActual_);
    MostrarPagina();
    omitirCarga_ = false;
    // Reset so that a later rebuild loads its page normally.
    paginaEnCuenta_ = 0;
    CmdCancel->setVisible(false);
    if (!paginaPedida_) progreso(0);
}

// ---------------------------------------------------------------------------------------------
// Loading a page

void VqDbGridUDB::CargarGrid() {
    // Without an open session or a reader nothing is queued, and paginaPedida_ is left as it was.
    if (!sesionAbierta() || !lector_) return;
    verificarCamposSel(QStringLiteral("CargarGrid"));
    progreso(10);
    // e_.OrderBy, as left by ArmarOrden from the current column's caption, is shown in Panel1.
    ColumnaActual = static_cast<qint16>(MSFlexGrid1->Col());
    ArmarOrden(e_, tituloColumna(ColumnaActual));
    Panel1->setText(QStringLiteral(" Orden: ") + e_.OrderBy);
    progreso(20);
    progreso(30);
    progreso(40);
    const FormaSentencias f = forma();
    // The page number is read from the selector's text, so the page read is the one the selector
    // shows.
    const double pagina = LeerNumero(cboPagSelect->currentText());
    QStringList sentencias{SentenciaPagina(e_, pagina, f)};
    // When paging leaves the statement unchanged, the base is not added again as its own fallback.
    if (sentencias.front() != e_.SQL) sentencias << e_.SQL;
    for (QString& s : sentencias)
        s = prepararTexto(s);
    progreso(50);

    // Only the newest page read counts: an earlier one still pending is cancelled, and a late
    // result fails the identity check in aplicarPagina.
    if (paginaPedida_) lector_->Cancelar(ULLONG_MAX);
    auto leida = std::make_shared<PaginaLeida>();
    paginaPedida_ = leida;
    // The engine is read here, in the window's thread, and copied into the task for NombreVisible.
    const Motor motor = sesion_->gCnn().motor();
    const auto devolver = [this, leida] {
        QMetaObject::invokeMethod(
            this, [this, leida] { aplicarPagina(leida); }, Qt::QueuedConnection);
    };
    lector_->Encolar(
        {[sentencias, leida, motor, devolver](Conexion& cn, const std::atomic<bool>& cancelado) {
             Resultado r = leerConAlternativas(cn, sentencias, cancelado, leida->sentencia);
             for (const ColumnaResultado& c : r.columnas) {
                 leida->titulos << NombreVisible(c.nombre, motor);
                 leida->tipos.push_back(c.tipo);
             }
             leida->filas.reserve(r.filas.size());
             // For each column: whether any non-null value was numeric, and whether any was not.
             // E.g. 3, null, 7 is numeric; 3 and "x" is not; all null is not.
             std::vector<char> numeros(r.columnas.size(), 0), otros(r.columnas.size(), 0);
             for (const auto& fila : r.filas) {
                 ModeloPagina::Fila textos;
                 textos.reserve(fila.size());
                 for (size_t c = 0; c < fila.size(); ++c) {
                     const QVariant& v = fila[c];
                     // The bound check covers rows wider than the column list.
                     if (c < numeros.size() && !v.isNull())
                         (EsTipoNumerico(v) ? numeros : otros)[c] = 1;
                     textos.push_back(TextoCelda(v));
                 }
                 leida->filas.push_back(std::move(textos));
             }
             for (size_t c = 0; c < numeros.size(); ++c)
                 leida->numericas.push_back(numeros[c] && !otros[c]);
             devolver();
         },
         [leida, sentencias, devolver](const ErrorVq& error, bool cancelado) {
             leida->fallo = true;
             leida->cancelado = cancelado;
             leida->error = error;
             // A failure before leerConAlternativas set the statement falls back to the page
             // statement, so the log always names one.
             if (leida->sentencia.isEmpty()) leida->sentencia = sentencias.front();
             devolver();
         }});
}

void VqDbGridUDB::aplicarPagina(const std::shared_ptr<PaginaLeida>& leida) {
    if (leida != paginaPedida_) return;
    paginaPedida_.reset();
    // The count statements saved by CargarPaginas are taken once here; they exist only for a first
    // page read before the count.
    const QStringList contar = std::exchange(cuentaTrasPagina_, {});
    const bool vacia = !leida->fallo && leida->filas.empty();
    progreso(60);
    if (leida->cancelado) {
        // "Cancelar carga..." before the first page: the count is not asked for either.
        if (!contar.isEmpty()) reconstruirPaginas(qMax(1, paginaActual_));
        progreso(0);
        return;
    }
    ModeloPagina& modelo = MSFlexGrid1->Modelo();
    // On failure the grid keeps its previous captions (columns 1 and up) over a single blank row.
    if (leida->fallo) {
        // Nothing to show: an empty page, and the failure in the error log.
        registrarError(leida->error, QStringLiteral("CargarGrid"), leida->sentencia);
        QStringList titulos;
        for (int c = 1; c < MSFlexGrid1->Cols(); ++c)
            titulos << MSFlexGrid1->TextArray(c);
        disenoVacio(titulos);
    } else if (leida->filas.empty()) {
        // An empty result shows the result's own captions over a blank row, and its column classes
        // still apply for the export.
        totalRegistros_ = 0;
        disenoVacio(leida->titulos);
        modelo.AsignarClases(clasesDeColumnas(leida->titulos, leida->tipos));
    } else {
        // Asignar clears the column classes, so AsignarClases must follow it.
        modelo.Asignar(leida->titulos, std::move(leida->filas), std::move(leida->numericas));
        modelo.AsignarClases(clasesDeColumnas(leida->titulos, leida->tipos));
    }
    progreso(70);
    if (!anchoColFijo_) AjustarColumnas();
    progreso(80);
    RestaurarSeleccion();
    progreso(90);
    AsignarOrdinal();
    progreso(100);
    // A finished load clears CancelarCarga, so an earlier cancel does not stop the next
    // CargarPaginas.
    CancelarCarga = false;
    qint32 pagina = paginaActual_;
    emit PaginaCargada(pagina);
    progreso(0);
    // Only the first-page path has statements saved. A first page without rows rebuilds zero pages
    // and sends no count query; a failed or non-empty first page queues the count now.
    if (contar.isEmpty()) return;
    // An empty first page is an empty result: there is nothing to count.
    if (vacia)
        reconstruirPaginas(0);
    else
        pedirCuenta(contar);
}

std::vector<ClaseColumna> VqDbGridUDB::clasesDeColumnas(const QStringList& titulos,
                                                        const std::vector<int>& tipos) const {
    std::vector<ClaseColumna> clases;
    // One class per result column, in result order, taken from its ADO type.
    for (size_t i = 0; i < tipos.size(); ++i) {
        ClaseColumna clase = ClaseDeTipo(tipos[i]);
        // A date field reaches the page as the text its conversion writes (style 103,
        // dd/mm/yyyy): it is still a date column.
        if (clase == ClaseColumna::Texto && e_.FormatDate == 103) {
            const QString titulo = titulos.value(static_cast<qsizetype>(i));
            for (const ColumnaResultado& campo : camposSentencia_)
                if (campo.nombre.compare(titulo, Qt::CaseInsensitive) == 0) {
                    if (ClaseDeTipo(campo.tipo) == ClaseColumna::Fecha) clase = ClaseColumna::Fecha;
                    break;
                }
        }
        clases.push_back(clase);
    }
    return clases;
}

void VqDbGridUDB::disenoVacio(const QStringList& titulos) {
    // One row of empty texts, one per caption, so the grid shows the captions over a blank row
    // instead of no rows.
    MSFlexGrid1->Modelo().Asignar(titulos,
                                  {ModeloPagina::Fila(static_cast<size_t>(titulos.size()))});
}

void VqDbGridUDB::RestaurarSeleccion() {
    // With no size chosen yet (empty box and PageSize 0), the first size entry is applied.
    // CargandoPaginas is set around it, which makes seleccionarPagina skip loading on selector
    // changes meanwhile.
    if (CboRegistros->currentText().isEmpty() && e_.PageSize == 0) {
        CargandoPaginas = true;
        CboRegistros->setCurrentIndex(0);
        elegirTamano(0);
        CargandoPaginas = false;
    } else {
        CboRegistros->setEditText(QString::number(e_.PageSize));
    }
    // An emptied selector, as reconstruirPaginas leaves it, is pointed back at the current page,
    // or at the last one when the current page is past it; e.g. page 7 of 5 selects index 4.
    if (cboPagSelect->currentText().isEmpty())
        cboPagSelect->setCurrentIndex(ultimaPagina_ < paginaActual_ ? ultimaPagina_ - 1
                                                                    : paginaActual_ - 1);
    if (CboFiltroCampo->currentText().isEmpty()) CboFiltroCampo->setCurrentIndex(0);
    marcarOrden();
    // Hidden columns (width 0) are shown again at the width of twice as many X's as their caption
    // has characters; a 4-letter caption gets the width of 8 X's.
    for (int c = 1; c < MSFlexGrid1->Cols(); ++c)
        if (MSFlexGrid1->ColWidth(c) == 0)
            MSFlexGrid1->SetColWidth(
                c, MSFlexGrid1->AnchoTexto(QString(MSFlexGrid1->TextArray(c).size() * 2, u'X')));
}

// ---------------------------------------------------------------------------------------------
// The page selector and navigation

void VqDbGridUDB::MostrarPagina() {
    // 0 in either counter, before any count or after a count of 0 pages, is shown as 1, so the
    // label never says page 0.
    if (paginaActual_ == 0) paginaActual_ = 1;
    if (ultimaPagina_ == 0) ultimaPagina_ = 1;
    lblPaginas->setText(QStringLiteral("        Página        ") + QString::number(paginaActual_) +
                        QStringLiteral(" de ") + QString::number(ultimaPagina_));
    const int entrada = paginaActual_ - 1;
    if (cboPagSelect->currentIndex() != entrada) cboPagSelect->setCurrentIndex(entrada);
}

void VqDbGridUDB::seleccionarPagina(int indice) {
    // Skips the changes made while the selector is rebuilt and the -1 "nothing selected" index;
    // the page is loaded unless pages are being set up or a caller marked it as already loaded.
    if (ajustandoSelector_ || indice < 0) return;
    paginaActual_ = indice + 1;
    MostrarPagina();
    if (!CargandoPaginas && !omitirCarga_) CargarGrid();
}

void VqDbGridUDB::navegar(qint32 destino) {
    // Targets out of range, or equal to the current page, leave the page unchanged, e.g. RePag on
    // page 1 asks for 0 and stays on 1; only the label and the selector are set here.
    if (destino >= 1 && destino <= ultimaPagina_ && destino != paginaActual_)
        paginaActual_ = destino;
    MostrarPagina();
}

void VqDbGridUDB::CargarPagina(qint32 Cual) {
    // A page beyond the last one is ignored.
    if (Cual > ultimaPagina_) return;
    paginaActual_ = Cual;
    MostrarPagina();
}

bool VqDbGridUDB::teclaEnGrilla(QKeyEvent* e) {
    switch (CodigoDeTecla(*e)) {
    case CodigoTecla::RePag:
        navegar(paginaActual_ - 1);
        return true;
    case CodigoTecla::AvPag:
        navegar(paginaActual_ + 1);
        return true;
    case CodigoTecla::Abajo:
        pulsacionesArriba_ = 0;
        // Down on the last row must be pressed twice in a row to go to the next page; a press of
        // Up in between resets the count. The first press returns false, so it is not taken here.
        if (MSFlexGrid1->Row() == MSFlexGrid1->Rows() - 1 && ++pulsacionesAbajo_ >= 2) {
            pulsacionesAbajo_ = 0;
            navegar(paginaActual_ + 1);
            return true;
        }
        return false;
    case CodigoTecla::Arriba:
        pulsacionesAbajo_ = 0;
        // Row 1 is the first data row (row 0 holds the captions); Up pressed twice there goes to
        // the previous page.
        if (MSFlexGrid1->Row() == 1 && ++pulsacionesArriba_ >= 2) {
            pulsacionesArriba_ = 0;
            navegar(paginaActual_ - 1);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Page size and cancel

void VqDbGridUDB::elegirTamano(int indice) {
    // A non-numeric entry gives 0 from toInt. CancelarCarga is cleared so CargarPaginas does not
    // stop at once.
    e_.PageSize = CboRegistros->itemText(indice).toInt();
    CancelarCarga = false;
    CargarPaginas();
}

void VqDbGridUDB::confirmarTamano() {
    // E.g. 0.4 becomes 1 with a message, 2500 becomes 2000, and 37.6 is rounded to 38.
    const double valor = LeerNumero(CboRegistros->currentText());
    if (valor < 1) {
        ctx_.operador.Mensaje(
            QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."),
            Botones::Informacion, QStringLiteral("Aviso al Usuario"));
        e_.PageSize = 1;
    } else if (valor > 2000) {
        ctx_.operador.Mensaje(QStringLiteral("El tamaño de la página en registros no puede superar "
                                             "los 2000 por página."),
                              Botones::Informacion, QStringLiteral("Aviso al Usuario"));
        e_.PageSize = 2000;
    } else {
        e_.PageSize = qRound(valor);
    }
    CancelarCarga = false;
    CargarPaginas();
    MSFlexGrid1->setFocus();
}

void VqDbGridUDB::cancelarCarga() {
    // Sets the flag CargarPaginas checks and cancels the count and the page read still pending.
    CancelarCarga = true;
    if (cuentaPedida_) cuenta_->Cancelar(ULLONG_MAX);
    if (paginaPedida_) lector_->Cancelar(ULLONG_MAX);
}

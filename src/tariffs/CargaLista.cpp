// Building the empty band grid and loading an existing list into the window.
#include "tariffs/CargaLista.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Operador.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include "startup/Contexto.h"
#include "startup/LlenadoControles.h"
#include "startup/VestirVentana.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/ListaGrabada.h"
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>

namespace {

// Widths given to SetColWidth: the quantity column 0, the letter column 1, and each destination
// column from 2 on; EnsancharParaCabeceras runs after them.
constexpr int kAnchoCantidad = 1400;
constexpr int kAnchoLetra = 500;
constexpr int kAnchoDestino = 1400;

// Null counts as 0, so a missing quantity, band or value takes part as 0 in grouping rows and in
// choosing the letter.
double numero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

// AsignarDatos compares the message panel with this text and clears the panel only while it still
// shows exactly this hint.
QString AyudaAbrirLista() {
    return QStringLiteral(
        "Escriba el código de una lista y pulse Enter para abrirla, o F5 para buscarla.");
}

// The code goes in through SQLValue quoted with a single quote. ORDER BY Cantidad keeps equal
// quantities next to each other, which LlenarGrilla needs because it groups consecutive rows.
QString SentenciaBandas(const QString& codigo) {
    return QStringLiteral(
               "SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida "
               "FROM portezonaenco with(nolock) where idtarea = ") +
           SQLValue(codigo, QStringLiteral("'")) + QStringLiteral(" ORDER BY Cantidad");
}

// Builds a map from each destination column (2 onward) to its index, keyed by the header's last 4
// characters formatted and upper-cased; InicializaGrid puts the code last in each header for this.
// When two headers give the same key, the later column replaces the earlier.
ResultadoCarga LlenarGrilla(GrillaTarifas& grilla, Recordset& bandas, Operador& operador) {
    ResultadoCarga r;
    const int columnas = grilla.Cols();
    QHash<QString, int> columnaDe;
    columnaDe.reserve(columnas);
    for (int c = 2; c < columnas; ++c)
        columnaDe.insert(FormatoCodigo(grilla.TextMatrix(0, c).right(4), 4).toUpper(), c);
    // Codes come back as they are stored, already in their formatted form: looked up as they
    // are first.
    const auto columna = [&](const QVariant& destino) {
        // A null destination looks up an empty code. A destination not found either as stored or
        // formatted yields -1, and the loop below skips it like any column under 2.
        const QString codigo = destino.isNull() ? QString() : destino.toString();
        const auto it = columnaDe.constFind(codigo);
        if (it != columnaDe.constEnd()) return it.value();
        return columnaDe.value(FormatoCodigo(codigo, 4).toUpper(), -1);
    };

    const int iDestino = bandas.IndiceCampo(QStringLiteral("IdUnegDestino"));
    const int iCantidad = bandas.IndiceCampo(QStringLiteral("Cantidad"));
    const int iBanda = bandas.IndiceCampo(QStringLiteral("Banda"));
    const int iValor = bandas.IndiceCampo(QStringLiteral("Valor"));
    // When any of the four columns is absent, nothing is added to the grid and filas stays 0.
    if (iDestino < 0 || iCantidad < 0 || iBanda < 0 || iValor < 0) return r;

    // The rows go into the grid together at the end (or at a cancel): one change for the view
    // instead of one per row.
    std::vector<ModeloGrilla::Fila> filas;
    const FormaRegional forma;
    // The outer loop never calls MoveNext: the inner loop consumes every record of one quantity,
    // so each outer pass builds exactly one grid row.
    while (!bandas.Eof()) {
        // Checked once before each row. On a cancel the rows built so far are still appended
        // below, and r.filas counts them.
        if (operador.AvanzarProgreso(QStringLiteral("Leyendo, espere por Favor..."))) {
            r.cancelada = true;
            break;
        }
        const QVariant cantidad = bandas.Valor(iCantidad);
        const double q = numero(cantidad);
        ModeloGrilla::Fila fila(static_cast<size_t>(columnas));
        if (columnas > 0) fila[0] = forma.Valor(ValorNoNulo(cantidad)).trimmed();
        int columnaLetra = -1;
        QString letra;
        // Quantities are compared as exact doubles. Example: records (10, dest A), (10, dest B),
        // (20, dest A) give a row "10" with two cells and a row "20" with one.
        for (; !bandas.Eof() && numero(bandas.Valor(iCantidad)) == q; bandas.MoveNext()) {
            const int c = columna(bandas.Valor(iDestino));
            if (c < 2) continue;
            const QVariant banda = bandas.Valor(iBanda);
            const QVariant valor = bandas.Valor(iValor);
            const double b = numero(banda);
            const double v = numero(valor);
            // A second record for the same destination at the same quantity overwrites the cell
            // written by the first.
            fila[static_cast<size_t>(c)] = forma.Valor(v != 0.0 ? valor : banda);
            // The letter follows the highest column index with a positive amount, whatever the
            // record order. Example: Banda 5 in column 3 read before Valor 2 in column 2 leaves
            // "A", because column 2 is not greater than 3.
            if (c > columnaLetra && (b > 0 || v > 0)) {
                columnaLetra = c;
                letra = v > 0 ? QStringLiteral("V") : QStringLiteral("A");
            }
        }
        // A grid with fewer than 2 columns has no letter column, so the letter is dropped.
        if (columnas > 1) fila[1] = letra;
        filas.push_back(std::move(fila));
    }
    r.filas = static_cast<int>(filas.size());
    // All rows are appended in one call, and only after the loop.
    grilla.Modelo().AgregarFilas(std::move(filas));
    return r;
}

// Rebuilds the header from the business units in code order: two fixed headings, then one column
// per unit as description, a blank and code. If the recordset does not open, only the two fixed
// columns remain.
void FrmTarifas::InicializaGrid() {
    DB_Dll& db = ctx_.Principal();
    GrillaTarifas* g = MSFlexGrid1;
    QStringList cabeceras{QStringLiteral("Cant. Hasta"), QStringLiteral("A o V")};
    Recordset rs;
    QString sentencia = QStringLiteral(
        "Select codigo,descripcion from v_ta_unidadnegocio  with(nolock) order by codigo");
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    if (rs.Abierto()) {
        const int codigo = rs.IndiceCampo(QStringLiteral("codigo"));
        const int descripcion = rs.IndiceCampo(QStringLiteral("descripcion"));
        // The code is written last and padded to 4 so that right(4) in LlenarGrilla finds it; a
        // null description or code reads through ValorNoNulo.
        for (; !rs.Eof(); rs.MoveNext())
            cabeceras << TextoAncho(ValorNoNulo(rs.Valor(descripcion)).toString(), 50) +
                             QLatin1Char(' ') +
                             TextoAncho(ValorNoNulo(rs.Valor(codigo)).toString(), 4);
        db.CierraRecordset(rs);
    }
    const int columnas = static_cast<int>(cabeceras.size());
    g->Modelo().Redimensionar(1, 0);
    g->Modelo().AsignarCabeceras(cabeceras);
    g->SetColWidth(0, kAnchoCantidad);
    g->SetColWidth(1, kAnchoLetra);
    for (int c = 2; c < columnas; ++c)
        g->SetColWidth(c, kAnchoDestino);
    g->EnsancharParaCabeceras();
    // Leaves the cursor on the first data row, in the quantity column.
    g->SetCelda(1, 0);
}

// Selects the first combo item whose first 4 characters, trimmed, equal the trimmed code ignoring
// case. With no match the current selection stays.
void FrmTarifas::seleccionarOrigen(const QString& codigo) {
    const QString origen = codigo.trimmed();
    for (int i = 0; i < cboUnegocio->count(); ++i)
        if (cboUnegocio->itemText(i).left(4).trimmed().compare(origen, Qt::CaseInsensitive) == 0) {
            cboUnegocio->setCurrentIndex(i);
            break;
        }
}

// Runs the header steps in order through EjecutarPasos with the caller's error handler and returns
// its result; AsignarDatos loads the bands only when this is true.
bool FrmTarifas::MostrarCabecera(Recordset& rs, const TratarError& tratar) {
    return EjecutarPasos(
        {[&] { CargarControles(Cajas(), rs); },
         [&] {
             // The box registered as "Codigo" is filled from cuentacontable, and this step runs
             // after CargarControles.
             const int i = IndiceControl(QStringLiteral("Codigo"), Cajas());
             if (i >= 0)
                 txtFields[static_cast<size_t>(i)]->setText(
                     ValorNoNulo(rs.Valor(QStringLiteral("cuentacontable"))).toString());
         },
         [&] {
             const QString habilitar =
                 ValorNoNulo(rs.Valor(QStringLiteral("HabilitarPara"))).toString();
             // Sales is checked when HabilitarPara contains a V in either case.
             chkHabVentas->setChecked(habilitar.contains(QLatin1Char('V'), Qt::CaseInsensitive));
         },
         [&] {
             for (QCheckBox* c : chkFields) {
                 const QVariant v = rs.Valor(CampoDeDatos(c));
                 // A null column leaves its box unchecked.
                 c->setChecked(!v.isNull() && v.toBool());
             }
         },
         [&] {
             const auto marcado = [&](const char* campo) {
                 const QVariant v = rs.Valor(QString::fromLatin1(campo));
                 // These columns are numeric flags: any non-zero value checks the box, and null
                 // unchecks it.
                 return !v.isNull() && v.toDouble() != 0;
             };
             ChkDomicilio->setChecked(marcado("ADomicilio"));
             ChkRetiroDomicilio->setChecked(marcado("RetDomicilio"));
             ChkMultiplica->setChecked(marcado("PorUd"));
         }},
        tratar);
}

// Shows the list whose header row is already in RsTarea, then reuses RsTarea for its bands. Undo
// history is suspended for the whole load.
void FrmTarifas::AsignarDatos() {
    DB_Dll& db = ctx_.Principal();
    GrillaTarifas* g = MSFlexGrid1;
    Operador& op = ctx_.operador;
    bool progresoAbierto = false;
    bool sinBandas = false;
    // The digest of what is loaded: the header row validation found, then the bands.
    const QByteArray cabecera = HuellaCabecera(RsTarea);
    SuspenderHistorial();
    // Safe to call more than once: the error handler, the filling step and the end of the method
    // all call it, and it closes the progress only once.
    const auto cerrarProgreso = [&] {
        if (progresoAbierto) op.CerrarProgreso();
        progresoAbierto = false;
    };
    // Closes the progress before handing the error on, so a failed step does not leave it open.
    const TratarError tratar = [&](const ErrorVq& e) {
        cerrarProgreso();
        return tratarError(e, QStringLiteral("Buscar"));
    };
    EsExistente = true;
    const bool seguir = MostrarCabecera(RsTarea, tratar);
    if (seguir)
        EjecutarPasos(
            {[&] {
                 InicializaGrid();
                 // Only the header row remains before the bands are appended.
                 g->SetRows(1);
             },
             [&] {
                 QString sentencia =
                     SentenciaBandas(FormatoCodigo(txtFields[0]->text().trimmed(), 4));
                 RsTarea.CursorType = 2;
                 RsTarea.LockType = 3;
                 db.AbrirRecordset(sentencia, RsTarea, nullptr, 2, 3);
                 // A recordset that is closed or empty skips the origin, unit, progress and
                 // filling steps; the step after them still leaves one empty row to edit.
                 sinBandas = !RsTarea.Abierto() || RsTarea.Eof();
                 // Records the loaded code together with the digest of header plus bands; a
                 // recordset that did not open records nothing.
                 if (RsTarea.Abierto())
                     recordarCarga(FormatoCodigo(txtFields[0]->text().trimmed(), 4),
                                   HuellaLista(cabecera, HuellaBandas(RsTarea)));
             },
             [&] {
                 if (sinBandas) return;
                 // The origin and unit come from the first band row, on which the recordset stands
                 // after the digest.
                 seleccionarOrigen(
                     ValorNoNulo(RsTarea.Valor(QStringLiteral("idunegorigen"))).toString());
             },
             [&] {
                 if (sinBandas) return;
                 SeleccionarUnidad(
                     ValorNoNulo(RsTarea.Valor(QStringLiteral("UnidadMedida"))).toString());
             },
             [&] {
                 if (sinBandas) return;
                 op.AbrirProgreso(QStringLiteral("Procesando Datos"), 1);
                 progresoAbierto = true;
             },
             [&] {
                 if (sinBandas) return;
                 // Rewinds before filling, because LlenarGrilla reads from the current row to the
                 // end.
                 RsTarea.MoveFirst();
                 // The result is ignored: after a cancel the rows read so far stay in the grid,
                 // and filasCargadas_ counts them.
                 LlenarGrilla(*g, RsTarea, op);
                 cerrarProgreso();
                 filasCargadas_ = g->Modelo().FilasDatos();
             },
             [&] {
                 // Makes sure row 1 exists before the cursor is placed on it.
                 if (g->Rows() < 2) g->AddItem();
                 g->SetCelda(1, 0);
             },
             [&] { DetalleOn(true); },
             [&] {
                 QLabel* mensaje = PanelBarraEstado(sbStatusBar, QStringLiteral("MENSAJE"));
                 if (mensaje && mensaje->text() == AyudaAbrirLista()) mensaje->clear();
             }},
            tratar);
    // Covers a step that stopped between opening and closing the progress without passing through
    // the error handler.
    cerrarProgreso();
    // Undo goes back to the list as loaded, no further.
    ReiniciarHistorial();
}

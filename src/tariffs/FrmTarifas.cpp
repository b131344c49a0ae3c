/*
 * Main window for editing a tariff list. It has header boxes, flags, unit-of-measure options, an
 * origin combo, a band grid with a floating editor, and a row of extra command buttons.
 * Construction builds every widget and then installs the window as event filter on all of them.
 * Through that filter each key press runs the Ctrl shortcuts, then the toolbar's key analysis,
 * then the focused control's handler, and finally closes one undo step. Cargar runs the
 * application start and then Iniciar. Iniciar applies scheduled versions, opens the table and runs
 * Inicializa, which resets the window to a new list with the next free code.
 */
#include "tariffs/FrmTarifas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Pasos.h"
#include "platform/ServiciosEditor.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "startup/LlenadoControles.h"
#include "startup/VestirVentana.h"
#include "tariffs/CargaLista.h"
#include "tariffs/EditorCelda.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/HistorialGrilla.h"
#include "toolbar/CodigosTecla.h"
#include "toolbar/UtilVq.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// Appended last to the origin combo. Its first four characters, "****", are what
// OrigenSeleccionado returns when it is chosen.
const QString kTodos = QStringLiteral("**** TODOS");

// Unit-of-measure options: caption and code written.
struct OpcionUnidad {
    const char* caption;
    const char* codigo;
};
// The index of each entry matches the OptUM radio button with the same index. UnidadSeleccionada
// and SeleccionarUnidad translate between the two through that index.
constexpr OpcionUnidad kUnidades[7] = {
    {"Kilos", "KG"},
    {"M3", "M3"},
    {"Bultos/Cantidad", "BL"},
    {"Valor  Declarado", "VD"},
    {"Kilometros", "KM"},
    {"Contra Reembolso", "CR"},
    {"Bultos a Domicilio", "OT"},
};

// Builds a right-aligned caption that sits beside its field in the grid layouts.
QLabel* etiqueta(const QString& texto, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The window must be fully built before instalarFiltros runs, because the filter goes only on the
// children that exist at that moment.
FrmTarifas::FrmTarifas(Contexto& contexto, QWidget* parent) : QMainWindow(parent), ctx_(contexto) {
    setObjectName(QStringLiteral("FrmTarifas"));
    setWindowTitle(QStringLiteral("Carga de Tarifas"));
    armarVentana();
    instalarFiltros();
}

FrmTarifas::~FrmTarifas() = default;

void FrmTarifas::armarVentana() {
    auto* central = new QWidget(this);
    auto* vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(6, 4, 6, 4);
    vertical->setSpacing(4);

    UtilVq1 = new UtilVq(central);
    UtilVq1->setObjectName(QStringLiteral("UtilVq1"));
    vertical->addWidget(UtilVq1);

    // Header fields.
    FrmParametros = new QFrame(central);
    FrmParametros->setObjectName(QStringLiteral("FrmParametros"));
    FrmParametros->setFrameShape(QFrame::StyledPanel);
    auto* parametros = new QHBoxLayout(FrmParametros);
    auto* campos = new QGridLayout();
    campos->setHorizontalSpacing(6);
    campos->setVerticalSpacing(4);
    parametros->addLayout(campos, 3);

    // The data field of each header box, by index: txtFields[i] gets kCampos[i] and index i. Code
    // elsewhere addresses the boxes by these positions.
    static const char* const kCampos[8] = {
        "IDTAREA",      "Descripcion",     "TasaIVA",          "Codigo",
        "ComisionPorc", "ComisionImporte", "ComisionPorcDest", "ComisionImporteDest"};
    for (int i = 0; i < 8; ++i) {
        auto* caja = new QLineEdit(FrmParametros);
        caja->setObjectName(QStringLiteral("txtFields"));
        AsignarIndice(caja, i);
        AsignarCampoDeDatos(caja, QString::fromLatin1(kCampos[i]));
        AsignarEtiqueta(caja, QString());
        txtFields[static_cast<size_t>(i)] = caja;
    }
    // Only boxes 0 and 3 get a table name in their tag. ConsultarCampo reads that tag, so these
    // are the only boxes with a lookup.
    AsignarEtiqueta(txtFields[0], QStringLiteral("V_TA_TAREAS"));
    AsignarEtiqueta(txtFields[3], QStringLiteral("MA_CUENTAS"));
    for (int i = 0; i < 3; ++i) {
        lblDesc[static_cast<size_t>(i)] = new QLabel(FrmParametros);
        lblDesc[static_cast<size_t>(i)]->setObjectName(QStringLiteral("lblDesc"));
        AsignarIndice(lblDesc[static_cast<size_t>(i)], i);
    }
    txtFields[0]->setMaximumWidth(90);
    txtFields[2]->setMaximumWidth(90);
    txtFields[3]->setMaximumWidth(160);
    for (int i = 4; i < 8; ++i)
        txtFields[static_cast<size_t>(i)]->setMaximumWidth(110);

    campos->addWidget(etiqueta(QStringLiteral("Codigo"), FrmParametros), 0, 0);
    campos->addWidget(txtFields[0], 0, 1);
    campos->addWidget(etiqueta(QStringLiteral("Descripcion"), FrmParametros), 1, 0);
    campos->addWidget(txtFields[1], 1, 1, 1, 3);
    campos->addWidget(etiqueta(QStringLiteral("Alicuota IVA"), FrmParametros), 2, 0);
    campos->addWidget(txtFields[2], 2, 1);
    lBLIVA =
        new QLabel(QStringLiteral("Si no se informa se tomará la Tasa  de Configuración general"),
                   FrmParametros);
    lBLIVA->setObjectName(QStringLiteral("lBLIVA"));
    campos->addWidget(lBLIVA, 2, 2, 1, 2);
    campos->addWidget(etiqueta(QStringLiteral("Cuenta contable"), FrmParametros), 3, 0);
    campos->addWidget(txtFields[3], 3, 1);
    campos->addWidget(lblDesc[2], 3, 2, 1, 2);
    campos->setColumnStretch(3, 1);

    FrmComision = new QGroupBox(QStringLiteral("COMISION AGENCIA "), FrmParametros);
    FrmComision->setObjectName(QStringLiteral("FrmComision"));
    auto* comision = new QGridLayout(FrmComision);
    comision->addWidget(new QLabel(QStringLiteral("Porcentaje"), FrmComision), 0, 1,
                        Qt::AlignCenter);
    comision->addWidget(new QLabel(QStringLiteral("Importe Fijo"), FrmComision), 0, 2,
                        Qt::AlignCenter);
    comision->addWidget(etiqueta(QStringLiteral("ORIGEN"), FrmComision), 1, 0);
    comision->addWidget(etiqueta(QStringLiteral("DESTINO"), FrmComision), 2, 0);
    // Moves boxes 4 to 7 into the commission group as a 2×2 block. For i=4 the cell is row 1,
    // column 1; i=5 gives row 1, column 2; i=6 gives row 2, column 1; i=7 gives row 2, column 2.
    // That puts origin and destination on the rows and percent and fixed amount on the columns.
    for (int i = 4; i < 8; ++i) {
        txtFields[static_cast<size_t>(i)]->setParent(FrmComision);
        comision->addWidget(txtFields[static_cast<size_t>(i)], 1 + (i - 4) / 2, 1 + (i - 4) % 2);
    }
    comision->setColumnStretch(3, 1);
    campos->addWidget(FrmComision, 4, 0, 1, 4);

    // Flags and unit of measure.
    auto* marcas = new QVBoxLayout();
    // Pairs of caption and data field for the three data-bound checkboxes, indexed like chkFields.
    static const char* const kMarcas[3][2] = {{"Permite Modificar el Valor", "ModificaValor"},
                                              {"Es exento de IVA", "Exento"},
                                              {"Requiere descripción adicional", "PideDatosAdic"}};
    for (int i = 0; i < 3; ++i) {
        auto* c = new QCheckBox(QString::fromUtf8(kMarcas[i][0]), FrmParametros);
        c->setObjectName(QStringLiteral("chkFields"));
        AsignarIndice(c, i);
        AsignarCampoDeDatos(c, QString::fromLatin1(kMarcas[i][1]));
        chkFields[static_cast<size_t>(i)] = c;
        marcas->addWidget(c);
    }
    chkHabVentas = new QCheckBox(QStringLiteral("Habilitada"), FrmParametros);
    chkHabVentas->setObjectName(QStringLiteral("chkHabVentas"));
    ChkDomicilio = new QCheckBox(QStringLiteral("Entrega a Domicilio"), FrmParametros);
    ChkDomicilio->setObjectName(QStringLiteral("ChkDomicilio"));
    ChkRetiroDomicilio = new QCheckBox(QStringLiteral("Retiro a Domicilio"), FrmParametros);
    ChkRetiroDomicilio->setObjectName(QStringLiteral("ChkRetiroDomicilio"));
    ChkMultiplica = new QCheckBox(QStringLiteral("Multiplicar el importe por la unidad de medida"),
                                  FrmParametros);
    ChkMultiplica->setObjectName(QStringLiteral("ChkMultiplica"));
    for (QCheckBox* c : {chkHabVentas, ChkDomicilio, ChkRetiroDomicilio, ChkMultiplica})
        marcas->addWidget(c);
    marcas->addStretch(1);
    CmdDuplicar = new QPushButton(QStringLiteral("Duplicar Lista"), FrmParametros);
    CmdDuplicar->setObjectName(QStringLiteral("CmdDuplicar"));
    CmdDuplicar->setToolTip(QStringLiteral("Genera una lista nueva igual a la actual"));
    marcas->addWidget(CmdDuplicar, 0, Qt::AlignLeft);
    parametros->addLayout(marcas, 2);

    FrmUnidad = new QGroupBox(QStringLiteral("Unidad de Medida"), FrmParametros);
    FrmUnidad->setObjectName(QStringLiteral("Frame1"));
    auto* unidades = new QVBoxLayout(FrmUnidad);
    // Radio i shows kUnidades[i].caption and carries index i, which keeps the button order and the
    // table order together.
    for (int i = 0; i < 7; ++i) {
        auto* o = new QRadioButton(QString::fromUtf8(kUnidades[i].caption), FrmUnidad);
        o->setObjectName(QStringLiteral("OptUM"));
        AsignarIndice(o, i);
        OptUM[static_cast<size_t>(i)] = o;
        unidades->addWidget(o);
    }
    parametros->addWidget(FrmUnidad, 1, Qt::AlignTop);
    vertical->addWidget(FrmParametros);

    // Band grid.
    FrmDetalle = new QFrame(central);
    FrmDetalle->setObjectName(QStringLiteral("FrmDetalle"));
    FrmDetalle->setFrameShape(QFrame::StyledPanel);
    auto* detalle = new QVBoxLayout(FrmDetalle);
    auto* cabeza = new QHBoxLayout();
    cabeza->addWidget(new QLabel(QStringLiteral("Origen"), FrmDetalle));
    cboUnegocio = new QComboBox(FrmDetalle);
    cboUnegocio->setObjectName(QStringLiteral("cboUnegocio"));
    cboUnegocio->setMinimumContentsLength(34);
    cboUnegocio->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cabeza->addWidget(cboUnegocio);
    auto* destino = new QLabel(QStringLiteral(" DESTINO ->"), FrmDetalle);
    destino->setObjectName(QStringLiteral("lblDestino"));
    cabeza->addWidget(destino);
    cabeza->addStretch(1);
    CmdCotizar = new QPushButton(QStringLiteral("Cotizar"), FrmDetalle);
    CmdCotizar->setObjectName(QStringLiteral("CmdCotizar"));
    CmdCotizar->setToolTip(QStringLiteral("Precio de un envío con esta lista (Ctrl+K)"));
    CmdImportar = new QPushButton(QStringLiteral("Importar bandas…"), FrmDetalle);
    CmdImportar->setObjectName(QStringLiteral("CmdImportar"));
    CmdImportar->setToolTip(
        QStringLiteral("Carga las bandas de una planilla .xlsx o .csv en la grilla (no graba)"));
    CmdComparar = new QPushButton(QStringLiteral("Comparar…"), FrmDetalle);
    CmdComparar->setObjectName(QStringLiteral("CmdComparar"));
    CmdComparar->setToolTip(
        QStringLiteral("Compara la grilla con la lista como se cargó o con otra lista grabada"));
    CmdGrafico = new QPushButton(QStringLiteral("Gráfico…"), FrmDetalle);
    CmdGrafico->setObjectName(QStringLiteral("CmdGrafico"));
    CmdGrafico->setToolTip(
        QStringLiteral("Importe contra cantidad de los destinos que elija (Ctrl+G)"));
    CmdHistorial = new QPushButton(QStringLiteral("Historial…"), FrmDetalle);
    CmdHistorial->setObjectName(QStringLiteral("CmdHistorial"));
    CmdHistorial->setToolTip(
        QStringLiteral("Versiones anteriores de la lista: quién las grabó, cuándo, y cuánto "
                       "cambiaron (Ctrl+H)"));
    CmdProgramar = new QPushButton(QStringLiteral("Programar…"), FrmDetalle);
    CmdProgramar->setObjectName(QStringLiteral("CmdProgramar"));
    CmdProgramar->setToolTip(
        QStringLiteral("Guarda la lista en pantalla como una versión que rige desde la fecha "
                       "que elija; la lista vigente no cambia (Ctrl+P)"));
    CmdAumento = new QPushButton(QStringLiteral("Aumento anual…"), FrmDetalle);
    CmdAumento->setObjectName(QStringLiteral("CmdAumento"));
    CmdAumento->setToolTip(
        QStringLiteral("Aumenta un porcentaje a muchas listas (todas, un rango de códigos o una "
                       "unidad de medida), ahora o desde una fecha, con vista previa (Ctrl+U)"));
    // Out of the family's tab order, and a click leaves the focus where it was. They have a row
    // of their own above the family's, which keeps the window's width.
    auto* adicionales = new QHBoxLayout();
    adicionales->addStretch(1);
    // These buttons never take focus, so a click leaves the focus, and therefore the grid's
    // current cell or the open editor, where it was.
    for (QPushButton* b : {CmdCotizar, CmdImportar, CmdComparar, CmdGrafico, CmdHistorial,
                           CmdProgramar, CmdAumento}) {
        b->setFocusPolicy(Qt::NoFocus);
        adicionales->addWidget(b);
    }
    detalle->addLayout(adicionales);
    // Added to cabeza after its stretch, so this button sits at the right end of the origin row.
    // That row is added below the extra-buttons row.
    CmdPorcenajeValor = new QPushButton(QStringLiteral("Aumentar % Valor "), FrmDetalle);
    CmdPorcenajeValor->setObjectName(QStringLiteral("CmdPorcenajeValor"));
    cabeza->addWidget(CmdPorcenajeValor);
    detalle->addLayout(cabeza);
    MSFlexGrid1 = new GrillaTarifas(FrmDetalle);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // Built over the grid's model, so the grid must exist first. Undo and redo act on that model.
    historial_ = std::make_unique<HistorialGrilla>(MSFlexGrid1->Modelo());
    detalle->addWidget(MSFlexGrid1, 1);
    // Not placed in any layout. It floats over the grid as the cell editor, starts hidden, and its
    // position follows scrolling through ubicarEditor.
    TxtEdit = new QLineEdit(FrmDetalle);
    TxtEdit->setObjectName(QStringLiteral("TxtEdit"));
    TxtEdit->setFrame(false);
    TxtEdit->hide();
    vertical->addWidget(FrmDetalle, 1);

    setCentralWidget(central);
    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    setStatusBar(sbStatusBar);

    // Tab order: the header boxes in index order, then the rest of the window.
    QList<QWidget*> orden;
    // The chain is built pairwise in list order: boxes 0 to 7 (including the commission boxes
    // inside the group), the checkboxes, the duplicate button, the unit options, then the combo,
    // the percentage button and the grid.
    for (QLineEdit* c : txtFields)
        orden << c;
    for (QCheckBox* c : chkFields)
        orden << c;
    orden << chkHabVentas << ChkDomicilio << ChkRetiroDomicilio << ChkMultiplica << CmdDuplicar;
    for (QRadioButton* o : OptUM)
        orden << o;
    orden << cboUnegocio << CmdPorcenajeValor << MSFlexGrid1;
    for (int i = 1; i < orden.size(); ++i)
        setTabOrder(orden.at(i - 1), orden.at(i));

    connect(UtilVq1, &UtilVq::BotonClick, this, [this](const QString& b) { BotonClick(b); });
    connect(CmdDuplicar, &QPushButton::clicked, this, [this] { Duplicar(); });
    connect(CmdPorcenajeValor, &QPushButton::clicked, this, [this] { Porcentaje(); });
    connect(CmdCotizar, &QPushButton::clicked, this, [this] { Cotizar(); });
    connect(CmdImportar, &QPushButton::clicked, this, [this] { ImportarBandas(); });
    connect(CmdComparar, &QPushButton::clicked, this, [this] { Comparar(); });
    connect(CmdGrafico, &QPushButton::clicked, this, [this] { Graficar(); });
    connect(CmdHistorial, &QPushButton::clicked, this, [this] { Historial(); });
    connect(CmdProgramar, &QPushButton::clicked, this, [this] { Programar(); });
    connect(CmdAumento, &QPushButton::clicked, this, [this] { AumentoAnual(); });
    // A single click, a double click (which opens the editor with a space), a change of current
    // cell and any scroll each reach their own handler.
    connect(MSFlexGrid1, &QAbstractItemView::clicked, this, [this] { clickGrilla(); });
    connect(MSFlexGrid1, &QAbstractItemView::doubleClicked, this,
            [this] { MsflexGridEdt(QStringLiteral(" ")); });
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { cambioDeCelda(a, b); });
    for (QScrollBar* barra : {MSFlexGrid1->horizontalScrollBar(), MSFlexGrid1->verticalScrollBar()})
        connect(barra, &QScrollBar::valueChanged, this, [this] { ubicarEditor(); });
}

void FrmTarifas::instalarFiltros() {
    // Covers every descendant present now, including the toolbar's own children. Widgets created
    // later receive no filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool FrmTarifas::Cargar(const QString& lineaComando) {
    // When the application start fails, Iniciar does not run and the caller gets false.
    if (!InicioAplicacion(ctx_, lineaComando, QString(), 3)) return false;
    Iniciar();
    return true;
}

void FrmTarifas::Iniciar() {
    AplicarSkin(ctx_, this);
    ArmarBarraEstado(ctx_, sbStatusBar, QString());
    AplicarIcono(ctx_, this);
    NombreTabla = QStringLiteral("V_TA_TAREAS");
    // The versions scheduled for this moment or before come into force before anything is read.
    AplicarProgramadasAlIniciar();
    AbrirTabla();
    Inicializa();
    // The status bar may lack a MENSAJE panel, in which case no help text is shown.
    if (QLabel* mensaje = PanelBarraEstado(sbStatusBar, QStringLiteral("MENSAJE")))
        mensaje->setText(AyudaAbrirLista());
}

QList<QLineEdit*> FrmTarifas::Cajas() const {
    return {txtFields.begin(), txtFields.end()};
}

// Returns the operator's answer from the error dialog, which EjecutarPasos uses to decide how to
// go on.
int FrmTarifas::tratarError(const ErrorVq& error, const QString& rutina) {
    return DialogoError(ctx_.operador, error, rutina);
}

void FrmTarifas::Rechazar(const QString& mensaje) {
    // Sets CampoInvalido before the message box, so the flag is already set while the dialog is
    // open.
    CampoInvalido = true;
    ctx_.operador.Mensaje(mensaje, Botones::Aceptar | Botones::Exclamacion,
                          QStringLiteral("Atención"));
}

void FrmTarifas::AbrirTabla() {
    AbrirRecordset(NombreTabla);
}

void FrmTarifas::AbrirRecordset(const QString& tabla) {
    EjecutarPasos(
        {[&] {
            // Only one row is read ("top 1"), which keeps opening the recordset cheap on a large
            // table.
            QString sentencia = QStringLiteral("SELECT top 1 * FROM ") + tabla;
            RsTarea.CursorType = 2;
            RsTarea.LockType = 3;
            ctx_.Principal().AbrirRecordset(sentencia, RsTarea, nullptr, 2, 3);
        }},
        [&](const ErrorVq& e) { return tratarError(e, QStringLiteral("AbrirRecordSet")); });
}

void FrmTarifas::Inicializa() {
    DB_Dll& db = ctx_.Principal();
    // ArgumentoInvalido errors are ignored silently. Any other error from a step goes to the error
    // dialog for this routine.
    const auto tratar = [&](const ErrorVq& e) {
        if (e.numero == NumeroError::ArgumentoInvalido) return Respuesta::Ignorar;
        return tratarError(e, QStringLiteral("Inicializa"));
    };
    // Undo recording is suspended while the window is reset, so clearing the grid and loading
    // defaults do not become undo steps. ReiniciarHistorial starts a clean history afterwards.
    SuspenderHistorial();
    EjecutarPasos({[&] {
                       EsNueva = false;
                       EsBaja = false;
                       EsExistente = false;
                       NombreTabla = QStringLiteral("V_TA_Tareas");
                       codigoCargado_.clear();
                       huellaCargada_.clear();
                       filasCargadas_.clear();
                   },
                   [&] {
                       // Closes the floating editor without keeping its text before the form is
                       // cleared, so no pending cell value is written over the fresh grid.
                       CerrarEditor(false);
                       LimpiarFormulario(this);
                       for (QLabel* l : lblDesc)
                           l->clear();
                   },
                   [&] { PropiedadesTexto(Cajas(), NombreTabla, db.gCnn()); },
                   [&] { InicializaGrid(); }, [&] { CargarUnidades(true); },
                   [&] {
                       for (QCheckBox* c : chkFields)
                           c->setChecked(false);
                       // The exempt checkbox is hidden only when the UsaTareasExentas setting
                       // reads "NO", ignoring case and surrounding spaces. Any other value shows
                       // it.
                       const bool exentas =
                           Cfg(ctx_, QStringLiteral("UsaTareasExentas"))
                               .trimmed()
                               .compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
                       chkFields[1]->setVisible(exentas);
                   },
                   [&] {
                       lBLIVA->setText(QStringLiteral("Si no se informa una Alicuota, se tomará ") +
                                       Cfg(ctx_, QStringLiteral("PIVA")) + QStringLiteral("%"));
                   },
                   [&] {
                       chkHabVentas->setChecked(true);
                       ChkDomicilio->setChecked(false);
                       ChkRetiroDomicilio->setChecked(false);
                       ChkMultiplica->setChecked(false);
                   },
                   [&] { DetalleOn(false); }, [&] { AbrirRecordset(NombreTabla); },
                   [&] {
                       // Finds the last code among the rows that match the condition and proposes
                       // the next one. A last code read as 123 gives 124. A code that is not
                       // numeric is shown unchanged.
                       QVariant codigo =
                           db.BuscaUltimoCodigo(NombreTabla, CampoDeDatos(txtFields[0]), 8,
                                                QStringLiteral(" substring(idtarea,1,1) = ' '"));
                       if (EsNumerico(codigo)) codigo = codigo.toDouble() + 1;
                       txtFields[0]->setText(TextoValor(codigo));
                   },
                   [&] {
                       OptUM[0]->setChecked(true);
                       txtFields[0]->setFocus();
                       // The box may have kept the focus all along: its focus handling runs anyway.
                       focoEnCaja(txtFields[0]);
                   }},
                  tratar);
    // A new list: undo starts from its empty grid.
    ReiniciarHistorial();
}

void FrmTarifas::InicializaDetalle() {
    // Starts at index 1, so the list code in box 0 is kept while the other header boxes and all
    // descriptions are cleared.
    for (size_t i = 1; i < txtFields.size(); ++i)
        txtFields[i]->clear();
    for (QLabel* l : lblDesc)
        l->clear();
}

void FrmTarifas::DetalleOn(bool habilitar) {
    // Both frames are enabled whatever the argument is. Only the save and new buttons follow
    // habilitar, delete stays on and report stays off.
    FrmParametros->setEnabled(true);
    FrmDetalle->setEnabled(true);
    UtilVq1->setBorderStyle(0);
    UtilVq1->setBorrarEnabled(true);
    UtilVq1->setReporteEnabled(false);
    UtilVq1->setGrabarEnabled(habilitar);
    UtilVq1->setNuevoEnabled(habilitar);
}

void FrmTarifas::CargarUnidades(bool todas) {
    DB_Dll& db = ctx_.Principal();
    Recordset rs;
    EjecutarPasos(
        {[&] { cboUnegocio->clear(); },
         [&] {
             UnidadUsuario.clear();
             QString sentencia =
                 QStringLiteral("Select unegocio,descripcion from ta_usuarios  with(nolock) inner "
                                "join v_ta_unidadnegocio on unegocio = codigo where nombre = ") +
                 SQLValue(ctx_.sesion.gUsuarioLogeado, QStringLiteral("'"));
             db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
             if (rs.Abierto() && !rs.Eof()) {
                 const QString unidad =
                     ValorNoNulo(rs.Valor(QStringLiteral("UNegocio"))).toString();
                 cboUnegocio->addItem(
                     TextoAncho(unidad, 4) + QLatin1Char(' ') +
                     ValorNoNulo(rs.Valor(QStringLiteral("Descripcion"))).toString());
                 // Stored formatted to 4, which is how later units are compared in order to skip
                 // the user's unit. This keeps it from appearing twice.
                 UnidadUsuario = FormatoCodigo(unidad, 4);
             }
             db.CierraRecordset(rs);
         },
         [&] {
             // With todas false, only the user's own unit and kTodos are offered.
             if (!todas) return;
             QString sentencia =
                 QStringLiteral("Select * from v_ta_unidadnegocio  with(nolock) order by codigo");
             db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
             if (!rs.Abierto()) return;
             const int codigo = rs.IndiceCampo(QStringLiteral("Codigo"));
             const int descripcion = rs.IndiceCampo(QStringLiteral("Descripcion"));
             for (; !rs.Eof(); rs.MoveNext()) {
                 const QString c = ValorNoNulo(rs.Valor(codigo)).toString();
                 if (FormatoCodigo(c, 4).compare(UnidadUsuario, Qt::CaseInsensitive) == 0) continue;
                 cboUnegocio->addItem(TextoAncho(c, 4) + QLatin1Char(' ') +
                                      ValorNoNulo(rs.Valor(descripcion)).toString());
             }
             db.CierraRecordset(rs);
         },
         [&] {
             // Index 0 is selected before kTodos is added, so the user's unit, or the first unit,
             // is the default origin. When no unit was loaded, kTodos is the only entry.
             if (cboUnegocio->count() > 0) cboUnegocio->setCurrentIndex(0);
             cboUnegocio->addItem(kTodos);
         }},
        IgnorarTodo);
}

QString FrmTarifas::OrigenSeleccionado() const {
    return cboUnegocio->currentText().left(4);
}

QString FrmTarifas::UnidadSeleccionada() const {
    for (size_t i = 0; i < OptUM.size(); ++i)
        if (OptUM[i]->isChecked()) return QString::fromLatin1(kUnidades[i].codigo);
    // No option selected: the one the window starts with.
    return QString::fromLatin1(kUnidades[0].codigo);
}

void FrmTarifas::SeleccionarUnidad(const QString& codigo) {
    const QString c = codigo.trimmed();
    // The loop stops before the last option, which serves as the fallback. "bl " trims to "bl" and
    // checks Bultos/Cantidad, while an unknown code or "OT" checks the last option.
    for (size_t i = 0; i + 1 < OptUM.size(); ++i)
        if (c.compare(QLatin1String(kUnidades[i].codigo), Qt::CaseInsensitive) == 0) {
            OptUM[i]->setChecked(true);
            return;
        }
    OptUM[OptUM.size() - 1]->setChecked(true);
}

void FrmTarifas::ConsultarCampo() {
    // IndiceCampo must point at a header box. Out-of-range values, boxes without a table tag, or a
    // missing lookup service do nothing.
    if (IndiceCampo < 0 || IndiceCampo >= static_cast<int>(txtFields.size())) return;
    QLineEdit* caja = txtFields[static_cast<size_t>(IndiceCampo)];
    const QString tabla = Etiqueta(caja).trimmed();
    if (tabla.isEmpty() || !consulta_) return;
    std::optional<QString> valor;
    if (tabla.compare(QLatin1String("V_TA_TAREAS"), Qt::CaseInsensitive) == 0)
        valor = consulta_->Consultar(QStringLiteral("V_TA_TAREAS"), QStringLiteral("IDTAREA"),
                                     QStringLiteral(" CHARINDEX('VT',HABILITARPARA)>0"));
    else if (tabla.compare(QLatin1String("MA_CUENTAS"), Qt::CaseInsensitive) == 0)
        valor = consulta_->Consultar(QStringLiteral("MA_CUENTAS"), QStringLiteral("Codigo"),
                                     QStringLiteral("TITULO =0"));
    else
        return;
    // A cancelled lookup (no value) leaves the box empty.
    caja->setText(valor.value_or(QString()).trimmed());
    // The chosen value then goes through the box's own Enter handling, as if the user had typed it
    // and pressed Return, so its validation and description lookup run as usual.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    teclaEnCaja(caja, &enter);
}

// ---------------------------------------------------------------------------------------------
// Keys and focus. The window sees every key press before the focused control: the toolbar turns
// function keys and Escape into commands, then the control's own handling runs.

bool FrmTarifas::eventFilter(QObject* objeto, QEvent* evento) {
    auto* w = qobject_cast<QWidget*>(objeto);
    // Events of widgets in other windows, such as dialogs, pass through untouched.
    if (!w || w->window() != this) return QMainWindow::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress:
        // teclaEnControl always answers true, so every key press in this window stops here and is
        // delivered by hand.
        return teclaEnControl(w, static_cast<QKeyEvent*>(evento));
    case QEvent::FocusIn:
        if (w == TxtEdit)
            focoEnEditor();
        else if (w == MSFlexGrid1)
            focoEnGrilla();
        else if (w->objectName() == QLatin1String("txtFields"))
            focoEnCaja(static_cast<QLineEdit*>(w));
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

bool FrmTarifas::teclaAdicional(QWidget* control, QKeyEvent* evento) {
    // The keypad flag is removed so that keypad keys with Ctrl match the same shortcuts.
    const Qt::KeyboardModifiers m = evento->modifiers() & ~Qt::KeypadModifier;
    // The Ctrl+K, G, H, P and U commands work from any control in the window, not only the grid.
    if (m == Qt::ControlModifier && evento->key() == Qt::Key_K) {
        Cotizar();
        return true;
    }
    if (m == Qt::ControlModifier && evento->key() == Qt::Key_G) {
        Graficar();
        return true;
    }
    if (m == Qt::ControlModifier && evento->key() == Qt::Key_H) {
        Historial();
        return true;
    }
    if (m == Qt::ControlModifier && evento->key() == Qt::Key_P) {
        Programar();
        return true;
    }
    if (m == Qt::ControlModifier && evento->key() == Qt::Key_U) {
        AumentoAnual();
        return true;
    }
    // The grid's editing keys (the floating editor keeps its own).
    if (control != MSFlexGrid1) return false;
    if (m == Qt::ControlModifier) {
        switch (evento->key()) {
        case Qt::Key_C:
            CopiarBloque();
            return true;
        case Qt::Key_V:
            PegarBloque(QGuiApplication::clipboard()->text());
            return true;
        case Qt::Key_Z:
            Deshacer();
            return true;
        case Qt::Key_Y:
            Rehacer();
            return true;
        default:
            return false;
        }
    }
    // Ctrl+Shift+Z is a second key for redo, next to Ctrl+Y.
    if (m == (Qt::ControlModifier | Qt::ShiftModifier) && evento->key() == Qt::Key_Z) {
        Rehacer();
        return true;
    }
    return false;
}

bool FrmTarifas::teclaEnControl(QWidget* control, QKeyEvent* evento) {
    if (teclaAdicional(control, evento)) {
        evento->accept();
        return true;
    }
    // The toolbar sees the key before the control does, so a function key or Escape runs its
    // command before the control reacts.
    UtilVq1->KeyAnalisis(*evento);
    bool atendida = false;
    if (control == TxtEdit)
        atendida = teclaEnEditor(evento);
    else if (control == MSFlexGrid1)
        atendida = teclaEnGrilla(evento);
    else if (control->objectName() == QLatin1String("txtFields"))
        atendida = teclaEnCaja(static_cast<QLineEdit*>(control), evento);
    // The control receives the key itself, and the key goes no further up: the window has
    // already seen it.
    if (!atendida) static_cast<QObject*>(control)->event(evento);
    evento->accept();
    // What the key changed in the grid is one undo step.
    historial_->Confirmar(QStringLiteral("Editar"));
    return true;
}

void FrmTarifas::keyPressEvent(QKeyEvent* evento) {
    // Handles keys aimed at the window itself, which the child filter does not see, with the same
    // shortcuts and toolbar analysis.
    if (teclaAdicional(this, evento)) return;
    UtilVq1->KeyAnalisis(*evento);
    QMainWindow::keyPressEvent(evento);
}

void FrmTarifas::closeEvent(QCloseEvent* evento) {
    // The close is always accepted. Descargar then releases the recordset and ends the process.
    evento->accept();
    Descargar();
}

void FrmTarifas::Descargar() {
    // Restores every stacked override cursor, not just one, so no busy cursor outlives the window.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    ctx_.Principal().CierraRecordset(RsTarea);
    hide();
    // Ends the process with code 0 after the recordset is closed and the window is hidden.
    ctx_.operador.FinalizarProceso(0);
}

/*
 * Builds and runs the modal connection dialog, with the registered connections on the left, the
 * server, port, database, user, password and platform fields on the right, and four buttons below.
 * Choosing a list entry, whether by moving the current row, clicking it or double clicking it,
 * runs AsignarDatosBase, which resets guardada_, looks the entry up and copies the record into the
 * fields; a double click then also accepts. Mostrar is the caller's path: CargarDatos puts the
 * given values in, exec() runs the dialog, and CopiarDatos reads the fields back together with
 * aceptar_. Only bcAceptar_Click sets aceptar_ to true, and reject clears it. Registering and
 * creating the shortcut both work from the fields' current text.
 */
#include "startup/FrmAcceso.h"
#include "startup/AccesoDirecto.h"
#include "startup/Contexto.h"
#include "startup/VestirVentana.h"
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Index of "PostgreSQL" in CboPlataformaDB's item list, the third item added.
// CboPlataformaDB_Click compares against it when it swaps the default ports.
constexpr int kPlataformaPostgres = 2;

// Maps each field's object name to its grey hint. Any other name gives an empty string, which
// MensajeInicial sets as an empty placeholder.
QString pista(const QString& control) {
    if (control == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (control == QLatin1String("TxtDbName"))
        return QStringLiteral("ingrese el nombre de la base de datos");
    if (control == QLatin1String("TxtServidor"))
        return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString(); // TxtUserPassword has none
}

QLineEdit* caja(QWidget* padre, const char* nombre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // With auto-default off, a button does not become the default when it takes focus, so Enter in
    // a field only reaches bcAceptar, the one button with setDefault(true).
    b->setAutoDefault(false);
    return b;
}

QLabel* etiqueta(QWidget* padre, const QString& texto, QWidget* companero) {
    auto* e = new QLabel(texto, padre);
    // The buddy is where the label's "&" mnemonic sends focus, for example Alt+S goes to
    // TxtServidor.
    e->setBuddy(companero);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return e;
}

} // namespace

FrmAcceso::FrmAcceso(Contexto& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setModal(true);

    // Registered connections.
    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setMinimumWidth(300);
    auto* lblBases = new QLabel(QStringLiteral("Conexiones &registradas"), this);
    lblBases->setBuddy(lstBases);

    // The connection's data.
    framAcceso = new QGroupBox(QStringLiteral("Complete los datos de conexion"), this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    TxtServidor = caja(framAcceso, "TxtServidor");
    TxtPuerto = caja(framAcceso, "TxtPuerto");
    TxtDbName = caja(framAcceso, "TxtDbName");
    TxtUserId = caja(framAcceso, "TxtUserId");
    TxtUserPassword = caja(framAcceso, "TxtUserPassword");
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE"),
                               QStringLiteral("PostgreSQL"), QStringLiteral("SQLite")});
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    // The dialog starts at 1433, which CboPlataformaDB_Click treats as the port to replace when
    // PostgreSQL is chosen.
    TxtPuerto->setText(QStringLiteral("1433"));
    // Room for any port number, whatever the font.
    TxtPuerto->setFixedWidth(TxtPuerto->fontMetrics().horizontalAdvance(QStringLiteral("000000")) +
                             16);
    TxtUserId->setToolTip(QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserPassword->setToolTip(QStringLiteral("Ingrese la contraseña"));
    TxtPuerto->setToolTip(QStringLiteral("Ingrese el Puerto"));
    for (QLineEdit* c : {TxtServidor, TxtDbName, TxtUserId, TxtUserPassword})
        c->setMinimumWidth(260);

    auto* grilla = new QGridLayout(framAcceso);
    grilla->setHorizontalSpacing(8);
    grilla->setVerticalSpacing(6);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("&Servidor:"), TxtServidor), 0, 0);
    grilla->addWidget(TxtServidor, 0, 1);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("P&uerto:"), TxtPuerto), 0, 2);
    grilla->addWidget(TxtPuerto, 0, 3);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("&Base de datos:"), TxtDbName), 1, 0);
    grilla->addWidget(TxtDbName, 1, 1, 1, 3);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("U&suario:"), TxtUserId), 2, 0);
    grilla->addWidget(TxtUserId, 2, 1, 1, 3);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("C&ontraseña:"), TxtUserPassword), 3, 0);
    grilla->addWidget(TxtUserPassword, 3, 1, 1, 3);
    grilla->addWidget(etiqueta(framAcceso, QStringLiteral("&Plataforma:"), CboPlataformaDB), 4, 0);
    grilla->addWidget(CboPlataformaDB, 4, 1, 1, 3);
    // Only column 1, which holds the server field, grows with the dialog. The stretch on row 5,
    // which is empty, keeps the rows packed at the top.
    grilla->setColumnStretch(1, 1);
    grilla->setRowStretch(5, 1);

    CmdRegistrar = boton(this, "CmdRegistrar", QStringLiteral("Registrar"));
    CmdLineaComando = boton(this, "CmdLineaComando", QStringLiteral("Crear Acceso Directo"));
    bcAceptar = boton(this, "bcAceptar", QStringLiteral("Aceptar"));
    bcCancelar = boton(this, "bcCancelar", QStringLiteral("Cancelar"));
    bcAceptar->setDefault(true);

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(lblBases);
    izquierda->addWidget(lstBases, 1);
    auto* centro = new QHBoxLayout;
    centro->addLayout(izquierda, 0);
    centro->addWidget(framAcceso, 1);
    auto* botones = new QHBoxLayout;
    botones->addWidget(CmdRegistrar);
    botones->addWidget(CmdLineaComando);
    botones->addStretch(1);
    botones->addWidget(bcAceptar);
    botones->addWidget(bcCancelar);
    auto* todo = new QVBoxLayout(this);
    todo->addLayout(centro, 1);
    todo->addLayout(botones);

    setTabOrder(TxtServidor, TxtPuerto);
    setTabOrder(TxtPuerto, TxtDbName);
    setTabOrder(TxtDbName, TxtUserId);
    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);
    setTabOrder(bcCancelar, CmdRegistrar);
    setTabOrder(CmdRegistrar, CmdLineaComando);
    setTabOrder(CmdLineaComando, lstBases);

    // currentRowChanged covers keyboard moves. itemClicked also covers a click on the row that is
    // already current, which changes no row and so emits no currentRowChanged.
    connect(lstBases, &QListWidget::currentRowChanged, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        bcAceptar_Click();
    });
    connect(bcAceptar, &QPushButton::clicked, this, &FrmAcceso::bcAceptar_Click);
    connect(bcCancelar, &QPushButton::clicked, this, &FrmAcceso::reject);
    connect(CmdRegistrar, &QPushButton::clicked, this, &FrmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &FrmAcceso::CmdLineaComando_Click);
    // currentIndexChanged also fires when code sets the index, as AsignarDatosBase and
    // CmdRegistrar_Click do. Both therefore set the port after the platform, so their port wins
    // over the default swap.
    connect(CboPlataformaDB, &QComboBox::currentIndexChanged, this,
            &FrmAcceso::CboPlataformaDB_Click);

    // Opening: the registered connections, then the hints of the empty fields.
    llenarlist();
    // This runs after llenarlist, so fields already filled from the first entry keep their text
    // and only the empty ones show their hint.
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(c);
}

void FrmAcceso::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The dialog is centred once, on its first show, and only when it has no parent. It is centred
    // on the screen's available area after QDialog::showEvent, so the frame already has its size.
    if (centrada_ || parentWidget()) return;
    centrada_ = true;
    if (const QScreen* pantalla = screen()) {
        QRect marco = frameGeometry();
        marco.moveCenter(pantalla->availableGeometry().center());
        move(marco.topLeft());
    }
}

void FrmAcceso::MensajeInicial(QLineEdit* Caja) {
    if (!Caja) return;
    const QString texto = pista(Caja->objectName());
    Caja->setPlaceholderText(texto);
    const QString actual = Caja->text().trimmed();
    // A field is cleared when its text is blank or is exactly its own hint. For example, TxtUserId
    // holding "Ingrese el usuario" becomes empty and shows that text in grey instead.
    // TxtUserPassword has no hint, so only blank text is cleared there.
    if (actual.isEmpty() || (!texto.isEmpty() && actual == texto)) Caja->clear();
}

void FrmAcceso::llenarlist() {
    // Blocking signals keeps clear() and addItems() from firing AsignarDatosBase on a half-built
    // list. When the list ends up empty, the method returns with the fields untouched, and the
    // blocker releases at scope exit.
    QSignalBlocker bloqueo(lstBases);
    lstBases->clear();
    lstBases->addItems(::llenarlist(ctx_));
    if (lstBases->count() == 0) return;
    bloqueo.unblock();
    // Selecting the first entry fills the fields, as a click on it does.
    lstBases->setCurrentRow(0);
}

void FrmAcceso::DatosBase(const QString& Nombre) {
    // guardada_ changes only when the key is found; otherwise it keeps its previous value.
    if (const auto b = ::DatosBase(ctx_, Nombre)) guardada_ = *b;
}

void FrmAcceso::AsignarDatosBase() {
    const QListWidgetItem* elegido = lstBases->currentItem();
    if (!elegido) return;
    // Resetting first means a name that is not found leaves an empty record rather than the
    // previous connection's.
    guardada_ = BaseRegistrada();
    DatosBase(elegido->text().trimmed());
    // SepararPuerto splits the stored server into platform, server and port. The platform is set
    // first because its index change can rewrite the port, and TxtPuerto is set last so the stored
    // port stands.
    const ServidorYPuerto sp = SepararPuerto(guardada_.servidor);
    CboPlataformaDB->setCurrentIndex(sp.plataforma);
    TxtServidor->setText(sp.servidor);
    TxtUserId->clear();
    TxtUserPassword->clear();
    TxtDbName->setText(guardada_.base);
    TxtPuerto->setText(sp.puerto);
}

QString FrmAcceso::ServidorConexion() const {
    // Whitespace alone counts as no server, giving "" instead of a composed server string.
    if (TxtServidor->text().trimmed().isEmpty()) return QString();
    return ServidorParaConectar(TxtServidor->text(), TxtPuerto->text(),
                                CboPlataformaDB->currentIndex());
}

void FrmAcceso::CargarDatos(const DatosAcceso& datos) {
    // Only non-empty values overwrite the fields. The platform is applied only for an index from 1
    // up to count minus 1, so a value of 0 keeps whatever platform the selected connection set.
    if (!datos.base.isEmpty()) TxtDbName->setText(datos.base);
    if (!datos.servidor.isEmpty()) TxtServidor->setText(datos.servidor);
    if (!datos.usuario.isEmpty()) TxtUserId->setText(datos.usuario);
    if (!datos.clave.isEmpty()) TxtUserPassword->setText(datos.clave);
    if (datos.plataforma > 0 && datos.plataforma < CboPlataformaDB->count())
        CboPlataformaDB->setCurrentIndex(datos.plataforma);
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor})
        MensajeInicial(c);
}

void FrmAcceso::CopiarDatos(DatosAcceso& datos) const {
    // The server is passed as composed by ServidorConexion, with the port folded in; no separate
    // port is copied.
    datos.servidor = ServidorConexion();
    datos.base = TxtDbName->text();
    datos.usuario = TxtUserId->text();
    datos.clave = TxtUserPassword->text();
    datos.plataforma = CboPlataformaDB->currentIndex();
    datos.aceptar = aceptar_;
}

bool FrmAcceso::Mostrar(DatosAcceso& datos) {
    CargarDatos(datos);
    // aceptar_ is cleared before exec() so an accept from an earlier showing does not carry over.
    // exec()'s return value is not used; aceptar_ is the answer.
    aceptar_ = false;
    exec();
    CopiarDatos(datos);
    return aceptar_;
}

void FrmAcceso::bcAceptar_Click() {
    // Before accepting, this looks up the record keyed by the typed database and server, so
    // Guardada() follows what was typed. When no record matches, guardada_ keeps what the
    // selection put there.
    DatosBase(
        ClaveConexion(TxtDbName->text(), EspecificacionServidor(TxtServidor->text(),
                                                                CboPlataformaDB->currentIndex())));
    aceptar_ = true;
    accept();
}

// QDialog routes Escape and closing the window through reject(), so those paths clear aceptar_ as
// Cancelar does.
void FrmAcceso::reject() {
    aceptar_ = false;
    QDialog::reject();
}

void FrmAcceso::CboPlataformaDB_Click(int indice) {
    // The usual port of each engine, while the port is still the other engine's usual one.
    const QString puerto = TxtPuerto->text().trimmed();
    // For example, choosing PostgreSQL with the port at "1433" or empty gives "5432", and leaving
    // PostgreSQL with "5432" gives "1433". Any other port, such as "1500", is kept in both
    // directions.
    if (indice == kPlataformaPostgres && (puerto.isEmpty() || puerto == QLatin1String("1433")))
        TxtPuerto->setText(QStringLiteral("5432"));
    else if (indice != kPlataformaPostgres && puerto == QLatin1String("5432"))
        TxtPuerto->setText(QStringLiteral("1433"));
}

void FrmAcceso::CmdRegistrar_Click() {
    // The fields are written back from c after RegistrarConexion, so whatever c holds after the
    // call shows in the dialog.
    CamposRegistro c;
    c.servidor = TxtServidor->text();
    c.base = TxtDbName->text();
    c.usuario = TxtUserId->text();
    c.contrasena = TxtUserPassword->text();
    c.puerto = TxtPuerto->text();
    c.plataforma = CboPlataformaDB->currentIndex();
    const ResultadoRegistro r = RegistrarConexion(ctx_, c);
    TxtServidor->setText(c.servidor);
    TxtDbName->setText(c.base);
    TxtUserId->setText(c.usuario);
    TxtUserPassword->setText(c.contrasena);
    // For Existente and SinConexion the list is not reloaded and the selection is left as it was.
    if (r == ResultadoRegistro::Existente || r == ResultadoRegistro::SinConexion) return;
    const QString clave = ClaveConexion(c.base, EspecificacionServidor(c.servidor, c.plataforma));
    // llenarlist selects the first entry, which overwrites the typed fields and clears the user
    // and password. The loop and the lines after it restore them.
    llenarlist();
    // The connection just registered stays selected, with what the user typed.
    for (int i = 0; i < lstBases->count(); ++i)
        if (lstBases->item(i)->text().trimmed() == clave) {
            // Blocking signals keeps this selection from running AsignarDatosBase, which would
            // clear the user and password. The loop does not stop, so the last row with a matching
            // key ends up selected.
            const QSignalBlocker bloqueo(lstBases);
            lstBases->setCurrentRow(i);
        }
    // Setting the index can fire CboPlataformaDB_Click and change the port, so the port is
    // restored on the next line.
    CboPlataformaDB->setCurrentIndex(c.plataforma);
    TxtServidor->setText(c.servidor);
    TxtPuerto->setText(c.puerto);
    TxtDbName->setText(c.base);
    TxtUserId->setText(c.usuario);
    TxtUserPassword->setText(c.contrasena);
}

void FrmAcceso::CmdLineaComando_Click() {
    const QString carpetaAplicacion = ctx_.entorno.CarpetaAplicacion();
    const QString icono = QDir(carpetaAplicacion).filePath(QStringLiteral("brevix.png"));
    // The program icon is saved as a 64×64 PNG only when the file is missing. If saving fails, the
    // exists check below passes an empty icon path.
    if (!QFileInfo::exists(icono)) IconoPrograma().pixmap(64, 64).save(icono);
    // The application folder goes into the shortcut only when it differs from the executable's own
    // folder.
    const bool otraCarpeta =
        QDir(carpetaAplicacion) != QDir(QCoreApplication::applicationDirPath());
    // The connection arguments carry the server, database and user taken from the fields; the
    // password is not passed.
    const QString contenido = ContenidoAccesoDirecto(
        QCoreApplication::applicationFilePath(),
        ArgumentosConexion(ServidorConexion(), TxtDbName->text(), TxtUserId->text()),
        QFileInfo::exists(icono) ? icono : QString(), otraCarpeta ? carpetaAplicacion : QString());
    CrearAccesoDirecto(CarpetaEscritorio(ctx_.entorno), contenido);
}

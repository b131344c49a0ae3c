// The connection dialog "Control de Acceso", driven through its real widgets, and the desktop
// shortcut it creates.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "platform/Codificacion.h"
#include "startup/AccesoDirecto.h"
#include "startup/FrmAcceso.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Two BASES.TXT lines, each ending in CRLF, with five comma-separated fields: the list caption,
// the database, the user, the password passed through Codificar, and the server string. The first
// server, "srv1:1450", carries no platform prefix, so the dialog opens it as SQL Server with port
// 1450. The second, "pg//tmp/pg:55435", opens as PostgreSQL (combo index 2) with server "/tmp/pg"
// and port 55435. elegirConexion checks both.
const QByteArray kDosConexiones =
    "TARIFAS / SRV1,tarifas,tarifas," + Codificar(QStringLiteral("tarifas")).toUtf8() +
    ",srv1:1450\r\n"
    "VENTAS / PG//TMP/PG,Ventas,Ventas," +
    Codificar(QStringLiteral("Ventas")).toUtf8() + ",pg//tmp/pg:55435\r\n";

} // namespace

// Each test gets a new BaseDePrueba and a new SesionDePrueba from init. The dialog under test
// reads its registered connections from BASES.TXT in base->carpeta(), so a test writes that file
// before it builds FrmAcceso.
class PruebaFrmAcceso : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    // The session is built from *base. cleanup resets it before base, in the reverse order of
    // construction.
    std::unique_ptr<SesionDePrueba> s;

    // Truncates any earlier content. If the open fails, QVERIFY records the failure and returns
    // from this helper only.
    void escribirBases(const QByteArray& contenido) {
        QFile f(QDir(base->carpeta()).filePath(QStringLiteral("BASES.TXT")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // Looks up a child by object name. findChild returns null when no child of that name and type
    // exists, and only controles checks for that before dereferencing.
    template <typename T> static T* control(QWidget& d, const char* nombre) {
        return d.findChild<T*>(QString::fromLatin1(nombre));
    }
    static QString texto(QWidget& d, const char* nombre) {
        return control<QLineEdit>(d, nombre)->text();
    }
    // The point is the centre of the row's rectangle in viewport coordinates. The double click
    // goes through the window's QWindow, so the point is mapped from the viewport into window
    // coordinates first. The single click is sent straight to the viewport.
    static void clicEnFila(QListWidget* lista, int fila, bool doble = false) {
        const QPoint punto = lista->visualItemRect(lista->item(fila)).center();
        if (doble) {
            // Through the window, as the platform delivers it: press, release, press (a double
            // click), release.
            QWidget* ventana = lista->window();
            QTest::mouseDClick(ventana->windowHandle(), Qt::LeftButton, {},
                               lista->viewport()->mapTo(ventana, punto));
        } else {
            QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, punto);
        }
    }
    // Replaces the field's text with key events: focus, select all, Delete, then one key per
    // character. The dialog therefore sees user typing, not a programmatic setText.
    static void escribirEn(QWidget& d, const char* nombre, const QString& valor) {
        QLineEdit* c = control<QLineEdit>(d, nombre);
        c->setFocus();
        c->selectAll();
        QTest::keyClick(c, Qt::Key_Delete);
        QTest::keyClicks(c, valor);
    }

private slots:
    // HOME is pointed at the test folder so that the desktop shortcut made by CmdLineaComando
    // lands under base->carpeta()/Desktop, where accesoDirecto looks for it.
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        s->entorno.variables.insert(QStringLiteral("HOME"), base->carpeta());
    }
    void cleanup() {
        s.reset();
        base.reset();
    }

    // Checks object names, captions and defaults. Other tests depend on the platform order checked
    // here: index 2 is PostgreSQL and index 3 is SQLite, reached with Down keys from index 0.
    void controles() {
        FrmAcceso d(s->ctx);
        QCOMPARE(d.windowTitle(), QStringLiteral("Control de Acceso"));
        QVERIFY(control<QListWidget>(d, "lstBases"));
        QCOMPARE(control<QGroupBox>(d, "framAcceso")->title(),
                 QStringLiteral("Complete los datos de conexion"));
        for (const char* c :
             {"TxtServidor", "TxtDbName", "TxtUserId", "TxtUserPassword", "TxtPuerto"})
            QVERIFY2(control<QLineEdit>(d, c), c);
        QCOMPARE(control<QLineEdit>(d, "TxtUserPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(texto(d, "TxtPuerto"), QStringLiteral("1433"));
        QCOMPARE(control<QLineEdit>(d, "TxtUserId")->toolTip(),
                 QStringLiteral("Ingrese el nombre de usuario"));
        QCOMPARE(control<QLineEdit>(d, "TxtUserPassword")->toolTip(),
                 QStringLiteral("Ingrese la contraseña"));
        QCOMPARE(control<QLineEdit>(d, "TxtPuerto")->toolTip(),
                 QStringLiteral("Ingrese el Puerto"));
        QComboBox* cbo = control<QComboBox>(d, "CboPlataformaDB");
        QStringList items;
        for (int i = 0; i < cbo->count(); ++i)
            items << cbo->itemText(i);
        QCOMPARE(items, (QStringList{"SQL Server", "ORACLE", "PostgreSQL", "SQLite"}));
        QCOMPARE(cbo->currentIndex(), 0);
        const QList<QPair<const char*, QString>> botones = {
            {"CmdRegistrar", "Registrar"},
            {"CmdLineaComando", "Crear Acceso Directo"},
            {"bcAceptar", "Aceptar"},
            {"bcCancelar", "Cancelar"}};
        for (const auto& [nombre, caption] : botones)
            QCOMPARE(control<QPushButton>(d, nombre)->text(), caption);
        // The '&' mnemonic markers are removed before the comparison, so the label matches
        // whichever letter is its shortcut. The label must also be the list's buddy.
        bool etiquetaLista = false;
        for (const QLabel* l : d.findChildren<QLabel*>())
            etiquetaLista |=
                l->buddy() == control<QListWidget>(d, "lstBases") &&
                l->text().remove(QLatin1Char('&')) == QLatin1String("Conexiones registradas");
        QVERIFY(etiquetaLista);
    }

    // A null QByteArray means no file is written (see isNull below), while "" writes an empty
    // file. The third row holds one line whose first field is a blank and one empty line, and
    // neither may produce a list entry.
    void listaVacia_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::newRow("sin BASES.TXT") << QByteArray();
        QTest::newRow("BASES.TXT vacio") << QByteArray("");
        QTest::newRow("solo claves en blanco") << QByteArray(" ,a,a,,s\r\n\r\n");
    }
    void listaVacia() {
        QFETCH(QByteArray, archivo);
        if (!archivo.isNull()) escribirBases(archivo);
        FrmAcceso d(s->ctx);
        QCOMPARE(control<QListWidget>(d, "lstBases")->count(), 0);
        const QList<QPair<const char*, QString>> pistas = {
            {"TxtServidor", "ingrese el nombre del servidor e instancia"},
            {"TxtDbName", "ingrese el nombre de la base de datos"},
            {"TxtUserId", "Ingrese el usuario"},
            {"TxtUserPassword", ""}};
        for (const auto& [nombre, pista] : pistas) {
            // With nothing loaded, every field is empty and shows only its placeholder. The
            // password field has none.
            QCOMPARE(texto(d, nombre), QString());
            QCOMPARE(control<QLineEdit>(d, nombre)->placeholderText(), pista);
        }
    }

    // On opening, the first row is current and its fields are filled in. The port is split off the
    // stored server into TxtPuerto.
    void elegirConexion() {
        escribirBases(kDosConexiones);
        FrmAcceso d(s->ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QListWidget* lista = control<QListWidget>(d, "lstBases");
        QCOMPARE(lista->count(), 2);
        QCOMPARE(lista->item(0)->text(), QStringLiteral("TARIFAS / SRV1"));
        QCOMPARE(lista->currentRow(), 0);
        QCOMPARE(texto(d, "TxtServidor"), QStringLiteral("SRV1"));
        QCOMPARE(texto(d, "TxtPuerto"), QStringLiteral("1450"));

        // The user and password typed here are thrown away when another row is chosen: both fields
        // come back empty. Guardada() still carries the saved user and password of row 1
        // ("Ventas"), and ServidorConexion() carries its stored server string whole.
        escribirEn(d, "TxtUserId", QStringLiteral("pepe"));
        escribirEn(d, "TxtUserPassword", QStringLiteral("secreta"));
        clicEnFila(lista, 1);
        QCOMPARE(texto(d, "TxtServidor"), QStringLiteral("/tmp/pg"));
        QCOMPARE(texto(d, "TxtDbName"), QStringLiteral("Ventas"));
        QCOMPARE(texto(d, "TxtPuerto"), QStringLiteral("55435"));
        QCOMPARE(texto(d, "TxtUserId"), QString());
        QCOMPARE(texto(d, "TxtUserPassword"), QString());
        // "pg/" at the start of the stored server string selects PostgreSQL.
        QCOMPARE(control<QComboBox>(d, "CboPlataformaDB")->currentIndex(), 2);
        QCOMPARE(d.Guardada().usuario, QStringLiteral("Ventas"));
        QCOMPARE(d.Guardada().contrasena, QStringLiteral("Ventas"));
        QCOMPARE(d.ServidorConexion(), QStringLiteral("pg//tmp/pg:55435"));

        // Moving with the keyboard loads the row just as a click does, including the platform
        // going back to SQL Server.
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Up);
        QCOMPARE(lista->currentRow(), 0);
        QCOMPARE(texto(d, "TxtServidor"), QStringLiteral("SRV1"));
        QCOMPARE(texto(d, "TxtDbName"), QStringLiteral("tarifas"));
        QCOMPARE(control<QComboBox>(d, "CboPlataformaDB")->currentIndex(), 0);
        QCOMPARE(d.ServidorConexion(), QStringLiteral("SRV1")); // the port is shown only
    }

    // accion is either a button's object name, clicked with the mouse, or one of the keywords
    // handled in cerrar. aceptar is the expected outcome.
    void cerrar_data() {
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("Aceptar") << "bcAceptar" << true;
        QTest::newRow("Cancelar") << "bcCancelar" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("Enter en un campo") << "enter" << true;
        QTest::newRow("doble clic") << "doble" << true;
    }
    void cerrar() {
        QFETCH(QString, accion);
        QFETCH(bool, aceptar);
        escribirBases(kDosConexiones);
        FrmAcceso d(s->ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Every branch must both hide the dialog and set its result. Escape rejects, while Return
        // inside a field and a double click on a row accept.
        if (accion == QLatin1String("escape"))
            QTest::keyClick(&d, Qt::Key_Escape);
        else if (accion == QLatin1String("enter")) {
            control<QLineEdit>(d, "TxtUserId")->setFocus();
            QTest::keyClick(control<QLineEdit>(d, "TxtUserId"), Qt::Key_Return);
        } else if (accion == QLatin1String("doble"))
            clicEnFila(control<QListWidget>(d, "lstBases"), 1, true);
        else
            QTest::mouseClick(control<QPushButton>(d, qPrintable(accion)), Qt::LeftButton);
        QCOMPARE(d.Aceptar(), aceptar);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), aceptar ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (accion == QLatin1String("doble")) {
            QCOMPARE(texto(d, "TxtDbName"), QStringLiteral("Ventas"));
            QCOMPARE(d.Guardada().servidor, QStringLiteral("pg//tmp/pg:55435"));
        }
    }

    void mostrar_data() {
        QTest::addColumn<bool>("aceptar");
        QTest::newRow("aceptado") << true;
        QTest::newRow("cancelado") << false;
    }
    // Mostrar runs the dialog modally, so all the interaction is queued with a zero-delay single
    // shot. It runs once the modal loop is processing events, reads the fields as first shown,
    // then edits them and closes the dialog.
    void mostrar() {
        QFETCH(bool, aceptar);
        escribirBases(kDosConexiones);
        FrmAcceso d(s->ctx);
        DatosAcceso datos;
        datos.servidor = QStringLiteral("SRV9");
        datos.usuario = QStringLiteral("ana");
        QString vistoServidor, vistoBase, vistoUsuario;
        QTimer::singleShot(0, &d, [&] {
            vistoServidor = texto(d, "TxtServidor");
            vistoBase = texto(d, "TxtDbName");
            vistoUsuario = texto(d, "TxtUserId");
            // PostgreSQL by keyboard on the platform list: its usual port comes with it.
            QComboBox* cbo = control<QComboBox>(d, "CboPlataformaDB");
            cbo->setFocus();
            // Two Down presses go from SQL Server (0) to PostgreSQL (2).
            QTest::keyClick(cbo, Qt::Key_Down);
            QTest::keyClick(cbo, Qt::Key_Down);
            escribirEn(d, "TxtServidor", QStringLiteral("dbhost"));
            escribirEn(d, "TxtPuerto", QStringLiteral("5433"));
            escribirEn(d, "TxtUserPassword", QStringLiteral("s3creta"));
            QTest::mouseClick(control<QPushButton>(d, aceptar ? "bcAceptar" : "bcCancelar"),
                              Qt::LeftButton);
        });
        // The same values are checked for both rows, so datos is filled from the fields whether
        // the dialog was accepted or cancelled. The server comes back as platform prefix, host and
        // port: "pg/" + "dbhost" + ":" + "5433".
        QCOMPARE(d.Mostrar(datos), aceptar);
        // The caller's values replaced those of the selected connection; the others stayed.
        QCOMPARE(vistoServidor, QStringLiteral("SRV9"));
        QCOMPARE(vistoBase, QStringLiteral("tarifas"));
        QCOMPARE(vistoUsuario, QStringLiteral("ana"));
        QCOMPARE(datos.aceptar, aceptar);
        QCOMPARE(datos.plataforma, 2);
        QCOMPARE(datos.servidor, QStringLiteral("pg/dbhost:5433"));
        QCOMPARE(datos.base, QStringLiteral("tarifas"));
        QCOMPARE(datos.usuario, QStringLiteral("ana"));
        QCOMPARE(datos.clave, QStringLiteral("s3creta"));
    }

    // The port follows the platform only while it holds the SQL Server default or nothing. For
    // example, "" becomes 5432 on PostgreSQL and 1433 on ORACLE. A port the user chose, like 1450,
    // stays through both changes.
    void puertoSegunPlataforma_data() {
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<QString>("conPostgres");
        QTest::addColumn<QString>("deVuelta");
        QTest::newRow("el de SQL Server") << "1433"
                                          << "5432"
                                          << "1433";
        QTest::newRow("vacio") << ""
                               << "5432"
                               << "1433";
        QTest::newRow("uno elegido") << "1450"
                                     << "1450"
                                     << "1450";
    }
    void puertoSegunPlataforma() {
        QFETCH(QString, puerto);
        FrmAcceso d(s->ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        escribirEn(d, "TxtPuerto", puerto);
        QComboBox* cbo = control<QComboBox>(d, "CboPlataformaDB");
        cbo->setFocus();
        QTest::keyClick(cbo, Qt::Key_Down);
        QTest::keyClick(cbo, Qt::Key_Down);
        QCOMPARE(cbo->currentIndex(), 2);
        QTEST(texto(d, "TxtPuerto"), "conPostgres");
        QTest::keyClick(cbo, Qt::Key_Up);
        QCOMPARE(cbo->currentIndex(), 1);
        QTEST(texto(d, "TxtPuerto"), "deVuelta");
    }

    // Three Down presses reach SQLite (3). The server is typed with surrounding blanks to check
    // that they are trimmed.
    void registrarDesdeElDialogo() {
        escribirBases(kDosConexiones);
        FrmAcceso d(s->ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QComboBox* cbo = control<QComboBox>(d, "CboPlataformaDB");
        cbo->setFocus();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(cbo, Qt::Key_Down);
        QCOMPARE(cbo->currentIndex(), 3);
        escribirEn(d, "TxtServidor", QStringLiteral(" local "));
        escribirEn(d, "TxtDbName", QStringLiteral("tarifas"));
        escribirEn(d, "TxtUserId", QStringLiteral("ADMIN"));
        QTest::mouseClick(control<QPushButton>(d, "CmdRegistrar"), Qt::LeftButton);

        QListWidget* lista = control<QListWidget>(d, "lstBases");
        // The new connection is appended as the third row and made current. Its caption is the
        // database and the platform-prefixed server in upper case, giving "TARIFAS /
        // SQLITE/LOCAL".
        QCOMPARE(lista->count(), 3);
        QCOMPARE(lista->item(2)->text(), QStringLiteral("TARIFAS / SQLITE/LOCAL"));
        QCOMPARE(lista->currentRow(), 2);
        QCOMPARE(texto(d, "TxtServidor"), QStringLiteral("local"));
        QCOMPARE(texto(d, "TxtUserId"), QStringLiteral("ADMIN"));
        QCOMPARE(cbo->currentIndex(), 3);
        QFile f(QDir(base->carpeta()).filePath(QStringLiteral("BASES.TXT")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The stored line ends with user and encoded password both "tarifas", matching the
        // database name rather than the typed "ADMIN". The server field holds "sqlite/local" with
        // the blanks gone.
        QVERIFY(f.readAll().endsWith("TARIFAS / SQLITE/LOCAL,tarifas,tarifas," +
                                     Codificar(QStringLiteral("tarifas")).toUtf8() +
                                     ",sqlite/local\r\n"));
        // Registering shows no message to the operator and leaves the dialog open and not
        // accepted.
        QVERIFY(s->operador.mostrados.empty());
        QVERIFY(!d.Aceptar());
    }

    // The shortcut is a desktop entry under HOME/Desktop, made executable for its owner. It must
    // leave the password out entirely, both its value and any @Password argument. The database
    // "tarifas" comes from the first connection, selected when the dialog opens.
    void accesoDirecto() {
        escribirBases(kDosConexiones);
        FrmAcceso d(s->ctx);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        escribirEn(d, "TxtServidor", QStringLiteral("SRV1\\SQL EXPRESS"));
        escribirEn(d, "TxtUserId", QStringLiteral("ana"));
        escribirEn(d, "TxtUserPassword", QStringLiteral("ClaveSecreta"));
        QTest::mouseClick(control<QPushButton>(d, "CmdLineaComando"), Qt::LeftButton);

        QFile f(QDir(base->carpeta()).filePath(QStringLiteral("Desktop/Dared Iraved.desktop")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(f.readAll());
        QVERIFY(f.permissions() & QFileDevice::ExeOwner);
        QVERIFY(texto.startsWith(QStringLiteral("[Desktop Entry]\n")));
        QVERIFY(texto.contains(QStringLiteral("\nName=Dared Iraved\n")));
        QVERIFY(!texto.contains(QStringLiteral("ClaveSecreta")));
        QVERIFY(!texto.contains(QStringLiteral("@Password"), Qt::CaseInsensitive));
        // Each argument goes through ArgumentoExec. The backslash in "SRV1\SQL EXPRESS" appears
        // four times in the file: one doubling for quoting inside Exec, one for the desktop-entry
        // string escape. The C++ literal writes each of those as two characters.
        const QString exec =
            QStringLiteral("Exec=env ") +
            ArgumentoExec(QStringLiteral("VQ_CARPETA_APLICACION=") + base->carpeta()) +
            QLatin1Char(' ') + ArgumentoExec(QCoreApplication::applicationFilePath()) +
            QStringLiteral(" \"@server=SRV1\\\\\\\\SQL EXPRESS;\" \"@dbname=tarifas;\" "
                           "\"@usuario=ana;\"\n");
        QVERIFY2(texto.contains(exec), qPrintable(texto));
        // The icon is written into the application folder, and the entry points at it by full
        // path.
        const QString icono = QDir(base->carpeta()).filePath(QStringLiteral("brevix.png"));
        QVERIFY(texto.contains(QStringLiteral("\nIcon=") + icono + QLatin1Char('\n')));
        QVERIFY(QFile::exists(icono));
    }

    // The expected values are C++ literals. "SRV\\SQL" is SRV\SQL and must come out with four
    // backslashes, while a quote, a dollar or a backquote each get two in front. A % is doubled,
    // and a line break becomes a blank.
    void argumentoExec_data() {
        QTest::addColumn<QString>("argumento");
        QTest::addColumn<QString>("escrito");
        QTest::newRow("simple") << "@dbname=tarifas;"
                                << "\"@dbname=tarifas;\"";
        QTest::newRow("blanco") << "/opt/mis programas/tarifas"
                                << "\"/opt/mis programas/tarifas\"";
        QTest::newRow("barra invertida") << "SRV\\SQL"
                                         << "\"SRV\\\\\\\\SQL\"";
        QTest::newRow("comillas, dolar y acento grave") << "a\"b$c`d"
                                                        << "\"a\\\\\"b\\\\$c\\\\`d\"";
        QTest::newRow("porcentaje") << "100%"
                                    << "\"100%%\"";
        QTest::newRow("salto de linea") << "a\nb"
                                        << "\"a b\"";
    }
    void argumentoExec() {
        QFETCH(QString, argumento);
        QTEST(ArgumentoExec(argumento), "escrito");
    }

    // The server is trimmed, and the empty database is left out instead of being written as
    // "@dbname=;". Each argument keeps its trailing ';'.
    void argumentosConexion() {
        QCOMPARE(ArgumentosConexion(QStringLiteral(" srv "), QString(), QStringLiteral("ana")),
                 (QStringList{"@server=srv;", "@usuario=ana;"}));
    }
};

QTEST_MAIN(PruebaFrmAcceso)
#include "test_frm_acceso.moc"

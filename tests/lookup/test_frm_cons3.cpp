// The lookup list window on a real database, driven with key presses: positioning by typing,
// narrowing with F5, accepting and cancelling, ticks, quantity keys, stock colours, the widths
// file, F12 and "Nuevo". VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

namespace {

// Articles statement with five columns and a WHERE. It excludes B1, which is suspended, and keeps
// ORDER BY last, so F5 must insert its filter before it.
const QString kArticulos = QStringLiteral(
    "SELECT IDARTICULO, DESCRIPCION, PRECIO1, PUNTOPEDIDO, Stock FROM VT_MA_ARTICULOS WHERE "
    "SUSPENDIDO = 0 ORDER BY IDARTICULO");
// Same table with no WHERE and only two columns, so B1 is listed and F5 has to start its filter
// with " where ".
const QString kSinWhere =
    QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM VT_MA_ARTICULOS ORDER BY IDARTICULO");

// A session on a fresh database holding a small articles table, and one window on it.
struct Lista {
    // With no database available the constructor returns at once, leaving sesion null and abierta
    // false. ABRIR then skips the test before anything touches the session.
    Lista() {
        if (!base.disponible()) return;
        const bool pg = base.esPostgres();
        // On PostgreSQL the text columns use the vq_texto domains; on the other engine they use
        // plain VARCHAR of the same lengths.
        const QString t10 = pg ? QStringLiteral("vq_texto10") : QStringLiteral("VARCHAR(10)");
        const QString t50 = pg ? QStringLiteral("vq_texto50") : QStringLiteral("VARCHAR(50)");
        base.ejecutar(QStringLiteral("CREATE TABLE VT_MA_ARTICULOS (IDARTICULO %1, DESCRIPCION "
                                     "%2, PRECIO1 NUMERIC(19,4), PUNTOPEDIDO NUMERIC(18,4), "
                                     "Stock NUMERIC(18,4), SUSPENDIDO INTEGER)")
                          .arg(t10, t50));
        // Each row serves a test: mixed case for case-insensitive search, the doubled apostrophe
        // in A4 for quoting, NULL point and stock in A5 for the colour rules, and B1 suspended.
        base.ejecutar(QStringLiteral(
            "INSERT INTO VT_MA_ARTICULOS VALUES ('A1', 'TORNILLO', 10.5, 0, 5, 0), "
            "('A2', 'abrazadera', 3, 10, 10, 0), ('A3', 'ABROJO', 7.25, 10, 20, 0), "
            "('A4', 'CLAVO D''ACERO', 1, 10, 3, 0), ('A5', 'ARANDELA', 2, NULL, NULL, 0), "
            "('B1', 'BULON', 4, 0, 0, 1)"));
        // The session is created only after the table exists, so it opens on a database that
        // already holds it.
        sesion = std::make_unique<SesionDePrueba>(base);
        abierta = sesion->abrir();
    }

    // A new window on `sql`, loaded and shown (not modal), with the focus in its first box.
    Lib_FrmCons3& abrir(const QString& sql,
                        const std::function<void(Lib_FrmCons3&)>& preparar = {}) {
        // Assigning a new window destroys the previous one, so each call starts fresh. preparar
        // runs before Cargar so its settings are in force when the list loads.
        v = std::make_unique<Lib_FrmCons3>(sesion->ctx);
        v->SQL = sql;
        if (preparar) preparar(*v);
        v->Cargar();
        v->show();
        // Activating the window and waiting for it lets the simulated key presses reach the
        // focused widget.
        QApplication::setActiveWindow(v.get());
        (void)QTest::qWaitForWindowActive(v.get());
        caja(0)->setFocus();
        return *v;
    }

    // Thin accessors on the current window; each one needs a prior call to abrir.
    QComboBox* caja(int i) const { return v->CajaBusqueda(i); }
    QTreeView* lista() const { return v->Lista(); }
    ModeloConsulta& modelo() const { return v->Modelo(); }
    OperadorGuionado& op() { return sesion->operador; }
    // Falls back to the window itself when nothing has focus, so a key click always has a target.
    QWidget* foco() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w : v.get();
    }
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(foco(), k, m);
    }
    void teclear(const QString& texto) { QTest::keyClicks(foco(), texto); }
    // Types into box i as a person does (focus, then the keys).
    void escribir(int i, const QString& texto) {
        caja(i)->setFocus();
        teclear(texto);
    }
    // Focuses the list first, so the keys sent next go to the list rather than to a search box.
    void elegirFila(int fila) {
        lista()->setFocus();
        lista()->selectionModel()->setCurrentIndex(modelo().index(fila, 0),
                                                   QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
    }
    // Returns -1 when no row is selected; idElegido then gives an empty string, which the tests
    // use to mean "no match".
    int filaElegida() const {
        const QModelIndexList s = lista()->selectionModel()->selectedRows();
        return s.isEmpty() ? -1 : s.first().row();
    }
    QString idElegido() const {
        const int f = filaElegida();
        return f < 0 ? QString() : modelo().Texto(f, 0);
    }
    // Texts of column c for every row, in the order the model currently holds them, sorting
    // included.
    QStringList columna(int c) const {
        QStringList r;
        for (int f = 0; f < modelo().rowCount(); ++f)
            r << modelo().Texto(f, c);
        return r;
    }
    // Reads through the direct connection, not the window's session. Each row becomes its fields
    // joined by '|'. A failing query returns one "error: " entry, so a comparison with the
    // expected rows fails and shows the statement.
    QStringList consultar(const QString& sql) {
        QSqlQuery q(base.directa());
        QStringList r;
        if (!q.exec(sql)) return {QStringLiteral("error: ") + sql};
        while (q.next()) {
            QStringList fila;
            for (int i = 0; i < q.record().count(); ++i)
                fila << q.value(i).toString();
            r << fila.join(QLatin1Char('|'));
        }
        return r;
    }

    BaseDePrueba base;
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<Lib_FrmCons3> v;
    bool abierta = false;
};

// Wrapped in do/while(0) so that it acts as a single statement. It skips when there is no database
// and fails when the session did not open.
#define ABRIR(l)                                                                                   \
    do {                                                                                           \
        if (!(l).base.disponible()) QSKIP(qPrintable((l).base.motivo()));                          \
        QVERIFY((l).abierta);                                                                      \
    } while (0)

} // namespace

class PruebaFrmCons3 : public QObject {
    Q_OBJECT

private slots:
    // IndiceColumna is 1-based and ignores case and surrounding blanks: " descripcion " is column
    // 2, and an unknown name gives 0.
    void columnasYCajas() {
        Lista l;
        ABRIR(l);
        Lib_FrmCons3& v = l.abrir(kArticulos);
        QCOMPARE(v.windowTitle(), QStringLiteral("Consulta..."));
        QCOMPARE(l.modelo().columnCount(), 5);
        QCOMPARE(v.CantidadCajas(), 5);
        QCOMPARE(l.columna(0), QStringList({"A1", "A2", "A3", "A4", "A5"}));
        QCOMPARE(v.IndiceColumna(QStringLiteral(" descripcion ")), qint16(2));
        QCOMPARE(v.IndiceColumna(QStringLiteral("NADA")), qint16(0));
        QCOMPARE(v.Tabla(), QStringLiteral("VT_MA_ARTICULOS"));
        QHeaderView* h = l.lista()->header();
        const QFontMetrics fm(v.font());
        // DESCRIPCION has a defined width of 50; the numeric columns 12 characters on the
        // engine that reports them as numeric, their longest value elsewhere.
        QCOMPARE(h->sectionSize(1), fm.horizontalAdvance(QString(50, QLatin1Char('X'))));
        for (int c = 0; c < v.CantidadCajas(); ++c) {
            QComboBox* caja = l.caja(c);
            QVERIFY(caja->isVisible());
            QCOMPARE(caja->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
            // Each box sits over its column and is as wide less 50 twips.
            const QPoint izquierda = caja->mapTo(&v, QPoint(0, 0));
            const QPoint columna =
                l.lista()->viewport()->mapTo(&v, QPoint(h->sectionViewportPosition(c), 0));
            QCOMPARE(izquierda.x(), columna.x());
            // At 15 twips per pixel, 50 twips is 3.33 pixels, so each box is 3 pixels narrower
            // than its column.
            QCOMPARE(caja->width(), h->sectionSize(c) - 3);
        }
        // The list scrolls sideways and the boxes with it.
        l.lista()->horizontalScrollBar()->setValue(40);
        // Compared only when the scroll bar actually reached 40, because the columns may not be
        // wider than the view.
        if (l.lista()->horizontalScrollBar()->value() == 40)
            QCOMPARE(
                l.caja(1)->mapTo(&v, QPoint(0, 0)).x(),
                l.lista()->viewport()->mapTo(&v, QPoint(h->sectionViewportPosition(1), 0)).x());
        // Focus colours: cyan in the focused box, white in the others; the focused box becomes
        // the current one (typed characters in the list go there).
        l.caja(2)->setFocus();
        QCOMPARE(l.caja(2)->palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(l.caja(0)->palette().color(QPalette::Base), QColor(Qt::white));
        // Under a skin that paints every box white, the focused one is still drawn cyan.
        v.setStyleSheet(QStringLiteral("QLineEdit, QComboBox { background: white; }"));
        // The focus moves away and back so that the focus change happens again with the style
        // sheet in place. The grab below then checks painted pixels, not the palette.
        l.caja(0)->setFocus();
        l.caja(2)->setFocus();
        const auto centro = [](QWidget* w) {
            return w->grab().toImage().pixelColor(w->width() / 2, w->height() / 2);
        };
        QCOMPARE(centro(l.caja(2)->lineEdit()), QColor(0, 255, 255));
        QCOMPARE(centro(l.caja(0)->lineEdit()), QColor(Qt::white));
    }

    // Search is case-insensitive and by prefix, in the list's order: "ab" finds abrazadera (A2)
    // before ABROJO, and "abro" finds ABROJO. Extra characters that match nothing keep the last
    // row found, and text that never matched leaves nothing selected.
    void tecleoPosiciona_data() {
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("elegido");
        QTest::newRow("ab en la segunda") << 1 << "ab"
                                          << "A2";
        QTest::newRow("AB en la segunda") << 1 << "AB"
                                          << "A2";
        QTest::newRow("abro") << 1 << "abro"
                              << "A3";
        QTest::newRow("sin coincidencia conserva") << 1 << "abrox"
                                                   << "A3";
        QTest::newRow("primera columna") << 0 << "a4"
                                         << "A4";
        QTest::newRow("ninguna") << 1 << "zz"
                                 << "";
    }
    void tecleoPosiciona() {
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QString, elegido);
        Lista l;
        ABRIR(l);
        l.abrir(kArticulos);
        l.escribir(caja, texto);
        // The typed text stays in the box; moving through the list does not edit it.
        QCOMPARE(l.caja(caja)->currentText(), texto);
        QCOMPARE(l.idElegido(), elegido);
    }

    // Down moves from a box to the list. Characters typed there go back to the current box,
    // PageDown returns the focus to the list, and Backspace in the list still edits that box.
    void teclasEntreCajaYLista() {
        Lista l;
        ABRIR(l);
        l.abrir(kArticulos);
        l.caja(1)->setFocus();
        l.tecla(Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), l.lista());
        // Characters typed in the list go to the current box, which positions the list.
        l.teclear(QStringLiteral("ab"));
        QCOMPARE(l.caja(1)->currentText(), QStringLiteral("ab"));
        QCOMPARE(l.idElegido(), QStringLiteral("A2"));
        QVERIFY(l.caja(1)->lineEdit()->hasFocus());
        l.tecla(Qt::Key_PageDown);
        QCOMPARE(QApplication::focusWidget(), l.lista());
        l.tecla(Qt::Key_Backspace);
        QCOMPARE(l.caja(1)->currentText(), QStringLiteral("a"));
    }

    // Each row gives the statement, whether LIKE mode is on, the box and text typed, the ids
    // expected after F5, and the word that must join the filter to the statement.
    void f5Acota_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<bool>("usaLike");
        QTest::addColumn<int>("caja");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("union_");
        QTest::newRow("prefijo") << kArticulos << false << 1 << "ab" << QStringList{"A2", "A3"}
                                 << " and ";
        // * works as a wildcard inside the prefix: "a*o" keeps only ABROJO.
        QTest::newRow("asterisco")
            << kArticulos << false << 1 << "a*o" << QStringList{"A3"} << " and ";
        QTest::newRow("sin where")
            << kSinWhere << false << 1 << "t" << QStringList{"A1"} << " where ";
        // In LIKE mode the text may match anywhere in the field, and blanks split it into pieces.
        // That is why "d'a" and "cla ace" both find CLAVO D'ACERO.
        QTest::newRow("like con apostrofo")
            << kArticulos << true << 1 << "d'a" << QStringList{"A4"} << " and ";
        QTest::newRow("like con blancos")
            << kArticulos << true << 1 << "cla ace" << QStringList{"A4"} << " and ";
        QTest::newRow("prefijo con apostrofo")
            << kArticulos << false << 1 << "clavo d'" << QStringList{"A4"} << " and ";
        // The apostrophe is doubled inside the literal, so this text is searched as plain
        // characters and finds no row instead of changing the condition.
        QTest::newRow("apostrofo que intenta cerrar el literal")
            << kArticulos << false << 1 << "x' or '1'='1" << QStringList{} << " and ";
    }
    void f5Acota() {
        QFETCH(QString, sentencia);
        QFETCH(bool, usaLike);
        QFETCH(int, caja);
        QFETCH(QString, texto);
        QFETCH(QStringList, ids);
        QFETCH(QString, union_);
        Lista l;
        ABRIR(l);
        l.abrir(sentencia, [&](Lib_FrmCons3& v) { v.CfgUsaConsultaLIKE = usaLike; });
        l.escribir(caja, texto);
        l.tecla(Qt::Key_F5);
        QCOMPARE(l.columna(0), ids);
        // No message was shown, so F5 ran its statement without an error.
        QVERIFY(l.op().mostrados.empty());
        QCOMPARE(l.caja(caja)->currentText(), QString());
        // The condition goes in before ORDER BY, which stays at the end of the statement.
        QVERIFY(l.v->SQL.trimmed().endsWith(QLatin1String("ORDER BY IDARTICULO")));
        QVERIFY(
            l.v->SQL.contains(union_ + QStringLiteral("DESCRIPCION like '"), Qt::CaseInsensitive));
        // PrimeraSentencia keeps the statement as first loaded.
        QCOMPARE(l.v->PrimeraSentencia(), sentencia);
    }

    // Filters pile up. The first F5 starts a WHERE on the statement that has none, and the second
    // joins with AND. CmdNueva then restores the first statement with all six rows, B1 included,
    // and puts the focus in the first box.
    void segundoF5YNuevaBusqueda() {
        Lista l;
        ABRIR(l);
        l.abrir(kSinWhere);
        l.escribir(1, QStringLiteral("a"));
        l.tecla(Qt::Key_F5);
        QCOMPARE(l.columna(0), QStringList({"A2", "A3", "A5"}));
        l.escribir(0, QStringLiteral("a3"));
        l.tecla(Qt::Key_F5);
        QCOMPARE(l.columna(0), QStringList({"A3"}));
        QCOMPARE(l.v->SQL.count(QLatin1String(" where "), Qt::CaseInsensitive), 1);
        QCOMPARE(l.v->SQL.count(QLatin1String(" and "), Qt::CaseInsensitive), 1);
        QVERIFY(l.v->SQL.trimmed().endsWith(QLatin1String("ORDER BY IDARTICULO")));
        QTest::mouseClick(l.v->Boton(QStringLiteral("CmdNueva")), Qt::LeftButton);
        QCOMPARE(l.v->SQL, kSinWhere);
        QCOMPARE(l.columna(0), QStringList({"A1", "A2", "A3", "A4", "A5", "B1"}));
        QVERIFY(l.caja(0)->lineEdit()->hasFocus());
    }

    void aceptarYCancelar_data() {
        QTest::addColumn<bool>("marcas");
        QTest::addColumn<QString>("campoDevuelto");
        QTest::addColumn<QStringList>("otros"); // "-" alone: nothing
        QTest::addColumn<QString>("valoresDefault");
        QTest::addColumn<int>("accion"); // 0 Enter, 1 Aceptar, 2 double click, 3 Marcar+Enter,
                                         // 4 Escape, 5 Cancelar, 6 Enter with nothing selected,
                                         // 7 Space on rows 0 and 2, then Enter
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("valores"); // QStringList, or invalid for nothing

        const QVariant previo(QStringLiteral("previo"));
        // Row 1 (A2, abrazadera) is selected before every action except 6. Field names match
        // ignoring case, and NADA is not a column, so three fields return two values.
        QTest::newRow("enter con campos")
            << false << "IDARTICULO" << QStringList{"DESCRIPCION", "precio1", "NADA"} << "" << 0
            << QVariant("A2") << QVariant(QStringList{"abrazadera", "3"});
        QTest::newRow("boton aceptar") << false << "descripcion" << QStringList{"-"} << "" << 1
                                       << QVariant("abrazadera") << QVariant(QStringList{});
        QTest::newRow("doble clic") << false << "IDARTICULO" << QStringList{"-"} << "" << 2
                                    << QVariant("A2") << QVariant(QStringList{});
        // When CampoDevuelto names no column, ValorDevuelto takes the last value read for the
        // other fields. With no other fields it is an empty string.
        QTest::newRow("columna ausente toma el ultimo leido")
            << false << "NADA" << QStringList{"DESCRIPCION"} << "" << 0 << QVariant("abrazadera")
            << QVariant(QStringList{"abrazadera"});
        QTest::newRow("columna ausente sin otros") << false << "NADA" << QStringList{"-"} << "" << 0
                                                   << QVariant("") << QVariant(QStringList{});
        // Enter with nothing selected leaves ValorDevuelto as it was and still sets Valores, to an
        // empty list.
        QTest::newRow("nada elegido") << false << "IDARTICULO" << QStringList{"-"} << "" << 6
                                      << previo << QVariant(QStringList{});
        // Cancelling empties ValorDevuelto and leaves Valores unset; the test also checks that
        // CmpsDevueltos is then unset.
        QTest::newRow("escape cancela") << false << "IDARTICULO" << QStringList{"DESCRIPCION"} << ""
                                        << 4 << QVariant("") << QVariant();
        QTest::newRow("boton cancelar")
            << true << "" << QStringList{"-"} << "A1,A3" << 5 << QVariant("") << QVariant();
        // With ticks on, ValoresDefault ticks the rows it matches, ignoring case. Enter returns
        // the ticked values of CampoDevuelto in row order and leaves ValorDevuelto as it was.
        QTest::newRow("marcas iniciales") << true << "idarticulo" << QStringList{"-"} << "a1,A3"
                                          << 0 << previo << QVariant(QStringList{"A1", "A3"});
        // With CampoDevuelto empty, the defaults tick nothing. Space ticks rows 0 and 2, and their
        // first-column values are returned.
        QTest::newRow("espacio con campo vacio") << true << "" << QStringList{"-"} << "A1,A2" << 7
                                                 << previo << QVariant(QStringList{"A1", "A3"});
        // Defaults may be separated by blanks and may match another column. "xx" matches nothing,
        // and the values come back as stored, in row order.
        QTest::newRow("marcas de otra columna")
            << true << "DESCRIPCION" << QStringList{"-"} << "xx ABROJO tornillo" << 1 << previo
            << QVariant(QStringList{"TORNILLO", "ABROJO"});
        // cmdTodos inverts every tick: with A1 and A3 ticked, the result is A2, A4 and A5.
        QTest::newRow("marcar invierte") << true << "IDARTICULO" << QStringList{"-"} << "A1,A3" << 3
                                         << previo << QVariant(QStringList{"A2", "A4", "A5"});
    }
    void aceptarYCancelar() {
        QFETCH(bool, marcas);
        QFETCH(QString, campoDevuelto);
        QFETCH(QStringList, otros);
        QFETCH(QString, valoresDefault);
        QFETCH(int, accion);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, valores);
        Lista l;
        ABRIR(l);
        Lib_FrmCons3& v = l.abrir(kArticulos, [&](Lib_FrmCons3& v) {
            v.CheckBoxes = marcas;
            v.CampoDevuelto = campoDevuelto;
            v.ValoresDefault = valoresDefault;
            v.ValorDevuelto = QStringLiteral("previo");
            if (otros != QStringList{"-"}) v.CmpsDevueltos = otros;
        });
        // Skipped for action 6 so that Enter finds no selection.
        if (accion != 6) l.elegirFila(1);
        QVERIFY(v.isVisible());
        switch (accion) {
        case 0:
        case 6:
            l.lista()->setFocus();
            l.tecla(Qt::Key_Return);
            break;
        case 1:
            QTest::mouseClick(v.Boton(QStringLiteral("CmdAceptar")), Qt::LeftButton);
            break;
        case 2: {
            // A click to select, then a double click on the same cell of row 1, as a person does
            // it.
            const QRect r = l.lista()->visualRect(l.modelo().index(1, 1));
            QTest::mouseClick(l.lista()->viewport(), Qt::LeftButton, {}, r.center());
            QTest::mouseDClick(l.lista()->viewport(), Qt::LeftButton, {}, r.center());
            break;
        }
        case 3:
            QTest::mouseClick(v.Boton(QStringLiteral("cmdTodos")), Qt::LeftButton);
            l.lista()->setFocus();
            l.tecla(Qt::Key_Return);
            break;
        case 7:
            for (int fila : {0, 2}) {
                l.elegirFila(fila);
                l.tecla(Qt::Key_Space);
            }
            l.tecla(Qt::Key_Return);
            break;
        case 4:
            l.tecla(Qt::Key_Escape);
            break;
        case 5:
            QTest::mouseClick(v.Boton(QStringLiteral("CmdCancelar")), Qt::LeftButton);
            break;
        }
        // Every action, accepting or cancelling, closes the window.
        QVERIFY(!v.isVisible());
        QCOMPARE(v.ValorDevuelto.toString(), valor.toString());
        QCOMPARE(v.Valores.has_value(), valores.isValid());
        if (v.Valores) {
            QStringList obtenidos;
            for (const QVariant& x : *v.Valores)
                obtenidos << x.toString();
            QCOMPARE(obtenidos, valores.toStringList());
        } else {
            QVERIFY(!v.CmpsDevueltos.has_value());
        }
    }

    // Mostrar runs the window modally, so the zero-delay timer fires inside its event loop.
    // FiltroInicial selects A3 on opening, and closing the window counts as cancelling.
    void modalSeCierraComoCancelar() {
        Lista l;
        ABRIR(l);
        Lib_FrmCons3 v(l.sesion->ctx);
        v.SQL = kArticulos;
        v.FiltroInicial = QStringLiteral("A3");
        v.CampoDevuelto = QStringLiteral("IDARTICULO");
        QString elegidoAlAbrir;
        QTimer::singleShot(0, [&] {
            auto* w = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
            if (!w) return;
            elegidoAlAbrir =
                w->Modelo().Texto(w->Lista()->selectionModel()->selectedRows().value(0).row(), 0);
            w->close();
        });
        v.Mostrar();
        QCOMPARE(elegidoAlAbrir, QStringLiteral("A3"));
        // Mostrar loads the list itself, with no call to Cargar.
        QVERIFY(v.Cargado());
        QCOMPARE(v.ValorDevuelto.toString(), QString());
        QVERIFY(!v.Valores.has_value());
    }

    void cantidades_data() {
        QTest::addColumn<QList<int>>("teclas");    // 1 Insert, 2 Delete, 3 Shift+Insert
        QTest::addColumn<QStringList>("entradas"); // "<cancel>" cancels
        QTest::addColumn<QString>("celda");
        QTest::addColumn<bool>("marcada");
        // Insert adds 1 to row 2's quantity and ticks the row. Delete takes 1 off and unticks at
        // zero, which is also the floor. Shift+Insert asks for a number, and "3,5" reads as 3.5. A
        // cancelled prompt leaves the cell as loaded and unticked, while a non-number sets 0 but
        // still ticks. The expected texts show the formats the cells end in.
        QTest::newRow("insert suma uno") << QList<int>{1, 1} << QStringList{} << "2.0" << true;
        QTest::newRow("delete resta") << QList<int>{1, 1, 2} << QStringList{} << "1.0" << true;
        QTest::newRow("delete hasta cero desmarca")
            << QList<int>{1, 2} << QStringList{} << "0.00" << false;
        QTest::newRow("delete bajo cero") << QList<int>{2} << QStringList{} << "0.00" << false;
        QTest::newRow("shift insert pide") << QList<int>{3} << QStringList{"3,5"} << "3.50" << true;
        QTest::newRow("shift insert y sigue")
            << QList<int>{3, 1} << QStringList{"4"} << "5.0" << true;
        QTest::newRow("shift insert cancelado")
            << QList<int>{3} << QStringList{"<cancel>"} << "0" << false;
        QTest::newRow("shift insert no numero")
            << QList<int>{3} << QStringList{"abc"} << "0.00" << true;
    }
    void cantidades() {
        QFETCH(QList<int>, teclas);
        QFETCH(QStringList, entradas);
        QFETCH(QString, celda);
        QFETCH(bool, marcada);
        Lista l;
        ABRIR(l);
        // Queues the prompt answers before opening, one per prompt in order; nullopt answers as a
        // cancel.
        for (const QString& e : entradas)
            l.op().entradas.push_back(e == QLatin1String("<cancel>") ? std::nullopt
                                                                     : std::optional<QString>(e));
        Lib_FrmCons3& v = l.abrir(
            QStringLiteral("SELECT IDARTICULO, 0 AS [**Cantidad**] FROM VT_MA_ARTICULOS ORDER BY "
                           "IDARTICULO"),
            [](Lib_FrmCons3& v) {
                v.CheckBoxes = true;
                v.UsaCantidades = true;
            });
        // The quantity column is recognised by its name **Cantidad**. As column 2 (1-based) it is
        // model column 1, the one that Texto(2, 1) reads.
        QCOMPARE(v.IndiceColumna(QStringLiteral("**Cantidad**")), qint16(2));
        l.elegirFila(2);
        for (int t : teclas)
            l.tecla(t == 2 ? Qt::Key_Delete : Qt::Key_Insert,
                    t == 3 ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(l.modelo().Texto(2, 1), celda);
        QCOMPARE(l.modelo().Marcada(2), marcada);
        // The neighbouring row must stay unticked, because the keys change only the current row.
        QVERIFY(!l.modelo().Marcada(1));
        if (!entradas.isEmpty()) {
            QCOMPARE(l.op().mostrados.front().texto,
                     QStringLiteral("Ingrese la Cantidad del Articulo..."));
            QCOMPARE(l.op().mostrados.front().titulo, QStringLiteral("Carga de Datos"));
        }
        // Without quantities the keys do nothing.
        Lib_FrmCons3& w = l.abrir(v.SQL, [](Lib_FrmCons3& w) { w.CheckBoxes = true; });
        l.elegirFila(2);
        l.tecla(Qt::Key_Insert);
        QCOMPARE(w.Modelo().Texto(2, 1), QStringLiteral("0"));
        QVERIFY(!w.Modelo().Marcada(2));
    }

    // The levels are given as a number, a numeric string, an empty string and a double, and the
    // empty one yields no colour. In the expected colours 255 shows as #ff0000 and 16711680 as
    // #0000ff, so the lowest byte is red.
    void coloresDeStock_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("muestra");
        QTest::addColumn<QStringList>("colores"); // per row A1..A5; "" no colour
        const QStringList ninguno{"", "", "", "", ""};
        // A1 level 1, A2 level 4 (point = stock), A3 level 2, A4 level 3 (colour empty),
        // A5 Null point and stock: level 4.
        QTest::newRow("con stock")
            << kArticulos << "si" << QStringList{"#ff0000", "#0000ff", "#00ff00", "", "#0000ff"};
        // MuestraStock is compared ignoring case: "si" turns colouring on and "NO" leaves it off.
        QTest::newRow("sin mostrar") << kArticulos << "NO" << ninguno;
        // Without a Stock column no row is coloured, even when MuestraStock is "SI".
        QTest::newRow("sin columna de stock")
            << "SELECT IDARTICULO, PUNTOPEDIDO FROM VT_MA_ARTICULOS WHERE SUSPENDIDO = 0 ORDER BY "
               "IDARTICULO"
            << "SI" << ninguno;
    }
    void coloresDeStock() {
        QFETCH(QString, sentencia);
        QFETCH(QString, muestra);
        QFETCH(QStringList, colores);
        Lista l;
        ABRIR(l);
        l.abrir(sentencia, [&](Lib_FrmCons3& v) {
            v.MuestraStock = muestra;
            v.StkNivel1 = 255;
            v.StkNivel2 = QStringLiteral("65280");
            v.StkNivel3 = QStringLiteral("");
            v.StkNivel4 = 16711680.0;
        });
        QStringList obtenidos;
        for (int f = 0; f < l.modelo().rowCount(); ++f) {
            const QColor c = l.modelo().Color(f);
            obtenidos << (c.isValid() ? c.name() : QString());
            // The colour is also served as the foreground of column 1's cells, exactly when the
            // row has one.
            QCOMPARE(l.modelo().data(l.modelo().index(f, 1), Qt::ForegroundRole).isValid(),
                     c.isValid());
        }
        QCOMPARE(obtenidos, colores);
    }

    void archivoDeAnchos() {
        Lista l;
        ABRIR(l);
        // Without the file, the widths the columns get from their fields.
        l.abrir(kArticulos);
        QHeaderView* h = l.lista()->header();
        QList<int> sinArchivo;
        for (int c = 0; c < 5; ++c)
            sinArchivo << h->sectionSize(c);
        // The widths file sits in the base's folder. Each line names a table, matched ignoring
        // case, and lists widths in twips separated by '|'.
        QFile f(QDir(l.base.carpeta()).filePath(QLatin1String(kArchivoAnchosConsulta)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Entries of 0, below 0 or not a number keep the column's own width.
        f.write("\"MA_CUENTAS\",\"3000|\"\n\"vt_ma_articulos\",\"1500|3000|0|-300|abc|\"\n");
        f.close();
        l.abrir(kArticulos);
        h = l.lista()->header();
        // At 15 twips per pixel, 1500 twips is 100 pixels and 3000 twips is 200. The MA_CUENTAS
        // line does not apply to this table.
        QCOMPARE(h->sectionSize(0), 100);
        QCOMPARE(h->sectionSize(1), 200);
        for (int c = 2; c < 5; ++c)
            QCOMPARE(h->sectionSize(c), sinArchivo[c]);
        // The box follows its column's new width, less 3 pixels, and its new position.
        QCOMPARE(l.caja(1)->width(), 200 - 3);
        QCOMPARE(
            l.caja(1)->mapTo(l.v.get(), QPoint(0, 0)).x(),
            l.lista()->viewport()->mapTo(l.v.get(), QPoint(h->sectionViewportPosition(1), 0)).x());
    }

    void ordenPorEncabezado_data() {
        QTest::addColumn<bool>("ordenar");
        QTest::addColumn<QStringList>("trasUno");
        QTest::addColumn<QStringList>("trasDos");
        // The first click on DESCRIPCION sorts descending and the second ascending, both ignoring
        // case; descending, ABROJO comes before abrazadera.
        QTest::newRow("ordena") << true << QStringList{"A1", "A4", "A5", "A3", "A2"}
                                << QStringList{"A2", "A3", "A5", "A4", "A1"};
        QTest::newRow("no ordena") << false << QStringList{"A1", "A2", "A3", "A4", "A5"}
                                   << QStringList{"A1", "A2", "A3", "A4", "A5"};
    }
    void ordenPorEncabezado() {
        QFETCH(bool, ordenar);
        QFETCH(QStringList, trasUno);
        QFETCH(QStringList, trasDos);
        Lista l;
        ABRIR(l);
        l.abrir(kArticulos, [&](Lib_FrmCons3& v) { v.OrdenarPorLwv = ordenar; });
        QHeaderView* h = l.lista()->header();
        const QPoint centro(h->sectionViewportPosition(1) + h->sectionSize(1) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(l.columna(0), trasUno);
        // Typing searches in the order shown.
        l.escribir(1, QStringLiteral("a"));
        // In the sorted list ARANDELA (A5) is the first "a" match shown; in the unsorted list it
        // is abrazadera (A2).
        QCOMPARE(l.idElegido(),
                 trasUno.contains("A5") && ordenar ? QStringLiteral("A5") : QStringLiteral("A2"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, centro);
        QCOMPARE(l.columna(0), trasDos);
    }

    void faltanteConF12_data() {
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<bool>("graba");
        // The apostrophe in O'HARA checks that the user name is quoted when it is written.
        QTest::newRow("si") << int(Respuesta::Si) << "O'HARA" << true;
        QTest::newRow("no") << int(Respuesta::No) << "ANA" << false;
    }
    void faltanteConF12() {
        QFETCH(int, respuesta);
        QFETCH(QString, usuario);
        QFETCH(bool, graba);
        Lista l;
        ABRIR(l);
        l.sesion->db().gUsuario = usuario;
        // Queues the answer to the question that F12 asks.
        l.op().respuestas.push_back(respuesta);
        l.abrir(kArticulos);
        // Row 3 is A4, CLAVO D'ACERO, whose id and description appear in the question.
        l.elegirFila(3);
        l.tecla(Qt::Key_F12);
        QCOMPARE(l.op().mostrados.size(), size_t(1));
        QCOMPARE(l.op().mostrados.front().texto,
                 QStringLiteral("Desea informar el articulo A4 CLAVO D'ACERO\r\ncomo un faltante "
                                "de stock?"));
        QCOMPARE(l.op().mostrados.front().botones, Botones::SiNo | Botones::Pregunta);
        QCOMPARE(l.op().mostrados.front().titulo, QStringLiteral("Atención!"));
        // Expects one row only when the answer was yes, with the id right-justified to 25
        // characters and the session's user. The window stays open either way.
        QCOMPARE(l.consultar(QStringLiteral("SELECT FechaHora, IdArticulo, Descripcion, Usuario "
                                            "FROM V_MV_FALTANTES")),
                 graba ? QStringList{QStringLiteral("12/09/2026 14:05:09|") +
                                     QStringLiteral("A4").rightJustified(25) +
                                     QStringLiteral("|CLAVO D'ACERO|") + usuario}
                       : QStringList{});
        QVERIFY(l.v->isVisible());
    }

    // F12 asks nothing and writes nothing, both on a list of another table and on the article list
    // with no selection.
    void f12FueraDeArticulos() {
        Lista l;
        ABRIR(l);
        l.abrir(QStringLiteral("SELECT Descripcion, IdTarea FROM V_TA_TAREAS ORDER BY IdTarea"));
        l.elegirFila(0);
        l.tecla(Qt::Key_F12);
        // An article list with nothing selected asks nothing either.
        l.abrir(kArticulos);
        l.lista()->selectionModel()->clearSelection();
        l.tecla(Qt::Key_F12);
        QVERIFY(l.op().mostrados.empty());
        QCOMPARE(l.consultar(QStringLiteral("SELECT COUNT(*) FROM V_MV_FALTANTES")),
                 QStringList{"0"});
    }

    // For the article statement CmdNuevo opens SHELL:V_MA_ARTICULOS with no parameter; for another
    // table it opens SHELL:V_TA_TABLAS with that table's name.
    void nuevoAbreElPrograma_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("parametro");
        QTest::newRow("articulos") << kArticulos << "SHELL:V_MA_ARTICULOS"
                                   << "";
        QTest::newRow("otra tabla") << "SELECT Descripcion, IdTarea FROM V_TA_TAREAS"
                                    << "SHELL:V_TA_TABLAS"
                                    << "V_TA_TAREAS";
    }
    void nuevoAbreElPrograma() {
        QFETCH(QString, sentencia);
        QFETCH(QString, programa);
        QFETCH(QString, parametro);
        Lista l;
        ABRIR(l);
        QStringList abiertos;
        l.abrir(sentencia, [&](Lib_FrmCons3& v) {
            v.AbrirMantenimiento = [&](const QString& p, const QString& a) { abiertos << p << a; };
        });
        const int filas = l.modelo().rowCount();
        QTest::mouseClick(l.v->Boton(QStringLiteral("CmdNuevo")), Qt::LeftButton);
        QCOMPARE(abiertos, QStringList({programa, parametro}));
        // CmdNuevo does not reload the list, and the window stays open.
        QCOMPARE(l.modelo().rowCount(), filas);
        QVERIFY(l.v->isVisible());
    }

    // The NOM_PCLASE1 setting renames the PRECIO1 column, and IndiceColumna then finds the column
    // by that header, ignoring case.
    void nombresDeClasesDePrecio() {
        Lista l;
        ABRIR(l);
        l.base.ejecutar(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('NOM_PCLASE1', 'Mayorista')"));
        // An article statement (it names V_MA_ARTICULOS): the price column takes its class name.
        Lib_FrmCons3& v = l.abrir(QStringLiteral(
            "SELECT v_ma_articulos.IDARTICULO, v_ma_articulos.PRECIO1 FROM VT_MA_ARTICULOS "
            "v_ma_articulos ORDER BY 1"));
        QCOMPARE(l.modelo().Encabezado(1), QStringLiteral("Mayorista"));
        QCOMPARE(v.IndiceColumna(QStringLiteral("mayorista")), qint16(2));
        // F5 on it keeps the table's qualified name.
        l.escribir(0, QStringLiteral("a1"));
        l.tecla(Qt::Key_F5);
        // The filter uses the column's qualified name and starts with where, since the statement
        // has none.
        QVERIFY(v.SQL.contains(QLatin1String("where v_ma_articulos.IDARTICULO like 'a1%'"),
                               Qt::CaseInsensitive));
        QCOMPARE(l.columna(0), QStringList{"A1"});
    }

    // CargarOpciones fills the list from fixed texts and ticks instead of a statement, and
    // AsignarTitulo sets both the window title and Label1. Aceptar returns the ticked texts in
    // order, and DesmarcarTodo clears the ticks afterwards.
    void opcionesFijas() {
        Lista l;
        ABRIR(l);
        Lib_FrmCons3 v(l.sesion->ctx);
        v.CheckBoxes = true;
        v.AsignarTitulo(QStringLiteral("Elija"));
        v.CargarOpciones(QStringLiteral("Opcion"), {"Uno", "Dos", "Tres"}, {true, false, true});
        QVERIFY(v.Cargado());
        QCOMPARE(v.windowTitle(), QStringLiteral("Elija"));
        QCOMPARE(v.findChild<QLabel*>(QStringLiteral("Label1"))->text(), QStringLiteral("Elija"));
        QCOMPARE(v.Modelo().Marcada(0), true);
        QCOMPARE(v.Modelo().Marcada(1), false);
        v.show();
        QTest::mouseClick(v.Boton(QStringLiteral("CmdAceptar")), Qt::LeftButton);
        QCOMPARE(v.Valores.value_or(QVariantList{}),
                 QVariantList({QStringLiteral("Uno"), QStringLiteral("Tres")}));
        v.DesmarcarTodo();
        QVERIFY(!v.Modelo().Marcada(0) && !v.Modelo().Marcada(2));
    }
};

// QTEST_MAIN creates a full application, which the windows need.
QTEST_MAIN(PruebaFrmCons3)
#include "test_frm_cons3.moc"

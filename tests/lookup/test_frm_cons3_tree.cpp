// The lookup tree window driven through its real widgets, on both engines
// (VQ_PRUEBA_AMBOS_MOTORES): building the family tree and the automatic tree, ticking, typing in
// the search box, F5, accepting and cancelling.
#include "BaseDePrueba.h"
#include "Captura.h"
#include "SesionDePrueba.h"
#include "lookup/ArbolSentencias.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

namespace {

using Fila = std::pair<QString, QString>; // code, description
using Filas = QList<Fila>;

// Most tests load this statement. filasPrueba numbers ORDEN from 1 in list order, so rows come
// back in the order each test wrote them. The F5 cases expect their filter to be placed just
// before this ORDER BY.
const QString kSentenciaPrueba =
    QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_ARBOL ORDER BY ORDEN");

// Key of a node's parent ("" for the root).
QString clavePadre(Lib_FrmCons3Tree& v, const QString& clave) {
    // A missing node yields the text "<no existe>" rather than a null dereference, so a parent
    // comparison fails with a readable value.
    QTreeWidgetItem* n = v.Nodo(clave);
    if (!n) return QStringLiteral("<no existe>");
    return Lib_FrmCons3Tree::Clave(n->parent());
}

// Keys come in the order Nodos() gives them. Every test expects the root "A" first, so a tree with
// only the root gives {"A"}.
QStringList claves(Lib_FrmCons3Tree& v) {
    QStringList r;
    for (QTreeWidgetItem* n : v.Nodos())
        r << Lib_FrmCons3Tree::Clave(n);
    return r;
}

// Only fully Checked nodes count; a partially checked node is left out.
QStringList marcadas(Lib_FrmCons3Tree& v) {
    QStringList r;
    for (QTreeWidgetItem* n : v.Nodos())
        if (n->checkState(0) == Qt::Checked) r << Lib_FrmCons3Tree::Clave(n);
    return r;
}

// Finds a child widget by object name. A missing one stops the whole run with qFatal, because
// every caller would otherwise dereference null.
template <typename T> T* control(QWidget& v, const char* nombre) {
    T* c = v.findChild<T*>(QString::fromLatin1(nombre));
    if (!c) qFatal("falta el control %s", nombre);
    return c;
}

// The tree is the child named TreeV; the click and key helpers below reach it through this.
QTreeWidget* arbol(QWidget& v) {
    return control<QTreeWidget>(v, "TreeV");
}

// A click on the node's text, as a person selects it (the node is scrolled into view first).
void clicEnNodo(Lib_FrmCons3Tree& v, const QString& clave, bool doble = false) {
    QTreeWidget* t = arbol(v);
    QTreeWidgetItem* n = v.Nodo(clave);
    QVERIFY2(n, qPrintable(clave));
    // Scrolling first makes visualItemRect give a point inside the viewport; a node outside it
    // would give a rectangle the click cannot hit.
    t->scrollToItem(n);
    const QPoint punto = t->visualItemRect(n).center();
    if (doble) {
        QWidget* ventana = t->window();
        // The double click goes through the window handle, with the point mapped into window
        // coordinates, so it travels the window's event path. The single click is sent straight to
        // the viewport.
        QTest::mouseDClick(ventana->windowHandle(), Qt::LeftButton, {},
                           t->viewport()->mapTo(ventana, punto));
    } else {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, punto);
    }
    // Confirms the click landed on the intended node and not on a neighbour.
    QCOMPARE(t->currentItem(), n);
}

// Selects the node and toggles its tick with the space bar.
void alternarMarca(Lib_FrmCons3Tree& v, const QString& clave) {
    clicEnNodo(v, clave);
    // Space acts on the current item, so this must follow clicEnNodo for the toggle to hit the
    // intended node.
    QTest::keyClick(arbol(v), Qt::Key_Space);
}

QWidget* foco(QWidget& v) {
    // Keys go to whatever holds focus, for example the search box's editor, and fall back to the
    // window when nothing has focus.
    QWidget* w = QApplication::focusWidget();
    return w ? w : &v;
}

} // namespace

// init gives each slot and each data row a fresh BaseDePrueba, session and tables, so rows never
// carry over between cases.
class PruebaFrmCons3Tree : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    // The session is opened over base, and cleanup destroys it before base.
    std::unique_ptr<SesionDePrueba> s;

    // Gives the text column type for the current engine: texto(20) is "vq_texto20" on Postgres and
    // "VARCHAR(20) COLLATE VQ" otherwise.
    QString texto(int ancho) const {
        return base->esPostgres() ? QStringLiteral("vq_texto%1").arg(ancho)
                                  : QStringLiteral("VARCHAR(%1) COLLATE VQ").arg(ancho);
    }
    // Quotes text as an SQL literal by doubling apostrophes, so caj'a becomes 'caj''a'.
    static QString literal(const QString& t) {
        QString d = t;
        d.replace(QLatin1Char('\''), QLatin1String("''"));
        return QLatin1Char('\'') + d + QLatin1Char('\'');
    }
    // ORDEN is numbered 1, 2, 3… in list order. For {{"10",…},{"1",…}}, row 10 gets ORDEN 1 and
    // row 1 gets ORDEN 2, so kSentenciaPrueba reads 10 first.
    void filasPrueba(const Filas& filas) {
        int orden = 0;
        for (const Fila& f : filas)
            base->ejecutar(QStringLiteral("INSERT INTO T_ARBOL (ORDEN, CODIGO, DESCRIPCION) "
                                          "VALUES (%1, %2, %3)")
                               .arg(++orden)
                               .arg(literal(f.first), literal(f.second)));
    }
    // Adds rows to the families view next to those the demonstration database already holds. No
    // ordering column is written here.
    void familias(const Filas& filas) {
        for (const Fila& f : filas)
            base->ejecutar(
                QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES (%1, %2)")
                    .arg(literal(f.first), literal(f.second)));
    }
    // The window loaded and shown (not modal), active, with the search box focused.
    std::unique_ptr<Lib_FrmCons3Tree> ventana(const QString& sql, bool marcas = false,
                                              const QString& campo = QString()) {
        // These settings must be assigned before Cargar, which builds the tree from them.
        auto v = std::make_unique<Lib_FrmCons3Tree>(s->ctx);
        v->SQL = sql;
        v->CheckBoxes = marcas;
        v->CampoDevuelto = campo;
        v->Cargar();
        v->show();
        // Typed keys and focus checks need this window to be active. If it never becomes active
        // the result is null, and the caller's QVERIFY(v) fails.
        QApplication::setActiveWindow(v.get());
        if (!QTest::qWaitForWindowActive(v.get())) return nullptr;
        return v;
    }
    // Returns everything the test operator recorded; the tests treat an empty string as "no
    // message was shown".
    QString mensajes() const { return s->operador.todo(); }

private slots:
    void init() {
        base = std::make_unique<BaseDePrueba>();
        // Skips each test, with the reason BaseDePrueba gives, when the engine cannot be reached.
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
        QVERIFY(s->abrir());
        // T_ARBOL is created for each test with an ORDEN column, so each test controls the load
        // order.
        base->ejecutar(QStringLiteral("CREATE TABLE T_ARBOL (ORDEN INTEGER, CODIGO %1, "
                                      "DESCRIPCION %2)")
                           .arg(texto(20), texto(50)));
        // Tables of other modules that the demonstration database does not carry.
        base->ejecutar(QStringLiteral("CREATE TABLE TA_CCOSTO (CODIGO %1, DESCRIPCION %2)")
                           .arg(texto(20), texto(50)));
        base->ejecutar(QStringLiteral("CREATE TABLE MA_POSICIONES (IDPOSICION %1, DESCRIPCION %2)")
                           .arg(texto(10), texto(50)));
    }
    // Resets the session first and then base, the reverse of the order init built them.
    void cleanup() {
        s.reset();
        base.reset();
    }

    // Family codes nest by prefix, so 0101 and 0102 sit under 01. They are inserted out of order,
    // yet the keys come back sorted by code.
    void arbolDeFamilias() {
        // The demonstration database already has 01 EMBALAJES.
        familias({{"0102", "CAJAS"}, {"02", "ETIQUETAS"}, {"0101", "SOBRES"}});
        auto v = ventana(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"));
        QVERIFY(v);
        QCOMPARE(mensajes(), QString());
        // Loading rewrites the families statement, and the stored text then starts with TOP 100
        // PERCENT after SELECT.
        QVERIFY(v->SQL.startsWith(QLatin1String("SELECT     TOP 100 PERCENT IdFamilia")));
        // The root's key is "A", and each family's key is "A" followed by its code.
        QCOMPARE(claves(*v), (QStringList{"A", "A01", "A0101", "A0102", "A02"}));
        const QList<std::pair<QString, QString>> padres{
            {"A01", "A"}, {"A0101", "A01"}, {"A0102", "A01"}, {"A02", "A"}};
        for (const auto& [clave, padre] : padres)
            QCOMPARE(clavePadre(*v, clave), padre);
        QTreeWidgetItem* raiz = v->Nodo(QStringLiteral("A"));
        // The root carries the window title as its text and is expanded after loading.
        QCOMPARE(raiz->text(0), QStringLiteral("Consulta..."));
        QVERIFY(raiz->isExpanded());
        // Every node below the root shows "code - description".
        QCOMPARE(v->Nodo(QStringLiteral("A0102"))->text(0), QStringLiteral("0102 - CAJAS"));
        QCOMPARE(v->windowTitle(), QStringLiteral("Consulta..."));
    }

    // A row's parent is the longest earlier-read code that starts its own code, with case ignored,
    // or the root when there is none. In "cuentas", 1.1.01 goes under 1.1 rather than 1. In "padre
    // leido despues", 10 is read before 1 and so stays under the root.
    void arbolAutomatico_data() {
        QTest::addColumn<Filas>("filas");
        QTest::addColumn<QStringList>("padres"); // one per row, in row order
        QTest::newRow("1, 10, 2") << Filas{{"1", "UNO"}, {"10", "DIEZ"}, {"2", "DOS"}}
                                  << QStringList{"A", "A1", "A"};
        QTest::newRow("cuentas") << Filas{{"1", "ACTIVO"},
                                          {"1.1", "CAJA"},
                                          {"1.1.01", "CAJA 1"},
                                          {"2", "PASIVO"}}
                                 << QStringList{"A", "A1", "A1.1", "A"};
        QTest::newRow("sin distinguir mayusculas")
            << Filas{{"ab", "X"}, {"AB1", "Y"}, {"Ab1c", "Z"}} << QStringList{"A", "Aab", "AAB1"};
        QTest::newRow("padre leido despues")
            << Filas{{"10", "DIEZ"}, {"1", "UNO"}} << QStringList{"A", "A"};
    }
    // Nodos()[0] is the root, so row i sits at i+1 and the node count is one more than the row
    // count.
    void arbolAutomatico() {
        QFETCH(Filas, filas);
        QFETCH(QStringList, padres);
        filasPrueba(filas);
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QCOMPARE(mensajes(), QString());
        QCOMPARE(v->Nodos().size(), filas.size() + 1);
        for (qsizetype i = 0; i < filas.size(); ++i) {
            const QString clave = QStringLiteral("A") + filas[i].first;
            QCOMPARE(Lib_FrmCons3Tree::Clave(v->Nodos()[i + 1]), clave);
            QCOMPARE(v->Nodos()[i + 1]->text(0), filas[i].first + " - " + filas[i].second);
            QCOMPARE(Lib_FrmCons3Tree::Clave(v->Nodos()[i + 1]->parent()), padres[i]);
        }
    }

    // An empty result still leaves the root, and no message is shown.
    void sinFilasQuedaLaRaiz() {
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QCOMPARE(claves(*v), QStringList{"A"});
        QCOMPARE(mensajes(), QString());
    }

    // A failing row goes to the error dialog under the builder's name: Ignore goes on with the
    // next row, Abort stops the building.
    void errorAlArmar_data() {
        // Respuesta values travel through the data table as int.
        QTest::addColumn<int>("respuesta");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("ignorar") << int(Respuesta::Ignorar) << QStringList{"A", "A1", "A2"};
        QTest::newRow("abortar") << int(Respuesta::Abortar) << QStringList{"A", "A1"};
    }
    // The second row repeats code 1, which makes that row fail during building. Ignore skips it
    // and still builds 2 (A, A1, A2); Abort stops after A1.
    void errorAlArmar() {
        QFETCH(int, respuesta);
        QFETCH(QStringList, esperadas);
        filasPrueba({{"1", "UNO"}, {"1", "REPETIDO"}, {"2", "DOS"}});
        // The answer is queued before the window loads, so the dialog raised during Cargar is
        // answered without a user.
        s->operador.respuestas.push_back(respuesta);
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QCOMPARE(claves(*v), esperadas);
        // Exactly one dialog must appear, and its title must name ArmarTreeVAutomatico.
        QCOMPARE(s->operador.mostrados.size(), size_t(1));
        QVERIFY2(s->operador.mostrados[0].titulo.contains(QLatin1String("ArmarTreeVAutomatico")),
                 qPrintable(s->operador.mostrados[0].titulo));
    }

    // Ticking hands the tick state down six levels; the seventh level below keeps its own.
    void marcas_data() {
        QTest::addColumn<QStringList>("alternar"); // codes toggled with the space bar, in order
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("marcar") << QStringList{"1"}
                                << QStringList{"A1",     "A12",     "A123",    "A1234",
                                               "A12345", "A123456", "A1234567"};
        QTest::newRow("marcar con el septimo ya marcado")
            << QStringList{"12345678", "1"}
            << QStringList{"A1",     "A12",     "A123",     "A1234",
                           "A12345", "A123456", "A1234567", "A12345678"};
        QTest::newRow("desmarcar") << QStringList{"1", "1"} << QStringList{};
        QTest::newRow("desmarcar deja marcado el septimo")
            << QStringList{"1", "12345678", "1"} << QStringList{"A12345678"};
        QTest::newRow("nodo intermedio")
            << QStringList{"123"}
            << QStringList{"A123", "A1234", "A12345", "A123456", "A1234567", "A12345678"};
        QTest::newRow("la raiz") << QStringList{""}
                                 << QStringList{"A",     "A1",     "A12",     "A123",
                                                "A1234", "A12345", "A123456", "A2"};
    }
    void marcas() {
        QFETCH(QStringList, alternar);
        QFETCH(QStringList, esperadas);
        Filas filas;
        QString codigo;
        // Builds the codes 1, 12, 123 … 12345678, each a prefix of the next, so each nests under
        // the one before. "2" forms a separate branch under the root.
        for (int i = 1; i <= 8; ++i) {
            codigo += QString::number(i);
            filas << Fila{codigo, QStringLiteral("NIVEL %1").arg(i)};
        }
        filas << Fila{"2", "OTRA RAMA"};
        filasPrueba(filas);
        auto v = ventana(kSentenciaPrueba, true);
        QVERIFY(v);
        // Confirms the eighth level really nests, so the depth checks below test something.
        QCOMPARE(clavePadre(*v, QStringLiteral("A12345678")), QStringLiteral("A1234567"));
        QCOMPARE(marcadas(*v), QStringList{});
        for (const QString& c : alternar)
            alternarMarca(*v, QStringLiteral("A") + c);
        QCOMPARE(marcadas(*v), esperadas);
    }

    // Typing selects the first node, in node order, whose code or description starts with the
    // text, case ignored; no match leaves the selection where it was.
    void busqueda_data() {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("seleccionada");
        QTest::newRow("ab descripcion") << "ab"
                                        << "A20";
        QTest::newRow("AB mayusculas") << "AB"
                                       << "A20";
        QTest::newRow("codigo") << "ab1"
                                << "AAB1";
        QTest::newRow("otra descripcion") << "aba"
                                          << "A30";
        QTest::newRow("subfamilia oculta") << "sob"
                                           << "A1001";
        QTest::newRow("sin coincidencia") << "q"
                                          << "A";
    }
    void busqueda() {
        QFETCH(QString, tecleado);
        QFETCH(QString, seleccionada);
        filasPrueba({{"10", "CAJAS ABIERTAS"},
                     {"1001", "SOBRES"},
                     {"20", "abrigos"},
                     {"AB1", "ZETA"},
                     {"30", "Abanicos"}});
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QComboBox* caja = control<QComboBox>(*v, "CmbSearch");
        // The test focuses the search box explicitly and waits, since focus arrives through
        // events.
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        // Keys go to the focused widget one by one, as a person types them.
        QTest::keyClicks(foco(*v), tecleado);
        QCOMPARE(caja->currentText(), tecleado);
        QTreeWidgetItem* actual = arbol(*v)->currentItem();
        QCOMPARE(Lib_FrmCons3Tree::Clave(actual), seleccionada);
        // The found node must be both current and selected.
        QVERIFY(actual->isSelected());
        // Scrolled into view: a sub-family's parent is opened.
        for (QTreeWidgetItem* p = actual->parent(); p; p = p->parent())
            QVERIFY(p->isExpanded());
    }

    // F5 narrows the statement to the descriptions that contain the text and reloads.
    void nuevaBusquedaF5_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<QString>("esperada");
        QTest::addColumn<QStringList>("nodos");
        QTest::newRow("apostrofe")
            << kSentenciaPrueba << "caj'a"
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL  where Descripcion like '%caj''a%' "
               "ORDER BY ORDEN"
            << QStringList{"A", "A40"};
        // ORDEN > 1 drops CAJAS, and "ab" must match both ABRIGOS and Abanicos, so this row
        // expects LIKE to ignore case on both engines.
        QTest::newRow("con where")
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL WHERE ORDEN > 1 ORDER BY ORDEN"
            << "ab"
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL WHERE ORDEN > 1  and Descripcion like "
               "'%ab%' ORDER BY ORDEN"
            << QStringList{"A", "A20", "A30"};
        QTest::newRow("sin orden")
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL"
            << "grande"
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL where Descripcion like '%grande%' "
            << QStringList{"A", "A40"};
        QTest::newRow("el texto no cambia la sentencia")
            << kSentenciaPrueba << "x' or '1'='1"
            << "SELECT CODIGO, DESCRIPCION FROM T_ARBOL  where Descripcion like "
               "'%x'' or ''1''=''1%' ORDER BY ORDEN"
            << QStringList{"A"};
    }
    // After F5 the statement is replaced, the tree is reloaded from it, the search box is emptied
    // and no message is shown.
    void nuevaBusquedaF5() {
        QFETCH(QString, sentencia);
        QFETCH(QString, tecleado);
        QFETCH(QString, esperada);
        QFETCH(QStringList, nodos);
        filasPrueba(
            {{"10", "CAJAS"}, {"20", "ABRIGOS"}, {"30", "Abanicos"}, {"40", "CAJ'A GRANDE"}});
        auto v = ventana(sentencia);
        QVERIFY(v);
        QComboBox* caja = control<QComboBox>(*v, "CmbSearch");
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        QTest::keyClicks(foco(*v), tecleado);
        QTest::keyClick(foco(*v), Qt::Key_F5);
        QCOMPARE(v->SQL, esperada);
        QCOMPARE(mensajes(), QString());
        QCOMPARE(caja->currentText(), QString());
        QCOMPARE(claves(*v), nodos);
    }

    // A row inserted after loading appears only once CmdNueva reloads. The new row 11 nests under
    // 1, and focus returns to the search box.
    void nuevaBusquedaRearma() {
        filasPrueba({{"1", "UNO"}});
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QCOMPARE(claves(*v), (QStringList{"A", "A1"}));
        base->ejecutar(QStringLiteral(
            "INSERT INTO T_ARBOL (ORDEN, CODIGO, DESCRIPCION) VALUES (2, '11', 'ONCE')"));
        QTest::mouseClick(control<QPushButton>(*v, "CmdNueva"), Qt::LeftButton);
        QCOMPARE(claves(*v), (QStringList{"A", "A1", "A11"}));
        QCOMPARE(clavePadre(*v, QStringLiteral("A11")), QStringLiteral("A1"));
        QTRY_VERIFY(control<QComboBox>(*v, "CmbSearch")->hasFocus());
    }

    // Each of these keys, pressed in the search box, must move focus to the tree.
    void teclasLlevanAlArbol_data() {
        QTest::addColumn<int>("tecla");
        QTest::newRow("arriba") << int(Qt::Key_Up);
        QTest::newRow("abajo") << int(Qt::Key_Down);
        QTest::newRow("re pag") << int(Qt::Key_PageUp);
        QTest::newRow("av pag") << int(Qt::Key_PageDown);
    }
    void teclasLlevanAlArbol() {
        QFETCH(int, tecla);
        filasPrueba({{"1", "UNO"}});
        auto v = ventana(kSentenciaPrueba);
        QVERIFY(v);
        QComboBox* caja = control<QComboBox>(*v, "CmbSearch");
        caja->setFocus();
        QTRY_VERIFY(caja->hasFocus());
        QTest::keyClick(foco(*v), static_cast<Qt::Key>(tecla));
        // QTRY is used because the focus change can arrive through events after the key.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(arbol(*v)));
    }

    // Accepting one node looks its code up in the table that CampoDevuelto names.
    void aceptar_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("arbolFamilias");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("doble");
        QTest::addColumn<QVariant>("esperado");
        QTest::newRow("familia") << "IDFAMILIA" << true << "A0101" << false << QVariant("0101");
        QTest::newRow("familia, doble clic")
            << "IdFamilia" << true << "A01" << true << QVariant("01");
        QTest::newRow("raiz familia") << "IDFAMILIA" << true << "A" << false << QVariant("");
        QTest::newRow("raiz codigo") << "CODIGO" << false << "A" << false << QVariant("");
        QTest::newRow("raiz posicion") << "IDPOSICION" << false << "A" << true << QVariant("");
        QTest::newRow("centro de costo antes que cuenta")
            << "CODIGO" << false << "A4.1" << false << QVariant("  4.1");
        QTest::newRow("cuenta") << "CODIGO" << false << "A4.1.01" << true << QVariant("4.1.01");
        QTest::newRow("codigo en ninguna") << "CODIGO" << false << "A9.9" << false << QVariant("");
        QTest::newRow("posicion") << "IDPOSICION" << false << "AP1" << false << QVariant("  P1");
        QTest::newRow("posicion inexistente")
            << "IDPOSICION" << false << "A9.9" << false << QVariant("");
        QTest::newRow("otro campo no devuelve nada")
            << "DESCRIPCION" << false << "A4.1" << false << QVariant();
    }
    void aceptar() {
        QFETCH(QString, campo);
        QFETCH(bool, arbolFamilias);
        QFETCH(QString, clave);
        QFETCH(bool, doble);
        QFETCH(QVariant, esperado);
        familias({{"0101", "SOBRES"}});
        filasPrueba({{"4.1", "VENTAS"}, {"4.1.01", "FLETES"}, {"9.9", "SUELTA"}, {"P1", "POS"}});
        base->ejecutar(QStringLiteral("INSERT INTO TA_CCOSTO VALUES ('  4.1', 'CENTRO')"));
        base->ejecutar(QStringLiteral("INSERT INTO MA_POSICIONES VALUES ('  P1', 'ESTANTE')"));
        // This window is built on the stack and shown with Mostrar, not through ventana.
        Lib_FrmCons3Tree v(s->ctx);
        v.SQL = arbolFamilias ? QStringLiteral("select * from v_ta_familias") : kSentenciaPrueba;
        v.CampoDevuelto = campo;
        bool visto = false;
        // The test needs Mostrar to run an event loop until the window closes. The zero-delay
        // timer fires inside that loop and plays the user's part, and visto records that it ran
        // with the window exposed.
        QTimer::singleShot(0, &v, [&] {
            visto = QTest::qWaitForWindowExposed(&v);
            clicEnNodo(v, clave, doble);
            // A double click accepts on its own; otherwise the test presses CmdAceptar.
            if (!doble) QTest::mouseClick(control<QPushButton>(v, "CmdAceptar"), Qt::LeftButton);
            // Rejects the window if it is still open, so a failed accept cannot leave Mostrar
            // waiting forever.
            if (v.isVisible()) v.reject();
        });
        v.Mostrar();
        QVERIFY(visto);
        QCOMPARE(mensajes(), QString());
        QVERIFY(!v.isVisible());
        QCOMPARE(v.ValorDevuelto.isValid(), esperado.isValid());
        if (esperado.isValid()) QCOMPARE(v.ValorDevuelto.toString(), esperado.toString());
        // In single-value mode Valores holds an empty list rather than no list.
        QCOMPARE(v.Valores, std::optional<QVariantList>(QVariantList{}));
    }

    // With tick boxes every ticked node, in node order, gives one value.
    void aceptarMarcas_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("arbolFamilias");
        QTest::addColumn<QStringList>("alternar");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("familia con subfamilias")
            << "IDFAMILIA" << true << QStringList{"A01"} << QStringList{"01", "0101", "0102"};
        QTest::newRow("codigos recortados")
            << "CODIGO" << false << QStringList{"A 7 ", "A4"} << QStringList{"4", "4.1", "7"};
        QTest::newRow("posiciones")
            << "IDPOSICION" << false << QStringList{"AP1", "A9.9"} << QStringList{"", "  P1"};
        QTest::newRow("otro campo") << "DESCRIPCION" << false << QStringList{"A4"} << QStringList{};
        QTest::newRow("nada marcado") << "CODIGO" << false << QStringList{} << QStringList{};
    }
    void aceptarMarcas() {
        QFETCH(QString, campo);
        QFETCH(bool, arbolFamilias);
        QFETCH(QStringList, alternar);
        QFETCH(QStringList, esperados);
        familias({{"0101", "SOBRES"}, {"0102", "CAJAS"}, {"02", "ETIQUETAS"}});
        filasPrueba({{"4", "INGRESOS"},
                     {"4.1", "VENTAS"},
                     {"9.9", "SUELTA"},
                     {" 7 ", "BLANCOS"},
                     {"P1", "POS"}});
        base->ejecutar(QStringLiteral("INSERT INTO MA_POSICIONES VALUES ('  P1', 'ESTANTE')"));
        Lib_FrmCons3Tree v(s->ctx);
        v.SQL = arbolFamilias ? QStringLiteral("SELECT * FROM V_TA_FAMILIAS") : kSentenciaPrueba;
        v.CampoDevuelto = campo;
        v.CheckBoxes = true;
        bool visto = false;
        QTimer::singleShot(0, &v, [&] {
            visto = QTest::qWaitForWindowExposed(&v);
            for (const QString& c : alternar)
                alternarMarca(v, c);
            // Capturar receives the window and a name built from "arbol-" and the data tag before
            // the test accepts.
            Capturar(&v, QStringLiteral("arbol-") + QString::fromUtf8(QTest::currentDataTag()));
            QTest::mouseClick(control<QPushButton>(v, "CmdAceptar"), Qt::LeftButton);
            if (v.isVisible()) v.reject();
        });
        v.Mostrar();
        QVERIFY(visto);
        QCOMPARE(mensajes(), QString());
        // Valores holds a list even when nothing is ticked or the field gives no values.
        QVERIFY(v.Valores.has_value());
        QStringList vistos;
        for (const QVariant& x : *v.Valores)
            vistos << x.toString();
        QCOMPARE(vistos, esperados);
        // ValorDevuelto stays invalid in tick mode.
        QVERIFY(!v.ValorDevuelto.isValid());
    }

    void cancelar_data() {
        QTest::addColumn<int>("como"); // 0 button, 1 Escape, 2 the window's frame
        QTest::newRow("boton") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("cerrar la ventana") << 2;
    }
    // The test starts from "anterior" and a tick on A1 to show that cancelling discards both:
    // ValorDevuelto becomes an empty string and Valores holds no list.
    void cancelar() {
        QFETCH(int, como);
        filasPrueba({{"1", "UNO"}});
        Lib_FrmCons3Tree v(s->ctx);
        v.SQL = kSentenciaPrueba;
        v.CampoDevuelto = QStringLiteral("CODIGO");
        v.CheckBoxes = true;
        v.ValorDevuelto = QStringLiteral("anterior");
        bool visto = false;
        QTimer::singleShot(0, &v, [&] {
            visto = QTest::qWaitForWindowExposed(&v);
            alternarMarca(v, QStringLiteral("A1"));
            if (como == 0)
                QTest::mouseClick(control<QPushButton>(v, "CmdCancelar"), Qt::LeftButton);
            else if (como == 1)
                QTest::keyClick(arbol(v), Qt::Key_Escape);
            else
                v.close();
            // The qualified QDialog::accept bypasses any accept in Lib_FrmCons3Tree. A cancel that
            // failed to close the window therefore ends with result Accepted, and the last check
            // fails instead of the test hanging.
            if (v.isVisible()) v.QDialog::accept();
        });
        v.Mostrar();
        QVERIFY(visto);
        QCOMPARE(v.ValorDevuelto, QVariant(QString()));
        QVERIFY(!v.Valores.has_value());
        QCOMPARE(v.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN supplies the QApplication and runs every private slot, with init and cleanup around
// each one. The .moc include is needed because this Q_OBJECT class is declared in this file.
QTEST_MAIN(PruebaFrmCons3Tree)
#include "test_frm_cons3_tree.moc"

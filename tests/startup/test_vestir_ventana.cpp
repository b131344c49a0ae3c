// Window dressing: status bar panels and the cash box (on SQLite and on PostgreSQL,
// VQ_PRUEBA_AMBOS_MOTORES), the skin chosen by the workstation's INI, the icon and the toolbar's
// theme.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "platform/Ini.h"
#include "startup/VestirVentana.h"
#include "toolbar/UtilVq.h"
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSqlQuery>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>

// Each test function and each data row gets its own BaseDePrueba and SesionDePrueba, built in init
// and released in cleanup, so rows never see one another's tables, INI or session changes.
class PruebaVestirVentana : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    // Declared after base, so a destroyed object drops the session before the base it was built
    // on; cleanup keeps that same order explicitly.
    std::unique_ptr<SesionDePrueba> s;

    // Panels are looked up by object name; a missing panel yields "<sin panel>" instead of a null
    // dereference, so QCOMPARE fails with a readable value.
    QString panel(QStatusBar* barra, const char* clave) {
        const QLabel* p = PanelBarraEstado(barra, QString::fromLatin1(clave));
        return p ? p->text() : QStringLiteral("<sin panel>");
    }
    // Same lookup as panel, but reads the tooltip, which the status bar tests expect to match the
    // text.
    QString ayuda(QStatusBar* barra, const char* clave) {
        const QLabel* p = PanelBarraEstado(barra, QString::fromLatin1(clave));
        return p ? p->toolTip() : QStringLiteral("<sin panel>");
    }
    // Reads V_TA_Cajas through the direct connection, bypassing the session, as "Id|Descripcion"
    // rows; ordered by IdCajas so list comparisons are stable. Ids come back right-aligned to four
    // characters, e.g. "   1".
    QStringList cajas() {
        QStringList r;
        QSqlQuery q(base->directa());
        q.exec(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_Cajas ORDER BY IdCajas"));
        while (q.next())
            r << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString();
        return r;
    }
    // Returns an empty string when the file or resource cannot be opened, so callers must check
    // for emptiness before using the text as a prefix.
    static QString recurso(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    // A base that is not available (for example VQ_MOTOR=pg without VQ_PG_HOST) skips the test
    // with its reason instead of failing it.
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
    }
    // Session first, then base, since the session was built over the base.
    void cleanup() {
        s.reset();
        base.reset();
    }

    // Builds the bar once with no message and checks both its layout and each panel's value
    // against the session's connection data.
    void barraDeEstado() {
        QVERIFY(s->abrir());
        QMainWindow ventana;
        ArmarBarraEstado(s->ctx, ventana.statusBar(), QString());
        QStatusBar* b = ventana.statusBar();

        // Only direct children count, so labels nested inside other widgets are ignored; the order
        // found is the panels' creation order.
        QStringList claves;
        for (const QLabel* l : b->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
            claves << l->objectName();
        QCOMPARE(claves, (QStringList{"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA",
                                      "FECHA", "MENSAJE"}));
        const DB_Dll& db = s->db();
        QCOMPARE(panel(b, "SERVER"), QStringLiteral("Srv: ") + db.gServidor);
        QCOMPARE(ayuda(b, "SERVER"), QStringLiteral("Srv: ") + db.gServidor);
        QCOMPARE(panel(b, "USUARIO"), QStringLiteral("Uid: ") + base->usuario());
        QCOMPARE(ayuda(b, "USUARIO"), QStringLiteral("Uid: ") + base->usuario());
        QCOMPARE(panel(b, "BASEDEDATOS"), QStringLiteral("Db: ") + base->baseDeDatos());
        QCOMPARE(ayuda(b, "BASEDEDATOS"), QStringLiteral("Db: ") + base->baseDeDatos());
        // With the default data and no @Caja, box 1 is shown with its generated description "CAJA
        // 1".
        QCOMPARE(panel(b, "CAJA"), QStringLiteral("1 CAJA 1"));
        QCOMPARE(ayuda(b, "CAJA"), QStringLiteral("1 CAJA 1"));
        QCOMPARE(panel(b, "FECHA"), QStringLiteral("12/09/2026"));
        QCOMPARE(panel(b, "VERSION"), QStringLiteral("V.%1.%2.%3")
                                          .arg(VQ_VERSION_MAJOR)
                                          .arg(VQ_VERSION_MINOR)
                                          .arg(VQ_VERSION_PATCH));
        QCOMPARE(panel(b, "MENSAJE"), QString());
        // Building the bar created the missing box 1 row in the table.
        QCOMPARE(cajas(), QStringList{QStringLiteral("   1|CAJA 1")});
        // Nothing was shown to the operator while building the bar.
        QVERIFY(s->operador.mostrados.empty());
    }

    // Columns: caja is the session's gCaja, descripcionPrevia a box 1 row present beforehand (""
    // means none), textoCaja the expected CAJA panel and filas the table afterwards. An existing
    // description is kept; a missing box is created as "CAJA n"; an apostrophe must survive
    // quoting.
    void caja_data() {
        QTest::addColumn<QString>("caja");
        QTest::addColumn<QString>("descripcionPrevia");
        QTest::addColumn<QString>("textoCaja");
        QTest::addColumn<QStringList>("filas");
        QTest::newRow("sin @Caja y sin caja 1") << ""
                                                << ""
                                                << "1 CAJA 1" << QStringList{"   1|CAJA 1"};
        QTest::newRow("caja existente") << "1"
                                        << "Caja Central"
                                        << "1 Caja Central" << QStringList{"   1|Caja Central"};
        QTest::newRow("caja nueva")
            << "7"
            << "Caja Central"
            << "7 CAJA 7" << QStringList{"   1|Caja Central", "   7|CAJA 7"};
        QTest::newRow("apostrofe en la caja") << "O'1"
                                              << ""
                                              << "O'1 CAJA O'1" << QStringList{" O'1|CAJA O'1"};
    }
    // The table is emptied first so that only the row this data row asks for exists before the bar
    // is built.
    void caja() {
        QFETCH(QString, caja);
        QFETCH(QString, descripcionPrevia);
        QVERIFY(s->abrir());
        base->ejecutar(QStringLiteral("DELETE FROM V_TA_Cajas"));
        if (!descripcionPrevia.isEmpty())
            base->ejecutar(QStringLiteral("INSERT INTO V_TA_Cajas (IdCajas, Descripcion) VALUES "
                                          "('   1', '%1')")
                               .arg(descripcionPrevia));
        s->ctx.sesion.gCaja = caja;
        QMainWindow ventana;
        ArmarBarraEstado(s->ctx, ventana.statusBar(), QString());
        QTEST(panel(ventana.statusBar(), "CAJA"), "textoCaja");
        QTEST(cajas(), "filas");
        // An empty gCaja is rewritten in the session to "1", the box that was shown and created.
        if (caja.isEmpty()) QCOMPARE(s->ctx.sesion.gCaja, QStringLiteral("1"));
    }

    // A second call on the same bar only replaces the message: the other panels keep their first
    // text, no labels are added and no box is created again.
    void segundaLlamada() {
        QVERIFY(s->abrir());
        QMainWindow ventana;
        QStatusBar* b = ventana.statusBar();
        ArmarBarraEstado(s->ctx, b, QStringLiteral("Listo"));
        QCOMPARE(panel(b, "MENSAJE"), QStringLiteral("Listo"));
        QStringList antes;
        for (const QString& clave : ClavesBarraEstado())
            if (clave != QLatin1String("MENSAJE")) antes << PanelBarraEstado(b, clave)->text();

        // Everything the first call read changes; only the message may follow it.
        s->db().gServidor = QStringLiteral("OTRO");
        s->db().gUsuario = QStringLiteral("OTRO");
        s->db().gDBName = QStringLiteral("OTRA");
        s->ctx.sesion.gCaja = QStringLiteral("5");
        // Moves the session's clock forward three days, so a FECHA panel read again would differ.
        s->entorno.ahora = s->entorno.ahora.addDays(3);
        base->ejecutar(QStringLiteral("DELETE FROM V_TA_Cajas"));
        ArmarBarraEstado(s->ctx, b, QStringLiteral("Grabando lista 12"));

        QStringList despues;
        for (const QString& clave : ClavesBarraEstado())
            if (clave != QLatin1String("MENSAJE")) despues << PanelBarraEstado(b, clave)->text();
        QCOMPARE(despues, antes);
        QCOMPARE(panel(b, "MENSAJE"), QStringLiteral("Grabando lista 12"));
        // Still the seven panels from the first call: nothing was duplicated.
        QCOMPARE(b->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly).size(), 7);
        QVERIFY(cajas().isEmpty()); // not created again
    }

    // Each row writes valor under key "Styles" in section seccion; archivo is the expected "Skin"
    // property and hoja the resource whose text must start the style sheet. A non-numeric value
    // falls back to Office 2007; no INI, or only another user's section, gives Vista.
    void skin_data() {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("hoja");
        const QString propia = QStringLiteral("USUARIOStyles");
        QTest::newRow("1 Vista") << propia << "1"
                                 << "Styles/Vista.cjstyles"
                                 << ":/estilos/Vista.qss";
        QTest::newRow("2 Luna") << propia << "2"
                                << "Styles/WinXP.Luna.cjstyles"
                                << ":/estilos/WinXP.Luna.qss";
        QTest::newRow("3 Royale") << propia << "3"
                                  << "Styles/WinXP.Royale.cjstyles"
                                  << ":/estilos/WinXP.Royale.qss";
        QTest::newRow("4 iTunes") << propia << "4"
                                  << "Styles/iTunes"
                                  << ":/estilos/iTunes.Normal.qss";
        QTest::newRow("7 Office 2007") << propia << "7"
                                       << "Styles/Office2007.cjstyles"
                                       << ":/estilos/Office2007.qss";
        QTest::newRow("no numerico") << propia << "x"
                                     << "Styles/Office2007.cjstyles"
                                     << ":/estilos/Office2007.qss";
        QTest::newRow("sin INI") << ""
                                 << ""
                                 << "Styles/Vista.cjstyles"
                                 << ":/estilos/Vista.qss";
        QTest::newRow("seccion de otro usuario") << "OTROStyles"
                                                 << "3"
                                                 << "Styles/Vista.cjstyles"
                                                 << ":/estilos/Vista.qss";
    }
    // The INI lives in the base's folder, where AplicarSkin looks for it through the session
    // context.
    void skin() {
        QFETCH(QString, seccion);
        QFETCH(QString, valor);
        QFETCH(QString, archivo);
        QFETCH(QString, hoja);
        const QString ini = QDir(base->carpeta()).filePath(QStringLiteral("RI000de.INI"));
        // An empty seccion writes no INI at all, to test the default.
        if (!seccion.isEmpty()) QVERIFY(EscribirIni(ini, seccion, QStringLiteral("Styles"), valor));
        QWidget ventana;
        AplicarSkin(s->ctx, &ventana);
        QCOMPARE(ventana.property("Skin").toString(), archivo);
        const QString esperada = recurso(hoja);
        // A missing resource would make startsWith on an empty string pass trivially, so its text
        // is required first.
        QVERIFY(!esperada.isEmpty());
        QVERIFY(ventana.styleSheet().startsWith(esperada));
    }

    // Under every skin a focused check box looks different from one without the focus.
    void focoVisibleEnCasillas() {
        const QString ini = QDir(base->carpeta()).filePath(QStringLiteral("RI000de.INI"));
        for (const char* valor : {"1", "2", "3", "4", "7"}) {
            QVERIFY(EscribirIni(ini, QStringLiteral("USUARIOStyles"), QStringLiteral("Styles"),
                                QLatin1String(valor)));
            QWidget ventana;
            auto* primera = new QCheckBox(QStringLiteral("Exento"), &ventana);
            auto* segunda = new QCheckBox(QStringLiteral("Por unidad"), &ventana);
            segunda->move(0, 40);
            AplicarSkin(s->ctx, &ventana);
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
            QApplication::setActiveWindow(&ventana);
            primera->setFocus();
            // Grabs the first box while it holds focus, then grabs it again after focus moves to
            // the second; valor names the failing skin in the message.
            const QImage conFoco = primera->grab().toImage();
            segunda->setFocus();
            QVERIFY2(primera->grab().toImage() != conFoco, valor);
        }
    }

    // With no INI the skin is Vista, and a Styles/Vista.qss in the base's folder replaces the
    // built-in sheet as the start of the window's style sheet.
    void skinDelSitio() {
        QVERIFY(QDir(base->carpeta()).mkpath(QStringLiteral("Styles")));
        QFile propia(QDir(base->carpeta()).filePath(QStringLiteral("Styles/Vista.qss")));
        QVERIFY(propia.open(QIODevice::WriteOnly));
        propia.write("QMainWindow { background: #102030; }");
        propia.close();
        QMainWindow ventana;
        AplicarSkin(s->ctx, &ventana);
        QVERIFY(ventana.styleSheet().startsWith(
            QStringLiteral("QMainWindow { background: #102030; }")));
    }

    // An editor window (FrmTarifas) gets its toolbars styled; the family frame (FRMMDI) only gets
    // the icon.
    void icono_data() {
        QTest::addColumn<QString>("nombreVentana");
        QTest::addColumn<bool>("barras");
        QTest::newRow("ventana del editor") << "FrmTarifas" << true;
        QTest::newRow("marco de la familia") << "FRMMDI" << false;
    }
    // gFlatToolbars is 0, so styled toolbars get StyleBar 0. Only bars named UtilVq1 or Util0011
    // are touched, the latter even when nested under the central widget; OtraBarra stays unset.
    void icono() {
        QFETCH(QString, nombreVentana);
        QFETCH(bool, barras);
        s->ctx.sesion.gFlatToolbars = 0;
        QMainWindow ventana;
        ventana.setObjectName(nombreVentana);
        auto* utilVq = new QWidget(&ventana);
        utilVq->setObjectName(QStringLiteral("UtilVq1"));
        auto* central = new QWidget(&ventana);
        ventana.setCentralWidget(central);
        auto* util0011 = new QToolBar(central); // nested: found wherever it is
        util0011->setObjectName(QStringLiteral("Util0011"));
        auto* otra = new QToolBar(&ventana);
        otra->setObjectName(QStringLiteral("OtraBarra"));

        AplicarIcono(s->ctx, &ventana);

        QVERIFY(!IconoPrograma().isNull());
        const QImage puesto = ventana.windowIcon().pixmap(32, 32).toImage();
        QVERIFY(!puesto.isNull());
        QCOMPARE(puesto, IconoPrograma().pixmap(32, 32).toImage());
        // QVariant() is the invalid value a property never set returns, for the frame's bars.
        const QVariant esperado = barras ? QVariant(0) : QVariant();
        QCOMPARE(utilVq->property("StyleBar"), esperado);
        QCOMPARE(util0011->property("StyleBar"), esperado);
        QVERIFY(!otra->property("StyleBar").isValid());
        // The operator counts one cesion only for the editor window.
        QCOMPARE(s->operador.cesiones, barras ? 1 : 0);
    }

    // The toolbar's theme as the site chooses it: the configuration key THEME for every
    // workstation, the workstation's INI entry over it; none gives 1, a value out of range 0.
    void tema_data() {
        QTest::addColumn<QString>("puesto"); // entry "Theme" of this workstation; "-" none
        QTest::addColumn<QString>("clave");  // configuration key THEME; "-" no row
        QTest::addColumn<int>("tema");
        QTest::newRow("sin ajuste") << "-"
                                    << "-" << 1;
        QTest::newRow("clave 2") << "-"
                                 << "2" << 2;
        // Spaces around the number are ignored: " 0 " reads as 0.
        QTest::newRow("clave 0") << "-"
                                 << " 0 " << 0;
        QTest::newRow("clave vacía") << "-"
                                     << "" << 1;
        QTest::newRow("clave 5") << "-"
                                 << "5" << 0;
        QTest::newRow("clave negativa") << "-"
                                        << "-1" << 0;
        QTest::newRow("clave no numérica") << "-"
                                           << "plateado" << 0;
        // A number too large for an int counts as out of range, giving 0.
        QTest::newRow("clave enorme") << "-"
                                      << "99999999999999999999" << 0;
        QTest::newRow("puesto sobre la clave") << "2"
                                               << "0" << 2;
        QTest::newRow("puesto 0 sin clave") << "0"
                                            << "-" << 0;
        QTest::newRow("puesto fuera de rango") << "3"
                                               << "2" << 0;
        // An empty workstation entry does not override: the configuration key decides.
        QTest::newRow("puesto vacío: la clave") << ""
                                                << "2" << 2;
    }
    // The session's INI section is "PC-PRUEBA|USUARIO"; the entry written for OTRA-PC must not be
    // read.
    void tema() {
        QFETCH(QString, puesto);
        QFETCH(QString, clave);
        QFETCH(int, tema);
        QVERIFY(s->abrir());
        s->ctx.sesion.gSeccionIni = QStringLiteral("PC-PRUEBA|USUARIO");
        const QString ini = QDir(base->carpeta()).filePath(QStringLiteral("RI000de.INI"));
        // Another workstation's entry is not this one's.
        QVERIFY(EscribirIni(ini, QStringLiteral("OTRA-PC|USUARIO"), QStringLiteral("Theme"),
                            QStringLiteral("2")));
        if (puesto != QLatin1String("-"))
            QVERIFY(EscribirIni(ini, s->ctx.sesion.gSeccionIni, QStringLiteral("Theme"), puesto));
        // Any existing THEME row is removed, so "-" truly means no row.
        base->ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'THEME'"));
        if (clave != QLatin1String("-"))
            base->ejecutar(
                QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('THEME', '%1')")
                    .arg(clave));

        QMainWindow ventana;
        ventana.setObjectName(QStringLiteral("FrmTarifas"));
        auto* barra = new UtilVq(&ventana);
        barra->setObjectName(QStringLiteral("UtilVq1"));
        // Preset to a theme other than the expected one (2 when 1 is expected, 1 otherwise), so a
        // call that left the bar alone would fail.
        barra->setTheme(tema == 1 ? 2 : 1);  // not what is expected
        auto* otra = new QToolBar(&ventana); // a toolbar without themes gets none
        otra->setObjectName(QStringLiteral("Util0011"));

        // AplicarIcono also applies the configured theme to the window's UtilVq bars.
        AplicarIcono(s->ctx, &ventana);
        QCOMPARE(TemaConfigurado(s->ctx), tema);
        QCOMPARE(barra->Theme(), tema);
        // A plain QToolBar gets no "Theme" property even though its name is one that is styled.
        QVERIFY(!otra->property("Theme").isValid());
        QVERIFY(s->operador.mostrados.empty());
    }
};

QTEST_MAIN(PruebaVestirVentana)
#include "test_vestir_ventana.moc"

// Validation of the header fields as the person confirms them: the code (new, existing, reserved),
// the account and the VAT rate.
#include "ApoyoTarifas.h"
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

// Drives the tariff editor opened by ABRIR_EDITOR and checks the messages shown
// (e.op().mostrados), the focus, the field texts and the toolbar after each header field is
// confirmed. It needs widgets and focus, hence QTEST_MAIN rather than the appless form.
class PruebaValidacion : public QObject {
    Q_OBJECT

private slots:
    // Code "9" is rejected with one informational message. The editor stays marked invalid, shows
    // no description, keeps two grid rows, returns focus to the code field and leaves saving
    // disabled.
    void codigoReservadoSeRechaza() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("9"));
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        const auto& m = e.op().mostrados.front();
        QCOMPARE(m.texto,
                 QStringLiteral(
                     "Este codigo esta reservado (Ver Archivos,Maestros,Tareas), utilice otro!"));
        QCOMPARE(m.titulo, QStringLiteral("Atencion"));
        QCOMPARE(m.botones, Botones::Aceptar | Botones::Informacion);
        QVERIFY(e.v().CampoInvalido);
        QVERIFY(!e.v().EsExistente);
        QVERIFY(e.v().txtFields[1]->text().isEmpty());
        QCOMPARE(e.g().Rows(), 2);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[0]);
        QVERIFY(!e.barra().GrabarEnabled());
    }

    void codigoVacioSeRechaza() {
        Editor e;
        ABRIR_EDITOR(e);
        // An empty code gets an exclamation message titled "Atención" with the accent, unlike the
        // reserved-code title "Atencion". Both titles are compared exactly.
        e.abrirLista(QString());
        QCOMPARE(e.textos(), QStringList({" Debe informar el Codigo!"}));
        QCOMPARE(e.op().mostrados.front().titulo, QStringLiteral("Atención"));
        QCOMPARE(e.op().mostrados.front().botones, Botones::Aceptar | Botones::Exclamacion);
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[0]);
    }

    void codigoNuevoVaciaLosCamposYAplicaLaPlantilla() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("ENCOMIENDAS POR KILO"));
        // Opening "1" first fills the description, so opening the new code "25" shows that a new
        // code clears fields loaded from a previous list.
        e.abrirLista(QStringLiteral("25"));
        QVERIFY(e.v().EsNueva);
        QVERIFY(!e.v().EsExistente);
        QVERIFY(e.op().mostrados.empty());
        QVERIFY(e.v().txtFields[1]->text().isEmpty());
        QVERIFY(e.v().txtFields[3]->text().isEmpty());
        // The form's saved defaults.
        QCOMPARE(e.v().txtFields[2]->text(), QStringLiteral("21"));
        QCOMPARE(e.v().txtFields[4]->text(), QStringLiteral("5"));
        QVERIFY(e.barra().GrabarEnabled());
        QVERIFY(e.barra().NuevoEnabled());
        QCOMPARE(QApplication::focusWidget(), e.v().txtFields[1]);
    }

    void plantillaDeOtrosControles() {
        Editor e;
        ABRIR_EDITOR(e);
        // Template rows with an empty USUARIO apply to every new list. DATAFIELD picks the control
        // index ('1' for chkFields[1], '3' for OptUM[3]) and is empty for a single control. The
        // ADMIN row must not be applied.
        e.base.ejecutar(QStringLiteral(
            "INSERT INTO TA_CONFIG_FORM (FORMULARIO, USUARIO, TIPOOBJETO, NOMBRE, PROPIEDAD, "
            "DATAFIELD, VALOR) VALUES ('FrmTarifas@FrmTarifas@', '', 'CheckBox', 'chkFields', "
            "'Value', '1', '1'), ('FrmTarifas@FrmTarifas@', '', 'CheckBox', 'ChkDomicilio', "
            "'Value', '', '1'), ('FrmTarifas@FrmTarifas@', '', 'OptionButton', 'OptUM', 'Value', "
            "'3', 'True'), ('FrmTarifas@FrmTarifas@', 'ADMIN', 'TextBox', 'txtFields', 'Text', "
            "'Descripcion', 'DE OTRO USUARIO')"));
        e.abrirLista(QStringLiteral("26"));
        QVERIFY(e.v().chkFields[1]->isChecked());
        QVERIFY(!e.v().chkFields[0]->isChecked());
        QVERIFY(e.v().ChkDomicilio->isChecked());
        QVERIFY(e.v().OptUM[3]->isChecked());
        // A row of one user is not a shared template.
        QVERIFY(e.v().txtFields[1]->text().isEmpty());
    }

    void tasaDeIva_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensaje");
        const QString rango =
            QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
        const QString noHabilitada =
            QStringLiteral("Alicuota de IVA no habilitada en configuración");
        // Empty and 0 are accepted, and so are 21, 10,5 and 27.00 without configuration. 100 and
        // 15 pass only when configured, and anything outside 0 to 100 gets the range message
        // instead.
        QTest::newRow("vacia") << ""
                               << "";
        QTest::newRow("cero") << "0"
                              << "";
        QTest::newRow("letras") << "abc"
                                << "El campo debe ser numerico";
        QTest::newRow("general") << "21"
                                 << "";
        QTest::newRow("reducida con coma") << "10,5"
                                           << "";
        QTest::newRow("diferencial") << "27.00"
                                     << "";
        QTest::newRow("cien sin configurar") << "100" << noHabilitada;
        QTest::newRow("no configurada") << "15" << noHabilitada;
        QTest::newRow("mas de cien") << "100.5" << rango;
        QTest::newRow("negativa") << "-1" << rango;
    }
    void tasaDeIva() {
        QFETCH(QString, texto);
        QFETCH(QString, mensaje);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.confirmarCaja(2, texto);
        QCOMPARE(e.textos(), mensaje.isEmpty() ? QStringList() : QStringList({mensaje}));
        // On success focus moves on to the account field; on error it stays on the rate. Either
        // way the text is kept as typed, so "27.00" is not reformatted.
        QCOMPARE(QApplication::focusWidget(),
                 mensaje.isEmpty() ? e.v().txtFields[3] : e.v().txtFields[2]);
        QCOMPARE(e.v().txtFields[2]->text(), texto);
    }

    void cienPorCientoConfigurado() {
        Editor e;
        ABRIR_EDITOR(e);
        e.base.ejecutar(QStringLiteral(
            "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('PIVADIF2', '100')"));
        e.abrirLista(QStringLiteral("1"));
        e.confirmarCaja(2, QStringLiteral("100"));
        QVERIFY(e.op().mostrados.empty());
    }

    void cuentaContable_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QString>("descripcion");
        // Only an existing leaf account passes and shows its description. A title account like
        // "4.1" fails the same way as a nonexistent one, text with apostrophes matches no account,
        // and the label stays empty on failure.
        QTest::newRow("vacia") << "" << true << "";
        QTest::newRow("imputable") << "4.1.01" << true << "FLETES Y ENCOMIENDAS";
        QTest::newRow("titulo") << "4.1" << false << "";
        QTest::newRow("inexistente") << "9.9.99" << false << "";
        QTest::newRow("con apostrofe") << "4.1.01' OR '1'='1" << false << "";
    }
    void cuentaContable() {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(QString, descripcion);
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.confirmarCaja(3, texto);
        QCOMPARE(e.textos(),
                 valida ? QStringList() : QStringList({"La cuenta ingresada no es válida."}));
        QCOMPARE(e.v().lblDesc[2]->text(), descripcion);
    }

    void exentasOcultas_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("visible");
        QTest::newRow("sin clave") << "" << true;
        QTest::newRow("no") << "no" << false;
        QTest::newRow("NO con blancos") << " NO " << false;
        QTest::newRow("si") << "SI" << true;
    }
    void exentasOcultas() {
        QFETCH(QString, valor);
        QFETCH(bool, visible);
        Editor e;
        // The database is checked by hand because the insert below must run before ABRIR_EDITOR:
        // visibility is set when the editor opens.
        if (!e.base.disponible()) QSKIP(qPrintable(e.base.motivo()));
        // The value is compared ignoring case and surrounding blanks, so "no" and " NO " both hide
        // the box. A missing key or "SI" leaves it visible.
        if (!valor.isEmpty())
            e.base.ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES "
                                           "('UsaTareasExentas', '%1')")
                                .arg(valor));
        ABRIR_EDITOR(e);
        QCOMPARE(e.v().chkFields[1]->isVisible(), visible);
    }
};

QTEST_MAIN(PruebaValidacion)
#include "test_validacion.moc"

// The price quote: the rule against amounts worked out by hand, the quote of a stored list, the
// command-line form (in the process and as the real program) and the "Cotizar" window.
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "tariffs/Cotizacion.h"
#include "tariffs/CotizarLineaComando.h"
#include "tariffs/ImportesRegionales.h"
#include "tariffs/VentanaCotizar.h"
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextStream>

namespace {

// Bands of one destination: A 1000 up to 5, A 1500 up to 10, V 40 up to 25, V 35 up to 100.
DatosCotizacion lista() {
    // Filled field by field, so fields not named here, such as the commissions and the exemption
    // flag, keep their default values.
    DatosCotizacion d;
    d.existe = true;
    // The code shows up in the reasons as "la lista 20", and sinPrecio compares against those
    // messages word for word.
    d.codigo = QStringLiteral("20");
    d.descripcion = QStringLiteral("PRUEBA");
    d.unidad = QStringLiteral("KG");
    // The origin is kept four wide with leading blanks. The reasons show it trimmed ("origen 1"),
    // and sinPrecio checks that a caller's unpadded "1" matches it.
    d.origen = QStringLiteral("   1");
    // The destination is padded the same way and appears in the reasons as "CÓRDOBA (3)": the
    // description, then the trimmed code.
    d.destino = QStringLiteral("   3");
    d.destinoDescripcion = QStringLiteral("CÓRDOBA");
    // tasaIva can be empty. reglas resets it to test the fallback to tasaGeneral.
    d.tasaIva = 21;
    // The configuration's rate. reglas shows it is used when the list's rate is empty or 0: 10,5 %
    // of 1000 = 105.
    d.tasaGeneral = 10.5;
    // Each band is {upper quantity, fixed amount, unit value}. sinPrecio zeroes the middle one
    // through the member named banda. A quantity falls in the first band whose limit is at least
    // it, so 5 stays in the band up to 5 and 5.01 goes to the band up to 10.
    d.bandas = {{5, 1000, 0}, {10, 1500, 0}, {25, 0, 40}, {100, 0, 35}};
    return d;
}

} // namespace

// Exercises the quote at four levels: the pure Cotizar rule on built-in data, reading a stored
// list through a test session, the command-line request in process and as the built program, and
// the editor's Ctrl+K window. The database cases skip when no test base is available.
class PruebaCotizacion : public QObject {
    Q_OBJECT

private slots:
    // The program's locale on a system without one of its own.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }

    // Amounts in the workstation's own form.
    void formaDelPuesto_data() {
        QTest::addColumn<QLocale>("local");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("importe");
        QTest::addColumn<QString>("numero");
        const QLocale ar(QLocale::Spanish, QLocale::Argentina);
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // ImporteRegional always gives two decimals and the locale's separators. NumeroRegional
        // keeps the decimals the value has: 1234567.891 gives "1.234.567,891" and -1500 gives
        // "-1.500".
        QTest::newRow("es_AR") << ar << 1234567.891 << "1.234.567,89"
                               << "1.234.567,891";
        QTest::newRow("es_AR negativo") << ar << -1500.0 << "-1.500,00"
                                        << "-1.500";
        QTest::newRow("es_AR menos de mil") << ar << 12.5 << "12,50"
                                            << "12,5";
        QTest::newRow("en_US") << us << 1234567.891 << "1,234,567.89"
                               << "1,234,567.891";
        QTest::newRow("en_US negativo") << us << -1500.0 << "-1,500.00"
                                        << "-1,500";
    }
    void formaDelPuesto() {
        QFETCH(QLocale, local);
        QFETCH(double, valor);
        // A default-constructed QLocale captures the current default, which is the es_AR set in
        // initTestCase.
        const QLocale antes;
        QLocale::setDefault(local);
        // QTEST returns from the slot on failure, so the guard is what restores the locale.
        // Without it, a failed row would leave later tests formatting amounts in en_US.
        const auto restaurar = qScopeGuard([&] { QLocale::setDefault(antes); });
        QTEST(ImporteRegional(valor), "importe");
        QTEST(NumeroRegional(valor), "numero");
    }

    // Amounts worked out by hand: band, freight, VAT, total.
    void reglas_data() {
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<bool>("porUnidad");
        QTest::addColumn<double>("tasaLista"); // -1: empty
        QTest::addColumn<bool>("exento");
        QTest::addColumn<double>("umbral");
        QTest::addColumn<QString>("letra");
        QTest::addColumn<double>("flete");
        QTest::addColumn<double>("iva");
        QTest::addColumn<double>("total");
        // A quantity of 3 lands in the band up to 5, whose fixed amount 1000 is the freight
        // whatever the quantity. 21 % gives 210.
        QTest::newRow("A: aforo de la banda")
            << 3.0 << false << 21.0 << false << 5.0 << "A" << 1000.0 << 210.0 << 1210.0;
        // The band limit is inclusive: exactly 5 still takes the 1000 of the first band.
        QTest::newRow("A: justo en el umbral")
            << 5.0 << false << 21.0 << false << 5.0 << "A" << 1000.0 << 210.0 << 1210.0;
        // Just past the limit moves to the band up to 10: 1500, with 315 of VAT.
        QTest::newRow("A: apenas sobre el umbral")
            << 5.01 << false << 21.0 << false << 10.0 << "A" << 1500.0 << 315.0 << 1815.0;
        // 1500 x 7,5 = 11250; 21 % = 2362,50.
        QTest::newRow("A multiplicada por la unidad")
            << 7.5 << true << 21.0 << false << 10.0 << "A" << 11250.0 << 2362.5 << 13612.5;
        // 40 x 20 = 800; 21 % = 168.
        QTest::newRow("V: valor unitario por cantidad")
            << 20.0 << false << 21.0 << false << 25.0 << "V" << 800.0 << 168.0 << 968.0;
        // With the per-unit mark set, a V band still gives 40 x 20 = 800, not 800 x 20.
        QTest::newRow("V: la marca no multiplica dos veces")
            << 20.0 << true << 21.0 << false << 25.0 << "V" << 800.0 << 168.0 << 968.0;
        // 35 x 33,333 = 1166,655 -> 1166,66; 21 % = 244,9986 -> 245,00.
        QTest::newRow("V: centavos redondeados")
            << 33.333 << false << 21.0 << false << 100.0 << "V" << 1166.66 << 245.0 << 1411.66;
        // The list gives no rate: the configuration's 10,5 %.
        QTest::newRow("IVA de la configuracion (vacia)")
            << 3.0 << false << -1.0 << false << 5.0 << "A" << 1000.0 << 105.0 << 1105.0;
        // A list rate of 0 counts as no rate, so the configuration's 10,5 % applies just as in the
        // empty row above.
        QTest::newRow("IVA de la configuracion (0)")
            << 3.0 << false << 0.0 << false << 5.0 << "A" << 1000.0 << 105.0 << 1105.0;
        QTest::newRow("IVA de la lista 27")
            << 3.0 << false << 27.0 << false << 5.0 << "A" << 1000.0 << 270.0 << 1270.0;
        // The exemption wins over the list's 21 %: VAT is 0 and the total is the freight alone.
        QTest::newRow("exenta de IVA")
            << 3.0 << false << 21.0 << true << 5.0 << "A" << 1000.0 << 0.0 << 1000.0;
        // The last band's own limit still quotes: 35 x 100 = 3500, 21 % = 735.
        QTest::newRow("ultima banda")
            << 100.0 << false << 21.0 << false << 100.0 << "V" << 3500.0 << 735.0 << 4235.0;
    }
    void reglas() {
        QFETCH(double, cantidad);
        QFETCH(bool, porUnidad);
        QFETCH(double, tasaLista);
        QFETCH(bool, exento);
        QFETCH(double, umbral);
        QFETCH(QString, letra);
        QFETCH(double, flete);
        QFETCH(double, iva);
        QFETCH(double, total);
        DatosCotizacion d = lista();
        d.porUnidad = porUnidad;
        d.exento = exento;
        // The -1 sentinel from the data becomes an empty optional, not a rate of -1.
        if (tasaLista < 0)
            d.tasaIva.reset();
        else
            d.tasaIva = tasaLista;
        // No origin is given here, so no origin check applies; sinPrecio passes one explicitly.
        const Cotizacion c = Cotizar(d, cantidad);
        QVERIFY2(c.cotizada(), qPrintable(c.motivo));
        QCOMPARE(c.umbral, umbral);
        QCOMPARE(c.letra, letra);
        QCOMPARE(c.flete, flete);
        QCOMPARE(c.iva, iva);
        QCOMPARE(c.total, total);
        // Each step is shown with its amount.
        const QString texto = LineasCotizacion(d, c).join(QLatin1Char('\n'));
        // The amounts are compared through ImporteRegional under the es_AR default, so 1210 must
        // read "1.210,00" in the text.
        QVERIFY2(texto.contains(QStringLiteral("Total: ") + ImporteRegional(total)),
                 qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("IVA: ") + ImporteRegional(iva)), qPrintable(texto));
    }

    // Commissions: a percentage of the freight plus the fixed amount, beside the total.
    void comisiones() {
        DatosCotizacion d = lista();
        d.comisionPorc = 10;
        d.comisionImporte = 50;
        d.comisionPorcDest = 2.5;
        d.comisionImporteDest = 0;
        // A quantity of 8 lands in the band up to 10, an A band, so the freight is its fixed 1500.
        const Cotizacion c = Cotizar(d, 8);
        QCOMPARE(c.flete, 1500.0);
        QCOMPARE(c.comisionOrigen, 200.0); // 150 + 50
        // With no fixed amount at destination, the commission is just 2,5 % x 1500 = 37,5.
        QCOMPARE(c.comisionDestino, 37.5); // 2,5 % of 1500
        QCOMPARE(c.total, 1815.0);         // not added to the total
        const QStringList lineas = LineasCotizacion(d, c);
        // The line spells out how the origin commission was built: the percentage, the freight it
        // was taken from, and the fixed part.
        QVERIFY(lineas.contains(QStringLiteral("Comisión agencia origen: 200,00  (10 % de "
                                               "1.500,00 + 50,00 fijo)")));
        QVERIFY(lineas.contains(QStringLiteral("Flete: 1.500,00  (aforo de la banda 1.500)")));
    }

    // No price, and the reason.
    void sinPrecio_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<QString>("origen");
        QTest::addColumn<int>("resultado");
        QTest::addColumn<QString>("motivo");
        using R = Cotizacion::Resultado;
        // 100,5 is above the last limit of 100. The reason writes the quantity with the regional
        // comma and names the last band.
        QTest::newRow("sobre la ultima banda")
            << "" << 100.5 << "" << int(R::FueraDeRango)
            << "La cantidad 100,5 supera la última banda de la lista 20 para el destino CÓRDOBA "
               "(3) (Cant. Hasta 100): no hay precio para esa cantidad.";
        // Zero is rejected before any band is looked at; ranging does not apply.
        QTest::newRow("cantidad 0") << "" << 0.0 << "" << int(R::CantidadInvalida)
                                    << "La cantidad debe ser un número mayor que 0.";
        // The list's origin is "   1", so origin 2 is refused, and the reason names both origins
        // trimmed.
        QTest::newRow("otro origen") << "" << 3.0 << "2" << int(R::OrigenNoRige)
                                     << "La lista 20 no rige para el origen 2: sus bandas son del "
                                        "origen 1.";
        // An unpadded "1" is accepted against the stored "   1".
        QTest::newRow("mismo origen") << "" << 3.0 << "1" << int(R::Cotizada) << "";
        // The row sets the list's origin to "****"; any origin, here 7, then quotes.
        QTest::newRow("todos los origenes") << "todos" << 3.0 << "7" << int(R::Cotizada) << "";
        // Zeroing the fixed amount of the first band, with no unit value there either, leaves
        // quantity 3 with nothing to charge.
        QTest::newRow("banda sin importe")
            << "cero" << 3.0 << "" << int(R::SinImporte)
            << "La banda de Cant. Hasta 5 no tiene importe para el destino CÓRDOBA (3).";
        QTest::newRow("sin bandas") << "vacia" << 3.0 << "" << int(R::SinBandas)
                                    << "La lista 20 no tiene bandas para el destino CÓRDOBA (3).";
        // The existence flag is checked before bands, so no bands or destination are mentioned in
        // the reason.
        QTest::newRow("lista inexistente")
            << "inexistente" << 3.0 << "" << int(R::ListaInexistente) << "La lista 20 no existe.";
    }
    void sinPrecio() {
        QFETCH(QString, caso);
        QFETCH(double, cantidad);
        QFETCH(QString, origen);
        QFETCH(int, resultado);
        QFETCH(QString, motivo);
        DatosCotizacion d = lista();
        // Each case mutates one thing on the fixed list, so every row differs from lista() in a
        // single way.
        if (caso == QLatin1String("todos")) d.origen = QStringLiteral("****");
        if (caso == QLatin1String("cero")) d.bandas.front().banda = 0;
        if (caso == QLatin1String("vacia")) d.bandas.clear();
        if (caso == QLatin1String("inexistente")) d.existe = false;
        // An empty origin means no origin check, which is why the "" rows reach the band rules.
        const Cotizacion c = Cotizar(d, cantidad, origen);
        QCOMPARE(int(c.resultado), resultado);
        QCOMPARE(c.motivo, motivo);
        // A quote that fails must carry a zero total, and its printed lines must include the
        // reason.
        if (!c.cotizada()) {
            QCOMPARE(c.total, 0.0);
            QVERIFY(LineasCotizacion(d, c).contains(motivo));
        }
    }

    // A stored list (the demonstration's list 1, kilograms, multiplied by the unit): 7 kg to
    // Córdoba fall in the band up to 10, A 1800 + 50 x 3 = 1950, times 7 = 13650; 21 % = 2866,50.
    void listaGrabada() {
        // Reads the demonstration lists, so it skips when no test database is reachable.
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        QVERIFY(s.abrir());
        // The list and destination codes are passed unpadded ("1", "3"). The origin comes back
        // padded, hence the trimmed() check below.
        const DatosCotizacion d =
            LeerDatosCotizacion(s.ctx, QStringLiteral("1"), QStringLiteral("3"));
        QVERIFY(d.existe);
        QCOMPARE(d.unidad, QStringLiteral("KG"));
        QCOMPARE(d.origen.trimmed(), QStringLiteral("1"));
        QCOMPARE(d.bandas.size(), size_t(4));
        const Cotizacion c = Cotizar(d, 7);
        QVERIFY2(c.cotizada(), qPrintable(c.motivo));
        QCOMPARE(c.flete, 13650.0);
        QCOMPARE(c.iva, 2866.5);
        QCOMPARE(c.total, 16516.5);
        // The commissions are computed beside the total, as in the comisiones slot, and are not
        // added to it.
        QCOMPARE(c.comisionOrigen, 1365.0);
        QCOMPARE(c.comisionDestino, 682.5);

        // List 4 serves every origin and is exempt: 0,0125 x 100000 = 1250.
        const DatosCotizacion exenta =
            LeerDatosCotizacion(s.ctx, QStringLiteral("4"), QStringLiteral("2"));
        // Origin 9 quotes only because list 4 serves every origin.
        const Cotizacion e = Cotizar(exenta, 100000, QStringLiteral("9"));
        QVERIFY2(e.cotizada(), qPrintable(e.motivo));
        QCOMPARE(e.total, 1250.0);

        // A list without a rate takes the configuration's (PIVA 21).
        base.ejecutar(
            QStringLiteral("UPDATE V_TA_TAREAS SET TasaIVA = NULL WHERE IdTarea = '   3'"));
        // The UPDATE above runs before this read, so the list is read with its rate already
        // cleared.
        const Cotizacion g =
            Cotizar(LeerDatosCotizacion(s.ctx, QStringLiteral("3"), QStringLiteral("1")), 2);
        QCOMPARE(g.flete, 7000.0); // 6900 + 100 x 1
        QCOMPARE(g.tasaIva, 21.0);

        // Codes are values: a quote never changes a statement.
        const DatosCotizacion rara =
            LeerDatosCotizacion(s.ctx, QStringLiteral("1' OR '1'='1"), QStringLiteral("3"));
        QVERIFY(!rara.existe);
        QVERIFY(rara.bandas.empty());
        // Reading the odd code must not raise any message to the operator.
        QVERIFY2(s.operador.mostrados.empty(), qPrintable(s.operador.todo()));
        // An unknown destination on an existing list is a result of its own, distinct from a
        // missing list.
        QCOMPARE(
            int(Cotizar(LeerDatosCotizacion(s.ctx, QStringLiteral("1"), QStringLiteral("99")), 7)
                    .resultado),
            int(Cotizacion::Resultado::DestinoInexistente));
    }

    void lineaComando_data() {
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<int>("salida");
        QTest::addColumn<QString>("texto"); // in the standard output, or in the message shown
        // The expected exit values are the SalidaCotizacion codes, compared as ints.
        QTest::newRow("cotizada") << QStringList{"--cotizar", "1", "3", "7"}
                                  << SalidaCotizacion::Cotizada
                                  << "Total: 16.516,50  (flete + IVA)";
        // "7,5" is read with the regional decimal comma: 7,5 falls in the band up to 10, and 1950
        // x 7,5 = 14625.
        QTest::newRow("cantidad regional") << QStringList{"--cotizar", "1", "3", "7,5"}
                                           << SalidaCotizacion::Cotizada << "Flete: 14.625,00";
        QTest::newRow("con origen") << QStringList{"--cotizar", "1", "3", "7", "1"}
                                    << SalidaCotizacion::Cotizada << "Total: 16.516,50";
        QTest::newRow("otro origen") << QStringList{"--cotizar", "1", "3", "7", "2"}
                                     << SalidaCotizacion::SinPrecio << "no rige para el origen 2";
        // 150 exceeds the last limit of 100, so it is a quote without price, not a usage error.
        QTest::newRow("sobre la ultima banda")
            << QStringList{"--cotizar", "1", "3", "150"} << SalidaCotizacion::SinPrecio
            << "La cantidad 150 supera la última banda de la lista 1 para el destino CÓRDOBA (3) "
               "(Cant. Hasta 100)";
        QTest::newRow("lista inexistente")
            << QStringList{"--cotizar", "77", "3", "1"} << SalidaCotizacion::SinPrecio
            << "La lista 77 no existe.";
        // With only two values after --cotizar, the usage line is the message and the exit is
        // MalUso.
        QTest::newRow("faltan datos")
            << QStringList{"--cotizar", "1", "3"} << SalidaCotizacion::MalUso
            << "Uso: tarifas --cotizar LISTA DESTINO CANTIDAD";
        QTest::newRow("cantidad no numerica")
            << QStringList{"--cotizar", "1", "3", "7kg"} << SalidaCotizacion::MalUso
            << "La cantidad \"7kg\" no es un número mayor que 0.";
        QTest::newRow("cantidad negativa") << QStringList{"--cotizar", "1", "3", "-7"}
                                           << SalidaCotizacion::MalUso << "mayor que 0";
        // Thousands are thousands; too many decimals or digits are told as such.
        QTest::newRow("cantidad con miles") << QStringList{"--cotizar", "6", "3", "1.500"}
                                            << SalidaCotizacion::Cotizada << "Cantidad 1.500";
        // Five decimals are rejected, not rounded; 0,00001 would otherwise pass as greater than 0.
        QTest::newRow("cantidad con cinco decimales")
            << QStringList{"--cotizar", "1", "3", "0,00001"} << SalidaCotizacion::MalUso
            << "La cantidad \"0,00001\" tiene más de 4 decimales.";
        // A quantity with more digits than the program keeps exactly is refused as a usage error.
        QTest::newRow("cantidad inexacta")
            << QStringList{"--cotizar", "1", "3", "99999999999999,9999"} << SalidaCotizacion::MalUso
            << "excede lo que el programa guarda con exactitud";
    }
    void lineaComando() {
        QFETCH(QStringList, argumentos);
        QFETCH(int, salida);
        QFETCH(QString, texto);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        // The session's tokens may come before or after the request.
        argumentos.prepend(QStringLiteral("@Server=%1;").arg(base.servidor()));
        argumentos << QStringLiteral("@DbName=%1; @Usuario=%2; @Password=;")
                          .arg(base.baseDeDatos(), base.usuario());
        // p.pedido set means the arguments were recognised as a quote request, even the malformed
        // ones that end in MalUso.
        const PedidoCotizacion p = LeerPedidoCotizacion(argumentos);
        QVERIFY(p.pedido);
        QString escrito;
        QTextStream flujo(&escrito);
        QCOMPARE(EjecutarPedidoCotizacion(s.ctx, p, flujo), salida);
        // The expected text may be in the standard output or in a message to the operator, so both
        // are searched together.
        const QString visto = escrito + s.operador.todo();
        QVERIFY2(visto.contains(texto), qPrintable(visto));
        // A usage error writes nothing to standard output; its text reaches only the operator.
        if (salida == SalidaCotizacion::MalUso) QVERIFY(escrito.isEmpty());
        if (salida == SalidaCotizacion::Cotizada)
            QVERIFY2(s.operador.mostrados.empty(), qPrintable(visto));
        // No price: the reason also in one message (the standard error of the program).
        if (salida == SalidaCotizacion::SinPrecio) {
            // Exactly one message, holding the same reason as the output.
            QCOMPARE(s.operador.mostrados.size(), size_t(1));
            QVERIFY2(s.operador.mostrados.front().texto.contains(texto), qPrintable(visto));
        }
    }

    void lineaComandoSinSesion() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        QString escrito;
        QTextStream flujo(&escrito);
        // No user on the line, and no connection dialog to ask for one.
        QCOMPARE(EjecutarPedidoCotizacion(
                     s.ctx,
                     LeerPedidoCotizacion({"--cotizar", "1", "3", "7",
                                           QStringLiteral("@Server=%1;").arg(base.servidor())}),
                     flujo),
                 SalidaCotizacion::SinSesion);
        // No session means nothing is quoted, so standard output stays empty.
        QVERIFY(escrito.isEmpty());
    }

    // The real program: its standard output and exit status.
    void programa() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        // The program is looked for one directory above the test binary. The test skips when it
        // has not been built.
        const QString programa =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tarifas"));
        if (!QFile::exists(programa)) QSKIP("el programa tarifas no está compilado");
        const QString sesion = QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                                   .arg(base.servidor(), base.baseDeDatos(), base.usuario());
        // Returns the exit code, or -1 on a two-minute timeout or a crash. Only standard output is
        // captured.
        const auto correr = [&](const QStringList& argumentos, QString* salida) {
            QProcess p;
            QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
            // Points the program at the test base's folder through VQ_CARPETA_APLICACION.
            entorno.insert(QStringLiteral("VQ_CARPETA_APLICACION"), base.carpeta());
            entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
            // A system without a locale of its own: the program's Spanish (Argentina) forms.
            entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            p.setProcessEnvironment(entorno);
            p.start(programa, argumentos);
            if (!p.waitForFinished(120000)) return -1;
            *salida = QString::fromUtf8(p.readAllStandardOutput());
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        };
        QString salida;
        // Same request as the in-process "cotizada" row. A quote exits with 0.
        QCOMPARE(correr({QStringLiteral("--cotizar"), QStringLiteral("1"), QStringLiteral("3"),
                         QStringLiteral("7"), sesion},
                        &salida),
                 0);
        QVERIFY2(salida.contains(QStringLiteral("Lista 1 - ENCOMIENDAS POR KILO\n")),
                 qPrintable(salida));
        QVERIFY2(salida.contains(QStringLiteral("Total: 16.516,50")), qPrintable(salida));
        QCOMPARE(correr({QStringLiteral("--cotizar"), QStringLiteral("1"), QStringLiteral("3"),
                         QStringLiteral("500"), sesion},
                        &salida),
                 SalidaCotizacion::SinPrecio);
        QVERIFY2(salida.contains(QStringLiteral("supera la última banda")), qPrintable(salida));
        // Missing destination and quantity end in MalUso; the output is not inspected.
        QCOMPARE(correr({QStringLiteral("--cotizar"), QStringLiteral("1"), sesion}, &salida),
                 SalidaCotizacion::MalUso);
    }

    // Ctrl+K on the editor quotes the list on screen, unsaved changes included.
    void ventana() {
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        // Finds the grid column of destination "   3". Selecting a cell there makes the window
        // open on that destination, as checked inside the callback.
        const int cordoba = e.columnaDe(QStringLiteral("   3"));
        e.g().SetCelda(2, cordoba);
        e.g().setFocus();
        QString visto;
        // The callback runs while the modal window is open. It fills the quantity, calculates and
        // keeps the result text before the window is left.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaCotizar*>(w);
            QVERIFY(v);
            QCOMPARE(v->cboDestino->currentData().toString(), QStringLiteral("   3"));
            v->txtCantidad->setText(QStringLiteral("7"));
            QTest::mouseClick(v->CmdCalcular, Qt::LeftButton);
            visto = v->Resultado();
            Capturar(v, QStringLiteral("cotizar"));
        });
        // Ctrl+K opens the window modally; the callback above runs inside this call.
        e.tecla(Qt::Key_K, Qt::ControlModifier);
        QVERIFY2(visto.contains(QStringLiteral("Total: 16.516,50")), qPrintable(visto));
        QVERIFY(visto.contains(QStringLiteral("Banda: Cant. Hasta 10, A (aforo)")));

        // Not saved: the cell typed a moment ago is what is quoted (1000 x 7 = 7000).
        QVERIFY(e.activar());
        // Typed into the band up to 10 for Córdoba and not saved. The next quote must use this
        // 1000 rather than the stored amount.
        e.escribirCelda(2, cordoba, QStringLiteral("1000"));
        e.g().SetCelda(2, cordoba);
        auto otra = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaCotizar*>(w);
            QVERIFY(v);
            v->txtCantidad->setText(QStringLiteral("7"));
            // Return in the quantity field calculates just as the button does.
            QTest::keyClick(v->txtCantidad, Qt::Key_Return);
            visto = v->Resultado();
        });
        e.tecla(Qt::Key_K, Qt::ControlModifier);
        QVERIFY2(visto.contains(QStringLiteral("Flete: 7.000,00")), qPrintable(visto));

        // A quantity with five decimals is told as such.
        QVERIFY(e.activar());
        // The window gives the five-decimal reason between «» quotes, where the command line uses
        // plain double quotes.
        auto decimales = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaCotizar*>(w);
            QVERIFY(v);
            v->txtCantidad->setText(QStringLiteral("0,00001"));
            QTest::keyClick(v->txtCantidad, Qt::Key_Return);
            visto = v->Resultado();
        });
        e.tecla(Qt::Key_K, Qt::ControlModifier);
        QVERIFY2(visto.contains(QStringLiteral("La cantidad «0,00001» tiene más de 4 decimales.")),
                 qPrintable(visto));

        // With a date, the list as stored and in force then (not the cell typed), or why not.
        struct ConFecha {
            const char* fecha;
            const char* texto;
        };
        // Two entries share a date so that one window result is checked for both the heading about
        // the stored list and the stored total.
        const ConFecha fechas[] = {
            {"1/1/2020", "Precios vigentes el 01/01/2020 00:00: la lista como está grabada."},
            {"1/1/2020", "Total: 16.516,50"},
            {"31/02/2020", "La fecha «31/02/2020» no es una fecha dd/mm/aaaa."},
        };
        for (const ConFecha& f : fechas) {
            QVERIFY(e.activar());
            auto conFecha = AlAbrirseModal([&](QWidget* w) {
                auto* v = qobject_cast<VentanaCotizar*>(w);
                QVERIFY(v);
                v->txtCantidad->setText(QStringLiteral("7"));
                // With a date, the typed 1000 is ignored and the stored list in force at that date
                // is quoted, bringing the total back to 16.516,50.
                v->txtFecha->setText(QString::fromUtf8(f.fecha));
                QTest::keyClick(v->txtFecha, Qt::Key_Return);
                visto = v->Resultado();
            });
            e.tecla(Qt::Key_K, Qt::ControlModifier);
            QVERIFY2(visto.contains(QString::fromUtf8(f.texto)), qPrintable(visto));
        }
        // None of the window runs, bad quantity and bad date included, raised a message to the
        // operator.
        QVERIFY(e.op().mostrados.empty());
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaCotizacion)
#include "test_cotizacion.moc"

// VQ_PRUEBA_AMBOS_MOTORES
#include "BaseDePrueba.h"
#include "Captura.h"
#include "Modal.h"
#include "SesionDePrueba.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

// The lookup object end to end: the statement it builds reaches the list window, the person picks
// with the keyboard and the answer comes back; the fields that hold for one search are reset.
class PruebaLibClsCons3 : public QObject {
    Q_OBJECT

    struct Fijo {
        // Each test builds its own fixture; without a reachable database, or if the session does
        // not open, listo stays false and the test skips with the base's reason before touching
        // the session.
        Fijo() {
            if (!base.disponible()) return;
            sesion = std::make_unique<SesionDePrueba>(base);
            listo = sesion->abrir();
            if (!listo) return;
            // Three task ids with a leading blank, each enabled for a different mix of VT and CP,
            // give the editor tests rows to include and exclude.
            base.ejecutar(QStringLiteral(
                "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, HabilitarPara) VALUES "
                "(' 901', 'Zeta O''Brien', 'VT'), (' 902', 'Zeta sin ventas', 'CP'), "
                "(' 903', 'Zorro veloz', 'CPVT')"));
            ruta = QDir(base.carpeta()).filePath(QStringLiteral("consultas.vqd"));
            // The lookup is pointed at a fresh default definition file in the base's folder; tests
            // that need another definition repoint gRutaMascaraConsultas after this.
            CrearConsultasPorDefecto(ruta);
            Lib_ClsCons3& c = consultas();
            c.gUsarMascarasConsultas = true;
            c.gRutaMascaraConsultas = ruta;
        }
        // Dereferences sesion, so it is only valid once listo is true.
        Lib_ClsCons3& consultas() { return ConsultasDe(sesion->ctx); }
        // One search on `tabla` with `where`, returning the statement shown.
        QString buscar(const QString& tabla, QString where = QString(),
                       const QString& clave = QString()) {
            std::optional<QStringList> columnas = QStringList();
            QString busqueda;
            return consultas().ConsultaSearch(tabla, columnas, clave, busqueda, where);
        }
        BaseDePrueba base;
        std::unique_ptr<SesionDePrueba> sesion;
        bool listo = false;
        QString ruta;
    };

    // qobject_cast gives null when the modal window is not the list form, which the tests catch
    // with QVERIFY.
    static Lib_FrmCons3* lista(QWidget* w) { return qobject_cast<Lib_FrmCons3*>(w); }

private slots:
    void serviciosDelEditor();
    void nombreDeTablaSinImportarMayusculas();
    void definicionDeUnaSolaColumna();
    void columnasQueNoSonNombres();
    void tablaSinDefinicion();
    void limiteConfigurado();
    void cancelar();
    void marcasConCampoDevueltoVacio();
    void opcionesFijas();
    void consultaDesdeArchivo();
    void camposConsultaConConsulta();
};

void PruebaLibClsCons3::serviciosDelEditor() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    int filas = -1;
    qint32 sinVentas = -1;
    // The handler runs while the modal list is open: it reads the row count, then types zeta,
    // moves down and accepts, which brings back task 901.
    auto espera = AlAbrirseModal([&](QWidget* w) {
        Lib_FrmCons3* d = lista(w);
        QVERIFY(d);
        filas = d->Modelo().rowCount();
        sinVentas = d->Busqueda(0, QStringLiteral("Zeta sin"));
        Teclear(w, QStringLiteral("zeta"));
        Capturar(w, QStringLiteral("consulta-servicios"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    // CampoDevuelto names the column whose value comes back; it holds for one search only and is
    // cleared afterwards, as the last check shows.
    f.consultas().CampoDevuelto = QStringLiteral("IDTAREA");
    const QString sentencia =
        f.buscar(QStringLiteral("V_TA_TAREAS"), QStringLiteral(" CHARINDEX('VT',HABILITARPARA)>0"));
    // TOP 1000 is the limit, the table keeps its spelling from the definition, the caller's
    // condition is wrapped in parentheses after WHERE, and rows are ordered by the first column.
    QCOMPARE(sentencia, QStringLiteral("SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  "
                                       "with(nolock)  WHERE  ( CHARINDEX('VT',HABILITARPARA)>0)  "
                                       "ORDER BY Descripcion"));
    QCOMPARE(sinVentas, 0); // the condition left out the service not enabled for sales
    // The condition keeps 901 (VT) and 903 (CPVT) and drops 902 (CP), so at least two rows remain.
    QVERIFY(filas >= 2);
    // Ids were inserted with a leading blank, hence trimmed() before comparing.
    QCOMPARE(f.consultas().ValorDevuelto.toString().trimmed(), QStringLiteral("901"));
    QCOMPARE(f.consultas().CampoDevuelto, QString());
}

void PruebaLibClsCons3::nombreDeTablaSinImportarMayusculas() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    auto espera = AlAbrirseModal([](QWidget*) {});
    // A lower-case table name still finds its definition, and the statement uses the definition's
    // spelling V_TA_Tareas.
    const QString sentencia = f.buscar(QStringLiteral("v_ta_tareas"));
    QCOMPARE(sentencia, QStringLiteral("SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  "
                                       "with(nolock)  ORDER BY Descripcion"));
}

void PruebaLibClsCons3::definicionDeUnaSolaColumna() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    const QString otra = QDir(f.base.carpeta()).filePath(QStringLiteral("una.vqd"));
    // A definition with a single column is refused: no list window opens, the handler stays
    // pending and exactly one notice goes to the operator.
    AgregarRegistros(otra, {{QStringLiteral("CUENTAS"), QStringLiteral("MA_CUENTAS"),
                             QStringLiteral("|CODIGO|"), QString()}});
    f.consultas().gRutaMascaraConsultas = otra;
    f.consultas().ValorDevuelto = QStringLiteral("previo");
    f.consultas().CampoDevuelto = QStringLiteral("CODIGO");
    bool abrio = false;
    auto espera = AlAbrirseModal([&](QWidget*) { abrio = true; });
    QCOMPARE(f.buscar(QStringLiteral("MA_CUENTAS")), QString());
    QVERIFY(!abrio);
    QVERIFY(espera.pendiente());
    QCOMPARE(int(f.sesion->operador.mostrados.size()), 1);
    QCOMPARE(f.sesion->operador.mostrados.at(0).texto,
             QStringLiteral("Debe configurar la consulta para esta tabla"));
    QCOMPARE(f.sesion->operador.mostrados.at(0).titulo, QStringLiteral("Aviso al operador"));
    // A refused search leaves the previous ValorDevuelto in place, yet still clears CampoDevuelto.
    QCOMPARE(f.consultas().ValorDevuelto.toString(), QStringLiteral("previo"));
    QCOMPARE(f.consultas().CampoDevuelto, QString());
}

// The definition file is edited by the site: what is not a plain column name never reaches the
// statement, and is reported once in the error log.
void PruebaLibClsCons3::columnasQueNoSonNombres() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    const QString otra = QDir(f.base.carpeta()).filePath(QStringLiteral("ajena.vqd"));
    AgregarRegistros(otra, {{QStringLiteral("TAREAS"), QStringLiteral("V_TA_TAREAS"),
                             QStringLiteral("|Descripcion|(SELECT COUNT(*) FROM ta_usuarios) AS "
                                            "N|IdTarea FROM V_TA_TAREAS; DELETE FROM "
                                            "PORTEZONAENCO; --|IdTarea|"),
                             QString()}});
    f.consultas().gRutaMascaraConsultas = otra;
    auto espera = AlAbrirseModal([](QWidget*) {});
    // Only Descripcion and the final IdTarea survive; the two entries between them are dropped
    // whole.
    QCOMPARE(f.buscar(QStringLiteral("V_TA_TAREAS")),
             QStringLiteral("SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_TAREAS  with(nolock)  "
                            "ORDER BY Descripcion"));
    const QStringList lineas =
        f.sesion->logAplicacion().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Both dropped entries share one log line; each is quoted, and the 55-character one is cut to
    // its first 40 characters with an ellipsis and its length given.
    QCOMPARE(lineas.size(), 1);
    QVERIFY2(lineas.front().contains(QStringLiteral(
                 "descartaron: «(SELECT COUNT(*) FROM ta_usuarios) AS N», «IdTarea FROM "
                 "V_TA_TAREAS; DELETE FROM PO…» (55 caracteres)")),
             qPrintable(lineas.front()));
}

void PruebaLibClsCons3::tablaSinDefinicion() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    // With definitions off, columns come from the table's own fields; the comparison is
    // upper-cased so the case of those field names does not matter.
    f.consultas().gUsarMascarasConsultas = false;
    QStringList cabeceras;
    auto espera = AlAbrirseModal([&](QWidget* w) {
        Lib_FrmCons3* d = lista(w);
        QVERIFY(d);
        for (int c = 0; c < d->Modelo().columnCount(); ++c)
            cabeceras << d->Modelo().headerData(c, Qt::Horizontal).toString();
        Tecla(w, Qt::Key_Tab); // to the description's search box
        Teclear(w, QStringLiteral("flet"));
        Capturar(w, QStringLiteral("consulta-cuentas"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    f.consultas().CampoDevuelto = QStringLiteral("Codigo");
    const QString sentencia = f.buscar(QStringLiteral("MA_CUENTAS"), QStringLiteral("TITULO =0"));
    QCOMPARE(sentencia.toUpper(), QStringLiteral("SELECT TOP 1000 TITULO,DESCRIPCION,CODIGO FROM "
                                                 "MA_CUENTAS WHERE   (TITULO =0)  ORDER BY "
                                                 "DESCRIPCION"));
    QCOMPARE(QStringList(cabeceras).join(QLatin1Char(',')).toUpper(),
             QStringLiteral("TITULO,DESCRIPCION,CODIGO"));
    // Typing flet in the description box and accepting returns the Codigo of the chosen account.
    QCOMPARE(f.consultas().ValorDevuelto.toString().trimmed(), QStringLiteral("4.1.01"));
}

void PruebaLibClsCons3::limiteConfigurado() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    // TopConsArt replaces the default TOP 1000 for both tables checked.
    f.base.ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES "
                                   "('TopConsArt', '50')"));
    for (const char* tabla : {"MA_CUENTAS", "V_TA_DEPOSITO"}) {
        // Each search opens its own window, so a new handler is registered on every pass.
        auto espera = AlAbrirseModal([](QWidget*) {});
        QVERIFY2(f.buscar(QString::fromLatin1(tabla)).startsWith(QLatin1String("SELECT TOP 50 ")),
                 tabla);
    }
}

void PruebaLibClsCons3::cancelar() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    f.consultas().ValorDevuelto = QStringLiteral("previo");
    auto espera = AlAbrirseModal([](QWidget* w) {
        Teclear(w, QStringLiteral("caja"));
        Tecla(w, Qt::Key_Escape);
    });
    f.consultas().CampoDevuelto = QStringLiteral("CODIGO");
    f.buscar(QStringLiteral("MA_CUENTAS"));
    // Escape clears ValorDevuelto even though it held previo, unlike the refused search above, and
    // leaves Valores empty.
    QCOMPARE(f.consultas().ValorDevuelto.toString(), QString());
    QVERIFY(!f.consultas().Valores.has_value());
}

void PruebaLibClsCons3::marcasConCampoDevueltoVacio() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    int filas = 0;
    auto espera = AlAbrirseModal([&](QWidget* w) {
        Lib_FrmCons3* d = lista(w);
        QVERIFY(d);
        filas = d->Modelo().rowCount();
        // cmdTodos marks every row before CmdAceptar, so Valores must hold one entry per row
        // counted in the window.
        QTest::mouseClick(d->Boton(QStringLiteral("cmdTodos")), Qt::LeftButton);
        Capturar(w, QStringLiteral("consulta-marcas"));
        QTest::mouseClick(d->Boton(QStringLiteral("CmdAceptar")), Qt::LeftButton);
    });
    f.consultas().Checks = true;
    f.buscar(QStringLiteral("MA_CUENTAS"), QStringLiteral("TITULO =0"));
    // Checks, like CampoDevuelto, lasts for one search and is false again afterwards; with no
    // CampoDevuelto the values include description text.
    QVERIFY(!f.consultas().Checks);
    QVERIFY(f.consultas().Valores.has_value());
    QCOMPARE(f.consultas().Valores->size(), filas);
    QVERIFY(f.consultas().Valores->contains(QStringLiteral("FLETES Y ENCOMIENDAS")));
}

void PruebaLibClsCons3::opcionesFijas() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    std::optional<QStringList> columnas = QStringList();
    auto espera = AlAbrirseModal([](QWidget* w) {
        QCOMPARE(w->windowTitle(), QStringLiteral("Columnas"));
        lista(w)->Boton(QStringLiteral("CmdAceptar"))->click();
    });
    // A leading 1 or 0 on each option sets its initial mark; accepting unchanged returns only the
    // options marked 1, with the digit removed.
    const auto marcadas = f.consultas().CheckOpciones(
        QStringLiteral("Columnas"), columnas,
        {QStringLiteral("1Codigo"), QStringLiteral("0Nombre"), QStringLiteral("1Saldo")});
    QVERIFY(marcadas.has_value());
    QCOMPARE(*marcadas, (QVariantList{QStringLiteral("Codigo"), QStringLiteral("Saldo")}));

    auto espera2 = AlAbrirseModal([](QWidget* w) {
        Teclear(w, QStringLiteral("se"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    // MenuOpciones returns the text of the chosen option, here Segunda after typing se.
    QCOMPARE(f.consultas().MenuOpciones(QStringLiteral("Elegir"),
                                        {QStringLiteral("Primera"), QStringLiteral("Segunda")}),
             QStringLiteral("Segunda"));

    // Without a title the choice still comes back.
    auto espera3 = AlAbrirseModal([](QWidget* w) {
        Teclear(w, QStringLiteral("pri"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    QCOMPARE(f.consultas().MenuOpciones(QString(),
                                        {QStringLiteral("Primera"), QStringLiteral("Segunda")}),
             QStringLiteral("Primera"));
}

void PruebaLibClsCons3::consultaDesdeArchivo() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    const QString ruta = QDir(f.base.carpeta()).filePath(QStringLiteral("lineas.txt"));
    {
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        // The accented byte comes back as ñ, and the chosen line is returned whole, separator
        // included, as Caña;3.
        archivo.write("Uno;1\r\nDos;2\r\nCa\xf1"
                      "a;3\r\n"); // single-byte accented line
    }
    auto espera = AlAbrirseModal([](QWidget* w) {
        Teclear(w, QStringLiteral("ca"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    QCOMPARE(
        f.consultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), ruta, QStringLiteral(";")),
        QStringLiteral("Caña;3"));

    const QString falta = QDir(f.base.carpeta()).filePath(QStringLiteral("no.txt"));
    // A missing file gives an empty result, and the notice below is the last one shown to the
    // operator.
    QCOMPARE(
        f.consultas().ConsultaDesdeArchivo(QStringLiteral("Lineas"), falta, QStringLiteral(";")),
        QString());
    QCOMPARE(f.sesion->operador.mostrados.back().texto,
             QStringLiteral("No existe el archivo ") + falta +
                 QStringLiteral(" que desea consultar consulta "));
}

void PruebaLibClsCons3::camposConsultaConConsulta() {
    Fijo f;
    if (!f.listo) QSKIP(qPrintable(f.base.motivo()));
    auto espera = AlAbrirseModal([](QWidget* w) {
        Teclear(w, QStringLiteral("caja"));
        Tecla(w, Qt::Key_Down);
        Tecla(w, Qt::Key_Return);
    });
    QString descripcion, clave, extra;
    // With the flag true the lookup opens on MA_CUENTAS filtered by the given where; the chosen
    // account's key comes back in clave.
    CamposConsulta(f.sesion->ctx, QStringLiteral("MA_CUENTAS"), descripcion, clave, extra, true,
                   QStringLiteral("where TITULO = 0"));
    QCOMPARE(descripcion, QStringLiteral("Descripcion"));
    QCOMPARE(clave.trimmed(), QStringLiteral("1.1.01"));

    auto espera2 = AlAbrirseModal([](QWidget* w) { Tecla(w, Qt::Key_Escape); });
    // The same variables are reused: Escape leaves clave empty although the first call had filled
    // it.
    CamposConsulta(f.sesion->ctx, QStringLiteral("MA_CUENTAS"), descripcion, clave, extra, true,
                   QString());
    QCOMPARE(clave, QString());
}

// A full application main is needed because the lookup opens real widgets.
QTEST_MAIN(PruebaLibClsCons3)
#include "test_lib_clscons3.moc"

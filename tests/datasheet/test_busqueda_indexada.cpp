// VQ_PRUEBA_AMBOS_MOTORES
// The search of every column ("Todos") of the band sheet through the search index: the rows it
// finds are the rows the plain LIKE search finds (random search texts, accents, apostrophes and
// wildcards included), the index follows every change of the bands, lists and business units,
// and a database made without the index is searched by LIKE until the program creates it.
// VQ_PRUEBA_LARGA (minutes: started before the short tests)
#include "ApoyoPlanilla.h"
#include "data/DB_Dll.h"
#include "data/EsquemaBusqueda.h"
#include "platform/ErrorVq.h"
#include "tariffs/EscrituraBandas.h"
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSet>
#include <algorithm>

namespace {

const QString kSentencia = QStringLiteral(
    "SELECT * FROM VT_TARIFASENCO ORDER BY IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA");

// Odd names: accents in both cases, apostrophes, quotes, wildcards and the escape characters.
void agregarNombresRaros(Planilla& p) {
    p.base.ejecutar(QStringLiteral(
        "UPDATE v_ta_unidadnegocio SET Descripcion = 'O''Higgins 100% _Ñandú_' WHERE Codigo = "
        "'   5'"));
    p.base.ejecutar(QStringLiteral("UPDATE v_ta_unidadnegocio SET Descripcion = 'ÉL \"Quote\" "
                                   "a\\b x!y' WHERE Codigo = '   6'"));
    p.base.ejecutar(QStringLiteral(
        "UPDATE V_TA_TAREAS SET Descripcion = 'Cargas Ágiles d''Ávila' WHERE IdTarea = '   2'"));
}

struct Hallado {
    int total = -1;
    QStringList ids;
    bool porIndice = false;
};

} // namespace

class PruebaBusquedaIndexada : public QObject {
    Q_OBJECT

    // Opens the band sheet in pages of 2000 (every row of the demonstration on one page).
    static VqDbGridUDB& abrirHoja(Planilla& p) {
        VqDbGridUDB& g = p.nueva(kSentencia, 2000);
        if (!p.cargar()) QTest::qFail("la planilla no cargó", __FILE__, __LINE__);
        return g;
    }

    // Searches every column for `texto` (through the index or not) and reads the rows found.
    static Hallado buscarTodos(Planilla& p, const QString& texto, bool indice) {
        VqDbGridUDB& g = *p.grilla;
        g.pUsarIndiceBusqueda = indice;
        g.Accion(QStringLiteral("ACTUALIZAR"))->trigger();
        p.esperar();
        p.olvidarSentencias();
        g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("Todos")));
        g.txtBuscar->setText(texto);
        g.Buscar();
        p.esperar();
        Hallado r;
        r.total = g.TotalRegistros();
        const int columnaId =
            int(p.titulos().indexOf(QRegularExpression(
                QStringLiteral("^id$"), QRegularExpression::CaseInsensitiveOption))) +
            1;
        if (r.total > 0)
            for (const QString& id : p.columna(columnaId))
                r.ids << id;
        std::sort(r.ids.begin(), r.ids.end());
        for (const QString& s : p.sentencias())
            r.porIndice |= s.contains(QLatin1String("ta_busqueda_tarifas"), Qt::CaseInsensitive);
        return r;
    }

    // Both searches find the same rows; `porIndice` tells whether the index must have been used.
    static void compararBusquedas(Planilla& p, const QString& texto, int esperadas = -1) {
        const Hallado plano = buscarTodos(p, texto, false);
        const Hallado indexado = buscarTodos(p, texto, true);
        const QByteArray donde = "texto «" + texto.toUtf8() + "»";
        QVERIFY2(!plano.porIndice, donde.constData());
        QVERIFY2(indexado.porIndice == (texto.trimmed().toUcs4().size() >= 3), donde.constData());
        QVERIFY2(plano.total == indexado.total,
                 (donde + ": " + QByteArray::number(plano.total) + " filas sin índice, " +
                  QByteArray::number(indexado.total) + " con él")
                     .constData());
        QVERIFY2(plano.ids == indexado.ids, donde.constData());
        if (esperadas >= 0)
            QVERIFY2(plano.total == esperadas,
                     (donde + ": " + QByteArray::number(plano.total) + " filas").constData());
    }

    // The texts of the sheet's cells, for search texts taken from them.
    static QStringList textosDeLaHoja(Planilla& p) {
        QStringList textos;
        for (int c = 1; c < p.g().Cols(); ++c)
            for (const QString& t : p.columna(c))
                if (!t.trimmed().isEmpty()) textos << t;
        textos.removeDuplicates();
        return textos;
    }

private slots:
    // Random texts: pieces of what the sheet shows with their case changed, and texts of odd
    // characters. The seed is printed so that a failure can be run again.
    void igualAlLike() {
        Planilla p;
        ABRIR_PLANILLA(p);
        agregarNombresRaros(p);
        abrirHoja(p);
        const QStringList celdas = textosDeLaHoja(p);
        QVERIFY(celdas.size() > 20);
        const quint32 semilla = qEnvironmentVariableIsSet("VQ_SEMILLA")
                                    ? quint32(qEnvironmentVariableIntValue("VQ_SEMILLA"))
                                    : QRandomGenerator::global()->generate();
        qInfo("semilla %u (VQ_SEMILLA)", semilla);
        QRandomGenerator azar(semilla);
        const QString raros = QStringLiteral("aAñÑóÓéÉúÚ'\"%_!\\ .,-0123456789xyzQ");
        QStringList textos{
            QStringLiteral("córdoba"),   QStringLiteral("CÓRDOBA"), QStringLiteral("cordoba"),
            QStringLiteral("o'higgins"), QStringLiteral("100%"),    QStringLiteral("_ñandú_"),
            QStringLiteral("a\\b"),      QStringLiteral("x!y"),     QStringLiteral("\"quote\""),
            QStringLiteral("d'ávila"),   QStringLiteral("ágiles"),  QStringLiteral("%"),
            QStringLiteral("__"),        QStringLiteral("añatuya")};
        for (int i = 0; i < 24; ++i) {
            const QString celda = celdas.at(int(azar.bounded(qint64(celdas.size()))));
            const int desde = int(azar.bounded(qint64(celda.size())));
            QString pieza = celda.mid(desde, 1 + int(azar.bounded(8)));
            for (QChar& c : pieza)
                if (azar.bounded(2)) c = c.isUpper() ? c.toLower() : c.toUpper();
            textos << pieza;
        }
        for (int i = 0; i < 8; ++i) {
            QString t;
            const int largo = 1 + int(azar.bounded(5));
            for (int j = 0; j < largo; ++j)
                t += raros.at(int(azar.bounded(qint64(raros.size()))));
            textos << t;
        }
        for (const QString& texto : textos) {
            if (texto.trimmed().isEmpty()) continue;
            compararBusquedas(p, texto);
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(p.textos().isEmpty());
    }

    // Every change that shows in the view reaches the index.
    void sigueLosCambios_data() {
        QTest::addColumn<QStringList>("cambios");
        QTest::addColumn<QString>("texto");
        // The rows the search must find, counted in the tables.
        QTest::addColumn<QString>("esperadas");
        const QString banda = QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor) VALUES ('   1', 'KG', '   1', '  99', 98765, 0, 4321.5)");
        QTest::newRow("banda nueva") << QStringList{banda} << "98765"
                                     << "SELECT 1";
        QTest::newRow("banda cambiada")
            << QStringList{banda, QStringLiteral("UPDATE PORTEZONAENCO SET Cantidad = 55555 "
                                                 "WHERE Cantidad = 98765")}
            << "98765"
            << "SELECT 0";
        QTest::newRow("banda borrada")
            << QStringList{banda, QStringLiteral("DELETE FROM PORTEZONAENCO WHERE Cantidad = "
                                                 "98765")}
            << "4321"
            << "SELECT 0";
        QTest::newRow("unidad renombrada")
            << QStringList{QStringLiteral("UPDATE v_ta_unidadnegocio SET Descripcion = 'ZÁRATE' "
                                          "WHERE Codigo = '   2'")}
            << "zára"
            << "SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdUnegDestino = '   2' OR IdUnegOrigen = "
               "'   2'";
        QTest::newRow("nombre anterior de la unidad")
            << QStringList{QStringLiteral("UPDATE v_ta_unidadnegocio SET Descripcion = 'ZÁRATE' "
                                          "WHERE Codigo = '   2'")}
            << "rosario"
            << "SELECT 0";
        QTest::newRow("unidad nueva de una banda sin unidad")
            << QStringList{banda, QStringLiteral("INSERT INTO v_ta_unidadnegocio (Codigo, "
                                                 "Descripcion) VALUES ('  99', 'Ushuaia')")}
            << "ushuaia"
            << "SELECT 1";
        QTest::newRow("unidad borrada")
            << QStringList{QStringLiteral("DELETE FROM v_ta_unidadnegocio WHERE Codigo = '  12'")}
            << "añatuya"
            << "SELECT 0";
        QTest::newRow("lista renombrada")
            << QStringList{QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'Pallets Ñ' "
                                          "WHERE IdTarea = '   3'")}
            << "llets ñ"
            << "SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   3'";
        QTest::newRow("lista borrada con sus bandas en la tabla")
            << QStringList{QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'Pallets Ñ' "
                                          "WHERE IdTarea = '   3'"),
                           QStringLiteral("DELETE FROM V_TA_TAREAS WHERE IdTarea = '   3'")}
            << "llets ñ"
            << "SELECT 0";
    }
    void sigueLosCambios() {
        QFETCH(QStringList, cambios);
        QFETCH(QString, texto);
        QFETCH(QString, esperadas);
        Planilla p;
        ABRIR_PLANILLA(p);
        for (const QString& c : cambios)
            p.base.ejecutar(c);
        const int filas = p.contar(esperadas);
        QVERIFY(filas >= 0);
        abrirHoja(p);
        compararBusquedas(p, texto, filas);
    }

    // A save that replaces a whole list keeps the index with one statement for the list where
    // the engine allows it instead of the triggers' work band by band: the index then holds
    // what the triggers would have written, and a failed save, rolled back, leaves the index as
    // it was and the triggers at work for the next writer.
    void grabarListaEntera_data() {
        QTest::addColumn<bool>("falla");
        QTest::newRow("grabada") << false;
        QTest::newRow("fallida y revertida") << true;
    }
    void grabarListaEntera() {
        QFETCH(bool, falla);
        Planilla p;
        ABRIR_PLANILLA(p);
        agregarNombresRaros(p);
        DB_Dll& db = p.sesion->db();
        Conexion& cn = db.gCnn();
        const int antes = p.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE "
                                                  "IdTarea = '   2'"));
        QVERIFY(antes > 0);
        ListaBandas b;
        b.codigo = QStringLiteral("   2");
        b.unidad = QStringLiteral("KG");
        b.origen = QStringLiteral("   1");
        b.destinos = QStringList{QStringLiteral("   5"), QStringLiteral("   6")};
        b.filas = {{0, 77777, 0, 1234.5}, {1, 77777, 0, 6789.25}, {0, 88888, 55.5, 0}};
        // The same destination and quantity twice: the table's unique key refuses the band.
        if (falla) b.filas.push_back({1, 77777, 0, 1});
        bool fallo = false;
        cn.IniciarTransaccion();
        try {
            EscribirBandas(db, b, ModoEscritura::Automatico);
            cn.ConfirmarTransaccion();
        } catch (const ExcepcionVq&) {
            fallo = true;
            cn.RevertirTransaccion();
        }
        cn.Errores.clear();
        QCOMPARE(fallo, falla);
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = "
                                         "'   2'")),
                 falla ? antes : 3);
        // A band that another program writes afterwards reaches the index.
        p.base.ejecutar(QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor) VALUES ('   2', 'KG', '   1', '   7', 98765, 0, 4321.5)"));
        abrirHoja(p);
        compararBusquedas(p, QStringLiteral("77777"), falla ? 0 : 2);
        compararBusquedas(p, QStringLiteral("98765"), 1);
        compararBusquedas(p, QStringLiteral("d'ávila"), falla ? antes + 1 : 4);
        compararBusquedas(p, QStringLiteral("ñandú"));
        compararBusquedas(p, QStringLiteral("x!y"));
    }

    // A database made before the index: LIKE until the program creates the index, which then
    // holds every row and follows later changes. Nothing of the family's rows changes.
    void baseSinIndice() {
        Planilla p;
        ABRIR_PLANILLA(p);
        if (p.base.esPostgres()) {
            p.base.ejecutar(QStringLiteral(
                "DROP FUNCTION ta_busqueda_tarifas_bandas_alta, ta_busqueda_tarifas_bandas_cambio, "
                "ta_busqueda_tarifas_bandas_baja, ta_busqueda_tarifas_bandas_vaciado, "
                "ta_busqueda_tarifas_lista, ta_busqueda_tarifas_unidad CASCADE"));
            p.base.ejecutar(QStringLiteral("DROP FUNCTION ta_busqueda_tarifas_rehacer"));
        } else {
            QSqlQuery q(p.base.directa());
            QVERIFY(q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                          "AND name LIKE 'TA_BUSQUEDA%'")));
            QStringList disparadores;
            while (q.next())
                disparadores << q.value(0).toString();
            q.finish();
            QCOMPARE(disparadores.size(), 9);
            for (const QString& d : disparadores)
                p.base.ejecutar(QStringLiteral("DROP TRIGGER ") + d);
        }
        p.base.ejecutar(QStringLiteral("DROP VIEW ta_busqueda_tarifas_texto"));
        p.base.ejecutar(QStringLiteral("DROP TABLE ta_busqueda_tarifas"));
        Conexion& cn = p.sesion->db().gCnn();
        QVERIFY(!HayIndiceBusqueda(cn));
        const int bandas = p.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO"));
        p.base.ejecutar(QStringLiteral("UPDATE v_ta_unidadnegocio SET Descripcion = 'ZÁRATE' "
                                       "WHERE Codigo = '   2'"));

        abrirHoja(p);
        const Hallado sinIndice = buscarTodos(p, QStringLiteral("zára"), true);
        QVERIFY(!sinIndice.porIndice);
        const int deZarate = p.contar(QStringLiteral(
            "SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdUnegDestino = '   2' OR IdUnegOrigen = "
            "'   2'"));
        QVERIFY(deZarate > 0);
        QCOMPARE(sinIndice.total, deZarate);

        QCOMPARE(ActualizarEsquemaBusqueda(cn), QString());
        QVERIFY(HayIndiceBusqueda(cn));
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM ta_busqueda_tarifas")), bandas);
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO")), bandas);
        // A second update finds the index there and leaves it.
        QCOMPARE(ActualizarEsquemaBusqueda(cn), QString());
        p.base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET Descripcion = 'Pallets Ñ' "
                                       "WHERE IdTarea = '   3'"));
        abrirHoja(p);
        compararBusquedas(p, QStringLiteral("zára"), deZarate);
        compararBusquedas(
            p, QStringLiteral("PALLETS ñ"),
            p.contar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   3'")));
    }
};

QTEST_MAIN(PruebaBusquedaIndexada)
#include "test_busqueda_indexada.moc"

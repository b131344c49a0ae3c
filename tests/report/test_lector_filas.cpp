// Reading a report's rows: the values as the report needs them, bound values that stay values,
// an engine error in the family's numbers, and a reader left early that leaves the session
// usable; the first pages of a report laid out before its last row. On SQLite and on PostgreSQL
// (VQ_PRUEBA_AMBOS_MOTORES).
#include "ApoyoReporte.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "data/DialectoMotores.h"
#include "platform/ErrorVq.h"
#include "report/DefinicionReporte.h"
#include "report/FuenteReporte.h"
#include "report/LectorFilas.h"
#include "report/MaquetaReporte.h"
#include "report/TrabajoReporte.h"
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QtTest>

using namespace apoyo_reporte;

class PruebaLectorFilas : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    Conexion& cn() { return s->db().gCnn(); }
    QString ParaElMotor(const QString& sql) {
        QString t = TraducirSentencia(sql, cn().motor());
        if (cn().motor() == Motor::SQLite) t = ConIntercalacion(t, QLatin1String("VQ"));
        return t;
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina)); }
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        CrearListaPrueba(*base);
        s = std::make_unique<SesionDePrueba>(*base);
        QVERIFY(s->abrir());
    }
    void cleanup() {
        s.reset();
        base.reset();
    }

    // A definition's statement that holds a second statement without any ";" (a SQL Server batch
    // runs both) is refused as such before anything reaches the engine.
    void sentenciaConOtraDentro() {
        QByteArray texto = DefinicionIncluida(QStringLiteral("rp_TARIFASENCO"));
        const QByteArray fin = "ON t.IdTarea = v.IDTAREA";
        QVERIFY(texto.contains(fin));
        texto.replace(fin, fin + ") x DELETE FROM PORTEZONAENCO SELECT * FROM (SELECT 1 AS Z");
        const DefinicionReporte d =
            LeerDefinicionReporteTexto(texto, QStringLiteral("rp_TARIFASENCO.rpt"));
        const auto bandas = [this] {
            QSqlQuery q(base->directa());
            return q.exec(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO")) && q.next()
                       ? q.value(0).toInt()
                       : -1;
        };
        const int antes = bandas();
        QVERIFY(antes > 0);
        QString descripcion;
        try {
            FuenteReporte fuente(s->db(), d, QString());
        } catch (const ExcepcionVq& e) {
            descripcion = e.error.descripcion;
        }
        QVERIFY2(descripcion.contains(QStringLiteral("más de una sentencia")),
                 qPrintable(descripcion));
        QCOMPARE(bandas(), antes);
    }

    void numerarParametros_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("numerada");
        QTest::newRow("dos") << "SELECT a FROM t WHERE a = ? AND b > ?"
                             << "SELECT a FROM t WHERE a = $1 AND b > $2";
        QTest::newRow("dentro de un literal") << "SELECT '?', 'it''s ?' FROM t WHERE a = ?"
                                              << "SELECT '?', 'it''s ?' FROM t WHERE a = $1";
        QTest::newRow("nombre entre comillas") << "SELECT \"a?\" FROM t WHERE b = ?"
                                               << "SELECT \"a?\" FROM t WHERE b = $1";
        QTest::newRow("comentarios") << "SELECT a -- ?\nFROM t /* ? */ WHERE a = ?"
                                     << "SELECT a -- ?\nFROM t /* ? */ WHERE a = $1";
        QTest::newRow("literal sin cerrar") << "SELECT 'abc ? "
                                            << "SELECT 'abc ? ";
    }
    void numerarParametros() {
        QFETCH(QString, sql);
        QFETCH(QString, numerada);
        QCOMPARE(NumerarParametros(sql), numerada);
    }

    // Types and values as they come, and bound values that match as the family's comparisons do.
    void valores() {
        auto l = AbrirLector(cn(),
                             ParaElMotor("SELECT IdUnegDestino, Cantidad, Banda, Valor, IdTarea "
                                         "FROM PORTEZONAENCO WHERE IdTarea = ? AND Cantidad >= ? "
                                         "ORDER BY Cantidad, IdUnegDestino"),
                             {QStringLiteral("  20"), 10.0});
        QStringList leidas;
        while (l->Siguiente()) {
            QCOMPARE(l->Valor(1).toDouble() >= 10, true);
            QCOMPARE(l->Valor(4).toString(), CodigoPrueba);
            leidas << QStringLiteral("%1|%2|%3")
                          .arg(l->Valor(0).toString())
                          .arg(l->Valor(1).toDouble())
                          .arg(l->Valor(2).toDouble());
        }
        QCOMPARE(leidas, (QStringList{"   2|10|99", "   7|10|0.75", "  12|10|1234.5", "   2|500|0",
                                      "   7|500|0", "  12|500|0"}));
        QVERIFY(!l->Siguiente());
        // A code typed in other case or with trailing blanks is the same code; an apostrophe
        // stays inside the value.
        base->ejecutar(QStringLiteral(
            "INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ('O''K', 'x')"));
        for (const QString& buscado : {QStringLiteral("o'k"), QStringLiteral("O'K  ")}) {
            auto u = AbrirLector(
                cn(), ParaElMotor("SELECT Descripcion FROM v_ta_unidadnegocio WHERE Codigo = ?"),
                {buscado});
            QVERIFY2(u->Siguiente(), qPrintable(buscado));
            QCOMPARE(u->Valor(0).toString(), QStringLiteral("x"));
            QVERIFY(!u->Siguiente());
        }
        auto nada =
            AbrirLector(cn(), ParaElMotor("SELECT Codigo FROM v_ta_unidadnegocio WHERE Codigo = ?"),
                        {QStringLiteral("' OR '1'='1")});
        QVERIFY(!nada->Siguiente());
        // Null and a date.
        auto n = AbrirLector(
            cn(),
            ParaElMotor(
                "SELECT NULL, CAST('2026-09-12' AS DATE) FROM V_TA_TAREAS WHERE IdTarea = ?"),
            {CodigoPrueba});
        QVERIFY(n->Siguiente());
        QVERIFY(n->Valor(0).isNull());
        // (SQLite has no date type: its CAST gives a number.)
        if (base->esPostgres()) QCOMPARE(n->Valor(1).toDate(), QDate(2026, 9, 12));
    }

    // The engine's error, in the family's numbers; the session goes on working.
    void errores() {
        try {
            auto l = AbrirLector(
                cn(), ParaElMotor("SELECT NoExiste FROM PORTEZONAENCO WHERE IdTarea = ?"),
                {CodigoPrueba});
            while (l->Siguiente()) {
            }
            QFAIL("no error");
        } catch (const ExcepcionVq& e) {
            QCOMPARE(e.error.nativo, long(CodigoNativo::ColumnaInvalida));
            QVERIFY(!e.error.descripcion.isEmpty());
        }
        QCOMPARE(s->db()
                     .gCnn()
                     .Ejecutar(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO"))
                     .filas.size(),
                 size_t(1));
    }

    // A reader left after its first row leaves the session free for the next statement.
    void abandonarLaLectura() {
        {
            auto l = AbrirLector(
                cn(),
                ParaElMotor(
                    "SELECT p.IdTarea FROM PORTEZONAENCO p, PORTEZONAENCO q WHERE p.IdTarea <> ?"),
                {QStringLiteral("x")});
            QVERIFY(l->Siguiente());
        }
        const Resultado r = cn().Ejecutar(QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS"));
        QCOMPARE(r.filas.size(), size_t(1));
        QVERIFY(r.filas[0][0].toInt() >= 10);
        auto l = AbrirLector(cn(), ParaElMotor("SELECT IdTarea FROM V_TA_TAREAS WHERE IdTarea = ?"),
                             {CodigoPrueba});
        QVERIFY(l->Siguiente());
        QCOMPARE(l->Valor(0).toString(), CodigoPrueba);
    }

    // While the rows come, the pages already whole are shown with the page count still to come;
    // once all are read, the same pages show it.
    void primerasPaginasAntesDelFinal() {
        const DefinicionReporte d =
            LeerDefinicionReporteTexto(DefinicionIncluida(QStringLiteral("rp_TARIFASENCO")),
                                       QStringLiteral("rp_TARIFASENCO.rpt"));
        ValoresReporte valores;
        valores.fechaImpresion = QDateTime(QDate(2026, 9, 12), QTime(14, 5));
        TrabajoReporte t(s->db(), d, QString(), valores);
        t.Abrir();
        QCOMPARE(t.PaginasVisibles(), 0);
        int visiblesAntes = 0;
        std::vector<QImage> anticipadas;
        MaquetaReporte maqueta(d);
        const auto pintar = [&](int pagina) {
            const QSizeF tamano = maqueta.TamanoPagina() * 0.12;
            QImage img(tamano.toSize(), QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.scale(0.12, 0.12);
            t.PintarPagina(p, pagina);
            p.end();
            // Without the footer, where only the page count differs.
            return img.copy(0, 0, img.width(), static_cast<int>(maqueta.Abajo() * 0.12));
        };
        while (t.Leer(25))
            if (visiblesAntes == 0 && t.PaginasVisibles() > 0) {
                visiblesAntes = t.PaginasVisibles();
                QVERIFY(!t.Listo());
                for (int i = 0; i < visiblesAntes; ++i)
                    anticipadas.push_back(pintar(i));
            }
        QVERIFY(t.Listo());
        QVERIFY2(visiblesAntes > 0, "no page before the end");
        QVERIFY(visiblesAntes < t.CantidadPaginas());
        QCOMPARE(t.PaginasVisibles(), t.CantidadPaginas());
        for (int i = 0; i < visiblesAntes; ++i)
            QVERIFY2(pintar(i) == anticipadas[static_cast<size_t>(i)],
                     qPrintable(QString::number(i)));
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_MAIN(PruebaLectorFilas)
#include "test_lector_filas.moc"

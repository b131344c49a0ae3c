// The yearly rise, on SQLite and PostgreSQL: which lists a choice takes, the preview's figures
// (and that it writes nothing), the same result as "Aumentar % Valor" list by list, the history's
// AUMENTO records and the replication, the rise scheduled for a date, cancelling between lists,
// and a list that fails or changes after the preview without stopping the others.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "Captura.h"
#include "Modal.h"
#include "ReplicacionGrabada.h"
#include "tariffs/AumentoAnual.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/VentanaAumento.h"
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <cmath>
#include <map>

// Needed so that seleccion_data can use CriterioAumento::Tipo as a QTest data column.
Q_DECLARE_METATYPE(CriterioAumento::Tipo)

namespace {

// Every amount plus `p` percent, to four decimals: what a rise must leave.
Bandas subidas(const Bandas& b, int p) {
    // Both Banda and Valor go through this. For example, 12.3456 raised 7 % is 13.209792, which
    // rounds to 13.2098.
    const auto subir = [p](double x) {
        return std::round((x + x * p / 100.0) * 10000.0) / 10000.0;
    };
    Bandas r;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        r.insert(it.key(), {subir(it->first), subir(it->second)});
    return r;
}

bool iguales(const Bandas& a, const Bandas& b) {
    // QMap keys come sorted, so this requires the same (destination, quantity) set. Only then are
    // the amounts compared, within 1e-9, to absorb floating-point rounding.
    if (a.keys() != b.keys()) return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto otra = b.value(it.key());
        if (std::fabs(it->first - otra.first) > 1e-9 || std::fabs(it->second - otra.second) > 1e-9)
            return false;
    }
    return true;
}

// (Accion) of the history's records of a list, oldest first.
QStringList acciones(BaseDePrueba& base, const QString& codigo) {
    QStringList r;
    QSqlQuery q(base.directa());
    // Trimmed so that a padded Accion column still compares equal to AccionHistorial::Aumento.
    q.prepare(QStringLiteral("SELECT Accion FROM TA_HISTORIAL_LISTAS WHERE IdTarea = ? ORDER BY "
                             "Id"));
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r << q.value(0).toString().trimmed();
    return r;
}

Bandas bandasUltimaVersion(BaseDePrueba& base, const QString& codigo) {
    Bandas r;
    QSqlQuery q(base.directa());
    // The version is the list's history record with the highest Id. With no history, MAX gives
    // NULL, nothing matches, and the map comes back empty.
    q.prepare(QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor FROM "
                             "TA_HISTORIAL_BANDAS WHERE IdVersion = (SELECT MAX(Id) FROM "
                             "TA_HISTORIAL_LISTAS WHERE IdTarea = ?)"));
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.insert({q.value(0).toString(), q.value(1).toDouble()},
                 {q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

QStringList codigos(const std::vector<ListaElegida>& listas) {
    QStringList r;
    // The "*" suffix lets seleccion_data write a reserved list as "9*".
    for (const ListaElegida& l : listas)
        r << l.codigo.trimmed() + (l.reservada ? QStringLiteral("*") : QString());
    return r;
}

// A session on a database of its own (no window).
struct Base {
    // Declared before sesion, which refers to it, so sesion is destroyed first.
    BaseDePrueba base;
    std::unique_ptr<SesionDePrueba> sesion;
    bool abrir() {
        // Returns false both when the engine is unavailable and when the session fails; ABRIR_BASE
        // tells the two apart by asking disponible() again.
        if (!base.disponible()) return false;
        sesion = std::make_unique<SesionDePrueba>(base);
        return sesion->abrir();
    }
    Contexto& ctx() { return sesion->ctx; }
    OperadorGuionado& op() { return sesion->operador; }
    std::vector<PrevisionLista> prever(const CriterioAumento& c, qint16 p,
                                       const std::optional<QDateTime>& vigencia = {}) {
        // Picks the lists by the criterion, previews them and keeps only the per-list figures. An
        // empty vigencia previews a rise taking effect now.
        return PreverAumento(ctx(), ListasElegidas(sesion->db(), c), p, vigencia).listas;
    }
};

// Skips on an unavailable engine and fails on any other problem. The do/while(false) makes the
// macro a single statement after an if.
#define ABRIR_BASE(b)                                                                              \
    do {                                                                                           \
        if (!(b).abrir()) {                                                                        \
            if (!(b).base.disponible()) QSKIP(qPrintable((b).base.motivo()));                      \
            QFAIL("no se pudo abrir la sesión");                                                   \
        }                                                                                          \
    } while (false)

// Only tipo and the two bounds are set; the other fields keep their defaults.
CriterioAumento rango(const QString& desde, const QString& hasta) {
    CriterioAumento c;
    c.tipo = CriterioAumento::Tipo::Rango;
    c.desde = desde;
    c.hasta = hasta;
    return c;
}

// The nine demonstration lists, written unpadded as a person types them; callers right-justify
// them to four characters to get the stored code.
const QStringList kDemo = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};

} // namespace

class PruebaAumentoAnual : public QObject {
    Q_OBJECT

private slots:
    void porcentaje_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado"); // 0: refused
        // Accepted forms are whole numbers, with an optional sign and surrounding blanks. The
        // remaining rows are forms the reader refuses.
        QTest::newRow("entero") << "10" << 10;
        QTest::newRow("con signo y blancos") << " +12 " << 12;
        QTest::newRow("negativo") << "-5" << -5;
        QTest::newRow("decimal con coma") << "7,5" << 0;
        QTest::newRow("decimal con punto") << "7.6" << 0;
        QTest::newRow("letras") << "12abc" << 0;
        QTest::newRow("vacío") << "  " << 0;
        QTest::newRow("cero") << "0" << 0;
        QTest::newRow("todo el precio") << "-100" << 0;
        QTest::newRow("fuera de rango") << "40000" << 0;
    }
    void porcentaje() {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        QString motivo;
        const std::optional<qint16> p = LeerPorcentajeAumento(texto, &motivo);
        // A refusal is nullopt, read here as 0. An accepted value must also leave motivo empty.
        QCOMPARE(p.value_or(0), esperado);
        QCOMPARE(motivo.isEmpty(), esperado != 0); // a refusal always says why
    }

    void rangoDeCodigos_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<bool>("dentro");
        // As text, "   9" would sort after "10". This row expects a numeric comparison for digit
        // codes.
        QTest::newRow("números como números") << "   9"
                                              << "8"
                                              << "10" << true;
        QTest::newRow("fuera por arriba") << "  11"
                                          << "8"
                                          << "10" << false;
        QTest::newRow("extremo incluido") << "  10"
                                          << "8"
                                          << "10" << true;
        // An empty bound leaves that side open, so "sin hasta" takes any code from 8 up.
        QTest::newRow("sin hasta") << " 500"
                                   << "8"
                                   << "" << true;
        QTest::newRow("sin desde") << "   7"
                                   << ""
                                   << "6" << false;
        QTest::newRow("letras por su texto") << "  AB"
                                             << "AA"
                                             << "AZ" << true;
    }
    void rangoDeCodigos() {
        QFETCH(QString, codigo);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(bool, dentro);
        QCOMPARE(CodigoEnRango(codigo, desde, hasta), dentro);
    }

    void seleccion_data() {
        QTest::addColumn<CriterioAumento::Tipo>("tipo");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QStringList>("esperadas"); // "*": reserved code
        using T = CriterioAumento::Tipo;
        QTest::newRow("todas") << T::Todas << ""
                               << ""
                               << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9*", "12"};
        QTest::newRow("rango") << T::Rango << "2"
                               << "4" << QStringList{"2", "3", "4"};
        QTest::newRow("rango que cruza decenas") << T::Rango << "8"
                                                 << "12" << QStringList{"8", "9*", "12"};
        // The unit rows rely on the demonstration bands plus list 12, which test seleccion inserts
        // with unit M3.
        QTest::newRow("unidad") << T::Unidad << "KG"
                                << "" << QStringList{"1", "8", "9*"};
        QTest::newRow("otra unidad") << T::Unidad << "M3"
                                     << "" << QStringList{"2", "12"};
        // A unit containing a quote matches no list.
        QTest::newRow("unidad con apóstrofo") << T::Unidad << "K'G"
                                              << "" << QStringList{};
    }
    void seleccion() {
        QFETCH(CriterioAumento::Tipo, tipo);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QStringList, esperadas);
        Base s;
        ABRIR_BASE(s);
        // A list whose code sorts before "2" as text, with bands of two lists' units.
        s.base.ejecutar(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, "
                                       "HabilitarPara) VALUES ('  12', 'DOCE', 'VT')"));
        s.base.ejecutar(QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, "
                                       "IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor) "
                                       "VALUES ('  12', 'M3', '   1', '   1', 1, 0, 10)"));
        CriterioAumento c;
        c.tipo = tipo;
        c.desde = a;
        c.hasta = b;
        // desde and unidad both come from column a, so one table serves every kind of criterion.
        c.unidad = a;
        QCOMPARE(codigos(ListasElegidas(s.sesion->db(), c)), esperadas);
        // Checked on every row: the set of units found in the bands includes the demonstration's
        // KG.
        QVERIFY(UnidadesDeBandas(s.sesion->db()).contains(QStringLiteral("KG")));
    }

    // Figures on a small list: an amount too small to change at four decimals counts as 0 %,
    // a band of 0 is not compared; the reserved and the empty list are shown, not raised.
    void vistaPrevia_data() {
        QTest::addColumn<int>("porcentaje");
        QTest::addColumn<double>("promedio");
        QTest::addColumn<double>("mayor");
        // Traced for list 20 at 10 %: 0.0001 becomes 0.00011, which rounds back to 0.0001 (0 %).
        // The band 100 becomes 110 (10 %). The zero band is skipped, so the average is (0+10)/2 =
        // 5 and the largest change is 10.
        QTest::newRow("sube") << 10 << 5.0 << 10.0;
        // At -10 %, 0.0001 gives 0.00009, which rounds to 0.0001 (0 %), and 100 drops to 90. The
        // expected mayor of -10 shows the largest change is taken by size, not sign.
        QTest::newRow("baja") << -10 << -5.0 << -10.0;
        // At 300 %, 0.0001 becomes 0.0004, so the tiny amount changes too. Both compared bands
        // give 300.
        QTest::newRow("sube mucho") << 300 << 300.0 << 300.0;
    }
    void vistaPrevia() {
        QFETCH(int, porcentaje);
        QFETCH(double, promedio);
        QFETCH(double, mayor);
        Base s;
        ABRIR_BASE(s);
        s.base.ejecutar(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, "
                                       "HabilitarPara) VALUES ('  20', 'VEINTE', 'VT'), ('  21', "
                                       "'VACIA', 'VT')"));
        s.base.ejecutar(QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor) VALUES ('  20', 'XX', '   1', '   1', 1, 0, 0.0001), "
            "('  20', 'XX', '   1', '   2', 1, 100, 0), ('  20', 'XX', '   1', '   3', 1, 0, 0)"));
        const std::vector<PrevisionLista> v = s.prever(
            rango(QStringLiteral("9"), QStringLiteral("21")), static_cast<qint16>(porcentaje));
        QCOMPARE(v.size(), size_t(3));
        QCOMPARE(v[0].lista.codigo, QStringLiteral("   9"));
        QVERIFY(!v[0].seAumenta);
        QVERIFY(v[0].nota.contains(QStringLiteral("reservado")));
        // All three bands are counted, zeros included, even though only two enter the figures.
        QCOMPARE(v[1].bandas, qint64(3));
        QVERIFY(v[1].seAumenta);
        QVERIFY(v[1].promedio && v[1].mayor);
        QCOMPARE(*v[1].promedio, promedio);
        QCOMPARE(*v[1].mayor, mayor);
        QCOMPARE(v[2].bandas, qint64(0));
        QVERIFY(!v[2].seAumenta);
        // Nothing written.
        QCOMPARE(BandasGuardadas(s.base, QStringLiteral("  20")).value({"   2", 1.0}).first, 100.0);
        QVERIFY(acciones(s.base, QStringLiteral("  20")).isEmpty());
        // Opening and closing counts must match even though the preview only reads.
        QCOMPARE(s.op().progresosAbiertos, s.op().progresosCerrados);
    }

    // The rise of every demonstration list equals opening it, "Aumentar % Valor" and F2.
    void igualQueAumentarValorListaPorLista() {
        // Editor and Base each build their own fresh database, so the bulk rise on one can be
        // compared with hand editing on the other.
        Editor e;
        ABRIR_EDITOR(e);
        Base s;
        ABRIR_BASE(s);
        const int p = 10;
        // A default criterion. The counts below expect it to take all nine demonstration lists.
        const std::vector<PrevisionLista> v = s.prever({}, p);
        const ResultadoAumento r = AplicarAumento(s.ctx(), nullptr, v, p, {});
        QVERIFY2(r.fallas.isEmpty(), qPrintable(r.fallas.join('|')));
        QCOMPARE(r.hechas, 8);
        QCOMPARE(r.sinCambios, 1); // the reserved code
        for (const QString& c : kDemo) {
            const QString codigo = c.rightJustified(4, u' ');
            if (c == QLatin1String("9")) {
                // The reserved list is raised on neither side, so the two databases must hold the
                // same bands.
                QCOMPARE(BandasGuardadas(s.base, codigo), e.bandas(codigo));
                continue;
            }
            e.abrirLista(c);
            // Scripts the answer to the input box that "Aumentar % Valor" opens. It must be queued
            // before the click.
            e.op().entradas = {QString::number(p)};
            QTest::mouseClick(e.v().CmdPorcenajeValor, Qt::LeftButton);
            // F2 saves the edited list, so the comparison reads stored bands on both sides.
            e.tecla(Qt::Key_F2);
            QVERIFY2(iguales(BandasGuardadas(s.base, codigo), e.bandas(codigo)), qPrintable(c));
        }
    }

    // Now: each list recorded as AUMENTO with the bands it had, raised, and replicated as a
    // save replicates it.
    void ahoraRegistraYReplica() {
        Base s;
        ABRIR_BASE(s);
        const QStringList listas = {"   2", "   3", "   4"};
        // Snapshots taken before the rise. They are what the AUMENTO version must record and what
        // the raise is measured against.
        std::map<QString, Bandas> antes;
        for (const QString& c : listas)
            antes[c] = BandasGuardadas(s.base, c);
        ReplicacionGrabada rep;
        const ResultadoAumento r = AplicarAumento(
            s.ctx(), &rep, s.prever(rango(QStringLiteral("2"), QStringLiteral("4")), 7), 7, {});
        QCOMPARE(r.hechas, 3);
        QStringList replicadas;
        for (const QString& c : listas) {
            QCOMPARE(acciones(s.base, c), QStringList{AccionHistorial::Aumento});
            QVERIFY(iguales(bandasUltimaVersion(s.base, c), antes[c]));
            QVERIFY2(iguales(BandasGuardadas(s.base, c), subidas(antes[c], 7)), qPrintable(c));
            // One replication per raised list, in list order: table V_TA_TAREAS, operation 1 and
            // the quoted padded code.
            replicadas << QStringLiteral("V_TA_TAREAS|1|'") + c + QLatin1Char('\'');
        }
        QCOMPARE(rep.llamadas, replicadas);
        // List 5 lies outside the range, so it must get no history record.
        QVERIFY(acciones(s.base, QStringLiteral("   5")).isEmpty());
    }

    // For a date: a pending version per list, raised from what will be in force just before
    // (another pending version due earlier, else the list); the lists in force stay; on the date
    // the versions apply as any other.
    void programado() {
        Base s;
        ABRIR_BASE(s);
        const QString dos = QStringLiteral("   2"), tres = QStringLiteral("   3");
        const Bandas dosAntes = BandasGuardadas(s.base, dos),
                     tresAntes = BandasGuardadas(s.base, tres);
        // A price change of list 3 already scheduled before the rise: amounts doubled.
        s.base.ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_PROGRAMADAS (IdTarea, Vigencia, "
                                       "Estado, Momento, Usuario, Maquina, Bandas, %1) SELECT "
                                       "IdTarea, '2026-09-20 00:00:00', 'PENDIENTE', "
                                       "'2026-09-01 10:00:00', 'ANA', 'PC-ANA', 0, %1 FROM "
                                       "V_TA_TAREAS WHERE IdTarea = '   3'")
                            .arg(ColumnasCabeceraHistorial()));
        // The scheduled version's bands are list 3's current ones doubled, under the newest
        // TA_HISTORIAL_PROGRAMADAS row just inserted.
        s.base.ejecutar(QStringLiteral(
            "INSERT INTO TA_HISTORIAL_PROG_BANDAS (IdProgramada, UnidadMedida, IdUnegOrigen, "
            "IdUnegDestino, Cantidad, Banda, Valor) SELECT (SELECT MAX(Id) FROM "
            "TA_HISTORIAL_PROGRAMADAS), UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, "
            "Banda * 2, Valor * 2 FROM PORTEZONAENCO WHERE IdTarea = '   3'"));
        const QDateTime vigencia(QDate(2026, 10, 1), QTime(0, 0));
        const std::vector<PrevisionLista> v =
            s.prever(rango(QStringLiteral("2"), QStringLiteral("3")), 10, vigencia);
        // Index 1 is list 3, assuming the preview keeps the range's order. Its rise is based on
        // the earlier pending version, not on the bands in force.
        QVERIFY2(v[1].nota.startsWith(QStringLiteral("sobre la versión programada para el "
                                                     "20/09/2026")),
                 qPrintable(v[1].nota));
        // Raised now instead, both lists are warned of the version that will undo the rise.
        const std::vector<PrevisionLista> ahora =
            s.prever(rango(QStringLiteral("2"), QStringLiteral("3")), 10);
        // List 2 has no pending version, so a rise now has nothing to warn about.
        QVERIFY(ahora[0].nota.isEmpty());
        QVERIFY2(ahora[1].nota.contains(QStringLiteral("20/09/2026 00:00 no incluye este aumento")),
                 qPrintable(ahora[1].nota));
        ReplicacionGrabada rep;
        const ResultadoAumento r = AplicarAumento(s.ctx(), &rep, v, 10, vigencia);
        QCOMPARE(r.hechas, 2);
        QVERIFY(r.programada);
        // A scheduled rise changes nothing in force: no replication, same bands, no history
        // record.
        QVERIFY(rep.llamadas.isEmpty());
        QVERIFY(iguales(BandasGuardadas(s.base, dos), dosAntes));
        QVERIFY(iguales(BandasGuardadas(s.base, tres), tresAntes));
        QVERIFY(acciones(s.base, dos).isEmpty());
        const std::vector<VersionProgramada> pendientes = LeerProgramadas(s.sesion->db(), dos);
        QCOMPARE(pendientes.size(), size_t(1));
        QCOMPARE(pendientes[0].vigencia, vigencia);
        QCOMPARE(pendientes[0].descripcion, QStringLiteral("CARGAS POR METRO CÚBICO"));
        // List 3 now has two pending versions: the doubled one and the rise.
        QCOMPARE(LeerProgramadas(s.sesion->db(), tres).size(), size_t(2));

        // Moves the fixed clock one second past the rise's start, so every pending version is due.
        s.sesion->entorno.ahora = vigencia.addSecs(1);
        const AplicacionProgramadas a = AplicarProgramadasVencidas(s.ctx(), &rep);
        QVERIFY2(a.fallas.isEmpty(), qPrintable(a.fallas.join('|')));
        // Three versions apply: list 2's rise and both of list 3's. For example, a list 3 Valor of
        // 5 ends as 5×2 = 10, raised to 11.
        QCOMPARE(a.aplicadas.size(), size_t(3));
        QVERIFY(iguales(BandasGuardadas(s.base, dos), subidas(dosAntes, 10)));
        Bandas dobles;
        for (auto it = tresAntes.cbegin(); it != tresAntes.cend(); ++it)
            dobles.insert(it.key(), {it->first * 2, it->second * 2});
        QVERIFY(iguales(BandasGuardadas(s.base, tres), subidas(dobles, 10)));
    }

    // Cancelling stops between lists: the lists done stay done, the rest as they were.
    void cancelarEntreListas() {
        Base s;
        ABRIR_BASE(s);
        const std::vector<PrevisionLista> v = s.prever(rango("1", "5"), 10);
        std::map<QString, Bandas> antes;
        for (const PrevisionLista& p : v)
            antes[p.lista.codigo] = BandasGuardadas(s.base, p.lista.codigo);
        // The preview may already have logged progress steps, and avances keeps them. The
        // threshold is therefore set three steps past the current count.
        s.op().cancelarEnAvance = static_cast<int>(s.op().avances.size()) + 3;
        const ResultadoAumento r = AplicarAumento(s.ctx(), nullptr, v, 10, {});
        QVERIFY(r.cancelada);
        QCOMPARE(r.hechas, 2);
        // Of the five lists in range, two are raised and three are left untouched.
        QCOMPARE(r.sinHacer, 3);
        QVERIFY(r.resumen().contains(QStringLiteral("3 listas quedaron sin aumentar")));
        for (size_t i = 0; i < v.size(); ++i) {
            const QString c = v[i].lista.codigo;
            // Lists are taken in preview order, so exactly the first two carry the rise and one
            // history record.
            QVERIFY(iguales(BandasGuardadas(s.base, c), i < 2 ? subidas(antes[c], 10) : antes[c]));
            QCOMPARE(acciones(s.base, c).size(), i < 2 ? 1 : 0);
        }
        // The progress display is closed even when the rise is cancelled.
        QCOMPARE(s.op().progresosAbiertos, s.op().progresosCerrados);
    }

    // A list that fails, or changes after the preview, does not stop the others.
    void listaQueFallaOCambia_data() {
        QTest::addColumn<QString>("cambio"); // done to list 3 after the preview
        QTest::addColumn<QString>("falla");  // in the failure's line ("": none)
        QTest::addColumn<bool>("cambiada");
        // The word "falla" is not SQL: it makes the test install a trigger that refuses list 3's
        // bands.
        QTest::newRow("la escritura falla") << "falla"
                                            << "falla de prueba" << false;
        QTest::newRow("reservada después")
            << "UPDATE V_TA_TAREAS SET HabilitarPara = 'CT' WHERE IdTarea = '   3'"
            << "reservado" << false;
        QTest::newRow("borrada después") << "DELETE FROM V_TA_TAREAS WHERE IdTarea = '   3'"
                                         << "ya no existe" << false;
        // The only row whose change is not a failure. List 3 is raised from its changed bands and
        // reported in cambiadas.
        QTest::newRow("cambiada después")
            << "UPDATE PORTEZONAENCO SET Banda = Banda + 100 WHERE IdTarea = '   3'"
            << "" << true;
    }
    void listaQueFallaOCambia() {
        QFETCH(QString, cambio);
        QFETCH(QString, falla);
        QFETCH(bool, cambiada);
        Base s;
        ABRIR_BASE(s);
        // The preview is taken before the change, so the apply works from figures that no longer
        // match the database.
        const std::vector<PrevisionLista> v = s.prever(rango("2", "4"), 10);
        if (cambio == QLatin1String("falla")) {
            if (s.base.esPostgres()) {
                // PostgreSQL needs a separate trigger function; SQLite below raises the error
                // inline. Either way, any insert of a list-3 band into PORTEZONAENCO fails with
                // "falla de prueba".
                s.base.ejecutar(QStringLiteral(
                    "CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                    "IF NEW.IdTarea = '   3' THEN RAISE EXCEPTION 'falla de prueba'; END IF; "
                    "RETURN NEW; END $$"));
                s.base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE INSERT ON "
                                               "PORTEZONAENCO FOR EACH ROW EXECUTE FUNCTION "
                                               "falla_prueba()"));
            } else {
                s.base.ejecutar(QStringLiteral(
                    "CREATE TRIGGER falla_prueba BEFORE INSERT ON PORTEZONAENCO WHEN "
                    "NEW.IdTarea = '   3' BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"));
            }
        } else {
            s.base.ejecutar(cambio);
        }
        // Snapshots taken after the change, so the "cambiada después" row expects the changed
        // bands raised.
        const Bandas tres = BandasGuardadas(s.base, QStringLiteral("   3"));
        const Bandas cuatro = BandasGuardadas(s.base, QStringLiteral("   4"));
        const ResultadoAumento r = AplicarAumento(s.ctx(), nullptr, v, 10, {});
        if (falla.isEmpty()) {
            QVERIFY(r.fallas.isEmpty());
            QCOMPARE(r.hechas, 3);
            QVERIFY(iguales(BandasGuardadas(s.base, QStringLiteral("   3")), subidas(tres, 10)));
        } else {
            QCOMPARE(r.fallas.size(), 1);
            // The failure line names the list by its trimmed code, followed by the engine's or the
            // check's reason.
            QVERIFY2(r.fallas[0].startsWith(QStringLiteral("Lista 3: ")) &&
                         r.fallas[0].contains(falla),
                     qPrintable(r.fallas[0]));
            QVERIFY(r.resumen().contains(r.fallas[0]));
            QCOMPARE(r.hechas, 2);
            // Nothing half-written: list and history as they were.
            QVERIFY(iguales(BandasGuardadas(s.base, QStringLiteral("   3")), tres));
            QVERIFY(acciones(s.base, QStringLiteral("   3")).isEmpty());
        }
        QCOMPARE(r.cambiadas, cambiada ? QStringList{"3"} : QStringList{});
        // The list after it was raised all the same.
        QVERIFY(iguales(BandasGuardadas(s.base, QStringLiteral("   4")), subidas(cuatro, 10)));
        QCOMPARE(acciones(s.base, QStringLiteral("   4")), QStringList{AccionHistorial::Aumento});
    }

    // The window: reached with Ctrl+U; a preview before "Aplicar", a changed choice asks for
    // another one; refused choices say why and write nothing.
    void ventana() {
        Editor e;
        ABRIR_EDITOR(e);
        ReplicacionGrabada rep;
        e.v().AsignarReplicacion(&rep);
        e.abrirLista(QStringLiteral("3"));
        bool vista = false, aplicada = false;
        QString refusal;
        // Set up before Ctrl+U, whose window blocks the test until closed. Everything in this
        // lambda runs inside that window.
        auto espera = AlAbrirseModal([&](QWidget* w) {
            auto* v = qobject_cast<VentanaAumento*>(w);
            if (!v) return;
            // Unreadable percentage: refused, nothing read.
            QTest::keyClicks(v->txtPorcentaje, QStringLiteral("7,5"));
            QTest::mouseClick(v->cmdVistaPrevia, Qt::LeftButton);
            // The refusal is taken from the last message shown. If none was shown, it stays empty
            // and the check below fails.
            refusal = e.op().mostrados.empty() ? QString() : e.op().mostrados.back().texto;
            v->txtPorcentaje->clear();
            QTest::keyClicks(v->txtPorcentaje, QStringLiteral("10"));
            QTest::keyClicks(v->txtDesde, QStringLiteral("2"));
            QTest::keyClicks(v->txtHasta, QStringLiteral("5"));
            QTest::keyClick(v->txtHasta, Qt::Key_Return); // the default button: "Vista previa"
            // Lists 2 to 5 give four rows. Typing the bounds is expected to have selected the
            // range choice.
            vista = v->tblListas->rowCount() == 4 && v->cmdAplicar->isEnabled() &&
                    v->optRango->isChecked();
            Capturar(v, QStringLiteral("aumento-anual"));
            // Turns 10 into 100. Any change to the choice must disable Aplicar until a new
            // preview.
            QTest::keyClicks(v->txtPorcentaje, QStringLiteral("0"));
            const bool invalidada = !v->cmdAplicar->isEnabled();
            QTest::keyClick(v->txtPorcentaje, Qt::Key_Backspace);
            // The buttons' mnemonics click them a moment later.
            QTest::keyClick(v->txtPorcentaje, Qt::Key_V, Qt::AltModifier);
            QTRY_VERIFY(v->cmdAplicar->isEnabled());
            // Scripts a Yes for the confirmation that applying asks.
            e.op().respuestas = {Respuesta::Si};
            QTest::keyClick(v->txtPorcentaje, Qt::Key_A, Qt::AltModifier);
            QTRY_VERIFY(v->resultado.has_value());
            aplicada = invalidada && v->resultado && v->resultado->hechas == 4;
            v->reject();
        });
        const Bandas antes = e.bandas(QStringLiteral("   3"));
        e.tecla(Qt::Key_U, Qt::ControlModifier);
        // False here means the window did not open within the wait.
        QVERIFY(!espera.pendiente());
        QVERIFY2(refusal.contains(QStringLiteral("entero")), qPrintable(refusal));
        QVERIFY(vista);
        QVERIFY(aplicada);
        QVERIFY(iguales(e.bandas(QStringLiteral("   3")), subidas(antes, 10)));
        // One replication per raised list, four in all.
        QCOMPARE(rep.llamadas.size(), 4);
    }
};

// Creates the application and runs every private slot. The .moc include provides the meta-object
// for a Q_OBJECT class defined in this .cpp.
QTEST_MAIN(PruebaAumentoAnual)
#include "test_aumento_anual.moc"

// The price history through the window, on SQLite and PostgreSQL: every save, delete and
// duplicate records the version it replaced in its own transaction, a failure records nothing,
// and the program's schema update adds the tables to a database made without them.
// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "data/DialectoMotores.h"
#include "data/EsquemaHistorial.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/Cotizacion.h"
#include "tariffs/CotizarLineaComando.h"
#include <QPushButton>
#include <QScopeGuard>
#include <QTextStream>
#include <functional>

// Registers std::optional<QString> with Qt's meta-type system so it can be held in a QVariant; the
// operator's queued answers below are written as values of this type.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// One row of the history, as stored.
struct Registro {
    // The version's key: bandasVersion matches it against TA_HISTORIAL_BANDAS.IdVersion, and it
    // grows with each record, which is what registros orders by.
    qint64 id = 0;
    QString accion, momento, usuario, maquina, descripcion;
    // Read as "stored integer is not zero"; false when the action created the list, so nothing was
    // replaced.
    bool existia = false;
    // The count of bands in the replaced version and how many of them the action changed.
    int bandas = 0, cambiadas = 0;
    QVariant promedio, mayor;
};

// Every history row of one list code, oldest first because of ORDER BY Id. If the query fails it
// only warns and returns an empty vector, so the caller's size check is what fails.
std::vector<Registro> registros(Editor& e, const QString& codigo) {
    std::vector<Registro> r;
    QSqlQuery q(e.base.directa());
    q.prepare(QStringLiteral("SELECT Id, Accion, Momento, Usuario, Maquina, Descripcion, Existia, "
                             "Bandas, BandasCambiadas, CambioPromedio, CambioMayor FROM "
                             "TA_HISTORIAL_LISTAS WHERE IdTarea = ? ORDER BY Id"));
    // The code is bound exactly as stored, leading blanks included, as in "   1".
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    // The braces follow the SELECT's column order; Usuario and Maquina are trimmed so that
    // trailing blanks in the stored text do not affect the comparisons.
    while (q.next())
        r.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                     q.value(3).toString().trimmed(), q.value(4).toString().trimmed(),
                     q.value(5).toString(), q.value(6).toInt() != 0, q.value(7).toInt(),
                     q.value(8).toInt(), q.value(9), q.value(10)});
    return r;
}

// Rebuilds the bands of one stored version, keyed by destination and quantity with the pair of
// Banda and Valor, the same shape e.bandas() returns, so a version compares directly with a list's
// live bands.
Bandas bandasVersion(Editor& e, qint64 id) {
    Bandas r;
    QSqlQuery q(e.base.directa());
    q.prepare(QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor FROM "
                             "TA_HISTORIAL_BANDAS WHERE IdVersion = ?"));
    q.addBindValue(id);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.insert({q.value(0).toString(), q.value(1).toDouble()},
                 {q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

// A trigger that refuses every `evento` (INSERT or DELETE) on `tabla` ("falla de prueba").
void crearFalla(BaseDePrueba& base, const QString& tabla, const QString& evento) {
    // PostgreSQL triggers cannot hold the body themselves: the function that raises is created
    // first and the trigger calls it.
    if (base.esPostgres()) {
        base.ejecutar(QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE "
                                     "plpgsql AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; "
                                     "END $$"));
        // arg(evento, tabla) fills %1 with the event and %2 with the table, for instance "BEFORE
        // DELETE ON PORTEZONAENCO".
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 FOR EACH ROW "
                                     "EXECUTE FUNCTION falla_prueba()")
                          .arg(evento, tabla));
    } else {
        // SQLite puts the body inline; RAISE(ABORT, ...) ends the statement with the error.
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 BEGIN SELECT "
                                     "RAISE(ABORT, 'falla de prueba'); END")
                          .arg(evento, tabla));
    }
}

// The definition of the family's tables, views and indexes, as the engine's catalogue tells it.
QStringList esquemaFamilia(BaseDePrueba& base) {
    // A sorted snapshot of everything outside the history, used to prove that the schema update
    // added its tables and touched nothing else. On PostgreSQL it is one line per column
    // (table.column, type, default) plus each index definition; on SQLite it is each catalogue
    // entry with its CREATE text.
    QSqlQuery q(base.directa());
    const QString sql =
        base.esPostgres()
            ? QStringLiteral("SELECT table_name || '.' || column_name || ' ' || data_type || ' ' "
                             "|| coalesce(column_default, '') FROM information_schema.columns "
                             "WHERE table_schema = 'public' AND table_name NOT LIKE "
                             "'ta_historial%' UNION ALL SELECT indexdef FROM pg_indexes WHERE "
                             "schemaname = 'public' AND tablename NOT LIKE 'ta_historial%' "
                             "ORDER BY 1")
            : QStringLiteral("SELECT type || ' ' || name || ' ' || coalesce(sql, '') FROM "
                             "sqlite_master WHERE name NOT LIKE 'TA_HISTORIAL%' ORDER BY name");
    // ORDER BY in both queries makes two snapshots of an unchanged schema come out equal line by
    // line.
    QStringList r;
    if (!q.exec(sql)) qWarning() << q.lastError().text();
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

// Each slot builds its own Editor or BaseDePrueba, and several of them count every history row in
// the base, so they rely on starting with no history at all.
class PruebaHistorial : public QObject {
    Q_OBJECT

private slots:
    // One save with F2 must leave exactly one GRABAR row holding the header and bands as they were
    // before the save, with a summary of what changed; a second save must then record the first
    // one's result.
    void grabarRegistraLaVersionReemplazada() {
        Editor e;
        ABRIR_EDITOR(e);
        const QString lista = QStringLiteral("   1");
        const Bandas original = e.bandas(lista);
        // The list starts with 64 bands, the base of every count and average that follows.
        QCOMPARE(original.size(), 64);
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("KILOS NUEVOS"));
        // Quantity 5, destination 1: 1250 becomes 1375 (10 % more).
        e.g().SetTextMatrix(1, 2, QStringLiteral("1375"));
        // F2 saves the list.
        e.tecla(Qt::Key_F2);
        // Nothing shown to the operator means the save went through; on failure every text shown
        // is printed.
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        const Bandas primera = e.bandas(lista);
        QCOMPARE(primera.value({QStringLiteral("   1"), 5.0}).first, 1375.0);

        std::vector<Registro> r = registros(e, lista);
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0].accion, QStringLiteral("GRABAR"));
        // The moment comes from the session's clock (entorno.ahora), not the system's, which is
        // why moving that clock an hour below moves this value an hour.
        QCOMPARE(r[0].momento, QStringLiteral("2026-09-12 14:05:09"));
        QCOMPARE(r[0].usuario, e.sesion->db().gUsuario.trimmed());
        QCOMPARE(r[0].maquina, QStringLiteral("PC-PRUEBA"));
        QVERIFY(r[0].existia);
        // The version replaced: the header and every band as they were.
        QCOMPARE(r[0].descripcion, QStringLiteral("ENCOMIENDAS POR KILO"));
        // The replaced bands are exactly the ones read before the save.
        QCOMPARE(bandasVersion(e, r[0].id), original);
        // The summary: 64 bands, one changed by 10 %, 10 / 64 % on average.
        QCOMPARE(r[0].bandas, 64);
        QCOMPARE(r[0].cambiadas, 1);
        QVERIFY2(qAbs(r[0].promedio.toDouble() - 10.0 / 64) < 1e-3,
                 qPrintable(r[0].promedio.toString()));
        QVERIFY2(qAbs(r[0].mayor.toDouble() - 10.0) < 1e-6, qPrintable(r[0].mayor.toString()));

        // A second save an hour later records the first one's result.
        e.sesion->entorno.ahora = e.sesion->entorno.ahora.addSecs(3600);
        e.abrirLista(QStringLiteral("1"));
        // Empties one band: going from a value to 0 is a change of -100 %, the largest change
        // checked below.
        e.g().SetTextMatrix(1, 3, QStringLiteral("0"));
        e.tecla(Qt::Key_F2);
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        r = registros(e, lista);
        QCOMPARE(r.size(), size_t(2));
        QCOMPARE(r[1].momento, QStringLiteral("2026-09-12 15:05:09"));
        // The description here is the one the first save wrote, because this record holds what the
        // second save replaced.
        QCOMPARE(r[1].descripcion, QStringLiteral("KILOS NUEVOS"));
        QCOMPARE(bandasVersion(e, r[1].id), primera);
        QCOMPARE(r[1].cambiadas, 1);
        QVERIFY2(qAbs(r[1].mayor.toDouble() + 100.0) < 1e-6, qPrintable(r[1].mayor.toString()));
        // Other lists have no history.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_LISTAS WHERE IdTarea "
                                         "<> '   1'")),
                 0);
    }

    // Pruning by the site's settings: versions kept per list, or months.
    void podaDelHistorial_data() {
        // The name of the environment setting that limits the history, and its value.
        QTest::addColumn<QByteArray>("ajuste");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QStringList>("quedan"); // descriptions of the versions left, oldest first
        // A value of 0 keeps every version.
        QTest::newRow("todas") << QByteArray("VQ_HISTORIAL_VERSIONES") << QByteArray("0")
                               << QStringList{"ENCOMIENDAS POR KILO", "V1", "V2", "V3"};
        QTest::newRow("dos versiones")
            << QByteArray("VQ_HISTORIAL_VERSIONES") << QByteArray("2") << QStringList{"V2", "V3"};
        // Saves a month apart: at the last one, what was replaced within that many months
        // before it stays (the original was replaced three months before, V1 two, V2 one).
        QTest::newRow("dos meses")
            << QByteArray("VQ_HISTORIAL_MESES") << QByteArray("2") << QStringList{"V1", "V2", "V3"};
        QTest::newRow("un mes") << QByteArray("VQ_HISTORIAL_MESES") << QByteArray("1")
                                << QStringList{"V2", "V3"};
    }
    // Saves list 1 four times, one month apart by the session clock, then checks which of the
    // replaced versions survive the pruning.
    void podaDelHistorial() {
        QFETCH(QByteArray, ajuste);
        QFETCH(QByteArray, valor);
        QFETCH(QStringList, quedan);
        qputenv(ajuste.constData(), valor);
        // The guard unsets the variable even when a QCOMPARE returns early, so the setting cannot
        // leak into the next data row.
        const auto limpiar = qScopeGuard([&] { qunsetenv(ajuste.constData()); });
        Editor e;
        ABRIR_EDITOR(e);
        for (int i = 1; i <= 4; ++i) {
            e.abrirLista(QStringLiteral("1"));
            e.v().txtFields[1]->setText(QStringLiteral("V%1").arg(i));
            e.tecla(Qt::Key_F2);
            // The clock moves after each save, so the four saves fall a month apart.
            e.sesion->entorno.ahora = e.sesion->entorno.ahora.addMonths(1);
        }
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QStringList vistas;
        for (const Registro& r : registros(e, QStringLiteral("   1")))
            vistas << r.descripcion;
        // The descriptions come back oldest first, because registros orders by Id.
        QCOMPARE(vistas, quedan);
        // The pruned versions' bands go with them.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_BANDAS")),
                 64 * static_cast<int>(quedan.size()));
    }

    // caso picks the lambda at that index in casos, so the data rows must stay in the same order
    // as the lambdas.
    void otrasAcciones_data() {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("accion");
        QTest::addColumn<bool>("existia");
        QTest::addColumn<int>("bandas");
        QTest::addColumn<bool>("vigente"); // the list is stored afterwards
        // A code that did not exist: its record has no replaced version and no bands.
        QTest::newRow("lista nueva") << 0 << "  50"
                                     << "GRABAR" << false << 0 << true;
        QTest::newRow("duplicar sobre otra") << 1 << "   3"
                                             << "DUPLICAR" << true << 48 << true;
        QTest::newRow("duplicar a codigo nuevo") << 2 << "  51"
                                                 << "DUPLICAR" << false << 0 << true;
        // After a delete the list is no longer stored, yet its history row keeps the 48 bands it
        // had.
        QTest::newRow("borrar") << 3 << "   5"
                                << "BORRAR" << true << 48 << false;
    }
    void otrasAcciones() {
        QFETCH(int, caso);
        QFETCH(QString, lista);
        QFETCH(QString, accion);
        QFETCH(bool, existia);
        QFETCH(int, bandas);
        QFETCH(bool, vigente);
        Editor e;
        ABRIR_EDITOR(e);
        // Taken before the action; for a new code this is empty, which matches the 0 bands in the
        // data.
        const Bandas antes = e.bandas(lista);
        const QString descripcion = e.cabecera(lista, QStringLiteral("Descripcion"));
        // Duplicates list 8 onto `destino`: the queued answer is the code typed when asked, and
        // the duplication shows three messages along the way.
        const auto duplicar = [&](const QString& destino) {
            e.abrirLista(QStringLiteral("8"));
            e.op().entradas = {std::optional<QString>(destino)};
            QTest::mouseClick(e.v().CmdDuplicar, Qt::LeftButton);
            QCOMPARE(e.op().mostrados.size(), size_t(3));
        };
        // One action per data row: a new list saved, list 8 duplicated over an existing list and
        // onto a new code, and a delete.
        const std::function<void()> casos[] = {
            [&] {
                e.abrirLista(QStringLiteral("50"));
                e.v().txtFields[1]->setText(QStringLiteral("LISTA NUEVA"));
                // One cell is written so the new list has something to save.
                e.escribirCelda(1, 0, QStringLiteral("10"));
                e.tecla(Qt::Key_F2);
                QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
            },
            [&] { duplicar(QStringLiteral("3")); },
            [&] { duplicar(QStringLiteral("51")); },
            [&] {
                e.abrirLista(QStringLiteral("5"));
                // F10 deletes the list; the one message shown is the delete's question.
                e.tecla(Qt::Key_F10);
                QCOMPARE(e.op().mostrados.size(), size_t(1));
            },
        };
        casos[caso]();
        // The view lists only stored lists, so it shows whether the list still exists after the
        // action.
        QCOMPARE(
            e.contar(
                QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE IdTarea = '%1'").arg(lista)),
            vigente ? 1 : 0);
        const std::vector<Registro> r = registros(e, lista);
        QCOMPARE(r.size(), size_t(1));
        QCOMPARE(r[0].accion, accion);
        QCOMPARE(r[0].existia, existia);
        QCOMPARE(r[0].bandas, bandas);
        // When nothing was replaced the record's description is an empty QString.
        QCOMPARE(r[0].descripcion, existia ? descripcion : QString());
        // Even a deleted list keeps its last version, bands included.
        QCOMPARE(bandasVersion(e, r[0].id), antes);
        QCOMPARE(antes.size(), bandas);
    }

    // The trigger's table and event, and whether the action is a delete (F10) instead of a save
    // (F2).
    void fallaNoRegistraNada_data() {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("evento");
        QTest::addColumn<bool>("borrar");
        // The failure hits the list's own bands rather than the history, and the history written
        // before it must be undone too.
        QTest::newRow("banda de la lista") << "PORTEZONAENCO"
                                           << "INSERT" << false;
        QTest::newRow("cabecera del historial") << "TA_HISTORIAL_LISTAS"
                                                << "INSERT" << false;
        QTest::newRow("bandas del historial") << "TA_HISTORIAL_BANDAS"
                                              << "INSERT" << false;
        QTest::newRow("borrado de bandas") << "PORTEZONAENCO"
                                           << "DELETE" << true;
        QTest::newRow("historial de un borrado") << "TA_HISTORIAL_BANDAS"
                                                 << "INSERT" << true;
    }
    // Whatever part of a save or delete fails, neither the list nor the history may change, which
    // shows that both are written in one transaction.
    void fallaNoRegistraNada() {
        QFETCH(QString, tabla);
        QFETCH(QString, evento);
        QFETCH(bool, borrar);
        Editor e;
        ABRIR_EDITOR(e);
        const QString lista = QStringLiteral("   2");
        const Bandas antes = e.bandas(lista);
        // The trigger is set before the list is opened, so it is in place when the action writes.
        crearFalla(e.base, tabla, evento);
        e.abrirLista(QStringLiteral("2"));
        if (borrar) {
            e.tecla(Qt::Key_F10);
        } else {
            e.v().txtFields[1]->setText(QStringLiteral("NO LLEGA"));
            e.g().SetTextMatrix(1, 2, QStringLiteral("4321"));
            e.tecla(Qt::Key_F2);
        }
        // The engine's error reaches the operator's messages.
        QVERIFY2(e.textos().join(QLatin1Char('|')).contains(QStringLiteral("falla de prueba")),
                 qPrintable(e.textos().join(QLatin1Char('|'))));
        // The list as it was, and no history at all.
        QCOMPARE(e.bandas(lista), antes);
        // The header change was undone too.
        QCOMPARE(e.cabecera(lista, QStringLiteral("Descripcion")),
                 QStringLiteral("CARGAS POR METRO CÚBICO"));
        // Both history tables are empty, even when the failing step came after the history rows
        // were written.
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_LISTAS")), 0);
        QCOMPARE(e.contar(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_BANDAS")), 0);
    }

    // A quote on a date answers with the version in force then: list 1 to destination 3, 7 kg
    // (the band up to 10 kg) was 1950, 2000 from 12/09/2026 14:05:09 and 2100 from 20/09/2026
    // 10:00; list 6 was deleted on 20/09/2026 10:00.
    void cotizacionEnUnaFecha() {
        // Amounts like "14.700,00" depend on this locale.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Editor e;
        ABRIR_EDITOR(e);
        // The grid column of destination 3; the quotes below go to that destination.
        const int columna = e.columnaDe(QStringLiteral("   3"));
        QVERIFY(columna > 0);
        QCOMPARE(e.g().Cols() > columna, true);
        e.abrirLista(QStringLiteral("1"));
        // Row 2 is the band up to 10, the one a 7 kg quote falls in.
        QCOMPARE(e.g().TextMatrix(2, 0).trimmed(), QStringLiteral("10"));
        e.g().SetTextMatrix(2, columna, QStringLiteral("2000"));
        e.tecla(Qt::Key_F2);
        // The clock moves before the second save, so the two versions have different replacement
        // moments.
        e.sesion->entorno.ahora = QDateTime(QDate(2026, 9, 20), QTime(10, 0));
        e.abrirLista(QStringLiteral("1"));
        e.g().SetTextMatrix(2, columna, QStringLiteral("2100"));
        e.tecla(Qt::Key_F2);
        e.abrirLista(QStringLiteral("6"));
        // List 6 is deleted at the same moment as the second save.
        e.tecla(Qt::Key_F10);
        QCOMPARE(e.op().mostrados.size(), size_t(1)); // the delete's question
        // Two versions of list 1 in the history, one per save.
        QCOMPARE(registros(e, QStringLiteral("   1")).size(), size_t(2));
        // Scheduled with "Programar…": 2200 from 01/06/2031, 2300 from 01/01/2032; 2500 from
        // 01/03/2031, cancelled.
        for (const char* programada : {"2200 01/06/2031", "2500 01/03/2031", "2300 1/1/2032"}) {
            const QStringList partes = QString::fromLatin1(programada).split(QLatin1Char(' '));
            e.abrirLista(QStringLiteral("1"));
            e.g().SetTextMatrix(2, columna, partes[0]);
            e.op().entradas = {std::optional<QString>(partes[1])};
            e.tecla(Qt::Key_P, Qt::ControlModifier);
        }
        // One scheduled change is cancelled directly in the table, so its price must never be
        // quoted.
        e.base.ejecutar(QStringLiteral("UPDATE TA_HISTORIAL_PROGRAMADAS SET Estado = 'CANCELADA' "
                                       "WHERE Vigencia = '2031-03-01 00:00:00'"));
        // Scheduling does not add history rows.
        QCOMPARE(registros(e, QStringLiteral("   1")).size(), size_t(2));

        struct Caso {
            const char* lista;
            const char* fecha; // nullptr: no --fecha
            // The SalidaCotizacion value expected as the result.
            int salida;
            // Text that must appear in the output or in the messages shown.
            const char* texto;
        };
        // Each flete is 7 × the band's price: 7 × 1950 = 13.650, 7 × 2000 = 14.000, 7 × 2100 =
        // 14.700, 7 × 2200 = 15.400, 7 × 2300 = 16.100. A time equal to a replacement already gets
        // the new price; 14:05 falls before the 14:05:09 save, so it still gets the old one. The
        // cancelled 2500 never appears. A deleted list is quoted from its history only for times
        // before the delete.
        const Caso casos[] = {
            {"1", nullptr, SalidaCotizacion::Cotizada, "Flete: 14.700,00"},
            {"1", "01/09/2026", SalidaCotizacion::Cotizada, "Flete: 13.650,00"},
            {"1", "12/09/2026 14:05", SalidaCotizacion::Cotizada, "Flete: 13.650,00"},
            {"1", "15/09/2026", SalidaCotizacion::Cotizada, "Flete: 14.000,00"},
            {"1", "20/09/2026 09:59", SalidaCotizacion::Cotizada, "Flete: 14.000,00"},
            {"1", "20/09/2026 10:00", SalidaCotizacion::Cotizada, "Flete: 14.700,00"},
            {"1", "1/1/2030", SalidaCotizacion::Cotizada, "Flete: 14.700,00"},
            {"1", "15/09/2026", SalidaCotizacion::Cotizada,
             "Precios vigentes el 15/09/2026 00:00: la versión reemplazada el 20/09/2026 10:00"},
            {"1", "31/05/2031 23:59", SalidaCotizacion::Cotizada, "Flete: 14.700,00"},
            {"1", "15/03/2031", SalidaCotizacion::Cotizada, "Flete: 14.700,00"},
            {"1", "01/06/2031", SalidaCotizacion::Cotizada, "Flete: 15.400,00"},
            {"1", "31/12/2031 23:59", SalidaCotizacion::Cotizada, "Flete: 15.400,00"},
            {"1", "1/1/2032", SalidaCotizacion::Cotizada, "Flete: 16.100,00"},
            {"1", "01/06/2031 12:00", SalidaCotizacion::Cotizada,
             "Precios vigentes el 01/06/2031 12:00: la versión programada para el 01/06/2031 "
             "00:00"},
            {"6", "19/09/2026", SalidaCotizacion::Cotizada, "Total:"},
            {"6", nullptr, SalidaCotizacion::SinPrecio, "La lista 6 no existe."},
            {"6", "21/09/2026", SalidaCotizacion::SinPrecio, "La lista 6 no existe."},
            {"1", "31/02/2026", SalidaCotizacion::MalUso,
             "La fecha \"31/02/2026\" no es una fecha dd/mm/aaaa."},
            {"1", "", SalidaCotizacion::MalUso, "Falta la fecha de --fecha"},
        };
        // Each case opens its own session on the same base, so one case cannot leave state for the
        // next.
        for (const Caso& c : casos) {
            SesionDePrueba s(e.base);
            QStringList argumentos{QStringLiteral("--cotizar"), QString::fromLatin1(c.lista),
                                   QStringLiteral("3"), QStringLiteral("7")};
            // nullptr leaves --fecha out; an empty string passes the flag with no value after it,
            // the "Falta la fecha" case.
            if (c.fecha) {
                argumentos << QStringLiteral("--fecha");
                if (*c.fecha) argumentos << QString::fromUtf8(c.fecha);
            }
            // The connection line always goes last.
            argumentos << QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                              .arg(e.base.servidor(), e.base.baseDeDatos(), e.base.usuario());
            QString escrito;
            QTextStream flujo(&escrito);
            const int salida =
                EjecutarPedidoCotizacion(s.ctx, LeerPedidoCotizacion(argumentos), flujo);
            // What the quote wrote and what the operator was shown are checked together.
            const QString visto = escrito + s.operador.todo();
            // The label for a failure drops the first and last arguments, "--cotizar" and the
            // connection line.
            const QString caso = argumentos.mid(1, argumentos.size() - 2).join(QLatin1Char(' '));
            QVERIFY2(salida == c.salida, qPrintable(caso + QStringLiteral(": ") + visto));
            QVERIFY2(visto.contains(QString::fromUtf8(c.texto)),
                     qPrintable(caso + QStringLiteral(": ") + visto));
        }
    }

    // The statements of a quote on a past date, as SQL Server and Oracle receive them.
    void sentenciasDeCotizacionEnFecha() {
        // Saves once so that there is a single version, then asks for prices at a time before that
        // save, which must be read from the history.
        Editor e;
        ABRIR_EDITOR(e);
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("OTRA"));
        e.tecla(Qt::Key_F2);
        const std::vector<Registro> r = registros(e, QStringLiteral("   1"));
        QCOMPARE(r.size(), size_t(1));
        QStringList enviadas;
        // Every statement sent on the editor's connection is collected while the data is read.
        e.sesion->db().gCnn().alEjecutar = [&](const QString& t) { enviadas << t; };
        const DatosCotizacion d =
            LeerDatosCotizacion(e.sesion->ctx, QStringLiteral("1"), QStringLiteral("3"),
                                QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
        // The hook captures `enviadas` by reference, so it is removed before that local can go out
        // of scope.
        e.sesion->db().gCnn().alEjecutar = nullptr;
        // The description of the replaced version, not the "OTRA" just saved.
        QCOMPARE(d.descripcion, QStringLiteral("ENCOMIENDAS POR KILO"));
        const QString id = QString::number(r[0].id);
        // In the order they run: the list's history newest first, the chosen version's header, and
        // that version's bands for destination 3, with the values written into the statements as
        // literals.
        const QStringList esperadas{
            QStringLiteral("SELECT Id, Accion, Momento, Usuario, Maquina, Existia, Bandas, "
                           "BandasCambiadas, CambioPromedio, CambioMayor, Descripcion FROM "
                           "TA_HISTORIAL_LISTAS WHERE IdTarea = '   1' ORDER BY Id DESC"),
            QStringLiteral("SELECT Descripcion, TasaIVA, Exento, PorUd, ComisionPorc, "
                           "ComisionImporte, ComisionPorcDest, ComisionImporteDest FROM "
                           "TA_HISTORIAL_LISTAS WHERE Id = ") +
                id + QStringLiteral(" AND Existia <> 0"),
            QStringLiteral("SELECT Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida FROM "
                           "TA_HISTORIAL_BANDAS WHERE IdVersion = ") +
                id + QStringLiteral(" AND IdUnegDestino = '   3' ORDER BY Cantidad")};
        for (const QString& s : esperadas) {
            QVERIFY2(enviadas.contains(s), qPrintable(enviadas.join(QLatin1Char('\n'))));
            // TraducirSentencia leaves each of these statements unchanged for Oracle.
            QCOMPARE(TraducirSentencia(s, Motor::Oracle), s);
        }
    }

    // With the history tables dropped, starting the application must create them again, leave the
    // rest of the schema exactly as it was, and a later update must leave the new tables and their
    // rows alone.
    void tablasCreadasEnUnaBaseExistente() {
        BaseDePrueba base;
        // The test is skipped when its engine is not available, with the reason given.
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        // A database made before the history: the family's tables only.
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_BANDAS"));
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_LISTAS"));
        const QStringList familia = esquemaFamilia(base);
        // More than ten entries, so the snapshot really covers the schema and cannot be trivially
        // empty.
        QVERIFY(familia.size() > 10);
        SesionDePrueba s(base);
        const QString linea = QStringLiteral("@Server=") + base.servidor() +
                              QStringLiteral("; @DbName=") + base.baseDeDatos() +
                              QStringLiteral("; @Usuario=") + base.usuario() +
                              QStringLiteral("; @Password=;");
        // Starting the application runs the schema update; no message may be shown.
        QVERIFY(InicioAplicacion(s.ctx, linea, QString(), 3));
        QVERIFY2(s.operador.mostrados.empty(), qPrintable(s.operador.todo()));
        QSqlQuery q(base.directa());
        // The inserts succeed only if both tables exist again with these columns.
        QVERIFY2(
            q.exec(QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (IdTarea, Accion, "
                                  "Momento) VALUES ('   1', 'GRABAR', '2026-01-01 00:00:00')")),
            qPrintable(q.lastError().text()));
        QVERIFY2(q.exec(QStringLiteral("INSERT INTO TA_HISTORIAL_BANDAS (IdVersion, IdUnegDestino, "
                                       "Cantidad) VALUES (1, '   1', 5)")),
                 qPrintable(q.lastError().text()));
        QCOMPARE(esquemaFamilia(base), familia);
        // Once there, the tables and what they hold are left alone.
        QCOMPARE(ActualizarEsquemaHistorial(s.db().gCnn()), QString());
        QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_LISTAS")) && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
        QCOMPARE(esquemaFamilia(base), familia);
    }

    // When the history tables cannot be created, the update returns a message instead of failing
    // silently, and leaves nothing half made.
    void sinDerechoACrearTablasSeAvisa() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_BANDAS"));
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_LISTAS"));
        // A table of that name that is in the way makes the creation fail on every engine.
        base.ejecutar(QStringLiteral("CREATE VIEW TA_HISTORIAL_BANDAS AS SELECT 1 AS x"));
        SesionDePrueba s(base);
        // The session is opened without the application's start, so the update runs only once,
        // below.
        QVERIFY(s.abrir());
        const QString problema = ActualizarEsquemaHistorial(s.db().gCnn());
        QVERIFY2(problema.startsWith(QStringLiteral("No se pudieron crear las tablas del "
                                                    "historial de precios")),
                 qPrintable(problema));
        // Nothing half made: the first table was rolled back with the rest.
        QSqlQuery q(base.directa());
        // The query fails because TA_HISTORIAL_LISTAS does not exist.
        QVERIFY(!q.exec(QStringLiteral("SELECT COUNT(*) FROM TA_HISTORIAL_LISTAS")));
    }
};

// Generates main(), which runs every private slot of PruebaHistorial in declaration order.
QTEST_MAIN(PruebaHistorial)
#include "test_historial.moc"

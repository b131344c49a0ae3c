// Scheduled versions, on SQLite and PostgreSQL: "Programar…" keeps the grid as a version for a
// later moment and leaves the list in force alone; a due version is applied at the start of an
// editor session, with its history record, replicated, and only once however many sessions try;
// a failure leaves it pending and the list as it was; "Historial…" shows, opens, reschedules and
// cancels pending versions; the schema update adds the tables to a database that lacks them.
// VQ_PRUEBA_AMBOS_MOTORES
#include "../report/ApoyoReporte.h"
#include "ApoyoTarifas.h"
#include "ReplicacionGrabada.h"
#include "data/EsquemaHistorial.h"
#include "report/ImpresionTarifas.h"
#include "report/LineaComandoReporte.h"
#include "report/ReporteVq.h"
#include "report/TrabajoReporte.h"
#include "report/VistaPreviaReporte.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/VentanaHistorial.h"
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

const QString kLista = QStringLiteral("   1");

// One scheduled version, as stored.
struct Programada {
    qint64 id = 0;
    QString vigencia, estado, usuario, maquina, descripcion;
};

std::vector<Programada> programadas(BaseDePrueba& base, const QString& codigo) {
    std::vector<Programada> r;
    QSqlQuery q(base.directa());
    q.prepare(QStringLiteral("SELECT Id, Vigencia, Estado, Usuario, Maquina, Descripcion FROM "
                             "TA_HISTORIAL_PROGRAMADAS WHERE IdTarea = ? ORDER BY Id"));
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.push_back({q.value(0).toLongLong(), q.value(1).toString(),
                     q.value(2).toString().trimmed(), q.value(3).toString().trimmed(),
                     q.value(4).toString().trimmed(), q.value(5).toString()});
    return r;
}

Bandas bandasProgramada(BaseDePrueba& base, qint64 id) {
    Bandas r;
    QSqlQuery q(base.directa());
    q.prepare(QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor FROM "
                             "TA_HISTORIAL_PROG_BANDAS WHERE IdProgramada = ?"));
    q.addBindValue(id);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.insert({q.value(0).toString(), q.value(1).toDouble()},
                 {q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

// The history's records of a list: (Accion, Id), oldest first.
QList<QPair<QString, qint64>> historial(BaseDePrueba& base, const QString& codigo) {
    QList<QPair<QString, qint64>> r;
    QSqlQuery q(base.directa());
    q.prepare(QStringLiteral("SELECT Accion, Id FROM TA_HISTORIAL_LISTAS WHERE IdTarea = ? ORDER "
                             "BY Id"));
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r << qMakePair(q.value(0).toString().trimmed(), q.value(1).toLongLong());
    return r;
}

Bandas bandasHistorial(BaseDePrueba& base, qint64 id) {
    Bandas r;
    QSqlQuery q(base.directa());
    q.prepare(QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor FROM "
                             "TA_HISTORIAL_BANDAS WHERE IdVersion = ?"));
    q.addBindValue(id);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.insert({q.value(0).toString(), q.value(1).toDouble()},
                 {q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

Bandas multiplicadas(const Bandas& b, double factor) {
    Bandas r;
    for (auto it = b.cbegin(); it != b.cend(); ++it)
        r.insert(it.key(), {it->first * factor, it->second * factor});
    return r;
}

// Schedules, straight in the tables, list `codigo` as it is stored with every amount multiplied
// by `factor` and description `descripcion`, in force from `vigencia` ("yyyy-MM-dd hh:mm:ss").
qint64 programarDirecto(BaseDePrueba& base, const QString& codigo, const QString& vigencia,
                        const QString& descripcion, int factor) {
    const QString columnas = ColumnasCabeceraHistorial();
    QString valores = columnas;
    valores.replace(QStringLiteral("Descripcion"), QStringLiteral("'%1'").arg(descripcion));
    base.ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_PROGRAMADAS (IdTarea, Vigencia, "
                                 "Estado, Momento, Usuario, Maquina, Bandas, %1) SELECT IdTarea, "
                                 "'%2', 'PENDIENTE', '2026-09-01 10:00:00', 'ANA', 'PC-ANA', 0, "
                                 "%3 FROM V_TA_TAREAS WHERE IdTarea = '%4'")
                      .arg(columnas, vigencia, valores, codigo));
    QSqlQuery q(base.directa());
    if (!q.exec(QStringLiteral("SELECT MAX(Id) FROM TA_HISTORIAL_PROGRAMADAS")) || !q.next())
        return 0;
    const qint64 id = q.value(0).toLongLong();
    base.ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_PROG_BANDAS (IdProgramada, "
                                 "UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, "
                                 "Valor) SELECT %1, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
                                 "Cantidad, Banda * %2, Valor * %2 FROM PORTEZONAENCO WHERE "
                                 "IdTarea = '%3'")
                      .arg(id)
                      .arg(factor)
                      .arg(codigo));
    return id;
}

// A trigger that refuses every `evento` on `tabla` ("falla de prueba").
void crearFalla(BaseDePrueba& base, const QString& tabla, const QString& evento) {
    if (base.esPostgres()) {
        base.ejecutar(QStringLiteral("CREATE FUNCTION falla_prueba() RETURNS trigger LANGUAGE "
                                     "plpgsql AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; "
                                     "END $$"));
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 FOR EACH ROW "
                                     "EXECUTE FUNCTION falla_prueba()")
                          .arg(evento, tabla));
    } else {
        base.ejecutar(QStringLiteral("CREATE TRIGGER falla_prueba BEFORE %1 ON %2 BEGIN SELECT "
                                     "RAISE(ABORT, 'falla de prueba'); END")
                          .arg(evento, tabla));
    }
}

int mensajesCon(const OperadorGuionado& op, int icono) {
    int n = 0;
    for (const auto& m : op.mostrados)
        if (m.botones >= 0 && (m.botones & 0x70) == icono) ++n;
    return n;
}

} // namespace

class PruebaProgramadas : public QObject {
    Q_OBJECT

private slots:
    // "Programar…" with the moments a clerk may type: without a time it is 00:00; a moment
    // not after now, or a text that is no date, is refused and asked again; cancelling
    // schedules nothing. The list in force and its history are never touched.
    void programarDesdeLaVentana_data() {
        QTest::addColumn<QStringList>("entradas"); // "<cancelar>" cancels the box
        QTest::addColumn<QString>("vigencia");     // "" when nothing is scheduled
        QTest::addColumn<int>("rechazos");
        QTest::newRow("sin hora") << QStringList{"01/10/2026"} << "2026-10-01 00:00:00" << 0;
        QTest::newRow("con hora") << QStringList{"1/10/2026 08:30"} << "2026-10-01 08:30:00" << 0;
        QTest::newRow("fecha pasada se pide de nuevo")
            << QStringList{"12/09/2026 14:05", "13/09/2026"} << "2026-09-13 00:00:00" << 1;
        QTest::newRow("no es una fecha")
            << QStringList{"el lunes", "31/02/2026", "02/10/2026 23:59"} << "2026-10-02 23:59:00"
            << 2;
        QTest::newRow("cancelada") << QStringList{"<cancelar>"} << "" << 0;
    }
    void programarDesdeLaVentana() {
        QFETCH(QStringList, entradas);
        QFETCH(QString, vigencia);
        QFETCH(int, rechazos);
        Editor e;
        ABRIR_EDITOR(e);
        const Bandas original = e.bandas(kLista);
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("KILOS 2027"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("2000"));
        for (const QString& t : entradas)
            e.op().entradas.push_back(t == QLatin1String("<cancelar>") ? std::nullopt
                                                                       : std::optional<QString>(t));
        e.tecla(Qt::Key_P, Qt::ControlModifier);
        QVERIFY(e.op().entradas.empty());
        QCOMPARE(mensajesCon(e.op(), Botones::Exclamacion), rechazos);
        QCOMPARE(mensajesCon(e.op(), Botones::Critico), 0);
        // The list in force, as it was.
        QCOMPARE(e.bandas(kLista), original);
        QCOMPARE(e.cabecera(kLista, QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS POR KILO"));
        QVERIFY(historial(e.base, kLista).isEmpty());
        const std::vector<Programada> p = programadas(e.base, kLista);
        if (vigencia.isEmpty()) {
            QVERIFY(p.empty());
            return;
        }
        QCOMPARE(p.size(), size_t(1));
        QCOMPARE(p[0].vigencia, vigencia);
        QCOMPARE(p[0].estado, QStringLiteral("PENDIENTE"));
        QCOMPARE(p[0].usuario, e.sesion->db().gUsuario.trimmed());
        QCOMPARE(p[0].maquina, QStringLiteral("PC-PRUEBA"));
        QCOMPARE(p[0].descripcion, QStringLiteral("KILOS 2027"));
        Bandas esperadas = original;
        esperadas[{QStringLiteral("   1"), 5.0}] = {2000.0, 0.0};
        QCOMPARE(bandasProgramada(e.base, p[0].id), esperadas);
        QCOMPARE(mensajesCon(e.op(), Botones::Informacion), 1);
    }

    // The start of an editor session at or after the moments applies the due versions, in
    // order, each with its history record (the version it replaced) and its replication; one
    // not yet due stays pending.
    void aplicarAlIniciar() {
        Editor e;
        ABRIR_EDITOR(e);
        const Bandas original = e.bandas(kLista);
        const qint64 primera =
            programarDirecto(e.base, kLista, QStringLiteral("2026-09-15 00:00:00"), "DOBLE", 2);
        const qint64 futura =
            programarDirecto(e.base, kLista, QStringLiteral("2026-10-01 00:00:00"), "FUTURA", 5);
        // Scheduled later on the same moment as another version: applied after it.
        const qint64 segunda =
            programarDirecto(e.base, kLista, QStringLiteral("2026-09-15 00:00:00"), "TRIPLE", 3);
        ReplicacionGrabada replicacion;
        e.v().AsignarReplicacion(&replicacion);
        // Not due yet.
        e.v().Iniciar();
        QCOMPARE(e.bandas(kLista), original);
        QVERIFY(replicacion.llamadas.isEmpty());

        e.sesion->entorno.ahora = QDateTime(QDate(2026, 9, 20), QTime(6, 0));
        e.v().Iniciar();
        QVERIFY2(e.op().mostrados.empty(), qPrintable(e.textos().join(QLatin1Char('|'))));
        QCOMPARE(e.bandas(kLista), multiplicadas(original, 3));
        QCOMPARE(e.cabecera(kLista, QStringLiteral("Descripcion")), QStringLiteral("TRIPLE"));
        const std::vector<Programada> p = programadas(e.base, kLista);
        QCOMPARE(p.size(), size_t(3));
        QCOMPARE(p[0].id, primera);
        QCOMPARE(p[0].estado, QStringLiteral("APLICADA"));
        QCOMPARE(p[1].id, futura);
        QCOMPARE(p[1].estado, QStringLiteral("PENDIENTE"));
        QCOMPARE(p[2].id, segunda);
        QCOMPARE(p[2].estado, QStringLiteral("APLICADA"));
        const auto h = historial(e.base, kLista);
        QCOMPARE(h.size(), 2);
        QCOMPARE(h[0].first, QStringLiteral("PROGRAMADA"));
        QCOMPARE(bandasHistorial(e.base, h[0].second), original);
        QCOMPARE(bandasHistorial(e.base, h[1].second), multiplicadas(original, 2));
        QCOMPARE(replicacion.llamadas, QStringList(2, QStringLiteral("V_TA_TAREAS|1|'   1'")));

        // A later start finds nothing more to apply.
        e.v().Iniciar();
        QCOMPARE(historial(e.base, kLista).size(), 2);
        QCOMPARE(replicacion.llamadas.size(), 2);
    }

    // Two sessions that both found the version due: the first applies it, the second finds it
    // applied and does nothing (no second history record, no failure).
    void dosSesionesAplicanUnaVez() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        programarDirecto(base, kLista, QStringLiteral("2026-09-01 00:00:00"), "DOBLE", 2);
        SesionDePrueba a(base), b(base);
        QVERIFY(a.abrir());
        QVERIFY(b.abrir());
        const auto va = LeerProgramadasVencidas(a.db(), a.entorno.ahora);
        const auto vb = LeerProgramadasVencidas(b.db(), b.entorno.ahora);
        QCOMPARE(va.size(), size_t(1));
        QCOMPARE(vb.size(), size_t(1));
        ReplicacionGrabada ra, rb;
        QString fa, fb;
        QVERIFY(AplicarProgramada(a.ctx, &ra, va[0], &fa));
        QVERIFY(!AplicarProgramada(b.ctx, &rb, vb[0], &fb));
        QCOMPARE(fa, QString());
        QCOMPARE(fb, QString());
        QCOMPARE(ra.llamadas.size(), 1);
        QVERIFY(rb.llamadas.isEmpty());
        QCOMPARE(historial(base, kLista).size(), 1);
        QVERIFY(a.operador.mostrados.empty());
        QVERIFY(b.operador.mostrados.empty());
    }

    // The same with two programs started at once on versions of several lists: every version
    // applied exactly once, each told by exactly one of them.
    void dosProgramasALaVez() {
        const QString programa =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tarifas"));
        if (!QFile::exists(programa)) QSKIP("el programa tarifas no está compilado");
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        const QStringList listas{QStringLiteral("   1"), QStringLiteral("   3"),
                                 QStringLiteral("   5")};
        for (const QString& l : listas) {
            programarDirecto(base, l, QStringLiteral("2026-01-01 00:00:00"), "DOBLE", 2);
            programarDirecto(base, l, QStringLiteral("2026-02-01 00:00:00"), "TRIPLE", 3);
        }
        QTemporaryDir ejecucion;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VQ_CARPETA_APLICACION"), base.carpeta());
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion.path());
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        const QString sesion = QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                                   .arg(base.servidor(), base.baseDeDatos(), base.usuario());
        QProcess p1, p2;
        for (QProcess* p : {&p1, &p2}) {
            p->setProcessEnvironment(entorno);
            p->start(programa, {QStringLiteral("--aplicar-programadas"), sesion});
        }
        QStringList lineas;
        for (QProcess* p : {&p1, &p2}) {
            QVERIFY(p->waitForFinished(120000));
            const QString err = QString::fromUtf8(p->readAllStandardError());
            QVERIFY2(p->exitCode() == 0, qPrintable(err));
            QVERIFY2(err.isEmpty(), qPrintable(err));
            lineas << QString::fromUtf8(p->readAllStandardOutput())
                          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        QCOMPARE(lineas.size(), 6);
        for (const QString& l : listas) {
            const auto h = historial(base, l);
            QCOMPARE(h.size(), 2);
            for (const Programada& p : programadas(base, l))
                QCOMPARE(p.estado, QStringLiteral("APLICADA"));
            QCOMPARE(
                lineas.filter(QStringLiteral("Lista ") + l.trimmed() + QLatin1Char(' ')).size(), 2);
        }
    }

    // A version that cannot be applied stays pending, the list and its history as they were,
    // and the failure is told (also at the start of the editor).
    void fallaDejaPendiente_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("la base rechaza las bandas") << "bandas"
                                                    << "falla de prueba";
        QTest::newRow("codigo reservado") << "reservado"
                                          << "reservado";
    }
    void fallaDejaPendiente() {
        QFETCH(QString, caso);
        QFETCH(QString, motivo);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        const qint64 id =
            programarDirecto(base, kLista, QStringLiteral("2026-09-01 00:00:00"), "DOBLE", 2);
        if (caso == QLatin1String("bandas"))
            crearFalla(base, QStringLiteral("PORTEZONAENCO"), QStringLiteral("INSERT"));
        else
            base.ejecutar(QStringLiteral("UPDATE V_TA_TAREAS SET HabilitarPara = 'C' WHERE "
                                         "IdTarea = '   1'"));
        Editor e(base);
        ABRIR_EDITOR(e);
        QCOMPARE(e.op().mostrados.size(), size_t(1));
        QVERIFY2(e.op().mostrados.front().texto.contains(motivo),
                 qPrintable(e.op().mostrados.front().texto));
        QVERIFY(e.op().mostrados.front().texto.contains(QStringLiteral("Lista 1")));
        QCOMPARE(programadas(base, kLista).front().estado, QStringLiteral("PENDIENTE"));
        QVERIFY(historial(base, kLista).isEmpty());
        QCOMPARE(e.cabecera(kLista, QStringLiteral("Descripcion")),
                 QStringLiteral("ENCOMIENDAS POR KILO"));
        QCOMPARE(e.bandas(kLista).size(), 64);
        QCOMPARE(bandasProgramada(base, id).size(), 64);
    }

    // "Historial…": pending versions first, marked; rescheduled and cancelled from there (a
    // version another session applied or cancelled meanwhile is told, not changed).
    void reprogramarYCancelar() {
        Editor e;
        ABRIR_EDITOR(e);
        const qint64 id =
            programarDirecto(e.base, kLista, QStringLiteral("2026-10-01 00:00:00"), "DOBLE", 2);
        const qint64 otra =
            programarDirecto(e.base, kLista, QStringLiteral("2026-11-01 00:00:00"), "TRIPLE", 3);
        VentanaHistorial v(e.sesion->db(), kLista, [] { return ListaBandas{}; }, {});
        QVERIFY(!v.cmdReprogramar->isEnabled()); // no operator yet
        v.AsignarOperador(&e.op(), [&] { return e.sesion->entorno.ahora; });
        QCOMPARE(v.modelo->rowCount(), 3);
        QVERIFY(v.modelo->Fila(0).programada);
        QCOMPARE(v.modelo->Fila(0).id, otra);
        QCOMPARE(v.modelo->index(1, 4).data().toString(), QStringLiteral("Programada (pendiente)"));
        QCOMPARE(v.modelo->index(1, 1).data().toString(), QStringLiteral("programada"));
        QVERIFY(v.modelo->Fila(2).actual);
        QVERIFY(v.lblLista->text().contains(QStringLiteral("2 programadas")));

        v.tblVersiones->selectRow(1);
        QVERIFY(v.cmdReprogramar->isEnabled());
        QCOMPARE(v.cmdRestaurar->text(), QStringLiteral("Abrir"));
        e.op().entradas = {std::optional<QString>(QStringLiteral("01/09/2026")),
                           std::optional<QString>(QStringLiteral("20/10/2026 10:00"))};
        QVERIFY(v.Reprogramar());
        QCOMPARE(programadas(e.base, kLista)[0].vigencia, QStringLiteral("2026-10-20 10:00:00"));
        QCOMPARE(mensajesCon(e.op(), Botones::Exclamacion), 1); // the past date

        // Cancelled by another session meanwhile.
        e.base.ejecutar(
            QStringLiteral("UPDATE TA_HISTORIAL_PROGRAMADAS SET Estado = 'CANCELADA' WHERE Id = %1")
                .arg(otra));
        v.tblVersiones->selectRow(0);
        QCOMPARE(v.modelo->Fila(0).id, otra);
        e.op().entradas = {std::optional<QString>(QStringLiteral("05/11/2026"))};
        QVERIFY(!v.Reprogramar());
        QCOMPARE(mensajesCon(e.op(), Botones::Exclamacion), 2);
        QCOMPARE(programadas(e.base, kLista)[1].vigencia, QStringLiteral("2026-11-01 00:00:00"));
        // The table now shows the one left.
        QCOMPARE(v.modelo->rowCount(), 2);

        v.tblVersiones->selectRow(0);
        e.op().respuestas = {Respuesta::No};
        QVERIFY(!v.CancelarProgramada());
        QCOMPARE(programadas(e.base, kLista)[0].estado, QStringLiteral("PENDIENTE"));
        e.op().respuestas = {Respuesta::Si};
        QVERIFY(v.CancelarProgramada());
        QCOMPARE(programadas(e.base, kLista)[0].id, id);
        QCOMPARE(programadas(e.base, kLista)[0].estado, QStringLiteral("CANCELADA"));
        QCOMPARE(v.modelo->rowCount(), 1);
        QVERIFY(historial(e.base, kLista).isEmpty());
    }

    // A pending version opened on screen and scheduled again: the edit takes its place (the
    // opened one cancelled in the same transaction); the list in force is not touched.
    void abrirEditarYProgramarDeNuevo() {
        Editor e;
        ABRIR_EDITOR(e);
        const Bandas original = e.bandas(kLista);
        const qint64 id =
            programarDirecto(e.base, kLista, QStringLiteral("2026-10-01 00:00:00"), "DOBLE", 2);
        e.abrirLista(QStringLiteral("1"));
        QVERIFY(e.v().AbrirProgramada(id));
        QCOMPARE(e.v().txtFields[1]->text().trimmed(), QStringLiteral("DOBLE"));
        QCOMPARE(e.g().TextMatrix(1, 2).remove(QLatin1Char('.')), QStringLiteral("2500"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("2600"));
        // The moment proposed is the opened version's: accepted as it is.
        e.op().entradas = {std::optional<QString>(QStringLiteral("01/10/2026 00:00"))};
        QVERIFY(e.v().Programar());
        const std::vector<Programada> p = programadas(e.base, kLista);
        QCOMPARE(p.size(), size_t(2));
        QCOMPARE(p[0].estado, QStringLiteral("CANCELADA"));
        QCOMPARE(p[1].estado, QStringLiteral("PENDIENTE"));
        QCOMPARE(p[1].vigencia, QStringLiteral("2026-10-01 00:00:00"));
        QCOMPARE(p[1].descripcion, QStringLiteral("DOBLE"));
        Bandas esperadas = multiplicadas(original, 2);
        esperadas[{QStringLiteral("   1"), 5.0}] = {2600.0, 0.0};
        QCOMPARE(bandasProgramada(e.base, p[1].id), esperadas);
        QCOMPARE(e.bandas(kLista), original);
        // One that is no longer pending does not open.
        QVERIFY(!e.v().AbrirProgramada(id));
    }

    // The report of one list on a date prints the version then in force: the recorded one on an
    // earlier date (header and bands as they were), the scheduled one on a later date, the list
    // as stored otherwise; from the command line, and from the preview's date.
    void reporteEnUnaFecha() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        Editor e;
        ABRIR_EDITOR(e);
        QVERIFY(apoyo_reporte::InstalarDefinicion(e.base.carpeta()));
        // Saved at 14:05:09 (list 1, destination 1, 5 kg: 1250 before, 1375 after), then
        // scheduled for 01/10/2026 with 2000.
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("KILOS NUEVOS"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("1375"));
        e.tecla(Qt::Key_F2);
        e.sesion->entorno.ahora = e.sesion->entorno.ahora.addSecs(60);
        e.abrirLista(QStringLiteral("1"));
        e.v().txtFields[1]->setText(QStringLiteral("KILOS 2027"));
        e.g().SetTextMatrix(1, 2, QStringLiteral("2000"));
        e.op().entradas = {std::optional<QString>(QStringLiteral("01/10/2026"))};
        e.tecla(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(programadas(e.base, kLista).size(), size_t(1));
        QCOMPARE(historial(e.base, kLista).size(), 1);

        QTemporaryDir carpeta;
        struct Caso {
            const char* fecha; // nullptr: no --fecha
            const char* lista;
            const char* importe;
        };
        const Caso casos[] = {
            {nullptr, "Lista 1 - KILOS NUEVOS", "1.375,00"},
            {"01/09/2026", "Lista 1 - ENCOMIENDAS POR KILO", "1.250,00"},
            {"12/09/2026 14:05", "Lista 1 - ENCOMIENDAS POR KILO", "1.250,00"},
            {"20/09/2026", "Lista 1 - KILOS NUEVOS", "1.375,00"},
            {"01/10/2026", "Lista 1 - KILOS 2027", "2.000,00"},
        };
        int n = 0;
        for (const Caso& c : casos) {
            const QString pdf = carpeta.filePath(QStringLiteral("r%1.pdf").arg(++n));
            QStringList argumentos{QStringLiteral("--reporte"), QStringLiteral("rp_TARIFASENCO"),
                                   QStringLiteral("--lista"),   QStringLiteral("1"),
                                   QStringLiteral("--pdf"),     pdf};
            if (c.fecha) argumentos << QStringLiteral("--fecha") << QString::fromLatin1(c.fecha);
            argumentos << QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                              .arg(e.base.servidor(), e.base.baseDeDatos(), e.base.usuario());
            SesionDePrueba s(e.base);
            const int salida = EjecutarPedidoReporte(s.ctx, LeerPedidoReporte(argumentos));
            const QString caso = QString::fromLatin1(c.fecha ? c.fecha : "sin fecha");
            QVERIFY2(salida == SalidaReporte::Escrito, qPrintable(caso + s.operador.todo()));
            const QString texto = apoyo_reporte::TextoPdf(pdf);
            QVERIFY2(texto.contains(QString::fromLatin1(c.lista)), qPrintable(caso + texto));
            // Destination 1 up to 5 kg: the first amount of the matrix.
            const QStringList lineas = texto.split(QLatin1Char('\n'));
            const QStringList fila = lineas.filter(QRegularExpression(QStringLiteral("^\\s*5\\s")));
            QVERIFY2(!fila.isEmpty() && apoyo_reporte::Palabras(fila.first()).value(2) ==
                                            QString::fromLatin1(c.importe),
                     qPrintable(caso + QLatin1Char('\n') + fila.join(QLatin1Char('\n'))));
        }
        // A date needs one list.
        const PedidoReporte sinLista = LeerPedidoReporte(
            {QStringLiteral("--reporte"), QStringLiteral("rp_TARIFASENCO"), QStringLiteral("--pdf"),
             QStringLiteral("x.pdf"), QStringLiteral("--fecha"), QStringLiteral("01/09/2026")});
        QVERIFY(sinLista.error.startsWith(QStringLiteral("--fecha necesita --lista")));

        // The preview: a date typed in it shows the list as it was then; emptied, as it is.
        ReporteVq reporte(e.sesion->ctx);
        ImpresionTarifas impresion(e.sesion->ctx, reporte);
        QStringList vistas;
        reporte.mostrarVistaPrevia = [&](VistaPreviaReporte& v) {
            QVERIFY(v.txtFecha);
            vistas << v.txtFecha->text() + QLatin1Char('|') + v.Trabajo().Fuente().Sentencia();
            if (vistas.size() == 1) v.txtFecha->setText(QStringLiteral("01/09/2026"));
            if (vistas.size() == 2) v.txtFecha->setText(QStringLiteral("el martes"));
            if (vistas.size() == 3) v.txtFecha->clear();
            if (vistas.size() <= 3) v.accionFecha->trigger();
        };
        impresion.ImprimirTarifas(QStringLiteral("1"));
        QCOMPARE(vistas.size(), 4);
        QVERIFY(vistas[0].startsWith(QLatin1Char('|')));
        QVERIFY(!vistas[0].contains(QStringLiteral("TA_HISTORIAL"), Qt::CaseInsensitive));
        QVERIFY2(vistas[1].startsWith(QStringLiteral("01/09/2026 00:00|")), qPrintable(vistas[1]));
        QVERIFY(vistas[1].contains(QStringLiteral("ta_historial_bandas"), Qt::CaseInsensitive));
        // A text that is no date is told, and the preview shows the date it had.
        QVERIFY2(vistas[2].startsWith(QStringLiteral("01/09/2026 00:00|")), qPrintable(vistas[2]));
        QVERIFY(vistas[3].startsWith(QLatin1Char('|')));
        QCOMPARE(mensajesCon(e.op(), Botones::Exclamacion), 1);
    }

    // A database with the history but without the scheduled versions' tables gets them at the
    // start, the history and the family's tables left as they are.
    void tablasCreadasEnUnaBaseConHistorial() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_PROG_BANDAS"));
        base.ejecutar(QStringLiteral("DROP TABLE TA_HISTORIAL_PROGRAMADAS"));
        base.ejecutar(QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (IdTarea, Accion, Momento) "
                                     "VALUES ('   1', 'GRABAR', '2026-01-01 00:00:00')"));
        SesionDePrueba s(base);
        const QString linea = QStringLiteral("@Server=") + base.servidor() +
                              QStringLiteral("; @DbName=") + base.baseDeDatos() +
                              QStringLiteral("; @Usuario=") + base.usuario() +
                              QStringLiteral("; @Password=;");
        QVERIFY(InicioAplicacion(s.ctx, linea, QString(), 3));
        QVERIFY2(s.operador.mostrados.empty(), qPrintable(s.operador.todo()));
        const auto contar = [&](const QString& tabla) {
            QSqlQuery q(base.directa());
            return q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabla) && q.next()
                       ? q.value(0).toInt()
                       : -1;
        };
        QCOMPARE(contar(QStringLiteral("TA_HISTORIAL_LISTAS")), 1);
        QCOMPARE(contar(QStringLiteral("TA_HISTORIAL_PROGRAMADAS")), 0);
        QCOMPARE(contar(QStringLiteral("TA_HISTORIAL_PROG_BANDAS")), 0);
        // Usable at once: a version scheduled and applied on it.
        programarDirecto(base, kLista, QStringLiteral("2026-09-01 00:00:00"), "DOBLE", 2);
        QCOMPARE(AplicarProgramadasVencidas(s.ctx, nullptr).aplicadas.size(), size_t(1));
        QCOMPARE(ActualizarEsquemaHistorial(s.db().gCnn()), QString());
    }
};

QTEST_MAIN(PruebaProgramadas)
#include "test_programadas.moc"

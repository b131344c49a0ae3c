// The history's statements as SQL Server and Oracle receive them, to the blank; the summary of a
// change; which recorded version was in force on a date.
#include "data/DialectoMotores.h"
#include "data/EsquemaHistorial.h"
#include "tariffs/AumentoAnual.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/VentanaHistorial.h"
#include <QTest>

namespace {

// Header columns shared by the list table, the history and the scheduled versions, in the order
// every expected statement lists them. The loop at the "aplicar" rows splits this text on ", " to
// build one assignment per column, so the separator must stay exactly a comma and one blank.
const QString kCabecera = QStringLiteral(
    "Descripcion, TasaIVA, CuentaContable, ComisionPorc, ComisionImporte, ComisionPorcDest, "
    "ComisionImporteDest, ModificaValor, Exento, PideDatosAdic, HabilitarPara, ADomicilio, "
    "RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, PIDEFHEMISION, "
    "PIDENROEXP, PIDEFHENTREGA");
// The history row's own columns, which come before the header columns in the expected INSERT into
// TA_HISTORIAL_LISTAS.
const QString kRegistro = QStringLiteral("IdTarea, Accion, Momento, Usuario, Maquina, Existia, "
                                         "Bandas, BandasCambiadas, CambioPromedio, CambioMayor");

// Builds a record whose code, user and machine each hold an apostrophe, so every expected
// statement must show them doubled (O'1 becomes O''1). The leading blank of " O'1" survives inside
// the quoted literal, so the code is never trimmed on the way into SQL.
RegistroHistorial registro(bool existia) {
    RegistroHistorial r;
    r.codigo = QStringLiteral(" O'1");
    r.accion = QStringLiteral("GRABAR");
    r.momento = QDateTime(QDate(2026, 3, 3), QTime(9, 5, 7));
    r.usuario = QStringLiteral("D'ANGELO");
    r.maquina = QStringLiteral("CAJA'2");
    r.existia = existia;
    // Both INSERT forms write these two counts as "64, 2", whether the list existed or not.
    r.resumen.bandas = 64;
    r.resumen.cambiadas = 2;
    // Only a record of an existing list carries the average and largest change. For a new list
    // they stay unset, and the INSERT writes Null for both, as the "version sin cabecera" row
    // expects.
    if (existia) {
        r.resumen.promedio = 1.5;
        r.resumen.mayor = -12.25;
    }
    return r;
}

// Scheduled version holding only its id and the moment it takes force, parsed by LeerMomento from
// the same text form the statements use. ProgramadaVigenteEn is checked on these two fields alone.
VersionProgramada programada(qint64 id, const QString& vigencia) {
    VersionProgramada v;
    v.id = id;
    v.vigencia = LeerMomento(vigencia);
    return v;
}

// History version holding only its id and the moment it was recorded, which is all
// VersionVigenteEn is checked against.
VersionHistorial version(qint64 id, const QString& momento) {
    VersionHistorial v;
    v.id = id;
    v.momento = LeerMomento(momento);
    return v;
}

} // namespace

// Checks the exact text of every history and scheduling statement on two engines, the schema each
// engine receives, the summary of a change and the choice of the version in force on a date. No
// widgets are created, so QTEST_APPLESS_MAIN is enough.
class PruebaSentenciasHistorial : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs a statement built by the production functions with its expected text after
    // TraducirSentencia for SQL Server and for Oracle. Every row here expects the same text on
    // both engines, so these statements must pass through either translation unchanged, down to
    // each blank.
    void textosDeLasSentencias_data() {
        QTest::addColumn<QString>("sentencia");
        QTest::addColumn<QString>("sqlServer");
        QTest::addColumn<QString>("oracle");
        const QString valores =
            QStringLiteral("' O''1', 'GRABAR', '2026-03-03 09:05:07', 'D''ANGELO', 'CAJA''2', ");
        // With the list existing, the version copies the current header straight from V_TA_TAREAS
        // in one INSERT ... SELECT, writing Existia 1 and the summary 64, 2, 1.5, -12.25 taken
        // from registro(true).
        const QString conCabecera = QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (") +
                                    kRegistro + QStringLiteral(", ") + kCabecera +
                                    QStringLiteral(") SELECT ") + valores +
                                    QStringLiteral("1, 64, 2, 1.5, -12.25, ") + kCabecera +
                                    QStringLiteral(" FROM V_TA_TAREAS WHERE IdTarea = ' O''1'");
        QTest::newRow("version con cabecera")
            << SentenciasRegistro(registro(true)).at(0) << conCabecera << conCabecera;
        // Without a stored list there is no header to copy, so a plain VALUES insert is used
        // instead, with Existia 0 and Null for both unset change figures.
        const QString sinCabecera = QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (") +
                                    kRegistro + QStringLiteral(") VALUES (") + valores +
                                    QStringLiteral("0, 64, 2, Null, Null)");
        QTest::newRow("version sin cabecera")
            << SentenciasRegistro(registro(false)).at(0) << sinCabecera << sinCabecera;
        // The bands are tied to the version just inserted through MAX(Id) for the code. This
        // second statement therefore has to run after the first; run before it, the bands would
        // attach to the previous version.
        const QString bandas = QStringLiteral(
            "INSERT INTO TA_HISTORIAL_BANDAS (IdVersion, UnidadMedida, IdUnegOrigen, "
            "IdUnegDestino, Cantidad, Banda, Valor) SELECT (SELECT MAX(Id) FROM "
            "TA_HISTORIAL_LISTAS WHERE IdTarea = ' O''1'), UnidadMedida, IdUnegOrigen, "
            "IdUnegDestino, Cantidad, Banda, Valor FROM PORTEZONAENCO WHERE IdTarea = ' O''1'");
        QTest::newRow("bandas") << SentenciasRegistro(registro(true)).at(1) << bandas << bandas;
        // Versions come newest first (Id DESC), the order VersionVigenteEn is fed in the
        // versionVigente test.
        const QString versiones = QStringLiteral(
            "SELECT Id, Accion, Momento, Usuario, Maquina, Existia, Bandas, BandasCambiadas, "
            "CambioPromedio, CambioMayor, Descripcion FROM TA_HISTORIAL_LISTAS WHERE IdTarea = "
            "' O''1' ORDER BY Id DESC");
        QTest::newRow("versiones")
            << SentenciaVersiones(QStringLiteral(" O'1")) << versiones << versiones;
        // Bands are deleted through a subquery on the versions they belong to. This statement must
        // run before the one that deletes those versions; otherwise the subquery would find
        // nothing and the bands would remain.
        const QString podaBandas = QStringLiteral(
            "DELETE TA_HISTORIAL_BANDAS WHERE IdVersion IN (SELECT Id FROM TA_HISTORIAL_LISTAS "
            "WHERE IdTarea = ' O''1' AND (Id <= 17 OR Momento < '2026-01-31 23:59:00'))");
        const QString podaVersiones = QStringLiteral(
            "DELETE TA_HISTORIAL_LISTAS WHERE IdTarea = ' O''1' AND (Id <= 17 OR Momento < "
            "'2026-01-31 23:59:00')");
        // Prunes versions up to Id 17 or recorded before the given moment, and either bound alone
        // is enough, hence the OR. Momento is varchar(19) text, and the fixed "yyyy-MM-dd
        // HH:mm:ss" form makes '<' follow date order.
        const QStringList poda = SentenciasPoda(QStringLiteral(" O'1"), 17,
                                                LeerMomento(QStringLiteral("2026-01-31 23:59:00")));
        const QString cabecera = QStringLiteral("SELECT IdTarea, ") + kCabecera +
                                 QStringLiteral(" FROM TA_HISTORIAL_LISTAS WHERE Id = 42");
        QTest::newRow("cabecera de una version")
            << SentenciaCabeceraVersion(42) << cabecera << cabecera;
        const QString bandasVersion = QStringLiteral(
            "SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida FROM "
            "TA_HISTORIAL_BANDAS WHERE IdVersion = 42 ORDER BY Cantidad");
        QTest::newRow("bandas de una version")
            << SentenciaBandasVersion(42) << bandasVersion << bandasVersion;
        // Statement 0 is the bands delete and statement 1 the versions delete. QStringList::value
        // returns an empty string past the end, so a missing statement fails the comparison
        // instead of aborting the test.
        QTest::newRow("poda de bandas") << poda.value(0) << podaBandas << podaBandas;
        QTest::newRow("poda de versiones") << poda.value(1) << podaVersiones << podaVersiones;

        // Scheduled versions.
        const QDateTime momento(QDate(2027, 1, 1), QTime(0, 0));
        // The Estado = 'PENDIENTE' guard means marking, cancelling and rescheduling only touch a
        // pending version. A version already applied or cancelled is left as it is. Cambio records
        // the moment of the change of state.
        const QString marcar = QStringLiteral(
            "UPDATE TA_HISTORIAL_PROGRAMADAS SET Estado = 'APLICADA', Cambio = '2027-01-01 "
            "00:00:00' WHERE Id = 42 AND Estado = 'PENDIENTE'");
        QTest::newRow("marcar aplicada")
            << SentenciaMarcarAplicada(42, momento) << marcar << marcar;
        const QString cancelar = QStringLiteral(
            "UPDATE TA_HISTORIAL_PROGRAMADAS SET Estado = 'CANCELADA', Cambio = '2027-01-01 "
            "00:00:00' WHERE Id = 42 AND Estado = 'PENDIENTE'");
        QTest::newRow("cancelar programada")
            << SentenciaCancelarProgramada(42, momento) << cancelar << cancelar;
        // Rescheduling changes only Vigencia and, unlike marking or cancelling, does not write
        // Cambio.
        const QString reprogramar =
            QStringLiteral("UPDATE TA_HISTORIAL_PROGRAMADAS SET Vigencia = '2027-01-01 00:00:00' "
                           "WHERE Id = 42 AND Estado = 'PENDIENTE'");
        QTest::newRow("reprogramar")
            << SentenciaReprogramar(42, momento) << reprogramar << reprogramar;
        const QString columnasVersion = QStringLiteral(
            "SELECT Id, IdTarea, Vigencia, Estado, Momento, Usuario, Maquina, Bandas, "
            "Descripcion FROM TA_HISTORIAL_PROGRAMADAS WHERE ");
        // Pending versions of one list: latest Vigencia first and, on an equal Vigencia, the
        // highest Id first.
        const QString deLista =
            columnasVersion + QStringLiteral("IdTarea = ' O''1' AND Estado = 'PENDIENTE' ORDER "
                                             "BY Vigencia DESC, Id DESC");
        QTest::newRow("programadas de una lista")
            << SentenciaProgramadasDeLista(QStringLiteral(" O'1")) << deLista << deLista;
        // Due versions across every list, those whose Vigencia has been reached at the given
        // moment. They come in ascending Vigencia and then Id, so they are applied in the order
        // they take force.
        const QString vencidas =
            columnasVersion + QStringLiteral("Estado = 'PENDIENTE' AND Vigencia <= '2027-01-01 "
                                             "00:00:00' ORDER BY Vigencia, Id");
        QTest::newRow("programadas vencidas")
            << SentenciaProgramadasVencidas(momento) << vencidas << vencidas;
        const QString cabeceraProgramada = QStringLiteral("SELECT IdTarea, ") + kCabecera +
                                           QStringLiteral(" FROM TA_HISTORIAL_PROGRAMADAS WHERE "
                                                          "Id = 42");
        QTest::newRow("cabecera programada")
            << SentenciaCabeceraProgramada(42) << cabeceraProgramada << cabeceraProgramada;
        const QString bandasProgramada = QStringLiteral(
            "SELECT IdUnegDestino, Cantidad, Banda, Valor, IdUnegOrigen, UnidadMedida FROM "
            "TA_HISTORIAL_PROG_BANDAS WHERE IdProgramada = 42 ORDER BY Cantidad");
        QTest::newRow("bandas programadas")
            << SentenciaBandasProgramada(42) << bandasProgramada << bandasProgramada;
        // For an existing header each column gets its own scalar subquery on scheduled row 42, for
        // example "Descripcion = (SELECT Descripcion FROM TA_HISTORIAL_PROGRAMADAS WHERE Id =
        // 42)".
        QStringList asignaciones;
        for (const QString& c : kCabecera.split(QStringLiteral(", ")))
            asignaciones << c + QStringLiteral(" = (SELECT ") + c +
                                QStringLiteral(" FROM TA_HISTORIAL_PROGRAMADAS WHERE Id = 42)");
        const QString actualizar = QStringLiteral("UPDATE V_TA_TAREAS SET ") +
                                   asignaciones.join(QStringLiteral(", ")) +
                                   QStringLiteral(" WHERE IdTarea = ' O''1'");
        // The third argument says whether the list's header already exists: true gives an UPDATE
        // of V_TA_TAREAS, false an INSERT. The rows below take statement 0 for the header, 1 for
        // deleting the current bands and 2 for copying the scheduled bands.
        QTest::newRow("aplicar: cabecera existente")
            << SentenciasAplicarProgramada(42, QStringLiteral(" O'1"), true).value(0) << actualizar
            << actualizar;
        const QString insertar = QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, ") + kCabecera +
                                 QStringLiteral(") SELECT ' O''1', ") + kCabecera +
                                 QStringLiteral(" FROM TA_HISTORIAL_PROGRAMADAS WHERE Id = 42");
        QTest::newRow("aplicar: cabecera nueva")
            << SentenciasAplicarProgramada(42, QStringLiteral(" O'1"), false).value(0) << insertar
            << insertar;
        const QString borrar = QStringLiteral("DELETE PORTEZONAENCO WHERE IdTarea = ' O''1'");
        QTest::newRow("aplicar: bandas anteriores")
            << SentenciasAplicarProgramada(42, QStringLiteral(" O'1"), true).value(1) << borrar
            << borrar;
        const QString copiar = QStringLiteral(
            "INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor) SELECT ' O''1', UnidadMedida, IdUnegOrigen, IdUnegDestino, "
            "Cantidad, Banda, Valor FROM TA_HISTORIAL_PROG_BANDAS WHERE IdProgramada = 42");
        QTest::newRow("aplicar: bandas nuevas")
            << SentenciasAplicarProgramada(42, QStringLiteral(" O'1"), false).value(2) << copiar
            << copiar;

        // The yearly rise.
        CriterioAumento todas, unidad;
        unidad.tipo = CriterioAumento::Tipo::Unidad;
        unidad.unidad = QStringLiteral("K'G ");
        const QString listas =
            QStringLiteral("SELECT IdTarea, Descripcion, HabilitarPara FROM V_TA_TAREAS");
        QTest::newRow("aumento: todas") << SentenciaListasAumento(todas) << listas << listas;
        const QString deUnidad =
            listas + QStringLiteral(" WHERE IdTarea IN (SELECT IdTarea FROM PORTEZONAENCO WHERE "
                                    "UnidadMedida = 'K''G')");
        QTest::newRow("aumento: una unidad")
            << SentenciaListasAumento(unidad) << deUnidad << deUnidad;
        // Common prefix for scheduling a rise: the list code, Vigencia from momento, state
        // PENDIENTE, the record's moment, user and machine, and 64 bands. Only the source after
        // FROM depends on the last argument.
        const QString programar =
            QStringLiteral("INSERT INTO TA_HISTORIAL_PROGRAMADAS (IdTarea, Vigencia, Estado, "
                           "Momento, Usuario, Maquina, Bandas, ") +
            kCabecera +
            QStringLiteral(") SELECT ' O''1', '2027-01-01 00:00:00', 'PENDIENTE', '2026-03-03 "
                           "09:05:07', 'D''ANGELO', 'CAJA''2', 64, ") +
            kCabecera + QStringLiteral(" FROM ");
        const QString desdeLista =
            programar + QStringLiteral("V_TA_TAREAS WHERE IdTarea = ' O''1'");
        // A source id of 0 copies the header from the list as stored; a nonzero id, 42 in the next
        // row, copies it from that scheduled version instead.
        QTest::newRow("aumento: programar desde la lista")
            << SentenciaProgramarAumento(registro(true), QStringLiteral(" O'1"), momento, 64, 0)
            << desdeLista << desdeLista;
        const QString desdeProgramada =
            programar + QStringLiteral("TA_HISTORIAL_PROGRAMADAS WHERE Id = 42");
        QTest::newRow("aumento: programar desde una programada")
            << SentenciaProgramarAumento(registro(true), QStringLiteral(" O'1"), momento, 64, 42)
            << desdeProgramada << desdeProgramada;
    }
    void textosDeLasSentencias() {
        QFETCH(QString, sentencia);
        QFETCH(QString, sqlServer);
        QFETCH(QString, oracle);
        // Every row also checks that recording a version yields exactly two statements, the
        // version and then its bands, which the first and "bandas" rows index into.
        QCOMPARE(SentenciasRegistro(registro(true)).size(), 2);
        QCOMPARE(TraducirSentencia(sentencia, Motor::SqlServer), sqlServer);
        QCOMPARE(TraducirSentencia(sentencia, Motor::Oracle), oracle);
    }

    void podaSoloLoPedido() {
        QVERIFY(SentenciasPoda(QStringLiteral("   1"), std::nullopt, std::nullopt).isEmpty());
        QVERIFY(SentenciasPoda(QStringLiteral("   1"), 3, std::nullopt)
                    .value(1)
                    .endsWith(QStringLiteral("AND (Id <= 3)")));
    }

    // Motor travels as int in the data table and is cast back to the enum in the test function.
    void esquemaEnSqlServerYOracle_data() {
        QTest::addColumn<int>("motor");
        QTest::addColumn<QStringList>("esperado");
        // Each engine receives nine statements in a fixed order: the versions table and its index,
        // the bands table and its index, the scheduled table with two indexes, then the scheduled
        // bands table and its index. Moments are varchar(19), exactly the length of "yyyy-MM-dd
        // HH:mm:ss".
        QTest::newRow("SQL Server")
            << static_cast<int>(Motor::SqlServer)
            << QStringList{
                   "CREATE TABLE TA_HISTORIAL_LISTAS (Id int IDENTITY(1,1) NOT NULL PRIMARY KEY, "
                   "IdTarea varchar(4) NOT NULL, Accion varchar(10) NOT NULL, Momento "
                   "varchar(19) NOT NULL, Usuario varchar(50), Maquina varchar(50), Existia int "
                   "DEFAULT 0, Bandas int DEFAULT 0, BandasCambiadas int DEFAULT 0, "
                   "CambioPromedio numeric(19,4), CambioMayor numeric(19,4), Descripcion "
                   "varchar(50), TasaIVA numeric(19,4), CuentaContable varchar(20), ComisionPorc "
                   "numeric(19,4), ComisionImporte numeric(19,4), ComisionPorcDest "
                   "numeric(19,4), ComisionImporteDest numeric(19,4), ModificaValor bit DEFAULT "
                   "0, Exento bit DEFAULT 0, PideDatosAdic bit DEFAULT 0, HabilitarPara "
                   "varchar(10), ADomicilio int DEFAULT 0, RetDomicilio int DEFAULT 0, PorUd int "
                   "DEFAULT 0, HorasEstimadas int DEFAULT 0, SEGUNDOS int DEFAULT 0, "
                   "PIDEFHPRESENTACION int DEFAULT 0, PIDEFHEMISION int DEFAULT 0, PIDENROEXP "
                   "int DEFAULT 0, PIDEFHENTREGA int DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_LISTAS_TAREA ON TA_HISTORIAL_LISTAS (IdTarea, Id)",
                   "CREATE TABLE TA_HISTORIAL_BANDAS (IdVersion int NOT NULL, UnidadMedida "
                   "varchar(4), IdUnegOrigen varchar(4), IdUnegDestino varchar(4) NOT NULL, "
                   "Cantidad numeric(18,4) NOT NULL, Banda numeric(19,4) DEFAULT 0, Valor "
                   "numeric(19,4) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_BANDAS_VERSION ON TA_HISTORIAL_BANDAS (IdVersion, "
                   "IdUnegDestino)",
                   "CREATE TABLE TA_HISTORIAL_PROGRAMADAS (Id int IDENTITY(1,1) NOT NULL PRIMARY "
                   "KEY, IdTarea varchar(4) NOT NULL, Vigencia varchar(19) NOT NULL, Estado "
                   "varchar(10) NOT NULL, Momento varchar(19) NOT NULL, Usuario varchar(50), "
                   "Maquina varchar(50), Cambio varchar(19), Bandas int DEFAULT 0, Descripcion "
                   "varchar(50), TasaIVA numeric(19,4), CuentaContable varchar(20), ComisionPorc "
                   "numeric(19,4), ComisionImporte numeric(19,4), ComisionPorcDest "
                   "numeric(19,4), ComisionImporteDest numeric(19,4), ModificaValor bit DEFAULT "
                   "0, Exento bit DEFAULT 0, PideDatosAdic bit DEFAULT 0, HabilitarPara "
                   "varchar(10), ADomicilio int DEFAULT 0, RetDomicilio int DEFAULT 0, PorUd int "
                   "DEFAULT 0, HorasEstimadas int DEFAULT 0, SEGUNDOS int DEFAULT 0, "
                   "PIDEFHPRESENTACION int DEFAULT 0, PIDEFHEMISION int DEFAULT 0, PIDENROEXP "
                   "int DEFAULT 0, PIDEFHENTREGA int DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_PROG_TAREA ON TA_HISTORIAL_PROGRAMADAS (IdTarea, Id)",
                   "CREATE INDEX TA_HISTORIAL_PROG_ESTADO ON TA_HISTORIAL_PROGRAMADAS (Estado, "
                   "Vigencia)",
                   "CREATE TABLE TA_HISTORIAL_PROG_BANDAS (IdProgramada int NOT NULL, "
                   "UnidadMedida varchar(4), IdUnegOrigen varchar(4), IdUnegDestino varchar(4) "
                   "NOT NULL, Cantidad numeric(18,4) NOT NULL, Banda numeric(19,4) DEFAULT 0, "
                   "Valor numeric(19,4) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_PROG_BANDAS_PROG ON TA_HISTORIAL_PROG_BANDAS "
                   "(IdProgramada, IdUnegDestino)"};
        // Oracle receives the same nine statements with its own types: NUMBER(10) identity
        // columns, NUMBER(1) for the bit flags, VARCHAR2 for text and NUMBER(p,s) for numeric
        // columns.
        QTest::newRow("Oracle")
            << static_cast<int>(Motor::Oracle)
            << QStringList{
                   "CREATE TABLE TA_HISTORIAL_LISTAS (Id NUMBER(10) GENERATED BY DEFAULT AS "
                   "IDENTITY PRIMARY KEY, IdTarea VARCHAR2(4) NOT NULL, Accion VARCHAR2(10) NOT "
                   "NULL, Momento VARCHAR2(19) NOT NULL, Usuario VARCHAR2(50), Maquina "
                   "VARCHAR2(50), Existia NUMBER(10) DEFAULT 0, Bandas NUMBER(10) DEFAULT 0, "
                   "BandasCambiadas NUMBER(10) DEFAULT 0, CambioPromedio NUMBER(19,4), "
                   "CambioMayor NUMBER(19,4), Descripcion VARCHAR2(50), TasaIVA NUMBER(19,4), "
                   "CuentaContable VARCHAR2(20), ComisionPorc NUMBER(19,4), ComisionImporte "
                   "NUMBER(19,4), ComisionPorcDest NUMBER(19,4), ComisionImporteDest "
                   "NUMBER(19,4), ModificaValor NUMBER(1) DEFAULT 0, Exento NUMBER(1) DEFAULT 0, "
                   "PideDatosAdic NUMBER(1) DEFAULT 0, HabilitarPara VARCHAR2(10), ADomicilio "
                   "NUMBER(10) DEFAULT 0, RetDomicilio NUMBER(10) DEFAULT 0, PorUd NUMBER(10) "
                   "DEFAULT 0, HorasEstimadas NUMBER(10) DEFAULT 0, SEGUNDOS NUMBER(10) DEFAULT "
                   "0, PIDEFHPRESENTACION NUMBER(10) DEFAULT 0, PIDEFHEMISION NUMBER(10) DEFAULT "
                   "0, PIDENROEXP NUMBER(10) DEFAULT 0, PIDEFHENTREGA NUMBER(10) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_LISTAS_TAREA ON TA_HISTORIAL_LISTAS (IdTarea, Id)",
                   "CREATE TABLE TA_HISTORIAL_BANDAS (IdVersion NUMBER(10) NOT NULL, "
                   "UnidadMedida VARCHAR2(4), IdUnegOrigen VARCHAR2(4), IdUnegDestino "
                   "VARCHAR2(4) NOT NULL, Cantidad NUMBER(18,4) NOT NULL, Banda NUMBER(19,4) "
                   "DEFAULT 0, Valor NUMBER(19,4) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_BANDAS_VERSION ON TA_HISTORIAL_BANDAS (IdVersion, "
                   "IdUnegDestino)",
                   "CREATE TABLE TA_HISTORIAL_PROGRAMADAS (Id NUMBER(10) GENERATED BY DEFAULT AS "
                   "IDENTITY PRIMARY KEY, IdTarea VARCHAR2(4) NOT NULL, Vigencia VARCHAR2(19) NOT "
                   "NULL, Estado VARCHAR2(10) NOT NULL, Momento VARCHAR2(19) NOT NULL, Usuario "
                   "VARCHAR2(50), Maquina VARCHAR2(50), Cambio VARCHAR2(19), Bandas NUMBER(10) "
                   "DEFAULT 0, Descripcion VARCHAR2(50), TasaIVA NUMBER(19,4), CuentaContable "
                   "VARCHAR2(20), ComisionPorc NUMBER(19,4), ComisionImporte NUMBER(19,4), "
                   "ComisionPorcDest NUMBER(19,4), ComisionImporteDest NUMBER(19,4), "
                   "ModificaValor NUMBER(1) DEFAULT 0, Exento NUMBER(1) DEFAULT 0, PideDatosAdic "
                   "NUMBER(1) DEFAULT 0, HabilitarPara VARCHAR2(10), ADomicilio NUMBER(10) "
                   "DEFAULT 0, RetDomicilio NUMBER(10) DEFAULT 0, PorUd NUMBER(10) DEFAULT 0, "
                   "HorasEstimadas NUMBER(10) DEFAULT 0, SEGUNDOS NUMBER(10) DEFAULT 0, "
                   "PIDEFHPRESENTACION NUMBER(10) DEFAULT 0, PIDEFHEMISION NUMBER(10) DEFAULT 0, "
                   "PIDENROEXP NUMBER(10) DEFAULT 0, PIDEFHENTREGA NUMBER(10) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_PROG_TAREA ON TA_HISTORIAL_PROGRAMADAS (IdTarea, Id)",
                   "CREATE INDEX TA_HISTORIAL_PROG_ESTADO ON TA_HISTORIAL_PROGRAMADAS (Estado, "
                   "Vigencia)",
                   "CREATE TABLE TA_HISTORIAL_PROG_BANDAS (IdProgramada NUMBER(10) NOT NULL, "
                   "UnidadMedida VARCHAR2(4), IdUnegOrigen VARCHAR2(4), IdUnegDestino "
                   "VARCHAR2(4) NOT NULL, Cantidad NUMBER(18,4) NOT NULL, Banda NUMBER(19,4) "
                   "DEFAULT 0, Valor NUMBER(19,4) DEFAULT 0)",
                   "CREATE INDEX TA_HISTORIAL_PROG_BANDAS_PROG ON TA_HISTORIAL_PROG_BANDAS "
                   "(IdProgramada, IdUnegDestino)"};
    }
    void esquemaEnSqlServerYOracle() {
        QFETCH(int, motor);
        QFETCH(QStringList, esperado);
        QCOMPARE(SentenciasEsquemaHistorial(static_cast<Motor>(motor)), esperado);
    }

    // The SQLite and PostgreSQL files create the same tables with the same columns.
    void archivosDeEsquemaCompletos() {
        // For these engines only the presence of key columns is checked. Positions 0, 2, 4 and 7
        // are the four CREATE TABLE statements, in the order the SQL Server and Oracle lists show.
        for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
            const QStringList s = SentenciasEsquemaHistorial(m);
            QCOMPARE(s.size(), 9);
            for (const char* columna : {"PIDEFHENTREGA", "CambioMayor", "Existia", "Momento"})
                QVERIFY2(s.at(0).contains(QLatin1String(columna)), columna);
            QVERIFY(s.at(2).contains(QLatin1String("IdVersion")));
            for (const char* columna : {"PIDEFHENTREGA", "Vigencia", "Estado", "Cambio"})
                QVERIFY2(s.at(4).contains(QLatin1String(columna)), columna);
            QVERIFY(s.at(7).contains(QLatin1String("IdProgramada")));
        }
    }

    void resumenDelCambio_data() {
        QTest::addColumn<QList<double>>("antes"); // amounts of destination 1, quantities 1, 2, ...
        QTest::addColumn<QList<double>>("despues");
        QTest::addColumn<int>("cambiadas");
        QTest::addColumn<double>("promedio"); // -1000: none
        QTest::addColumn<double>("mayor");
        QTest::newRow("sin cambios")
            << QList<double>{10, 20} << QList<double>{10, 20} << 0 << 0.0 << 0.0;
        // 100 to 110 is +10% and 200 to 200 is 0%. So one band changed, the average over both
        // compared bands is 5, and the largest change is 10.
        QTest::newRow("un diez por ciento")
            << QList<double>{100, 200} << QList<double>{110, 200} << 1 << 5.0 << 10.0;
        // +50% and -80% average to -15. The largest change is the one of greatest size with its
        // sign kept, -80, not the greatest value, 50.
        QTest::newRow("baja mayor que la suba")
            << QList<double>{100, 100} << QList<double>{150, 20} << 2 << -15.0 << -80.0;
        // A band whose previous amount was 0 counts as changed but gives no percentage, so only
        // the 100 to 100 band is averaged.
        QTest::newRow("importe anterior cero no se compara")
            << QList<double>{0, 100} << QList<double>{50, 100} << 1 << 0.0 << 0.0;
        // An added band counts as changed with nothing to compare. A removed band counts the same
        // way, so two removals give 2.
        QTest::newRow("banda agregada")
            << QList<double>{100} << QList<double>{100, 7} << 1 << 0.0 << 0.0;
        QTest::newRow("banda quitada")
            << QList<double>{100, 200, 300} << QList<double>{100} << 2 << 0.0 << 0.0;
        // A new list has nothing to compare, so both figures stay unset and read as the -1000
        // sentinel, while each new band counts as changed.
        QTest::newRow("lista nueva")
            << QList<double>{} << QList<double>{1, 2} << 2 << -1000.0 << -1000.0;
    }
    void resumenDelCambio() {
        QFETCH(QList<double>, antes);
        QFETCH(QList<double>, despues);
        QFETCH(int, cambiadas);
        QFETCH(double, promedio);
        QFETCH(double, mayor);
        BandasAnteriores a;
        // Previous bands are keyed by the destination padded to four characters ("   1") and the
        // quantity. The new list names its destination "1", so ResumirCambio must pad it the same
        // way for the bands to meet.
        for (int i = 0; i < antes.size(); ++i)
            a.insert({QStringLiteral("   1"), i + 1.0}, {antes[i], 0});
        ListaBandas b;
        b.destinos = {QStringLiteral("1")}; // formatted by the comparison
        for (int i = 0; i < despues.size(); ++i)
            b.filas.push_back({0, i + 1.0, despues[i], 0});
        const ResumenCambio r = ResumirCambio(a, b);
        // r.bandas counts the previous bands, not the new ones: 3 in "banda quitada" and 0 for a
        // new list.
        QCOMPARE(r.bandas, qint64(antes.size()));
        QCOMPARE(r.cambiadas, qint64(cambiadas));
        QCOMPARE(r.promedio.value_or(-1000), promedio);
        QCOMPARE(r.mayor.value_or(-1000), mayor);
    }

    // A version's Momento acts as the moment it stopped being in force. The version in force on a
    // date is the oldest one whose Momento is strictly later; if there is none, the current list
    // is in force.
    void versionVigente_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<qint64>("id"); // 0: the list as stored now
        QTest::newRow("antes de todo") << "2026-01-01 00:00:00" << qint64(1);
        // At exactly 2026-02-01 10:00:00 version 1 is no longer in force, so the strict comparison
        // picks version 2.
        QTest::newRow("justo al reemplazarse la primera") << "2026-02-01 10:00:00" << qint64(2);
        QTest::newRow("entre la primera y la segunda") << "2026-02-15 00:00:00" << qint64(2);
        // 2026-03-03 is after version 2's moment (03-01) and before version 3's (03-10), so the
        // answer is 3.
        QTest::newRow("entre la segunda y la tercera") << "2026-03-03 00:00:00" << qint64(3);
        QTest::newRow("despues de la ultima") << "2026-04-01 00:00:00" << qint64(0);
    }
    void versionVigente() {
        QFETCH(QString, fecha);
        QFETCH(qint64, id);
        // Newest first, as LeerVersiones gives them.
        const std::vector<VersionHistorial> versiones{version(3, "2026-03-10 08:00:00"),
                                                      version(2, "2026-03-01 12:00:00"),
                                                      version(1, "2026-02-01 10:00:00")};
        const std::optional<VersionHistorial> v = VersionVigenteEn(versiones, LeerMomento(fecha));
        QCOMPARE(v ? v->id : 0, id);
    }

    // The pending version in force at a later date: the latest moment at or before it; among
    // versions of the same moment, the last scheduled.
    void programadaVigente_data() {
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<qint64>("id"); // 0: none (the list as stored)
        QTest::newRow("antes de todas") << "2026-12-31 23:59:59" << qint64(0);
        // The boundary is inclusive: at exactly its Vigencia, version 7 is already in force.
        QTest::newRow("justo al regir la primera") << "2027-01-01 00:00:00" << qint64(7);
        QTest::newRow("entre la primera y la segunda") << "2027-01-15 00:00:00" << qint64(7);
        // Versions 8 and 9 share a moment, and the higher id, 9, wins.
        QTest::newRow("dos del mismo momento") << "2027-02-01 00:00:00" << qint64(9);
        QTest::newRow("despues de todas") << "2030-01-01 00:00:00" << qint64(9);
    }
    void programadaVigente() {
        QFETCH(QString, fecha);
        QFETCH(qint64, id);
        // Latest first, as LeerProgramadas gives them; the order is not relied on.
        const std::vector<VersionProgramada> pendientes{programada(9, "2027-02-01 00:00:00"),
                                                        programada(8, "2027-02-01 00:00:00"),
                                                        programada(7, "2027-01-01 00:00:00")};
        const std::optional<VersionProgramada> v =
            ProgramadaVigenteEn(pendientes, LeerMomento(fecha));
        QCOMPARE(v ? v->id : 0, id);
    }
};

QTEST_APPLESS_MAIN(PruebaSentenciasHistorial)
#include "test_sentencias_historial.moc"

// The registered connections file BASES.TXT and the registration of a connection, which tests it
// on the engine of the run (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "platform/Codificacion.h"
#include "startup/BasesRegistradas.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtTest>

// init gives each test a fresh test database and session. BASES.TXT lives in that database's
// folder and is written as raw bytes, so line ends and encodings are controlled exactly.
class PruebaBasesRegistradas : public QObject {
    Q_OBJECT

    std::unique_ptr<BaseDePrueba> base;
    std::unique_ptr<SesionDePrueba> s;

    QString archivo() const { return QDir(base->carpeta()).filePath(QStringLiteral("BASES.TXT")); }
    // QIODevice::Truncate makes the file hold exactly the given bytes. A QVERIFY failure here
    // returns only from this helper, and the calling test goes on.
    void escribir(const QByteArray& contenido) {
        QFile f(archivo());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    // The marker stands in for a file that cannot be opened, so a test can tell a missing file
    // from an empty one.
    QByteArray contenido() const {
        QFile f(archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sin archivo>");
    }
    // The fields that connect to the test database, as a user types them.
    CamposRegistro camposDePrueba() const {
        // The blanks around the server and after the database name are there on purpose: registrar
        // checks that RegistrarConexion trims them in the struct itself.
        CamposRegistro c;
        if (base->esPostgres()) {
            c.servidor = QStringLiteral("  ") + base->host();
            c.puerto = QString::number(base->puerto());
            c.plataforma = 2;
        } else {
            // For SQLite the platform keeps its default value; the server text already carries the
            // sqlite/ scheme, and the port is not expected in the record line.
            c.servidor = QStringLiteral(" sqlite/local ");
            c.puerto = QStringLiteral("1433");
        }
        c.base = base->baseDeDatos() + QStringLiteral(" ");
        c.usuario = base->usuario();
        return c;
    }
    // The record line the registration of camposDePrueba() appends.
    QString lineaDePrueba() const {
        // The fields are key, database, then user and encoded password, both built from the
        // database name rather than from the typed user; the server comes last.
        const QString b = base->baseDeDatos();
        const QString servidor =
            base->esPostgres() ? QStringLiteral("pg/%1:%2").arg(base->host()).arg(base->puerto())
                               : QStringLiteral("sqlite/local");
        // The key drops the port. For example, database vq on pg/db.local:5432 gives "VQ /
        // PG/DB.LOCAL", as in the "motor con esquema" row of clave.
        const QString clave = base->esPostgres()
                                  ? b.toUpper() + QStringLiteral(" / PG/") + base->host().toUpper()
                                  : b.toUpper() + QStringLiteral(" / SQLITE/LOCAL");
        return clave + QLatin1Char(',') + b + QLatin1Char(',') + b + QLatin1Char(',') +
               Codificar(b) + QLatin1Char(',') + servidor;
    }

private slots:
    // QSKIP in init skips the test. s is created only after the availability check, and cleanup's
    // reset does nothing for a pointer left null.
    void init() {
        base = std::make_unique<BaseDePrueba>();
        if (!base->disponible()) QSKIP(qPrintable(base->motivo()));
        s = std::make_unique<SesionDePrueba>(*base);
    }
    void cleanup() {
        // s is reset first because it was built from *base.
        s.reset();
        base.reset();
    }

    void lista_data() {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<QStringList>("claves");
        // A null QByteArray means no file is written. The next row's QByteArray("") is empty but
        // not null, so it writes a zero-length file.
        QTest::newRow("sin archivo") << QByteArray() << QStringList();
        QTest::newRow("vacio") << QByteArray("") << QStringList();
        QTest::newRow("dos conexiones CR LF")
            << QByteArray("TARIFAS / SRV1,tarifas,tarifas,X,srv1:1433\r\n"
                          "VENTAS / SRV2\\SQL,Ventas,Ventas,Y,srv2\\SQL:1450\r\n")
            << QStringList{"TARIFAS / SRV1", "VENTAS / SRV2\\SQL"};
        // Records are still found with LF-only line ends, blank or whitespace lines, and a final
        // record that has no line end.
        QTest::newRow("LF, lineas en blanco y sin fin de linea")
            << QByteArray("\nA / S1,a,a,,s1\n\n   \nB / S2,b,b,,s2")
            << QStringList{"A / S1", "B / S2"};
        // A key that is blank after trimming is skipped, but the record after it is still read.
        QTest::newRow("claves en blanco se saltan")
            << QByteArray("  ,x,x,,s\r\nC / S3,c,c,,s3\r\n") << QStringList{"C / S3"};
        QTest::newRow("campos que faltan") << QByteArray("D / S4\r\n") << QStringList{"D / S4"};
        // These bytes are not valid UTF-8, so the file is read as Latin-1 and the key comes back
        // as AÑO.
        QTest::newRow("Latin-1") << QByteArray("A\xd1O / S,a\xf1o,a\xf1o,,s\r\n")
                                 << QStringList{QString::fromUtf8("AÑO / S")};
    }
    void lista() {
        QFETCH(QByteArray, archivo);
        if (!archivo.isNull()) escribir(archivo);
        QTEST(llenarlist(s->ctx), "claves");
        // None of these files, including a missing one, leads to a message.
        QVERIFY(s->operador.mostrados.empty());
    }

    // The asked name is trimmed but compared case-sensitively, so the lowercase "tarifas / srv1"
    // is not found.
    void datosBase_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("hallada");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("baseDatos");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("contrasena");
        QTest::newRow("primera") << "TARIFAS / SRV1" << true << "srv1:1433"
                                 << "tarifas"
                                 << "tarifas"
                                 << "tarifas";
        // The stored record has blanks around its fields and they come back trimmed. The password
        // contains a comma yet comes back whole, because it is stored through Codificar and
        // DatosBase decodes it.
        QTest::newRow("con blancos") << "  VENTAS / SRV2  " << true << "srv2:1450"
                                     << "Ventas"
                                     << "vq_ventas"
                                     << "clave, con coma";
        QTest::newRow("otro caso no es la misma") << "tarifas / srv1" << false << ""
                                                  << ""
                                                  << ""
                                                  << "";
        QTest::newRow("inexistente") << "X / Y" << false << ""
                                     << ""
                                     << ""
                                     << "";
    }
    void datosBase() {
        QFETCH(QString, nombre);
        QFETCH(bool, hallada);
        // The server field keeps its port, and the lookup returns it as servidor unchanged.
        escribir("TARIFAS / SRV1,tarifas,tarifas," + Codificar(QStringLiteral("tarifas")).toUtf8() +
                 ",srv1:1433\r\n VENTAS / SRV2 , Ventas ,vq_ventas," +
                 Codificar(QStringLiteral("clave, con coma")).toUtf8() + ",srv2:1450\r\n");
        const auto b = DatosBase(s->ctx, nombre);
        QCOMPARE(b.has_value(), hallada);
        // When nothing is found, the remaining columns are not checked.
        if (!b) return;
        QTEST(b->servidor, "servidor");
        QTEST(b->base, "baseDatos");
        QTEST(b->usuario, "usuario");
        QTEST(b->contrasena, "contrasena");
    }

    void datosBaseSinArchivo() {
        // A missing file gives no result and no message, unlike the unreadable file in
        // archivoIlegible.
        QVERIFY(!DatosBase(s->ctx, QStringLiteral("TARIFAS / SRV1")).has_value());
        QVERIFY(s->operador.mostrados.empty());
    }

    // ClaveConexion trims, upper-cases, joins with " / " and drops everything from the colon on.
    // For example, "tarifas" with "srv1:1450" gives "TARIFAS / SRV1"; a backslash instance and a
    // pg/ scheme are kept.
    void clave_data() {
        QTest::addColumn<QString>("baseDatos");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("clave");
        QTest::newRow("mayusculas y blancos") << " tarifas "
                                              << " srv1 "
                                              << "TARIFAS / SRV1";
        QTest::newRow("sin el puerto") << "tarifas"
                                       << "srv1:1450"
                                       << "TARIFAS / SRV1";
        QTest::newRow("instancia") << "Ventas"
                                   << "srv2\\sqlexpress"
                                   << "VENTAS / SRV2\\SQLEXPRESS";
        QTest::newRow("motor con esquema") << "vq"
                                           << "pg/db.local:5432"
                                           << "VQ / PG/DB.LOCAL";
    }
    void clave() {
        QFETCH(QString, baseDatos);
        QFETCH(QString, servidor);
        QTEST(ClaveConexion(baseDatos, servidor), "clave");
    }

    void registro() {
        // RegistroBase trims both arguments. It upper-cases only the key and repeats the name, as
        // typed, in the database and user fields, with its Codificar form as the password.
        QCOMPARE(RegistroBase(QStringLiteral(" Tarifas "), QStringLiteral(" srv1:1433 ")),
                 QStringLiteral("TARIFAS / SRV1,Tarifas,Tarifas,") +
                     Codificar(QStringLiteral("Tarifas")) + QStringLiteral(",srv1:1433"));
    }

    // antes is the file as it was, and agregado is the exact bytes expected after it. An empty
    // agregado means the file is rewritten, so only the records read back are checked.
    void anexarEnLaFormaDelArchivo_data() {
        QTest::addColumn<QByteArray>("antes");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QByteArray>("agregado"); // the bytes after `antes`; empty: written again
        const QString cana = QString::fromUtf8("caña");
        QTest::newRow("UTF-8") << QByteArray("A\xc3\x91O / S,a\xc3\xb1o,,,s\r\n") << cana
                               << RegistroBase(cana, QStringLiteral("srv")).toUtf8() + "\r\n";
        // A Latin-1 file with no final line end gets CR LF first, then the new record, also in
        // Latin-1.
        QTest::newRow("Latin-1") << QByteArray("A\xd1O / S,a\xf1o,,,s") << cana
                                 << "\r\n" + RegistroBase(cana, QStringLiteral("srv")).toLatin1() +
                                        "\r\n";
        // A trailing lone UTF-8 lead byte makes the file read as Latin-1, so the record is
        // appended in Latin-1.
        QTest::newRow("UTF-8 cortado al final")
            << QByteArray("A / S,a,,,s\xc3") << cana
            << "\r\n" + RegistroBase(cana, QStringLiteral("srv")).toLatin1() + "\r\n";
        // Œ and € are outside Latin-1, so the record cannot be appended in the file's encoding and
        // the file is written again.
        QTest::newRow("Latin-1 y un nombre que no cabe")
            << QByteArray("A\xd1O / S,a\xf1o,,,s\r\n") << QString::fromUtf8("Œuvre €")
            << QByteArray();
    }
    void anexarEnLaFormaDelArchivo() {
        QFETCH(QByteArray, antes);
        QFETCH(QString, base);
        QFETCH(QByteArray, agregado);
        escribir(antes);
        // The records are read before the append, so the loop below can show that the existing
        // records still read the same way.
        const QList<BaseRegistrada> registros = LeerBases(archivo());
        AnexarBase(archivo(), RegistroBase(base, QStringLiteral("srv")));
        if (!agregado.isEmpty()) QCOMPARE(contenido(), antes + agregado);
        // The records already there read as they did, the new one as it was written.
        const QList<BaseRegistrada> despues = LeerBases(archivo());
        QCOMPARE(despues.size(), registros.size() + 1);
        for (qsizetype i = 0; i < registros.size(); ++i) {
            QCOMPARE(despues[i].nombre, registros[i].nombre);
            QCOMPARE(despues[i].base, registros[i].base);
            QCOMPARE(despues[i].servidor, registros[i].servidor);
        }
        QCOMPARE(despues.last().nombre, ClaveConexion(base, QStringLiteral("srv")));
        QCOMPARE(despues.last().base, base);
        // The password equals the name because RegistroBase encodes the name as the password.
        QCOMPARE(despues.last().contrasena, base);
    }

    // The server is split at the first colon, and the rest is the port even if it has more colons.
    // pg/ gives platform 2 and keeps the case; sqlite/ gives platform 3; a trailing # gives
    // platform 1 and is kept; the rest is platform 0, upper-cased.
    void separarPuerto_data() {
        QTest::addColumn<QString>("registrado");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<int>("plataforma");
        QTest::newRow("puerto 1450") << "srv1:1450"
                                     << "SRV1"
                                     << "1450" << 0;
        QTest::newRow("sin puerto") << " srv1\\sql "
                                    << "SRV1\\SQL"
                                    << "" << 0;
        QTest::newRow("primer dos puntos") << "srv1:1450:9"
                                           << "SRV1"
                                           << "1450:9" << 0;
        QTest::newRow("oracle") << "dbhost#:1521"
                                << "DBHOST#"
                                << "1521" << 1;
        QTest::newRow("postgresql guarda el caso") << "pg//tmp/Socket:55435"
                                                   << "/tmp/Socket"
                                                   << "55435" << 2;
        QTest::newRow("sqlite") << "sqlite/Local"
                                << "Local"
                                << "" << 3;
    }
    void separarPuerto() {
        QFETCH(QString, registrado);
        const ServidorYPuerto r = SepararPuerto(registrado);
        QTEST(r.servidor, "servidor");
        QTEST(r.puerto, "puerto");
        QTEST(r.plataforma, "plataforma");
    }

    // For platform 0, the server alone is used to connect, while the registered form adds the
    // port, defaulting to 1433 for an empty or "0" port. A port already in the server wins over
    // the typed one. PostgreSQL gets pg/ and a port, 5432 by default, in both forms; SQLite
    // ignores the port.
    void servidores_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("puerto");
        QTest::addColumn<int>("plataforma");
        QTest::addColumn<QString>("conectar");
        QTest::addColumn<QString>("registrar");
        QTest::newRow("SQL Server con puerto") << " SRV1 "
                                               << "1450" << 0 << "SRV1"
                                               << "SRV1:1450";
        QTest::newRow("puerto vacio es 1433") << "SRV1"
                                              << "" << 0 << "SRV1"
                                              << "SRV1:1433";
        QTest::newRow("puerto 0 es 1433") << "SRV1"
                                          << "0" << 0 << "SRV1"
                                          << "SRV1:1433";
        QTest::newRow("puerto ya en el servidor") << "srv1:1499"
                                                  << "1450" << 0 << "srv1:1499"
                                                  << "srv1:1499";
        QTest::newRow("PostgreSQL") << "/tmp/pg"
                                    << "55435" << 2 << "pg//tmp/pg:55435"
                                    << "pg//tmp/pg:55435";
        QTest::newRow("PostgreSQL sin puerto") << "dbhost"
                                               << "" << 2 << "pg/dbhost:5432"
                                               << "pg/dbhost:5432";
        // A pg/ scheme typed with platform 0 is still treated as PostgreSQL with the typed port.
        QTest::newRow("esquema escrito") << "pg/dbhost"
                                         << "5433" << 0 << "pg/dbhost:5433"
                                         << "pg/dbhost:5433";
        QTest::newRow("SQLite sin puerto") << "local"
                                           << "1433" << 3 << "sqlite/local"
                                           << "sqlite/local";
    }
    void servidores() {
        QFETCH(QString, servidor);
        QFETCH(QString, puerto);
        QFETCH(int, plataforma);
        QTEST(ServidorParaConectar(servidor, puerto, plataforma), "conectar");
        QTEST(ServidorARegistrar(servidor, puerto, plataforma), "registrar");
    }

    void registrar() {
        // The file has no final line end, so the registration must add CR LF before its own
        // record.
        escribir("A / S1,a,a,,s1:1433"); // no line end after the last record
        CamposRegistro c = camposDePrueba();
        QCOMPARE(RegistrarConexion(s->ctx, c), ResultadoRegistro::Registrada);
        QCOMPARE(QString::fromUtf8(contenido()), QStringLiteral("A / S1,a,a,,s1:1433\r\n") +
                                                     lineaDePrueba() + QStringLiteral("\r\n"));
        // RegistrarConexion trims the fields of the struct passed to it.
        QCOMPARE(c.base, base->baseDeDatos()); // trimmed in place
        QCOMPARE(c.servidor, camposDePrueba().servidor.trimmed());
        QVERIFY(s->operador.mostrados.empty());
        // Whatever connection the registration opens to test the fields must be closed again.
        QVERIFY(!s->db().gCnn().Abierta());
        QCOMPARE(llenarlist(s->ctx).size(), 2);

        // The same connection again is refused and nothing is written.
        const QByteArray antes = contenido();
        CamposRegistro otra = camposDePrueba();
        // Only the port changes. The key drops the port, so this is the same connection and is
        // refused.
        otra.puerto = QStringLiteral("1");
        QCOMPARE(RegistrarConexion(s->ctx, otra), ResultadoRegistro::Existente);
        QCOMPARE(contenido(), antes);
        QCOMPARE(s->operador.mostrados.size(), std::size_t(1));
        QCOMPARE(s->operador.mostrados[0].texto,
                 QStringLiteral("La conexion que intenta registrar ya existe "));
        QCOMPARE(s->operador.mostrados[0].titulo, QStringLiteral("Atencion"));
        QCOMPARE(s->operador.mostrados[0].botones, Botones::Aceptar | Botones::Informacion);
    }

    void registrarSinConexion() {
        CamposRegistro c = camposDePrueba();
        c.base = QStringLiteral("no_existe_ninguna");
        // A nonexistent database makes the connection test fail.
        s->operador.respuestas = {Respuesta::No}; // no second attempt after the connection error
        QCOMPARE(RegistrarConexion(s->ctx, c), ResultadoRegistro::SinConexion);
        // The marker shows that no file was created.
        QCOMPARE(contenido(), QByteArray("<sin archivo>"));
        QVERIFY(!s->operador.mostrados.empty());
        const auto& ultimo = s->operador.mostrados.back();
        // The expected text reads c.servidor after the call, so it uses the value
        // RegistrarConexion trimmed.
        QCOMPARE(ultimo.texto, QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + c.servidor +
                                   QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD "
                                                  "INGRESADO"));
        QCOMPARE(ultimo.titulo, QStringLiteral("AVISO AL OPERADOR"));
        QCOMPARE(ultimo.botones, Botones::Aceptar | Botones::Informacion);
    }

    void archivoIlegible() {
        // A folder where the file should be: it cannot be read.
        QVERIFY(QDir(base->carpeta()).mkdir(QStringLiteral("BASES.TXT")));
        QCOMPARE(llenarlist(s->ctx), QStringList());
        QCOMPARE(s->operador.mostrados.size(), std::size_t(1));
        QVERIFY(s->operador.mostrados[0].titulo.contains(QStringLiteral(" - FormLoad ")));
        QVERIFY(s->operador.mostrados[0].texto.startsWith(
            QStringLiteral("Ha ocurrido el Siguiente Error (75) ")));

        // Registering reports the unexpected error and still closes the session.
        s->operador.mostrados.clear();
        // The session is opened so the test can check that a failed registration still closes it.
        QVERIFY(s->abrir());
        CamposRegistro c = camposDePrueba();
        QCOMPARE(RegistrarConexion(s->ctx, c), ResultadoRegistro::Error);
        QCOMPARE(s->operador.mostrados.size(), std::size_t(1));
        // Spanish first, naming the connection; the registration's own text after it.
        const QString texto = s->operador.mostrados[0].texto;
        // The message starts with a sentence naming the server and base, and the registration's
        // own text follows after a blank line.
        QVERIFY2(
            texto.startsWith(
                QStringLiteral("No se pudo completar el registro de la conexión con el servidor ") +
                c.servidor + QStringLiteral(" (base ") + c.base),
            qPrintable(texto));
        QVERIFY2(texto.contains(
                     QStringLiteral("\r\n\r\nSQL Server start failed.  \r\nSQL-DMO error:  75 ")),
                 qPrintable(texto));
        QCOMPARE(s->operador.mostrados[0].botones, Botones::Aceptar);
        QVERIFY(!s->db().gCnn().Abierta());
        // The failure must leave the folder in place of the file untouched.
        QVERIFY(QFileInfo(archivo()).isDir());
    }

    void herramientaDelSitio() {
        const QString salida = QDir(base->carpeta()).filePath(QStringLiteral("odbc.out"));
        QFile herramienta(QDir(base->carpeta()).filePath(QStringLiteral("ODBC.exe")));
        QVERIFY(herramienta.open(QIODevice::WriteOnly));
        // The script writes its first argument to a .tmp file and then renames it, so the output
        // file appears only once it is complete.
        herramienta.write("#!/bin/sh\nprintf '%s' \"$1\" > \"" + salida.toUtf8() +
                          ".tmp\" && mv \"" + salida.toUtf8() + ".tmp\" \"" + salida.toUtf8() +
                          "\"\n");
        herramienta.close();
        // The file must be executable for the registration to be able to run it.
        herramienta.setPermissions(herramienta.permissions() | QFileDevice::ExeOwner);

        CamposRegistro c = camposDePrueba();
        // A password is set, but the expected argument carries only the server and the database.
        c.contrasena = QStringLiteral("secreta");
        QCOMPARE(RegistrarConexion(s->ctx, c), ResultadoRegistro::Registrada);
        // The test polls, so the tool's output may appear after RegistrarConexion returns.
        QTRY_VERIFY(QFile::exists(salida));
        QFile f(salida);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(f.readAll()), QStringLiteral("Server=") + c.servidor +
                                                     QStringLiteral(";DB=") + c.base +
                                                     QStringLiteral(";"));
    }
};

QTEST_GUILESS_MAIN(PruebaBasesRegistradas)
#include "test_bases_registradas.moc"

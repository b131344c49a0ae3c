// Starting a sibling program with the session on its command line.
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include "startup/MenuExes.h"
#include <QtTest>

namespace {

// The password placed in every session; VerificarSinClave searches the dialogs and the log for
// this exact text, and arranque expects it back from the @Password token.
const QString kClave = QStringLiteral("s3creta");
// The whole text of the operator message that follows a failed start the person did not abort,
// compared exactly, including the carriage return between its two sentences.
const QString kAvisoFinal = QStringLiteral("Opcion no Implementada!\r"
                                           "Comuniquese con su proveedor de sistemas");

// A sibling that writes, one per line, its argument count, its working folder and each of its
// arguments to "args.txt" next to itself (through a temporary name, so that the file is complete
// once it exists).
void EscribirHermano(const QString& ruta) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // "$#" gives the argument count (1 when the whole command line arrives as one argument), pwd
    // the working folder, and printf each argument on its own line; writing args.tmp and then
    // renaming it means args.txt appears only once complete, so the polling in the tests never
    // reads a half-written file.
    f.write("#!/bin/sh\n"
            "d=$(dirname \"$0\")\n"
            "{ echo \"$#\"; pwd; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } "
            "> \"$d/args.tmp\"\n"
            "mv \"$d/args.tmp\" \"$d/args.txt\"\n");
    f.close();
    // Only the owner gets execute permission; without ExeOwner the start fails, as the "no
    // ejecutable" row of fallo shows for a file written without it.
    QVERIFY(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// What the sibling wrote; empty when it never ran.
QStringList LeerRecibido(const QString& archivo) {
    QFile f(archivo);
    // A missing file yields an empty list, so a sibling that never ran shows up as a size mismatch
    // rather than an error.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    // The script ends every line with a newline, so split leaves one empty last element; dropping
    // it keeps the count at exactly 3 lines for one argument.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();
    return lineas;
}

// One session to launch from: application folder and log folder in fresh temporary folders.
struct Banco {
    // ctx is bound to operador and entorno, which are declared before it and so already exist when
    // it is constructed.
    explicit Banco(const QString& servidor = QStringLiteral("dbhost")) : ctx(operador, entorno) {
        entorno.carpetaAplicacion = carpeta.path();
        // The log folder is the alternative folder: log() reads VQERR.LOG from there, so the
        // routine's error entries are expected to land in it.
        entorno.carpetaAlternativa = registro.path();
        DB_Dll& db = ctx.Principal();
        // The server text passes through AsignarServidor; the lineaComandos rows show the result,
        // e.g. "dbhost:1433" comes out as "@server=dbhost" while "pg/dbhost:5433" is kept whole.
        db.AsignarServidor(servidor);
        db.gDBName = QStringLiteral("VENTAS");
        db.gUsuario = QStringLiteral("ana");
        db.gUserPassWord = kClave;
        ctx.sesion.gUsuarioLogeado = QStringLiteral("ANA GOMEZ");
        ctx.sesion.gCaja = QStringLiteral("7");
    }
    QString enCarpeta(const QString& nombre) const { return carpeta.filePath(nombre); }
    QString log() const {
        QFile f(registro.filePath(QStringLiteral("VQERR.LOG")));
        // A missing log reads as empty, so a run that logged nothing passes VerificarSinClave.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir carpeta;
    QTemporaryDir registro;
    OperadorGuionado operador;
    EntornoFijo entorno;
    Contexto ctx;
};

// Nothing the operator saw and nothing logged holds the password or the command line.
void VerificarSinClave(const Banco& b) {
    // Both the text of every dialog the operator saw and the whole log are checked.
    for (const QString& texto : {b.operador.todo(), b.log()}) {
        QVERIFY2(!texto.contains(kClave), qPrintable(texto));
        // Case-insensitive searches for the token names catch the command line itself being
        // echoed, in any spelling, not just the password value.
        QVERIFY2(!texto.contains(QLatin1String("@Password"), Qt::CaseInsensitive),
                 qPrintable(texto));
        QVERIFY2(!texto.contains(QLatin1String("@dbname"), Qt::CaseInsensitive), qPrintable(texto));
    }
}

} // namespace

// Tests the command line built for a sibling program and MenuExes, which starts it from the
// session; every test builds its own Banco, so no state carries over between rows.
class PruebaMenuExes : public QObject {
    Q_OBJECT

private slots:
    // The family's exact form, which the sibling's start-up reads.
    void lineaComandos_data() {
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QString>("linea");
        // The port of a plain server is dropped from @server; the fixed segment between
        // @ParametroAdicional and @UsuarioLogeado, and the spaces around the '=' of
        // @UsuarioLogeado, are part of the exact form.
        QTest::newRow("sql server") << "dbhost:1433"
                                    << "CLIENTES"
                                    << " ; @server=dbhost; @dbname=VENTAS; @usuario=ana; "
                                       "@Password=s3creta; @ParametroAdicional=CLIENTES; "
                                       "orvanta@ ; @UsuarioLogeado = ANA GOMEZ; @Caja=7;";
        // With two words, "ALTA CLIENTES", only "CLIENTES" reaches @ParametroAdicional: the first
        // word is dropped. The engine prefix and port of a PostgreSQL server stay in @server.
        QTest::newRow("postgresql y dos palabras")
            << "pg/dbhost:5433"
            << "ALTA CLIENTES"
            << " ; @server=pg/dbhost:5433; @dbname=VENTAS; @usuario=ana; "
               "@Password=s3creta; @ParametroAdicional=CLIENTES; "
               "orvanta@ ; @UsuarioLogeado = ANA GOMEZ; @Caja=7;";
        // An empty parameter still writes the token, with nothing after its '='.
        QTest::newRow("sqlite sin parametro")
            << "sqlite/local"
            << ""
            << " ; @server=sqlite/local; @dbname=VENTAS; @usuario=ana; "
               "@Password=s3creta; @ParametroAdicional=; "
               "orvanta@ ; @UsuarioLogeado = ANA GOMEZ; @Caja=7;";
    }
    void lineaComandos() {
        QFETCH(QString, servidor);
        QFETCH(QString, parametro);
        Banco b(servidor);
        QTEST(LineaComandosHermano(b.ctx, parametro), "linea");
    }

    // The sibling starts, gets the command-line text as its one argument, in the application
    // folder, and reads every token of the session back from it.
    void arranque_data() {
        // "%C" is replaced at run time in arranque, once the temporary application folder exists.
        QTest::addColumn<QString>("programa");  // "%C" stands for the application folder
        QTest::addColumn<QString>("ubicacion"); // the script, relative to the application folder
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("parametro");
        QTest::addColumn<QString>("parametroLeido");
        QTest::newRow("nombre solo") << "hermano.sh"
                                     << "hermano.sh"
                                     << "dbhost"
                                     << "CLIENTES"
                                     << "CLIENTES";
        // The "SHELL:" prefix, in either case, is stripped before the name is resolved against the
        // application folder.
        QTest::newRow("shell y nombre") << "SHELL:hermano.sh"
                                        << "hermano.sh"
                                        << "dbhost"
                                        << "CLIENTES"
                                        << "CLIENTES";
        QTest::newRow("shell en minusculas") << "shell:hermano.sh"
                                             << "hermano.sh"
                                             << "dbhost"
                                             << "CLIENTES"
                                             << "CLIENTES";
        QTest::newRow("shell y ruta completa") << "SHELL:%C/otros/hermano.sh"
                                               << "otros/hermano.sh"
                                               << "dbhost"
                                               << "CLIENTES"
                                               << "CLIENTES";
        QTest::newRow("dos palabras") << "hermano.sh"
                                      << "hermano.sh"
                                      << "dbhost"
                                      << "ALTA CLIENTES"
                                      << "CLIENTES";
        // With three words only the first is dropped: "ALTA DE CLIENTES" reads back as "DE
        // CLIENTES".
        QTest::newRow("tres palabras") << "hermano.sh"
                                       << "hermano.sh"
                                       << "dbhost"
                                       << "ALTA DE CLIENTES"
                                       << "DE CLIENTES";
        QTest::newRow("sin parametro") << "hermano.sh"
                                       << "hermano.sh"
                                       << "dbhost"
                                       << ""
                                       << "";
        // A server holding a socket folder and a port must come back from @Server exactly as
        // given.
        QTest::newRow("postgresql") << "hermano.sh"
                                    << "hermano.sh"
                                    << "pg//tmp/pg-x:55453"
                                    << "CLIENTES"
                                    << "CLIENTES";
        QTest::newRow("sqlite") << "hermano.sh"
                                << "hermano.sh"
                                << "sqlite/local"
                                << "CLIENTES"
                                << "CLIENTES";
    }
    void arranque() {
        QFETCH(QString, programa);
        QFETCH(QString, ubicacion);
        QFETCH(QString, servidor);
        QFETCH(QString, parametro);
        QFETCH(QString, parametroLeido);
        Banco b(servidor);
        const QString script = b.enCarpeta(ubicacion);
        // Creates the "otros" subfolder for the full-path row; for the other rows it is the
        // application folder itself.
        QVERIFY(QDir().mkpath(QFileInfo(script).path()));
        EscribirHermano(script);
        programa.replace(QLatin1String("%C"), b.carpeta.path());

        // Starting at -1 shows that MenuExes wrote the id: a positive value marks a started
        // program, and fallo expects 0 on failure.
        qint64 id = -1;
        MenuExes(b.ctx, programa, parametro, id);
        QVERIFY(id > 0);
        // A successful start shows no dialog at all.
        QVERIFY2(b.operador.mostrados.empty(), qPrintable(b.operador.todo()));

        const QString archivo = QFileInfo(script).dir().filePath(QStringLiteral("args.txt"));
        // The sibling runs on its own; wait up to 20 seconds for args.txt, which exists only once
        // fully written.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(archivo), 20000);
        const QStringList recibido = LeerRecibido(archivo);
        QCOMPARE(recibido.size(), 3);
        // A count of "1" proves the whole line, spaces and semicolons included, arrives as a
        // single argument.
        QCOMPARE(recibido.at(0), QStringLiteral("1"));
        // Both sides are made canonical so that symbolic links in the temporary path do not cause
        // a mismatch.
        QCOMPARE(QDir(recibido.at(1)).canonicalPath(), QDir(b.carpeta.path()).canonicalPath());
        const QString linea = recibido.at(2);
        QCOMPARE(linea, LineaComandosHermano(b.ctx, parametro));

        // Read back as the sibling's start-up does.
        QCOMPARE(LeerToken(linea, QStringLiteral("@Server")), servidor);
        QCOMPARE(LeerToken(linea, QStringLiteral("@DbName")), QStringLiteral("VENTAS"));
        QCOMPARE(LeerToken(linea, QStringLiteral("@Usuario")), QStringLiteral("ana"));
        QCOMPARE(LeerToken(linea, QStringLiteral("@Password")), kClave);
        QCOMPARE(LeerToken(linea, QStringLiteral("@ParametroAdicional")), parametroLeido);
        QCOMPARE(LeerToken(linea, QStringLiteral("@UsuarioLogeado")), QStringLiteral("ANA GOMEZ"));
        // The third argument is a fallback; the line holds @Caja=7, so "1" must not be returned.
        QCOMPARE(LeerToken(linea, QStringLiteral("@Caja"), QStringLiteral("1")),
                 QStringLiteral("7"));
        // A token absent from the line reads as an empty string.
        QCOMPARE(LeerToken(linea, QStringLiteral("@Menu")), QString());
        VerificarSinClave(b);
    }

    // A program that cannot start: the error dialog of the routine, then (unless the person
    // left the routine) the operator's message; nothing started.
    void fallo_data() {
        QTest::addColumn<QString>("programa");
        QTest::addColumn<QString>("nombreMostrado"); // "%C" stands for the application folder
        // The scripted answers to the successive dialogs; "dialogos" is how many
        // Abort/Retry/Ignore dialogs appear and "aviso" whether the final message follows them.
        QTest::addColumn<QList<int>>("respuestas");
        QTest::addColumn<int>("dialogos");
        QTest::addColumn<bool>("aviso");
        const QList<int> ignorar{Respuesta::Ignorar};
        QTest::newRow("no existe, ignorar") << "ALTAS.EXE"
                                            << "%C/ALTAS.EXE" << ignorar << 1 << true;
        QTest::newRow("no existe, abortar")
            << "ALTAS.EXE"
            << "%C/ALTAS.EXE" << QList<int>{Respuesta::Abortar} << 1 << false;
        // Reintentar tries again, the file is still missing, so a second dialog appears before
        // Ignorar ends the attempt.
        QTest::newRow("no existe, reintentar e ignorar")
            << "SHELL:ALTAS.EXE"
            << "%C/ALTAS.EXE" << QList<int>{Respuesta::Reintentar, Respuesta::Ignorar} << 2 << true;
        // A Windows path is shown as given, not resolved against the application folder.
        QTest::newRow("ruta de windows sin cambios") << "SHELL:C:\\VQ\\ALTAS.EXE"
                                                     << "C:\\VQ\\ALTAS.EXE" << ignorar << 1 << true;
        QTest::newRow("ruta completa que no existe") << "SHELL:/no/existe/ALTAS"
                                                     << "/no/existe/ALTAS" << ignorar << 1 << true;
        // DATOS.TXT exists with shell content but is written without execute permission, so it
        // cannot start.
        QTest::newRow("no ejecutable") << "DATOS.TXT"
                                       << "%C/DATOS.TXT" << ignorar << 1 << true;
    }
    void fallo() {
        QFETCH(QString, programa);
        QFETCH(QString, nombreMostrado);
        QFETCH(QList<int>, respuestas);
        QFETCH(int, dialogos);
        QFETCH(bool, aviso);
        Banco b;
        {
            QFile datos(b.enCarpeta(QStringLiteral("DATOS.TXT")));
            QVERIFY(datos.open(QIODevice::WriteOnly));
            datos.write("#!/bin/sh\nexit 0\n");
        }
        nombreMostrado.replace(QLatin1String("%C"), b.carpeta.path());
        b.operador.respuestas.assign(respuestas.begin(), respuestas.end());

        qint64 id = -1;
        MenuExes(b.ctx, programa, QStringLiteral("CLIENTES"), id);
        QCOMPARE(id, qint64(0));
        // Abortar ends the routine with no final message, so it adds only its dialog to the count.
        QCOMPARE(int(b.operador.mostrados.size()), dialogos + (aviso ? 1 : 0));
        for (int i = 0; i < dialogos; ++i) {
            const auto& d = b.operador.mostrados.at(i);
            QCOMPARE(d.botones, Botones::AbortarReintentarIgnorar | Botones::Critico);
            QVERIFY2(d.titulo.contains(QLatin1String("MenuExes")), qPrintable(d.titulo));
            // Each dialog's text ends with a space and the name as resolved, e.g. "%C/ALTAS.EXE"
            // for a bare "ALTAS.EXE".
            QVERIFY2(d.texto.endsWith(QLatin1Char(' ') + nombreMostrado), qPrintable(d.texto));
        }
        if (aviso) {
            const auto& m = b.operador.mostrados.back();
            QCOMPARE(m.texto, kAvisoFinal);
            QCOMPARE(m.titulo, QStringLiteral("Atención"));
            QCOMPARE(m.botones, Botones::Critico);
        }
        const QString log = b.log();
        // One log entry naming the routine per dialog, so a retry logs again; the final message
        // adds none.
        QCOMPARE(int(log.count(QLatin1String("MenuExes"))), dialogos);
        QVERIFY2(log.contains(nombreMostrado), qPrintable(log));
        VerificarSinClave(b);
    }

    // "Reintentar" starts the program again: once it is there, the sibling runs and no message
    // follows.
    void reintentarArranca() {
        Banco b;
        const QString script = b.enCarpeta(QStringLiteral("ALTAS"));
        // Only one answer is scripted, so a second dialog would find no answer left.
        b.operador.respuestas = {Respuesta::Reintentar};
        // The hook runs when the dialog is shown, creating the sibling at that moment: the first
        // attempt fails and Reintentar finds the program.
        b.operador.alMostrar = [&](const OperadorGuionado::Mostrado&) { EscribirHermano(script); };

        qint64 id = -1;
        MenuExes(b.ctx, QStringLiteral("ALTAS"), QStringLiteral("CLIENTES"), id);
        QVERIFY(id > 0);
        // Only the one failure dialog appears, with no final message after a successful retry.
        QCOMPARE(int(b.operador.mostrados.size()), 1);
        QVERIFY(!b.operador.todo().contains(QLatin1String("Opcion no Implementada")));
        const QString archivo = b.enCarpeta(QStringLiteral("args.txt"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(archivo), 20000);
        // value(2) yields an empty string when fewer lines were written, so a short file fails the
        // comparison instead of reading out of range.
        QCOMPARE(LeerRecibido(archivo).value(2), LineaComandosHermano(b.ctx, "CLIENTES"));
        VerificarSinClave(b);
    }
};

// Runs without a GUI; every dialog goes through the scripted operator.
QTEST_GUILESS_MAIN(PruebaMenuExes)
#include "test_menu_exes.moc"

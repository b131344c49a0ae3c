// The real program's command lines, as a scheduled job or the family's launcher runs them: each
// line gives its exit status, a Spanish line on the standard error when it fails (none when it
// works), and writes its file only when it works. The session line is found wherever it stands,
// also as the launcher writes it (" ; @server=...") and split at its blanks; an unknown option
// never opens the editor; a PDF destination that is a folder, a FIFO or a device is refused and
// left as it is; a settings file that is a FIFO does not stop the start. On SQLite and on
// PostgreSQL (VQ_PRUEBA_AMBOS_MOTORES).
#include "BaseDePrueba.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Builds a fingerprint of whatever sits at the path, as "mode:inode:device number", or "ausente"
// when lstat fails. lstat does not follow a symbolic link, so the fingerprint is of the entry
// itself. If the program replaced a FIFO with a regular file of the same name, the mode and the
// inode would both differ, and the comparison after the run would fail.
QString Identidad(const QString& ruta) {
    struct stat st {};
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0) return QStringLiteral("ausente");
    return QStringLiteral("%1:%2:%3").arg(st.st_mode).arg(st.st_ino).arg(st.st_rdev);
}

} // namespace

// Each data row starts the built program as a child process, with its own database folder and
// runtime folder. It then checks the exit status, the standard error, the standard output and what
// was left at the PDF destination.
class PruebaLineasComando : public QObject {
    Q_OBJECT

    QString programa;
    QTemporaryDir ejecucion; // the runtime folder a session has (else Qt warns about it)

    // Starts from the caller's environment and points VQ_CARPETA_APLICACION at the row's database
    // folder, which is where the program looks for rp_MARGEN.rpt and its data. LC_ALL=C gives the
    // child the same locale on every machine that runs this.
    QProcessEnvironment Entorno(const QString& carpeta) const {
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("VQ_CARPETA_APLICACION"), carpeta);
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), ejecucion.path());
        // No display: a window the program should not open would end it, not show.
        entorno.remove(QStringLiteral("QT_QPA_PLATFORM"));
        entorno.remove(QStringLiteral("DISPLAY"));
        entorno.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Set after the removals, so a locale the caller exported cannot reach the child.
        entorno.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        return entorno;
    }

private slots:
    // The program is looked for one folder above the folder of this test binary. Every test is
    // skipped when it has not been built there, so a partial build does not fail.
    void initTestCase() {
        programa =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tarifas"));
        if (!QFile::exists(programa)) QSKIP("el programa tarifas no está compilado");
        // Group and others get no permission at all, which is the mode a session's runtime folder
        // must have.
        QFile::setPermissions(ejecucion.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
    }

    // {S}: the session line in one argument; {L}: the launcher's line; {P}: the PDF destination.
    // `destino` makes {P} something else: "carpeta", "fifo", "dispositivo".
    // `stderr`: part of the one line expected on the standard error ("" for none at all).
    void lineas_data() {
        // "destino" is empty for an ordinary path that does not exist yet. "estado" is the
        // expected exit code. "escrito" says whether a regular file must be at {P} after the run.
        // "salida" is matched as a substring, so "" matches any output.
        QTest::addColumn<QStringList>("argumentos");
        QTest::addColumn<QString>("destino");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("escrito");
        QTest::addColumn<QString>("salida"); // part of the standard output

        // Shared argument prefix without a session line. Each row appends {S}, {L} or {L...}
        // itself, or leaves it out to test the missing-session case.
        const QStringList reporte = {"--reporte", "rp_TARIFASENCO", "--pdf", "{P}"};
        QTest::newRow("reporte de una lista")
            << QStringList{"--reporte", "rp_TARIFASENCO", "--lista", "1", "--pdf", "{P}", "{S}"}
            << "" << 0 << "" << true << "";
        // The launcher line comes before the options, so the program must find the session line in
        // any position, not only last.
        QTest::newRow("línea del lanzador primero")
            << QStringList{"{L}"} + reporte << "" << 0 << "" << true << "";
        // {L...} becomes several arguments, as a shell splits the unquoted launcher line. The
        // program has to rejoin them into one session line.
        QTest::newRow("línea del lanzador partida en sus blancos")
            << reporte + QStringList{"{L...}"} << "" << 0 << "" << true << "";
        // A quotation writes no file, so "escrito" is false. Its result is checked on the standard
        // output instead.
        QTest::newRow("cotización con la línea del lanzador")
            << QStringList{"--cotizar", "1", "3", "7", "{L}"} << "" << 0 << "" << false
            << "Total: 16.516,50";
        QTest::newRow("ayuda") << QStringList{"--help"} << "" << 0 << "" << false
                               << "tarifas --reporte NOMBRE [--lista CODIGO] --pdf ARCHIVO";

        // In these rows, mistakes in the command line give status 1, session problems give 2, and
        // failures while running give 3. Each of them prints exactly one line naming the cause.
        QTest::newRow("opción desconocida: no abre el editor")
            << QStringList{"--aplicar-algo", "{S}"} << "" << 1
            << "La opción --aplicar-algo no existe." << false << "";
        QTest::newRow("--reporte mal escrito")
            << QStringList{"--reporter", "rp_TARIFASENCO", "--pdf", "{P}", "{S}"} << "" << 1
            << "La opción --reporter no existe." << false << "";
        QTest::newRow("--pdf sin --reporte") << QStringList{"--pdf", "{P}", "{S}"} << "" << 1
                                             << "--pdf sólo se usa con --reporte" << false << "";
        QTest::newRow("falta el archivo PDF")
            << QStringList{"--reporte", "rp_TARIFASENCO", "{S}"} << "" << 1
            << "Falta el archivo PDF de destino" << false << "";
        QTest::newRow("sobra un dato del reporte")
            << reporte + QStringList{"7", "{S}"} << "" << 1 << "Sobra el dato \"7\"" << false << "";
        QTest::newRow("sobra un dato de la cotización")
            << QStringList{"--cotizar", "1", "3", "7", "1", "9", "{S}"} << "" << 1
            << "Sobra el dato \"9\"" << false << "";

        QTest::newRow("aplicar programadas con --cotizar")
            << QStringList{"--aplicar-programadas", "--cotizar", "1", "3", "7", "{S}"} << "" << 1
            << "--aplicar-programadas no se pide junto con --cotizar." << false << "";
        QTest::newRow("aplicar programadas con un dato de más")
            << QStringList{"--aplicar-programadas", "7", "{S}"} << "" << 1 << "Sobra el dato \"7\""
            << false << "";
        // Without any session line, --aplicar-programadas ends with status 2 and does not go
        // ahead.
        QTest::newRow("aplicar programadas sin línea de sesión")
            << QStringList{"--aplicar-programadas"} << "" << 2
            << "Sin sesión: falta la línea de sesión" << false << "";
        // With nothing due, the run succeeds and is fully silent: status 0 and an empty standard
        // error.
        QTest::newRow("aplicar programadas sin ninguna vencida")
            << QStringList{"{L}", "--aplicar-programadas"} << "" << 0 << "" << false << "";

        QTest::newRow("reporte sin línea de sesión")
            << reporte << "" << 2 << "Sin sesión: falta la línea de sesión" << false << "";
        // A session line that has a server but no @Usuario is refused before any database work.
        QTest::newRow("reporte sin usuario") << reporte + QStringList{"@Server=sqlite/local;"} << ""
                                             << 2 << "no da el usuario (@Usuario)" << false << "";
        QTest::newRow("cotización sin servidor")
            << QStringList{"--cotizar", "1", "3", "7", "@Usuario=ADMIN;"} << "" << 2
            << "no da el servidor (@Server)" << false << "";

        QTest::newRow("lista que no existe")
            << QStringList{"--reporte", "rp_TARIFASENCO", "--lista", "9999", "--pdf", "{P}", "{S}"}
            << "" << 3 << "No existe la lista 9999" << false << "";
        QTest::newRow("reporte que no existe")
            << QStringList{"--reporte", "rp_NINGUNO", "--pdf", "{P}", "{S}"} << "" << 3
            << "rp_NINGUNO.rpt (rp_NINGUNO)" << false << "";
        // rp_MARGEN.rpt is written by lineas() itself with Margen = 600. The expected message
        // points at its third line, "Margen = 600".
        QTest::newRow("margen sin lugar")
            << QStringList{"--reporte", "rp_MARGEN", "--pdf", "{P}", "{S}"} << "" << 3
            << "línea 3: el margen deja la página sin lugar." << false << "";
        // The failure text appears both in the error line and on the standard output, and both are
        // checked.
        QTest::newRow("cotización sin precio")
            << QStringList{"--cotizar", "1", "3", "500", "{S}"} << "" << 3
            << "Sin precio: La cantidad 500 supera la última banda" << false
            << "supera la última banda";
        // For the three special destinations, the status is 3 and the fingerprint taken before the
        // run must be unchanged afterwards. The refused entry is neither removed nor replaced.
        QTest::newRow("PDF sobre una carpeta")
            << reporte + QStringList{"{S}"} << "carpeta" << 3 << "es una carpeta" << false << "";
        QTest::newRow("PDF sobre una FIFO") << reporte + QStringList{"{S}"} << "fifo" << 3
                                            << "es una tubería (FIFO)" << false << "";
        QTest::newRow("PDF sobre un dispositivo") << reporte + QStringList{"{S}"} << "dispositivo"
                                                  << 3 << "es un dispositivo" << false << "";
    }
    // Fetches the row and opens a database, skipping the row when the engine is not available. It
    // prepares the destination and expands the placeholders, runs the program, then checks the
    // status, both streams, the destination and the output folder.
    void lineas() {
        QFETCH(QStringList, argumentos);
        QFETCH(QString, destino);
        QFETCH(int, estado);
        QFETCH(QString, error);
        QFETCH(bool, escrito);
        QFETCH(QString, salida);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        const QString carpeta = base.carpeta();
        {
            // Written into the database folder before each row. The inner block closes the QFile
            // before the program starts, so the child reads the whole report definition.
            QFile margen(QDir(carpeta).filePath(QStringLiteral("rp_MARGEN.rpt")));
            QVERIFY(margen.open(QIODevice::WriteOnly));
            margen.write("[Informe]\nFormato = VQ-INFORME 1\nMargen = 600\n[Datos]\n"
                         "Tabla = VT_TARIFASENCO\n[Columna]\nCampo = IDTAREA\n");
        }
        // A fresh folder per row, so the final count of entries sees only what this run left
        // there.
        QTemporaryDir salidas;
        QString pdf = salidas.filePath(QStringLiteral("informe.pdf"));
        const QByteArray nombre = QFile::encodeName(pdf);
        if (destino == QLatin1String("carpeta")) {
            // "carpeta": a directory takes the PDF's own name.
            QVERIFY(QDir().mkdir(pdf));
        } else if (destino == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(nombre.constData(), 0600), 0);
        } else if (destino == QLatin1String("dispositivo")) {
            // Creating a device node usually needs privileges, so the row is skipped, not failed,
            // where mknod is refused.
            if (::mknod(nombre.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no se pueden crear nodos de dispositivo aquí");
        }
        // Taken before the run. For the "ausente" case it simply records that nothing existed yet.
        const QString antes = Identidad(pdf);

        // The ordinary session line has capitalised keys and an empty password.
        const QString sesion = QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                                   .arg(base.servidor(), base.baseDeDatos(), base.usuario());
        // The launcher form differs from it: it starts with " ; ", uses lower-case keys and
        // carries extra fields such as @UsuarioLogeado and @Caja. The rows using it still expect
        // success.
        const QString lanzador = QStringLiteral(" ; @server=%1; @dbname=%2; @usuario=%3; "
                                                "@Password=; @ParametroAdicional=; orvanta@ ; "
                                                "@UsuarioLogeado = %3; @Caja=1;")
                                     .arg(base.servidor(), base.baseDeDatos(), base.usuario());
        QStringList args;
        // Worked example for {L...}: splitting at blanks and dropping empties turns " ; @server=X;
        // @dbname=Y;" into ";", "@server=X;", "@dbname=Y;". "@UsuarioLogeado = U;" becomes three
        // pieces: "@UsuarioLogeado", "=", "U;".
        for (const QString& a : std::as_const(argumentos)) {
            if (a == QLatin1String("{S}"))
                args << sesion;
            else if (a == QLatin1String("{L}"))
                args << lanzador;
            else if (a == QLatin1String("{L...}"))
                args << lanzador.split(u' ', Qt::SkipEmptyParts);
            else if (a == QLatin1String("{P}"))
                args << pdf;
            else
                args << a;
        }

        QProcess p;
        p.setProcessEnvironment(Entorno(carpeta));
        p.start(programa, args);
        // Two minutes at most. A hung child is killed and reaped before the row fails, so it does
        // not outlive the test.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("el programa no terminó");
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Checked before the exit code, so a crash or kill is reported as such and not as a wrong
        // status.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        // On a mismatch, the message shows the actual status followed by both streams, so the
        // cause is visible in the test log.
        QVERIFY2(p.exitCode() == estado,
                 qPrintable(QStringLiteral("estado %1\n%2%3").arg(p.exitCode()).arg(err, out)));
        if (error.isEmpty()) {
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            // Exactly one non-empty line must contain the expected text, compared
            // case-sensitively. The same message printed twice fails, and so does its absence.
            const QStringList lineas = err.split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(lineas.filter(error).size() == 1, qPrintable(err));
        }
        QVERIFY2(out.contains(salida), qPrintable(out));
        // Guards against a message that builds a report path from an empty name.
        QVERIFY(!err.contains(QStringLiteral("/.rpt")));
        // A regular file must exist exactly when the row expects one. A written file must start
        // with the PDF signature.
        if (destino.isEmpty()) {
            QCOMPARE(QFileInfo(pdf).isFile(), escrito);
            if (escrito) {
                QFile f(pdf);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QVERIFY(f.read(5) == "%PDF-");
            }
        } else {
            // Special destinations must still be the same entry of the same kind after the run.
            QCOMPARE(Identidad(pdf), antes);
        }
        // Nothing but the destination was left in its folder.
        QVERIFY2(QDir(salidas.path())
                         .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot)
                         .size() <= 1,
                 qPrintable(QDir(salidas.path()).entryList(QDir::Hidden).join(u',')));
    }

    // A settings file that is a FIFO (or /dev/zero) is named in one line and does not stop the
    // run: the report is written with the default settings.
    void ajustesQueNoSonArchivos_data() {
        // "ajustes" is a real path, or the word "fifo", which is replaced by a FIFO created in the
        // row's folder. "dicho" is the phrase expected in the one warning line.
        QTest::addColumn<QString>("ajustes");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("fifo") << "fifo"
                              << "es una tubería (FIFO)";
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "es un dispositivo";
    }
    void ajustesQueNoSonArchivos() {
        QFETCH(QString, ajustes);
        QFETCH(QString, dicho);
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        QTemporaryDir salidas;
        // The "/dev/zero" row uses the device path exactly as given.
        if (ajustes == QLatin1String("fifo")) {
            ajustes = salidas.filePath(QStringLiteral("sitio.ini"));
            QCOMPARE(::mkfifo(QFile::encodeName(ajustes).constData(), 0600), 0);
        }
        const QString pdf = salidas.filePath(QStringLiteral("informe.pdf"));
        QProcess p;
        QProcessEnvironment entorno = Entorno(base.carpeta());
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here. Finishing within the time limit shows the program did not wait on it.
        entorno.insert(QStringLiteral("VQ_ARCHIVO_AJUSTES"), ajustes);
        p.setProcessEnvironment(entorno);
        p.start(programa, {QStringLiteral("--reporte"), QStringLiteral("rp_TARIFASENCO"),
                           QStringLiteral("--pdf"), pdf,
                           QStringLiteral("@Server=%1; @DbName=%2; @Usuario=%3; @Password=;")
                               .arg(base.servidor(), base.baseDeDatos(), base.usuario())});
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            QFAIL("el programa no terminó");
        }
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The start goes on with status 0 and exactly one line naming the kind of entry. The PDF
        // must still be written, using the default settings.
        QCOMPARE(p.exitCode(), 0);
        QVERIFY2(err.split(u'\n', Qt::SkipEmptyParts).filter(dicho).size() == 1, qPrintable(err));
        QVERIFY(QFileInfo(pdf).isFile());
    }
};

// VQ_PRUEBA_AMBOS_MOTORES
QTEST_GUILESS_MAIN(PruebaLineasComando)
#include "test_lineas_comando.moc"

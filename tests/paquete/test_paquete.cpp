// The Debian package, as a clerk's machine gets it: built from this build's package configuration,
// unpacked with dpkg -x into a temporary root (nothing is installed on this machine), and its
// programs run from there: the demo database made by the unpacked vqdemo, the unpacked editor
// started offscreen on it, the SQLite extension loaded by the sqlite3 shell.
#include "lookup/ArchivoConsultas.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Resultado {
    bool termino = false;
    int estado = -1;
    QString salida;
    QString errores;
};

// Runs a program to its end (killed after `segundos`).
Resultado Ejecutar(const QString& programa, const QStringList& argumentos,
                   const QProcessEnvironment& entorno = QProcessEnvironment::systemEnvironment(),
                   int segundos = 30) {
    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.start(programa, argumentos);
    Resultado r;
    if (!proceso.waitForStarted(10000)) {
        r.errores = proceso.errorString();
        return r;
    }
    r.termino = proceso.waitForFinished(segundos * 1000);
    if (!r.termino) {
        proceso.kill();
        proceso.waitForFinished(5000);
    }
    r.estado = proceso.exitStatus() == QProcess::NormalExit ? proceso.exitCode() : -1;
    r.salida = QString::fromLocal8Bit(proceso.readAllStandardOutput());
    r.errores = QString::fromLocal8Bit(proceso.readAllStandardError());
    return r;
}

// The standard error without the notes of Qt's offscreen platform, which a program on a display
// never prints ("This plugin does not support propagateSizeHints()").
QString SinNotasDePlataforma(const QString& errores) {
    QStringList lineas = errores.split(u'\n');
    lineas.removeIf([](const QString& l) {
        return l.startsWith(QLatin1String("This plugin does not support"));
    });
    return lineas.join(u'\n');
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Listado(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                                   QDir::Name);
}

// The family command line of ./run.sh, on the database `base` of the application folder.
QString LineaDemo(const QString& base) {
    return QStringLiteral(" ; @server=sqlite/local; @dbname=%1; @usuario=ADMIN; @Password=; "
                          "@ParametroAdicional=; orvanta@ ; @UsuarioLogeado = ADMIN; @Caja=1;")
        .arg(base);
}

} // namespace

class PruebaPaquete : public QObject {
    Q_OBJECT

    QTemporaryDir trabajo_;
    QString deb_;
    QString raiz_; // where the package is unpacked
    QString compartida_;

    QString en(const QString& relativa) const { return QDir(raiz_).filePath(relativa); }

    // A user of the unpacked programs: own home and data folders, no application folder chosen
    // by the environment, so the programs choose it as they do on a clerk's machine.
    QProcessEnvironment entornoUsuario(const QString& hogar) const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"VQ_CARPETA_APLICACION", "VQ_ARCHIVO_AJUSTES", "XDG_CONFIG_HOME"})
            e.remove(QString::fromLatin1(v));
        e.insert(QStringLiteral("HOME"), hogar);
        e.insert(QStringLiteral("XDG_DATA_HOME"), hogar + QStringLiteral("/.local/share"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), hogar);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return e;
    }
    // The application folder such a user gets from an installed program.
    static QString carpetaUsuario(const QString& hogar) {
        return hogar + QStringLiteral("/.local/share/tarifas");
    }

private slots:
    void initTestCase() {
        for (const char* programa : {"cpack", "dpkg-deb", "dpkg-shlibdeps"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(programa)).isEmpty())
                QSKIP(qPrintable(QStringLiteral("falta %1").arg(QString::fromLatin1(programa))));
        QVERIFY(trabajo_.isValid());
        const QString paquetes = trabajo_.filePath(QStringLiteral("paquetes"));
        const Resultado cpack =
            Ejecutar(QStringLiteral("cpack"),
                     {QStringLiteral("--config"), QStringLiteral(VQ_CONFIG_CPACK),
                      QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), paquetes},
                     QProcessEnvironment::systemEnvironment(), 120);
        QVERIFY2(cpack.termino && cpack.estado == 0, qPrintable(cpack.salida + cpack.errores));
        const QStringList debs = QDir(paquetes).entryList({QStringLiteral("*.deb")});
        QCOMPARE(debs.size(), 1);
        deb_ = QDir(paquetes).filePath(debs.first());
        raiz_ = trabajo_.filePath(QStringLiteral("raiz"));
        const Resultado x = Ejecutar(QStringLiteral("dpkg"), {QStringLiteral("-x"), deb_, raiz_});
        QVERIFY2(x.termino && x.estado == 0, qPrintable(x.errores));
        compartida_ = en(QStringLiteral("usr/share/tarifas"));
    }

    // The control fields: name and version of the project; the libraries the programs link come
    // from dpkg-shlibdeps, the plugins Qt loads by name from the package's own short list.
    void camposDeControl() {
        const auto campo = [this](const char* nombre) {
            return Ejecutar(QStringLiteral("dpkg-deb"),
                            {QStringLiteral("-f"), deb_, QString::fromLatin1(nombre)})
                .salida.trimmed();
        };
        QCOMPARE(campo("Package"), QStringLiteral("tarifas"));
        QCOMPARE(campo("Version"), QStringLiteral("%1.%2.%3")
                                       .arg(VQ_VERSION_MAJOR)
                                       .arg(VQ_VERSION_MINOR)
                                       .arg(VQ_VERSION_PATCH));
        QCOMPARE(campo("Architecture"), QStringLiteral("amd64"));
        const QString depende = campo("Depends");
        QStringList paquetes;
        for (const QString& d : depende.split(u',', Qt::SkipEmptyParts))
            paquetes << d.trimmed().section(u' ', 0, 0).section(u':', 0, 0);
        // Computed: every one carries a version bound, which a hand-written list would not.
        for (const char* calculado : {"libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6sql6",
                                      "libqt6printsupport6", "libpq5", "libc6", "libstdc++6"}) {
            QVERIFY2(paquetes.contains(QString::fromLatin1(calculado)),
                     qPrintable(calculado + QStringLiteral(" falta en ") + depende));
            QVERIFY2(QRegularExpression(
                         QStringLiteral("(^|, )%1[^,]* \\(>= [^)]+\\)")
                             .arg(QRegularExpression::escape(QString::fromLatin1(calculado))))
                         .match(depende)
                         .hasMatch(),
                     qPrintable(depende));
        }
        for (const char* complemento :
             {"libqt6sql6-sqlite", "libqt6sql6-psql", "libqt6sql6-odbc", "fonts-dejavu-core"})
            QVERIFY2(paquetes.contains(QString::fromLatin1(complemento)), qPrintable(depende));
        // Nothing the build or the tests use on their own.
        for (const QString& p : paquetes)
            QVERIFY2(!p.endsWith(QLatin1String("-dev")) &&
                         !p.startsWith(QLatin1String("libqt6test")),
                     qPrintable(depende));
    }

    void archivosEnSuLugar_data() {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("ejecutable");
        const std::pair<const char*, bool> archivos[] = {
            {"usr/bin/tarifas", true},
            {"usr/bin/vqdemo", true},
            {"usr/lib/tarifas/vqsqlite.so", false},
            {"usr/share/tarifas/consultas.vqd", false},
            {"usr/share/tarifas/rp_TARIFASENCO.rpt", false},
            {"usr/share/applications/tarifas.desktop", false},
            {"usr/share/icons/hicolor/scalable/apps/tarifas.svg", false},
            {"usr/share/icons/hicolor/16x16/apps/tarifas.png", false},
            {"usr/share/icons/hicolor/48x48/apps/tarifas.png", false},
            {"usr/share/icons/hicolor/256x256/apps/tarifas.png", false},
            {"usr/share/doc/tarifas/guia/README.md", false},
        };
        for (const auto& [ruta, ejecutable] : archivos)
            QTest::newRow(ruta) << QString::fromLatin1(ruta) << ejecutable;
    }
    void archivosEnSuLugar() {
        QFETCH(QString, ruta);
        QFETCH(bool, ejecutable);
        const QFileInfo info(en(ruta));
        QVERIFY2(info.isFile() && info.size() > 0, qPrintable(ruta));
        QCOMPARE(info.isExecutable(), ejecutable);
        if (ruta.endsWith(QLatin1String(".png"))) {
            const QImage icono(info.filePath());
            const int lado = ruta.section(u'/', 4, 4).section(u'x', 0, 0).toInt();
            QCOMPARE(icono.size(), QSize(lado, lado));
        }
    }

    // Nothing but what the package means to install: no test, benchmark or build helper.
    void nadaDeMas() {
        QStringList sobrantes;
        QDirIterator it(raiz_, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = QDir(raiz_).relativeFilePath(it.next());
            if (ruta.contains(QLatin1String("test")) || ruta.contains(QLatin1String("bench")) ||
                ruta.contains(QLatin1String("vqincluidos")) || ruta.endsWith(QLatin1String(".a")))
                sobrantes << ruta;
        }
        QVERIFY2(sobrantes.isEmpty(), qPrintable(sobrantes.join(QLatin1Char(' '))));
        QCOMPARE(Listado(en(QStringLiteral("usr/bin"))),
                 QStringList({QStringLiteral("tarifas"), QStringLiteral("vqdemo")}));
    }

    void entradaDelMenu() {
        // "Clave=valor" lines of the [Desktop Entry] group.
        QHash<QString, QString> entrada;
        QString grupo;
        const QString texto =
            QString::fromUtf8(Leer(en(QStringLiteral("usr/share/applications/tarifas.desktop"))));
        for (const QString& linea : texto.split(u'\n')) {
            if (linea.startsWith(u'['))
                grupo = linea.trimmed();
            else if (grupo == QLatin1String("[Desktop Entry]") && linea.contains(u'='))
                entrada.insert(linea.section(u'=', 0, 0).trimmed(),
                               linea.section(u'=', 1).trimmed());
        }
        QCOMPARE(entrada.value(QStringLiteral("Type")), QStringLiteral("Application"));
        QCOMPARE(entrada.value(QStringLiteral("Name")), QStringLiteral("Carga de Tarifas"));
        QVERIFY(entrada.value(QStringLiteral("Comment")).contains(QStringLiteral("tarifas")));
        QCOMPARE(entrada.value(QStringLiteral("Terminal")), QStringLiteral("false"));
        QVERIFY2(entrada.value(QStringLiteral("Categories"))
                     .split(u';', Qt::SkipEmptyParts)
                     .contains(QStringLiteral("Office")),
                 qPrintable(entrada.value(QStringLiteral("Categories"))));
        // The program and the icon it names are the ones installed.
        const QString programa = entrada.value(QStringLiteral("Exec")).section(u' ', 0, 0);
        QVERIFY2(!programa.isEmpty() &&
                     QFileInfo(en(QStringLiteral("usr/bin/") + programa)).isExecutable(),
                 qPrintable(programa));
        // The desktop's own check, where it is installed (desktop-file-utils).
        if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
            const Resultado r =
                Ejecutar(QStringLiteral("desktop-file-validate"),
                         {en(QStringLiteral("usr/share/applications/tarifas.desktop"))});
            QVERIFY2(r.termino && r.estado == 0 && r.salida.isEmpty(),
                     qPrintable(r.salida + r.errores));
        }
        const QString icono = entrada.value(QStringLiteral("Icon"));
        QVERIFY2(
            !icono.isEmpty() &&
                QFileInfo::exists(
                    en(QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(icono))),
            qPrintable(icono));
    }

    void version() {
        const Resultado r =
            Ejecutar(en(QStringLiteral("usr/bin/tarifas")), {QStringLiteral("--version")});
        QVERIFY(r.termino);
        QCOMPARE(r.estado, 0);
        QCOMPARE(r.salida, QStringLiteral("tarifas %1.%2.%3\n")
                               .arg(VQ_VERSION_MAJOR)
                               .arg(VQ_VERSION_MINOR)
                               .arg(VQ_VERSION_PATCH));
        QCOMPARE(r.errores, QString());
    }

    // The unpacked editor on the demo database of a user's application folder. It saves a
    // picture of its window and ends (VQ_CAPTURA_VENTANA); a message box in front of the editor
    // is a failed start, with its title on the standard error.
    void abreElEditor_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("salida");
        QTest::addColumn<QString>("errores");
        QTest::newRow("demo") << "tarifas" << 0
                              << "Ventana capturada: Carga de Tarifas (1280x800)\n"
                              << "";
        QTest::newRow("base inexistente")
            << "no_existe" << 1 << ""
            << "Una ventana tapa la principal: Error de Conexion a Base de Datos\n";
    }
    void abreElEditor() {
        QFETCH(QString, base);
        QFETCH(int, estado);
        QFETCH(QString, salida);
        QFETCH(QString, errores);
        QTemporaryDir hogar;
        QVERIFY(hogar.isValid());
        const QProcessEnvironment entorno = entornoUsuario(hogar.path());
        const QString carpeta = carpetaUsuario(hogar.path());
        const Resultado demo =
            Ejecutar(en(QStringLiteral("usr/bin/vqdemo")), {carpeta}, entorno, 60);
        QVERIFY2(demo.termino && demo.estado == 0, qPrintable(demo.salida + demo.errores));
        QVERIFY(QFileInfo::exists(carpeta + QStringLiteral("/tarifas.db")));

        // A site's own report replaces the shipped one for every user: the program takes the
        // installed file, not the copy built into it.
        const QString reporte = compartida_ + QStringLiteral("/rp_TARIFASENCO.rpt");
        QByteArray propio = Leer(reporte);
        QVERIFY(!propio.isEmpty());
        if (!propio.startsWith("; Propio del sitio")) {
            propio.prepend("; Propio del sitio\n");
            QFile f(reporte);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(propio), propio.size());
        }
        // The same for the lookup definitions: the site's file keeps all but the last one.
        const QString consultas = compartida_ + QStringLiteral("/consultas.vqd");
        QByteArray consultasPropias = Leer(consultas);
        const qint64 fabrica = qint64(ConsultasPorDefecto().size()) * RegistroVqd::Largo;
        if (consultasPropias.size() == fabrica) {
            consultasPropias.chop(RegistroVqd::Largo);
            QFile f(consultas);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(f.write(consultasPropias), consultasPropias.size());
        }
        QCOMPARE(consultasPropias.size(), fabrica - RegistroVqd::Largo);
        const QStringList bin = Listado(en(QStringLiteral("usr/bin")));

        QProcessEnvironment conCaptura = entorno;
        const QString captura = hogar.filePath(QStringLiteral("editor.png"));
        conCaptura.insert(QStringLiteral("VQ_CAPTURA_VENTANA"), captura);
        const Resultado r =
            Ejecutar(en(QStringLiteral("usr/bin/tarifas")), {LineaDemo(base)}, conCaptura, 60);
        QVERIFY2(r.termino, "el programa sigue abierto");
        QVERIFY2(r.estado == estado, qPrintable(QString::number(r.estado) + r.errores));
        QCOMPARE(r.salida, salida);
        const QString vistos = SinNotasDePlataforma(r.errores);
        if (errores.isEmpty())
            QCOMPARE(vistos, QString());
        else
            QVERIFY2(vistos.startsWith(errores) && vistos.count(u'\n') == 1, qPrintable(vistos));
        // The picture of what is on screen: the editor at its size, or the box in front of it.
        const QImage imagen(captura);
        QVERIFY(!imagen.isNull());
        if (estado == 0) QCOMPARE(imagen.size(), QSize(1280, 800));
        QSet<QRgb> colores;
        for (int y = 0; y < imagen.height(); y += 7)
            for (int x = 0; x < imagen.width(); x += 7)
                colores.insert(imagen.pixel(x, y));
        QVERIFY2(colores.size() > 4, "la captura está en blanco");
        if (estado != 0) return;

        // The user's application folder got the installed definitions; nothing was written
        // beside the programs.
        QCOMPARE(Leer(carpeta + QStringLiteral("/rp_TARIFASENCO.rpt")), propio);
        QCOMPARE(Leer(carpeta + QStringLiteral("/consultas.vqd")), consultasPropias);
        QCOMPARE(Listado(en(QStringLiteral("usr/bin"))), bin);
    }

    // The installed extension gives the sqlite3 shell the program's collation and functions.
    void extensionSqlite() {
        if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty())
            QSKIP("falta sqlite3");
        QTemporaryDir carpeta;
        const Resultado demo = Ejecutar(en(QStringLiteral("usr/bin/vqdemo")), {carpeta.path()});
        QVERIFY2(demo.termino && demo.estado == 0, qPrintable(demo.errores));
        const QString extension = en(QStringLiteral("usr/lib/tarifas/vqsqlite"));
        const Resultado r = Ejecutar(
            QStringLiteral("sqlite3"),
            {QStringLiteral("-cmd"), QStringLiteral(".load ") + extension,
             carpeta.filePath(QStringLiteral("tarifas.db")),
             QStringLiteral("SELECT COUNT(*) FROM V_TA_TAREAS WHERE Descripcion LIKE '%a%'")});
        QVERIFY2(r.termino && r.estado == 0, qPrintable(r.errores));
        QVERIFY2(r.salida.trimmed().toInt() > 0, qPrintable(r.salida));
    }
};

QTEST_MAIN(PruebaPaquete)
#include "test_paquete.moc"

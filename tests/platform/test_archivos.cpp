// Files written and read on behalf of the person or the site: a destination that is a folder, a
// FIFO, a device node or a link to one is refused and left as it is; a regular file is replaced
// whole (its permissions kept); a write that fails (the file-size limit of the process stands in
// for a full disk) leaves the destination as it was, no temporary file and no open descriptor;
// temporary files that a killed program left are removed, those still being written are not.
// Reading takes only regular files of a sensible size, without ever blocking on a FIFO.
#include "platform/Archivos.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

QByteArray Nombre(const QString& ruta) {
    return QFile::encodeName(ruta);
}

void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The program's temporary files in `carpeta`.
QStringList Parciales(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral(".~*")},
                                   QDir::Files | QDir::Hidden | QDir::System);
}

// Descriptors of this process open on a path that contains `parte` (deleted files included).
QStringList DescriptoresSobre(const QString& parte) {
    QStringList r;
    const QDir fd(QStringLiteral("/proc/self/fd"));
    for (const QString& n : fd.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString destino = QFile::symLinkTarget(fd.filePath(n));
        if (destino.contains(parte)) r << destino;
    }
    return r;
}

// The kind and identity of a path, to tell that it was left as it was.
QString Identidad(const QString& ruta) {
    struct stat st {};
    if (::lstat(Nombre(ruta).constData(), &st) != 0) return QStringLiteral("ausente");
    return QStringLiteral("%1:%2:%3").arg(st.st_mode).arg(st.st_ino).arg(st.st_rdev);
}

// Runs `escribir` with the process allowed files of at most `limite` bytes (SIGXFSZ ignored, so
// an oversized write fails with EFBIG as a full disk fails with ENOSPC).
template <class F> void ConLimiteDeTamano(rlim_t limite, F&& escribir) {
    rlimit previo{};
    ::getrlimit(RLIMIT_FSIZE, &previo);
    const auto senal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit nuevo = previo;
    nuevo.rlim_cur = limite;
    ::setrlimit(RLIMIT_FSIZE, &nuevo);
    escribir();
    ::setrlimit(RLIMIT_FSIZE, &previo);
    std::signal(SIGXFSZ, senal);
}

} // namespace

class PruebaArchivos : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }

private slots:
    void init() {
        for (const QString& n : QDir(dir.path())
                                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot)) {
            const QString r = ruta(n);
            if (QFileInfo(r).isDir() && !QFileInfo(r).isSymLink())
                QDir(r).removeRecursively();
            else
                ::unlink(Nombre(r).constData());
        }
    }

    // Every kind of destination that is not a regular file, made in the test's own folder.
    void destinosEspeciales_data() {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("carpeta") << "carpeta"
                                 << "es una carpeta";
        QTest::newRow("fifo") << "fifo"
                              << "es una tubería (FIFO)";
        QTest::newRow("dispositivo") << "dispositivo"
                                     << "es un dispositivo";
        QTest::newRow("enlace a una fifo") << "enlace"
                                           << "es una tubería (FIFO)";
    }
    void destinosEspeciales() {
        QFETCH(QString, clase);
        QFETCH(QString, dicho);
        const QString destino = ruta(QStringLiteral("destino"));
        if (clase == QLatin1String("carpeta")) {
            QVERIFY(QDir().mkdir(destino));
        } else if (clase == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(Nombre(destino).constData(), 0600), 0);
        } else if (clase == QLatin1String("dispositivo")) {
            // A private node of the null device: what "--pdf /dev/null" run as root would hit.
            if (::mknod(Nombre(destino).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no se pueden crear nodos de dispositivo aquí");
        } else {
            QCOMPARE(::mkfifo(Nombre(ruta(QStringLiteral("tuberia"))).constData(), 0600), 0);
            QVERIFY(QFile::link(ruta(QStringLiteral("tuberia")), destino));
        }
        const QString antes = Identidad(destino);
        const QString apuntado = Identidad(ruta(QStringLiteral("tuberia")));

        QCOMPARE(ProblemaArchivoComun(destino), dicho);
        QString error;
        QVERIFY(!EscribirArchivoSeguro(destino, QByteArray("%PDF-1.4 ..."), &error));
        QVERIFY2(error.contains(dicho) && error.contains(QStringLiteral("queda como estaba")),
                 qPrintable(error));
        QCOMPARE(Identidad(destino), antes);
        QCOMPARE(Identidad(ruta(QStringLiteral("tuberia"))), apuntado);
        QCOMPARE(Parciales(dir.path()), QStringList());

        // Read: refused without opening (a FIFO would block whoever opens it).
        const LecturaArchivo l = LeerArchivoComun(destino, 1024);
        QVERIFY(l.existe);
        QCOMPARE(l.problema, dicho);
        QVERIFY(l.contenido.isEmpty());
    }

    // A regular file is replaced whole and keeps its permissions; a link to one keeps being a
    // link and its file is replaced; a missing file is created.
    void archivoComun() {
        const QString destino = ruta(QStringLiteral("informe.pdf"));
        QVERIFY(EscribirArchivoSeguro(destino, "primero"));
        QCOMPARE(Leer(destino), QByteArray("primero"));
        QCOMPARE(::chmod(Nombre(destino).constData(), 0640), 0);
        QString error;
        QVERIFY2(EscribirArchivoSeguro(destino, "segundo, más largo", &error), qPrintable(error));
        QCOMPARE(Leer(destino), QByteArray("segundo, más largo"));
        struct stat st {};
        QCOMPARE(::stat(Nombre(destino).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0640));

        const QString enlace = ruta(QStringLiteral("enlace.pdf"));
        QVERIFY(QFile::link(destino, enlace));
        QVERIFY(EscribirArchivoSeguro(enlace, "tercero"));
        QVERIFY(QFileInfo(enlace).isSymLink());
        QCOMPARE(Leer(destino), QByteArray("tercero"));
        QCOMPARE(Parciales(dir.path()), QStringList());
    }

    // Nothing reaches the destination before Confirmar; Descartar leaves no trace.
    void descartar() {
        const QString destino = ruta(QStringLiteral("planilla.csv"));
        Escribir(destino, "anterior");
        {
            EscrituraSegura e(destino);
            QVERIFY(e.Abrir());
            QVERIFY(QFileInfo(e.RutaTemporal()).fileName().startsWith(".~planilla.csv."));
            QCOMPARE(e.Dispositivo().write("nuevo"), qint64(5));
            QCOMPARE(Leer(destino), QByteArray("anterior"));
            // Destroyed without Confirmar.
        }
        QCOMPARE(Leer(destino), QByteArray("anterior"));
        QCOMPARE(Parciales(dir.path()), QStringList());
        QCOMPARE(DescriptoresSobre(QStringLiteral(".parcial")), QStringList());
    }

    // A write that fails midway: the failure is reported in Spanish with the system's text after
    // it, the old file stays, and neither the temporary file nor its descriptor is left.
    void escrituraFallida_data() {
        QTest::addColumn<int>("bytes");
        QTest::newRow("en el búfer (al confirmar)") << 100 * 1024;
        QTest::newRow("más que el búfer (al escribir)") << 2 * 1024 * 1024;
    }
    void escrituraFallida() {
        QFETCH(int, bytes);
        const QString destino = ruta(QStringLiteral("lleno.pdf"));
        Escribir(destino, "anterior");
        bool confirmado = true;
        qint64 escrito = 0;
        QString error;
        ConLimiteDeTamano(64 * 1024, [&] {
            EscrituraSegura e(destino);
            if (!e.Abrir()) return;
            escrito = e.Dispositivo().write(QByteArray(bytes, 'x'));
            confirmado = e.Confirmar();
            error = e.Error();
        });
        QVERIFY(!confirmado);
        QVERIFY(escrito == bytes || escrito == -1);
        QVERIFY2(error.startsWith(QStringLiteral("No se pudo escribir el archivo ")) &&
                     error.contains(QStringLiteral("supera el tamaño")) &&
                     error.contains(QStringLiteral("(File too large)")),
                 qPrintable(error));
        QCOMPARE(Leer(destino), QByteArray("anterior"));
        QCOMPARE(Parciales(dir.path()), QStringList());
        QCOMPARE(DescriptoresSobre(QStringLiteral(".parcial")), QStringList());
    }

    // Temporary files of a program killed midway are removed by the next write in the folder;
    // one still locked by its writer stays.
    void parcialesAbandonados() {
        const QString abandonado = ruta(QStringLiteral(".~Planilla de Datos.xlsx.k3j9zq.parcial"));
        const QString viejo = ruta(QStringLiteral(".~Planilla de Datos 2.csv.parcial"));
        const QString enCurso = ruta(QStringLiteral(".~otro.pdf.a1b2c3.parcial"));
        const QString ajeno = ruta(QStringLiteral(".~ajeno.txt"));
        for (const QString& r : {abandonado, viejo, enCurso, ajeno})
            Escribir(r, QByteArray(1000, 'p'));
        const int fd = ::open(Nombre(enCurso).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(::flock(fd, LOCK_EX | LOCK_NB), 0);

        QVERIFY(EscribirArchivoSeguro(ruta(QStringLiteral("nuevo.csv")), "a;b\r\n"));
        ::close(fd);
        QVERIFY(!QFile::exists(abandonado));
        QVERIFY(!QFile::exists(viejo));
        QVERIFY(QFile::exists(enCurso));
        QVERIFY(QFile::exists(ajeno));
        // Its writer gone, it goes too.
        QCOMPARE(QuitarParcialesAbandonados(dir.path()), 1);
        QVERIFY(!QFile::exists(enCurso));
    }

    // A folder that cannot be written: the reason, and nothing left.
    void carpetaInexistente() {
        QString error;
        QVERIFY(!EscribirArchivoSeguro(ruta(QStringLiteral("no/existe/a.pdf")), "x", &error));
        QVERIFY2(error.startsWith(QStringLiteral("No se puede crear el archivo ")) &&
                     error.contains(QStringLiteral("no existe")),
                 qPrintable(error));
    }

    void lectura_data() {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QString>("problema");
        QTest::newRow("pequeño") << "sitio.ini" << qint64(300) << true << "";
        QTest::newRow("justo el máximo") << "sitio.ini" << qint64(1 << 20) << true << "";
        QTest::newRow("un byte de más") << "sitio.ini" << qint64((1 << 20) + 1) << true
                                        << "tiene más de 1 MB; el máximo es 1 MB";
        QTest::newRow("200 MB") << "sitio.ini" << qint64(200) * 1024 * 1024 << true
                                << "tiene 200 MB; el máximo es 1 MB";
        QTest::newRow("ausente") << "" << qint64(0) << false << "";
        QTest::newRow("dispositivo del sistema")
            << "/dev/zero" << qint64(0) << true << "es un dispositivo";
    }
    void lectura() {
        QFETCH(QString, nombre);
        QFETCH(qint64, tamano);
        QFETCH(bool, existe);
        QFETCH(QString, problema);
        QString archivo = nombre.startsWith(u'/') ? nombre : ruta(QStringLiteral("leer.ini"));
        if (!nombre.isEmpty() && !nombre.startsWith(u'/')) {
            // Sparse: its size without its bytes.
            QFile f(archivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(tamano));
        }
        const LecturaArchivo l = LeerArchivoComun(archivo, 1 << 20);
        QCOMPARE(l.existe, existe);
        QCOMPARE(l.problema, problema);
        QCOMPARE(l.leido(), existe && problema.isEmpty());
        QCOMPARE(l.contenido.size(), l.leido() ? tamano : 0);
    }
};

QTEST_GUILESS_MAIN(PruebaArchivos)
#include "test_archivos.moc"

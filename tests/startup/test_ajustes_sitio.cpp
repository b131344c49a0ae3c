// Site settings that would break the process or the connection string (an ODBC driver name of
// thousands of characters, characters that change the connection string, a stray quote in
// sitio.ini) are refused with one clear message at start-up and never reach the ODBC library.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/Conexion.h"
#include "platform/Ajustes.h"
#include "startup/InicioAplicacion.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <fcntl.h>
#include <sys/stat.h>

class PruebaAjustesSitio : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    QString ini;

    void escribirIni(const QByteArray& texto) {
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    }

private slots:
    void init() {
        for (const char* v :
             {"VQ_ODBC_SQLSERVER", "VQ_ODBC_ORACLE", "VQ_TDS_VERSION", "VQ_ESTADISTICAS_CLAVE"})
            qunsetenv(v);
        ini = dir.filePath(QStringLiteral("sitio.ini"));
        QFile::remove(ini);
        qputenv("VQ_ARCHIVO_AJUSTES", ini.toUtf8());
    }
    void cleanupTestCase() { qunsetenv("VQ_ARCHIVO_AJUSTES"); }

    void valores_data() {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("problema"); // part of it; "" when acceptable
        QTest::newRow("FreeTDS") << "ODBC_SQLSERVER"
                                 << "FreeTDS"
                                 << "";
        QTest::newRow("nombre con blancos") << "ODBC_SQLSERVER"
                                            << "ODBC Driver 18 for SQL Server"
                                            << "";
        QTest::newRow("ruta del controlador") << "ODBC_ORACLE"
                                              << "/usr/lib/oracle/libsqora.so.19.1"
                                              << "";
        QTest::newRow("255 caracteres") << "ODBC_SQLSERVER" << QString(255, QLatin1Char('x')) << "";
        QTest::newRow("1500 caracteres") << "ODBC_SQLSERVER" << QString(1500, QLatin1Char('x'))
                                         << "tiene 1500 caracteres; el máximo es 255";
        QTest::newRow("llave") << "ODBC_SQLSERVER"
                               << "FreeTDS};Server=otro"
                               << "no puede contener";
        QTest::newRow("punto y coma") << "ODBC_ORACLE"
                                      << "Oracle;Dbq=otra"
                                      << "no puede contener";
        QTest::newRow("salto de linea") << "ODBC_SQLSERVER"
                                        << "FreeTDS\nX"
                                        << "caracteres de control";
        QTest::newRow("comilla sin cerrar") << "ODBC_SQLSERVER"
                                            << "\"FreeTDS"
                                            << "comillas sin cerrar";
        QTest::newRow("tds 7.4") << "TDS_VERSION"
                                 << "7.4"
                                 << "";
        QTest::newRow("tds auto") << "TDS_VERSION"
                                  << "auto"
                                  << "";
        QTest::newRow("tds texto") << "TDS_VERSION"
                                   << "7.4;Server=x"
                                   << "no es una versión";
        QTest::newRow("clave con signos") << "ESTADISTICAS_CLAVE"
                                          << "a'b\"c$d"
                                          << "";
        QTest::newRow("clave larga")
            << "ESTADISTICAS_CLAVE" << QString(129, QLatin1Char('k')) << "el máximo es 128";
    }
    void valores() {
        QFETCH(QString, clave);
        QFETCH(QString, valor);
        QFETCH(QString, problema);
        const QString dicho = ProblemaAjusteSitio(clave, valor);
        if (problema.isEmpty())
            QCOMPARE(dicho, QString());
        else
            QVERIFY2(dicho.contains(problema), qPrintable(dicho));
        // A value that is refused is never handed out: the default is.
        const QByteArray variable = "VQ_" + clave.toLatin1();
        qputenv(variable.constData(), valor.toUtf8());
        QCOMPARE(AjusteSitio(clave, QStringLiteral("POR DEFECTO")),
                 problema.isEmpty() ? valor : QStringLiteral("POR DEFECTO"));
        qunsetenv(variable.constData());
    }

    // A stray quote spoils its own line only; the lines after it are read.
    void comillaSueltaEnElArchivo() {
        escribirIni("[Sitio]\r\nODBC_SQLSERVER=\"FreeTDS\r\nODBC_ORACLE=\"Oracle 19\"\r\n"
                    "TDS_VERSION=7.3\r\n");
        QCOMPARE(AjusteSitio(QStringLiteral("ODBC_SQLSERVER"), QStringLiteral("FreeTDS")),
                 QStringLiteral("FreeTDS"));
        QCOMPARE(AjusteSitio(QStringLiteral("ODBC_ORACLE")), QStringLiteral("Oracle 19"));
        QCOMPARE(AjusteSitio(QStringLiteral("TDS_VERSION")), QStringLiteral("7.3"));
        const QStringList problemas = ProblemasAjustesSitio();
        QCOMPARE(problemas.size(), 1);
        QVERIFY(problemas.first().startsWith(QStringLiteral("ODBC_SQLSERVER (archivo ") + ini));
    }

    // A settings file that is not a regular file of at most 1 MB is never opened: the settings
    // read as their defaults at once (no FIFO blocks the start, /dev/zero does not fill the
    // memory, a file of 200 MB is not read for every key) and one line says why.
    void archivoQueNoSeLee_data() {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("dicho");
        QTest::newRow("fifo") << "fifo"
                              << "es una tubería (FIFO)";
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "es un dispositivo";
        QTest::newRow("carpeta") << "carpeta"
                                 << "es una carpeta";
        QTest::newRow("200 MB") << "grande"
                                << "tiene 200 MB; el máximo es 1 MB";
    }
    void archivoQueNoSeLee() {
        QFETCH(QString, clase);
        QFETCH(QString, dicho);
        QString archivo = clase;
        if (clase == QLatin1String("fifo")) {
            archivo = dir.filePath(QStringLiteral("sitio.fifo"));
            QFile::remove(archivo);
            QCOMPARE(::mkfifo(QFile::encodeName(archivo).constData(), 0600), 0);
        } else if (clase == QLatin1String("carpeta")) {
            archivo = dir.path();
        } else if (clase == QLatin1String("grande")) {
            archivo = ini;
            escribirIni("[Sitio]\nODBC_SQLSERVER=Otro\n");
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(qint64(200) * 1024 * 1024));
        }
        qputenv("VQ_ARCHIVO_AJUSTES", QFile::encodeName(archivo));
        QCOMPARE(AjusteSitio(QStringLiteral("ODBC_SQLSERVER"), QStringLiteral("FreeTDS")),
                 QStringLiteral("FreeTDS"));
        QCOMPARE(AjusteSitio(QStringLiteral("TDS_VERSION"), QStringLiteral("7.4")),
                 QStringLiteral("7.4"));
        const QStringList problemas = ProblemasAjustesSitio();
        QCOMPARE(problemas.size(), 1);
        QCOMPARE(problemas.first(), QStringLiteral("El archivo de ajustes %1 no se lee: %2.")
                                        .arg(QDir::toNativeSeparators(archivo), dicho));
    }

    // The file is read once: the next keys come from what was read while the file on disk is
    // the same; a file that changes is read again.
    void leidoUnaVez() {
        escribirIni("[Sitio]\nODBC_ORACLE=Uno\nTDS_VERSION=7.1\n");
        QCOMPARE(AjusteSitio(QStringLiteral("ODBC_ORACLE")), QStringLiteral("Uno"));
        struct stat antes {};
        QCOMPARE(::stat(QFile::encodeName(ini).constData(), &antes), 0);
        {
            // Other bytes in place, same size and time: not looked at again.
            QFile f(ini);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QCOMPARE(f.write("[Sitio]\nODBC_ORACLE=Dos\nTDS_VERSION=7.2\n"), qint64(40));
        }
        const timespec tiempos[2] = {antes.st_atim, antes.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(ini).constData(), tiempos, 0), 0);
        QCOMPARE(AjusteSitio(QStringLiteral("TDS_VERSION")), QStringLiteral("7.1"));
        escribirIni("[Sitio]\nODBC_ORACLE=Tres\n");
        QCOMPARE(AjusteSitio(QStringLiteral("ODBC_ORACLE")), QStringLiteral("Tres"));
        QCOMPARE(AjusteSitio(QStringLiteral("TDS_VERSION"), QStringLiteral("7.4")),
                 QStringLiteral("7.4"));
    }

    // At start-up: one message naming each bad setting and where it comes from, never its value.
    void unMensajeAlIniciar() {
        BaseDePrueba base;
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        const QString clave = QStringLiteral("secreta\nx");
        qputenv("VQ_ESTADISTICAS_CLAVE", clave.toUtf8());
        qputenv("VQ_ODBC_SQLSERVER", QByteArray(1500, 'x'));
        SesionDePrueba s(base);
        const QString linea = QStringLiteral(" ; @server=") + base.servidor() +
                              QStringLiteral("; @dbname=") + base.baseDeDatos() +
                              QStringLiteral("; @usuario=") + base.usuario() +
                              QStringLiteral("; @Password=; orvanta@ ;");
        QVERIFY(InicioAplicacion(s.ctx, linea, QString(), 3));
        qunsetenv("VQ_ESTADISTICAS_CLAVE");
        qunsetenv("VQ_ODBC_SQLSERVER");
        QCOMPARE(s.operador.mostrados.size(), size_t(1));
        const QString texto = s.operador.mostrados.front().texto;
        QVERIFY2(texto.contains(QStringLiteral("ODBC_SQLSERVER (variable de entorno "
                                               "VQ_ODBC_SQLSERVER)")) &&
                     texto.contains(QStringLiteral("ESTADISTICAS_CLAVE (variable de entorno")),
                 qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("secreta")));
        QVERIFY(!texto.contains(QStringLiteral("xxxxxxxx")));
    }

    // A SQL Server connection with the over-long driver name set fails as any unreachable server
    // does: the name never reaches the ODBC library, the process goes on.
    void conexionConNombreLargo() {
        qputenv("VQ_ODBC_SQLSERVER", QByteArray(1500, 'x'));
        Conexion cn;
        cn.ConnectionTimeout = 2;
        QString descripcion;
        try {
            cn.Abrir(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1;Puerto=1;Database=x;"
                                    "UId=u;Pwd=p;"));
        } catch (const ExcepcionVq& e) {
            descripcion = e.error.descripcion;
        }
        qunsetenv("VQ_ODBC_SQLSERVER");
        QVERIFY(!cn.Abierta());
        QVERIFY(!descripcion.isEmpty());
    }
};

QTEST_MAIN(PruebaAjustesSitio)
#include "test_ajustes_sitio.moc"

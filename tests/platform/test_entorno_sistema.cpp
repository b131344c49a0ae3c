/*
 * Checks EntornoSistema, which reports the application folder, the executable name, the system
 * user and environment variables, and EntornoFijo, which answers variables from its own map. The
 * process environment is shared by every slot, so slots set or clear the variables they depend on
 * and unset or restore them afterwards.
 */
#include "platform/EntornoSistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class PruebaEntornoSistema : public QObject {
    Q_OBJECT

private slots:
    void carpetaElegidaPorVariable() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The trailing slash is added on purpose: CarpetaAplicacion must return the folder without
        // it, so "/tmp/x/" comes back as "/tmp/x".
        qputenv("VQ_CARPETA_APLICACION", (dir.path() + "/").toUtf8());
        EntornoSistema entorno;
        QCOMPARE(entorno.CarpetaAplicacion(), dir.path());
        qunsetenv("VQ_CARPETA_APLICACION");
    }

    void carpetaDelEjecutable() {
        qunsetenv("VQ_CARPETA_APLICACION");
        EntornoSistema entorno;
        const QString carpeta = entorno.CarpetaAplicacion();
        QVERIFY(!carpeta.endsWith(u'/'));
        QVERIFY(QFileInfo(carpeta).isDir());
        // The executable's folder is required only when it is writable; otherwise any existing
        // folder without a trailing slash passes.
        if (QFileInfo(QCoreApplication::applicationDirPath()).isWritable())
            QCOMPARE(carpeta, QDir::cleanPath(QCoreApplication::applicationDirPath()));
    }

    void nombreEjecutable() {
        EntornoSistema entorno;
        QCOMPARE(entorno.NombreEjecutable(), QStringLiteral("PLATFORM_TEST_ENTORNO_SISTEMA"));
    }

    void usuario() {
        // The original values are kept so they can be restored at the end. isNull tells an unset
        // variable from an empty one, so an unset variable stays unset.
        const QByteArray user = qgetenv("USER"), logname = qgetenv("LOGNAME");
        EntornoSistema entorno;
        // The variables change after the object is built, so UsuarioSistema must read the
        // environment on each call. It takes USER first, then LOGNAME when USER is absent, and
        // finally the fixed "usuario".
        qputenv("USER", "ana");
        QCOMPARE(entorno.UsuarioSistema(), QStringLiteral("ana"));
        qunsetenv("USER");
        qputenv("LOGNAME", "juan");
        QCOMPARE(entorno.UsuarioSistema(), QStringLiteral("juan"));
        qunsetenv("LOGNAME");
        QCOMPARE(entorno.UsuarioSistema(), QStringLiteral("usuario"));
        if (!user.isNull()) qputenv("USER", user);
        if (!logname.isNull()) qputenv("LOGNAME", logname);
    }

    void variablesSinDistinguirMayusculas() {
        qputenv("VQ_PRUEBA_TEMP", "/tmp/vq");
        EntornoSistema sistema;
        QCOMPARE(sistema.Variable("VQ_PRUEBA_TEMP"), QStringLiteral("/tmp/vq"));
        QCOMPARE(sistema.Variable("vq_prueba_temp"), QStringLiteral("/tmp/vq"));
        QCOMPARE(sistema.Variable("VQ_PRUEBA_NO_EXISTE"), QString());
        qunsetenv("VQ_PRUEBA_TEMP");

        // Lookups ignore case both ways: upper-case keys are found by lower-case names and the
        // reverse.
        EntornoFijo fijo;
        fijo.variables.insert("TEMP", "/a");
        fijo.variables.insert("temp2", "/b");
        QCOMPARE(fijo.Variable("temp"), QStringLiteral("/a"));
        QCOMPARE(fijo.Variable("TEMP2"), QStringLiteral("/b"));
        QCOMPARE(fijo.Variable("tmp"), QString());
    }

    void carpetaAlternativaEscribible() {
        EntornoSistema entorno;
        QVERIFY(QFileInfo(entorno.CarpetaAlternativa()).isWritable());
    }
};

QTEST_GUILESS_MAIN(PruebaEntornoSistema)
#include "test_entorno_sistema.moc"

// Where an installed program finds the files it ships: <prefijo>/share/tarifas beside the "bin"
// folder it runs from, and nowhere else.
#include "platform/ArchivosInstalados.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class PruebaArchivosInstalados : public QObject {
    Q_OBJECT

private slots:
    void carpetaCompartida_data() {
        QTest::addColumn<QStringList>("carpetas"); // made under a temporary root
        QTest::addColumn<QString>("ejecutable");   // folder of the executable, under the root
        QTest::addColumn<QString>("esperada");     // under the root; "" for none
        const QString compartida = QStringLiteral("usr/share/tarifas");
        QTest::newRow("instalado")
            << QStringList{QStringLiteral("usr/bin"), compartida} << "usr/bin" << compartida;
        QTest::newRow("barra final")
            << QStringList{QStringLiteral("usr/bin"), compartida} << "usr/bin/" << compartida;
        QTest::newRow("prefijo local")
            << QStringList{QStringLiteral("opt/vq/bin"), QStringLiteral("opt/vq/share/tarifas")}
            << "opt/vq/bin"
            << "opt/vq/share/tarifas";
        QTest::newRow("sin carpeta compartida")
            << QStringList{QStringLiteral("usr/bin")} << "usr/bin"
            << "";
        // A build folder or a copy of the program elsewhere is not an installation, even with a
        // share folder beside it.
        QTest::newRow("carpeta que no es bin")
            << QStringList{QStringLiteral("build"), QStringLiteral("share/tarifas")} << "build"
            << "";
        QTest::newRow("compartida es un archivo")
            << QStringList{QStringLiteral("usr/bin")} << "usr/bin"
            << "";
    }
    void carpetaCompartida() {
        QFETCH(QStringList, carpetas);
        QFETCH(QString, ejecutable);
        QFETCH(QString, esperada);
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        for (const QString& c : carpetas)
            QVERIFY(QDir(raiz.path()).mkpath(c));
        if (QByteArray(QTest::currentDataTag()) == "compartida es un archivo") {
            QVERIFY(QDir(raiz.path()).mkpath(QStringLiteral("usr/share")));
            QFile archivo(raiz.filePath(QStringLiteral("usr/share/tarifas")));
            QVERIFY(archivo.open(QIODevice::WriteOnly));
        }
        const QString obtenida = CarpetaCompartidaDe(raiz.filePath(ejecutable));
        QCOMPARE(obtenida, esperada.isEmpty() ? QString() : raiz.filePath(esperada));
    }

    // The test program is not installed: it ships nothing beside it.
    void programaSinInstalar() {
        QCOMPARE(CarpetaCompartida(), QString());
        QVERIFY(ArchivoInstalado(QStringLiteral("consultas.vqd")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(PruebaArchivosInstalados)
#include "test_archivos_instalados.moc"

// The family command line as the start-up reads it.
#include "data/Servidor.h"
#include "startup/InicioAplicacion.h"
#include <QtTest>

namespace {
// The launcher's exact form.
QString lanzador(const QString& servidor, const QString& usuario, const QString& logeado,
                 const QString& caja) {
    // Shaped like the launcher's line: it starts with " ; ", includes a piece "orvanta@ ;" with no
    // '=', and puts blanks around the '=' of @UsuarioLogeado. @Usuario comes before
    // @UsuarioLogeado, which the "logeado primero" row below depends on.
    return QStringLiteral(" ; @server=") + servidor +
           QStringLiteral("; @dbname=VENTAS; @usuario=") + usuario +
           QStringLiteral("; @Password=s3creta; @ParametroAdicional=extra; orvanta@ ; "
                          "@UsuarioLogeado = ") +
           logeado + QStringLiteral("; @Caja=") + caja + QStringLiteral(";");
}
} // namespace

// Tests LeerToken and NombreServidor on plain strings, with no database or window involved.
class PruebaLineaComandos : public QObject {
    Q_OBJECT

private slots:
    // The rows fix how a token is read. The name matches in any case, and blanks around '=' and
    // the value are dropped. The first occurrence wins, a missing ';' ends the value at the end of
    // the line, and an absent token gives "".
    void tokens_data() {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("valor");
        const QString l = lanzador(QStringLiteral("dbhost:1433"), QStringLiteral("ana"),
                                   QStringLiteral("ANA GOMEZ"), QStringLiteral("3"));
        QTest::newRow("servidor") << l << "@Server"
                                  << "dbhost:1433";
        QTest::newRow("base") << l << "@DbName"
                              << "VENTAS";
        QTest::newRow("usuario antes que logeado") << l << "@Usuario"
                                                   << "ana";
        QTest::newRow("logeado con blancos") << l << "@UsuarioLogeado"
                                             << "ANA GOMEZ";
        QTest::newRow("clave") << l << "@Password"
                               << "s3creta";
        QTest::newRow("parametro") << l << "@ParametroAdicional"
                                   << "extra";
        QTest::newRow("caja") << l << "@Caja"
                              << "3";
        QTest::newRow("menu ausente") << l << "@Menu"
                                      << "";
        QTest::newRow("minusculas") << "@server=uno;"
                                    << "@Server"
                                    << "uno";
        QTest::newRow("mayusculas") << "@SERVER=uno;"
                                    << "@Server"
                                    << "uno";
        QTest::newRow("blancos alrededor del igual") << "@Server  =  uno  ;"
                                                     << "@Server"
                                                     << "uno";
        QTest::newRow("primera aparicion") << "@Server=uno; @Server=dos;"
                                           << "@Server"
                                           << "uno";
        // "@Usuario" also matches the start of "@UsuarioLogeado": the order of the launcher
        // matters.
        QTest::newRow("logeado primero") << "@UsuarioLogeado=ANA; @Usuario=ana;"
                                         << "@Usuario"
                                         << "LogeadoANA";
        QTest::newRow("sin punto y coma") << "@Server=uno"
                                          << "@Server"
                                          << "uno";
        QTest::newRow("vacia") << ""
                               << "@Server"
                               << "";
    }
    void tokens() {
        QFETCH(QString, linea);
        QFETCH(QString, token);
        QTEST(LeerToken(linea, token), "valor");
    }

    // The third argument is the value returned when the token is absent. A value present on the
    // line wins over it.
    void cajaPorDefecto() {
        QCOMPARE(
            LeerToken(QStringLiteral("@Server=uno;"), QStringLiteral("@Caja"), QStringLiteral("1")),
            QStringLiteral("1"));
        QCOMPARE(LeerToken(lanzador(QStringLiteral("h"), QStringLiteral("u"), QStringLiteral("u"),
                                    QStringLiteral("7")),
                           QStringLiteral("@Caja"), QStringLiteral("1")),
                 QStringLiteral("7"));
    }

    // The port after ':' is dropped: "dbhost:1433" gives "dbhost".
    void servidorConPuerto() {
        QCOMPARE(
            NombreServidor(LeerToken(lanzador(QStringLiteral("dbhost:1433"), QStringLiteral("u"),
                                              QStringLiteral("u"), QStringLiteral("1")),
                                     QStringLiteral("@Server"))),
            QStringLiteral("dbhost"));
    }
};

// Only string functions are tested, so no GUI application object is created.
QTEST_GUILESS_MAIN(PruebaLineaComandos)
#include "test_linea_comandos.moc"

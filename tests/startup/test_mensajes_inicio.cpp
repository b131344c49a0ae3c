// What the clerk reads when the program cannot start as asked: each message names the thing that
// failed (the server, the database file, the setting, the report file) and says what to do, in
// Spanish first, with the library's own words after it as detail; no message shows the password.
// The servers are stand-ins on this machine: a port where nothing listens, and a small server
// that answers every login with the error PostgreSQL gives.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "startup/InicioAplicacion.h"
#include "startup/Reportes.h"
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// A PostgreSQL server that refuses every login with the SQL state `estado` and the text
// `mensaje` (it declines encryption first, as a server without it does).
class ServidorQueRechaza {
public:
    // campos_ is a PostgreSQL error body: severity, non-localized severity, SQL state and message,
    // each tagged and null-terminated, with a final null closing the list. The socket binds
    // loopback with port 0 so the system assigns one, and getsockname reads it back. On any
    // failure the constructor returns with puerto() still 0 and no thread, which the test checks
    // before using the server.
    ServidorQueRechaza(const char* estado, const std::string& mensaje) {
        campos_ = std::string("SFATAL") + '\0' + "VFATAL" + '\0' + 'C' + estado + '\0' + 'M' +
                  mensaje + '\0' + '\0';
        escucha_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t largo = sizeof a;
        if (escucha_ < 0 || bind(escucha_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(escucha_, 4) != 0 ||
            getsockname(escucha_, reinterpret_cast<sockaddr*>(&a), &largo) != 0)
            return;
        puerto_ = ntohs(a.sin_port);
        hilo_ = std::thread([this] { atender(); });
    }
    // shutdown makes the blocked accept fail, so atender returns and the join can finish. The
    // descriptor is closed only after the thread is gone.
    ~ServidorQueRechaza() {
        shutdown(escucha_, SHUT_RDWR);
        if (hilo_.joinable()) hilo_.join();
        if (escucha_ >= 0) close(escucha_);
    }
    int puerto() const { return puerto_; }

private:
    // recv may return fewer bytes than asked, so this keeps reading until all n arrive. It returns
    // false as soon as the peer closes or an error occurs.
    static bool leer(int s, char* destino, size_t n) {
        while (n > 0) {
            const ssize_t r = recv(s, destino, n, 0);
            if (r <= 0) return false;
            destino += r;
            n -= static_cast<size_t>(r);
        }
        return true;
    }
    // Serves one connection at a time, until accept fails. Each message is an 8-byte header, a
    // length that counts the header itself followed by a code, then the rest of the message. A
    // length outside 8..10000 ends the connection.
    void atender() {
        for (;;) {
            const int s = accept(escucha_, nullptr, nullptr);
            if (s < 0) return;
            for (;;) {
                char cabecera[8];
                if (!leer(s, cabecera, sizeof cabecera)) break;
                uint32_t largo = 0, codigo = 0;
                std::memcpy(&largo, cabecera, 4);
                std::memcpy(&codigo, cabecera + 4, 4);
                largo = ntohl(largo);
                codigo = ntohl(codigo);
                if (largo < 8 || largo > 10000) break;
                std::string resto(largo - 8, '\0');
                if (!leer(s, resto.data(), resto.size())) break;
                if (codigo == 80877103 || codigo == 80877104) { // SSL or GSS encryption asked
                    (void)send(s, "N", 1, MSG_NOSIGNAL);
                    // After the 'N' refusal the client sends its startup message on the same
                    // connection, so the loop reads again.
                    continue;
                }
                // In the wire format the length counts itself (4 bytes) and the fields, but not
                // the leading 'E' type byte. After the error is sent the connection is closed.
                const uint32_t n = htonl(static_cast<uint32_t>(campos_.size() + 4));
                std::string error = "E";
                error.append(reinterpret_cast<const char*>(&n), 4);
                error += campos_;
                (void)send(s, error.data(), error.size(), MSG_NOSIGNAL);
                break;
            }
            close(s);
        }
    }

    std::string campos_;
    int escucha_ = -1;
    int puerto_ = 0;
    std::thread hilo_;
};

// A port of this machine where nothing listens: one the system gave out and took back.
int puertoCerrado() {
    // Binds to port 0 to get a free port number, then closes the socket so nothing is listening
    // there. Returns 0 if the socket or bind fails, and the test rejects that value.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t largo = sizeof a;
    int puerto = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
        puerto = ntohs(a.sin_port);
    if (s >= 0) close(s);
    return puerto;
}

} // namespace

// dir_ is one temporary folder shared by every row. Each row uses its own file names inside it.
class PruebaMensajesInicio : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // The "ajuste" row sets VQ_ARCHIVO_AJUSTES, so it is cleared before each row and after the
    // last one, keeping the bad settings file from reaching other cases.
    void init() { qunsetenv("VQ_ARCHIVO_AJUSTES"); }
    void cleanupTestCase() { qunsetenv("VQ_ARCHIVO_AJUSTES"); }

    // %carpeta% and %puerto% in nombra are replaced at run time with the temporary folder and the
    // port actually used. detail must appear after a "Detalle: " marker placed after the Spanish
    // sentence.
    void mensajes_data() {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("nombra");  // the thing, as the message names it
        QTest::addColumn<QString>("hacer");   // what the clerk is told to do
        QTest::addColumn<QString>("empieza"); // the message's own Spanish sentence begins so
        QTest::addColumn<QString>("detalle"); // the library's words, after it ("" for none)
        QTest::newRow("sin servidor") << "sin servidor"
                                      << "PostgreSQL '127.0.0.1' (puerto %puerto%)"
                                      << "Verifique que el servidor esté encendido"
                                      << "Descripcion: No se pudo conectar con el servidor"
                                      << "refused";
        QTest::newRow("contraseña equivocada")
            << "28P01"
            << "PostgreSQL '127.0.0.1' (puerto %puerto%) rechazó el usuario 'cajero'"
            << "Verifique el usuario y la contraseña"
            << "Descripcion: El servidor PostgreSQL"
            << "password authentication failed";
        QTest::newRow("base que el servidor no tiene")
            << "3D000"
            << "La base de datos 'tarifas' no existe en el servidor PostgreSQL"
            << "Verifique el nombre de la base"
            << "Descripcion: La base de datos"
            << "database \"tarifas\" does not exist";
        QTest::newRow("archivo de la base que falta")
            << "sin archivo"
            << "%carpeta%/no-esta.db"
            << "Verifique el nombre de la base"
            << "Descripcion: No se encuentra la base de datos"
            << "";
        QTest::newRow("archivo de la base dañado") << "danado"
                                                   << "%carpeta%/danada.db"
                                                   << "Restaure una copia de seguridad"
                                                   << "Descripcion: El archivo"
                                                   << "file is not a database";
        QTest::newRow("valor de sitio.ini que no sirve")
            << "ajuste"
            << "TDS_VERSION (archivo %carpeta%/sitio.ini)"
            << "Corríjalos en sitio.ini"
            << "Hay ajustes del sitio que no son válidos"
            << "";
        QTest::newRow("archivo de reporte que falta") << "reporte"
                                                      << "%carpeta%/sin-reportes/TARIFAS.rpt"
                                                      << "verifique la configuración de Reportes"
                                                      << "No se encuentra el Archivo"
                                                      << "";
    }
    void mensajes() {
        QFETCH(QString, caso);
        QFETCH(QString, nombra);
        QFETCH(QString, hacer);
        QFETCH(QString, empieza);
        QFETCH(QString, detalle);
        BaseDePrueba base(false);
        if (!base.disponible()) QSKIP(qPrintable(base.motivo()));
        SesionDePrueba s(base);
        // Every question the start-up asks the operator is answered No.
        s.operador.respuestaPorDefecto = Respuesta::No;
        const QString carpeta = dir_.path();
        nombra.replace(QStringLiteral("%carpeta%"), carpeta);

        std::unique_ptr<ServidorQueRechaza> rechaza;
        // The default connection is SQLite on a file that does not exist, which is the "sin
        // archivo" case. The other cases override it.
        QString servidor = QStringLiteral("sqlite/local");
        QString baseDatos = carpeta + QStringLiteral("/no-esta.db");
        if (caso == QLatin1String("sin servidor")) {
            const int puerto = puertoCerrado();
            QVERIFY(puerto > 0);
            nombra.replace(QStringLiteral("%puerto%"), QString::number(puerto));
            servidor = QStringLiteral("pg/127.0.0.1:") + QString::number(puerto);
            baseDatos = QStringLiteral("tarifas");
        } else if (caso.size() == 5) { // an SQL state: the server that refuses with it
            rechaza = std::make_unique<ServidorQueRechaza>(
                caso.toLatin1().constData(),
                caso == QLatin1String("28P01")
                    ? "password authentication failed for user \"cajero\""
                    : "database \"tarifas\" does not exist");
            QVERIFY(rechaza->puerto() > 0);
            nombra.replace(QStringLiteral("%puerto%"), QString::number(rechaza->puerto()));
            servidor = QStringLiteral("pg/127.0.0.1:") + QString::number(rechaza->puerto());
            baseDatos = QStringLiteral("tarifas");
        } else if (caso == QLatin1String("danado")) {
            baseDatos = carpeta + QStringLiteral("/danada.db");
            QFile f(baseDatos);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 8192 bytes of 'x' have no SQLite header, so opening the file fails with "file is not
            // a database".
            f.write(QByteArray(8192, 'x'));
        } else if (caso == QLatin1String("ajuste")) {
            const QString ini = carpeta + QStringLiteral("/sitio.ini");
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // CRLF line ends, as in the site's other text files. The value is one the settings
            // check must reject, and the message must name TDS_VERSION and the file.
            f.write("[Sitio]\r\nTDS_VERSION=siete\r\n");
            f.close();
            qputenv("VQ_ARCHIVO_AJUSTES", QFile::encodeName(ini));
        }

        if (caso == QLatin1String("reporte")) {
            s.ctx.sesion.RutaReportes = carpeta + QStringLiteral("/sin-reportes/");
            // Asks for the TARIFAS report in a folder that does not exist. It fails through a
            // message rather than a return value.
            ArchivoReporte(s.ctx, QString(), QStringLiteral("TARIFAS"));
        } else {
            const QString linea = QStringLiteral(" ; @server=") + servidor +
                                  QStringLiteral("; @dbname=") + baseDatos +
                                  QStringLiteral("; @usuario=cajero; @Password=secreta;");
            // The line follows the launcher's form, password included, so the check that follows
            // can prove the password never reaches any message.
            QVERIFY(!InicioAplicacion(s.ctx, linea, QString(), 3));
        }

        const QString todo = s.operador.todo();
        QVERIFY2(!todo.contains(QStringLiteral("secreta")), qPrintable(todo));
        QString texto;
        // Keeps the last shown message that names the thing. The remaining checks look only at
        // that message.
        for (const OperadorGuionado::Mostrado& m : s.operador.mostrados)
            if (m.texto.contains(nombra)) texto = m.texto;
        QVERIFY2(!texto.isEmpty(), qPrintable(nombra + QStringLiteral(" no está en: ") + todo));
        QVERIFY2(texto.contains(hacer), qPrintable(texto));
        const qsizetype frase = texto.indexOf(empieza);
        QVERIFY2(frase >= 0, qPrintable(texto));
        // The library's wording is searched without regard to case. Worked case "sin servidor":
        // the sentence starts at frase, "Detalle: " follows it, and "refused" must come after that
        // marker.
        if (!detalle.isEmpty()) {
            const qsizetype d = texto.indexOf(detalle, 0, Qt::CaseInsensitive);
            const qsizetype marca = texto.indexOf(QStringLiteral("Detalle: "), frase);
            QVERIFY2(marca > frase && d > marca, qPrintable(texto));
        }
    }
};

QTEST_MAIN(PruebaMensajesInicio)
#include "test_mensajes_inicio.moc"

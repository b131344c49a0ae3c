/*
 * Keeps the workstation's list of registered connections in BASES.TXT and carries out "Registrar".
 * LeerBases parses the file into records, and llenarlist, DatosBase and RegistrarConexion's
 * duplicate check all read those records; AnexarBase writes one line that RegistroBase builds. A
 * typed server first goes through EspecificacionServidor, which adds a scheme from the platform.
 * It then goes through ServidorARegistrar for field 5 and ServidorParaConectar for the session,
 * and SepararPuerto takes a stored field 5 apart again for the dialog. RegistrarConexion uses the
 * main session's connection object, shared with ExisteBaseDeDatos, and its last step closes that
 * connection.
 */
#include "startup/BasesRegistradas.h"
#include "data/DB_Dll.h"
#include "data/Servidor.h"
#include "platform/Codificacion.h"
#include "platform/Pasos.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <functional>
#include <vector>

namespace {

const QString kArchivo = QStringLiteral("BASES.TXT");
const QString kFinLinea = QStringLiteral("\r\n");

// Error 75, with the path in the message and "BASES.TXT" as its source; LeerBases and AnexarBase
// raise it for every open, write or commit failure.
ExcepcionVq errorArchivo(const QString& archivo) {
    return ExcepcionVq(75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + archivo,
                       QStringLiteral("BASES.TXT"));
}

// Gives "" for an index past the end. One pair of surrounding quotes is removed after trimming,
// and the inside is not trimmed again: ` " A " ` gives " A ", and a lone `"` (size 1) stays as it
// is.
QString campo(const QStringList& campos, int i) {
    if (i >= campos.size()) return QString();
    QString c = campos.at(i).trimmed();
    if (c.size() >= 2 && c.startsWith(QLatin1Char('"')) && c.endsWith(QLatin1Char('"')))
        c = c.mid(1, c.size() - 2);
    return c;
}

// The file's text: UTF-8, or Latin-1 when it is not valid UTF-8 (the single-byte form the
// family's programs write); `esUtf8` tells which.
QString textoDeArchivo(const QByteArray& bytes, bool* esUtf8 = nullptr) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    if (esUtf8) *esUtf8 = !utf8.hasError();
    // Latin-1 maps every byte to one character, so this fallback cannot fail. An empty file
    // decodes as UTF-8 with no error.
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

// True when toLatin1 would keep every character, that is, when all are below U+0100; an empty text
// gives true.
bool cabeEnLatin1(const QString& texto) {
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c.unicode() < 0x100; });
}

// The server without the "scheme/" of an engine we add.
QString sinEsquema(const QString& servidor) {
    const QString t = servidor.trimmed();
    // Only a recognised scheme is cut. "pg/h:5432" gives "h:5432", while "abc/x" is returned whole
    // because EsquemaServidor gives "" for "abc".
    if (EsquemaServidor(t).isEmpty()) return t;
    return t.mid(t.indexOf(QLatin1Char('/')) + 1);
}

QString puertoOPorDefecto(const QString& puerto, bool postgres) {
    // Any text that TextoAEntero does not turn into a positive number takes the default. "15432"
    // stays "15432", and "" gives "5432" for PostgreSQL or "1433" otherwise.
    const qint32 n = TextoAEntero(puerto);
    if (n > 0) return QString::number(n);
    return postgres ? QStringLiteral("5432") : QStringLiteral("1433");
}

void cerrarPrincipal(DB_Dll& db) {
    // The flag is cleared before Cerrar, so the session reads as closed even when Cerrar raises.
    db.gOpenFlag = false;
    db.gCnn().Cerrar(); // 3704 when it was closed already
}

} // namespace

QString ArchivoBases(Contexto& ctx) {
    return QDir(ctx.entorno.CarpetaAplicacion()).filePath(kArchivo);
}

QList<BaseRegistrada> LeerBases(const QString& archivo) {
    QList<BaseRegistrada> bases;
    QFile f(archivo);
    // A missing file is not an error, so the first registration starts from an empty list and
    // AnexarBase then creates the file.
    if (!f.exists()) return bases;
    if (!f.open(QIODevice::ReadOnly)) throw errorArchivo(archivo);
    const QString texto = textoDeArchivo(f.readAll());
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        // Lines are split on LF and every CR is dropped, so both CR LF and LF files read the same.
        linea.remove(QLatin1Char('\r'));
        if (linea.trimmed().isEmpty()) continue;
        // Each comma starts a field; fields past the fifth are ignored and missing ones read "".
        const QStringList campos = linea.split(QLatin1Char(','));
        BaseRegistrada b;
        b.nombre = campo(campos, 0);
        b.base = campo(campos, 1);
        b.usuario = campo(campos, 2);
        // The password is held decoded from here on, so callers never see the stored form.
        b.contrasena = Decodificar(campo(campos, 3));
        b.servidor = campo(campos, 4);
        bases.append(b);
    }
    return bases;
}

QStringList llenarlist(Contexto& ctx) {
    QStringList lista;
    QList<BaseRegistrada> bases;
    const QString archivo = ArchivoBases(ctx);
    EjecutarPasos(
        {[&] { bases = LeerBases(archivo); },
         [&] {
             // Records whose key is blank after trimming are kept by LeerBases but left out of the
             // list.
             for (const BaseRegistrada& b : bases)
                 if (!b.nombre.trimmed().isEmpty()) lista << b.nombre;
         }},
        [&](const ErrorVq& e) { return MostrarError(ctx, e, -1, QStringLiteral("FormLoad")); });
    return lista;
}

std::optional<BaseRegistrada> DatosBase(Contexto& ctx, const QString& Nombre) {
    const QString archivo = ArchivoBases(ctx);
    // A missing file gives nothing without a dialog. A read error inside the try shows a critical
    // message and also gives nothing. Keys are upper case when RegistroBase writes them, so a
    // lower-case Nombre misses them.
    if (!QFileInfo::exists(archivo)) return std::nullopt;
    try {
        const QString buscado = Nombre.trimmed();
        for (const BaseRegistrada& b : LeerBases(archivo))
            if (b.nombre.trimmed() == buscado) return b;
    } catch (const ExcepcionVq& e) {
        MostrarError(ctx, e.error, Botones::Aceptar | Botones::Critico,
                     QStringLiteral("DatosBase"));
    }
    return std::nullopt;
}

QString EsquemaServidor(const QString& servidor) {
    const QString t = servidor.trimmed();
    const int barra = t.indexOf(QLatin1Char('/'));
    // A slash that is missing or in first place means no scheme. " Postgres / h" gives "pg".
    if (barra <= 0) return QString();
    const QString esquema = t.left(barra).trimmed().toLower();
    if (esquema == QLatin1String("sqlite")) return esquema;
    if (esquema == QLatin1String("pg") || esquema == QLatin1String("postgres") ||
        esquema == QLatin1String("postgresql"))
        return QStringLiteral("pg");
    return QString();
}

QString EspecificacionServidor(const QString& servidor, int plataforma) {
    const QString t = servidor.trimmed();
    // An existing scheme wins over the platform, so "sqlite/x" with platform 2 stays "sqlite/x".
    // Platforms 0 and 1 leave the text as typed; with platform 2, "db1:5432" becomes
    // "pg/db1:5432".
    if (!EsquemaServidor(t).isEmpty()) return t;
    if (plataforma == 2) return QStringLiteral("pg/") + t;
    if (plataforma == 3) return QStringLiteral("sqlite/") + t;
    return t;
}

QString ClaveConexion(const QString& base, const QString& servidor) {
    QString s = servidor.trimmed();
    const int dosPuntos = s.indexOf(QLatin1Char(':'));
    // The cut is at the first colon anywhere, after the scheme too: base "ventas" with server
    // "pg/host:5432" gives "VENTAS / PG/HOST".
    if (dosPuntos >= 0) s = s.left(dosPuntos);
    return base.trimmed().toUpper() + QStringLiteral(" / ") + s.trimmed().toUpper();
}

QString RegistroBase(const QString& base, const QString& servidor) {
    const QString b = base.trimmed();
    // Fields 2 and 3 are both the database, and field 4 is Codificar of the database, not any
    // password typed. Base " ventas " with server "srv:1433" starts "VENTAS / SRV,ventas,ventas,".
    return QStringList{ClaveConexion(b, servidor), b, b, Codificar(b).trimmed(), servidor.trimmed()}
        .join(QLatin1Char(','));
}

void AnexarBase(const QString& archivo, const QString& linea) {
    QFile f(archivo);
    // ReadWrite creates the file when it is missing, and readAll leaves the position at the end.
    if (!f.open(QIODevice::ReadWrite)) throw errorArchivo(archivo);
    const QByteArray existente = f.readAll();
    QString texto;
    // The CR LF is added only when existing bytes do not end in LF, so the new record never joins
    // the last one.
    if (!existente.isEmpty() && !existente.endsWith('\n')) texto += kFinLinea;
    texto += linea + kFinLinea;
    // The new record goes in the file's own form, so that it reads back as written and the
    // records already there keep reading as they did.
    bool esUtf8 = true;
    // The old text is decoded here only to learn the file's form; an empty or new file counts as
    // UTF-8.
    const QString anterior = textoDeArchivo(existente, &esUtf8);
    if (esUtf8 || cabeEnLatin1(texto)) {
        const QByteArray datos = esUtf8 ? texto.toUtf8() : texto.toLatin1();
        if (!f.seek(f.size()) || f.write(datos) != datos.size() || !f.flush())
            throw errorArchivo(archivo);
        return;
    }
    // A single-byte file and a record it cannot hold: the whole file is written again as UTF-8.
    f.close();
    // The file is closed before QSaveFile takes over the path. A path that is not a regular file
    // is refused, so QSaveFile never replaces something else.
    if (!QFileInfo(archivo).isFile()) throw errorArchivo(archivo);
    QSaveFile nuevo(archivo);
    // The old records are decoded as Latin-1 and re-encoded as UTF-8, so they keep the same
    // characters. QSaveFile renames only on commit, so a failure leaves the old file as it was.
    const QByteArray datos = (anterior + texto).toUtf8();
    if (!nuevo.open(QIODevice::WriteOnly) || nuevo.write(datos) != datos.size() || !nuevo.commit())
        throw errorArchivo(archivo);
}

ServidorYPuerto SepararPuerto(const QString& servidorRegistrado) {
    ServidorYPuerto r;
    const QString esquema = EsquemaServidor(servidorRegistrado);
    QString resto = sinEsquema(servidorRegistrado);
    const int dosPuntos = resto.indexOf(QLatin1Char(':'));
    if (dosPuntos >= 0) {
        r.puerto = resto.mid(dosPuntos + 1).trimmed();
        resto = resto.left(dosPuntos);
    }
    resto = resto.trimmed();
    // "pg/Host1:5433" gives plataforma 2, server "Host1" and port "5433". "srv#x:1433" has no
    // scheme, so it gives plataforma 1 and server "SRV#X".
    if (esquema == QLatin1String("pg"))
        r.plataforma = 2;
    else if (esquema == QLatin1String("sqlite"))
        r.plataforma = 3;
    else
        r.plataforma = resto.contains(QLatin1Char('#')) ? 1 : 0;
    r.servidor = esquema.isEmpty() ? resto.toUpper() : resto;
    return r;
}

QString ServidorParaConectar(const QString& servidor, const QString& puerto, int plataforma) {
    const QString especificacion = EspecificacionServidor(servidor, plataforma);
    // Only PostgreSQL gets a port appended. "pg/h" with port "" gives "pg/h:5432".
    if (EsquemaServidor(especificacion) != QLatin1String("pg")) return especificacion;
    // A port already after the scheme is kept, and `puerto` is then ignored.
    if (sinEsquema(especificacion).contains(QLatin1Char(':'))) return especificacion;
    return especificacion + QLatin1Char(':') + puertoOPorDefecto(puerto, true);
}

QString ServidorARegistrar(const QString& servidor, const QString& puerto, int plataforma) {
    const QString especificacion = EspecificacionServidor(servidor, plataforma);
    const QString esquema = EsquemaServidor(especificacion);
    // SQLite never gets a port, and a server that already has one keeps it. "srv" with port ""
    // gives "srv:1433".
    if (esquema == QLatin1String("sqlite") || sinEsquema(especificacion).contains(QLatin1Char(':')))
        return especificacion;
    return especificacion + QLatin1Char(':') +
           puertoOPorDefecto(puerto, esquema == QLatin1String("pg"));
}

bool ExisteBaseDeDatos(Contexto& ctx, const QString& Servidor, const QString& DbName,
                       const QString& Usuario, const QString& Password, const QString& Proveedor) {
    DB_Dll& db = ctx.Principal();
    Conexion& cn = db.gCnn();
    try {
        // Closing through cerrarPrincipal leaves gOpenFlag false afterwards, whether or not the
        // test opens.
        if (cn.Abierta()) cerrarPrincipal(db);
        // Engines named by a scheme take the host and the items that name them.
        const QString extension = ExtensionMotor(Servidor);
        const QString servidor = extension.isEmpty() ? Servidor : NombreServidor(Servidor);
        const QString cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";") +
                               QStringLiteral("Server=") + servidor + QStringLiteral(";") +
                               QStringLiteral("Database =") + DbName + QStringLiteral(";") +
                               QStringLiteral("UId=") + Usuario + QStringLiteral(";") +
                               QStringLiteral("Pwd=") + Password + QStringLiteral(";") + extension;
        cn.Abrir(cadena);
        cn.Cerrar();
        // Errores is cleared on both paths, so the test leaves nothing for later readers of the
        // collection. Only ExcepcionVq is caught; any other exception passes through.
        cn.Errores.clear();
        return true;
    } catch (const ExcepcionVq&) {
        cn.Errores.clear();
        return false;
    }
}

ResultadoRegistro RegistrarConexion(Contexto& ctx, CamposRegistro& c) {
    DB_Dll& db = ctx.Principal();
    const QString archivo = ArchivoBases(ctx);
    QString especificacion, clave, puerto, registrado, conectar;
    bool abierta = false;
    // A step that sets `fin` ends the loop before the next step. Existente and SinConexion
    // therefore skip the tool and the closing step.
    std::optional<ResultadoRegistro> fin;
    ResultadoRegistro resultado = ResultadoRegistro::Registrada;

    const std::vector<std::function<void()>> pasos = {
        [&] {
            especificacion = EspecificacionServidor(c.servidor, c.plataforma);
            clave = ClaveConexion(c.base, especificacion);
        },
        [&] {
            // The comparison is exact against the trimmed stored key, so a hand-written key in
            // lower case does not count as a duplicate.
            for (const BaseRegistrada& b : LeerBases(archivo))
                if (b.nombre.trimmed() == clave) {
                    ctx.operador.Mensaje(
                        QStringLiteral("La conexion que intenta registrar ya existe "),
                        Botones::Aceptar | Botones::Informacion, QStringLiteral("Atencion"));
                    fin = ResultadoRegistro::Existente;
                    return;
                }
        },
        [&] {
            // The port is chosen from the scheme of the specification, before the dialog fields
            // are trimmed; a PostgreSQL specification falls back to 5432, any other to 1433.
            puerto =
                puertoOPorDefecto(c.puerto, EsquemaServidor(especificacion) == QLatin1String("pg"));
        },
        [&] {
            c.servidor = c.servidor.trimmed();
            c.base = c.base.trimmed();
            c.usuario = c.usuario.trimmed();
            c.contrasena = c.contrasena.trimmed();
            registrado = ServidorARegistrar(c.servidor, puerto, c.plataforma);
            conectar = ServidorParaConectar(c.servidor, puerto, c.plataforma);
        },
        [&] {
            // SQL Server and Oracle names ignore case; the others (a file, a PostgreSQL database)
            // are given as typed.
            const QString base = EsquemaServidor(conectar).isEmpty() ? c.base.toUpper() : c.base;
            // The same provider is passed whatever the engine.
            abierta = ExisteBaseDeDatos(ctx, conectar, base, c.usuario, c.contrasena,
                                        DB_Dll::pSQLOLEDB());
        },
        [&] {
            // Appended only when the direct test opened; otherwise the next step tries through the
            // main session.
            if (abierta) AnexarBase(archivo, RegistroBase(c.base, registrado));
        },
        [&] {
            if (abierta) return;
            if (db.gCnn().Abierta()) cerrarPrincipal(db);
            db.AsignarServidor(conectar);
            db.gUsuario = c.usuario;
            db.gUserPassWord = c.contrasena;
            db.gDBName = c.base;
            db.OpenServerADODB(false, 3, QString(), true, true);
            // The record is appended only when both the flag and the connection object report
            // open.
            if (db.gOpenFlag && db.gCnn().Abierta()) {
                AnexarBase(archivo, RegistroBase(c.base, registrado));
                return;
            }
            ctx.operador.Mensaje(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + c.servidor +
                                     QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD "
                                                    "INGRESADO"),
                                 Botones::Aceptar | Botones::Informacion,
                                 QStringLiteral("AVISO AL OPERADOR"));
            fin = ResultadoRegistro::SinConexion;
        },
        [&] {
            // The site's registration tool, when installed, learns of the new connection.
            const QString herramienta =
                QDir(ctx.entorno.CarpetaAplicacion()).filePath(QStringLiteral("ODBC.exe"));
            // The tool is optional. Without the file this step does nothing; startDetached does
            // not wait, and its outcome is not checked.
            if (!QFileInfo(herramienta).isFile()) return;
            QProcess::startDetached(herramienta,
                                    {QStringLiteral("Server=") + c.servidor +
                                     QStringLiteral(";DB=") + c.base + QStringLiteral(";")});
        },
        [&] { cerrarPrincipal(db); },
    };

    // The index of the ODBC.exe step among the nine steps, counting from 0.
    constexpr std::size_t kPasoHerramienta = 7;
    for (std::size_t i = 0; i < pasos.size() && !fin; ++i) {
        try {
            pasos[i]();
        } catch (const ExcepcionVq& ex) {
            const ErrorVq& e = ex.error;
            static const long pasados[] = {NumeroError::ObjetoCerrado, 440, 1056, 20480};
            // These error numbers are passed over silently, and the loop goes on with the next
            // step.
            if (std::find(std::begin(pasados), std::end(pasados), e.numero) != std::end(pasados))
                continue;
            // Said first in Spanish, naming the connection; the registration tool's own text
            // follows as detail.
            ctx.operador.Mensaje(QStringLiteral("No se pudo completar el registro de la conexión "
                                                "con el servidor ") +
                                     c.servidor + QStringLiteral(" (base ") + c.base +
                                     QStringLiteral("). Corrija lo que indica el error de abajo "
                                                    "y vuelva a pulsar «Registrar».\r\n\r\n") +
                                     QStringLiteral("SQL Server start failed.  ") +
                                     QStringLiteral("\r\n") + QStringLiteral("SQL-DMO error:  ") +
                                     QString::number(e.numero) + QLatin1Char(' ') +
                                     OcultarClaves(e.descripcion),
                                 Botones::Aceptar, QString());
            resultado = ResultadoRegistro::Error;
            // Another error in a step before the tool sets i to 6, and ++i then runs the tool and
            // closing steps. For example, an error in the connection test (step 4) jumps straight
            // to step 7. Errors in steps 7 or 8 just continue.
            if (i < kPasoHerramienta) i = kPasoHerramienta - 1;
        }
    }
    return fin ? *fin : resultado;
}

// The command line: the "--reporte" and "--cotizar" requests and the session tokens
// ("@Server=...; @DbName=...; ...") the start-up reads from the rest of it. The input is the
// argument list, arguments separated by NUL bytes (which no real argument holds).
#include "ApoyoFuzz.h"
#include "data/Conexion.h"
#include "data/ContextoDatos.h"
#include "data/DB_Dll.h"
#include "data/Servidor.h"
#include "platform/EntornoSistema.h"
#include "platform/NumeroTecleado.h"
#include "report/LineaComandoReporte.h"
#include "startup/InicioAplicacion.h"
#include "tariffs/CotizarLineaComando.h"

namespace {

const char* const kTokens[] = {
    "@ParametroAdicional", "@Menu",           "@Server", "@DbName", "@Usuario",
    "@Password",           "@UsuarioLogeado", "@Caja"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    QStringList argumentos;
    for (const QByteArray& a : BytesEntrada(datos, largo).split('\0'))
        argumentos << QString::fromUtf8(a);

    const PedidoReporte reporte = LeerPedidoReporte(argumentos);
    EXIGIR(reporte.pedido == argumentos.contains(QLatin1String("--reporte")));
    if (reporte.pedido && reporte.error.isEmpty())
        EXIGIR(!reporte.nombre.trimmed().isEmpty() && !reporte.pdf.trimmed().isEmpty());

    const PedidoCotizacion cotizacion = LeerPedidoCotizacion(argumentos);
    EXIGIR(cotizacion.pedido == argumentos.contains(QLatin1String("--cotizar")));
    if (cotizacion.pedido && cotizacion.error.isEmpty()) {
        const NumeroTecleado n = LeerNumeroTecleado(cotizacion.cantidad);
        EXIGIR(n.esNumero() && n.valor > 0);
    }

    // The session the start-up opens from the rest of the line: whatever the tokens hold, the
    // connection string made of them reads back as the same server, database, user and password
    // (no token adds or changes an item of it).
    for (const QString& linea : {reporte.lineaSesion, cotizacion.lineaSesion}) {
        for (const char* t : kTokens)
            LeerToken(linea, QLatin1String(t), QStringLiteral("x"));
        const QString servidor = LeerToken(linea, QStringLiteral("@Server"));
        EntornoFijo entorno;
        OperadorConsola operador;
        ContextoDatos ctx(operador, entorno);
        DB_Dll db(ctx);
        db.gDBName = LeerToken(linea, QStringLiteral("@DbName"));
        db.gUsuario = LeerToken(linea, QStringLiteral("@Usuario"));
        db.gUserPassWord = LeerToken(linea, QStringLiteral("@Password"));
        db.AsignarServidor(servidor);
        const DatosCadena cadena = LeerCadenaConexion(db.ArmarCadenaConexion());
        EXIGIR(cadena.base == db.gDBName);
        EXIGIR(cadena.usuario == db.gUsuario);
        EXIGIR(cadena.clave == db.gUserPassWord);
        if (!db.gServidor.contains(u'#')) EXIGIR(cadena.servidor == db.gServidor.trimmed());
        // The engine the server names is the one the string names (a "#" in the host picks
        // Oracle whatever the scheme says: the family's rule, kept).
        const QString extension = db.gServidor.contains(u'#') ? QString() : ExtensionMotor(servidor);
        if (extension.startsWith(QLatin1String("Motor=pg")))
            EXIGIR(cadena.motor == Motor::PostgreSQL);
        if (extension.startsWith(QLatin1String("Motor=sqlite")))
            EXIGIR(cadena.motor == Motor::SQLite);
        EspecificacionServidor(db.gServidor, db.gExtended);
    }
    return 0;
}

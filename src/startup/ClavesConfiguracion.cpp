/*
 * Reads and writes configuration keys in the configuration table and fills the session's
 * Configuracion from them. Cfg reads through the main session and CfgVQ through the statistics
 * session, both by way of leerClave; GrabaCfgVQ updates or adds a row through the statistics
 * session. CargarConfiguracion sets the table name, loads a first set of keys, reads the signed-in
 * user's row, loads a second set, then fills fallbacks. The user's row must come after the first
 * set because it narrows UsaFacturaProforma, which that set loads. Every key goes through
 * interpretar, which turns the stored text into the field's value by one Regla.
 */
#include "startup/ClavesConfiguracion.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include <QRandomGenerator>
#include <functional>

namespace {

QString textoConsultaClave(Contexto& ctx, const QString& clave) {
    // An empty table name is stored back into the session, so later calls reuse it.
    if (ctx.sesion.TablaConfiguracion.trimmed().isEmpty())
        ctx.sesion.TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    QString s = QStringLiteral("SELECT VALOR, valoraux FROM ") + ctx.sesion.TablaConfiguracion +
                QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                SQLValue(clave.trimmed(), QStringLiteral("'"));
    const QString t = clave.trimmed().toUpper();
    // For these two keys the whole statement is upper-cased, the quoted key included: "[Fecha
    // Desde]" is looked up as '[FECHA DESDE]'.
    if (t == QLatin1String("[FECHA HASTA]") || t == QLatin1String("[FECHA DESDE]")) s = s.toUpper();
    return s;
}

QString leerClave(Contexto& ctx, DB_Dll& db, const QString& Clave, QString* ValorAux,
                  const QString& rutina) {
    QString resultado;
    QString aux;
    Recordset rs;
    QString sentencia;
    const bool completo =
        EjecutarPasos({[&] { sentencia = textoConsultaClave(ctx, Clave); },
                       [&] { db.AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true); },
                       [&] {
                           // No row gives a single space, while a failed read gives "" and Cfg on
                           // a closed session gives "". A caller can tell the cases apart before
                           // trimming.
                           if (!rs.Abierto() || rs.Eof()) {
                               resultado = QStringLiteral(" ");
                               aux.clear();
                           } else {
                               resultado =
                                   ValorNoNulo(rs.Valor(QStringLiteral("Valor"))).toString();
                               aux = ValorNoNulo(rs.Valor(QStringLiteral("ValorAux"))).toString();
                           }
                       },
                       [&] { rs.Cerrar(); },
                       [&] {
                           // THEME defaults to "1" when blank, including when no row was found.
                           if (Clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 &&
                               resultado.trimmed().isEmpty())
                               resultado = QStringLiteral("1");
                       }},
                      [&](const ErrorVq& e) { return MostrarError(ctx, e, -1, rutina); });
    // When the handler stops the steps, the recordset is closed again and the value is "".
    if (!completo) {
        rs.Cerrar();
        resultado.clear();
    }
    if (ValorAux) *ValorAux = aux;
    return resultado;
}

} // namespace

QString Cfg(Contexto& ctx, const QString& Clave, QString* ValorAux) {
    DB_Dll& db = ctx.Principal();
    // A closed main session returns "" without a query; CfgVQ has no such check.
    if (!db.gOpenFlag) {
        if (ValorAux) ValorAux->clear();
        return QString();
    }
    return leerClave(ctx, db, Clave, ValorAux, QStringLiteral("Cfg"));
}

QString CfgVQ(Contexto& ctx, const QString& Clave, QString* ValorAux) {
    return leerClave(ctx, ctx.Estadisticas(), Clave, ValorAux, QStringLiteral("CfgVQ"));
}

void GrabaCfgVQ(Contexto& ctx, const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool ConTrim) {
    DB_Dll& db = ctx.Estadisticas();
    Recordset rs;
    QString sentencia;
    const QString valor = ValorNoNulo(Valor).toString();
    EjecutarPasos({[&] {
                       if (ctx.sesion.TablaConfiguracion.trimmed().isEmpty())
                           ctx.sesion.TablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
                       sentencia = QStringLiteral("SELECT * FROM ") +
                                   ctx.sesion.TablaConfiguracion +
                                   QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                                   SQLValue(Clave, QStringLiteral("'"));
                   },
                   [&] { db.AbrirRecordset(sentencia, rs, &db.gCnn(), 2, 3, -1, true); },
                   [&] {
                       // With no row the key is added, otherwise the first row is updated in
                       // place.
                       if (rs.Eof())
                           rs.AddNew();
                       else
                           rs.MoveFirst();
                   },
                   [&] { rs.Asignar(QStringLiteral("Grupo"), Grupo); },
                   [&] { rs.Asignar(QStringLiteral("Clave"), Clave.trimmed().toUpper()); },
                   [&] { rs.Asignar(QStringLiteral("Valor"), ConTrim ? valor.trimmed() : valor); },
                   [&] { rs.Asignar(QStringLiteral("PoliticaNegocio"), PoliticaNegocio); },
                   [&] {
                       // An empty ValorAux leaves that column untouched, so an existing row keeps
                       // its old value.
                       if (!ValorAux.isEmpty())
                           rs.Asignar(QStringLiteral("ValorAux"), ValorAux.trimmed());
                   },
                   [&] { rs.Update(); }, [&] { db.CierraRecordset(rs); }},
                  IgnorarTodo);
}

namespace {

enum class Regla { Si, SiTrim, NoApagado, NoEsNo, Texto, TextoSinTrim, Numero, Importe, Color };

struct ClaveCarga {
    const char* clave;
    Regla regla;
    std::function<void(Configuracion&, const QVariant&)> asignar;
};

// Builds a setter that converts the interpreted QVariant to the member's type with value<T>, so
// each Regla must produce something convertible to that field.
template <typename T> auto campo(T Configuracion::*miembro) {
    return [miembro](Configuracion& c, const QVariant& v) { c.*miembro = v.value<T>(); };
}

QVariant interpretar(Regla regla, const QString& valor) {
    const QString t = valor.trimmed();
    switch (regla) {
    case Regla::Si:
        // Si compares the untrimmed text, so " SI" is false; SiTrim below makes it true.
        return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    case Regla::SiTrim:
        return t.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    case Regla::NoApagado:
        // Blank is false and "NO" is false. " NO " is true, because the NO test uses the untrimmed
        // text.
        return !t.isEmpty() && valor.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    case Regla::NoEsNo:
        // Anything but NO is true, blank included.
        return t.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
    case Regla::Texto:
        return t;
    case Regla::TextoSinTrim:
        return valor;
    case Regla::Numero:
        // Clamped to the qint16 range: "40000" gives 32767.
        return static_cast<qint16>(qBound(-32768.0, LeerNumero(t), 32767.0));
    case Regla::Importe:
        return TextoAMoneda(t);
    case Regla::Color:
        // Goes through qint64 and then quint32, so a negative amount wraps modulo 2^32.
        return static_cast<quint32>(static_cast<qint64>(TextoAMoneda(t)));
    }
    return QVariant();
}

} // namespace

void CargarConfiguracion(Contexto& ctx) {
    (void)QRandomGenerator::global()->generate(); // the generator seeds itself from the system
    // Set on every load, overriding any earlier name, before the first Cfg call reads it.
    ctx.sesion.TablaConfiguracion = QStringLiteral("ta_configuracion");
    Configuracion& c = ctx.config;

    const auto cargar = [&](const ClaveCarga& k) {
        // Each key runs in its own step under IgnorarTodo, so a failing key leaves its field
        // unchanged and the rest still load.
        EjecutarPasos({[&] {
                          const QString v = Cfg(ctx, QString::fromLatin1(k.clave));
                          k.asignar(c, interpretar(k.regla, ValorNoNulo(v).toString()));
                      }},
                      IgnorarTodo);
    };

    const ClaveCarga antesDelUsuario[] = {
        {"MostrarStockenConsultas", Regla::Si, campo(&Configuracion::MostrarStockenConsultas)},
        {"TituloClientes", Regla::Texto, campo(&Configuracion::TituloClientes)},
        {"TituloProveedores", Regla::Texto, campo(&Configuracion::TituloProveedores)},
        {"EXIGECLAVECONSULTALIKEARTICULOS", Regla::Si,
         campo(&Configuracion::ExigeClaveConsultaLikeArticulos)},
        {"UsaConsultaLike", Regla::Si, campo(&Configuracion::UsaConsultaLike)},
        {"CantidadDecimales", Regla::TextoSinTrim, campo(&Configuracion::CantidadDecimales)},
        {"SS_CONFIDENCIALIDAD", Regla::Si, campo(&Configuracion::SS_Confidencialidad)},
        {"UsaMultilesMonedas", Regla::Si, campo(&Configuracion::UsaMultiplesMonedas)},
        {"UsaFacturaProforma", Regla::Si, campo(&Configuracion::UsaFacturaProforma)},
        {"USACCOSTO", Regla::Si, campo(&Configuracion::UsaCCosto)},
        {"USA_STK_STOCK_UDKG", Regla::Si, campo(&Configuracion::UsaStkStockUdKg)},
    };
    const ClaveCarga despuesDelUsuario[] = {
        {"UNIDADDEMEDIDA_M3", Regla::Texto, campo(&Configuracion::UnidadMedidaM3)},
        {"UNIDADDEMEDIDA_BL", Regla::Texto, campo(&Configuracion::UnidadMedidaBL)},
        {"UNIDADDEMEDIDA_KG", Regla::Texto, campo(&Configuracion::UnidadMedidaKG)},
        {"PERIODO", Regla::Numero, campo(&Configuracion::Periodo)},
        {"RazonSocialPorUneg", Regla::SiTrim, campo(&Configuracion::RazonSocialPorUneg)},
        {"VALIDACODIGOBARRA", Regla::SiTrim, campo(&Configuracion::ValidaCodigoBarra)},
        {"CFondo", Regla::Color,
         [](Configuracion& cf, const QVariant& v) {
             // A value of 0, which a blank or missing key gives, falls back to 0xFFFF00.
             cf.ColorFondo = v.toUInt() == 0 ? 0xFFFF00u : v.toUInt();
         }},
        {"CLetra", Regla::Color, campo(&Configuracion::ColorLetra)},
        {"ModuloOrdenDeTrabajo", Regla::NoEsNo, campo(&Configuracion::ModuloOrdenDeTrabajo)},
        {"V_ModificaCPrecio", Regla::NoApagado, campo(&Configuracion::V_ModificaCPrecio)},
        {"C_ModificaCPrecio", Regla::NoApagado, campo(&Configuracion::C_ModificaCPrecio)},
        {"MADERERA", Regla::NoApagado, campo(&Configuracion::Maderera)},
        {"MAD_TIRAS", Regla::Texto, campo(&Configuracion::MadTiras)},
        {"MAD_P2", Regla::Texto, campo(&Configuracion::MadP2)},
        {"MAD_ML", Regla::Texto, campo(&Configuracion::MadML)},
        {"MAD_M2", Regla::Texto, campo(&Configuracion::MadM2)},
        {"MAD_HOJAS", Regla::Texto, campo(&Configuracion::MadHojas)},
        {"MAD_ML_P2", Regla::Texto, campo(&Configuracion::MadML_P2)},
        {"MAD_M2_P2", Regla::Texto, campo(&Configuracion::MadM2_P2)},
        {"MAD_ML_M2", Regla::Texto, campo(&Configuracion::MadML_M2)},
        {"CuentaCtroDist", Regla::Texto, campo(&Configuracion::CuentaCtroDist)},
        {"MaxDto", Regla::Importe, campo(&Configuracion::MaxDto)},
        {"MaxDtoProforma", Regla::Importe, campo(&Configuracion::MaxDtoProforma)},
        {"PideClave_StockNeg", Regla::NoApagado, campo(&Configuracion::PideClaveStockNeg)},
        {"PideClave_MarkUpBase", Regla::NoApagado, campo(&Configuracion::PideClaveMarkUpBase)},
        {"PideClave_LimiteCredito", Regla::NoApagado,
         campo(&Configuracion::PideClaveLimiteCredito)},
        {"SS_BloqueoActivo", Regla::Si, campo(&Configuracion::SS_BloqueoActivo)},
        {"UTILIZARFECHADIA", Regla::Si, campo(&Configuracion::UtilizarFechaDia)},
        {"AsignacionAutomaticaDeLoteING", Regla::Si,
         campo(&Configuracion::AsignacionAutomaticaDeLoteING)},
        {"AsignacionAutomaticaDeLoteINGOP", Regla::Si,
         campo(&Configuracion::AsignacionAutomaticaDeLoteINGOP)},
        {"CONDIVAEMPRESA", Regla::Numero, campo(&Configuracion::CondIvaEmpresa)},
    };

    for (const ClaveCarga& k : antesDelUsuario)
        cargar(k);

    // The signed-in user's business unit (and pro-forma right).
    EjecutarPasos(
        {[&] {
            DB_Dll& db = ctx.Principal();
            Recordset rs;
            QString s = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                        SQLValue(ctx.sesion.gUsuarioLogeado, QStringLiteral("'"));
            db.AbrirRecordset(s, rs, nullptr, 0, 1, -1, true);
            if (rs.Abierto() && !rs.Eof()) {
                c.UnidadNegocioUsuario =
                    ValorNoNulo(rs.Valor(QStringLiteral("UNegocio"))).toString();
                // The pro-forma flag can only be narrowed here. It stays true only when
                // verproforma is non-null and true or nonzero.
                if (c.UsaFacturaProforma) {
                    const QVariant v = rs.Valor(QStringLiteral("verproforma"));
                    c.UsaFacturaProforma = !v.isNull() && (v.toBool() || v.toDouble() != 0);
                }
            }
            rs.Cerrar();
        }},
        IgnorarTodo);
    // A missing user row or a blank unit falls back to "   1", padding included.
    if (c.UnidadNegocioUsuario.trimmed().isEmpty()) c.UnidadNegocioUsuario = QStringLiteral("   1");

    for (const ClaveCarga& k : despuesDelUsuario)
        cargar(k);

    // A zero CONDIVAEMPRESA tries the CONDIVA key next, and 1 when that is zero too.
    if (c.CondIvaEmpresa == 0)
        cargar({"CONDIVA", Regla::Numero, campo(&Configuracion::CondIvaEmpresa)});
    if (c.CondIvaEmpresa == 0) c.CondIvaEmpresa = 1;

    cargar({"Top_Default", Regla::Texto, campo(&Configuracion::TopDefault)});
    // A blank or missing Top_Default becomes "1000".
    if (c.TopDefault.trimmed().isEmpty()) c.TopDefault = QStringLiteral("1000");
}

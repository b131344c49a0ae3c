/*
 * Reads the program's command line. LeerModoPrograma walks the arguments once: help or version
 * answers at the first argument that asks for it, and every other option only raises a flag. Once
 * all the arguments are seen, the flags are checked against each other in a fixed order, so the
 * first rule broken is the one reported. EsParteLineaSesion and EsOpcionConocida judge a single
 * argument by its text alone, and AyudaPrograma gives the usage text.
 */
#include "platform/ArgumentosPrograma.h"
#include <QRegularExpression>

namespace {

// Four spellings ask for help; LeerModoPrograma tests this before any other option, so it wins
// wherever it appears.
bool esAyuda(const QString& a) {
    return a == QLatin1String("--help") || a == QLatin1String("-h") ||
           a == QLatin1String("--ayuda") || a == QLatin1String("-?");
}

// Options the toolkit itself takes ("-platform vnc", "--style=fusion"), with one dash or two.
bool esOpcionQt(const QString& a) {
    // Built once, on the first call; it holds bare names, without dashes or values.
    static const QStringList nombres = {QStringLiteral("platform"),
                                        QStringLiteral("platformpluginpath"),
                                        QStringLiteral("platformtheme"),
                                        QStringLiteral("plugin"),
                                        QStringLiteral("qwindowgeometry"),
                                        QStringLiteral("qwindowicon"),
                                        QStringLiteral("qwindowtitle"),
                                        QStringLiteral("reverse"),
                                        QStringLiteral("session"),
                                        QStringLiteral("style"),
                                        QStringLiteral("stylesheet"),
                                        QStringLiteral("widgetcount"),
                                        QStringLiteral("display"),
                                        QStringLiteral("geometry"),
                                        QStringLiteral("name"),
                                        QStringLiteral("title"),
                                        QStringLiteral("visual"),
                                        QStringLiteral("nograb"),
                                        QStringLiteral("dograb"),
                                        QStringLiteral("sync"),
                                        QStringLiteral("fontengine"),
                                        QStringLiteral("qmljsdebugger")};
    // Only reached for arguments that start with "--", so mid(2) drops both dashes and the name is
    // what comes before any '=': "--style=fusion" gives "style".
    return nombres.contains(a.mid(2).section(u'=', 0, 0));
}

} // namespace

bool EsParteLineaSesion(const QString& argumento) {
    // The family's line never starts with "--": that is one of our options, or a mistake.
    if (argumento.startsWith(QLatin1String("--"))) return false;
    // Compiled once. Any '@', ';' or '=' counts as well, so the pieces of a line split at its
    // blanks, such as "=" or "ana;", each belong to it when read alone.
    static const QRegularExpression token(
        QStringLiteral("@(ParametroAdicional|Menu|Server|DbName|Usuario|Password|"
                       "UsuarioLogeado|Caja)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return argumento.contains(token) || argumento.contains(QLatin1Char(';')) ||
           argumento.contains(QLatin1Char('=')) || argumento.contains(QLatin1Char('@'));
}

// The toolkit's own options are not among these.
bool EsOpcionConocida(const QString& a) {
    return a == QLatin1String("--reporte") || a == QLatin1String("--lista") ||
           a == QLatin1String("--pdf") || a == QLatin1String("--cotizar") ||
           a == QLatin1String("--fecha") || a == QLatin1String("--aplicar-programadas") ||
           a == QLatin1String("--version") || esAyuda(a);
}

PedidoPrograma LeerModoPrograma(const QStringList& argumentos) {
    PedidoPrograma p;
    // Flags only; which form wins is settled after the loop, so the order of the options on the
    // line does not matter.
    bool reporte = false, cotizar = false, fecha = false, aplicar = false;
    QString deReporte; // "--lista" or "--pdf" given
    QString desconocida;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        // Returns at once, so nothing after it, not even an unknown option, is checked.
        if (esAyuda(a)) {
            p.modo = ModoPrograma::Ayuda;
            return p;
        }
        if (a == QLatin1String("--version")) {
            p.modo = ModoPrograma::Version;
            return p;
        }
        if (a == QLatin1String("--reporte")) {
            reporte = true;
        } else if (a == QLatin1String("--cotizar")) {
            cotizar = true;
        } else if (a == QLatin1String("--aplicar-programadas")) {
            aplicar = true;
        } else if (a == QLatin1String("--lista") || a == QLatin1String("--pdf")) {
            // Only the first of "--lista" and "--pdf" is kept, for the message that names it.
            if (deReporte.isEmpty()) deReporte = a;
        } else if (a == QLatin1String("--fecha")) {
            fecha = true;
        } else if (a.startsWith(QLatin1String("--")) && !esOpcionQt(a) && desconocida.isEmpty()) {
            desconocida = a;
        }
        // A value is never taken for an option ("--pdf --help" asks for the help all the same).
        if (a == QLatin1String("--reporte") || a == QLatin1String("--lista") ||
            a == QLatin1String("--pdf") || a == QLatin1String("--fecha"))
            if (i + 1 < argumentos.size() && !argumentos.at(i + 1).startsWith(QLatin1String("-")))
                ++i;
    }
    // Sets MalUso and the reason on p and returns a copy of it, so each check below ends the
    // function in one statement.
    const auto malUso = [&p](const QString& error) {
        p.modo = ModoPrograma::MalUso;
        p.error = error;
        return p;
    };
    // An unknown option is reported before any clash: "--otra --reporte --cotizar" gives "La
    // opción --otra no existe.".
    if (!desconocida.isEmpty())
        return malUso(QStringLiteral("La opción %1 no existe.").arg(desconocida));
    if (reporte && cotizar)
        return malUso(QStringLiteral("--reporte y --cotizar no se piden juntos."));
    if (aplicar && (reporte || cotizar))
        return malUso(
            QStringLiteral("--aplicar-programadas no se pide junto con %1.")
                .arg(reporte ? QStringLiteral("--reporte") : QStringLiteral("--cotizar")));
    // Example: "--pdf a.pdf LINEA" without "--reporte" gives "--pdf sólo se usa con --reporte.".
    if (!reporte && !deReporte.isEmpty())
        return malUso(QStringLiteral("%1 sólo se usa con --reporte.").arg(deReporte));
    if (fecha && !cotizar && !reporte)
        return malUso(QStringLiteral("--fecha sólo se usa con --cotizar o --reporte."));
    // The checks above leave at most one of these flags set; with none, the default Editor stays.
    if (reporte) p.modo = ModoPrograma::Reporte;
    if (cotizar) p.modo = ModoPrograma::Cotizar;
    if (aplicar) p.modo = ModoPrograma::AplicarProgramadas;
    return p;
}

// The statuses 0 to 3 listed here are the values of SalidaPrograma.
QString AyudaPrograma() {
    return QStringLiteral(
        "Carga de Tarifas: editor de las listas de tarifas.\n"
        "\n"
        "Uso:\n"
        "  tarifas [LINEA]\n"
        "      abre el editor; sin servidor o usuario en la línea, pregunta la conexión.\n"
        "  tarifas --reporte NOMBRE [--lista CODIGO] --pdf ARCHIVO [--fecha DD/MM/AAAA] LINEA\n"
        "      escribe el informe NOMBRE (rp_TARIFASENCO) de una lista, o de todas, en ARCHIVO;\n"
        "      con --fecha (y --lista), la lista como estaba o estará vigente ese día.\n"
        "  tarifas --cotizar LISTA DESTINO CANTIDAD [ORIGEN] [--fecha DD/MM/AAAA] LINEA\n"
        "      cotiza CANTIDAD con la lista LISTA para el destino DESTINO; con --fecha, con\n"
        "      los precios vigentes al comenzar ese día (o a la hora dada: \"DD/MM/AAAA HH:MM\").\n"
        "  tarifas --aplicar-programadas LINEA\n"
        "      pone en vigencia las versiones programadas cuya fecha llegó; escribe una línea\n"
        "      por lista aplicada.\n"
        "  tarifas --version\n"
        "      muestra la versión del programa.\n"
        "  tarifas --help\n"
        "      muestra esta ayuda.\n"
        "\n"
        "LINEA es la línea de sesión de la familia, en cualquier lugar entre los demás datos:\n"
        "  \"@Server=SERVIDOR; @DbName=BASE; @Usuario=USUARIO; @Password=CLAVE;\"\n"
        "\n"
        "Estado de salida de --reporte, --cotizar y --aplicar-programadas:\n"
        "  0  escrito, cotizado o aplicado (también cuando no había nada que aplicar)\n"
        "  1  mal uso: una opción que no existe, un dato que falta o sobra\n"
        "  2  sin sesión: la línea no da servidor o usuario, o no se pudo conectar\n"
        "  3  falló: no existe la lista, el informe o el destino, no hay precio, o no se pudo "
        "escribir el archivo, o no se pudo aplicar una versión programada\n"
        "Cada falla se explica en una línea en la salida de errores.\n");
}

/*
 * Dresses the program's windows. AplicarSkin applies a style sheet chosen by a number in
 * RI000de.INI, and ArmarBarraEstado fills a status bar of named QLabel panels with session data.
 * AplicarIcono sets the window icon and toolbar properties, and MensajePasajero shows a message
 * that clears itself. Panels are found by object name through PanelBarraEstado, so the keys from
 * ClavesBarraEstado are the link between the code that builds the panels and every writer. A bar
 * whose SERVER panel already has text is taken as dressed and is not filled again.
 */
#include "startup/VestirVentana.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Ini.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

// Registers the "estilos" resource at most once per process through the function-local static.
// Both the skin sheets and the icon call this before reading ":/" paths.
static void IniciarRecursosEstilos() {
    static const bool iniciado = [] {
        Q_INIT_RESOURCE(estilos);
        return true;
    }();
    (void)iniciado;
}

namespace {

const QString kFecha = QStringLiteral("FECHA");

// The whole file is read as UTF-8. A file that does not open gives an empty text, which callers
// take to mean there is no sheet.
QString leerTexto(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Panel widths: the message takes what is left.
int estiramiento(const QString& clave) {
    return clave == QLatin1String("MENSAJE") ? 1 : 0;
}

// Only missing panels are created, so calling this again on a dressed bar adds nothing. New panels
// are appended in ClavesBarraEstado order.
void asegurarPaneles(QStatusBar* barra) {
    for (const QString& clave : ClavesBarraEstado()) {
        if (PanelBarraEstado(barra, clave)) continue;
        auto* panel = new QLabel(barra);
        panel->setObjectName(clave);
        panel->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        panel->setTextInteractionFlags(Qt::NoTextInteraction);
        barra->addPermanentWidget(panel, estiramiento(clave));
    }
}

// Writing to a panel that does not exist does nothing.
void texto(QStatusBar* barra, const QString& clave, const QString& valor) {
    if (QLabel* p = PanelBarraEstado(barra, clave)) p->setText(valor);
}

void tooltipIgualAlTexto(QStatusBar* barra, const QString& clave) {
    if (QLabel* p = PanelBarraEstado(barra, clave)) p->setToolTip(p->text());
}

} // namespace

// Each case gives two file names and an embedded ":/estilos" sheet. Any number other than 1 to 4,
// including 0 and negatives, selects the default case.
Skin SkinDeEstilo(int estilo) {
    switch (estilo) {
    case 1:
        return {QStringLiteral("Styles/Vista.cjstyles"), QString(),
                QStringLiteral(":/estilos/Vista.qss")};
    case 2:
        return {QStringLiteral("Styles/WinXP.Luna.cjstyles"), QString(),
                QStringLiteral(":/estilos/WinXP.Luna.qss")};
    case 3:
        return {QStringLiteral("Styles/WinXP.Royale.cjstyles"), QString(),
                QStringLiteral(":/estilos/WinXP.Royale.qss")};
    case 4:
        return {QStringLiteral("Styles/iTunes"), QStringLiteral("Normalitunes.ini"),
                QStringLiteral(":/estilos/iTunes.Normal.qss")};
    default:
        return {QStringLiteral("Styles/Office2007.cjstyles"), QString(),
                QStringLiteral(":/estilos/Office2007.qss")};
    }
}

int EstiloConfigurado(Contexto& ctx) {
    const QString ini =
        QDir(ctx.entorno.CarpetaAplicacion()).filePath(QStringLiteral("RI000de.INI"));
    // For system user "caja1" the Styles key of section "CAJA1Styles" is read; when the key is
    // absent, the default text "1" selects case 1.
    const QString seccion = ctx.entorno.UsuarioSistema().toUpper() + QStringLiteral("Styles");
    return static_cast<int>(
        LeerNumero(LeerIni(ini, seccion, QStringLiteral("Styles"), QStringLiteral("1"))));
}

namespace {
// Every skin keeps the keyboard focus visible on check boxes and option buttons, so that the
// Enter chain through the header can be followed by eye.
const QLatin1String kFocoVisible(
    "\nQCheckBox:focus, QRadioButton:focus { background: #ffe8a6; border: 1px dotted #000000; }\n");
} // namespace

void AplicarSkin(Contexto& ctx, QWidget* Ventana) {
    if (!Ventana) return;
    IniciarRecursosEstilos();
    Skin skin;
    QString hoja;
    EjecutarPasos({[&] { skin = SkinDeEstilo(EstiloConfigurado(ctx)); },
                   [&] {
                       // A sheet with the same file name in the application's Styles folder
                       // overrides the embedded one, for example "<app>/Styles/Office2007.qss" for
                       // the default skin. An empty or unreadable file falls back to the resource.
                       const QString propia = QDir(ctx.entorno.CarpetaAplicacion())
                                                  .filePath(QStringLiteral("Styles/") +
                                                            QFileInfo(skin.hojaEstilo).fileName());
                       hoja = leerTexto(propia);
                       if (hoja.isEmpty()) hoja = leerTexto(skin.hojaEstilo);
                   },
                   [&] {
                       // Without any sheet the window keeps its current look and no Skin property
                       // is set.
                       if (hoja.isEmpty()) return;
                       // The focus rule is appended after the skin's own sheet, so it wins over
                       // the skin's rules for the same selectors.
                       Ventana->setStyleSheet(hoja + kFocoVisible);
                       // skin.archivo is recorded on the window as the dynamic property "Skin".
                       Ventana->setProperty("Skin", skin.archivo);
                   }},
                  IgnorarTodo);
}

QStringList ClavesBarraEstado() {
    return {QStringLiteral("VERSION"), QStringLiteral("SERVER"), QStringLiteral("BASEDEDATOS"),
            QStringLiteral("USUARIO"), QStringLiteral("CAJA"),   kFecha,
            QStringLiteral("MENSAJE")};
}

QLabel* PanelBarraEstado(QStatusBar* BarraEstado, const QString& clave) {
    if (!BarraEstado) return nullptr;
    // Only direct children are searched, so a panel must be a child of the bar itself, as
    // asegurarPaneles makes it.
    return BarraEstado->findChild<QLabel*>(clave, Qt::FindDirectChildrenOnly);
}

void MensajePasajero(QStatusBar* BarraEstado, const QString& Mensaje, int milisegundos) {
    QLabel* panel = PanelBarraEstado(BarraEstado, QStringLiteral("MENSAJE"));
    if (!panel) return;
    panel->setText(Mensaje);
    // The panel is the timer's context object, so nothing runs once the panel is destroyed. The
    // panel is cleared only if it still shows this message, so an older timer never erases a newer
    // message.
    QTimer::singleShot(milisegundos, panel, [panel, Mensaje] {
        if (panel->text() == Mensaje) panel->clear();
    });
}

void ArmarBarraEstado(Contexto& ctx, QStatusBar* BarraEstado, const QString& Mensaje) {
    if (!BarraEstado) return;
    DB_Dll& db = ctx.Principal();
    ParametrosSesion& s = ctx.sesion;
    bool vestida = false;
    QString descripcion;
    // Used twice: against @Admin_V_TA_Cajas to decide whether to create the box, and against
    // V_TA_Cajas for the text shown in the CAJA panel.
    const auto buscarCaja = [&](const QString& tabla) {
        return db
            .DatosTabla(tabla, s.gCaja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), 8,
                        QString(), true, true)
            .toString();
    };

    EjecutarPasos(
        {[&] { asegurarPaneles(BarraEstado); },
         [&] { texto(BarraEstado, QStringLiteral("MENSAJE"), Mensaje); },
         [&] {
             const QLabel* servidor = PanelBarraEstado(BarraEstado, QStringLiteral("SERVER"));
             // A SERVER panel with text means the bar was dressed before; then only MENSAJE is
             // refreshed, and every later step returns early.
             vestida = servidor && !servidor->text().isEmpty();
         },
         [&] {
             if (vestida) return;
             texto(BarraEstado, QStringLiteral("SERVER"), QStringLiteral("Srv: ") + db.gServidor);
             texto(BarraEstado, QStringLiteral("USUARIO"), QStringLiteral("Uid: ") + db.gUsuario);
             texto(BarraEstado, QStringLiteral("BASEDEDATOS"), QStringLiteral("Db: ") + db.gDBName);
             if (QLabel* p = PanelBarraEstado(BarraEstado, QStringLiteral("BASEDEDATOS")))
                 p->setToolTip(QStringLiteral("Db: ") + db.gDBName);
         },
         [&] {
             // An empty cash box becomes "1" before the lookup and the insert, and that value
             // stays in the session for later readers such as MenuExes' command line.
             if (!vestida && s.gCaja.isEmpty()) s.gCaja = QStringLiteral("1");
         },
         [&] {
             if (vestida) return;
             descripcion = buscarCaja(QStringLiteral("@Admin_V_TA_Cajas"));
             if (!descripcion.trimmed().isEmpty()) return;
             // The cash box of this workstation does not exist yet: it is created.
             db.Ejecutar(
                 QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
                 SQLValue(FormatoCodigo(s.gCaja, 4), QStringLiteral("'")) + QLatin1Char(',') +
                 SQLValue(QStringLiteral("CAJA ") + s.gCaja, QStringLiteral("'")) +
                 QLatin1Char(')'));
             // Errors left on the connection by the insert are cleared, so they are not carried
             // into later statements.
             db.gCnn().Errores.clear();
         },
         [&] {
             if (vestida) return;
             // The shown text is the box number followed by its description from V_TA_Cajas.
             texto(BarraEstado, QStringLiteral("CAJA"),
                   s.gCaja + QLatin1Char(' ') + buscarCaja(QStringLiteral("V_TA_Cajas")));
         },
         [&] {
             if (vestida) return;
             // The date panel uses a four-digit year, unlike the family's two-digit patterns.
             // Version macros 2, 5 and 1 would give "V.2.5.1".
             texto(BarraEstado, kFecha,
                   ctx.entorno.Ahora().date().toString(QStringLiteral("dd/MM/yyyy")));
             texto(BarraEstado, QStringLiteral("VERSION"),
                   QStringLiteral("V.%1.%2.%3")
                       .arg(VQ_VERSION_MAJOR)
                       .arg(VQ_VERSION_MINOR)
                       .arg(VQ_VERSION_PATCH));
         },
         [&] {
             if (vestida) return;
             // The tooltips copy the panel texts only now, after CAJA has been filled, so they
             // show the final values.
             for (const char* clave : {"SERVER", "USUARIO", "CAJA"})
                 tooltipIgualAlTexto(BarraEstado, QString::fromLatin1(clave));
         }},
        IgnorarTodo);
}

QIcon IconoPrograma() {
    IniciarRecursosEstilos();
    const QString recurso = QStringLiteral(":/iconos/brevix.png");
    // A missing resource gives a null icon, which AplicarIcono tests before using it.
    if (!QFileInfo::exists(recurso)) return QIcon();
    return QIcon(recurso);
}

int TemaConfigurado(Contexto& ctx) {
    const QString ini =
        QDir(ctx.entorno.CarpetaAplicacion()).filePath(QStringLiteral("RI000de.INI"));
    // The ini section named by the session's gSeccionIni wins over the THEME configuration value.
    QString valor =
        LeerIni(ini, ctx.sesion.gSeccionIni, QStringLiteral("Theme"), QString()).trimmed();
    if (valor.isEmpty()) valor = Cfg(ctx, QStringLiteral("THEME")).trimmed();
    // Without a session Cfg reads nothing: the bar keeps the theme it starts with.
    if (valor.isEmpty()) return 1;
    const double numero = LeerNumero(valor);
    // Values from 0 up to but not including 3 are kept, truncated, so 1.7 gives 1. Anything else,
    // such as 3 or -1, gives 0.
    return numero >= 0 && numero < 3 ? static_cast<int>(numero) : 0;
}

void AplicarIcono(Contexto& ctx, QWidget* Ventana) {
    if (!Ventana) return;
    bool marco = false;
    int tema = 1;
    EjecutarPasos(
        {[&] {
             const QIcon icono = IconoPrograma();
             if (!icono.isNull()) Ventana->setWindowIcon(icono);
             // When the window still has no icon, "brevix.ico" is tried as a path relative to the
             // working folder.
             if (Ventana->windowIcon().isNull())
                 Ventana->setWindowIcon(QIcon(QStringLiteral("brevix.ico")));
         },
         [&] {
             // The family's frame window has no toolbars of its own.
             const auto esMarco = [](const QString& nombre) {
                 return nombre.compare(QLatin1String("FRMMDI"), Qt::CaseInsensitive) == 0;
             };
             // The frame window is recognised by either its class name or its object name, in any
             // letter case.
             marco = esMarco(QString::fromLatin1(Ventana->metaObject()->className())) ||
                     esMarco(Ventana->objectName());
         },
         [&] {
             if (marco) return;
             // findChild searches the whole subtree below the window. Each named toolbar it finds
             // gets gFlatToolbars as its StyleBar property, and names that are not found are
             // skipped.
             for (const char* nombre : {"UtilVq1", "TBarRep1", "Util0011"})
                 if (QObject* barra = Ventana->findChild<QObject*>(QString::fromLatin1(nombre)))
                     barra->setProperty("StyleBar", ctx.sesion.gFlatToolbars);
         },
         [&] {
             // The theme is read only for non-frame windows, since only they get toolbar
             // properties set.
             if (!marco) tema = TemaConfigurado(ctx);
         },
         [&] {
             if (marco) return;
             // Only a toolbar that draws themes takes one.
             for (const char* nombre : {"UtilVq1", "TBarRep1", "Util0011"})
                 if (QObject* barra = Ventana->findChild<QObject*>(QString::fromLatin1(nombre));
                     barra && barra->metaObject()->indexOfProperty("Theme") >= 0)
                     barra->setProperty("Theme", tema);
         },
         [&] {
             if (!marco) ctx.operador.Ceder();
         }},
        IgnorarTodo);
}

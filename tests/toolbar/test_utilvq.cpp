/*
 * Tests the UtilVq toolbar's eight commands, each reachable from a drawn button, from an action on
 * the standard QToolBar and from a key, and each reported through the BotonClick signal as an
 * uppercase command string. init builds a new window holding the bar and a line edit for every
 * test, and cleanup destroys it, so no state carries from one test to the next. Pulsar and Clic
 * each wrap a QSignalSpy around one action and return the commands it raised. TablaDeComandos
 * supplies one shared data table to three tests. Other tests cover enabled states, the rules for
 * Escape and F10, added buttons, saved properties, styles, themes and the mapping from Qt keys to
 * key codes.
 */
#include "platform/ErrorVq.h"
#include "toolbar/CodigosTecla.h"
#include "toolbar/UtilVq.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// The function keys of the bar and the command each one must give.
struct TeclaEsperada {
    // The bar's numeric key code, the one codigosDeTecla maps Qt keys to: F2 is 113 and F10 is
    // 121.
    int codigo;
    const char* clave;
};
// Escape is left out because it gives CANCELAR or CERRAR depending on which of the two is enabled.
// The order F2, F3, F4, F5, F6, F10 is the order estadosDelEditor expects in its lists.
constexpr TeclaEsperada TeclasDeFuncion[] = {
    {113, "GRABAR"},    {114, "NUEVO"},    {115, "REPORTE"},
    {116, "CONSULTAR"}, {117, "PLANILLA"}, {121, "BORRAR"},
};

// Every command the signal carried.
QStringList Claves(const QSignalSpy& espia) {
    // Argument 0 of each captured emission is the command. For a PropiedadCambiada spy it is the
    // property name, which deshabilitarYHabilitar and estiloClasico compare.
    QStringList claves;
    for (const QList<QVariant>& args : espia)
        claves << args.at(0).toString();
    return claves;
}

} // namespace

class PruebaUtilVq : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> ventana;
    // Both widgets are children of ventana, which owns them. cleanup sets these pointers to null
    // after ventana is destroyed.
    QLineEdit* campo = nullptr;
    UtilVq* barra = nullptr;

    // What pressing the key `codigo` raised (empty when nothing).
    QStringList Pulsar(int codigo) {
        // The spy is created just before the call and destroyed on return, so it counts only this
        // call's emissions.
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        // A modifier mask of 0 means no Shift, Ctrl or Alt.
        barra->KeyAnalisis(codigo, 0);
        return Claves(espia);
    }

    // What a mouse click on drawn button `indice` raised.
    QStringList Clic(int indice) {
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        QToolButton* boton = barra->BotonDibujado(indice);
        // A missing button returns a marker string instead of clicking through a null pointer, so
        // the comparison fails with the index in its message.
        if (!boton) return {QStringLiteral("<no hay boton %1>").arg(indice)};
        QTest::mouseClick(boton, Qt::LeftButton);
        return Claves(espia);
    }

    // The eight commands as the family defines them.
    static void TablaDeComandos() {
        QTest::addColumn<int>("indice");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QByteArray>("propiedad");
        QTest::addColumn<int>("imagenOn");
        QTest::addColumn<int>("imagenOff");
        QTest::addColumn<int>("clasico");
        QTest::addColumn<QString>("nombreClasico");
        QTest::addColumn<QString>("tooltipClasico");
        QTest::addColumn<int>("tecla");
        // What the command's key raises while the command is disabled.
        QTest::addColumn<QStringList>("teclaApagada");
        auto fila = [](const char* nombre, int indice, const char* caption, const char* tooltip,
                       const char* clave, const char* propiedad, int on, int off, int clasico,
                       const char* nombreClasico, const char* tooltipClasico, int tecla,
                       QStringList apagada) {
            // id is the index written as text, which is what IdBoton returns for the eight
            // standard commands.
            QTest::newRow(nombre) << indice << QString::number(indice) << QString(caption)
                                  << QString(tooltip) << QString(clave) << QByteArray(propiedad)
                                  << on << off << clasico << QString(nombreClasico)
                                  << QString(tooltipClasico) << tecla << apagada;
        };
        fila("Nuevo", 0, " Nuevo  ", "[F3] Nuevo", "NUEVO", "NuevoEnabled", 1, 9, 1, "Nuevo",
             "[F3] Altas", 114, {});
        fila("Borrar", 1, " Borrar ", "[F10] Borrar", "BORRAR", "BorrarEnabled", 2, 10, 2, "Borrar",
             "[F10] Bajas", 121, {});
        fila("Reporte", 2, "Reporte ", "[F4] Reporte", "REPORTE", "ReporteEnabled", 3, 11, 3,
             "Reporte", "[F4] Reporte", 115, {});
        fila("Consultar", 3, "Consultar", "[F5] Consultar", "CONSULTAR", "ConsultaEnabled", 4, 12,
             4, "Consultar", "[F5] Consulta", 116, {});
        fila("Planilla", 4, "Planilla", "[F6] Planilla de Datos", "PLANILLA", "PlanillaEnabled", 5,
             13, 5, "Planilla", "[F6] Planilla de Datos", 117, {});
        // Cancelar and Cerrar share key 27. With Cancelar disabled, Escape falls through to
        // CERRAR, and with Cerrar disabled it still gives CANCELAR.
        fila("Cancelar", 5, "Cancelar", "[ESC] Cancelar", "CANCELAR", "CancelarEnabled", 6, 14, 6,
             "Cancelar", "[ESC] Cancelar", 27, {"CERRAR"});
        fila("Grabar", 6, " Grabar ", "[F2] Grabar", "GRABAR", "GrabarEnabled", 7, 15, 7, "Grabar",
             "[F2] Grabar", 113, {});
        // Cerrar's action on the standard toolbar is index 9 because index 8 is a separator, as
        // checked further down.
        fila("Cerrar", 7, " Cerrar ", "[ESC] Salir", "CERRAR", "CerrarEnabled", 8, 16, 9, "Cerrar",
             "[ESC] Salir", 27, {"CANCELAR"});
    }

private slots:
    void init() {
        ventana = std::make_unique<QWidget>();
        auto* columna = new QVBoxLayout(ventana.get());
        barra = new UtilVq(ventana.get());
        campo = new QLineEdit(ventana.get());
        columna->addWidget(barra);
        columna->addWidget(campo);
        columna->addStretch(1);
        ventana->resize(820, 160);
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void cleanup() {
        ventana.reset();
        barra = nullptr;
        campo = nullptr;
    }

    void textosDeLosBotones_data() { TablaDeComandos(); }
    void textosDeLosBotones() {
        QFETCH(int, indice);
        QFETCH(QString, id);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(QString, clave);
        QFETCH(int, imagenOn);
        QFETCH(int, clasico);
        QFETCH(QString, nombreClasico);
        QFETCH(QString, tooltipClasico);
        QCOMPARE(barra->TotalButton(), 8);
        QCOMPARE(barra->IdBoton(indice), id);
        QCOMPARE(barra->CaptionBoton(indice), caption);
        QCOMPARE(barra->ToolTipBoton(indice), tooltip);
        QCOMPARE(barra->PictureBoton(indice), imagenOn);
        // While a command is enabled, the picture shown equals the picture declared for it.
        QCOMPARE(barra->ImagenMostrada(indice), imagenOn);
        QToolButton* boton = barra->BotonDibujado(indice);
        QVERIFY(boton);
        QCOMPARE(boton->text(), caption);
        QCOMPARE(boton->toolTip(), tooltip);
        QVERIFY(!boton->icon().isNull());
        QVERIFY(boton->isVisible());
        QVERIFY(boton->isEnabled());
        // NoFocus on every drawn button is what lets noQuitaElFoco keep the keyboard focus in the
        // line edit.
        QCOMPARE(boton->focusPolicy(), Qt::NoFocus);
        // The standard toolbar holds the same command and is hidden in the default style.
        QAction* accion = barra->BotonClasico(clasico);
        QVERIFY(accion);
        QCOMPARE(accion->text(), nombreClasico);
        QCOMPARE(accion->toolTip(), tooltipClasico);
        // The action's data is uppercased before comparing, so only its letters have to match the
        // command.
        QCOMPARE(accion->data().toString().toUpper(), clave);
        QVERIFY(accion->isEnabled());
        QVERIFY(barra->BotonClasico(8)->isSeparator());
        // In the default style only the drawn buttons show, and the standard toolbar stays hidden.
        QVERIFY(!barra->TbarABM()->isVisible());
    }

    void clicDaSuComando_data() { TablaDeComandos(); }
    void clicDaSuComando() {
        QFETCH(int, indice);
        QFETCH(QString, clave);
        QCOMPARE(Clic(indice), QStringList{clave});
    }

    // Each key gives its own command exactly once, whatever the modifiers, through the family's
    // key code and through a Qt key press.
    void teclaDaSuComando_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("teclaQt");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("clave");
        QTest::newRow("F2") << 113 << int(Qt::Key_F2) << 0 << "GRABAR";
        QTest::newRow("F3") << 114 << int(Qt::Key_F3) << 0 << "NUEVO";
        QTest::newRow("F4") << 115 << int(Qt::Key_F4) << 0 << "REPORTE";
        QTest::newRow("F5") << 116 << int(Qt::Key_F5) << 0 << "CONSULTAR";
        QTest::newRow("F6") << 117 << int(Qt::Key_F6) << 0 << "PLANILLA";
        QTest::newRow("F10") << 121 << int(Qt::Key_F10) << 0 << "BORRAR";
        QTest::newRow("Escape") << 27 << int(Qt::Key_Escape) << 0 << "CANCELAR";
        QTest::newRow("Shift+F2") << 113 << int(Qt::Key_F2) << 1 << "GRABAR";
        QTest::newRow("Ctrl+F10") << 121 << int(Qt::Key_F10) << 2 << "BORRAR";
        QTest::newRow("Shift+Escape") << 27 << int(Qt::Key_Escape) << 1 << "CANCELAR";
    }
    void teclaDaSuComando() {
        QFETCH(int, codigo);
        QFETCH(int, teclaQt);
        QFETCH(int, shift);
        QFETCH(QString, clave);

        // First path: the integer key code plus the modifier mask, which must return true and
        // raise the command once.
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        QVERIFY(barra->KeyAnalisis(codigo, shift));
        QCOMPARE(Claves(espia), QStringList{clave});

        espia.clear();
        // Bit 1 of shift is Shift and bit 2 is Ctrl, matching MascaraDeModificadores (Shift gives
        // 1, Ctrl+Alt gives 6).
        Qt::KeyboardModifiers mods;
        if (shift & 1) mods |= Qt::ShiftModifier;
        if (shift & 2) mods |= Qt::ControlModifier;
        QKeyEvent evento(QEvent::KeyPress, teclaQt, mods);
        // Because the event starts out unaccepted, the check below fails only if KeyAnalisis
        // itself accepts it.
        evento.setAccepted(false);
        QVERIFY(barra->KeyAnalisis(evento));
        QCOMPARE(Claves(espia), QStringList{clave});
        // The key is left for the focused field.
        QVERIFY(!evento.isAccepted());
    }

    // Keys that must raise nothing: the other function keys, Enter, Tab, a letter, Delete, and
    // code 0 paired with Qt::Key_unknown.
    void teclaSinComando_data() {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<int>("teclaQt");
        QTest::newRow("F1") << 112 << int(Qt::Key_F1);
        QTest::newRow("F7") << 118 << int(Qt::Key_F7);
        QTest::newRow("F8") << 119 << int(Qt::Key_F8);
        QTest::newRow("F9") << 120 << int(Qt::Key_F9);
        QTest::newRow("F11") << 122 << int(Qt::Key_F11);
        QTest::newRow("F12") << 123 << int(Qt::Key_F12);
        QTest::newRow("Enter") << 13 << int(Qt::Key_Return);
        QTest::newRow("Tab") << 9 << int(Qt::Key_Tab);
        QTest::newRow("A") << 65 << int(Qt::Key_A);
        QTest::newRow("Suprimir") << 46 << int(Qt::Key_Delete);
        QTest::newRow("sin tecla") << 0 << int(Qt::Key_unknown);
    }
    void teclaSinComando() {
        QFETCH(int, codigo);
        QFETCH(int, teclaQt);
        QCOMPARE(Pulsar(codigo), QStringList{});
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        // Returning false tells the caller that the key is not one of the bar's commands.
        QVERIFY(!barra->KeyAnalisis(QKeyEvent(QEvent::KeyPress, teclaQt, Qt::NoModifier)));
        QCOMPARE(espia.count(), 0);
    }

    // Disabling one command through its property silences its button and its key, shows the
    // disabled picture and leaves every other command working; enabling it brings all back.
    void deshabilitarYHabilitar_data() { TablaDeComandos(); }
    void deshabilitarYHabilitar() {
        QFETCH(int, indice);
        QFETCH(QString, clave);
        QFETCH(QByteArray, propiedad);
        QFETCH(int, imagenOn);
        QFETCH(int, imagenOff);
        QFETCH(int, clasico);
        QFETCH(int, tecla);
        QFETCH(QStringList, teclaApagada);

        // Each property change is expected to emit PropiedadCambiada once, carrying the property's
        // name.
        QSignalSpy cambios(barra, &UtilVq::PropiedadCambiada);
        // setProperty returns true only for a declared Q_PROPERTY, so this also proves that the
        // name in the table is one of the bar's real properties.
        QVERIFY(barra->setProperty(propiedad.constData(), false));
        QCOMPARE(Claves(cambios), QStringList{QString::fromLatin1(propiedad)});
        QCOMPARE(barra->property(propiedad.constData()).toBool(), false);
        // The drawn index doubles as the Comando value, so the cast picks the same command.
        QCOMPARE(barra->ComandoHabilitado(UtilVq::Comando(indice)), false);
        QVERIFY(!barra->BotonDibujado(indice)->isEnabled());
        QVERIFY(!barra->BotonClasico(clasico)->isEnabled());
        QCOMPARE(barra->ImagenMostrada(indice), imagenOff);

        // With the command disabled, neither the click nor its key raises it. For Escape the other
        // command of the pair answers instead, as teclaApagada lists.
        QCOMPARE(Clic(indice), QStringList{});
        QCOMPARE(Pulsar(tecla), teclaApagada);
        for (const TeclaEsperada& t : TeclasDeFuncion) {
            if (t.codigo == tecla) continue;
            QCOMPARE(Pulsar(t.codigo), QStringList{QString(t.clave)});
        }
        // Every other drawn button stays enabled while this one is off.
        for (int otro = 0; otro < UtilVq::CantidadComandos; ++otro) {
            if (otro == indice) continue;
            QVERIFY2(barra->BotonDibujado(otro)->isEnabled(), qPrintable(QString::number(otro)));
        }

        QVERIFY(barra->setProperty(propiedad.constData(), true));
        QCOMPARE(barra->property(propiedad.constData()).toBool(), true);
        QVERIFY(barra->BotonDibujado(indice)->isEnabled());
        QVERIFY(barra->BotonClasico(clasico)->isEnabled());
        QCOMPARE(barra->ImagenMostrada(indice), imagenOn);
        QCOMPARE(Clic(indice), QStringList{clave});
        // Once both are enabled again, Escape gives CANCELAR, so the Cerrar row expects CANCELAR
        // here and not CERRAR.
        QCOMPARE(Pulsar(tecla), QStringList{tecla == 27 ? QStringLiteral("CANCELAR") : clave});
    }

    // Escape prefers Cancelar and falls back to Cerrar; with both disabled it gives nothing.
    void escape_data() {
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<bool>("cerrar");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("ambos") << true << true << QStringList{"CANCELAR"};
        QTest::newRow("solo cancelar") << true << false << QStringList{"CANCELAR"};
        QTest::newRow("solo cerrar") << false << true << QStringList{"CERRAR"};
        QTest::newRow("ninguno") << false << false << QStringList{};
    }
    void escape() {
        QFETCH(bool, cancelar);
        QFETCH(bool, cerrar);
        QFETCH(QStringList, esperado);
        barra->setCancelarEnabled(cancelar);
        barra->setCerrarEnabled(cerrar);
        QCOMPARE(Pulsar(27), esperado);
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        // The same rule must hold for a Qt key event. The return value is not checked here because
        // the spy already shows what was raised.
        barra->KeyAnalisis(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QCOMPARE(Claves(espia), esperado);
    }

    // The states the editor applies when it opens or loads a list: which keys then give a
    // command, in the order F2, F3, F4, F5, F6, F10.
    void estadosDelEditor_data() {
        QTest::addColumn<bool>("habilitar");
        QTest::addColumn<bool>("reporte");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("lista vacia")
            << false << false << QStringList{"CONSULTAR", "PLANILLA", "BORRAR"};
        QTest::newRow("lista cargada")
            << true << false << QStringList{"GRABAR", "NUEVO", "CONSULTAR", "PLANILLA", "BORRAR"};
        QTest::newRow("lista vacia, foco en el codigo")
            << false << true << QStringList{"REPORTE", "CONSULTAR", "PLANILLA", "BORRAR"};
    }
    void estadosDelEditor() {
        QFETCH(bool, habilitar);
        QFETCH(bool, reporte);
        QFETCH(QStringList, esperado);
        // The states are applied in the sequence the editor uses. The checks below confirm that
        // BorderStyle ends at 0 and Borrar ends enabled whatever was set earlier.
        barra->setBorderStyle(1);
        barra->setBorrarEnabled(false);
        barra->setBorderStyle(0);
        barra->setBorrarEnabled(true);
        barra->setReporteEnabled(false);
        barra->setGrabarEnabled(habilitar);
        barra->setNuevoEnabled(habilitar);
        // Reporte comes back only in the row where the code box has the focus.
        if (reporte) barra->setReporteEnabled(true);
        QCOMPARE(barra->BorderStyle(), 0);
        QCOMPARE(barra->GrabarEnabled(), habilitar);
        QCOMPARE(barra->NuevoEnabled(), habilitar);
        QCOMPARE(barra->ReporteEnabled(), reporte);
        QCOMPARE(barra->BorrarEnabled(), true);
        QStringList obtenido;
        // Disabled keys add nothing to the list. For "lista vacia", F2, F3 and F4 are silent,
        // which leaves CONSULTAR, PLANILLA and BORRAR in table order.
        for (const TeclaEsperada& t : TeclasDeFuncion)
            obtenido << Pulsar(t.codigo);
        QCOMPARE(obtenido, esperado);
        // The drawn buttons agree with the keys.
        QCOMPARE(barra->BotonDibujado(UtilVq::Grabar)->isEnabled(), habilitar);
        QCOMPARE(barra->BotonDibujado(UtilVq::Nuevo)->isEnabled(), habilitar);
        QCOMPARE(barra->BotonDibujado(UtilVq::Reporte)->isEnabled(), reporte);
    }

    // A click on "Nuevo" disables the standard Borrar button alone (F10 stays quiet while the
    // drawn Borrar still works); a click on "Grabar" or "Cerrar", or a property change, enables it
    // again. Steps: "clic N" clicks drawn button N, "tecla C" presses key code C, "borrar B" sets
    // BorrarEnabled.
    void reglaDeBorrar_data() {
        // Each step is a word followed by a number. f10 says whether F10 must give BORRAR at the
        // end.
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<bool>("f10");
        QTest::newRow("clic en Nuevo") << QStringList{"clic 0"} << false;
        QTest::newRow("Nuevo y luego Grabar") << QStringList{"clic 0", "clic 6"} << true;
        QTest::newRow("Nuevo y luego Cerrar") << QStringList{"clic 0", "clic 7"} << true;
        QTest::newRow("Nuevo y luego la propiedad") << QStringList{"clic 0", "borrar 1"} << true;
        QTest::newRow("Nuevo y luego Consultar") << QStringList{"clic 0", "clic 3"} << false;
        QTest::newRow("Nuevo y luego Cancelar") << QStringList{"clic 0", "clic 5"} << false;
        // Only a click on Nuevo silences F10. Pressing F3 raises NUEVO but leaves Borrar alone.
        QTest::newRow("F3 por tecla no toca Borrar") << QStringList{"tecla 114"} << true;
        QTest::newRow("Borrar apagado y luego Grabar") << QStringList{"borrar 0", "clic 6"} << true;
        QTest::newRow("Borrar apagado y luego Consultar")
            << QStringList{"borrar 0", "clic 3"} << false;
    }
    void reglaDeBorrar() {
        QFETCH(QStringList, pasos);
        QFETCH(bool, f10);
        for (const QString& paso : pasos) {
            // For the step "clic 6", accion is "clic" and valor is 6. Any word other than clic or
            // tecla is treated as borrar.
            const QString accion = paso.section(u' ', 0, 0);
            const int valor = paso.section(u' ', 1, 1).toInt();
            // Each click or key step must raise exactly one command, so a step on a disabled
            // command fails here.
            if (accion == QLatin1String("clic"))
                QCOMPARE(Clic(valor).size(), 1);
            else if (accion == QLatin1String("tecla"))
                QCOMPARE(Pulsar(valor).size(), 1);
            else
                barra->setBorrarEnabled(valor != 0);
        }
        // This checks the standard Borrar state through F10, the path that the Nuevo rule
        // silences.
        QCOMPARE(Pulsar(121), f10 ? QStringList{"BORRAR"} : QStringList{});
        // The drawn Borrar button follows the property only.
        QCOMPARE(barra->BotonDibujado(UtilVq::Borrar)->isEnabled(), barra->BorrarEnabled());
        // The drawn Borrar is clicked only when the property allows it, because a disabled button
        // raises nothing.
        if (barra->BorrarEnabled()) QCOMPARE(Clic(UtilVq::Borrar), QStringList{"BORRAR"});
    }

    // An added button's command is its caption trimmed and uppercased, with "\r\n" kept. Its
    // tooltip, when empty or null, is the caption with each "\r\n" replaced by a space. A lone
    // "\n" is kept in both.
    void botonAgregado_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("tooltipEsperado");
        QTest::addColumn<QString>("clave");
        QTest::newRow("salto de linea sin tooltip")
            << "Exportar\r\nExcel" << QString() << "Exportar Excel"
            << "EXPORTAR\r\nEXCEL";
        QTest::newRow("tooltip vacio") << "Copiar"
                                       << ""
                                       << "Copiar"
                                       << "COPIAR";
        QTest::newRow("tooltip con salto de linea") << " Copiar "
                                                    << "[F8]\r\nCopiar"
                                                    << "[F8] Copiar"
                                                    << "COPIAR";
        QTest::newRow("dos saltos") << "a\r\nb\r\nc" << QString() << "a b c"
                                    << "A\r\nB\r\nC";
        QTest::newRow("salto sin retorno se conserva") << "Ver\ntodo" << QString() << "Ver\ntodo"
                                                       << "VER\nTODO";
        QTest::newRow("mayusculas con enie") << "  Señal "
                                             << "Señal"
                                             << "Señal"
                                             << "SEÑAL";
        QTest::newRow("ampersand") << "A & B" << QString() << "A & B"
                                   << "A & B";
    }
    void botonAgregado() {
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QFETCH(QString, tooltipEsperado);
        QFETCH(QString, clave);
        // AddButton returns 0 when it accepts the button. The new button takes index 8, after the
        // eight standard ones.
        QCOMPARE(barra->AddButton("8", caption, 3, tooltip), 0);
        QCOMPARE(barra->TotalButton(), 9);
        QCOMPARE(barra->IdBoton(8), QString("8"));
        QCOMPARE(barra->CaptionBoton(8), caption);
        QCOMPARE(barra->ToolTipBoton(8), tooltipEsperado);
        QCOMPARE(barra->PictureBoton(8), 3);
        // An added button is not drawn until Refresh runs.
        QVERIFY(!barra->BotonDibujado(8));
        barra->Refresh();
        QToolButton* boton = barra->BotonDibujado(8);
        QVERIFY(boton);
        QCOMPARE(boton->toolTip(), tooltipEsperado);
        QCOMPARE(barra->ImagenMostrada(8), 3);
        QCOMPARE(Clic(8), QStringList{clave});
        // The new button lies to the right of the last standard one.
        QVERIFY(boton->geometry().left() >= barra->BotonDibujado(7)->geometry().right());
    }

    // Fills every free slot up to MaximoBotones. Index 90 is the last slot filled, so the next add
    // is the 92nd.
    void limiteDeBotones() {
        for (int i = barra->TotalButton(); i < UtilVq::MaximoBotones; ++i)
            QCOMPARE(barra->AddButton(QString::number(i), "B", 0, QString()), 0);
        QCOMPARE(barra->TotalButton(), UtilVq::MaximoBotones);
        try {
            barra->AddButton("91", "Uno mas", 0, QString());
            QFAIL("the 92nd button was accepted");
        } catch (const ExcepcionVq& e) {
            // The refused add throws ExcepcionVq carrying error number 9.
            QCOMPARE(e.error.numero, 9L);
        }
        // The refused add leaves both the count and the last caption unchanged.
        QCOMPARE(barra->TotalButton(), UtilVq::MaximoBotones);
        QCOMPARE(barra->CaptionBoton(90), QString("B"));
    }

    // RemoveButton keeps the first drawn button; Refresh draws all again with the current states.
    void quitarYRedibujar() {
        // Grabar is disabled first so the test can show that Refresh redraws it disabled.
        barra->setGrabarEnabled(false);
        // RemoveButton takes away the drawn buttons after the first and keeps all eight
        // definitions, as TotalButton shows.
        QCOMPARE(barra->RemoveButton(), 0);
        QVERIFY(barra->BotonDibujado(0));
        QVERIFY(!barra->BotonDibujado(1));
        QCOMPARE(barra->TotalButton(), 8);
        barra->Refresh();
        for (int i = 0; i < 8; ++i)
            QVERIFY(barra->BotonDibujado(i));
        QVERIFY(!barra->BotonDibujado(UtilVq::Grabar)->isEnabled());
        // 15 is Grabar's disabled picture in TablaDeComandos.
        QCOMPARE(barra->ImagenMostrada(UtilVq::Grabar), 15);
        QCOMPARE(Clic(UtilVq::Grabar), QStringList{});
        QCOMPARE(Clic(UtilVq::Cerrar), QStringList{"CERRAR"});
    }

    // The container's saved layout: missing values take their defaults, present ones are applied,
    // and writing gives every stored property under its own name.
    void propiedadesGuardadas_data() {
        // bolsa is the saved layout that is read in. escrito is every property expected back from
        // EscribirPropiedades, Font aside.
        QTest::addColumn<QVariantMap>("bolsa");
        QTest::addColumn<QVariantMap>("escrito");
        // The values a property takes when the layout does not hold it.
        QVariantMap defecto{
            {"NuevoEnabled", true},    {"BorrarEnabled", true},   {"ReporteEnabled", true},
            {"ConsultaEnabled", true}, {"PlanillaEnabled", true}, {"CancelarEnabled", true},
            {"GrabarEnabled", true},   {"CerrarEnabled", true},   {"BackColor", 0u},
            {"ForeColor", 0u},         {"Enabled", false},        {"BackStyle", 0},
            {"BorderStyle", 0}};
        QTest::newRow("vacia") << QVariantMap() << defecto;
        QVariantMap cambiado{{"GrabarEnabled", false},   {"CancelarEnabled", false},
                             {"BackColor", 0x00FF8040u}, {"ForeColor", 0x00102030u},
                             {"Enabled", true},          {"BackStyle", 1},
                             {"BorderStyle", 1}};
        // For the "cambiada" row, the expected output is the defaults with the changed values laid
        // over them.
        QVariantMap escrito = defecto;
        for (auto it = cambiado.cbegin(); it != cambiado.cend(); ++it)
            escrito.insert(it.key(), it.value());
        QTest::newRow("cambiada") << cambiado << escrito;
    }
    void propiedadesGuardadas() {
        QFETCH(QVariantMap, bolsa);
        QFETCH(QVariantMap, escrito);
        // With no Font in the layout, the bar takes the window's font, so the Font written back
        // must equal this one.
        QFont fuenteVentana(QStringLiteral("DejaVu Serif"), 13);
        ventana->setFont(fuenteVentana);
        // Start from a bar whose values all differ from the defaults.
        for (int c = 0; c < UtilVq::CantidadComandos; ++c)
            barra->HabilitarComando(UtilVq::Comando(c), false);
        // BorderStyle 3 and a 7-point font are also set away from their defaults, so
        // LeerPropiedades has to replace them.
        barra->setBackColor(7);
        barra->setEnabledGuardado(true);
        barra->setBorderStyle(3);
        barra->setFontGuardada(QFont(QStringLiteral("DejaVu Sans Mono"), 7));

        barra->LeerPropiedades(bolsa);
        QVariantMap obtenido = barra->EscribirPropiedades();
        // take removes Font from the map, so the key comparison that follows covers only the other
        // properties.
        QCOMPARE(qvariant_cast<QFont>(obtenido.take("Font")), fuenteVentana);
        QCOMPARE(obtenido.keys(), escrito.keys());
        for (auto it = escrito.cbegin(); it != escrito.cend(); ++it)
            QVERIFY2(obtenido.value(it.key()).toString() == it.value().toString(),
                     qPrintable(it.key()));
        // The read states drive the buttons and the keys.
        QCOMPARE(barra->BotonDibujado(UtilVq::Grabar)->isEnabled(),
                 escrito.value("GrabarEnabled").toBool());
        QCOMPARE(Pulsar(113).size(), escrito.value("GrabarEnabled").toBool() ? 1 : 0);
        // CerrarEnabled is true in both rows, so Escape gives CANCELAR when Cancelar is enabled
        // and CERRAR otherwise.
        QCOMPARE(Pulsar(27),
                 QStringList{escrito.value("CancelarEnabled").toBool() ? "CANCELAR" : "CERRAR"});

        // A font kept in the layout wins over the container's.
        QFont guardada(QStringLiteral("DejaVu Sans"), 9);
        bolsa.insert("Font", guardada);
        barra->LeerPropiedades(bolsa);
        QCOMPARE(barra->Font(), guardada);
    }

    // The standard toolbar instead of the drawn buttons: clicking one of its buttons gives its
    // tag, and the keys keep working in every style.
    void estiloClasico() {
        QSignalSpy cambios(barra, &UtilVq::PropiedadCambiada);
        // Style 1 shows the standard toolbar, hides the drawn buttons and reports the change under
        // the name "Clasica".
        barra->setClasica(1);
        QCOMPARE(Claves(cambios), QStringList{"Clasica"});
        QVERIFY(barra->TbarABM()->isVisible());
        QVERIFY(!barra->BotonDibujado(0)->isVisible());
        QSignalSpy espia(barra, &UtilVq::BotonClick);
        auto* botonNuevo =
            qobject_cast<QToolButton*>(barra->TbarABM()->widgetForAction(barra->BotonClasico(1)));
        QVERIFY(botonNuevo);
        QCOMPARE(botonNuevo->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(botonNuevo, Qt::LeftButton);
        QCOMPARE(Claves(espia), QStringList{"NUEVO"});
        // The same rule as a drawn "Nuevo": F10 is quiet now.
        QCOMPARE(Pulsar(121), QStringList{});
        // Action 7 is Grabar. Triggering it brings F10 back, as a drawn Grabar click does in
        // reglaDeBorrar.
        barra->BotonClasico(7)->trigger();
        QCOMPARE(Pulsar(121), QStringList{"BORRAR"});

        // Style 2 removes the drawn buttons entirely, yet the keys still work and still follow the
        // enabled states.
        barra->setClasica(2);
        QVERIFY(!barra->BotonDibujado(0));
        QCOMPARE(Pulsar(113), QStringList{"GRABAR"});
        barra->setGrabarEnabled(false);
        QCOMPARE(Pulsar(113), QStringList{});

        // Going back to style 0 redraws the buttons with the current states, so Grabar comes back
        // disabled.
        barra->setClasica(0);
        QVERIFY(!barra->TbarABM()->isVisible());
        QVERIFY(barra->BotonDibujado(7) && barra->BotonDibujado(7)->isVisible());
        QVERIFY(!barra->BotonDibujado(UtilVq::Grabar)->isEnabled());
        QCOMPARE(Clic(UtilVq::Cerrar), QStringList{"CERRAR"});
    }

    void styleBar_data() {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<bool>("plano");
        QTest::newRow("relieve") << 0 << false;
        QTest::newRow("plano") << 1 << true;
    }
    void styleBar() {
        QFETCH(int, estilo);
        QFETCH(bool, plano);
        // Setting the opposite style first (1 - estilo swaps 0 and 1) makes the second call a real
        // change.
        barra->setStyleBar(1 - estilo);
        barra->setStyleBar(estilo);
        QCOMPARE(barra->StyleBar(), estilo);
        // The eight command actions; 8 is skipped because it is the separator.
        for (int clasico : {1, 2, 3, 4, 5, 6, 7, 9}) {
            auto* boton = qobject_cast<QToolButton*>(
                barra->TbarABM()->widgetForAction(barra->BotonClasico(clasico)));
            QVERIFY(boton);
            QCOMPARE(boton->autoRaise(), plano);
        }
    }

    void tema_data() {
        QTest::addColumn<int>("valor");
        QTest::addColumn<int>("guardado");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("2") << 2 << 2;
        // Values outside 0 to 2 are stored as 0.
        QTest::newRow("5 fuera de rango") << 5 << 0;
        QTest::newRow("negativo") << -1 << 0;
    }
    void tema() {
        QFETCH(int, valor);
        QFETCH(int, guardado);
        // A new bar starts with theme 1.
        QCOMPARE(barra->Theme(), 1);
        barra->setTheme(valor);
        QCOMPARE(barra->Theme(), guardado);
    }

    // Clicking the bar leaves the keyboard focus in the container's field.
    void noQuitaElFoco() {
        // The window must be active before the line edit can take the focus.
        QApplication::setActiveWindow(ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(ventana.get()));
        campo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), campo);
        for (int i = 0; i < UtilVq::CantidadComandos; ++i) {
            QCOMPARE(Clic(i).size(), 1);
            QCOMPARE(QApplication::focusWidget(), campo);
        }
    }

    // Return and keypad Enter both give 13. Letters and digits give their ASCII codes (Z is 90, 7
    // is 55). Keys with no mapping give 0.
    void codigosDeTecla_data() {
        QTest::addColumn<int>("teclaQt");
        QTest::addColumn<int>("codigo");
        QTest::newRow("F1") << int(Qt::Key_F1) << 112;
        QTest::newRow("F2") << int(Qt::Key_F2) << 113;
        QTest::newRow("F10") << int(Qt::Key_F10) << 121;
        QTest::newRow("F12") << int(Qt::Key_F12) << 123;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 27;
        QTest::newRow("Return") << int(Qt::Key_Return) << 13;
        QTest::newRow("Enter del teclado numerico") << int(Qt::Key_Enter) << 13;
        QTest::newRow("Insert") << int(Qt::Key_Insert) << 45;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 46;
        QTest::newRow("Arriba") << int(Qt::Key_Up) << 38;
        QTest::newRow("Z") << int(Qt::Key_Z) << 90;
        QTest::newRow("7") << int(Qt::Key_7) << 55;
        QTest::newRow("otra") << int(Qt::Key_VolumeUp) << 0;
    }
    void codigosDeTecla() {
        QFETCH(int, teclaQt);
        QFETCH(int, codigo);
        QCOMPARE(CodigoDeTeclaQt(teclaQt), codigo);
    }

    void mascaraDeModificadores() {
        QCOMPARE(MascaraDeModificadores(Qt::NoModifier), 0);
        QCOMPARE(MascaraDeModificadores(Qt::ShiftModifier), 1);
        // Shift adds 1, Ctrl adds 2 and Alt adds 4, so Ctrl+Alt is 6 and all three are 7.
        QCOMPARE(MascaraDeModificadores(Qt::ControlModifier | Qt::AltModifier), 6);
        QCOMPARE(MascaraDeModificadores(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier),
                 7);
    }

    // The bar at the editor's width: every button with its icon and whole caption inside the
    // bar, in order. Saves pictures of the bar with all commands enabled and in the state of an
    // empty list (Nuevo, Grabar and Reporte disabled) to the temporary folder.
    void captura_data() {
        QTest::addColumn<bool>("listaVacia");
        QTest::addColumn<QString>("archivo");
        QTest::newRow("todo habilitado") << false << "utilvq.png";
        QTest::newRow("lista vacia") << true << "utilvq_deshabilitado.png";
    }
    void captura() {
        QFETCH(bool, listaVacia);
        QFETCH(QString, archivo);
        if (listaVacia) {
            barra->setNuevoEnabled(false);
            barra->setGrabarEnabled(false);
            barra->setReporteEnabled(false);
        }
        QVERIFY(barra->height() >= barra->sizeHint().height());
        int derechaAnterior = -1;
        for (int i = 0; i < barra->TotalButton(); ++i) {
            QToolButton* boton = barra->BotonDibujado(i);
            QVERIFY(boton);
            const QRect g = boton->geometry();
            QVERIFY2(barra->rect().contains(g), qPrintable(barra->CaptionBoton(i)));
            // Left edges must rise strictly, so no button overlaps the one before it.
            QVERIFY(g.left() > derechaAnterior);
            derechaAnterior = g.right();
            QVERIFY(g.width() >= boton->sizeHint().width());
            QVERIFY(g.height() >= boton->sizeHint().height());
            const QFontMetrics medidas(boton->font());
            // The whole caption must fit inside the button's width.
            QVERIFY2(medidas.horizontalAdvance(barra->CaptionBoton(i)) < g.width(),
                     qPrintable(barra->CaptionBoton(i)));
            // The button must be taller than its icon and one line of text together.
            QVERIFY(g.height() > boton->iconSize().height() + medidas.height());
        }
        const QPixmap imagen = barra->grab();
        QCOMPARE(imagen.size(), barra->size());
        // The picture is written to the temporary folder, and the test fails if the save fails.
        QVERIFY(imagen.save(QDir::temp().filePath(archivo)));
    }
};

// Creates the application and runs every private slot, each data-driven test once per row.
QTEST_MAIN(PruebaUtilVq)
#include "test_utilvq.moc"

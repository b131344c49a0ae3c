// The pictures of the user's guide (docs/guia/imagenes) and of the README (docs/, with
// VQ_CAPTURAS_DOCS naming the folder): the program's real windows on the demo
// database, each opened as a person opens it, grabbed and checked by its title. With the
// environment variable VQ_CAPTURAS_GUIA naming a folder the pictures are written there
// (scripts/capturas-guia.sh); otherwise into a temporary folder, so that a window the guide shows
// that no longer opens fails the tests, and so does a picture of the guide this program does not
// make.
//
// A new picture is one row of kCapturas: its file name, the title of the window it shows and
// what a person does to open it.
#include "Modal.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "programa/ProgramaTarifas.h"
#include "startup/FrmAcceso.h"
#include "startup/PreparacionAplicacion.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/VentanaCotizar.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// The real dialogs of the program, except the file dialog: the guide's import reads a sheet
// prepared for it.
class OperadorGuia : public OperadorQt {
public:
    QString archivo;
    std::optional<QString> ElegirArchivo(const QString&, const QString&) override {
        return archivo;
    }
};

// The program as the process puts it together, on the application folder `carpeta`.
struct Programa {
    explicit Programa(const QString& carpeta) {
        qputenv("VQ_CARPETA_APLICACION", carpeta.toLocal8Bit());
        CrearArchivosPorDefecto(entorno.CarpetaAplicacion());
        programa = std::make_unique<ProgramaTarifas>(operador, entorno);
    }
    ~Programa() {
        programa.reset();
        qunsetenv("VQ_CARPETA_APLICACION");
    }

    OperadorGuia operador;
    EntornoSistema entorno;
    std::unique_ptr<ProgramaTarifas> programa;
};

// What the rows of kCapturas act on.
struct Guia {
    Programa& p;
    FrmTarifas& v() { return p.programa->ventana; }
    // Keys to whatever has the focus in the editor, as a person types them.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { Tecla(&v(), k, m); }
    void celda(int fila, int columna, const QString& texto) {
        QApplication::setActiveWindow(&v());
        (void)QTest::qWaitForWindowActive(&v());
        v().MSFlexGrid1->SetCelda(fila, columna);
        v().MSFlexGrid1->setFocus();
        Teclear(&v(), texto);
        tecla(Qt::Key_Return);
    }
};

struct Captura {
    const char* nombre; // file name without ".png"
    const char* titulo; // title of the window the picture shows
    // Opens the window: nothing for the editor itself, else what makes a modal window appear.
    std::function<void(Guia&)> abrir;
    // Done in the modal window before the picture (optional).
    std::function<void(QWidget*)> preparar = {};
    // Closes the modal window after the picture (default: Escape, as a person leaves it).
    std::function<void(QWidget*)> cerrar = {};
    // Modal windows that come before the one of the picture, each answered with Enter (an input
    // box left as it is proposed) or with `enPrevia`.
    int previas = 0;
    // Modal windows that follow it (a notice, the window it was opened from), each left with
    // Escape.
    int posteriores = 0;
    std::function<void(QWidget*)> enPrevia = {};
    // A picture of the README (docs/, VQ_CAPTURAS_DOCS) rather than of the guide.
    bool delReadme = false;
};

// Clicks the button captioned `texto` of window `w` once the event loop runs again (a button
// that opens a modal window would otherwise open it inside the watch that clicks it).
void PulsarLuego(QWidget* w, const QString& texto) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text().remove(u'&') == texto) {
            QTimer::singleShot(0, b, &QPushButton::click);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no hay un botón ") + texto));
}

// In the order of the guide; each row starts from the editor as the row before left it.
const Captura kCapturas[] = {
    {"acceso", "Control de Acceso",
     [](Guia& g) {
         FrmAcceso dialogo(g.p.programa->ctx);
         DatosAcceso datos;
         dialogo.Mostrar(datos);
     }},
    {"editor-nueva", "Carga de Tarifas", nullptr},
    {"consulta", "Consulta...",
     [](Guia& g) {
         g.v().txtFields[0]->setFocus();
         g.tecla(Qt::Key_F5);
     },
     [](QWidget* w) { Teclear(w, QStringLiteral("ENCOMIENDAS P")); },
     [](QWidget* w) {
         Tecla(w, Qt::Key_Down);
         Tecla(w, Qt::Key_Return);
     }},
    {"editor-lista", "Carga de Tarifas", nullptr},
    {"porcentaje", "Complete el Porcentaje", [](Guia& g) { g.v().CmdPorcenajeValor->click(); },
     [](QWidget* w) { Teclear(w, QStringLiteral("10")); },
     [](QWidget* w) { Tecla(w, Qt::Key_Return); }, 1, 1},
    {"cotizar", "Cotizar", [](Guia& g) { g.tecla(Qt::Key_K, Qt::ControlModifier); },
     [](QWidget* w) {
         auto* v = qobject_cast<VentanaCotizar*>(w);
         if (!v) return; // another window: its title fails the row
         v->cboDestino->setCurrentIndex(2);
         v->txtCantidad->setText(QStringLiteral("40"));
         v->CmdCalcular->click();
     }},
    {"grafico", "Gráfico de precios", [](Guia& g) { g.tecla(Qt::Key_G, Qt::ControlModifier); }},
    {"comparar", "Comparar listas", [](Guia& g) { g.v().CmdComparar->click(); }, nullptr, nullptr,
     1},
    {"comparar-grafico", "Comparar listas", [](Guia& g) { g.v().CmdComparar->click(); },
     [](QWidget* w) { Tecla(w, Qt::Key_G, Qt::AltModifier); }, nullptr, 1},
    {"planilla", "Planilla de Datos", [](Guia& g) { g.tecla(Qt::Key_F6); },
     [](QWidget* w) { w->resize(1200, 480); }},
    {"columnas", "Seleccionar Columnas", [](Guia& g) { g.tecla(Qt::Key_F6); }, nullptr, nullptr, 1,
     1, [](QWidget* w) { PulsarLuego(w, QStringLiteral("Columnas")); }},
    {"reporte", "Vista previa: Listas de Tarifas", [](Guia& g) { g.tecla(Qt::Key_F4); }},
    {"importar", "Importar bandas", [](Guia& g) { g.v().CmdImportar->click(); }},
    {"validacion", "Atención",
     [](Guia& g) {
         g.celda(2, 0, QStringLiteral("5"));
         g.tecla(Qt::Key_F2);
     }},
    // List 1 saved twice and scheduled once (the moment proposed, tomorrow, and its notice are
    // the two windows before), then its history.
    {"historial", "Historial de la lista 1",
     [](Guia& g) {
         g.v().Inicializa();
         for (const char* importe : {"1375", "1450", "1600"}) {
             g.v().txtFields[0]->setText(QStringLiteral("1"));
             g.v().CampoValida(g.v().txtFields[0]);
             g.celda(1, 2, QString::fromLatin1(importe));
             if (QByteArray(importe) == "1600")
                 g.v().Programar();
             else
                 g.tecla(Qt::Key_F2);
         }
         g.v().txtFields[0]->setText(QStringLiteral("1"));
         g.v().CampoValida(g.v().txtFields[0]);
         g.tecla(Qt::Key_H, Qt::ControlModifier);
     },
     [](QWidget* w) { w->resize(1180, 300); }, nullptr, 2, 0, nullptr, true},
};

// The picture without transparency, at the strongest compression.
bool GuardarCaptura(const QImage& imagen, const QString& ruta) {
    QSaveFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) &&
           imagen.convertToFormat(QImage::Format_RGB888).save(&archivo, "PNG", 0) &&
           archivo.commit();
}

} // namespace

class PruebaCapturasGuia : public QObject {
    Q_OBJECT

    QTemporaryDir aplicacion_;
    QTemporaryDir temporal_;
    QString destino_;
    QString docs_;
    std::unique_ptr<Programa> programa_;
    QStringList hechas_;

private slots:
    void initTestCase() {
        PrepararAplicacion(*QCoreApplication::instance());
        destino_ = qEnvironmentVariable("VQ_CAPTURAS_GUIA");
        if (destino_.isEmpty()) destino_ = temporal_.path();
        QVERIFY(QDir().mkpath(destino_));
        docs_ = qEnvironmentVariable("VQ_CAPTURAS_DOCS");
        if (docs_.isEmpty()) docs_ = temporal_.filePath(QStringLiteral("docs"));
        QVERIFY(QDir().mkpath(docs_));
        const QString carpeta = aplicacion_.path();
        QProcess demo;
        demo.start(QStringLiteral(VQ_PROGRAMA_DEMO), {carpeta});
        QVERIFY(demo.waitForFinished(60000));
        QVERIFY2(demo.exitCode() == 0, demo.readAllStandardError().constData());
        // A registered connection for the connection dialog.
        QFile bases(QDir(carpeta).filePath(QStringLiteral("BASES.TXT")));
        QVERIFY(bases.open(QIODevice::WriteOnly));
        bases.write("Demostración,tarifas,ADMIN,,sqlite/local\r\n");
        bases.close();
        // A sheet with a mistake, for the import's report.
        const QString hoja = QDir(carpeta).filePath(QStringLiteral("bandas.csv"));
        QFile csv(hoja);
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("Cant. Hasta;A o V;   1;   2;   3\r\n"
                  "5;A;1200;1350;1500\r\n"
                  "10;A;1800;diez;2100\r\n"
                  "20;V;95;105;110\r\n");
        csv.close();

        programa_ = std::make_unique<Programa>(carpeta);
        programa_->operador.archivo = hoja;
        FrmTarifas& v = programa_->programa->ventana;
        QVERIFY(v.Cargar(QStringLiteral(" ; @server=sqlite/local; @dbname=tarifas; "
                                        "@usuario=ADMIN; @Password=; @UsuarioLogeado = ADMIN; "
                                        "@Caja=1;")));
        v.resize(1280, 800);
        v.show();
        QApplication::setActiveWindow(&v);
        QVERIFY(QTest::qWaitForWindowActive(&v));
    }

    void capturar_data() {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < int(std::size(kCapturas)); ++i)
            QTest::newRow(kCapturas[i].nombre) << i;
    }
    void capturar() {
        QFETCH(int, indice);
        const Captura& c = kCapturas[indice];
        Guia g{*programa_};
        const QString ruta = QDir(c.delReadme ? docs_ : destino_)
                                 .filePath(QString::fromLatin1(c.nombre) + ".png");
        QString titulo;
        QImage imagen;
        QStringList otras;
        if (!c.abrir) {
            QTest::qWait(50);
            titulo = g.v().windowTitle();
            imagen = g.v().grab().toImage();
        } else {
            // The first modal window is the picture; any other one is closed and fails the row
            // (the guide shows a plain way through).
            bool abierta = false;
            int previas = c.previas;
            int posteriores = c.posteriores;
            QPointer<QWidget> ultima;
            QTimer reloj;
            connect(&reloj, &QTimer::timeout, this, [&] {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) return;
                if (w == ultima) return; // already dealt with, not closed yet
                ultima = w;
                if (previas > 0) {
                    --previas;
                    QApplication::setActiveWindow(w);
                    (void)QTest::qWaitForWindowActive(w);
                    if (c.enPrevia)
                        c.enPrevia(w);
                    else
                        Tecla(w, Qt::Key_Return);
                    return;
                }
                if (abierta && posteriores > 0) {
                    --posteriores;
                    QApplication::setActiveWindow(w);
                    (void)QTest::qWaitForWindowActive(w);
                    Tecla(w, Qt::Key_Escape);
                    return;
                }
                if (abierta) {
                    const auto* caja = qobject_cast<QMessageBox*>(w);
                    otras << w->windowTitle() + QStringLiteral(": ") + (caja ? caja->text() : "");
                    w->close();
                    return;
                }
                abierta = true;
                QApplication::setActiveWindow(w);
                (void)QTest::qWaitForWindowActive(w);
                if (c.preparar) c.preparar(w);
                QTest::qWait(50);
                titulo = w->windowTitle();
                imagen = w->grab().toImage();
                if (c.cerrar)
                    c.cerrar(w);
                else
                    Tecla(w, Qt::Key_Escape);
                if (w->isVisible()) w->close();
            });
            reloj.start(20);
            c.abrir(g);
            reloj.stop();
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            // A row that changes the editor (a list opened) leaves no window: its picture is
            // the editor's.
            if (!abierta) {
                QTest::qWait(50);
                titulo = g.v().windowTitle();
                imagen = g.v().grab().toImage();
            }
        }
        QVERIFY(!imagen.isNull());
        QVERIFY(GuardarCaptura(imagen, ruta));
        QCOMPARE(titulo.trimmed(), QString::fromUtf8(c.titulo));
        QVERIFY2(otras.isEmpty(), qPrintable(otras.join(QLatin1Char('|'))));
        if (!c.delReadme) hechas_ << QString::fromLatin1(c.nombre) + ".png";
    }

    // Every picture in the guide's folder is one this program makes, and the other way round.
    void imagenesDeLaGuia() {
        const QDir imagenes(QStringLiteral(VQ_RAIZ_FUENTES "/docs/guia/imagenes"));
        QStringList guardadas = imagenes.entryList({QStringLiteral("*.png")}, QDir::Files);
        QStringList hechas = hechas_;
        guardadas.sort();
        hechas.sort();
        QCOMPARE(guardadas, hechas);
    }

    void cleanupTestCase() { programa_.reset(); }
};

QTEST_MAIN(PruebaCapturasGuia)
#include "test_capturas_guia.moc"

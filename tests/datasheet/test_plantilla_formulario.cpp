// VQ_PRUEBA_AMBOS_MOTORES
// The form-template store of TA_CONFIG_FORM: a window's values written and read back by kind of
// control (text, check box of an array, option, combo, list view widths, data-sheet grid), one
// control alone, shared templates against one user's rows, and the window's own position.
#include "ApoyoPlanilla.h"
#include "datasheet/PlantillaFormulario.h"
#include "platform/Controles.h"
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// Builds a window named FrmPrueba holding one control of each kind the template store reads and
// writes. The object names and the data field NOMBRE become parts of each stored row's key.
struct Formulario {
    explicit Formulario(Contexto& ctx) {
        ventana.setObjectName(QStringLiteral("FrmPrueba"));
        auto* v = new QVBoxLayout(&ventana);
        nombre = new QLineEdit(&ventana);
        nombre->setObjectName(QStringLiteral("txtNombre"));
        AsignarCampoDeDatos(nombre, QStringLiteral("NOMBRE"));
        for (int i = 0; i < 2; ++i) {
            // Both boxes share the name chkOpcion as a control array. AsignarIndice tells them
            // apart, and index 1 is stored with DATAFIELD "1".
            opciones[i] = new QCheckBox(&ventana);
            opciones[i]->setObjectName(QStringLiteral("chkOpcion"));
            AsignarIndice(opciones[i], i);
        }
        a = new QRadioButton(QStringLiteral("A"), &ventana);
        a->setObjectName(QStringLiteral("optA"));
        b = new QRadioButton(QStringLiteral("B"), &ventana);
        b->setObjectName(QStringLiteral("optB"));
        lista = new QComboBox(&ventana);
        lista->setObjectName(QStringLiteral("cboLista"));
        lista->addItems({"uno", "dos", "tres"});
        vista = new QTreeWidget(&ventana);
        vista->setObjectName(QStringLiteral("lvwLista"));
        vista->setColumnCount(3);
        // The grid is a child of ventana like every other control, so destroying ventana deletes
        // them all.
        grilla = new VqDbGridUDB(ctx, &ventana);
        grilla->setObjectName(QStringLiteral("grdDatos"));
        for (QWidget* w : std::initializer_list<QWidget*>{nombre, opciones[0], opciones[1], a, b,
                                                          lista, vista, grilla})
            v->addWidget(w);
    }
    // Members are built before the constructor body runs, so the controls created there can take
    // this window as their parent.
    QWidget ventana;
    QLineEdit* nombre;
    QCheckBox* opciones[2];
    QRadioButton* a;
    QRadioButton* b;
    QComboBox* lista;
    QTreeWidget* vista;
    VqDbGridUDB* grilla;

    // Every value differs from the defaults and from vaciar. The apostrophe in O'Brien must
    // survive being written to and read from TA_CONFIG_FORM.
    void llenar() {
        nombre->setText(QStringLiteral("O'Brien"));
        opciones[1]->setChecked(true);
        b->setChecked(true);
        lista->setCurrentIndex(2);
        vista->setColumnWidth(0, 40);
        vista->setColumnWidth(1, 80);
        vista->setColumnWidth(2, 120);
        grilla->SetPageSize(25);
        grilla->SetCamposSel(QStringLiteral("[A], ID"));
    }
    // Sets each control to a value other than the one llenar gave, so a restored value can only
    // come from the store.
    void vaciar() {
        nombre->clear();
        opciones[1]->setChecked(false);
        a->setChecked(true);
        lista->setCurrentIndex(0);
        for (int c = 0; c < 3; ++c)
            vista->setColumnWidth(c, 10);
        grilla->SetPageSize(5);
        grilla->SetCamposSel(QString());
    }
};

} // namespace

class PruebaPlantillaFormulario : public QObject {
    Q_OBJECT

private slots:
    // Writes the whole window under the key "@FrmPrueba@", clears it, and reads it back through
    // the shared template named FrmPrueba. The stored FORMULARIO is the window's name followed by
    // that key.
    void idaYVuelta() {
        Planilla p;
        ABRIR_PLANILLA(p);
        Contexto& ctx = p.sesion->ctx;
        Formulario f(ctx);
        f.llenar();
        GrabarDisenoFormulario(ctx, &f.ventana, QStringLiteral("@FrmPrueba@"));
        f.vaciar();
        AplicarPlantilla(ctx, QStringLiteral("FrmPrueba"), &f.ventana);
        QCOMPARE(f.nombre->text(), QStringLiteral("O'Brien"));
        QVERIFY(f.opciones[1]->isChecked());
        QVERIFY(!f.opciones[0]->isChecked());
        QVERIFY(f.b->isChecked());
        QCOMPARE(f.lista->currentIndex(), 2);
        QCOMPARE(f.vista->columnWidth(0), 40);
        QCOMPARE(f.vista->columnWidth(1), 80);
        // The last width read hides its column.
        QVERIFY(f.vista->isColumnHidden(2));
        QCOMPARE(f.grilla->PageSize(), 25);
        QCOMPARE(f.grilla->CamposSel(), QStringLiteral("[A], ID"));
        // The rows are shared (USUARIO "") and keyed by window, kind, name, field and property.
        QCOMPARE(
            p.contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO = "
                                    "'FrmPrueba@FrmPrueba@' AND USUARIO = '' AND TIPOOBJETO = "
                                    "'TextBox' AND NOMBRE = 'txtNombre' AND DATAFIELD = 'NOMBRE' "
                                    "AND PROPIEDAD = 'Text'")),
            1);
        // Only the ticked box is stored, with its index as DATAFIELD.
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE TIPOOBJETO = "
                                         "'CheckBox' AND DATAFIELD = '1'")),
                 1);

        // One control alone.
        f.vaciar();
        // The control name is given in capitals yet matches txtNombre. Only that control is read,
        // so the combo and the grid keep what vaciar set.
        LeerDisenoFormulario(ctx, &f.ventana, QStringLiteral("@FrmPrueba@"),
                             QStringLiteral("TXTNOMBRE"));
        QCOMPARE(f.nombre->text(), QStringLiteral("O'Brien"));
        QCOMPARE(f.lista->currentIndex(), 0);
        QCOMPARE(f.grilla->PageSize(), 5);
    }

    // Without "@" in the key the rows are the logged-in user's, and the window's position and
    // size come back too.
    void delUsuarioYVentana() {
        Planilla p;
        ABRIR_PLANILLA(p);
        Contexto& ctx = p.sesion->ctx;
        Formulario f(ctx);
        // Set before saving because the window's own position and size are stored with the
        // controls.
        f.ventana.setGeometry(30, 40, 500, 400);
        f.llenar();
        GrabarDisenoFormulario(ctx, &f.ventana, QString());
        // The width 500 is stored as "7500", fifteen times its pixel value, under the logged-in
        // user's name.
        QCOMPARE(p.contar(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE USUARIO = '") +
                          ctx.sesion.gUsuarioLogeado +
                          QStringLiteral("' AND PROPIEDAD = 'Width' "
                                         "AND VALOR = '7500'")),
                 1);
        f.vaciar();
        f.ventana.setGeometry(0, 0, 300, 200);
        // A shared template does not read one user's rows.
        AplicarPlantilla(ctx, QStringLiteral("FrmPrueba"), &f.ventana);
        QVERIFY(f.nombre->text().isEmpty());
        // An empty key and an empty control name read the user's rows for every control and for
        // the window itself.
        LeerDisenoFormulario(ctx, &f.ventana, QString(), QString());
        QCOMPARE(f.nombre->text(), QStringLiteral("O'Brien"));
        // The geometry set before saving comes back, replacing the 300 by 200 one set after
        // vaciar.
        QCOMPARE(f.ventana.geometry(), QRect(30, 40, 500, 400));
    }
};

QTEST_MAIN(PruebaPlantillaFormulario)
#include "test_plantilla_formulario.moc"

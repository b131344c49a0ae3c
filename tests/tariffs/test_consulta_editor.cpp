// VQ_PRUEBA_AMBOS_MOTORES
#include "ApoyoTarifas.h"
#include "Modal.h"
#include "lookup/ArchivoConsultas.h"
#include "lookup/ConsultaEditor.h"
#include "lookup/Lib_ClsCons3.h"
#include <QDir>

// The editor's lookup command on its two tagged boxes: the services enabled for sales and the
// posting accounts. The chosen value goes through the box's own validation as if typed.
class PruebaConsultaEditor : public QObject {
    Q_OBJECT

    struct EditorConConsultas : Editor {
        bool preparar() {
            if (!abrir()) return false;
            base.ejecutar(QStringLiteral(
                "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, HabilitarPara) VALUES "
                "(' 901', 'Zeta O''Brien', 'VT'), (' 902', 'Zeta compras', 'CP')"));
            Lib_ClsCons3& c = ConsultasDe(sesion->ctx);
            c.gUsarMascarasConsultas = true;
            c.gRutaMascaraConsultas =
                QDir(base.carpeta()).filePath(QStringLiteral("consultas.vqd"));
            CrearConsultasPorDefecto(c.gRutaMascaraConsultas);
            consultas = std::make_unique<ConsultaEditor>(sesion->ctx);
            v().AsignarConsulta(consultas.get());
            return true;
        }
        // F5 on box `indice`; in the lookup window types `texto`, goes down to the list and
        // accepts with Enter (or cancels with Escape when `aceptar` is false).
        void consultar(int indice, const QString& texto, bool aceptar = true) {
            auto espera = AlAbrirseModal([texto, aceptar](QWidget* w) {
                Teclear(w, texto);
                Tecla(w, Qt::Key_Down);
                Tecla(w, aceptar ? Qt::Key_Return : Qt::Key_Escape);
            });
            QLineEdit* caja = v().txtFields[static_cast<size_t>(indice)];
            caja->setFocus();
            QTest::keyClick(caja, Qt::Key_F5);
        }
        std::unique_ptr<ConsultaEditor> consultas;
    };

private slots:
    void servicioElegidoAbreLaLista();
    void cuentaElegidaPasaAlCampoSiguiente();
};

void PruebaConsultaEditor::servicioElegidoAbreLaLista() {
    EditorConConsultas e;
    if (!e.preparar()) {
        if (!e.base.disponible()) QSKIP(qPrintable(e.base.motivo()));
        QFAIL("no se pudo abrir la ventana");
    }
    e.consultar(0, QStringLiteral("zeta"));
    QCOMPARE(e.v().txtFields[0]->text().trimmed(), QStringLiteral("901"));
    QVERIFY(e.v().EsExistente);
    QCOMPARE(e.v().txtFields[1]->text(), QStringLiteral("Zeta O'Brien"));
}

void PruebaConsultaEditor::cuentaElegidaPasaAlCampoSiguiente() {
    EditorConConsultas e;
    if (!e.preparar()) {
        if (!e.base.disponible()) QSKIP(qPrintable(e.base.motivo()));
        QFAIL("no se pudo abrir la ventana");
    }
    e.abrirLista(QStringLiteral("901"));
    e.consultar(3, QStringLiteral("flet"));
    QCOMPARE(e.v().txtFields[3]->text(), QStringLiteral("4.1.01"));
    QVERIFY(QApplication::focusWidget() != e.v().txtFields[3]);
}

QTEST_MAIN(PruebaConsultaEditor)
#include "test_consulta_editor.moc"

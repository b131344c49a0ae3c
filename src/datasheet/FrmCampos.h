#pragma once
#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

// The column chooser "Seleccionar Columnas": one ticked entry per field, the chosen ones first in
// their saved order; the person ticks, moves entries up and down and applies. The grid sets the
// in-variables, calls Mostrar() and reads the out-variables (see CamposGrilla.h for their form).
class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* padre = nullptr);

    QString gCampos;
    QString gCamposSel;
    QString gOrdinalSel;
    QString gCamposOrden;
    // True when the window was closed without applying.
    bool Cancelar = false;

    // Fills the list from the in-variables and shows the window modally until it hides.
    void Mostrar();
    void Cargar();

    // The commands, as the buttons run them.
    void Subir();
    void Bajar();
    void Aplicar();
    void MarcarTodasYAplicar();
    void Cerrar();
    // "Aplicar Seleccón" and "Todas" on the multi-selection list (positions from 0).
    void AplicarMultiple(bool todas);

    QLabel* Label1 = nullptr;
    QListWidget* LstLista = nullptr;
    QPushButton* CmdAplica = nullptr;
    QPushButton* CmdAll = nullptr;
    QToolButton* ImgSube = nullptr;
    QToolButton* ImgSubir = nullptr;
    QToolButton* ImgBaja = nullptr;
    QToolButton* ImgBajar = nullptr;
    QToolButton* ImgCancelar = nullptr;
    QFrame* Shape1 = nullptr;
    QListWidget* LstCampos = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdAplicar = nullptr;
    QPushButton* cmdTodos = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void reject() override;

private:
    void mover(int paso);
    QString CampoClave;
};

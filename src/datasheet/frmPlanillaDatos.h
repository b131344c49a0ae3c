#pragma once
#include "platform/ServiciosEditor.h"
#include <QDialog>
#include <QString>
#include <functional>

class Contexto;
class QAction;
class VqDbGridUDB;

// The data-sheet window "Planilla de Datos": one paged grid on the statement the caller gives.
// The caller sets SQL (and PrimaryKey when it has one) and calls Mostrar(), which loads the grid
// and shows the window modally until it is closed.
class frmPlanillaDatos : public QDialog {
    Q_OBJECT
public:
    explicit frmPlanillaDatos(Contexto& contexto, QWidget* padre = nullptr);

    QString SQL;
    QString PrimaryKey;
    VqDbGridUDB* VqDbGridUDB1 = nullptr;

    // The load: shaded rows, column chooser on, page size 2000, the statement on one line, the
    // main session's connection, then the grid's own load.
    void Form_Load();
    // Form_Load, then the window modally.
    void Mostrar();
    // Puts an action of the host on the sheet's toolbar, after the export button.
    void AgregarAccion(QAction* accion);

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    Contexto& ctx_;
};

// The editor's "PLANILLA": a fresh window per opening, released when it closes.
class PlanillaVentana : public PlanillaDatos {
public:
    PlanillaVentana(Contexto& contexto, QWidget* padre) : ctx_(contexto), padre_(padre) {}
    void Mostrar(const QString& sentencia) override;
    // Called with each new window before it loads (to add an action to its toolbar, to set
    // where its exports go).
    std::function<void(frmPlanillaDatos&)> alCrear;

private:
    Contexto& ctx_;
    QWidget* padre_;
};

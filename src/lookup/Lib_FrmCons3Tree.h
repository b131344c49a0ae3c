#pragma once
#include <QDialog>
#include <QVariant>
#include <optional>

class Contexto;
class QTreeWidgetItem;

// The lookup tree window: the rows of a lookup (code, description) as a hierarchy of codes, a
// family under its parent family or an account under its heading. One search box, F5 to narrow
// the statement, single choice or tick boxes. A fresh object serves one lookup; Accept and Cancel
// only hide the window.
//
// Controls (object names): the tree "TreeV"; the search strip "picFields" with the search box
// "CmbSearch"; the button bar "Frame1" with "CmdAceptar", "CmdCancelar" and "CmdNueva". Each node
// keeps its key ("A" for the root, "A" + code for a row) as Qt::UserRole data of column 0.
class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(Contexto& ctx, QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // Set by the caller before the window is shown.
    QString SQL;           // first column the code, second the description
    QString CampoDevuelto; // "IDFAMILIA", "IDPOSICION" or "CODIGO"
    bool CheckBoxes = false;

    // Results, read after Mostrar() returns.
    QVariant ValorDevuelto;
    std::optional<QVariantList> Valores;

    // Loads the window, then shows it modally until it hides.
    void Mostrar();
    // Loads (or reloads) the tree with the builder the statement selects.
    void Cargar();
    void ArmarTreeVFamilias();
    void ArmarTreeVAutomatico();

    // The nodes in the order they were added (the root first).
    QList<QTreeWidgetItem*> Nodos() const;
    // The node with key `clave` (case ignored), or nullptr.
    QTreeWidgetItem* Nodo(const QString& clave) const;
    // The key of a node ("A" + code).
    static QString Clave(const QTreeWidgetItem* nodo);

    void reject() override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Impl;
    Impl* d;
};

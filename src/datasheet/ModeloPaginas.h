#pragma once
#include <QAbstractListModel>

// The entries of the page selector: "1", "2", ... one per page, made from the page count alone
// (no row is read and no item is stored per page).
class ModeloPaginas : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ModeloPaginas(QObject* padre = nullptr) : QAbstractListModel(padre) {}
    void Asignar(qint64 paginas);
    qint64 Paginas() const { return paginas_; }
    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;

private:
    qint64 paginas_ = 0;
};

#pragma once
#include "tariffs/HistorialListas.h"
#include <QAbstractTableModel>
#include <QDialog>
#include <functional>

class Operador;
struct VersionProgramada;

class QLabel;
class QPushButton;
class QTableView;
struct ListaBandas;

// One version of a list as "Historial…" shows it: the list as stored now, or a recorded one.
struct FilaHistorial {
    bool actual = false;     // the list as stored now
    bool programada = false; // a pending scheduled version (id is its own; desde its moment)
    qint64 id = 0;           // the record holding the version (0 for the list as stored now)
    bool existe = false;     // there was a list (header row) in this version
    QDateTime desde;         // when the change that made it was saved (invalid: before the history)
    QDateTime hasta;         // when it was replaced (invalid for the list as stored now)
    QString usuario;         // who made it, where, and how (of the change that made it)
    QString maquina;
    QString accion;
    qint64 bandas = 0;     // bands of this version
    qint64 cambiadas = -1; // bands the change that made it changed (-1: unknown)
    std::optional<double> promedio, mayor;
    QString descripcion;
};

// The versions newest first: the list as stored now (`existeAhora`, its description and number
// of bands), then each record of `versiones` (newest first, as LeerVersiones gives them). A
// version's maker and summary are those of the change that replaced the one before it.
std::vector<FilaHistorial> FilasHistorial(const std::vector<VersionHistorial>& versiones,
                                          bool existeAhora, const QString& descripcionAhora,
                                          qint64 bandasAhora);
// The pending scheduled versions (latest moment first, as LeerProgramadas gives them), marked,
// to go before the list as stored now.
std::vector<FilaHistorial> FilasProgramadas(const std::vector<VersionProgramada>& pendientes);

// The statement that reads the bands of a recorded version in the columns and order of
// SentenciaBandas.
QString SentenciaBandasVersion(qint64 id);
// The bands of a recorded version.
ListaBandas LeerBandasVersion(DB_Dll& db, qint64 id, const QString& codigo);

class ModeloHistorial : public QAbstractTableModel {
    Q_OBJECT
public:
    ModeloHistorial(std::vector<FilaHistorial> filas, QObject* padre);
    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;
    const FilaHistorial& Fila(int i) const { return filas_.at(static_cast<size_t>(i)); }
    void Reemplazar(std::vector<FilaHistorial> filas);

private:
    std::vector<FilaHistorial> filas_;
};

// "Historial de la lista": the versions of one list, newest first, with who made each, when,
// where and how much it changed; above them, marked, the versions scheduled for later. A version
// opens in the comparison window against the grid on screen, or two chosen versions against each
// other; "Restaurar" closes the window with the version chosen (the editor puts it on screen,
// unsaved), as "Abrir" does with a scheduled one. A scheduled version can also be given another
// moment ("Reprogramar…") or cancelled, once an operator is given.
class VentanaHistorial : public QDialog {
    Q_OBJECT
public:
    // `grilla` gives the bands on screen; `nombresDestino` the grid's destination headers.
    VentanaHistorial(DB_Dll& db, const QString& codigo, std::function<ListaBandas()> grilla,
                     const QStringList& nombresDestino, QWidget* padre = nullptr);

    // The version chosen with "Restaurar" or "Abrir" (after accept()).
    std::optional<FilaHistorial> restaurar;

    // Questions and messages of "Reprogramar…" and "Cancelar programación", and the
    // workstation's clock (a new moment must be later). Without them both stay disabled.
    void AsignarOperador(Operador* operador, std::function<QDateTime()> ahora);

    QLabel* lblLista = nullptr;
    QTableView* tblVersiones = nullptr;
    ModeloHistorial* modelo = nullptr;
    QPushButton* cmdCompararGrilla = nullptr;
    QPushButton* cmdCompararVersiones = nullptr;
    QPushButton* cmdRestaurar = nullptr;
    QPushButton* cmdReprogramar = nullptr;
    QPushButton* cmdCancelarProgramada = nullptr;

    // The bands of row `fila` (the list as stored now, or a recorded version).
    ListaBandas BandasDeFila(int fila);
    // Compares the chosen version with the grid, or the two chosen versions (older first).
    void CompararConGrilla();
    void CompararVersiones();
    // The chosen scheduled version: another moment, asked; or cancelled, after asking. True when
    // it changed (false also when it was no longer pending, which is told).
    bool Reprogramar();
    bool CancelarProgramada();

private:
    // Reads the list, its versions and its scheduled ones into the table.
    void leer();
    QList<int> elegidas() const;
    // The one scheduled row chosen, or -1.
    int programadaElegida() const;
    QString nombreVersion(int fila) const;
    void actualizarBotones();

    DB_Dll& db_;
    QString codigo_;
    std::function<ListaBandas()> grilla_;
    QStringList nombresDestino_;
    Operador* operador_ = nullptr;
    std::function<QDateTime()> ahora_;
};

#pragma once
#include "startup/BasesRegistradas.h"
#include <QDialog>

class Contexto;
struct DatosAcceso;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

// "Control de Acceso": the connection dialog the session shows when the command line names no
// server or no user. It lists the connections registered in BASES.TXT, lets the user pick one or
// type server, database, user and password, registers a typed connection after testing it, and
// places a desktop shortcut that starts the program on it.
//
// Controls (object names): lstBases, framAcceso, TxtServidor, TxtDbName, TxtUserId,
// TxtUserPassword, TxtPuerto, CboPlataformaDB ("SQL Server", "ORACLE", "PostgreSQL", "SQLite"),
// CmdRegistrar, CmdLineaComando, bcAceptar, bcCancelar.
class FrmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit FrmAcceso(Contexto& ctx, QWidget* parent = nullptr);

    // True after "Aceptar" (or a double click on a connection), false after "Cancelar", Escape
    // or closing the window.
    bool Aceptar() const { return aceptar_; }

    // The session's use: puts the caller's values into the fields (those given; the others keep
    // what the selected connection put there), shows the dialog modally, copies the fields back
    // and returns Aceptar.
    bool Mostrar(DatosAcceso& datos);
    void CargarDatos(const DatosAcceso& datos);
    // Server (ServidorConexion), database, user, password and platform index.
    void CopiarDatos(DatosAcceso& datos) const;

    // The server the session connects with, from TxtServidor, TxtPuerto and the platform
    // (see ServidorParaConectar); "" when TxtServidor is empty.
    QString ServidorConexion() const;

    // Reloads lstBases from BASES.TXT and selects the first entry.
    void llenarlist();
    // Keeps the record of that key (server, database, user, decoded password); see Guardada().
    void DatosBase(const QString& Nombre);
    const BaseRegistrada& Guardada() const { return guardada_; }
    // Copies the selected connection into the fields (user and password are left empty).
    void AsignarDatosBase();
    // Shows the field's hint (in grey) while it is empty.
    void MensajeInicial(QLineEdit* Caja);

public slots:
    void reject() override;

private slots:
    void bcAceptar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void CboPlataformaDB_Click(int indice);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    Contexto& ctx_;
    QListWidget* lstBases;
    QGroupBox* framAcceso;
    QLineEdit* TxtServidor;
    QLineEdit* TxtDbName;
    QLineEdit* TxtUserId;
    QLineEdit* TxtUserPassword;
    QLineEdit* TxtPuerto;
    QComboBox* CboPlataformaDB;
    QPushButton* CmdRegistrar;
    QPushButton* CmdLineaComando;
    QPushButton* bcAceptar;
    QPushButton* bcCancelar;
    bool aceptar_ = false;
    bool centrada_ = false;
    BaseRegistrada guardada_;
};

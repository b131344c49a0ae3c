#pragma once
#include "data/Conexion.h"
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// The rows a statement returned, kept on the client (the family opens its sessions with a
// client-side cursor), with a current position and, for recordsets opened to edit, adding,
// changing and deleting rows. Field names compare without regard to case.
class Recordset {
public:
    // Cursor type (0 forward-only, 2 dynamic...) and lock type (1 read-only, 3 optimistic).
    int CursorType = 0;
    int LockType = 1;

    bool Abierto() const { return abierto_; }
    // Runs `fuente` on `conexion` and keeps what it returns. Raises ExcepcionVq.
    void Abrir(const QString& fuente, Conexion& conexion, int cursorType, int lockType);
    void Cerrar();
    const QString& Fuente() const { return fuente_; }

    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    long RecordCount() const { return static_cast<long>(filas_.size()); }
    long Posicion() const { return pos_; }

    int CantidadCampos() const { return static_cast<int>(columnas_.size()); }
    int IndiceCampo(const QString& nombre) const;
    const ColumnaResultado& Campo(int indice) const { return columnas_.at(indice); }
    // Value of a field of the current row; raises 3265 for an unknown field and 3021 when there
    // is no current row.
    const QVariant& Valor(const QString& campo) const;
    const QVariant& Valor(int indice) const;

    // Editing (lock type other than read-only). Update writes one INSERT or UPDATE with bound
    // parameters on the recordset's connection.
    void AddNew();
    void Asignar(const QString& campo, const QVariant& valor);
    void Update();
    void CancelUpdate();
    void Delete();
    bool EnEdicion() const { return modo_ != Modo::Ninguno; }

    // Replaces the rows with a result already read (a statement that returned rows).
    void Adoptar(Resultado resultado, Conexion* conexion, const QString& fuente);

private:
    enum class Modo { Ninguno, Agregando, Editando };
    const std::vector<QVariant>& filaActual() const;
    void comprobarEditable() const;
    QString tablaDeOrigen() const;
    QVariant valorParaColumna(int indice, const QVariant& valor) const;

    bool abierto_ = false;
    QString fuente_;
    Conexion* conexion_ = nullptr;
    std::vector<ColumnaResultado> columnas_;
    std::vector<std::vector<QVariant>> filas_;
    long pos_ = 0;
    Modo modo_ = Modo::Ninguno;
    std::vector<QVariant> edicion_;
    std::vector<bool> cambiado_;
};

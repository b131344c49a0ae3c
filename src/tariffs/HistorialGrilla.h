#pragma once
#include "tariffs/GrillaTarifas.h"
#include <QObject>
#include <QUndoStack>
#include <vector>

// Undo and redo of the band grid (Ctrl+Z, Ctrl+Y), back to the list as it was loaded.
//
// The history follows the grid's model through its own change signals, keeping a copy of the
// cells as they were (texts are shared, so the copy costs little), and records what each change
// did: cells written, rows inserted or removed, everything replaced. The window closes the
// changes made since the last step into one step (Confirmar) after each key, click or command;
// Reiniciar makes the model as it is the starting point (a list loaded, a new list).
class HistorialGrilla : public QObject {
    Q_OBJECT
public:
    explicit HistorialGrilla(ModeloGrilla& modelo, QObject* padre = nullptr);
    ~HistorialGrilla() override;

    void Reiniciar();
    // The model's changes are not followed until the next Reiniciar: for a whole list loaded
    // into the grid, which becomes the starting point anyway. No step can be undone meanwhile.
    void Suspender();
    // One step with the changes since the last one, named `texto` (nothing when there are none).
    void Confirmar(const QString& texto);
    // Undoes or redoes one step (closing the pending changes first); false when there is none.
    bool Deshacer();
    bool Rehacer();

    const QUndoStack& Pila() const { return pila_; }

    // What a change did, kept with enough to undo and redo it.
    struct Cambio {
        enum Tipo { Celdas, Insercion, Quita, Todo };
        Tipo tipo = Celdas;
        int fila = 0, columna = 0;
        std::vector<ModeloGrilla::Fila> antes, despues;
        QStringList cabecerasAntes, cabecerasDespues;
    };
    // Applies a change forwards or backwards (for the steps of the stack).
    void Aplicar(const Cambio& cambio, bool deshacer);

private:
    void datosCambiados(const QModelIndex& desde, const QModelIndex& hasta);
    void filasInsertadas(int primera, int ultima);
    void filasQuitadas(int primera, int ultima);
    void todoCambiado();

    ModeloGrilla& m_;
    std::vector<ModeloGrilla::Fila> sombra_;
    QStringList cabecerasSombra_;
    std::vector<Cambio> pendientes_;
    bool aplicando_ = false;
    bool suspendido_ = false;
    QUndoStack pila_;
};

#pragma once
#include <QHash>
#include <QString>

// The keys of a code tree (the lookup tree window): "A" for the root and "A" + code for each
// row. Keys compare without regard to case.
class ArbolIndiceClaves {
public:
    // Records `clave` for the node `id` (a later key equal to an earlier one replaces it).
    void Agregar(const QString& clave, int id);
    // The node of `clave`, or -1.
    int Buscar(const QString& clave) const;
    bool Contiene(const QString& clave) const { return Buscar(clave) >= 0; }
    // The node whose key is the longest proper prefix of `clave` (the key itself not counted),
    // or -1 when no recorded key is a prefix. Tries the prefixes from the longest down, one hash
    // look-up each.
    int Padre(const QString& clave) const;
    void Vaciar() { ids_.clear(); }
    int Cantidad() const { return static_cast<int>(ids_.size()); }

private:
    QHash<QString, int> ids_; // upper-cased key -> node
};

// Text of a row's node: code + " - " + description.
QString TextoNodoArbol(const QString& codigo, const QString& descripcion);

// The code of a node's text (before the first "-", trimmed; the whole text trimmed when there is
// no "-") and its description (after that "-", trimmed; "" when there is none).
QString CodigoDeTextoNodo(const QString& texto);
QString DescripcionDeTextoNodo(const QString& texto);

// True when the node's code or description starts with `buscado` (trimmed), case ignored.
bool NodoEmpiezaCon(const QString& textoNodo, const QString& buscado);

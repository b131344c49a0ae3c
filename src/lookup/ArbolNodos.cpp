/*
 * Keeps a case-insensitive index from tree keys to node ids, finds a key's parent by prefix, and
 * splits node text back into its code and description.
 */
#include "lookup/ArbolNodos.h"

void ArbolIndiceClaves::Agregar(const QString& clave, int id) {
    ids_.insert(clave.toUpper(), id);
}

int ArbolIndiceClaves::Buscar(const QString& clave) const {
    return ids_.value(clave.toUpper(), -1);
}

int ArbolIndiceClaves::Padre(const QString& clave) const {
    const QString mayusculas = clave.toUpper();
    // Starting at size - 1 keeps a key from being its own parent. "A0102" tries "A010", "A01",
    // "A0" and "A". Since largo stays above 0, "A" alone gives -1.
    for (qsizetype largo = mayusculas.size() - 1; largo > 0; --largo) {
        const auto it = ids_.constFind(mayusculas.left(largo));
        if (it != ids_.constEnd()) return it.value();
    }
    return -1;
}

QString TextoNodoArbol(const QString& codigo, const QString& descripcion) {
    return codigo + QStringLiteral(" - ") + descripcion;
}

QString CodigoDeTextoNodo(const QString& texto) {
    // Only the first "-" splits the text, so a description that contains "-" stays whole.
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    return (guion < 0 ? texto : texto.left(guion)).trimmed();
}

QString DescripcionDeTextoNodo(const QString& texto) {
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    return guion < 0 ? QString() : texto.mid(guion + 1).trimmed();
}

bool NodoEmpiezaCon(const QString& textoNodo, const QString& buscado) {
    // An empty or all-blank search matches every node, because startsWith("") is true.
    const QString t = buscado.trimmed();
    return CodigoDeTextoNodo(textoNodo).startsWith(t, Qt::CaseInsensitive) ||
           DescripcionDeTextoNodo(textoNodo).startsWith(t, Qt::CaseInsensitive);
}

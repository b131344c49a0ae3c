/*
 * Answers an editor lookup by giving the table and condition to the context's lookup object, with
 * the asked column as the one to return, and reading back the picked value as text.
 */
#include "lookup/ConsultaEditor.h"
#include "lookup/Lib_ClsCons3.h"
#include "startup/Contexto.h"

std::optional<QString> ConsultaEditor::Consultar(const QString& tabla, const QString& campoDevuelto,
                                                 const QString& condicion) {
    Lib_ClsCons3& consultas = ConsultasDe(ctx_);
    consultas.CampoDevuelto = campoDevuelto;
    std::optional<QStringList> columnas = QStringList();
    QString campoBusqueda;
    QString where = condicion;
    consultas.ConsultaSearch(tabla, columnas, QString(), campoBusqueda, where);
    return consultas.ValorDevuelto.toString();
}

#pragma once
#include "platform/ServiciosEditor.h"

class Contexto;

// The editor's lookups, answered by the process-wide lookup object: the value of the asked column
// of the row the person picked ("" when the lookup was cancelled or showed nothing).
class ConsultaEditor : public ConsultaCampos {
public:
    explicit ConsultaEditor(Contexto& ctx) : ctx_(ctx) {}
    std::optional<QString> Consultar(const QString& tabla, const QString& campoDevuelto,
                                     const QString& condicion) override;

private:
    Contexto& ctx_;
};

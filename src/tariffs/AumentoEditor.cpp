// "Aumento anual…" in the editor.
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/VestirVentana.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/VentanaAumento.h"
#include <QLineEdit>
#include <QStatusBar>

// Closes the editor, then runs VentanaAumento modally. The status bar shows an 8000 passing
// message asking the clerk to reopen the list only when four things hold: the dialog returned a
// result, that result was applied now rather than scheduled, it increased at least one list, and
// its codes include the list open here (the first field formatted to 4 characters, equal to
// codigoCargado_).
void FrmTarifas::AumentoAnual() {
    CerrarEditor(true);
    VentanaAumento v(ctx_, replicacion_, this);
    v.exec();
    if (!v.resultado || v.resultado->programada || v.resultado->hechas == 0) return;
    const QString codigo = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    if (codigo.trimmed().isEmpty() || codigo != codigoCargado_) return;
    if (!v.resultado->codigos.contains(codigo)) return;
    MensajePasajero(sbStatusBar,
                    QStringLiteral("La lista ") + codigo.trimmed() +
                        QStringLiteral(" fue aumentada: vuelva a abrirla para ver los precios "
                                       "nuevos."),
                    8000);
}

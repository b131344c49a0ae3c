// Duplicating the list on screen under a new code and applying a percentage to its amounts.
#include "tariffs/OperacionesLista.h"
#include "platform/Controles.h"
#include "platform/Decimales.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QLineEdit>
#include <cmath>
#include <limits>

// Rounds with std::nearbyint, which under the default rounding mode sends halves to the even
// neighbour: "2.5" gives 2 and "3.5" gives 4. The range test runs on the double before the cast,
// so 40000 is refused instead of wrapping. A rounded 0 is refused because it would change nothing.
std::optional<qint16> LeerPorcentaje(const std::optional<QString>& respuesta) {
    if (!respuesta) return std::nullopt;
    const NumeroTecleado n = LeerNumeroTecleado(*respuesta);
    if (!n.esNumero()) return std::nullopt;
    const double redondeado = std::nearbyint(n.valor);
    if (redondeado == 0 || redondeado < std::numeric_limits<qint16>::min() ||
        redondeado > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(redondeado);
}

// Worked example: 200 at 15 gives 200 + 3000 / 100 = 230, and 200 at -10 gives 180.
// RedondearDecimal with DecimalesTecleados then trims the result to the decimals a typed amount
// carries, so the grid shows what a save would keep.
double AumentarImporte(double importe, qint16 porcentaje) {
    return RedondearDecimal(importe + (importe * porcentaje) / 100.0, DecimalesTecleados);
}

void RecalcularGrilla(GrillaTarifas& grilla, qint16 porcentaje) {
    // One pass over the model: the view hears of the change once, at the end.
    grilla.Modelo().TransformarCeldas(
        2, [porcentaje, forma = FormaRegional()](const QString& celda) -> std::optional<QString> {
            // A cell that does not read as a number comes back as nothing, which leaves its text
            // as it was. A number is raised through AumentarImporte, so it is rounded, and is
            // written back in the regional form captured once for the whole pass.
            const NumeroTecleado n = LeerNumeroTecleado(celda);
            if (!n.esNumero()) return std::nullopt;
            return forma.Numero(AumentarImporte(n.valor, porcentaje));
        });
}

void FrmTarifas::Recalcular(qint16 porcentaje) {
    RecalcularGrilla(*MSFlexGrid1, porcentaje);
}

void FrmTarifas::Duplicar() {
    Operador& op = ctx_.operador;
    if (op.Mensaje(QStringLiteral("Este proceso Genera un duplicado de la lista de Tarifas actual, "
                                  "con un nuevo codigo\r\nDesea Continuar..."),
                   Botones::SiNo, QStringLiteral("Atención")) != Respuesta::Si)
        return;
    const std::optional<QString> codigo = op.Entrada(
        QStringLiteral("Ingrese el Nuevo Codigo"), QStringLiteral("Complete el Codigo"), QString());
    // A cancelled input leaves the code field empty, and the save below still runs with it.
    txtFields[0]->setText(codigo.value_or(QString()));
    // duplicando_ stays true only while the GRABAR click runs and is lowered right after, so any
    // later save sees it false.
    duplicando_ = true;
    BotonClick(QStringLiteral("GRABAR"));
    duplicando_ = false;
    op.Mensaje(QStringLiteral("Se ha duplicado la lista informada..."), Botones::Aceptar,
               QString());
}

void FrmTarifas::Porcentaje() {
    Operador& op = ctx_.operador;
    if (op.Mensaje(QStringLiteral("Este proceso Aplica un porcentaje a los valores indicados\r\n"
                                  "Desea Continuar..."),
                   Botones::SiNo, QStringLiteral("Atención")) != Respuesta::Si)
        return;
    const std::optional<qint16> porcentaje =
        LeerPorcentaje(op.Entrada(QStringLiteral("Ingrese el Porcentaje"),
                                  QStringLiteral(" Complete el Porcentaje "), QString()));
    // A cancelled, empty, non-numeric, zero or out-of-range answer all end here with the same
    // message.
    if (!porcentaje) {
        op.Mensaje(QStringLiteral("Debe informar un valor"), Botones::Aceptar, QString());
        return;
    }
    // The cell editor is closed and the pending edits are recorded as their own "Editar" step
    // first. The rise then becomes a separate "Aumentar % Valor" step that a single undo reverts.
    CerrarEditor(true);
    ConfirmarEdicion(QStringLiteral("Editar"));
    Recalcular(*porcentaje);
    ConfirmarEdicion(QStringLiteral("Aumentar % Valor"));
    // The new amounts are on screen before the reminder, which may keep the window from
    // painting until it is answered.
    MSFlexGrid1->viewport()->repaint();
    op.Mensaje(QStringLiteral("Recuerde Grabar los cambios antes de Salir"), Botones::Aceptar,
               QString());
}

// The reading of a number the clerk types (amounts, quantities, rates, percentages), and the
// plain readers of numbers in settings texts.
#include "ApoyoFuzz.h"
#include "platform/NumeroTecleado.h"
#include "platform/Texto.h"
#include "platform/TextoRegional.h"
#include <cfloat>
#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString texto = TextoEntrada(datos, largo);
    const NumeroTecleado n = LeerNumeroTecleado(texto);
    EXIGIR(n.vacio() == texto.trimmed().isEmpty());
    EXIGIR(NumeroAceptable(texto) == !n.rechazado());
    if (!n.esNumero()) {
        EXIGIR(n.valor == 0);
    } else {
        // Within the currency range, to four decimals.
        EXIGIR(std::isfinite(n.valor) && std::abs(n.valor) <= 922337203685477.5807);
        const double diezmilesimos = n.valor * 10000.0;
        EXIGIR(std::abs(diezmilesimos - std::round(diezmilesimos)) <=
               std::max(1e-6, std::abs(diezmilesimos) * 4 * DBL_EPSILON));
        // What the grid shows of it reads back as the same number.
        const QString mostrado = TextoNumeroRegional(n.valor);
        const NumeroTecleado otra = LeerNumeroTecleado(mostrado);
        if (!(otra.esNumero() && otra.valor == n.valor)) {
            std::fprintf(stderr, "Leído %.17g, mostrado \"%s\", releído %.17g\n", n.valor,
                         qPrintable(mostrado), otra.valor);
            EXIGIR(otra.esNumero() && otra.valor == n.valor);
        }
    }
    EXIGIR(std::isfinite(LeerNumero(texto)));
    TextoAEntero(texto);
    return 0;
}

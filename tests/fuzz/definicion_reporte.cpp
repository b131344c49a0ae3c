// Report definitions (our own text format) and the templates of their page texts.
#include "ApoyoFuzz.h"
#include "platform/ErrorVq.h"
#include "report/DefinicionReporte.h"
#include <cmath>

namespace {

bool MedidaValida(double v) {
    return std::isfinite(v) && v >= 0 && v <= 1000;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray bytes = BytesEntrada(datos, largo);
    try {
        const DefinicionReporte d =
            LeerDefinicionReporteTexto(bytes, QStringLiteral("rp_PRUEBA.rpt"));
        // What an accepted definition promises the layout: measures in range, data to read and
        // one body.
        EXIGIR(MedidaValida(d.margen));
        EXIGIR(MedidaValida(d.tamanoLetra) && d.tamanoLetra >= 4 && d.tamanoLetra <= 24);
        for (const ColumnaTabla& c : d.columnas) {
            EXIGIR(MedidaValida(c.ancho));
            EXIGIR(!c.campo.isEmpty());
        }
        EXIGIR(MedidaValida(d.matriz.anchoFilas) && MedidaValida(d.matriz.anchoMarca) &&
               MedidaValida(d.matriz.anchoColumnas));
        EXIGIR(!d.tabla.isEmpty());
        EXIGIR(d.esMatriz == d.columnas.empty());
        if (d.esMatriz) EXIGIR(!d.matriz.tituloColumnas.empty());
        EXIGIR(!d.CamposUsados().isEmpty());
    } catch (const ExcepcionVq& e) {
        EXIGIR(!e.error.descripcion.isEmpty());
    }
    // A page text on its own.
    try {
        for (const PiezaPlantilla& p : LeerPlantilla(QString::fromUtf8(bytes)))
            EXIGIR(!p.esCampo || !p.texto.isEmpty());
    } catch (const ExcepcionVq& e) {
        EXIGIR(!e.error.descripcion.isEmpty());
    }
    return 0;
}

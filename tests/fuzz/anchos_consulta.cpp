// The column-width file of the lookup lists: one "table,widths|" record a line, widths in twips,
// turned into pixels for the list's columns.
#include "ApoyoFuzz.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/BusquedaConsulta.h"
#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray bytes = BytesEntrada(datos, largo);
    const QString ruta = ArchivoConEntrada(QLatin1String(kArchivoAnchosConsulta), bytes);

    // The table of the first record, and one the lookups of the editor use.
    QStringList tablas{QStringLiteral("VT_MA_ARTICULOS")};
    QString tabla, anchos;
    const QString primera = QString::fromUtf8(bytes.left(bytes.indexOf('\n')));
    if (PartirRegistroAnchos(primera, tabla, anchos)) tablas << tabla;

    for (const QString& t : std::as_const(tablas))
        for (double ancho : LeerAnchosConsulta(ruta, t)) {
            EXIGIR(std::isfinite(ancho));
            // As the list window applies them.
            (void)TwipsAPixeles(ancho);
        }
    return 0;
}

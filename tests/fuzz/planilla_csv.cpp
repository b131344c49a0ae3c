// A .csv file of bands for "Importar bandas…", read row after row.
#include "FilasPlanilla.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray bytes = BytesEntrada(datos, largo);
    const QString ruta = ArchivoConEntrada(QStringLiteral("bandas.csv"), bytes);
    int anterior = 0;
    const ResultadoLectura r = LeerPlanilla(ruta, [&](int numero, const CeldasFila& celdas) {
        // Rows in order.
        EXIGIR(numero > anterior);
        anterior = numero;
        ExigirFilaPlanilla(numero, celdas);
    });
    // Read, or refused with the reason (a cell longer than a spreadsheet cell).
    EXIGIR(!r.cancelada && r.leida == r.error.isEmpty());

    // Cells split by each separator the reader may choose: a record for every line end outside
    // quotes, the text of every cell found again in the text.
    const QString texto = QString::fromUtf8(bytes);
    for (QChar separador : {u';', u',', u'\t'}) {
        qsizetype registros = 0;
        PartirRegistros(texto, separador, [&](const QStringList& celdas) {
            EXIGIR(!celdas.isEmpty());
            ++registros;
        });
        EXIGIR(texto.isEmpty() || registros > 0);
    }
    return 0;
}

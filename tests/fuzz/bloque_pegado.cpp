// A block pasted into the band grid (Ctrl+V): tab-separated cells as spreadsheets copy them. The
// first byte of the input chooses the grid column the block is pasted at; the rest is the text.
#include "ApoyoFuzz.h"
#include "platform/NumeroTecleado.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/PortapapelesGrilla.h"

namespace {

// The headers of a grid of three destinations: description padded, code right-aligned in four.
const QStringList kCabeceras{QStringLiteral("Cant. Hasta"), QStringLiteral("A o V"),
                             QStringLiteral("ROSARIO        2"), QStringLiteral("CORDOBA        3"),
                             QStringLiteral("MENDOZA       14")};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    if (largo < 1) return 0;
    const int columnas = static_cast<int>(kCabeceras.size());
    const int columna = datos[0] % columnas;
    const QString texto = TextoEntrada(datos + 1, largo - 1);
    const BloquePegado b = LeerBloquePegado(texto, 1, columna, kCabeceras);
    if (!b.valido) {
        EXIGIR(!b.motivo.isEmpty() && b.filaMala >= 0 && b.columnaMala >= 0);
        EXIGIR(b.filaMala < static_cast<int>(b.filas.size()));
        return 0;
    }
    if (b.filas.empty()) return 0;
    EXIGIR(b.ancho >= 1 && columna + b.ancho <= columnas);
    // Every cell is what its column holds.
    for (const ModeloGrilla::Fila& fila : b.filas) {
        EXIGIR(static_cast<int>(fila.size()) <= b.ancho);
        for (size_t j = 0; j < fila.size(); ++j) {
            const QString& celda = fila[j];
            if (celda.isEmpty()) continue;
            if (columna + static_cast<int>(j) == 1)
                EXIGIR(celda == QLatin1String("A") || celda == QLatin1String("V"));
            else
                EXIGIR(LeerNumeroTecleado(celda).esNumero());
        }
    }
    // Copied back out of the grid (Ctrl+C) and pasted again, the block is the same.
    std::vector<ModeloGrilla::Fila> filas;
    for (const ModeloGrilla::Fila& fila : b.filas) {
        ModeloGrilla::Fila completa(static_cast<size_t>(columnas));
        for (size_t j = 0; j < fila.size(); ++j)
            completa[static_cast<size_t>(columna) + j] = fila[j];
        filas.push_back(std::move(completa));
    }
    ModeloGrilla modelo;
    modelo.AsignarTodo(kCabeceras, filas);
    const int ultimaFila = static_cast<int>(b.filas.size());
    const QString copiado = TextoBloque(modelo, 1, columna, ultimaFila, columna + b.ancho - 1);
    const BloquePegado otra = LeerBloquePegado(copiado, 1, columna, kCabeceras);
    EXIGIR(otra.valido && otra.filas.size() == b.filas.size() && otra.ancho == b.ancho);
    for (size_t f = 0; f < b.filas.size(); ++f)
        for (int j = 0; j < b.ancho; ++j)
            EXIGIR(otra.filas[f][static_cast<size_t>(j)] ==
                   filas[f][static_cast<size_t>(columna + j)]);
    return 0;
}

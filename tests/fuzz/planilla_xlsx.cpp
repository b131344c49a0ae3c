// An .xlsx workbook of bands for "Importar bandas…": a zip container of XML parts. The input is
// the file itself. The mutator also works inside the container: it takes a part out, mutates it
// and writes the container again (parts stored, checksums right), so that the mutations reach the
// XML reader instead of stopping at the container's checks.
#include "FilasPlanilla.h"
#include <random>
#include <string>
#include <vector>
#include <zip.h>
#include <zlib.h>

extern "C" size_t LLVMFuzzerMutate(uint8_t* datos, size_t largo, size_t maximo);

namespace {

struct Parte {
    std::string nombre;
    QByteArray contenido;
};

// The parts of a zip container in memory; empty when it is not one (or a part cannot be read, or
// the parts are too big to be worth mutating).
std::vector<Parte> LeerPartes(const uint8_t* datos, size_t largo) {
    std::vector<Parte> partes;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* fuente = zip_source_buffer_create(datos, largo, 0, &error);
    if (!fuente) return partes;
    zip_t* z = zip_open_from_source(fuente, ZIP_RDONLY, &error);
    if (!z) {
        zip_source_free(fuente);
        zip_error_fini(&error);
        return partes;
    }
    const zip_int64_t n = zip_get_num_entries(z, 0);
    qint64 total = 0;
    for (zip_int64_t i = 0; i < n && i < 64; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name ||
            !(st.valid & ZIP_STAT_SIZE) || st.size > (1u << 20) || (total += st.size) > (1 << 20)) {
            partes.clear();
            break;
        }
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (!f) {
            partes.clear();
            break;
        }
        QByteArray contenido(static_cast<qsizetype>(st.size), Qt::Uninitialized);
        const zip_int64_t leidos = zip_fread(f, contenido.data(), st.size);
        zip_fclose(f);
        if (leidos != static_cast<zip_int64_t>(st.size)) {
            partes.clear();
            break;
        }
        partes.push_back({st.name, contenido});
    }
    zip_discard(z);
    zip_error_fini(&error);
    return partes;
}

void Agregar16(QByteArray& b, quint32 v) {
    b += char(v & 0xFF);
    b += char((v >> 8) & 0xFF);
}
void Agregar32(QByteArray& b, quint32 v) {
    Agregar16(b, v & 0xFFFF);
    Agregar16(b, v >> 16);
}

// A zip container with every part stored (not compressed).
QByteArray EscribirPartes(const std::vector<Parte>& partes) {
    QByteArray zip, central;
    for (const Parte& p : partes) {
        const quint32 crc =
            static_cast<quint32>(crc32(0, reinterpret_cast<const Bytef*>(p.contenido.constData()),
                                       static_cast<uInt>(p.contenido.size())));
        const quint32 desplazamiento = static_cast<quint32>(zip.size());
        const quint32 tamano = static_cast<quint32>(p.contenido.size());
        const quint32 nombre = static_cast<quint32>(p.nombre.size());
        Agregar32(zip, 0x04034b50);
        Agregar16(zip, 20);
        Agregar16(zip, 0);    // flags
        Agregar16(zip, 0);    // stored
        Agregar16(zip, 0);    // time
        Agregar16(zip, 0x21); // 1 January 1980
        Agregar32(zip, crc);
        Agregar32(zip, tamano);
        Agregar32(zip, tamano);
        Agregar16(zip, nombre);
        Agregar16(zip, 0);
        zip += QByteArray::fromStdString(p.nombre);
        zip += p.contenido;

        Agregar32(central, 0x02014b50);
        Agregar16(central, 20);
        Agregar16(central, 20);
        Agregar16(central, 0);
        Agregar16(central, 0);
        Agregar16(central, 0);
        Agregar16(central, 0x21);
        Agregar32(central, crc);
        Agregar32(central, tamano);
        Agregar32(central, tamano);
        Agregar16(central, nombre);
        Agregar16(central, 0); // extra
        Agregar16(central, 0); // comment
        Agregar16(central, 0); // disk
        Agregar16(central, 0); // internal attributes
        Agregar32(central, 0); // external attributes
        Agregar32(central, desplazamiento);
        central += QByteArray::fromStdString(p.nombre);
    }
    const quint32 inicioCentral = static_cast<quint32>(zip.size());
    zip += central;
    Agregar32(zip, 0x06054b50);
    Agregar16(zip, 0);
    Agregar16(zip, 0);
    Agregar16(zip, static_cast<quint32>(partes.size()));
    Agregar16(zip, static_cast<quint32>(partes.size()));
    Agregar32(zip, static_cast<quint32>(central.size()));
    Agregar32(zip, inicioCentral);
    Agregar16(zip, 0);
    return zip;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* datos, size_t largo, size_t maximo,
                                          unsigned int semilla) {
    std::minstd_rand azar(semilla);
    std::vector<Parte> partes = azar() % 8 ? LeerPartes(datos, largo) : std::vector<Parte>();
    if (partes.empty()) return LLVMFuzzerMutate(datos, largo, maximo);
    Parte& p = partes[azar() % partes.size()];
    const size_t antes = static_cast<size_t>(p.contenido.size());
    if (antes >= maximo) return LLVMFuzzerMutate(datos, largo, maximo);
    const size_t cabida = std::min<size_t>(maximo, antes + 4096);
    p.contenido.resize(static_cast<qsizetype>(std::max<size_t>(cabida, 1)));
    const size_t despues =
        LLVMFuzzerMutate(reinterpret_cast<uint8_t*>(p.contenido.data()), antes, cabida);
    p.contenido.resize(static_cast<qsizetype>(despues));
    const QByteArray zip = EscribirPartes(partes);
    if (static_cast<size_t>(zip.size()) > maximo) return LLVMFuzzerMutate(datos, largo, maximo);
    std::copy(zip.begin(), zip.end(), datos);
    return static_cast<size_t>(zip.size());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString ruta =
        ArchivoConEntrada(QStringLiteral("bandas.xlsx"), BytesEntrada(datos, largo));
    const ResultadoLectura r = LeerPlanilla(ruta, &ExigirFilaPlanilla);
    // Read, or refused with the reason.
    EXIGIR(!r.cancelada && r.leida == r.error.isEmpty());
    return 0;
}

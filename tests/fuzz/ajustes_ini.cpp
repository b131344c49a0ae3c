// Settings files: the workstation INI reader and writer, and the site settings (sitio.ini) read
// through it.
#include "ApoyoFuzz.h"
#include "platform/Ajustes.h"
#include "platform/Ini.h"
#include <utility>

namespace {

// Entries looked at before and after a write.
const std::pair<const char*, const char*> kEntradas[] = {
    {"Sitio", "ODBC_SQLSERVER"},
    {"Sitio", "TDS_VERSION"},
    {"sitio", "estadisticas_clave"},
    {"Otra", "Clave"},
    {"PC|USUARIO", "Skin"},
    {"PC|USUARIO", "FlatToolbars"},
    {"", "Clave"},
    {"Sitio", "Nueva Clave"},
};

QString ruta;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    // Only the file gives settings.
    for (const QString& clave : ClavesSitio())
        qunsetenv(("VQ_" + clave.toLatin1()).constData());
    ruta = QDir(CarpetaEntradas()).filePath(QStringLiteral("sitio.ini"));
    qputenv("VQ_ARCHIVO_AJUSTES", QFile::encodeName(ruta));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray bytes = BytesEntrada(datos, largo);
    ArchivoConEntrada(QStringLiteral("sitio.ini"), bytes);

    // A setting is its default or an acceptable value; a whole number is at least its minimum.
    ProblemasAjustesSitio();
    for (const QString& clave : ClavesSitio()) {
        const QString valor = AjusteSitio(clave, QStringLiteral("\x02"));
        EXIGIR(valor == QLatin1String("\x02") || ProblemaAjusteSitio(clave, valor).isEmpty());
        EXIGIR(AjusteSitioEntero(clave, 7, 3) >= 3);
    }

    // Writing one entry changes that entry only. The key and the value come from the end of the
    // input, so the fuzzer steers them too.
    QString antes[std::size(kEntradas)];
    for (size_t i = 0; i < std::size(kEntradas); ++i)
        antes[i] = LeerIni(ruta, QLatin1String(kEntradas[i].first),
                           QLatin1String(kEntradas[i].second), QStringLiteral("\x01"));
    const size_t elegida = largo ? datos[largo - 1] % std::size(kEntradas) : 0;
    const QString seccion = QLatin1String(kEntradas[elegida].first);
    const QString clave = QLatin1String(kEntradas[elegida].second);
    const QString valor = QString::fromUtf8(bytes.right(12)).simplified();
    if (!EscribirIni(ruta, seccion, clave, valor)) return 0;
    for (size_t i = 0; i < std::size(kEntradas); ++i) {
        const QString ahora = LeerIni(ruta, QLatin1String(kEntradas[i].first),
                                      QLatin1String(kEntradas[i].second), QStringLiteral("\x01"));
        if (i != elegida) {
            EXIGIR(ahora == antes[i]);
        } else if (!(valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))) {
            EXIGIR(ahora == valor);
        }
    }
    return 0;
}

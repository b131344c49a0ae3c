// The lookup definitions file: fixed-length records read by the lookup class, appended to by the
// start-up when the defaults are missing.
#include "ApoyoFuzz.h"
#include "lookup/ArchivoConsultas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QByteArray bytes = BytesEntrada(datos, largo);
    const QString ruta = ArchivoConEntrada(QStringLiteral("consultas.vqd"), bytes);

    const std::vector<DefinicionConsulta> leidas = LeerArchivoConsultas(ruta);
    EXIGIR(leidas.size() == largo / RegistroVqd::Largo);
    for (const DefinicionConsulta& d : leidas) {
        // A record the program writes from what it read reads back the same.
        const QByteArray registro = RegistroConsulta(d);
        EXIGIR(registro.size() == RegistroVqd::Largo);
        EXIGIR(LeerRegistro(registro) == d);
    }
    // The first record's table finds a record with that table.
    if (!leidas.empty()) {
        const std::optional<DefinicionConsulta> hallada =
            BuscarConsulta(ruta, leidas.front().tabla);
        EXIGIR(hallada && hallada->tabla.compare(leidas.front().tabla, Qt::CaseInsensitive) == 0);
    }
    // A short piece of a record reads as well.
    LeerRegistro(bytes.left(RegistroVqd::Largo));

    // The defaults appended after whatever the file holds: the whole records stay, the eleven
    // follow, a partial record at the end is written over.
    CrearConsultasPorDefecto(ruta);
    const std::vector<DefinicionConsulta> despues = LeerArchivoConsultas(ruta);
    const std::vector<DefinicionConsulta>& defecto = ConsultasPorDefecto();
    EXIGIR(despues.size() == leidas.size() + defecto.size());
    for (size_t i = 0; i < leidas.size(); ++i)
        EXIGIR(despues[i] == leidas[i]);
    for (size_t i = 0; i < defecto.size(); ++i)
        EXIGIR(despues[leidas.size() + i] == LeerRegistro(RegistroConsulta(defecto[i])));
    return 0;
}

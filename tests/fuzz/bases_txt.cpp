// BASES.TXT: the connections registered on the workstation, read for the connection dialog and
// appended to by "Registrar".
#include "ApoyoFuzz.h"
#include "platform/Codificacion.h"
#include "platform/ErrorVq.h"
#include "startup/BasesRegistradas.h"

namespace {

// A field between double quotes loses them when it is read: such a field cannot come back as it
// was written.
bool EntreComillas(const QString& campo) {
    return campo.size() >= 2 && campo.startsWith(u'"') && campo.endsWith(u'"');
}

bool MismoRegistro(const BaseRegistrada& a, const BaseRegistrada& b) {
    return a.nombre == b.nombre && a.base == b.base && a.usuario == b.usuario &&
           a.contrasena == b.contrasena && a.servidor == b.servidor;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString ruta = ArchivoConEntrada(QStringLiteral("BASES.TXT"), BytesEntrada(datos, largo));
    QList<BaseRegistrada> bases;
    try {
        bases = LeerBases(ruta);
    } catch (const ExcepcionVq&) {
        EXIGIR(false); // the file is there and readable
    }
    for (const BaseRegistrada& b : std::as_const(bases)) {
        // Any field kept as a secret comes back whole.
        for (const QString& campo : {b.nombre, b.base, b.contrasena, b.servidor}) {
            const QString codificado = Codificar(campo);
            EXIGIR(!codificado.contains(u',') && codificado.trimmed() == codificado);
            EXIGIR(Decodificar(codificado) == campo);
        }
        // The dialog splits the registered server and connects with what it shows.
        const ServidorYPuerto sp = SepararPuerto(b.servidor);
        EXIGIR(sp.plataforma >= 0 && sp.plataforma <= 3);
        ServidorParaConectar(sp.servidor, sp.puerto, sp.plataforma);
        ServidorARegistrar(sp.servidor, sp.puerto, sp.plataforma);
        EspecificacionServidor(b.servidor, sp.plataforma);
    }

    // Registering the first record's database again appends one record that reads back whole,
    // after the records already there.
    if (bases.isEmpty()) return 0;
    const QString base = bases.front().base;
    const QString servidor = bases.front().servidor;
    // Values are registered trimmed: one that is between quotes once trimmed reads back without
    // them, as the file's quoting says.
    if (EntreComillas(base.trimmed()) || EntreComillas(servidor.trimmed()) ||
        EntreComillas(ClaveConexion(base, servidor).trimmed()))
        return 0;
    try {
        AnexarBase(ruta, RegistroBase(base, servidor));
        const QList<BaseRegistrada> despues = LeerBases(ruta);
        EXIGIR(despues.size() == bases.size() + 1);
        for (qsizetype i = 0; i < bases.size(); ++i)
            EXIGIR(MismoRegistro(despues[i], bases[i]));
        const BaseRegistrada& nueva = despues.last();
        EXIGIR(nueva.nombre == ClaveConexion(base, servidor).trimmed());
        // Database and server are registered trimmed (a blank kept between quotes in the file is
        // not).
        const QString registrada = base.trimmed();
        EXIGIR(nueva.base == registrada && nueva.usuario == registrada &&
               nueva.contrasena == registrada);
        EXIGIR(nueva.servidor == servidor.trimmed());
    } catch (const ExcepcionVq&) {
        EXIGIR(false);
    }
    return 0;
}

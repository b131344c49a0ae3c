/*
 * Reads and writes the fixed-length lookup definition file. RegistroConsulta and LeerRegistro map
 * a DefinicionConsulta to and from one record through the byte-field helpers. The readers walk the
 * file one whole record at a time. AgregarRegistros rebuilds the whole content with the new
 * records appended and writes it through EscrituraSegura. CrearConsultasPorDefecto appends the
 * shipped set: the installed file's records, or else the eleven built-in ones.
 */
#include "lookup/ArchivoConsultas.h"

#include "platform/Archivos.h"
#include "platform/ArchivosInstalados.h"
#include "platform/Codificacion.h"
#include "platform/ErrorVq.h"

#include <QFile>

namespace {

constexpr long kErrorAccesoArchivo = 75; // path or file access error
constexpr long kErrorEscritura = 57;     // device input/output error
// Largest definition file rewritten (some fifty thousand definitions).
constexpr qint64 kTamanoMaximo = 64 * 1024 * 1024;

void PonerCampo(QByteArray& registro, int inicio, int largo, const QString& texto) {
    // Encodes first and cuts after, so the length counts bytes. Longer text is truncated, and
    // shorter text leaves the blank padding in place.
    const QByteArray bytes = CodificarCp1252(texto).left(largo);
    // Replacing exactly bytes.size() bytes keeps the record length unchanged.
    registro.replace(inicio, bytes.size(), bytes);
}

QString LeerCampo(const QByteArray& registro, int inicio, int largo) {
    QByteArray bytes = registro.mid(inicio, largo);
    // These bytes are removed anywhere in the field, not only at its ends.
    bytes.removeIf([](char c) { return c == '\0' || quint8(c) == 0xFF; });
    return DecodificarCp1252(bytes).trimmed();
}

} // namespace

QByteArray RegistroConsulta(const DefinicionConsulta& d) {
    using namespace RegistroVqd;
    // Pre-filled with blanks, so unused field bytes read back as blanks that LeerCampo trims away.
    QByteArray registro(Largo, ' ');
    PonerCampo(registro, InicioTitulo, LargoTitulo, d.titulo.trimmed());
    PonerCampo(registro, InicioTabla, LargoTabla, d.tabla);
    PonerCampo(registro, InicioColumnas, LargoColumnas, d.columnas.trimmed());
    PonerCampo(registro, InicioCondicion, LargoCondicion, d.condicion.trimmed());
    // The last two bytes, 1200 and 1201, end the record as a text line.
    registro[InicioFinLinea] = '\r';
    registro[InicioFinLinea + 1] = '\n';
    return registro;
}

DefinicionConsulta LeerRegistro(const QByteArray& registro) {
    using namespace RegistroVqd;
    // mid returns a shorter or empty array past the end, so a short record reads its missing
    // fields as "".
    return {LeerCampo(registro, InicioTitulo, LargoTitulo),
            LeerCampo(registro, InicioTabla, LargoTabla),
            LeerCampo(registro, InicioColumnas, LargoColumnas),
            LeerCampo(registro, InicioCondicion, LargoCondicion)};
}

std::vector<DefinicionConsulta> LeerArchivoConsultas(const QString& ruta) {
    std::vector<DefinicionConsulta> definiciones;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return definiciones;
    for (;;) {
        const QByteArray registro = f.read(RegistroVqd::Largo);
        // An empty or short read ends the loop, whether at end of file or on a read failure.
        if (registro.size() < RegistroVqd::Largo) break;
        definiciones.push_back(LeerRegistro(registro));
    }
    return definiciones;
}

std::optional<DefinicionConsulta> BuscarConsulta(const QString& ruta, const QString& tabla) {
    // d.tabla is already trimmed by LeerCampo, so both sides of the comparison are trimmed.
    const QString buscada = tabla.trimmed();
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    for (;;) {
        const QByteArray registro = f.read(RegistroVqd::Largo);
        // The first match wins; the end of the file without a match gives nothing.
        if (registro.size() < RegistroVqd::Largo) return std::nullopt;
        DefinicionConsulta d = LeerRegistro(registro);
        if (d.tabla.compare(buscada, Qt::CaseInsensitive) == 0) return d;
    }
}

const std::vector<DefinicionConsulta>& ConsultasPorDefecto() {
    // The TAREAS table name and columns carry trailing blanks. RegistroConsulta trims the columns
    // but keeps the table's blanks inside the padding, and reading trims both.
    static const std::vector<DefinicionConsulta> consultas = {
        {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", ""},
        {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|", ""},
        {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|", ""},
        {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|", ""},
        {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|", ""},
        {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|", ""},
        {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|", ""},
        {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", ""},
        {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| ", ""},
        {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|", ""},
        {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|", ""},
    };
    // A function-local static, built once on first call; the returned reference stays valid for
    // the program's life.
    return consultas;
}

void AgregarRegistros(const QString& ruta, const std::vector<DefinicionConsulta>& definiciones) {
    // The message is text + path + " (detail)", always reported under the name
    // CrearConsultasPorDefecto.
    const auto falla = [&ruta](long numero, const QString& texto, const QString& detalle) {
        return ExcepcionVq(numero, texto + ruta + QStringLiteral(" (") + detalle + QLatin1Char(')'),
                           QStringLiteral("CrearConsultasPorDefecto"));
    };
    const QString acceso = QStringLiteral("Error de acceso a la ruta o el archivo: ");
    // Only a regular file is added to; the new file is written whole and put in its place.
    const LecturaArchivo previo = LeerArchivoComun(ruta, kTamanoMaximo);
    // A missing file is not an error: the content starts empty and the file is created. A file
    // that exists but cannot be read stops here, before anything is written.
    if (previo.existe && !previo.leido()) throw falla(kErrorAccesoArchivo, acceso, previo.problema);
    // Record number (length / record length) + 1: a partial record left at the end of the file
    // is written over by the first new record.
    QByteArray contenido =
        previo.contenido.left((previo.contenido.size() / RegistroVqd::Largo) * RegistroVqd::Largo);
    // A 2500-byte file keeps 2 × 1202 = 2404 bytes, so the new records start at byte 2404 and the
    // 96 trailing bytes are dropped.
    for (const DefinicionConsulta& d : definiciones)
        contenido += RegistroConsulta(d);
    // The path itself is untouched until Confirmar puts the new file in its place.
    EscrituraSegura escritura(ruta);
    if (!escritura.Abrir()) throw falla(kErrorAccesoArchivo, acceso, escritura.Error());
    escritura.Dispositivo().write(contenido);
    if (!escritura.Confirmar())
        throw falla(kErrorEscritura, QStringLiteral("Error de E/S en el dispositivo: "),
                    escritura.Error());
}

std::vector<DefinicionConsulta> ConsultasIncluidas() {
    // An installed program ships the file beside it too; the site may have replaced it.
    const QByteArray instalado = ArchivoInstalado(QStringLiteral("consultas.vqd"));
    std::vector<DefinicionConsulta> definiciones;
    // Only whole records are read: 2500 installed bytes give two records, and the rest is ignored.
    for (qint64 inicio = 0; inicio + RegistroVqd::Largo <= instalado.size();
         inicio += RegistroVqd::Largo)
        definiciones.push_back(LeerRegistro(instalado.mid(inicio, RegistroVqd::Largo)));
    // An installed file that is missing or too short for one record falls back to a copy of the
    // built-in list.
    return definiciones.empty() ? ConsultasPorDefecto() : definiciones;
}

void CrearConsultasPorDefecto(const QString& ruta) {
    // Any ExcepcionVq from AgregarRegistros reaches the caller.
    AgregarRegistros(ruta, ConsultasIncluidas());
}

#pragma once
#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// The lookup definition file "consultas.vqd": fixed-length records of single-byte (Windows-1252)
// text, numbered from 1, without header. Each record names a lookup for people, the table it
// queries, the columns it shows ("|A|B|...|", the first one searched by default) and its default
// filter without WHERE.
struct DefinicionConsulta {
    QString titulo;
    QString tabla;
    QString columnas;
    QString condicion;

    bool operator==(const DefinicionConsulta&) const = default;
};

namespace RegistroVqd {
constexpr int Largo = 1202;
constexpr int InicioTitulo = 0;
constexpr int LargoTitulo = 100;
constexpr int InicioTabla = 100;
constexpr int LargoTabla = 100;
constexpr int InicioColumnas = 200;
constexpr int LargoColumnas = 500;
constexpr int InicioCondicion = 700;
constexpr int LargoCondicion = 500;
constexpr int InicioFinLinea = 1200; // carriage return and line feed
} // namespace RegistroVqd

// One record of exactly RegistroVqd::Largo bytes. Title, columns and condition are trimmed; the
// table name is written as given (its trailing blanks are kept inside the padding). Each field is
// padded with blanks and cut to its length.
QByteArray RegistroConsulta(const DefinicionConsulta& definicion);

// Reads one record (a shorter one reads its missing fields as ""). Bytes 0 and 255 inside a field
// are ignored; fields are trimmed.
DefinicionConsulta LeerRegistro(const QByteArray& registro);

// Every whole record of the file, in order; a short last record is ignored. A missing or
// unreadable file gives none.
std::vector<DefinicionConsulta> LeerArchivoConsultas(const QString& ruta);

// The first record whose trimmed table name equals the trimmed `tabla`, case ignored.
std::optional<DefinicionConsulta> BuscarConsulta(const QString& ruta, const QString& tabla);

// The eleven definitions written when the file is missing, in their order.
const std::vector<DefinicionConsulta>& ConsultasPorDefecto();

// Appends the records after the last whole record of the file, creating it when missing. The file
// is written anew under a temporary name and renamed over the old one (EscrituraSegura), so a
// failed write leaves it as it was. Raises ExcepcionVq when the file cannot be created or written
// or when the path is not a regular file (a folder, a device, a FIFO), which is left alone.
void AgregarRegistros(const QString& ruta, const std::vector<DefinicionConsulta>& definiciones);

// The definitions the program ships: the records of the installed "consultas.vqd" when the program
// is installed with one that holds any (platform/ArchivosInstalados.h), else ConsultasPorDefecto().
std::vector<DefinicionConsulta> ConsultasIncluidas();

// Writes the shipped definitions (ConsultasIncluidas) at the end of the file (creating it when
// missing).
// Raises ExcepcionVq when the file cannot be created or written.
void CrearConsultasPorDefecto(const QString& ruta);

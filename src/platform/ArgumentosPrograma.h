#pragma once
#include <QString>
#include <QStringList>

// The program's arguments: the family's session line ("@Server=...; @DbName=...; @Usuario=...;",
// in one argument or split at its blanks, anywhere among the others) and our own options.
//
//   tarifas [LINEA]                                              the editor
//   tarifas --reporte NOMBRE [--lista CODIGO] --pdf ARCHIVO LINEA   the report to a PDF file
//   tarifas --cotizar LISTA DESTINO CANTIDAD [ORIGEN] LINEA      a quote
//   tarifas --aplicar-programadas LINEA                          the scheduled versions due
//   tarifas --version                                            the version
//   tarifas --help                                               the forms and exit statuses

// True when `argumento` is a piece of the session line: it holds one of the line's tokens
// ("@Server", "@DbName", "@Usuario", "@Password", "@ParametroAdicional", "@Menu",
// "@UsuarioLogeado", "@Caja", case ignored) or one of the signs the line is made of (";", "=",
// "@": the family's marker "orvanta@", or a line split at its blanks, " ; @UsuarioLogeado = ana;").
// The values of the forms (codes, quantities, report names) hold none of them; an argument that
// starts with "--" is an option, never a piece of the line.
bool EsParteLineaSesion(const QString& argumento);

// What the arguments ask for. MalUso carries the reason (one Spanish line).
enum class ModoPrograma { Editor, Reporte, Cotizar, AplicarProgramadas, Ayuda, Version, MalUso };
struct PedidoPrograma {
    ModoPrograma modo = ModoPrograma::Editor;
    QString error;
};

// The form the arguments ask for: "--help" (or "-h", "--ayuda") anywhere gives Ayuda, "--version"
// Version; "--reporte"
// Reporte, "--cotizar" Cotizar, "--aplicar-programadas" AplicarProgramadas; an option the program
// does not know ("--reporter", say), both forms at once, or "--lista" / "--pdf" without "--reporte"
// give MalUso (the toolkit's own options,
// "--style=fusion", are left to it); anything else (the
// session line alone, or nothing) the editor. The forms read their own values (LeerPedidoReporte,
// LeerPedidoCotizacion).
PedidoPrograma LeerModoPrograma(const QStringList& argumentos);

// The options of the forms: "--reporte", "--lista", "--pdf", "--cotizar", "--fecha",
// "--aplicar-programadas", "--version", "--help".
bool EsOpcionConocida(const QString& argumento);

// Exit statuses shared by the forms without a window.
namespace SalidaPrograma {
constexpr int Bien = 0;
constexpr int MalUso = 1;
constexpr int SinSesion = 2;
constexpr int Fallido = 3;
} // namespace SalidaPrograma

// The text "--help" prints: the forms and their exit statuses.
QString AyudaPrograma();

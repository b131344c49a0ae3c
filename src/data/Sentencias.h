#pragma once
#include <QDate>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

// Lexical reading of statements written in SQL Server syntax, shared by the dialect translators.
// Reading never fails: an opening quote, bracket or comment without its closing one runs to the end
// of the text and is marked as not closed, so that nothing after it is ever rewritten.
namespace Sentencias {

struct Token {
    enum class Tipo : unsigned char {
        Palabra,          // name or keyword: letters, digits, "_", "@", "#", "$" (not starting with
                          // a digit or "$")
        Numero,           // digits with an optional decimal part ("12", "12.50")
        Espacio,          // a run of blanks, tabs and line breaks
        Simbolo,          // any other single character: ( ) , . ; = + * ...
        Literal,          // 'text' with its quotes ('' inside stands for one quote); also any
                          // quoted text or bracketed name left open at the end of the text
        Identificador,    // [name] or "name" with its delimiters
        Comentario,       // "--" to the end of the line, or /* ... */
        FechaAlmohadilla, // #d/m/yyyy# date literal (day first, optional time)
    };
    QStringView texto; // a view into the text that was read
    Tipo tipo = Tipo::Simbolo;
    // False for a literal or comment that reached the end of the text without its closing.
    bool cerrado = true;

    bool esSignificativo() const { return tipo != Tipo::Espacio && tipo != Tipo::Comentario; }
    // Case-insensitive comparison of a word token with a keyword.
    bool esPalabra(QLatin1String palabra) const {
        return tipo == Tipo::Palabra && texto.compare(palabra, Qt::CaseInsensitive) == 0;
    }
    bool esSimbolo(QChar c) const {
        return tipo == Tipo::Simbolo && texto.size() == 1 && texto[0] == c;
    }
};

// The text cut into tokens; joining their texts gives the text back unchanged. The tokens view
// the text, which must outlive them.
std::vector<Token> Tokenizar(const QString& texto);
std::vector<Token> Tokenizar(QString&&) = delete;

// Coarser view of the same reading: runs of plain statement text, string literals, delimited
// names and comments. Joining the segments gives the text back unchanged.
struct Segmento {
    enum class Tipo : unsigned char { Otro, Literal, Identificador, Comentario };
    Tipo tipo = Tipo::Otro;
    QString texto;
    bool cerrado = true;
};
std::vector<Segmento> PartirSegmentos(const QString& texto);

// The name inside [name] or "name", with the doubled closing delimiter undone.
QString NombreDelimitado(QStringView identificador);

// A calendar date written day first with "/" separators: d/m/yyyy, dd/mm/yyyy, d/m/yy or
// dd/mm/yy (two-digit years 00-29 are 2000-2029, 30-99 are 1930-1999). Nothing else is a date:
// no blanks, no other separators, no plain numbers; invalid days (31/02/2020) are refused.
std::optional<QDate> LeerFechaDiaMes(QStringView texto);

// The inside of a #...# literal: a day-first date as above, optionally followed by blanks and a
// time hh:mm or hh:mm:ss; blanks around are allowed.
struct FechaHora {
    QDate fecha;
    std::optional<QTime> hora;
};
std::optional<FechaHora> LeerFechaAlmohadilla(QStringView interior);

} // namespace Sentencias

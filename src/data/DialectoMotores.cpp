// Concatenations below build each text in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "data/DialectoMotores.h"
#include "data/DialectoOracle.h"
#include "data/Sentencias.h"
#include <initializer_list>
#include <memory>
#include <optional>

namespace {

using Sentencias::Token;
using TT = Token::Tipo;

// Compares the word with each listed text, ignoring case, and returns at the first match. An empty
// list gives false. The lists may hold symbols too, such as ",".
bool enLista(QStringView palabra, std::initializer_list<const char*> lista) {
    for (const char* p : lista)
        if (palabra.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// A statement as a tree: tokens, with every parenthesised part gathered into a group.

struct Elemento {
    // Token is a plain token from the tokenizer, Grupo is a parenthesised part, and Generado is
    // text produced by a rewrite, which is never rewritten again.
    enum class Clase : unsigned char { Token, Grupo, Generado };
    // Meaningful only for Clase::Token. Groups and generated text leave it default-constructed.
    Token token; // Token
    Clase clase = Clase::Token;
    bool esNombre = false; // Generado from a delimited name
    bool cerrado = true;   // Grupo: has its ")"
    bool opaco = false;    // Grupo: nested too deep, left as written
    // Something was removed or generated just before: keep it from gluing to what precedes it.
    bool separarAntes = false;

    // Only groups and generated text carry more; plain tokens, the many, stay small.
    struct Resto {
        QString texto;               // Generado: the final text, never rewritten again
        std::vector<Elemento> hijos; // Grupo: what stands between "(" and ")"
    };
    // Null for plain tokens. So hijos() may be called only on a Grupo and texto() only on a
    // Generado, because both dereference it.
    std::unique_ptr<Resto> resto;

    std::vector<Elemento>& hijos() { return resto->hijos; }
    const std::vector<Elemento>& hijos() const { return resto->hijos; }
    const QString& texto() const { return resto->texto; }

    // A group or generated text always counts as significant. A plain token answers through
    // Token::esSignificativo.
    bool significativo() const { return clase != Clase::Token || token.esSignificativo(); }
    bool palabra(const char* p) const {
        return clase == Clase::Token && token.esPalabra(QLatin1String(p));
    }
    bool simbolo(char c) const { return clase == Clase::Token && token.esSimbolo(QLatin1Char(c)); }
    bool esPalabra() const { return clase == Clase::Token && token.tipo == TT::Palabra; }
};

// Appends a plain-token element with default flags: not separated, not a group, no extra data.
void ponerToken(std::vector<Elemento>& el, const Token& tk) {
    el.emplace_back().token = tk;
}

// separarAntes is set so that anexar puts a blank before the text when it would otherwise glue to
// what precedes it, for example a word character ending the output followed by a generated word.
Elemento generado(const QString& texto, bool esNombre = false) {
    Elemento e;
    e.clase = Elemento::Clase::Generado;
    e.resto = std::make_unique<Elemento::Resto>();
    e.resto->texto = texto;
    e.esNombre = esNombre;
    e.separarAntes = true;
    return e;
}

// Nesting limit for groups. Past it, "(" and ")" stay plain symbols, so the recursion in procesar
// and renderizar goes at most this many levels deep.
constexpr std::size_t kProfundidadMaxima = 64;

// pila[0] is the top level and pila.back() the innermost open group. "(" pushes a level and ")"
// turns the innermost level into a Grupo appended to its parent. For "a(b(c", the result is [a,
// Grupo{b, Grupo{c}}], with both groups cerrado=false.
std::vector<Elemento> agrupar(const std::vector<Token>& tokens) {
    std::vector<std::vector<Elemento>> pila(1);
    pila.reserve(8);
    pila.front().reserve(tokens.size());
    bool opaco = false; // the deepest level holds "(" left as plain symbols
    int exceso = 0;     // how many of them are still open
    // Closes pila.back() into a group of its parent. opaco is set only when the level being closed
    // is the deepest one (size 65) and it received plain "(" symbols. It is then reset for any
    // later group at that depth.
    auto cerrarGrupo = [&](bool cerrado) {
        Elemento g;
        g.clase = Elemento::Clase::Grupo;
        g.resto = std::make_unique<Elemento::Resto>();
        g.resto->hijos = std::move(pila.back());
        g.cerrado = cerrado;
        g.opaco = pila.size() > kProfundidadMaxima && opaco;
        if (g.opaco) opaco = false;
        pila.pop_back();
        pila.back().push_back(std::move(g));
    };
    for (const Token& tk : tokens) {
        // At the limit, the "(" is stored as a symbol and counted in exceso, so that its matching
        // ")" is also stored as a symbol instead of closing a real group.
        if (tk.esSimbolo(QLatin1Char('('))) {
            if (pila.size() > kProfundidadMaxima) {
                ++exceso;
                opaco = true;
                ponerToken(pila.back(), tk);
            } else {
                pila.emplace_back().reserve(8);
            }
        } else if (tk.esSimbolo(QLatin1Char(')'))) {
            // A ")" first pairs with a plain "(" of the deepest level. Then it closes a real
            // group. A stray ")" at the top level stays a plain token.
            if (exceso > 0) {
                --exceso;
                ponerToken(pila.back(), tk);
            } else if (pila.size() > 1) {
                cerrarGrupo(true);
            } else {
                ponerToken(pila.back(), tk);
            }
        } else {
            ponerToken(pila.back(), tk);
        }
    }
    // Groups still open at the end keep cerrado=false, so renderizarUno writes their "(" but not a
    // ")", and the text stays as written.
    while (pila.size() > 1)
        cerrarGrupo(false);
    return std::move(pila.front());
}

// Declared ahead because renderizarUno and renderizar call each other for nested groups.
void renderizar(const std::vector<Elemento>& elementos, QString& salida);

// Characters that can continue an identifier or a variable name. Two of them written side by side
// would read as one word.
bool caracterDePalabra(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') ||
           c == QLatin1Char('#') || c == QLatin1Char('$');
}

// Appends a piece; a blank goes in between when joining them would read differently: two quotes
// (one literal or name instead of two), and, after a removal, two word characters or the
// characters that open a comment.
void anexar(QString& salida, QStringView pieza, bool separar) {
    // The first piece, or an empty piece, is appended with no check. Two single quotes always get
    // a blank, because '' would read as an escaped quote inside one literal. For example 'a'
    // followed by 'b' gives 'a' 'b'.
    if (!salida.isEmpty() && !pieza.isEmpty()) {
        const QChar a = salida.back();
        const QChar b = pieza.front();
        const bool comillas = a == b && (a == QLatin1Char('\'') || a == QLatin1Char('"'));
        const bool pegadas = (caracterDePalabra(a) && caracterDePalabra(b)) ||
                             (a == QLatin1Char('-') && b == QLatin1Char('-')) ||
                             (a == QLatin1Char('/') && b == QLatin1Char('*')) ||
                             (a == QLatin1Char('*') && b == QLatin1Char('/'));
        if (comillas || (separar && pegadas)) salida += QLatin1Char(' ');
    }
    salida += pieza;
}

// A group writes "(" (with the same separation check), then its children, then ")" only if it was
// closed. A ")" never needs a blank.
void renderizarUno(const Elemento& e, QString& salida) {
    switch (e.clase) {
    case Elemento::Clase::Token:
        anexar(salida, e.token.texto, e.separarAntes);
        break;
    case Elemento::Clase::Generado:
        anexar(salida, e.texto(), e.separarAntes);
        break;
    case Elemento::Clase::Grupo:
        anexar(salida, u"(", e.separarAntes);
        renderizar(e.hijos(), salida);
        if (e.cerrado) salida += QLatin1Char(')');
        break;
    }
}

void renderizar(const std::vector<Elemento>& elementos, QString& salida) {
    for (const Elemento& e : elementos)
        renderizarUno(e, salida);
}

// Renders el[desde, hasta) into a fresh string, so the first piece never gets a leading blank.
QString texto(const std::vector<Elemento>& elementos, std::size_t desde, std::size_t hasta) {
    QString s;
    for (std::size_t i = desde; i < hasta; ++i)
        renderizarUno(elementos[i], s);
    return s;
}

QString texto(const Elemento& e) {
    QString s;
    renderizarUno(e, s);
    return s;
}

// Returns el.size() when nothing significant remains. Callers compare the result against the size.
std::size_t siguienteSignificativo(const std::vector<Elemento>& el, std::size_t i) {
    while (i < el.size() && !el[i].significativo())
        ++i;
    return i;
}

// Skips only blank tokens. A comment between a function name and its "(" therefore stops
// reescribir from seeing a call.
std::size_t siguienteNoBlanco(const std::vector<Elemento>& el, std::size_t i) {
    while (i < el.size() && el[i].clase == Elemento::Clase::Token &&
           el[i].token.tipo == TT::Espacio)
        ++i;
    return i;
}

// The largest size_t, which no valid index reaches. It marks "not found" for searches that go
// backwards.
constexpr std::size_t kNinguno = static_cast<std::size_t>(-1);

// Index of the previous significant element, or kNinguno.
std::size_t anteriorSignificativo(const std::vector<Elemento>& el, std::size_t i) {
    // Decrements before reading, so index i itself is never examined and i == 0 yields kNinguno.
    while (i > 0) {
        --i;
        if (el[i].significativo()) return i;
    }
    return kNinguno;
}

// False for "()" and for a group holding only blanks or comments.
bool tieneContenido(const std::vector<Elemento>& el) {
    return siguienteSignificativo(el, 0) < el.size();
}

// The arguments of a call: the group's elements cut at its own commas, each rendered and trimmed
// (keeping the line break that ends a "--" comment, so the comment cannot swallow what follows).
std::vector<QString> argumentos(const std::vector<Elemento>& hijos) {
    // The loop runs to i == size, so the last argument is emitted too, and "()" yields one empty
    // argument. Commas inside nested groups belong to the children, so "(a, f(b,c))" gives "a" and
    // "f(b,c)".
    std::vector<QString> args;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i <= hijos.size(); ++i) {
        if (i == hijos.size() || hijos[i].simbolo(',')) {
            QString arg = texto(hijos, inicio, i).trimmed();
            std::size_t ultimo = i;
            // trimmed() has removed the line break that ends a trailing "--" comment. The code
            // walks back over blanks to find that comment and restores a "\n".
            while (ultimo > inicio && hijos[ultimo - 1].clase == Elemento::Clase::Token &&
                   hijos[ultimo - 1].token.tipo == TT::Espacio)
                --ultimo;
            if (ultimo > inicio && hijos[ultimo - 1].clase == Elemento::Clase::Token &&
                hijos[ultimo - 1].token.tipo == TT::Comentario &&
                hijos[ultimo - 1].token.texto.startsWith(QLatin1String("--")))
                arg += QLatin1Char('\n');
            args.push_back(arg);
            inicio = i + 1;
        }
    }
    return args;
}

// ---------------------------------------------------------------------------------------------
// Rewrites of single constructs.

bool esDbo(const Elemento& e) {
    // Matches the word dbo, or a delimited name whose inner text is dbo, ignoring case.
    if (e.clase != Elemento::Clase::Token) return false;
    if (e.token.tipo == TT::Palabra) return e.token.esPalabra(QLatin1String("dbo"));
    return e.token.tipo == TT::Identificador &&
           Sentencias::NombreDelimitado(e.token.texto)
                   .compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0;
}

bool esNombreSimple(const Elemento& e) {
    return e.clase == Elemento::Clase::Token &&
           (e.token.tipo == TT::Palabra || e.token.tipo == TT::Identificador);
}

// How many elements of a database or owner prefix start at i (0 when none): db.dbo. [db].DBO.
// db.. dbo.
// `trasPunto`: the element before i is a ".", so i is not the start of a name.
std::size_t prefijoBase(const std::vector<Elemento>& el, std::size_t i, bool trasPunto) {
    // Precondition: i < el.size().
    const std::size_t n = el.size();
    // Right after a "." the element continues a qualified name, so a column or table named dbo in
    // "t.dbo" is kept.
    if (trasPunto || !esNombreSimple(el[i])) return 0;
    // The longest form is checked first. "db.dbo." gives 4, "db.." gives 3, and "dbo." gives 2.
    // For example, "master.dbo.T" drops 4 elements and leaves "T".
    if (i + 3 < n && el[i + 1].simbolo('.') && esDbo(el[i + 2]) && el[i + 3].simbolo('.')) return 4;
    if (i + 2 < n && el[i + 1].simbolo('.') && el[i + 2].simbolo('.')) return 3;
    if (esDbo(el[i]) && i + 1 < n && el[i + 1].simbolo('.')) return 2;
    return 0;
}

// Takes the text Sentencias::NombreDelimitado returns, lowercases it for PostgreSQL, doubles every
// double quote and wraps it in double quotes. An inner name Mi"X becomes "Mi""X" on SQLite and
// "mi""x" on PostgreSQL.
QString nombreDelimitado(const Token& tk, Motor motor) {
    QString nombre = Sentencias::NombreDelimitado(tk.texto);
    if (motor == Motor::PostgreSQL) nombre = nombre.toLower();
    nombre.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + nombre + QLatin1Char('"');
}

// The first and last characters of the token are dropped before parsing. Text that does not parse
// is returned as written. Otherwise the result is a quoted 'yyyy-MM-dd' literal, with ' HH:mm:ss'
// added when a time is present.
QString fechaIso(QStringView almohadilla) {
    const auto f = Sentencias::LeerFechaAlmohadilla(almohadilla.mid(1, almohadilla.size() - 2));
    if (!f) return almohadilla.toString();
    QString s = f->fecha.toString(QStringLiteral("yyyy-MM-dd"));
    if (f->hora) s += QLatin1Char(' ') + f->hora->toString(QStringLiteral("HH:mm:ss"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

// A CONVERT style number with the equivalent SQLite strftime format and PostgreSQL to_char format.
struct Estilo {
    int numero;
    const char* sqlite;
    const char* postgres;
};
// A style number not listed here makes convertir keep the CONVERT call unchanged.
constexpr Estilo kEstilos[] = {
    {101, "%m/%d/%Y", "MM/DD/YYYY"}, {103, "%d/%m/%Y", "DD/MM/YYYY"},
    {104, "%d.%m.%Y", "DD.MM.YYYY"}, {105, "%d-%m-%Y", "DD-MM-YYYY"},
    {108, "%H:%M:%S", "HH24:MI:SS"}, {111, "%Y/%m/%d", "YYYY/MM/DD"},
    {112, "%Y%m%d", "YYYYMMDD"},     {120, "%Y-%m-%d %H:%M:%S", "YYYY-MM-DD HH24:MI:SS"},
};

// Handles CONVERT(type, value) and CONVERT(type, value, style). Any other argument count keeps the
// call.
std::optional<QString> convertir(const Elemento& grupo, Motor motor) {
    const std::vector<QString> args = argumentos(grupo.hijos());
    if (args.size() != 2 && args.size() != 3) return std::nullopt;
    // The type: one word, optionally with its size in parentheses.
    std::size_t coma = 0;
    // This cannot run past the end: two or more arguments mean argumentos found a comma at this
    // level.
    while (!grupo.hijos()[coma].simbolo(','))
        ++coma;
    // The first argument must be one word, optionally followed by one group holding its size.
    // "varchar(20)" and "decimal(10,2)" pass, while two words before the comma return nothing.
    const std::size_t t = siguienteSignificativo(grupo.hijos(), 0);
    if (t >= coma || !grupo.hijos()[t].esPalabra()) return std::nullopt;
    std::size_t resto = siguienteSignificativo(grupo.hijos(), t + 1);
    if (resto < coma && grupo.hijos()[resto].clase == Elemento::Clase::Grupo)
        resto = siguienteSignificativo(grupo.hijos(), resto + 1);
    if (resto < coma) return std::nullopt;
    const QStringView tipo = grupo.hijos()[t].token.texto;
    // Already rewritten, because procesar handles the children before the level that holds the
    // call.
    const QString& valor = args[1];
    if (valor.isEmpty()) return std::nullopt;
    const bool esTexto = enLista(tipo, {"nvarchar", "varchar", "char", "nchar", "text", "ntext"});
    const bool esEntero = enLista(tipo, {"int", "integer", "bigint", "smallint", "tinyint"});
    // A style applies only to text targets. CONVERT(varchar(10), d, 103) becomes
    // strftime('%d/%m/%Y',d) on SQLite and to_char(d,'DD/MM/YYYY') on PostgreSQL.
    if (args.size() == 3) {
        if (!esTexto) return std::nullopt;
        bool ok = false;
        const int estilo = args[2].toInt(&ok);
        if (!ok) return std::nullopt;
        for (const Estilo& e : kEstilos) {
            if (e.numero != estilo) continue;
            if (motor == Motor::SQLite)
                return QStringLiteral("strftime('") + QLatin1String(e.sqlite) +
                       QStringLiteral("',") + valor + QLatin1Char(')');
            return QStringLiteral("to_char(") + valor + QStringLiteral(",'") +
                   QLatin1String(e.postgres) + QStringLiteral("')");
        }
        return std::nullopt;
    }
    // PostgreSQL: our schema's domain nvarchar keeps the family's case-insensitive comparisons
    // (and LIKE) on the converted text.
    if (esTexto)
        return QStringLiteral("CAST(") + valor +
               (motor == Motor::PostgreSQL ? QStringLiteral(" AS NVARCHAR)")
                                           : QStringLiteral(" AS TEXT)"));
    // The type's size is dropped: CONVERT(int, x) gives CAST(x AS INTEGER). Types that are neither
    // text nor integer, and styles not in kEstilos, keep the call.
    if (esEntero) return QStringLiteral("CAST(") + valor + QStringLiteral(" AS INTEGER)");
    return std::nullopt;
}

// A call of a SQL Server function rewritten for the engine, or nothing when the call stays.
std::optional<QString> funcion(QStringView nombre, const Elemento& grupo, Motor motor) {
    // Returns nothing, which keeps the call as written, for any name outside the six handled here.
    const bool sqlite = motor == Motor::SQLite;
    auto es = [&](const char* p) {
        return nombre.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    };
    if (!enLista(nombre, {"getdate", "charindex", "len", "isnull", "substring", "convert"}))
        return std::nullopt;
    // The group's full content, rendered after its own rewrite, for the calls that keep their
    // arguments as they are.
    QString interior;
    renderizar(grupo.hijos(), interior);
    // Only GETDATE() with nothing inside is replaced.
    if (es("getdate")) {
        if (tieneContenido(grupo.hijos())) return std::nullopt;
        return sqlite ? QStringLiteral("datetime('now','localtime')")
                      : QStringLiteral("LOCALTIMESTAMP(0)");
    }
    // The argument order is swapped: CHARINDEX(find, text) becomes instr(text, find) or
    // strpos(text, find). A third argument, or an empty one, keeps the call.
    if (es("charindex")) {
        const std::vector<QString> args = argumentos(grupo.hijos());
        if (args.size() != 2 || args[0].isEmpty() || args[1].isEmpty()) return std::nullopt;
        return (sqlite ? QStringLiteral("instr(") : QStringLiteral("strpos(")) + args[1] +
               QLatin1Char(',') + args[0] + QLatin1Char(')');
    }
    // The rtrim keeps LEN's result for text with trailing blanks: LEN('ab  ') counts 2, and
    // length(rtrim('ab  ')) is 2 too.
    if (es("len")) {
        if (!tieneContenido(grupo.hijos())) return std::nullopt;
        return QStringLiteral("length(rtrim(") + interior + QStringLiteral("))");
    }
    // Same arguments under the engine's name: ISNULL(a,b) becomes ifnull(a,b) or coalesce(a,b).
    if (es("isnull"))
        return (sqlite ? QStringLiteral("ifnull(") : QStringLiteral("coalesce(")) + interior +
               QLatin1Char(')');
    // Renamed only for SQLite. On PostgreSQL, substring stays as written.
    if (es("substring") && sqlite) return QStringLiteral("substr(") + interior + QLatin1Char(')');
    if (es("convert")) return convertir(grupo, motor);
    return std::nullopt;
}

// True only when the group holds the single word NOLOCK. "WITH (NOLOCK, INDEX(x))" is kept.
bool soloNolock(const Elemento& grupo) {
    const std::size_t i = siguienteSignificativo(grupo.hijos(), 0);
    return i < grupo.hijos().size() && grupo.hijos()[i].palabra("nolock") &&
           siguienteSignificativo(grupo.hijos(), i + 1) == grupo.hijos().size();
}

bool esBlanco(const Elemento& e) {
    return e.clase == Elemento::Clase::Token && e.token.tipo == TT::Espacio;
}

// Drops the blanks at the end of el[0, w), unless they end a "--" comment.
void quitarBlancosFinales(std::vector<Elemento>& el, std::size_t& w) {
    // Used when dropping WITH (NOLOCK): the blanks before WITH leave the output, so "T WITH
    // (NOLOCK) WHERE" becomes "T WHERE". When those blanks follow a "--" comment they are kept,
    // since a line break among them ends that comment.
    std::size_t fin = w;
    while (fin > 0 && esBlanco(el[fin - 1]))
        --fin;
    if (fin > 0 && el[fin - 1].clase == Elemento::Clase::Token &&
        el[fin - 1].token.tipo == TT::Comentario &&
        el[fin - 1].token.texto.startsWith(QLatin1String("--")))
        return;
    w = fin;
}

// Single constructs of one level, rewritten in place: every element read gives at most one.
void reescribir(std::vector<Elemento>& el, Motor motor) {
    const std::size_t n = el.size();
    std::size_t w = 0;          // elements kept so far, in el[0, w)
    bool quitado = false;       // elements were dropped just before the next one kept
    bool puntoAnterior = false; // the element read before i was a "."
    for (std::size_t i = 0; i < n;) {
        std::size_t fin = i + 1;       // end of what this step reads
        std::optional<Elemento> nuevo; // what it writes instead, if anything
        bool conservar = false;        // or el[i] itself
        const Elemento& e = el[i];
        // Groups were already processed by procesar, and generated text is final, so both are kept
        // untouched.
        if (e.clase != Elemento::Clase::Token) {
            conservar = true;
        } else if (const std::size_t prefijo = prefijoBase(el, i, puntoAnterior)) {
            fin = i + prefijo;
        } else if (e.token.tipo == TT::Palabra) {
            const Token& tk = e.token;
            // A call is a word followed, after blanks only, by a closed group.
            const std::size_t j = siguienteNoBlanco(el, i + 1);
            const bool llamada = j < n && el[j].clase == Elemento::Clase::Grupo && el[j].cerrado;
            std::optional<QString> reescrita;
            if (llamada) reescrita = funcion(tk.texto, el[j], motor);
            if (reescrita) {
                nuevo = generado(*reescrita);
                fin = j + 1;
            } else if (llamada && tk.esPalabra(QLatin1String("with")) && soloNolock(el[j])) {
                quitarBlancosFinales(el, w);
                fin = j + 1;
            } else if (tk.texto.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 &&
                       i + 1 < n && el[i + 1].clase == Elemento::Clase::Token &&
                       el[i + 1].token.tipo == TT::Literal) {
                // the N of N'text' is dropped
            } else {
                conservar = true;
            }
        } else if (e.token.tipo == TT::Identificador) {
            // Marked esNombre so that completarDelete still treats the rewritten name as a table.
            nuevo = generado(nombreDelimitado(e.token, motor), true);
        } else if (e.token.tipo == TT::FechaAlmohadilla) {
            nuevo = generado(fechaIso(e.token.texto));
        } else {
            conservar = true;
        }
        // Uses the last element this step read. After "a." the next name is therefore not taken as
        // the start of a prefix.
        puntoAnterior = el[fin - 1].simbolo('.');
        if (conservar || nuevo) {
            Elemento& destino = el[w];
            if (nuevo)
                destino = std::move(*nuevo);
            else if (w != i)
                destino = std::move(el[i]);
            // The removal is carried into the kept element, so anexar can separate it from what
            // precedes it.
            destino.separarAntes = destino.separarAntes || quitado;
            quitado = false;
            ++w;
        } else {
            quitado = true;
        }
        i = fin;
    }
    // Cuts off the tail, which holds elements already moved from or dropped.
    el.resize(w);
}

// ---------------------------------------------------------------------------------------------
// TOP and DELETE, which need the whole statement of one level.

// What ends a SELECT (or the search for a DELETE's FROM) at its own level.
bool terminaSentencia(const Elemento& e) {
    // Statement ends are found only at the current level, since nested SELECTs sit inside groups.
    if (e.simbolo(';')) return true;
    return e.esPalabra() &&
           enLista(e.token.texto,
                   {"union",   "except",   "intersect", "select",  "insert", "update",   "delete",
                    "create",  "drop",     "alter",     "begin",   "commit", "rollback", "go",
                    "declare", "truncate", "exec",      "execute", "set",    "print"});
}

// Used to write generated keywords in the case the person typed: lowercase when the source word
// has no capitals.
bool sinMayusculas(QStringView palabra) {
    for (QChar c : palabra)
        if (c.isUpper()) return false;
    return true;
}

// TOP n, TOP @var, or TOP (expr) with something inside the parentheses.
bool esCantidad(const Elemento& e) {
    if (e.clase == Elemento::Clase::Grupo) return e.cerrado && tieneContenido(e.hijos());
    if (e.clase != Elemento::Clase::Token) return false;
    return e.token.tipo == TT::Numero ||
           (e.token.tipo == TT::Palabra && e.token.texto.startsWith(QLatin1Char('@')));
}

// Changes to one level, applied together once every construct of the level has been found. The
// tables are only made when there is a change.
struct Cambios {
    // Indices refer to the level as it stands after reescribir. Both limitarTop and
    // completarDelete record against these indices, so aplicar, which shifts them, must run last.
    explicit Cambios(std::size_t n) : n_(n) {}
    std::vector<bool> borrar;
    std::vector<QString> antes;   // generated text put before the element
    std::vector<QString> despues; // generated text put after the element

    // An empty borrar means no change was recorded, so the tables are allocated only on the first
    // change.
    void preparar() {
        if (!borrar.empty()) return;
        borrar.assign(n_, false);
        antes.resize(n_);
        despues.resize(n_);
    }
    void borrarElemento(std::size_t i) {
        preparar();
        borrar[i] = true;
    }
    void agregarAntes(std::size_t i, const QString& texto) {
        preparar();
        antes[i] += texto;
    }
    void agregarDespues(std::size_t i, const QString& texto) {
        preparar();
        despues[i] += texto;
    }

    // For each element the order is: text put before, the element unless it is deleted, text put
    // after. Generated pieces carry separarAntes.
    void aplicar(std::vector<Elemento>& el) {
        if (borrar.empty()) return;
        std::vector<Elemento> salida;
        salida.reserve(el.size() + 4);
        bool quitado = false;
        for (std::size_t i = 0; i < el.size(); ++i) {
            if (!antes[i].isEmpty()) salida.push_back(generado(antes[i]));
            if (!borrar[i]) {
                el[i].separarAntes = el[i].separarAntes || quitado;
                quitado = false;
                salida.push_back(std::move(el[i]));
            } else {
                quitado = true;
            }
            if (!despues[i].isEmpty()) salida.push_back(generado(despues[i]));
        }
        el = std::move(salida);
    }

private:
    std::size_t n_;
};

// Turns SELECT [DISTINCT|ALL] TOP n ... into the same statement with TOP n removed and LIMIT n
// appended. "SELECT TOP 5 a FROM t WHERE x=1" becomes "SELECT a FROM t WHERE x=1 LIMIT 5".
void limitarTop(std::vector<Elemento>& el, Cambios& cambios) {
    const std::size_t n = el.size();
    for (std::size_t i = 0; i < n;) {
        if (!el[i].palabra("select")) {
            ++i;
            continue;
        }
        std::size_t top = siguienteSignificativo(el, i + 1);
        if (top < n && (el[top].palabra("distinct") || el[top].palabra("all")))
            top = siguienteSignificativo(el, top + 1);
        if (top >= n || !el[top].palabra("top")) {
            ++i;
            continue;
        }
        const std::size_t cantidad = siguienteSignificativo(el, top + 1);
        if (cantidad >= n || !esCantidad(el[cantidad])) {
            ++i;
            continue;
        }
        const std::size_t tras = siguienteSignificativo(el, cantidad + 1);
        // TOP 100 PERCENT means every row, so TOP, the count, PERCENT and the blanks after it are
        // deleted with nothing added.
        if (tras < n && el[tras].palabra("percent") &&
            texto(el[cantidad]).trimmed() == QLatin1String("100")) {
            // Every row: the limit goes away with the blanks after it.
            std::size_t finBorrado = tras + 1;
            while (finBorrado < n && el[finBorrado].clase == Elemento::Clase::Token &&
                   el[finBorrado].token.tipo == TT::Espacio)
                ++finBorrado;
            for (std::size_t x = top; x < finBorrado; ++x)
                cambios.borrarElemento(x);
            ++i;
            continue;
        }
        // Any other PERCENT, and WITH TIES, are left as written.
        if (tras < n && (el[tras].palabra("percent") || el[tras].palabra("with"))) {
            ++i;
            continue;
        }
        std::size_t fin = cantidad + 1;
        // fin stops at the element that ends the statement at this level, or at the end of the
        // level.
        while (fin < n && !terminaSentencia(el[fin]))
            ++fin;
        std::size_t ultimo = fin;
        // LIMIT goes after the last significant element, so blanks and comments before the
        // statement's end stay after it.
        for (std::size_t x = fin; x > cantidad + 1; --x)
            if (el[x - 1].significativo()) {
                ultimo = x - 1;
                break;
            }
        if (ultimo == fin) { // nothing after the count: not a statement to translate
            i = fin;
            continue;
        }
        // Deletes TOP, the count and the blanks after the count. The blanks between SELECT and TOP
        // stay, so exactly one gap remains.
        std::size_t finBorrado = cantidad + 1;
        while (finBorrado < ultimo && el[finBorrado].clase == Elemento::Clase::Token &&
               el[finBorrado].token.tipo == TT::Espacio)
            ++finBorrado;
        for (std::size_t x = top; x < finBorrado; ++x)
            cambios.borrarElemento(x);
        const bool minusculas = sinMayusculas(el[top].token.texto);
        cambios.agregarDespues(
            ultimo, (minusculas ? QStringLiteral(" limit ") : QStringLiteral(" LIMIT ")) +
                        texto(el[cantidad]).trimmed());
        // The next pass starts at the element that ended this statement, so a SELECT after a UNION
        // is examined too.
        i = fin;
    }
}

// The excluded words follow DELETE in other grammars, such as DELETE FROM, DELETE TOP, and ON
// DELETE CASCADE / SET / NO ACTION / RESTRICT.
bool esNombreTabla(const Elemento& e) {
    if (e.clase == Elemento::Clase::Generado) return e.esNombre;
    if (e.clase != Elemento::Clase::Token) return false;
    if (e.token.tipo == TT::Identificador) return true;
    return e.token.tipo == TT::Palabra &&
           !enLista(e.token.texto,
                    {"from", "top", "as", "cascade", "set", "no", "restrict", "on", "to", "where"});
}

// Inserts FROM before the table in "DELETE t WHERE ...". DELETE is skipped after a comma or after
// ON, GRANT, REVOKE, FOR, AFTER, OF or INSTEAD, where it names an action rather than starting a
// statement.
void completarDelete(std::vector<Elemento>& el, Cambios& cambios) {
    const std::size_t n = el.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!el[i].palabra("delete")) continue;
        const std::size_t previo = anteriorSignificativo(el, i);
        if (previo != kNinguno && (el[previo].simbolo(',') ||
                                   (el[previo].esPalabra() &&
                                    enLista(el[previo].token.texto, {"on", "grant", "revoke", "for",
                                                                     "after", "of", "instead"}))))
            continue;
        const std::size_t tabla = siguienteSignificativo(el, i + 1);
        if (tabla >= n || !esNombreTabla(el[tabla])) continue;
        // Scanning stops at the end of the statement at this level.
        bool conFrom = false; // DELETE alias FROM table ... stays as written
        for (std::size_t x = tabla + 1; x < n && !terminaSentencia(el[x]); ++x)
            if (el[x].palabra("from")) {
                conFrom = true;
                break;
            }
        if (conFrom) continue;
        // The inserted FROM follows the case of DELETE: "delete t" gets "from t".
        cambios.agregarAntes(tabla, sinMayusculas(el[i].token.texto) ? QStringLiteral("from ")
                                                                     : QStringLiteral("FROM "));
    }
}

// Works bottom-up: children first, with opaque groups skipped, so a call's arguments are final
// before the call is rewritten. reescribir runs before TOP and DELETE so that prefixes are gone
// and delimited names are already generated names.
void procesar(std::vector<Elemento>& el, Motor motor) {
    for (Elemento& e : el)
        if (e.clase == Elemento::Clase::Grupo && !e.opaco) procesar(e.hijos(), motor);
    reescribir(el, motor);
    Cambios cambios(el.size());
    limitarTop(el, cambios);
    completarDelete(el, cambios);
    cambios.aplicar(el);
}

// ---------------------------------------------------------------------------------------------
// Transaction commands.

std::size_t siguienteSignificativo(const std::vector<Token>& tk, std::size_t i) {
    while (i < tk.size() && !tk[i].esSignificativo())
        ++i;
    return i;
}

// Matches TRAN or TRANSACTION, ignoring case.
bool esTran(const Token& t) {
    return t.esPalabra(QLatin1String("tran")) || t.esPalabra(QLatin1String("transaction"));
}

// The transaction command starting at token i, normalised, and the index of its last token.
std::optional<QString> comandoTransaccion(const std::vector<Token>& tk, std::size_t i,
                                          std::size_t* ultimo) {
    // A BEGIN needs TRAN or TRANSACTION, since a plain BEGIN opens a block. COMMIT and ROLLBACK
    // stand alone or take TRAN, TRANSACTION or WORK. A name after TRAN is not part of the command,
    // and *ultimo is set only when a command is returned.
    const std::size_t j = siguienteSignificativo(tk, i + 1);
    const bool conTran = j < tk.size() && esTran(tk[j]);
    if (tk[i].esPalabra(QLatin1String("begin"))) {
        if (!conTran) return std::nullopt;
        *ultimo = j;
        return QStringLiteral("BEGIN TRANSACTION");
    }
    const bool commit = tk[i].esPalabra(QLatin1String("commit"));
    if (!commit && !tk[i].esPalabra(QLatin1String("rollback"))) return std::nullopt;
    const bool conWork = j < tk.size() && tk[j].esPalabra(QLatin1String("work"));
    *ultimo = conTran || conWork ? j : i;
    return commit ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("ROLLBACK TRANSACTION");
}

// The whole statement as a transaction command (a final ";" allowed), normalised.
std::optional<QString> sentenciaDeTransaccion(const std::vector<Token>& tk) {
    // "commit tran;" gives "COMMIT TRANSACTION". Any token after the optional ";" returns nothing,
    // so the statement goes through the normal rewrite.
    const std::size_t i = siguienteSignificativo(tk, 0);
    if (i >= tk.size() || tk[i].tipo != TT::Palabra) return std::nullopt;
    std::size_t ultimo = 0;
    const auto comando = comandoTransaccion(tk, i, &ultimo);
    if (!comando) return std::nullopt;
    std::size_t resto = siguienteSignificativo(tk, ultimo + 1);
    if (resto < tk.size() && tk[resto].esSimbolo(QLatin1Char(';')))
        resto = siguienteSignificativo(tk, resto + 1);
    if (resto < tk.size()) return std::nullopt;
    return comando;
}

// ---------------------------------------------------------------------------------------------
// Script cutting.

bool tieneSalto(const Token& t) {
    // A blank token that holds a line break of either kind.
    return t.tipo == TT::Espacio &&
           (t.texto.contains(QLatin1Char('\n')) || t.texto.contains(QLatin1Char('\r')));
}

// A "GO" line: GO alone on its line, optionally with a repeat count or a trailing comment.
// Returns the index of the line's last token.
std::optional<std::size_t> lineaGo(const std::vector<Token>& tk, std::size_t i) {
    // GO must begin its line (previous token a blank with a line break, or the script's start).
    // After it only a count, a "--" comment and blanks may follow on that line. The returned index
    // excludes the line break, which then stays outside every item.
    if (!tk[i].esPalabra(QLatin1String("go"))) return std::nullopt;
    if (i > 0 && !tieneSalto(tk[i - 1])) return std::nullopt;
    const std::size_t n = tk.size();
    std::size_t j = i + 1;
    auto blancoSinSalto = [&] { return j < n && tk[j].tipo == TT::Espacio && !tieneSalto(tk[j]); };
    if (blancoSinSalto()) ++j;
    if (j < n && tk[j].tipo == TT::Numero) {
        ++j;
        if (blancoSinSalto()) ++j;
    }
    if (j < n && tk[j].tipo == TT::Comentario && tk[j].texto.startsWith(QLatin1String("--"))) ++j;
    // Anything else on the line means this GO is not a separator.
    if (j < n && !tieneSalto(tk[j])) return std::nullopt;
    return j - 1;
}

// Gathers the tokens of the current item, which always stand one after the other in the script.
class Cortador {
public:
    // Only a reference is kept. Tokens must be views into this same string, since agregar computes
    // offsets by pointer difference, and the script must outlive the Cortador.
    explicit Cortador(const QString& script) : script_(script) {}
    // Finished items in script order.
    std::vector<QString> items;

    // The item is the span from its first to its last token, trimmed. A span with no significant
    // token, only blanks or comments, is dropped. All state is reset for the next item.
    void cerrar() {
        if (significativos_ > 0)
            items.push_back(QStringView(script_).mid(inicio_, fin_ - inicio_).trimmed().toString());
        inicio_ = fin_ = -1;
        primera_ = segunda_ = anterior_ = QStringView();
        significativos_ = 0;
        profundidad_ = 0;
        cuerpo_ = false;
    }
    // Closes the current item, then adds a ready-made text, such as a normalised transaction
    // command.
    void agregarItem(const QString& item) {
        cerrar();
        items.push_back(item);
    }
    bool enCuerpo() const { return cuerpo_; }
    int profundidad() const { return profundidad_; }

    // Depth and span are updated for every token, blanks and comments included. The first two
    // significant words detect CREATE/ALTER of a PROC, PROCEDURE, FUNCTION or TRIGGER, and then
    // the whole body stays in this item until a GO line.
    void agregar(const Token& t) {
        if (t.esSimbolo(QLatin1Char('(')))
            ++profundidad_;
        else if (t.esSimbolo(QLatin1Char(')')) && profundidad_ > 0)
            --profundidad_;
        // The offset of the token's text inside the script.
        const qsizetype desde = t.texto.data() - script_.constData();
        if (inicio_ < 0) inicio_ = desde;
        fin_ = desde + t.texto.size();
        if (!t.esSignificativo()) return;
        ++significativos_;
        if (significativos_ == 1) primera_ = t.texto;
        if (significativos_ == 2) {
            segunda_ = t.texto;
            if (enLista(primera_, {"create", "alter"}) &&
                enLista(segunda_, {"proc", "procedure", "function", "trigger"}))
                cuerpo_ = true;
        }
        anterior_ = t.texto;
    }

    // True when the word starts a new statement rather than continuing the current one;
    // `siguiente` is the next significant token's text.
    bool empiezaSentencia(const Token& t, QStringView siguiente) const {
        // Scripts may omit ";". A new statement begins at a word from the lists below. "UPDATE t
        // SET a=1 DELETE FROM u" splits before DELETE, while "ON DELETE" and "INSERT INTO t SELECT
        // ..." do not split.
        if (significativos_ == 0 || t.tipo != TT::Palabra) return false;
        if (enLista(anterior_,
                    {"on", "grant", "revoke", "for", "after", "of", "instead", ",", "into", "by"}))
            return false;
        const QStringView w = t.texto;
        // A SELECT after INSERT is that INSERT's source, so a new statement starts only after the
        // listed statement kinds, and never after UNION, ALL, EXCEPT, INTERSECT or AS.
        if (t.esPalabra(QLatin1String("select")))
            return enLista(primera_, {"select", "update", "delete", "drop", "alter", "truncate",
                                      "grant", "revoke", "exec", "execute", "merge"}) &&
                   !enLista(anterior_, {"union", "all", "except", "intersect", "as"});
        if (!enLista(w, {"insert", "update", "delete", "create", "drop", "alter", "truncate",
                         "grant", "revoke", "merge", "exec", "execute"}))
            return false;
        // Inside ALTER TABLE, DROP and ALTER name a column or constraint unless an object follows.
        if (enLista(primera_, {"alter"}) && enLista(w, {"drop", "alter"}))
            return enLista(siguiente, {"table", "view", "index", "procedure", "proc", "function",
                                       "trigger", "database", "schema", "synonym", "sequence",
                                       "type", "user", "role", "login"});
        // INSERT ... EXEC takes its rows from the procedure, so EXEC continues the INSERT.
        if (enLista(primera_, {"insert"}) && enLista(w, {"exec", "execute"})) return false;
        // A MERGE holds INSERT, UPDATE and DELETE in its own clauses.
        if (enLista(primera_, {"merge"})) return false;
        return true;
    }

private:
    // All views point into script_. inicio_ and fin_ are -1 while no token has been gathered.
    const QString& script_;
    qsizetype inicio_ = -1, fin_ = -1;         // the current item's span in the script
    QStringView primera_, segunda_, anterior_; // views into the script
    int significativos_ = 0;
    int profundidad_ = 0;
    bool cuerpo_ = false;
};

// Whether the statement holds anything the rewrite acts on; most texts can then be returned as
// they are without building the tree.
bool hayQueTraducir(const std::vector<Token>& tokens) {
    bool punto = false;
    for (const Token& t : tokens) {
        switch (t.tipo) {
        case TT::Identificador:
        case TT::FechaAlmohadilla:
            return true;
        case TT::Palabra: {
            // Every word acted on starts with one of these letters.
            const char16_t c = t.texto[0].toLower().unicode();
            // The first letter filters most words out before the list is compared.
            if (QStringView(u"wsdgclin").contains(QChar(c)) &&
                enLista(t.texto, {"with", "select", "delete", "getdate", "charindex", "len",
                                  "isnull", "substring", "convert", "dbo", "n"}))
                return true;
            break;
        }
        case TT::Simbolo:
            if (t.esSimbolo(QLatin1Char('.'))) {
                if (punto) return true; // db..table
                punto = true;
                continue;
            }
            break;
        default:
            break;
        }
        punto = false;
    }
    return false;
}

} // namespace

// SQL Server text is returned unchanged, and Oracle goes to ORACLE_Dicc. For SQLite and
// PostgreSQL, a whole transaction command is normalised first. Text with nothing to rewrite is
// returned as it is. Otherwise the statement is grouped, processed and rendered.
QString TraducirSentencia(const QString& sentencia, Motor motor) {
    switch (motor) {
    case Motor::SqlServer:
        return sentencia;
    case Motor::Oracle:
        return ORACLE_Dicc(sentencia);
    case Motor::SQLite:
    case Motor::PostgreSQL:
        break;
    }
    const std::vector<Token> tokens = Sentencias::Tokenizar(sentencia);
    if (const auto comando = sentenciaDeTransaccion(tokens)) return *comando;
    if (!hayQueTraducir(tokens)) return sentencia;
    std::vector<Elemento> elementos = agrupar(tokens);
    procesar(elementos, motor);
    QString salida;
    // Room for growth: a 100-character statement reserves 157 characters.
    salida.reserve(sentencia.size() + sentencia.size() / 4 + 32);
    renderizar(elementos, salida);
    return salida;
}

// Cuts at GO lines, at ";" and before words that begin a statement at depth 0. SET NOCOUNT ON/OFF
// is dropped, and each transaction command becomes an item of its own. Inside a routine body only
// GO cuts.
std::vector<QString> PartirScript(const QString& script) {
    const std::vector<Token> tk = Sentencias::Tokenizar(script);
    Cortador cortador(script);
    const std::size_t n = tk.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Token& t = tk[i];
        // GO is checked before the body, so a GO line ends a CREATE PROCEDURE body.
        if (const auto finGo = lineaGo(tk, i)) {
            cortador.cerrar();
            i = *finGo;
            continue;
        }
        if (cortador.enCuerpo()) {
            cortador.agregar(t);
            continue;
        }
        // The ";" closes the item and is not part of any item.
        if (t.esSimbolo(QLatin1Char(';'))) {
            cortador.cerrar();
            continue;
        }
        if (t.tipo == TT::Palabra && cortador.profundidad() == 0) {
            // SET NOCOUNT ON or OFF is removed entirely, and the item before it is closed.
            if (t.esPalabra(QLatin1String("set"))) {
                const std::size_t j = siguienteSignificativo(tk, i + 1);
                const std::size_t k = j < n ? siguienteSignificativo(tk, j + 1) : n;
                if (k < n && tk[j].esPalabra(QLatin1String("nocount")) &&
                    (tk[k].esPalabra(QLatin1String("on")) ||
                     tk[k].esPalabra(QLatin1String("off")))) {
                    cortador.cerrar();
                    i = k;
                    continue;
                }
            }
            std::size_t ultimo = i;
            // A BEGIN without TRAN returns nothing here, so it is gathered like any other word.
            if (const auto comando = comandoTransaccion(tk, i, &ultimo)) {
                cortador.agregarItem(*comando);
                i = ultimo;
                continue;
            }
            const std::size_t sig = siguienteSignificativo(tk, i + 1);
            if (cortador.empiezaSentencia(t, sig < n ? tk[sig].texto : QStringView()))
                cortador.cerrar();
        }
        cortador.agregar(t);
    }
    // Closes the last item, which may lack a final ";" or GO.
    cortador.cerrar();
    return cortador.items;
}

// After each closed, single-quoted literal, adds " COLLATE " and the name. A literal after AS (an
// alias) or already followed by COLLATE is left alone. Text without a single quote is returned as
// it is.
QString ConIntercalacion(const QString& sentencia, QLatin1String nombre) {
    if (!sentencia.contains(QLatin1Char('\''))) return sentencia;
    const std::vector<Token> tk = Sentencias::Tokenizar(sentencia);
    QString salida;
    salida.reserve(sentencia.size() + 64);
    QStringView anterior; // the previous significant token
    for (std::size_t i = 0; i < tk.size(); ++i) {
        const Token& t = tk[i];
        // Every token is copied as written. Only COLLATE clauses are added.
        salida += t.texto;
        if (t.tipo == TT::Literal && t.cerrado && t.texto.startsWith(QLatin1Char('\'')) &&
            anterior.compare(QLatin1String("as"), Qt::CaseInsensitive) != 0) {
            const std::size_t j = siguienteSignificativo(tk, i + 1);
            if (j >= tk.size() || !tk[j].esPalabra(QLatin1String("collate")))
                salida += QLatin1String(" COLLATE ") + nombre;
        }
        // Blanks and comments do not count as the previous token, so "AS  'x'" still counts as an
        // alias.
        if (t.esSignificativo()) anterior = t.texto;
    }
    return salida;
}

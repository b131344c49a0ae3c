/*
 * Drives the SQL text helpers with generated inputs: literal quoting, name splitters, statement
 * builders, synonym and Oracle rewriting, engine translation and script splitting. All inputs come
 * from Generador, a seeded mt19937, so every run produces the same sequence and a failure can be
 * reproduced. Each property is checked with VERIFICAR, which fails the slot and shows the
 * condition and the start of the offending input. Literal preservation is checked by tokenizing
 * input and output into a Lectura with leer and requiring, through contieneLiterales, that the
 * input's closed literals reappear in the output. Each slot builds its own generator from its own
 * seed, so the slots do not depend on each other.
 */
#include "data/DialectoMotores.h"
#include "data/DialectoOracle.h"
#include "data/Literales.h"
#include "data/Sentencias.h"
#include "data/Sinonimos.h"
#include "data/TextosConsulta.h"
#include "platform/ErrorVq.h"
#include "platform/Texto.h"
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>
#include <random>

// Generated inputs, with a fixed seed, through every text function of the data-access layer:
// nothing may crash or hang, and the properties each function promises must hold.
class PruebaDialectosAleatorio : public QObject {
    Q_OBJECT

private slots:
    // 100000 mixed texts, each fed to every helper; results are checked against properties rather
    // than expected strings.
    void entradasArbitrarias();
    // Pathologically long or deeply nested inputs; mainly these must finish without crashing or
    // hanging.
    void entradasEnormes();
    void textoNeutroNoCambia();
    void construccionesSeTraducenDelTodo();
};

namespace {

using Sentencias::Token;

// Building blocks for random text: SQL Server constructs, quoting and bracket characters, all
// three line-break forms, comment markers, numbers with both decimal separators, and non-ASCII
// text including a character outside the BMP. pieza picks one of these 7 times in 10.
const QStringList kFragmentos = {"SELECT",
                                 "select ",
                                 "TOP 5 ",
                                 "top (3)",
                                 "DISTINCT",
                                 " with(nolock) ",
                                 "WITH ( NOLOCK )",
                                 "[",
                                 "]",
                                 "'",
                                 "''",
                                 "\"",
                                 "(",
                                 ")",
                                 ",",
                                 ";",
                                 "GO",
                                 "go",
                                 "\r\n",
                                 "\n",
                                 "\r",
                                 " ",
                                 "  ",
                                 "\t",
                                 "DELETE ",
                                 "delete",
                                 "FROM ",
                                 "WHERE ",
                                 " where ",
                                 "ORDER BY ",
                                 " GROUP BY ",
                                 "getdate()",
                                 "GETDATE (",
                                 "CHARINDEX(",
                                 "charindex",
                                 "LEN(",
                                 " LEN (",
                                 "len",
                                 "ISNULL(",
                                 "CONVERT(NVARCHAR,",
                                 "CONVERT(INT,",
                                 "convert(varchar(10),",
                                 "103",
                                 ",103)",
                                 "SUBSTRING(",
                                 "dbo.",
                                 "[db].DBO.",
                                 "db..",
                                 "#01/02/2020#",
                                 "#",
                                 "#1/2/20 10:30#",
                                 "N'",
                                 "n",
                                 "'1/2/2020'",
                                 "'31/02/2020'",
                                 "= ''",
                                 "=''",
                                 "BEGIN TRAN",
                                 "BEGIN TRANSACTION ",
                                 "COMMIT",
                                 "commit tran",
                                 "ROLLBACK TRANSACTION",
                                 "SET NOCOUNT ON",
                                 "set nocount off",
                                 "IF NOT EXISTS",
                                 "IF EXISTS ",
                                 "INSERT INTO T VALUES",
                                 "INSERT ",
                                 "UPDATE ",
                                 "SET ",
                                 "CREATE TABLE ",
                                 "CREATE PROCEDURE ",
                                 "DROP ",
                                 "ALTER ",
                                 "GRANT ",
                                 "MA_CUENTAS",
                                 " MA_CUENTAS ",
                                 "(V_TA_CAJAS.",
                                 "@Admin_",
                                 "@admin_",
                                 "@ADMIN_V_TA_FAMILIAS ",
                                 "MV_ASIENTOS",
                                 "ñ",
                                 "Año",
                                 "€",
                                 "😀",
                                 "--",
                                 "/*",
                                 "*/",
                                 "*",
                                 "1",
                                 "12,5",
                                 "1.234,56",
                                 "-",
                                 "e5",
                                 "LIMIT",
                                 "O'Brien",
                                 "->",
                                 ".",
                                 "\\",
                                 "/",
                                 "UNION",
                                 "TO_CHAR(",
                                 "TO_DATE(TO_DATE(",
                                 "'DD/MM/YYYY'),'DD/MM/YYYY')",
                                 "ON ",
                                 "PERCENT",
                                 "TIES",
                                 "@n",
                                 "0012",
                                 "  12"};

// Plain names used as columns, tables and filler. Some contain non-ASCII letters, so case folding
// and identifier handling are exercised beyond ASCII.
const QStringList kPalabras = {"a",       "b",   "T",     "tabla", "col1", "x_y",
                               "IdTarea", "Año", "ÑANDÚ", "Valor", "c2",   "PORTEZONAENCO"};

// Every draw advances the same engine, so inserting or reordering a call in a slot changes every
// input generated after it.
class Generador {
public:
    explicit Generador(unsigned semilla) : azar_(semilla) {}

    // Both bounds are inclusive, so entre(0, 9) gives one of ten values. desde must not exceed
    // hasta.
    int entre(int desde, int hasta) {
        return std::uniform_int_distribution<int>(desde, hasta)(azar_);
    }
    // True with probability 1/n: cada(2) is a coin flip and cada(3) one chance in three. n must be
    // at least 1 so that entre(0, n - 1) has a valid range.
    bool cada(int n) { return entre(0, n - 1) == 0; }
    // Uniform pick from a QStringList or a C array; std::size covers both. The list must not be
    // empty, since entre(0, -1) is not a valid range.
    template <typename Lista> const auto& uno(const Lista& l) {
        return l[entre(0, int(std::size(l)) - 1)];
    }

    // A range is chosen first and then a code point inside it, so each of the nine ranges is
    // equally likely. A one-point range such as a lone surrogate therefore turns up as often as
    // printable ASCII. The ranges cover control characters, Latin-1, Greek, CJK, Arabic-Indic
    // digits and emoji outside the BMP.
    QString caracter() {
        static const std::pair<char32_t, char32_t> rangos[] = {
            {0x20, 0x7E},   {0x00, 0x1F},       {0xA0, 0xFF},     {0x391, 0x3C9},  {0x4E00, 0x4E50},
            {0x660, 0x669}, {0x1F600, 0x1F64F}, {0xD800, 0xD800}, {0xDC00, 0xDC00}};
        const auto& [desde, hasta] = uno(rangos);
        const char32_t c = desde + char32_t(entre(0, int(hasta - desde)));
        // The QChar is built directly so the string really holds one unpaired UTF-16 unit. This
        // tests helpers against malformed UTF-16.
        if (c >= 0xD800 && c <= 0xDFFF) return QString(QChar(char16_t(c))); // lone surrogate
        return QString::fromUcs4(&c, 1);
    }

    // Weights: r from 0 to 6 picks a fragment (7 in 10), 7 or 8 picks a word (2 in 10), and 9
    // picks a random character (1 in 10).
    QString pieza() {
        const int r = entre(0, 9);
        if (r < 7) return uno(kFragmentos);
        if (r < 9) return uno(kPalabras);
        return caracter();
    }

    // Out of 1000 draws, 50 give empty text, 947 give 1 to 12 pieces, and 3 give 200 to 800
    // pieces. This keeps most cases short while still producing some long ones.
    QString texto() {
        const int r = entre(0, 999);
        int piezas = 0;
        if (r < 50)
            piezas = 0;
        else if (r < 997)
            piezas = entre(1, 12);
        else
            piezas = entre(200, 800);
        QString t;
        for (int i = 0; i < piezas; ++i)
            t += pieza();
        return t;
    }

    // A literal holding anything, its apostrophes doubled.
    QString literal() {
        QString contenido;
        const int n = entre(0, 6);
        for (int i = 0; i < n; ++i)
            contenido += cada(3) ? caracter() : uno(kFragmentos);
        return SQLValue(contenido, QStringLiteral("'"));
    }

private:
    std::mt19937 azar_;
};

// The closed string literals of a text (views into it, sorted), and whether every token of it is
// closed.
struct Lectura {
    std::vector<QStringView> literales;
    // Becomes false on the first unclosed token and stays false.
    bool cerrado = true;
};

// An unclosed literal sets cerrado but is never collected, so only complete literals are compared.
// Sorting is required because std::includes works only on ranges sorted by the same ordering.
Lectura leer(const QString& texto) {
    Lectura r;
    for (const Token& t : Sentencias::Tokenizar(texto)) {
        if (!t.cerrado)
            r.cerrado = false;
        else if (t.tipo == Token::Tipo::Literal)
            r.literales.push_back(t.texto);
    }
    std::sort(r.literales.begin(), r.literales.end());
    return r;
}

// Every literal of `parte` (with its repetitions) is among those of `todo`.
bool contieneLiterales(const Lectura& todo, const Lectura& parte) {
    // Multiplicity counts: if the input holds 'a' twice, the output must hold it at least twice.
    return std::includes(todo.literales.begin(), todo.literales.end(), parte.literales.begin(),
                         parte.literales.end());
}

// Case-insensitive comparison of the whole word against each entry. It is used to find leftover
// SQL Server keywords among the Palabra tokens.
bool esUnaDe(QStringView palabra, std::initializer_list<const char*> lista) {
    for (const char* p : lista)
        if (palabra.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Calls f; an ExcepcionVq must be the invalid-argument one, and only when `debeFallar`.
bool llamar(const std::function<void()>& f, bool debeFallar) {
    try {
        f();
        return !debeFallar;
    } catch (const ExcepcionVq& e) {
        return debeFallar && e.error.numero == NumeroError::ArgumentoInvalido;
    }
}

// -digits[.digits], at most `decimales` decimals; with `exponente`, an optional e+digits or
// e-digits.
bool esDecimal(QStringView s, int decimales, bool exponente) {
    // At most one leading minus; a plus sign is not accepted.
    qsizetype i = s.startsWith(u'-') ? 1 : 0;
    // Advances the shared index i over a run of ASCII digits and returns how many it consumed, so
    // each call continues where the previous one stopped.
    const auto cifras = [&] {
        const qsizetype desde = i;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9')
            ++i;
        return i - desde;
    };
    if (cifras() == 0) return false;
    if (i < s.size() && s[i] == u'.') {
        ++i;
        const qsizetype d = cifras();
        if (d == 0 || d > decimales) return false;
    }
    if (exponente && i < s.size() && s[i] == u'e') {
        ++i;
        if (i >= s.size() || (s[i] != u'+' && s[i] != u'-')) return false;
        ++i;
        if (cifras() == 0) return false;
    }
    // Any character left over, such as a blank or a comma, rejects the whole string.
    return i == s.size();
}
// Amount format: no exponent and at most 4 decimals, matching amounts such as "12.3457" that
// SQLValue writes with the "@" delimiter.
bool esImporte(const QString& s) {
    return esDecimal(s, 4, false);
}
// Key numbers may have any practical number of decimals and an exponent.
bool esNumero(const QString& s) {
    return esDecimal(s, 1000, true);
}

// QFAIL returns from the test function, so the first failing check ends the slot. The input is cut
// to 300 characters to keep messages readable for huge inputs. The do/while wrapper makes the
// macro one statement, which the unbraced if/else chains below depend on.
#define VERIFICAR(condicion, entrada)                                                              \
    do {                                                                                           \
        if (!(condicion))                                                                          \
            QFAIL(qPrintable(QStringLiteral("falla " #condicion " con: ") + (entrada).left(300))); \
    } while (false)

// SqlServer is the source dialect; the loops below expect its translation to be the identity.
const Motor kMotores[] = {Motor::SqlServer, Motor::Oracle, Motor::SQLite, Motor::PostgreSQL};

} // namespace

void PruebaDialectosAleatorio::entradasArbitrarias() {
    // A fixed seed makes a failing case reproducible by simply rerunning the test.
    Generador g(20240611u);
    const QString comilla = QStringLiteral("'");
    for (int n = 0; n < 100000; ++n) {
        const QString x = g.texto();

        // Literals.
        const QString q = SQLValue(x, comilla);
        VERIFICAR(q.size() >= 2 && q.startsWith(comilla) && q.endsWith(comilla), x);
        // Every inner apostrophe is doubled and two delimiters are added, so the total count is
        // even whatever x holds.
        VERIFICAR(q.count(QLatin1Char('\'')) % 2 == 0, x);
        // Removing the delimiters and undoing the doubling gives back x exactly, so quoting loses
        // nothing.
        VERIFICAR(QString(q.mid(1, q.size() - 2)).replace("''", "'") == x, x);
        const std::vector<Token> tq = Sentencias::Tokenizar(q);
        // Whatever x contains, the quoted result must be read as exactly one closed literal, with
        // nothing able to escape it.
        VERIFICAR(tq.size() == 1 && tq[0].tipo == Token::Tipo::Literal && tq[0].cerrado, x);
        // With "@", any text becomes a plain decimal amount; unreadable text gives "0", as the
        // literal tests show.
        VERIFICAR(esImporte(SQLValue(x, "@")), x);
        VERIFICAR(SQLValue(x, "") == x, x);

        // Name helpers.
        QString nombre = x;
        // With false, stSTF must reject exactly the names without a dot. nombre is reset before
        // each call because stSTF can rewrite its argument.
        VERIFICAR(llamar([&] { stSTF(nombre, false); }, !x.contains('.')), x);
        nombre = x;
        VERIFICAR(llamar([&] { stSTF(nombre, true); }, false), x);
        // StripConnect must throw only when the name begins with "->"; StripBrackets only for a
        // lone "[".
        VERIFICAR(llamar([&] { StripConnect(x); }, x.startsWith("->")), x);
        VERIFICAR(llamar([&] { StripBrackets(x); }, x == "["), x);
        const QString b = AddBrackets(x);
        // Brackets are either left off or wrap the whole name, never added partway.
        VERIFICAR(b == x || b == "[" + x + "]", x);
        // The folder part returned must be a prefix of the path.
        VERIFICAR(x.startsWith(StripFileName(x)), x);
        nombre = x;
        // StripOwner both returns the shortened name and writes it back into nombre, and the
        // result must be a suffix of the original.
        const QString sinDuenio = StripOwner(nombre);
        VERIFICAR(sinDuenio == nombre && x.endsWith(sinDuenio), x);

        // Statement builders: a text key can never leave its literal.
        const QString clave = SQLValue(x.trimmed(), comilla);
        // The statement's last token must be exactly that literal, so nothing in x can close the
        // literal and append SQL after it.
        const QString existe = TextoExisteEnTabla("T", x, "C", 8, "");
        const std::vector<Token> tk = Sentencias::Tokenizar(existe);
        VERIFICAR(!tk.empty() && tk.back().tipo == Token::Tipo::Literal && tk.back().texto == clave,
                  x);
        VERIFICAR(TextoDatosTabla("T", x, "C", 8, "", true).endsWith(clave + " "), x);
        // NumeroClave must turn any text into something esNumero accepts.
        VERIFICAR(esNumero(NumeroClave(x)), x);
        // These builders are only required to return without crashing or hanging on arbitrary
        // arguments.
        TextoExisteEnTablaST(x, x, x, 7, x);
        TextoBuscaMaximo(x, x, x);
        TextoBuscaMinimo(x, x, std::nullopt);
        TextoBuscaUltimoCodigo(x, x, x);
        TextoAddField(x, x, x, g.cada(2), x);

        // Synonyms.
        VERIFICAR(
            !SS_TSinonimos(x, false, g.cada(2), "TARIFAS").contains("@admin_", Qt::CaseInsensitive),
            x);
        VERIFICAR(SS_TSinonimos(x, true, true, "TARIFAS") == QuitarMarcaAdmin(x), x);

        // Oracle.
        const QString oracle = ORACLE_Dicc(x);
        // Text of two or more words must lose every bracket and must not gain a nested TO_DATE. A
        // single word may only stay as it is or become LENGTH (the fragments include LEN).
        if (ContarPalabras(x) >= 2)
            VERIFICAR(!oracle.contains('[') && !oracle.contains(']') &&
                          !oracle.contains("TO_DATE(TO_DATE(", Qt::CaseInsensitive),
                      x);
        else
            VERIFICAR(oracle == x || oracle == "LENGTH", x);
        SQLDialectoOracle(x);
        const QString descartada = DescartaSentencia(x);
        // DescartaSentencia keeps or drops the whole text; it never returns part of it.
        VERIFICAR(descartada.isEmpty() || descartada == x, x);
        // Only Ejecutar steps are checked: none may be blank or still carry IF NOT EXIST or SET
        // NOCOUNT.
        for (const PasoScript& p : PartirScriptOracle(x)) {
            if (p.tipo != PasoScript::Ejecutar) continue;
            VERIFICAR(!p.sentencia.trimmed().isEmpty(), x);
            VERIFICAR(!p.sentencia.contains("IF NOT EXIST", Qt::CaseInsensitive) &&
                          !p.sentencia.contains("SET NOCOUNT", Qt::CaseInsensitive),
                      x);
        }

        // Engines.
        std::optional<Lectura> entrada;
        for (Motor m : kMotores) {
            const QString t = TraducirSentencia(x, m);
            // SqlServer must return the input unchanged and Oracle must match ORACLE_Dicc. SQLite
            // and PostgreSQL, when they change the text, must keep every closed input literal and
            // may leave a token unclosed only if the input already had one.
            if (m == Motor::SqlServer)
                VERIFICAR(t == x, x);
            else if (m == Motor::Oracle)
                VERIFICAR(t == oracle, x);
            else if (t != x) {
                if (!entrada) entrada = leer(x);
                const Lectura salida = leer(t);
                VERIFICAR(contieneLiterales(salida, *entrada), x);
                VERIFICAR(salida.cerrado || !entrada->cerrado, x);
            }
        }
        // Each item must be non-empty and already trimmed, and must either be taken from x or end
        // in " TRANSACTION".
        for (const QString& item : PartirScript(x)) {
            VERIFICAR(!item.isEmpty() && item == item.trimmed(), x);
            VERIFICAR(item.endsWith(" TRANSACTION") || x.contains(item), x);
        }
    }
}

// Inputs include 10000-deep parentheses, long runs of quotes and brackets, thousands of repeated
// statements and a random mix of about 100000 characters. Only literal keeping and admin-mark
// removal are checked; everything else only has to finish.
void PruebaDialectosAleatorio::entradasEnormes() {
    Generador g(7u);
    QStringList enormes = {
        QString(10000, QLatin1Char('(')) + "SELECT TOP 1 A FROM T with(nolock)" +
            QString(10000, QLatin1Char(')')),
        QString(10000, QLatin1Char(')')) + QString(10000, QLatin1Char('(')),
        QString(30000, QLatin1Char('\'')) + "x",
        QString(30000, QLatin1Char('[')),
        QStringLiteral("SELECT TOP 1 * FROM T ").repeated(2000),
        QStringLiteral("DELETE T WHERE A = 1 ").repeated(2000),
        QStringLiteral("CHARINDEX(LEN(ISNULL(").repeated(1000) + QString(3000, QLatin1Char(')')),
        QStringLiteral("GRANT ").repeated(5000),
        QStringLiteral("'1/2/2020' 103 TO_CHAR( ").repeated(2000),
        QStringLiteral("@Adm").repeated(1000) + QStringLiteral("@Admin_") +
            QStringLiteral("in_").repeated(1000),
        QStringLiteral("\r\nGO\r\n;").repeated(5000),
    };
    // Pieces are added until the text reaches 100000 characters; the last piece may push it past
    // that.
    QString mezcla;
    while (mezcla.size() < 100000)
        mezcla += g.pieza();
    enormes << mezcla;
    // Each input is tokenized once and compared with the SQLite and PostgreSQL translations.
    for (const QString& x : enormes) {
        const Lectura entrada = leer(x);
        for (Motor m : kMotores) {
            const QString t = TraducirSentencia(x, m);
            if (m == Motor::SQLite || m == Motor::PostgreSQL)
                VERIFICAR(contieneLiterales(leer(t), entrada), x);
        }
        // The admin-mark input is "@Adm" repeated, then "@Admin_", then "in_" repeated. Removing
        // the middle mark joins "@Adm" and "in_" into a new "@Admin_", so the removal must keep
        // going until none is left.
        VERIFICAR(!QuitarMarcaAdmin(x).contains("@admin_", Qt::CaseInsensitive), x);
        PartirScript(x);
        PartirScriptOracle(x);
        SS_TSinonimos(x, false, true, "TARIFAS");
        SQLValue(x, "'");
        SQLValue(x, "@");
    }
    // Too deep to be read as a statement: left as written.
    QCOMPARE(TraducirSentencia(enormes.first(), Motor::SQLite), enormes.first());
    // Only the first, deeply parenthesised input is required to come back unchanged.
    QCOMPARE(TraducirSentencia(enormes.first(), Motor::PostgreSQL), enormes.first());
}

// Text made only of names, numbers, operators, blanks, comments and literals holding anything
// (with(nolock), [x], top 5, GO, ";" ...) has nothing to translate.
void PruebaDialectosAleatorio::textoNeutroNoCambia() {
    // Its own seed keeps this slot's inputs independent of the other slots.
    Generador g(31337u);
    const QStringList simbolos = {",", "=", "<",  ">",   "+", "*",    "(",
                                  ")", "%", "<>", "T.a", "1", "12.5", "0"};
    const QStringList blancos = {" ", "  ", "\n", "\t", "\r\n"};
    for (int n = 0; n < 8000; ++n) {
        QString x;
        const int piezas = g.entre(0, 25);
        for (int i = 0; i < piezas; ++i) {
            // Draws 4 and 5 add nothing but the blank that follows, so some pieces are pure
            // whitespace.
            switch (g.entre(0, 5)) {
            case 0:
                x += g.uno(kPalabras);
                break;
            case 1:
                x += g.uno(simbolos);
                break;
            case 2:
                x += g.literal();
                break;
            case 3:
                x += g.cada(2)
                         ? "/* " + QString(g.uno(kFragmentos)).remove("*/") + " */"
                         : "-- " + QString(g.uno(kFragmentos)).remove('\n').remove('\r') + "\n";
                break;
            default:
                break;
            }
            x += g.uno(blancos);
        }
        VERIFICAR(TraducirSentencia(x, Motor::SQLite) == x, x);
        VERIFICAR(TraducirSentencia(x, Motor::PostgreSQL) == x, x);
    }
}

// Well-formed statements built from the family's constructs come out with none of them left.
void PruebaDialectosAleatorio::construccionesSeTraducenDelTodo() {
    Generador g(4242u);
    // Depth is bounded: once nivel exceeds 2 the draw stops at 8, so the default subquery branch
    // cannot be chosen. At most three subqueries are nested, at levels 1 to 3.
    std::function<QString(int)> condicion = [&](int nivel) -> QString {
        const QString col = g.uno(kPalabras);
        switch (g.entre(0, nivel > 2 ? 8 : 9)) {
        case 0:
            return "CHARINDEX(" + g.literal() + ", " + col + ") > 0";
        case 1:
            return "LEN(" + col + ") > " + QString::number(g.entre(0, 9));
        case 2:
            return "ISNULL(" + col + ", " + g.literal() + ") = " + g.literal();
        case 3:
            return col + " < getdate()";
        case 4:
            return "CONVERT(NVARCHAR, " + col + ", 103) = " + g.literal();
        case 5:
            return col + " = #" + QString::number(g.entre(1, 28)) + "/" +
                   QString::number(g.entre(1, 12)) + "/2020#";
        case 6:
            return "[" + col + " x] = " + g.literal();
        case 7:
            return "dbo." + g.uno(kPalabras) + "." + col + " = N" + g.literal();
        case 8:
            return "CONVERT(INT, SUBSTRING(" + col + ", 1, 2)) = 1";
        default:
            return col + " IN (SELECT TOP " + QString::number(g.entre(1, 9)) + " " + col +
                   " FROM " + g.uno(kPalabras) + " WITH (NOLOCK) WHERE " + condicion(nivel + 1) +
                   " ORDER BY " + col + ")";
        }
    };
    for (int n = 0; n < 3000; ++n) {
        QString x;
        // One table in three is a three-part [db].DBO. name, which must be reduced for the target
        // engines.
        const QString tabla = g.cada(3) ? "[db].DBO." + g.uno(kPalabras) : g.uno(kPalabras);
        QString cond = condicion(0);
        // One to three conditions joined by AND.
        for (int i = g.entre(0, 2); i > 0; --i)
            cond += " AND " + condicion(0);
        // Half the statements are SELECT ... TOP ... with(nolock), optionally DISTINCT and ORDER
        // BY; the other half are DELETE without FROM.
        if (g.cada(2))
            x = "SELECT " + QString(g.cada(2) ? "DISTINCT " : "") + "TOP " +
                QString::number(g.entre(1, 99)) + " * FROM " + tabla + " with(nolock)  WHERE " +
                cond + (g.cada(2) ? " ORDER BY a" : "");
        else
            x = "DELETE " + tabla + " WHERE " + cond;
        const Lectura entrada = leer(x);
        for (Motor m : {Motor::SQLite, Motor::PostgreSQL}) {
            const QString t = TraducirSentencia(x, m);
            const Lectura salida = leer(t);
            VERIFICAR(contieneLiterales(salida, entrada), x);
            // Built statements are well formed, so every token of the output must be closed.
            VERIFICAR(salida.cerrado, x);
            for (const Token& tk : Sentencias::Tokenizar(t)) {
                // No #date# token may remain, any identifier must be double-quoted rather than
                // bracketed, and no SQL Server-only word may survive. SUBSTRING is banned only for
                // SQLite.
                VERIFICAR(tk.tipo != Token::Tipo::FechaAlmohadilla, x);
                VERIFICAR(tk.tipo != Token::Tipo::Identificador || tk.texto.startsWith('"'), x);
                if (tk.tipo != Token::Tipo::Palabra) continue;
                VERIFICAR(!esUnaDe(tk.texto, {"nolock", "getdate", "charindex", "isnull", "len",
                                              "top", "dbo", "convert", "n"}),
                          x);
                if (m == Motor::SQLite) VERIFICAR(!esUnaDe(tk.texto, {"substring"}), x);
            }
            // DELETE must gain FROM, and the SELECT's TOP must become a LIMIT clause.
            if (x.startsWith("DELETE"))
                VERIFICAR(t.startsWith("DELETE FROM "), x);
            else
                VERIFICAR(t.contains(" LIMIT "), x);
        }
    }
}

// QTEST_GUILESS_MAIN builds a core application only, as these tests need no GUI.
QTEST_GUILESS_MAIN(PruebaDialectosAleatorio)
#include "test_dialectos_aleatorio.moc"

/*
 * Gives SQLite connections the program's case-insensitive text rules: a collation named VQ,
 * replacements for like, instr, upper and lower, and the functions vq_ancho and vq_pliegue.
 * Comparison, LIKE and instr all fold text with the same simple case folding, one code point for
 * one. Comparison and LIKE also ignore trailing blanks, so a sort, a LIKE and an index on
 * vq_pliegue agree. RegistrarFuncionesSqlite takes the raw handle from Qt's open database and
 * installs everything. CompararTextoVq, CoincideComoVq and PlegarTextoVq give C++ code the same
 * results outside SQL.
 */
#include "data/FuncionesSqlite.h"

#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

#include <algorithm>
#include <string>

namespace {

// Text as code points, each one case-folded (simple folding: one code point for one, so
// positions keep their meaning).
std::u32string Plegado(QStringView texto) {
    std::u32string resultado;
    // The UTF-16 length is an upper bound on the number of code points, since a surrogate pair
    // yields one.
    resultado.reserve(static_cast<size_t>(texto.size()));
    for (char32_t c : texto.toUcs4())
        resultado.push_back(QChar::toCaseFolded(c));
    return resultado;
}

std::u32string PlegadoUtf8(const char* texto, int bytes) {
    return Plegado(QString::fromUtf8(texto, bytes));
}

int Signo(int n) {
    return (n > 0) - (n < 0);
}

int CompararPlegados(const std::u32string& a, const std::u32string& b) {
    return Signo(a.compare(b));
}

// The collation on UTF-8 bytes: an ASCII run is compared in place; from the first non-ASCII
// character on, the rest of both texts is folded and compared by code point.
int CompararUtf8(const char* a, int na, const char* b, int nb) {
    // Trailing blanks do not count, so "abc  " equals "ABC".
    while (na > 0 && a[na - 1] == ' ')
        --na;
    while (nb > 0 && b[nb - 1] == ' ')
        --nb;
    const int comun = std::min(na, nb);
    int i = 0;
    for (; i < comun; ++i) {
        auto ca = static_cast<unsigned char>(a[i]);
        auto cb = static_cast<unsigned char>(b[i]);
        // The bytes before i are already equal once lower-cased. So folding only the rest, from
        // the first non-ASCII byte of either text, decides the order.
        if (ca >= 0x80 || cb >= 0x80)
            return CompararPlegados(PlegadoUtf8(a + i, na - i), PlegadoUtf8(b + i, nb - i));
        // ASCII letters compare lower-cased, which puts "_" (0x5F) before every letter, since "a"
        // is 0x61.
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + ('a' - 'A'));
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + ('a' - 'A'));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When the shorter text is a prefix of the longer, the shorter sorts first, so "ab" comes
    // before "abc".
    return Signo(na - nb);
}

int ColacionVq(void*, int na, const void* a, int nb, const void* b) {
    return CompararUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

struct ElementoPatron {
    // Literal holds the folded code point to match; UnCaracter stands for _ and Cualquiera for %.
    enum Tipo { Literal, UnCaracter, Cualquiera } tipo;
    char32_t caracter;
};

std::vector<ElementoPatron> AnalizarPatron(QStringView patron, QChar escape) {
    std::vector<ElementoPatron> elementos;
    const QList<uint> puntos = patron.toUcs4();
    const char32_t marca = escape.isNull() ? 0 : escape.unicode();
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const char32_t c = puntos[i];
        if (marca != 0 && c == marca) {
            // An escape at the very end matches nothing, as in SQLite.
            if (i + 1 >= puntos.size()) return {{ElementoPatron::Literal, 0xFFFFFFFF}};
            // The escaped character is taken as a literal, so with escape ! the pattern 100!%
            // needs a literal %.
            elementos.push_back({ElementoPatron::Literal, QChar::toCaseFolded(puntos[++i])});
        } else if (c == '%') {
            if (elementos.empty() || elementos.back().tipo != ElementoPatron::Cualquiera)
                elementos.push_back({ElementoPatron::Cualquiera, 0});
        } else if (c == '_') {
            elementos.push_back({ElementoPatron::UnCaracter, 0});
        } else {
            elementos.push_back({ElementoPatron::Literal, QChar::toCaseFolded(c)});
        }
    }
    return elementos;
}

bool Coincide(const std::u32string& valor, const std::vector<ElementoPatron>& patron) {
    // This is a greedy match with one return point: comodin is the latest % seen, and desdeValor
    // is the value position it was taken at.
    size_t v = 0, p = 0;
    size_t comodin = std::string::npos, desdeValor = 0;
    while (v < valor.size()) {
        if (p < patron.size() &&
            (patron[p].tipo == ElementoPatron::UnCaracter ||
             (patron[p].tipo == ElementoPatron::Literal && patron[p].caracter == valor[v]))) {
            ++v;
            ++p;
        } else if (p < patron.size() && patron[p].tipo == ElementoPatron::Cualquiera) {
            comodin = p++;
            desdeValor = v;
        } else if (comodin != std::string::npos) {
            p = comodin + 1;
            v = ++desdeValor;
        } else {
            return false;
        }
    }
    // Once the value is used up, only trailing % may remain, each matching nothing.
    while (p < patron.size() && patron[p].tipo == ElementoPatron::Cualquiera)
        ++p;
    return p == patron.size();
}

bool CoincideConBlancos(std::u32string valor, const std::vector<ElementoPatron>& patron) {
    // A value is tried as is, then without its trailing blanks: "abc  " matches "abc" on the
    // second try. Blanks in the pattern are kept.
    if (Coincide(valor, patron)) return true;
    const size_t fin = valor.find_last_not_of(U' ');
    // With no trailing blank there is no second try. An all-blank value gives npos, whose +1 wraps
    // to 0, so the value is cut to empty.
    if (fin + 1 == valor.size()) return false;
    valor.erase(fin == std::u32string::npos ? 0 : fin + 1);
    return Coincide(valor, patron);
}

QString TextoDe(sqlite3_value* valor) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(valor)),
                             sqlite3_value_bytes(valor));
}

void DevolverTexto(sqlite3_context* contexto, const QString& texto) {
    const QByteArray utf8 = texto.toUtf8();
    sqlite3_result_text(contexto, utf8.constData(), static_cast<int>(utf8.size()),
                        SQLITE_TRANSIENT);
}

// A NULL in any argument gives a NULL result, as SQL functions do.
bool AlgunoNulo(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// like(patron, valor [, escape]): SQLite evaluates "valor LIKE patron" as like(patron, valor).
void FuncionComo(sqlite3_context* contexto, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv)) {
        sqlite3_result_null(contexto);
        return;
    }
    QChar escape;
    if (argc == 3) {
        const QString texto = TextoDe(argv[2]);
        // The escape must be exactly one UTF-16 unit, so a character outside the basic plane is
        // refused.
        if (texto.size() != 1) {
            sqlite3_result_error(contexto, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = texto.at(0);
    }
    const auto patron = AnalizarPatron(TextoDe(argv[0]), escape);
    sqlite3_result_int(contexto, CoincideConBlancos(Plegado(TextoDe(argv[1])), patron) ? 1 : 0);
}

// instr(texto, buscado): position (from 1, in characters) of the first occurrence, 0 if none.
void FuncionPosicion(sqlite3_context* contexto, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv)) {
        sqlite3_result_null(contexto);
        return;
    }
    const std::u32string texto = Plegado(TextoDe(argv[0]));
    const std::u32string buscado = Plegado(TextoDe(argv[1]));
    // Both texts are folded and searched as code points: instr('Año', 'O') gives 3, and an empty
    // search text gives 1.
    const size_t posicion = texto.find(buscado);
    sqlite3_result_int64(
        contexto, posicion == std::u32string::npos ? 0 : static_cast<sqlite3_int64>(posicion) + 1);
}

void FuncionMayusculas(sqlite3_context* contexto, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv))
        sqlite3_result_null(contexto);
    else
        DevolverTexto(contexto, TextoDe(argv[0]).toUpper());
}

void FuncionMinusculas(sqlite3_context* contexto, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv))
        sqlite3_result_null(contexto);
    else
        DevolverTexto(contexto, TextoDe(argv[0]).toLower());
}

// vq_pliegue(texto): the text with every character case-folded as the collation and LIKE fold
// it (one code point for one), so that an index of folded texts finds what LIKE finds.
void FuncionPliegue(sqlite3_context* contexto, int argc, sqlite3_value** argv) {
    if (AlgunoNulo(argc, argv))
        sqlite3_result_null(contexto);
    else
        DevolverTexto(contexto, PlegarTextoVq(TextoDe(argv[0])));
}

// vq_ancho(valor, ancho): 1, or the truncation error when the value does not fit.
void FuncionAncho(sqlite3_context* contexto, int, sqlite3_value** argv) {
    // A NULL value or a NULL width passes.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_int(contexto, 1);
        return;
    }
    const sqlite3_int64 ancho = sqlite3_value_int64(argv[1]);
    QString texto = TextoDe(argv[0]);
    qsizetype largo = texto.size();
    while (largo > 0 && texto.at(largo - 1) == u' ')
        --largo;
    texto.truncate(largo);
    // Trailing blanks do not count, and the length is in code points. 'abc  ' fits width 3, while
    // 'abcd' fails with SQLITE_TOOBIG and "value too long for type character varying(3)".
    if (texto.toUcs4().size() > ancho) {
        const QByteArray mensaje = QByteArray("value too long for type character varying(") +
                                   QByteArray::number(ancho) + ")";
        sqlite3_result_error(contexto, mensaje.constData(), static_cast<int>(mensaje.size()));
        sqlite3_result_error_code(contexto, SQLITE_TOOBIG);
        return;
    }
    sqlite3_result_int(contexto, 1);
}

sqlite3* Manejador(QSqlDatabase& db) {
    if (!db.isOpen() || db.driver() == nullptr) return nullptr;
    const QVariant manejador = db.driver()->handle();
    // Only a handle whose type name is sqlite3* is used. A closed database or another driver gives
    // nullptr.
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(manejador.constData());
}

} // namespace

int RegistrarFuncionesVq(sqlite3* conexion) {
    // The functions take UTF-8 text and are flagged deterministic, so they may appear in index
    // expressions. They are also flagged innocuous, as they touch nothing outside their arguments.
    constexpr int banderas = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    struct Funcion {
        const char* nombre;
        int argumentos;
        void (*cuerpo)(sqlite3_context*, int, sqlite3_value**);
    };
    const Funcion funciones[] = {
        {"like", 2, FuncionComo},          {"like", 3, FuncionComo},
        {"instr", 2, FuncionPosicion},     {"upper", 1, FuncionMayusculas},
        {"lower", 1, FuncionMinusculas},   {"vq_ancho", 2, FuncionAncho},
        {"vq_pliegue", 1, FuncionPliegue},
    };
    // The collation is registered first. Each function is registered only while every earlier step
    // succeeded, and the first failing code is returned.
    int resultado =
        sqlite3_create_collation_v2(conexion, "VQ", SQLITE_UTF8, nullptr, ColacionVq, nullptr);
    for (const Funcion& f : funciones) {
        if (resultado != SQLITE_OK) break;
        resultado = sqlite3_create_function_v2(conexion, f.nombre, f.argumentos, banderas, nullptr,
                                               f.cuerpo, nullptr, nullptr, nullptr);
    }
    return resultado;
}

bool RegistrarFuncionesSqlite(QSqlDatabase& db) {
    sqlite3* conexion = Manejador(db);
    if (conexion == nullptr) return false;
    // Errors then carry SQLite's extended result codes, which tell one constraint from another.
    sqlite3_extended_result_codes(conexion, 1);
    return RegistrarFuncionesVq(conexion) == SQLITE_OK;
}

int CompararTextoVq(QStringView a, QStringView b) {
    // Both texts go through UTF-8, so the C++ order is the one COLLATE VQ gives in SQL.
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    return CompararUtf8(ua.constData(), static_cast<int>(ua.size()), ub.constData(),
                        static_cast<int>(ub.size()));
}

bool CoincideComoVq(QStringView valor, QStringView patron, QChar escape) {
    return CoincideConBlancos(Plegado(valor), AnalizarPatron(patron, escape));
}

QString PlegarTextoVq(QStringView texto) {
    const std::u32string plegado = Plegado(texto);
    return QString::fromUcs4(plegado.data(), static_cast<qsizetype>(plegado.size()));
}

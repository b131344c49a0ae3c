// Concatenations below build each text in one allocation.
#define QT_USE_QSTRINGBUILDER
#include "data/Sinonimos.h"
#include <array>
#include <utility>

namespace {

// The admin mark is removed from every statement, but a table name right after it is not rewritten
// first, because the "_" before the name matches no pattern.
const QString kMarca = QStringLiteral("@Admin_");

using Patron = std::pair<char, char>; // character before and after the table name

// A name is rewritten only between these neighbours: "FROM V_TA_CAJAS WHERE" matches (' ', ' '),
// while "dbo.V_TA_CAJAS" does not.
constexpr std::array<Patron, 5> kPatronesComunes{
    {{' ', ' '}, {'(', ' '}, {' ', '.'}, {'(', '.'}, {',', '.'}}};
constexpr std::array<Patron, 6> kPatronesCuentas{
    {{' ', ' '}, {'(', ' '}, {' ', '.'}, {'(', '.'}, {',', '.'}, {'{', '.'}}};

template <std::size_t N>
void mapear(QString& texto, const QString& tabla, const QString& sinonimo,
            const std::array<Patron, N>& patrones) {
    if (!texto.contains(tabla, Qt::CaseInsensitive)) return;
    for (const Patron& p : patrones) {
        const QChar antes = QLatin1Char(p.first);
        const QChar despues = QLatin1Char(p.second);
        // Matching ignores case, and the surrounding characters are kept.
        texto.replace(antes + tabla + despues, antes + sinonimo + despues, Qt::CaseInsensitive);
    }
}

QString sinExe(const QString& ejecutable) {
    QString e = ejecutable.trimmed();
    if (e.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) e.chop(4);
    return e;
}

// The whole name is compared without case, after ".exe" is removed: "rp_stock.EXE" matches
// RP_STOCK.
bool esPrograma(const QString& ejecutable, const char* nombre) {
    return ejecutable.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

} // namespace

QString QuitarMarcaAdmin(const QString& sentencia) {
    QString texto = sentencia;
    while (texto.contains(kMarca, Qt::CaseInsensitive))
        texto.remove(kMarca, Qt::CaseInsensitive);
    return texto;
}

QString SS_TSinonimos(const QString& sentencia, bool esAdmin, bool confidencialidad,
                      const QString& ejecutable) {
    // Administrators, and any statement naming MV_ASIENTOS when confidencialidad is off, get the
    // statement unchanged except for the mark.
    if (esAdmin) return QuitarMarcaAdmin(sentencia);
    if (sentencia.contains(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) && !confidencialidad)
        return QuitarMarcaAdmin(sentencia);

    const QString programa = sinExe(ejecutable);
    QString texto = sentencia;
    mapear(texto, QStringLiteral("MA_CUENTAS"), QStringLiteral("SS_MA_CUENTAS"), kPatronesCuentas);
    if (texto.contains(kMarca, Qt::CaseInsensitive))
        texto.replace(QStringLiteral("@Admin_MA_CUENTAS"), QStringLiteral("MA_CUENTAS"),
                      Qt::CaseInsensitive);
    if (!esPrograma(programa, "V_CONS_FICHA_STOCK") && !esPrograma(programa, "RP_STOCK"))
        mapear(texto, QStringLiteral("V_TA_DEPOSITO"), QStringLiteral("SS_V_TA_DEPOSITO"),
               kPatronesComunes);
    mapear(texto, QStringLiteral("MV_ASIENTOS"), QStringLiteral("SS_MV_ASIENTOS"),
           kPatronesComunes);
    if (!esPrograma(programa, "VQTRANS") && !esPrograma(programa, "SSL"))
        mapear(texto, QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("SS_V_TA_FAMILIAS"),
               kPatronesComunes);
    mapear(texto, QStringLiteral("V_TA_CAJAS"), QStringLiteral("SS_V_TA_CAJAS"), kPatronesComunes);
    mapear(texto, QStringLiteral("AC_CUENTASDIARIO"), QStringLiteral("SS_AC_CUENTASDIARIO"),
           kPatronesComunes);
    // Mapping AC_CUENTASDIARIO first leaves this longer name alone, since the "_" after the
    // shorter name matches no pattern.
    mapear(texto, QStringLiteral("AC_CUENTASDIARIO_CCOSTO"),
           QStringLiteral("SS_AC_CUENTAS_DIARIO_CCOSTO"), kPatronesComunes);
    return QuitarMarcaAdmin(texto);
}

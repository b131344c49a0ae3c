// The selection formula of a report and the named values ("NombreEmpresa = '...'") passed to it.
#include "ApoyoFuzz.h"
#include "platform/ErrorVq.h"
#include "report/FormulaSeleccion.h"

namespace {

// As the report's data source answers: a field of the one table it reads (any name here, so
// that every form of the formula is reached).
QString Columna(const QString& tabla, const QString& campo) {
    if (!tabla.isEmpty() && tabla.compare(QLatin1String("vt_tarifasenco"), Qt::CaseInsensitive))
        throw ExcepcionVq(NumeroError::ArgumentoInvalido, QStringLiteral("otra tabla"));
    return QStringLiteral("d.") + campo.toUpper();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PrepararArnes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t largo) {
    const QString texto = TextoEntrada(datos, largo);
    try {
        const CondicionSeleccion c = LeerFormulaSeleccion(texto, Columna);
        // Every value is bound: the condition holds no literal of the formula, one "?" each.
        EXIGIR(c.sql.count(u'?') == c.valores.size());
        for (QChar prohibido : {u'\'', u'"', u'#', u';', u'-', u'/'})
            EXIGIR(!c.sql.contains(prohibido));
        EXIGIR(c.sql.count(u'(') == c.sql.count(u')'));
        EXIGIR(!c.sql.isEmpty() || c.valores.isEmpty());
    } catch (const ExcepcionVq& e) {
        EXIGIR(!e.error.descripcion.isEmpty());
    }
    try {
        LeerFormulaValor(texto);
    } catch (const ExcepcionVq& e) {
        EXIGIR(!e.error.descripcion.isEmpty());
    }
    // Any text written as a literal of a named value reads back as itself.
    const std::pair<QString, QVariant> valor =
        LeerFormulaValor(QStringLiteral("NombreEmpresa = ") + LiteralFormula(texto));
    EXIGIR(valor.first == QLatin1String("NombreEmpresa"));
    EXIGIR(valor.second.toString() == texto);
    return 0;
}

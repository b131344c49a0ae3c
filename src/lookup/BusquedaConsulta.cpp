/*
 * Holds the pure helpers of the lookup list. They split a statement at its ORDER BY or GROUP BY
 * tail, pick out the table name and build the narrowed LIKE statement. They also map stock,
 * colour, width and table values to display rules. Every keyword search goes through buscar, case
 * ignored.
 */
#include "lookup/BusquedaConsulta.h"
#include "data/Literales.h"
#include "platform/Texto.h"

namespace {

// Finds the first occurrence anywhere, also inside longer words or literals.
qsizetype buscar(const QString& texto, QLatin1String que) {
    return texto.indexOf(que, 0, Qt::CaseInsensitive);
}

bool contiene(const QString& texto, QLatin1String que) {
    return buscar(texto, que) >= 0;
}

} // namespace

PartesSentencia PartirSentencia(const QString& sentencia) {
    PartesSentencia p{sentencia, QString()};
    const qsizetype orden = buscar(sentencia, QLatin1String("order by"));
    if (orden >= 0) {
        p.cola = sentencia.mid(orden);
        p.base = sentencia.left(orden);
    }
    // GROUP BY is checked second and replaces the ORDER BY split. "select a from T group by a
    // order by a" gives base "select a from T " and tail "group by a order by a".
    const qsizetype grupo = buscar(sentencia, QLatin1String("group by"));
    if (grupo >= 0 && !sentencia.mid(grupo).trimmed().isEmpty()) {
        p.cola = sentencia.mid(grupo);
        p.base = sentencia.left(grupo);
    }
    return p;
}

QString TablaDeSentencia(const QString& sentencia) {
    const qsizetype desde = buscar(sentencia, QLatin1String("from"));
    if (desde < 0) return QString();
    // Skips the four letters of "from": "select * from  T where x" gives "T".
    qsizetype inicio = desde + 4;
    while (inicio < sentencia.size() && sentencia.at(inicio).isSpace())
        ++inicio;
    qsizetype fin = inicio;
    while (fin < sentencia.size() && !sentencia.at(fin).isSpace())
        ++fin;
    // With no blank after the word, fin reaches the end and the rest of the statement is returned.
    return sentencia.mid(inicio, fin - inicio).trimmed();
}

QString SentenciaAcotada(const QString& sentencia, const QString& campo, const QString& texto,
                         bool usaLike, QString* textoCaja) {
    const PartesSentencia partes = PartirSentencia(sentencia);
    QString prefijo;
    if (contiene(partes.base, QLatin1String("stk_ma_articulos.")))
        prefijo = QStringLiteral("stk_ma_articulos.");
    // Checked after the stk_ prefix, so v_ma_articulos wins when the base names both.
    if (contiene(partes.base, QLatin1String("v_ma_articulos.")))
        prefijo = QStringLiteral("v_ma_articulos.");
    QString patron;
    QString mostrado = texto;
    if (usaLike) {
        // "tornillo 3" becomes the pattern "%tornillo%3%".
        patron = QStringLiteral("%") + ReemplazarCaracteres(texto, QStringLiteral(" "), "%") +
                 QStringLiteral("%");
    } else {
        // "AB*C" is shown as "AB%C" and searched as "AB%C%".
        mostrado = ReemplazarCaracteres(texto, QStringLiteral("*"), QStringLiteral("%"));
        patron = mostrado + QStringLiteral("%");
    }
    if (textoCaja) *textoCaja = mostrado;
    // The join word comes from the whole statement, so a "where" found only in the tail also gives
    // " and ".
    return partes.base + UnionCondicion(sentencia) + prefijo + campo + QStringLiteral(" like ") +
           SQLValue(patron, QStringLiteral("'")) + QLatin1Char(' ') + partes.cola;
}

QString UnionCondicion(const QString& sentencia) {
    return contiene(sentencia, QLatin1String("where")) ? QStringLiteral(" and ")
                                                       : QStringLiteral(" where ");
}

int NivelStock(double puntoPedido, double stock) {
    // Worked cases: point 0 with stock 5 gives 1; point 10 with stock 15 gives 2; point 10 with
    // stock 5 gives 3. Stock equal to the point, or point 0 with no stock, gives 4.
    if (puntoPedido == 0 && stock > 0) return 1;
    if (puntoPedido > 0 && stock > puntoPedido) return 2;
    if (puntoPedido > 0 && stock < puntoPedido) return 3;
    return 4;
}

std::optional<QColor> ColorFamilia(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) return std::nullopt;
    qint64 numero = 0;
    if (valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString().trimmed();
        if (t.isEmpty()) return std::nullopt;
        bool ok = false;
        if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
            numero = t.mid(2).toLongLong(&ok, 16);
        else
            numero = static_cast<qint64>(t.toDouble(&ok));
        if (!ok) return std::nullopt;
    } else {
        bool ok = false;
        numero = static_cast<qint64>(valor.toDouble(&ok));
        if (!ok) return std::nullopt;
    }
    // Negative numbers are rejected; above 0xFFFFFF, only the low 24 bits are used.
    if (numero < 0) return std::nullopt;
    // The lowest byte is red: 255 gives QColor(255, 0, 0).
    return QColor(static_cast<int>(numero & 0xFF), static_cast<int>((numero >> 8) & 0xFF),
                  static_cast<int>((numero >> 16) & 0xFF));
}

int AnchoEnCaracteres(int tipoAdo, int tamano, bool mas10) {
    // Size 100 with mas10 gives 60 + 10 = 70; type 6 gives 12, or 22 with mas10.
    int x = (tipoAdo == 6 || tipoAdo == 131) ? 12 : tamano;
    if (x > 60) x = 60;
    if (mas10) x += 10;
    return x;
}

ProgramaMantenimiento ProgramaParaTabla(const QString& tabla) {
    const QString t = tabla.trimmed();
    const auto es = [&](const char* nombre) {
        return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
    };
    // The match uses the trimmed name, but the default case below passes the table untrimmed as
    // the parameter.
    if (es("VT_CLIENTES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("1")};
    if (es("VT_PROVEEDORES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("0")};
    if (es("V_TA_Tecnicos")) return {QStringLiteral("SHELL:V_TA_Tecnicos"), QString()};
    if (es("V_TA_VENDEDORES")) return {QStringLiteral("SHELL:V_TA_VENDEDORES"), QString()};
    if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS"))
        return {QStringLiteral("SHELL:V_MA_ARTICULOS"), QString()};
    // V_TA_RUBROS, V_TA_UNIDAD and any other table: the general tables program.
    return {QStringLiteral("SHELL:V_TA_TABLAS"), tabla};
}

/*
 * Builds and checks the column lists a data sheet keeps in EstadoConsulta. CargarListasCampos and
 * ArmarSeleccion write the select lists and the filter combo's items from the result columns; date
 * columns become CONVERT(NVARCHAR) text in the chosen style, and the key column always closes each
 * list. EntradasSelector and AplicarSelector convert between the saved strings and the entries of
 * the column selector, and back. VerificarCamposSel removes from a saved selection the items whose
 * field the result no longer has.
 */
#include "datasheet/CamposGrilla.h"
#include "platform/Texto.h"
#include <QRegularExpression>

namespace {

// For example, ("ALTA", 103, true) gives "CONVERT(NVARCHAR,[ALTA],103) AS [ALTA]". campoDelItem
// matches either spelling, since it ignores case.
QString fechaComoTexto(const QString& nombre, qint16 estilo, bool mayusculas) {
    return (mayusculas ? QStringLiteral("CONVERT(NVARCHAR,[")
                       : QStringLiteral("convert(nvarchar,[")) +
           nombre + QStringLiteral("],") + QString::number(estilo) +
           (mayusculas ? QStringLiteral(") AS [") : QStringLiteral(") as [")) + nombre +
           QLatin1Char(']');
}

QString sinCorchetes(QString texto) {
    return texto.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
}

// "A|B|C|" as A, B, C.
QStringList itemsTerminados(const QString& texto, QChar fin) {
    QStringList items = texto.split(fin);
    if (!items.isEmpty()) items.removeLast();
    return items;
}

} // namespace

// Code 205 is what TipoAdo gives byte arrays, and such columns, like those coded 203, are neither
// listed nor searched.
bool EsCampoVisible(int tipoAdo) {
    return tipoAdo != 203 && tipoAdo != 205;
}

// Only TipoAdo's QDate (133) and QDateTime (135) codes count. A QTime column (134) is treated as
// text.
bool EsCampoFecha(int tipoAdo) {
    return tipoAdo == 135 || tipoAdo == 133;
}

QString CampoClave(const EstadoConsulta& e) {
    return e.PrimaryKey.isEmpty() ? QStringLiteral("ID") : e.PrimaryKey;
}

QStringList CargarListasCampos(EstadoConsulta& e, const std::vector<ColumnaResultado>& campos) {
    QStringList filtro{QStringLiteral("Todos")};
    e.CamposTodos.clear();
    e.Campos.clear();
    const bool sinEleccion = e.CamposSel.isEmpty();
    for (size_t i = 0; i < campos.size(); ++i) {
        const ColumnaResultado& c = campos[i];
        if (!EsCampoVisible(c.tipo)) continue;
        const bool fecha = EsCampoFecha(c.tipo);
        // Only with no saved choice do the columns themselves become filter items and date
        // markers. With a choice, the filter items come from CamposSelNombres below.
        if (sinEleccion) {
            filtro << c.nombre;
            if (fecha) e.CamposFecha += QLatin1Char('|') + QString::number(i) + QLatin1Char('|');
        }
        const bool primero = e.Campos.isEmpty();
        if (fecha) {
            e.CamposTodos +=
                (e.CamposTodos.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[")) + c.nombre +
                QLatin1Char(']');
            // With no choice, date items are upper case and the first one has a leading blank.
            // With a choice, they are lower case and joined by "," without a blank.
            e.Campos += (primero ? (sinEleccion ? QStringLiteral(" ") : QString())
                                 : (sinEleccion ? QStringLiteral(", ") : QStringLiteral(","))) +
                        fechaComoTexto(c.nombre, e.FormatDate, sinEleccion);
        } else {
            const QString item = QLatin1Char('[') + c.nombre + QLatin1Char(']');
            e.CamposTodos += (e.CamposTodos.isEmpty() ? QString() : QStringLiteral(", ")) + item;
            e.Campos += (primero ? QString() : QStringLiteral(", ")) + item;
        }
    }
    // The key is appended to both lists even when it is also one of the columns.
    const QString clave = CampoClave(e);
    for (QString* lista : {&e.Campos, &e.CamposTodos})
        *lista += (lista->isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    // The last ", " item of CamposSelNombres is the key that ArmarSeleccion appends, so it is
    // dropped from the filter items.
    if (!sinEleccion) {
        for (const QString& nombre : e.CamposSelNombres.split(QStringLiteral(", ")))
            filtro << sinCorchetes(nombre);
        filtro.removeLast();
    }
    return filtro;
}

// Every column is used here, without the visibility test. Date items are always upper case, and
// the key closes both lists.
void ArmarSeleccion(EstadoConsulta& e, const std::vector<ColumnaResultado>& campos) {
    e.CamposSelNombres.clear();
    e.CamposSel.clear();
    for (const ColumnaResultado& c : campos) {
        const bool primero = e.CamposSel.isEmpty();
        if (EsCampoFecha(c.tipo)) {
            e.CamposSelNombres +=
                (e.CamposSelNombres.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[")) +
                c.nombre + QLatin1Char(']');
            e.CamposSel += (primero ? QStringLiteral(" ") : QStringLiteral(", ")) +
                           fechaComoTexto(c.nombre, e.FormatDate, true);
        } else {
            const QString item = QLatin1Char('[') + c.nombre + QLatin1Char(']');
            e.CamposSelNombres +=
                (e.CamposSelNombres.isEmpty() ? QString() : QStringLiteral(", ")) + item;
            e.CamposSel += (primero ? QString() : QStringLiteral(", ")) + item;
        }
    }
    const QString clave = CampoClave(e);
    for (QString* lista : {&e.CamposSel, &e.CamposSelNombres})
        *lista += (lista->isEmpty() ? QString() : QStringLiteral(", ")) + clave;
}

// For example, gCampos "A|B|ID|", gCamposSel "[B],[X]" and gOrdinalSel "2|" give one ticked entry
// (only one ordinal), B. Then A follows unticked and ID is taken out as the key, giving B ticked,
// A unticked and campoClave "ID".
std::vector<EntradaColumna> EntradasSelector(const QString& gCampos, const QString& gCamposSel,
                                             const QString& gOrdinalSel, QString& campoClave) {
    std::vector<EntradaColumna> lista;
    QStringList marcadas;
    if (!gCamposSel.trimmed().isEmpty()) {
        // Chosen names are cut at every comma, and the number of ordinals limits how many of them
        // are used.
        const QStringList elegidos = gCamposSel.split(QLatin1Char(','));
        const int cuantos = static_cast<int>(itemsTerminados(gOrdinalSel, QLatin1Char('|')).size());
        for (int i = 0; i < cuantos && i < elegidos.size(); ++i) {
            const QString nombre = sinCorchetes(elegidos[i]).trimmed();
            marcadas << nombre;
            lista.push_back({nombre, true});
        }
    }
    // Every field not listed yet follows, unticked; the key (the last name) always closes the
    // list, so that it is the one taken out as the key even when a field of the same name was
    // chosen.
    const QStringList todos = itemsTerminados(gCampos, QLatin1Char('|'));
    for (int i = 0; i < todos.size(); ++i) {
        const QString nombre = sinCorchetes(todos[i]);
        if (i + 1 == todos.size() || !marcadas.contains(nombre)) lista.push_back({nombre, false});
    }
    // With no names at all, campoClave comes back "" and the list is empty.
    campoClave.clear();
    if (!lista.empty()) {
        campoClave = lista.back().texto;
        lista.pop_back();
    }
    return lista;
}

// Ordinals are entry positions plus `primera`. With `primera` 1 and entries 0 and 2 ticked,
// gOrdinalSel is "1|3|". gCamposOrden lists every entry followed by the key. gCamposSel gets the
// key only when something was ticked.
SeleccionColumnas AplicarSelector(const std::vector<EntradaColumna>& entradas,
                                  const QString& campoClave, int primera) {
    SeleccionColumnas r;
    const auto agregar = [](QString& lista, const QString& nombre) {
        lista += (lista.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + nombre +
                 QLatin1Char(']');
    };
    for (size_t i = 0; i < entradas.size(); ++i) {
        if (entradas[i].marcada) {
            agregar(r.gCamposSel, entradas[i].texto);
            r.gOrdinalSel += (r.gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) +
                             QString::number(static_cast<int>(i) + primera);
        }
        agregar(r.gCamposOrden, entradas[i].texto);
    }
    if (!r.gCamposSel.trimmed().isEmpty()) agregar(r.gCamposSel, campoClave);
    agregar(r.gCamposOrden, campoClave);
    if (!r.gOrdinalSel.isEmpty()) r.gOrdinalSel += QLatin1Char('|');
    return r;
}

// Every blank is removed, also inside bracketed names, and CamposDeValorGuardado puts back only
// the commas. "[A], [B]" is saved as "[A]|[B]" and read back as "[A],[B]".
QString ValorGuardadoCampos(const QString& camposSel) {
    return QString(camposSel).replace(QLatin1Char(','), QLatin1Char('|')).remove(QLatin1Char(' '));
}

QString CamposDeValorGuardado(const QString& valor) {
    return QString(valor).replace(QLatin1Char('|'), QLatin1Char(','));
}

namespace {

// The items of a select list: cut at the commas outside parentheses and brackets, each with the
// separator text (comma and blanks) that came before it.
struct ItemLista {
    QString separador;
    QString texto;
};

// Commas count only outside parentheses and brackets. Inside a bracket, "(" and ")" are not
// counted. The first item's separator is always "".
std::vector<ItemLista> itemsDeLista(const QString& lista) {
    std::vector<ItemLista> items;
    int parentesis = 0;
    bool enCorchete = false;
    QString actual;
    QString separador;
    for (const QChar c : lista) {
        if (enCorchete) {
            if (c == QLatin1Char(']')) enCorchete = false;
        } else if (c == QLatin1Char('[')) {
            enCorchete = true;
        } else if (c == QLatin1Char('(')) {
            ++parentesis;
        } else if (c == QLatin1Char(')')) {
            --parentesis;
        } else if (c == QLatin1Char(',') && parentesis == 0) {
            items.push_back({separador, actual});
            actual.clear();
            separador = QStringLiteral(",");
            continue;
        }
        actual += c;
    }
    items.push_back({separador, actual});
    // The blanks after a comma belong to the separator.
    for (ItemLista& item : items) {
        qsizetype blancos = 0;
        while (blancos < item.texto.size() && item.texto[blancos].isSpace())
            ++blancos;
        if (!item.separador.isEmpty()) item.separador += item.texto.left(blancos);
        item.texto.remove(0, blancos);
    }
    return items;
}

// The field an item names, or "" when it is none of the shapes the sheet writes.
QString campoDelItem(const QString& item) {
    static const QRegularExpression corchetes(QStringLiteral("^\\[([^\\[\\]]+)\\]$"));
    static const QRegularExpression nombre(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression fecha(
        QStringLiteral("^CONVERT\\s*\\(\\s*NVARCHAR\\s*,\\s*\\[([^\\[\\]]+)\\]\\s*,\\s*[0-9]{1,3}"
                       "\\s*\\)\\s*AS\\s*\\[([^\\[\\]]+)\\]$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = item.trimmed();
    if (const auto m = corchetes.match(t); m.hasMatch()) return m.captured(1);
    if (nombre.match(t).hasMatch()) return t;
    if (const auto m = fecha.match(t); m.hasMatch())
        if (m.captured(1).compare(m.captured(2), Qt::CaseInsensitive) == 0) return m.captured(1);
    return QString();
}

} // namespace

// An item stays when it names the key or a result column, ignoring case. Every other non-blank
// item is added, trimmed, to `descartados`. When nothing is dropped, the original text comes back
// exactly.
QString VerificarCamposSel(const QString& camposSel, const std::vector<ColumnaResultado>& campos,
                           const QString& clave, QStringList& descartados) {
    if (camposSel.trimmed().isEmpty()) return camposSel;
    const auto conocido = [&](const QString& nombre) {
        if (nombre.isEmpty()) return false;
        if (nombre.compare(clave, Qt::CaseInsensitive) == 0) return true;
        for (const ColumnaResultado& c : campos)
            if (c.nombre.compare(nombre, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    QString verificada;
    bool descarto = false;
    bool algunCampo = false;
    for (const ItemLista& item : itemsDeLista(camposSel)) {
        const QString campo = campoDelItem(item.texto);
        if (conocido(campo)) {
            verificada += (verificada.isEmpty() ? QString() : item.separador) + item.texto;
            // algunCampo turns true for a kept item written as "[NAME]" or as a CONVERT, not for a
            // bare name. For example, "[X], ID" with X gone leaves only "ID", and the result is
            // "".
            algunCampo = algunCampo || campo != item.texto.trimmed();
        } else {
            descarto = true;
            if (!item.texto.trimmed().isEmpty()) descartados << item.texto.trimmed();
        }
    }
    if (!descarto) return camposSel;
    // Only the bare key left of a damaged list: every column, as with no choice.
    return algunCampo ? verificada : QString();
}

// The value after "@Password", up to the next ";", is removed while the marker and any "=" are
// kept. "X;@Password=abc;Y" becomes "X;@Password=;Y", prefixed by the executable name.
QString ClaveFormularioGrilla(const QString& ejecutable, const QString& lineaComando) {
    static const QRegularExpression clave(QStringLiteral("(@Password\\s*=?)[^;]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    return ejecutable + QString(lineaComando).replace(clave, QStringLiteral("\\1"));
}

// PostgreSQL folds unquoted names to lower case, so an all-lower-case name is shown in upper case.
// "cliente" becomes "CLIENTE", while "Cliente" is kept as it is.
QString NombreVisible(const QString& nombre, Motor motor) {
    if (motor == Motor::PostgreSQL && nombre == nombre.toLower()) return nombre.toUpper();
    return nombre;
}

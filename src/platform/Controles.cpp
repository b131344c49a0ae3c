/*
 * Helpers for the forms' controls. The binding, tag and index are dynamic properties on the
 * widget, read back as empty or -1 for a missing property or a null control; the setters need a
 * live control. Focus moves along Qt's focus chain within one window. TextoNumero tries an exact
 * scaled decimal before a 15-digit rounding, and TextoValor uses it for floating values.
 */
#include "platform/Controles.h"
#include "platform/Operador.h"
#include "platform/RegistroErrores.h"
#include <QLineEdit>
#include <QRegularExpression>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// Property names; a value stored under a different name is not found by these helpers.
const char* const kCampoDeDatos = "DataField";
const char* const kEtiqueta = "Tag";
const char* const kIndice = "Index";

// Family key codes used here (see toolbar/CodigosTecla.h).
constexpr int kEnter = 13;
// Only Up moves backwards; Enter and Down both move forward.
constexpr int kArriba = 38;
constexpr int kAbajo = 40;

// Before the window is shown, visibility is judged by whether the control would show along with
// the window.
bool tomaFoco(QWidget* w, QWidget* ventana) {
    if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
    return ventana->isVisible() ? w->isVisible() : w->isVisibleTo(ventana);
}

} // namespace

QString CampoDeDatos(const QWidget* control) {
    return control ? control->property(kCampoDeDatos).toString() : QString();
}

void AsignarCampoDeDatos(QWidget* control, const QString& campo) {
    control->setProperty(kCampoDeDatos, campo);
}

QString Etiqueta(const QWidget* control) {
    return control ? control->property(kEtiqueta).toString() : QString();
}

void AsignarEtiqueta(QWidget* control, const QString& etiqueta) {
    control->setProperty(kEtiqueta, etiqueta);
}

int IndiceEnArreglo(const QWidget* control) {
    if (!control) return -1;
    const QVariant v = control->property(kIndice);
    return v.isValid() ? v.toInt() : -1;
}

void AsignarIndice(QWidget* control, int indice) {
    control->setProperty(kIndice, indice);
}

bool EnArregloControles(const QWidget* control) {
    return IndiceEnArreglo(control) >= 0;
}

bool EsTeclaAvance(int codigoTecla) {
    return codigoTecla == kEnter || codigoTecla == kArriba || codigoTecla == kAbajo;
}

void SiguienteControl(QWidget* actual, int codigoTecla) {
    if (!actual) return;
    QWidget* ventana = actual->window();
    const bool atras = codigoTecla == kArriba;
    // The chain is circular: reaching `actual` again ends the walk with the focus unchanged, and
    // controls of other windows in the chain are skipped.
    QWidget* w = atras ? actual->previousInFocusChain() : actual->nextInFocusChain();
    while (w && w != actual) {
        if (w->window() == ventana && tomaFoco(w, ventana)) {
            w->setFocus(atras ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
        w = atras ? w->previousInFocusChain() : w->nextInFocusChain();
    }
}

bool FiltrarTecla(QLineEdit* /*caja*/, QChar& caracter) {
    // Backspace (8) passes; any other code below 32, and 127, is refused.
    if (caracter == QChar(8)) return true;
    return caracter.unicode() >= 32 && caracter.unicode() != 127;
}

void LimpiarFormulario(QWidget* ventana) {
    if (!ventana) return;
    // findChildren searches the whole tree, so boxes inside nested containers are emptied too.
    for (QLineEdit* caja : ventana->findChildren<QLineEdit*>()) {
        // The editable part of a combo box is the combo's own business.
        if (caja->parentWidget() && caja->parentWidget()->inherits("QComboBox")) continue;
        caja->clear();
    }
}

int IndiceControl(const QString& campo, const QList<QLineEdit*>& cajas) {
    for (int i = 0; i < cajas.size(); ++i)
        if (CampoDeDatos(cajas.at(i)).trimmed().compare(campo.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DialogoError(Operador& operador, const ErrorVq& error, const QString& rutina) {
    QString texto = MensajeDeError(error);
    if (!rutina.isEmpty()) texto += QStringLiteral("\r\n\r\nRutina: ") + rutina;
    const QString titulo = rutina.isEmpty() ? QStringLiteral("Aviso al Operador")
                                            : rutina + QStringLiteral(" - Aviso al Operador");
    const int r = operador.Mensaje(OcultarClaves(texto),
                                   Botones::AbortarReintentarIgnorar | Botones::Critico, titulo);
    if (r == Respuesta::Reintentar || r == Respuesta::Ignorar) return r;
    return Respuesta::Abortar;
}

namespace {

// `entero` / 10^decimales written out, e.g. (-125, 2) -> "-1.25".
QString DecimalEscalado(qint64 entero, int decimales) {
    char cifras[32];
    int n = 0;
    // Negated as unsigned so that the smallest qint64 does not overflow.
    quint64 resto = entero < 0 ? 0 - static_cast<quint64>(entero) : static_cast<quint64>(entero);
    // Digits are written lowest first and reversed at the end: (-125, 2) writes "5", "2", ".",
    // "1", "-", reversed to "-1.25"; (5, 2) gives "0.05", the loop below writing the leading zero.
    for (int i = 0; i < decimales; ++i, resto /= 10)
        cifras[n++] = static_cast<char>('0' + resto % 10);
    cifras[n++] = '.';
    do {
        cifras[n++] = static_cast<char>('0' + resto % 10);
        resto /= 10;
    } while (resto > 0);
    if (entero < 0) cifras[n++] = '-';
    std::reverse(cifras, cifras + n);
    return QString::fromLatin1(cifras, n);
}

} // namespace

QString TextoNumero(double valor) {
    // NaN and the infinities give the empty text.
    if (!std::isfinite(valor)) return QString();
    if (valor == 0.0) return QStringLiteral("0");
    const double magnitud = std::fabs(valor);
    // Whole values below 1e15 fit a qint64 exactly and are written as integers.
    if (magnitud < 1e15 && valor == std::trunc(valor))
        return QString::number(static_cast<qint64>(valor));
    // Amounts with up to four decimals (the database's money and numeric columns), written
    // straight from their scaled integer: the same text as the general path below, which
    // rounds to 15 significant digits, since such a value has fewer.
    if (magnitud < 1e10) {
        double escala = 10;
        for (int decimales = 1; decimales <= 4; ++decimales, escala *= 10) {
            // The first scale that gives back exactly the same double wins: 12.5 * 10 = 125 and
            // 125 / 10 == 12.5, so the result is "12.5".
            const double escalado = std::nearbyint(valor * escala);
            if (escalado / escala == valor)
                return DecimalEscalado(static_cast<qint64>(escalado), decimales);
        }
    }
    // Digits before the point; below 1 this is 0 or less and is counted as 1, so 0.123 gets 14
    // decimals.
    const int enteras = static_cast<int>(std::floor(std::log10(magnitud))) + 1;
    const int decimales = std::max(0, 15 - std::max(enteras, 1));
    QString t = QString::number(valor, 'f', decimales);
    // Fifteen digits leave no room for the decimals of a large amount ("192233477020377.5"): as
    // many more, up to four, as it takes for the text to be the number rounded to four decimals,
    // which is how the typed-number reader takes a text back ("192233477020377.375", not the
    // nearer-looking ".38" that it would refuse).
    const QString exacto = QString::number(valor, 'f', 4);
    // Pads the text's decimals with zeros to four and compares the result with the four-decimal
    // form.
    const auto leeIgual = [&exacto](QString texto) {
        if (!texto.contains(QLatin1Char('.'))) texto += QLatin1Char('.');
        return texto.leftJustified(exacto.size(), QLatin1Char('0')) == exacto;
    };
    for (int mas = decimales + 1; mas <= 4 && !leeIgual(t); ++mas)
        t = QString::number(valor, 'f', mas);
    // Trailing zeros, and then a bare point, are removed only when a point is present, so "100"
    // keeps its zeros.
    if (t.contains(QLatin1Char('.'))) {
        qsizetype fin = t.size();
        while (t.at(fin - 1) == QLatin1Char('0'))
            --fin;
        if (t.at(fin - 1) == QLatin1Char('.')) --fin;
        t.truncate(fin);
    }
    // A tiny negative value can round to "-0".
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    return t;
}

QString TextoValor(const QVariant& valor) {
    // Invalid and Null values both give the empty text.
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoNumero(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // Integers, strings and every other type use QVariant's own conversion.
    default:
        return valor.toString();
    }
}

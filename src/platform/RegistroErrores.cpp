/*
 * Builds and appends the error log's lines. MensajeDeError and PalabraRespuesta give the message
 * and answer words that LineaRegistroError sets in its fixed format, and AnexarRegistroError
 * writes a line as UTF-8 ending in CR LF. OcultarClaves masks passwords both when a line is built
 * and when it is written.
 */
#include "platform/RegistroErrores.h"
#include "platform/Archivos.h"
#include "platform/Operador.h"
#include <QFile>
#include <QRegularExpression>

// The outer trim drops the blank after ")" when the description is empty: number 5 with no
// description gives "Ha ocurrido el Siguiente Error (5)".
QString MensajeDeError(const ErrorVq& error) {
    return (QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(error.numero) +
            QStringLiteral(") ") + error.descripcion.trimmed())
        .trimmed();
}

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case Respuesta::Reintentar:
        return QStringLiteral("Reintentar");
    case Respuesta::Ignorar:
        return QStringLiteral("Ignorar");
    case Respuesta::Abortar:
        return QStringLiteral("Abortar");
    case Respuesta::Cancelar:
        return QStringLiteral("Cancelar");
    case Respuesta::Si:
        return QStringLiteral("Sí");
    case Respuesta::No:
        return QStringLiteral("No");
    default:
        return QString();
    }
}

QString LineaRegistroError(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                           int respuesta) {
    // A null routine leaves the field empty. An empty but non-null one leaves "-" after the trim,
    // as in "Rutina: - Mensaje".
    const QString textoRutina = rutina.isNull() ? QString() : QStringLiteral(" - ") + rutina;
    // The month comes before the day in the date.
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           textoRutina.trimmed() + QStringLiteral(" Mensaje ") + OcultarClaves(mensaje).trimmed() +
           QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

QString UnaLinea(const QString& texto) {
    // A run of several breaks, with the spaces and tabs around it, becomes one blank: "a \r\n\r\n
    // b" gives "a b".
    static const QRegularExpression saltos(
        QStringLiteral("[ \\t]*[\\r\\n\\v\\f\\x{2028}\\x{2029}]+[ \\t]*"));
    QString r = texto;
    r.replace(saltos, QStringLiteral(" "));
    return r;
}

void AnexarRegistroError(const QString& archivo, const QString& linea) {
    // Only a regular file is appended to: opening a FIFO left in its place would block.
    if (!ProblemaArchivoComun(archivo).isEmpty()) return;
    QFile f(archivo);
    if (!f.open(QIODevice::Append | QIODevice::WriteOnly)) return;
    // Masking a second time changes nothing, because a hidden value "***" is replaced by "***"
    // again.
    f.write(UnaLinea(OcultarClaves(linea)).toUtf8());
    f.write("\r\n");
}

QString OcultarClaves(const QString& texto) {
    // The value runs up to the next ";" or the end of the text, so "Server=x;PWD = abc;User=y"
    // gives "Server=x;PWD = ***;User=y", while a final item hides everything after it. \b leaves
    // "xpwd=" untouched.
    static const QRegularExpression clave(QStringLiteral("\\b(pwd|password)(\\s*=\\s*)[^;]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString r = texto;
    r.replace(clave, QStringLiteral("\\1\\2***"));
    return r;
}

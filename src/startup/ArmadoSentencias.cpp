/*
 * Builds INSERT and UPDATE text and runs it as one transaction. AgregarCampo collects column and
 * literal pairs in a ListaCampos (Nueva clears it first), and ArmarSentencia turns the list into
 * one statement appended to a script. EjecutarScript joins the script's nonblank entries into a
 * single batch on the context's main connection. It commits or rolls back according to the errors
 * that connection lists.
 */
#include "startup/ArmadoSentencias.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Pasos.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void AgregarCampo(ListaCampos& lista, const QString& Campo, const QString& Valor,
                  const QString& Delimitador, bool Nueva) {
    if (Nueva) lista.clear();
    CampoSentencia campo;
    campo.columna = Campo;
    // NULL in any case becomes the bare keyword Null, without a delimiter.
    if (Valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) {
        campo.literal = QStringLiteral("Null");
    } else if (Delimitador == QLatin1String("'") || Delimitador == QLatin1String("@")) {
        // Between apostrophes every apostrophe is doubled; an amount cannot carry one.
        campo.literal = SQLValue(Valor, Delimitador);
    } else {
        // Written as it is: nothing may close a literal that is not there.
        campo.literal = SQLValue(QString(Valor).remove(QLatin1Char('\'')), Delimitador);
    }
    lista.append(campo);
}

void ArmarSentencia(ListaCampos& lista, QStringList& Script, const QString& Tabla, bool EsUpdate,
                    QString& Condicion, bool Conservar) {
    QString sentencia;
    if (EsUpdate) {
        QStringList pares;
        for (const CampoSentencia& c : lista)
            pares << c.columna + QStringLiteral(" = ") + c.literal;
        // Condicion is changed in place, and " WHERE " is added only when the word is absent, so
        // passing the same variable again does not double it; "Id = 3" with fields A and B gives
        // UPDATE T SET A = 1,B = 2  WHERE Id = 3.
        if (!Condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") +
                    pares.join(QLatin1Char(',')) + QStringLiteral(" ") + Condicion;
    } else {
        QStringList columnas, literales;
        for (const CampoSentencia& c : lista) {
            columnas << c.columna;
            literales << c.literal;
        }
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QStringLiteral(" ") +
                    QStringLiteral("(") + columnas.join(QLatin1Char(',')) + QStringLiteral(")") +
                    QStringLiteral(" VALUES (") + literales.join(QLatin1Char(',')) +
                    QStringLiteral(")");
    }
    // An empty entry follows each statement, and EjecutarScript skips blank entries; with
    // Conservar the fields stay for the next statement.
    Script << sentencia << QString();
    if (!Conservar) lista.clear();
}

long EjecutarScript(Contexto& ctx, const QStringList& Script, bool& Fallo, long& NumeroError,
                    bool IgnorarDuplicado, bool IgnorarReferencia, QString& SqlEnviado,
                    QString& Mensaje, bool Mostrar) {
    DB_Dll& db = ctx.Principal();
    QString unidas;
    QString lote;
    QString aMostrar;
    bool vacio = false;

    // An ExcepcionVq from the batch or the rollback is swallowed, since failures are read
    // afterwards from the connection's Errores list.
    const auto pasarPorAlto = [](auto&& accion) {
        try {
            accion();
        } catch (const ExcepcionVq&) {
        }
    };

    EjecutarPasos(
        {[&] {
             Fallo = false;
             for (const QString& entrada : Script)
                 if (!entrada.trimmed().isEmpty()) unidas += kCr + entrada;
             vacio = unidas.isEmpty();
         },
         [&] {
             if (vacio) return;
             lote = QStringLiteral("BEGIN TRANSACTION ") + kCr + kCr + unidas + kCr;
             SqlEnviado = lote;
             QString sentencia = lote;
             pasarPorAlto([&] { db.EjecutaConsultaSQL(sentencia); });
         },
         [&] {
             if (vacio) return;
             QList<ErrorVq>& errores = db.gCnn().Errores;
             if (errores.isEmpty()) return;
             // Only the first error's native code is kept, both in NumeroError and as the return
             // value.
             NumeroError = errores.first().nativo;
             Fallo = true;
             const auto linea = [](const ErrorVq& e) {
                 return QString::number(e.nativo) + QStringLiteral(" : ") + e.descripcion + kCrLf;
             };
             QString texto;
             // With several errors, every one but the last goes into the text.
             if (errores.size() == 1)
                 texto = linea(errores.first());
             else
                 for (int i = 0; i < errores.size() - 1; ++i)
                     texto += linea(errores.at(i));
             Mensaje = texto;
             aMostrar = texto;
             // An ignored duplicate key or reference error still counts as a failure and is rolled
             // back and logged; it only shortens Mensaje to the description and shows nothing.
             if ((IgnorarDuplicado && NumeroError == CodigoNativo::ClaveDuplicada) ||
                 (IgnorarReferencia && NumeroError == CodigoNativo::Referencia)) {
                 Mensaje = errores.first().descripcion;
                 aMostrar.clear();
             }
             // Clearing the list keeps these errors from being read again by a later call.
             errores.clear();
         },
         [&] {
             if (vacio) return;
             if (Fallo) {
                 QString revertir = QStringLiteral("ROLLBACK TRANSACTION");
                 pasarPorAlto([&] { db.EjecutaConsultaSQL(revertir); });
                 db.gCnn().Errores.clear();
                 GrabarErrorAux(ctx, lote, ctx.entorno.NombreEjecutable(), NumeroError, Mensaje);
                 if (!aMostrar.trimmed().isEmpty() && Mostrar)
                     ctx.operador.Mensaje(aMostrar, Botones::Aceptar | Botones::Critico,
                                          QStringLiteral("Aviso al Operador!"));
             } else {
                 QString confirmar = QStringLiteral("COMMIT TRANSACTION");
                 // The commit is not wrapped in pasarPorAlto, so an ExcepcionVq from it leaves the
                 // step.
                 db.EjecutaConsultaSQL(confirmar);
             }
         }},
        [&](const ErrorVq& e) {
            return MostrarError(ctx, e, -1, QStringLiteral("GActualizarDatoScript"));
        });
    // When no error was listed, NumeroError comes back as the caller passed it, because only Fallo
    // is reset.
    return NumeroError;
}

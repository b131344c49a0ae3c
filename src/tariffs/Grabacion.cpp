// Saving and deleting a list. A save writes the header row and every band in one transaction; a
// delete removes both in one transaction. Nothing is replicated until the transaction commits; a
// failure rolls everything back, leaves the window as the person left it and shows the server's
// message.
#include "tariffs/Grabacion.h"
#include "data/AnchosColumnas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "data/TextosConsulta.h"
#include "platform/Citas.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "platform/RegistroErrores.h"
#include "platform/ServiciosEditor.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresCompartidos.h"
#include "tariffs/CargaLista.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListaGrabada.h"
#include "tariffs/Validacion.h"
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

namespace {

// The progress display of a large save, open while the bands are written.
class ProgresoGrabacion {
public:
    // The code is kept trimmed so the progress message shows it without its padding blanks, and
    // the display is opened as soon as the object exists.
    ProgresoGrabacion(Operador& operador, const QString& codigo)
        : operador_(operador), codigo_(codigo.trimmed()) {
        operador_.AbrirProgreso(QStringLiteral("Grabar"), 1);
    }
    // Closing the display in the destructor means it goes away on every way out of the scope,
    // including when EscribirBandas throws EscrituraCancelada or ExcepcionVq.
    ~ProgresoGrabacion() { operador_.CerrarProgreso(); }
    // Copying is deleted because a copy's destructor would close the same display a second time.
    ProgresoGrabacion(const ProgresoGrabacion&) = delete;
    ProgresoGrabacion& operator=(const ProgresoGrabacion&) = delete;

    // The callback captures this, so it must not outlive the object; ActualizarDatos uses it only
    // while the object is in scope. The percentage uses integer division, so 2,500 of 10,000 bands
    // gives 25 and 1 of 3 gives 33. A total of 0 shows 0 instead of dividing by zero. Whatever
    // AvanzarProgreso returns is handed back to the writer.
    AvanceEscritura avance() {
        return [this](qint64 escritas, qint64 total) {
            return operador_.AvanzarProgreso(
                QStringLiteral("Grabando la lista ") + codigo_ + QStringLiteral(": ") +
                CifraAgrupada(escritas) + QStringLiteral(" de ") + CifraAgrupada(total) +
                QStringLiteral(" bandas (") +
                QString::number(total > 0 ? escritas * 100 / total : 0) + QStringLiteral(" %)"));
        };
    }

private:
    Operador& operador_;
    QString codigo_;
};

} // namespace

void AsignarValorCampo(Recordset& rs, QString campo, const QString& texto, int ancho) {
    // Brackets are removed before the lookup, so "[Peso]" and "Peso" find the same field.
    campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const int i = rs.IndiceCampo(campo);
    if (i < 0) {
        rs.Asignar(campo, texto); // raises "no such field"
        return;
    }
    const ColumnaResultado& c = rs.Campo(i);
    // A size known to the recordset wins. The caller's width is used only when that size is 0 or
    // less: tamano 0 with ancho 4 gives 4, and with ancho 0 the size stays 0.
    const int tamano = c.tamano > 0 ? c.tamano : ancho;
    if (ADOText(c.tipo)) {
        // With a size over 29 the text is stored trimmed, and with a size up to 29 it is put in
        // code form at that size. A value that is blank after trimming is stored as Null, not as
        // an empty string.
        const QString valor = tamano > 29 ? texto.trimmed() : FormatoCodigo(texto, tamano);
        rs.Asignar(campo, valor.trimmed().isEmpty() ? QVariant() : QVariant(valor));
    } else if (ADONumeric(c.tipo) || ADOCurrency(c.tipo)) {
        // As the clerk typed it ("1.500" is 1500 under Spanish conventions), in the plain form.
        const NumeroTecleado n = LeerNumeroTecleado(texto);
        // Text that does not read as a number is passed to SQLValue exactly as typed.
        const QString comun = n.esNumero() ? TextoNumero(n.valor) : texto;
        rs.Asignar(campo, SQLValue(comun, QStringLiteral("@")));
    } else if (ADOBoolean(c.tipo)) {
        rs.Asignar(campo, LeerBooleano(texto, true));
    } else if (adodate(c.tipo)) {
        // Only day/month/four-digit-year text parses, with or without leading zeros. Any other
        // shape, an empty box included, becomes Null.
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
        rs.Asignar(campo, d.isValid() ? QVariant(d) : QVariant());
    } else {
        // Any other column type gets the box text as it is, untrimmed.
        rs.Asignar(campo, texto);
    }
}

// Every text box is copied into the row. The box bound to Codigo is stored in CuentaContable
// instead, as Null when it is empty. Every other box goes through AsignarValorCampo, with the
// width looked up by the lower-cased field name, or 0 when absent.
void FrmTarifas::asignarCabecera(Recordset& rs, const QHash<QString, int>& anchos) {
    for (QLineEdit* caja : txtFields) {
        const QString campo = CampoDeDatos(caja);
        const QString texto = caja->text().trimmed();
        if (campo.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
            rs.Asignar(QStringLiteral("CuentaContable"),
                       texto.isEmpty() ? QVariant() : QVariant(texto));
        else
            AsignarValorCampo(rs, campo, texto, anchos.value(campo.toLower(), 0));
    }
    // These columns get fixed values on each save and overwrite whatever the stored row had.
    rs.Asignar(QStringLiteral("HorasEstimadas"), 60);
    rs.Asignar(QStringLiteral("SEGUNDOS"), 0);
    // Checked stores "VT" and unchecked stores an empty string. ActualizarDatos refuses to update
    // an existing row whose HabilitarPara lacks a V.
    rs.Asignar(QStringLiteral("HabilitarPara"),
               chkHabVentas->isChecked() ? QStringLiteral("VT") : QString(""));
    rs.Asignar(QStringLiteral("ADomicilio"), ChkDomicilio->isChecked() ? 1 : 0);
    rs.Asignar(QStringLiteral("RetDomicilio"), ChkRetiroDomicilio->isChecked() ? 1 : 0);
    rs.Asignar(QStringLiteral("PorUd"), ChkMultiplica->isChecked() ? 1 : 0);
    for (const char* campo : {"PIDEFHPRESENTACION", "PIDEFHEMISION", "PIDENROEXP", "PIDEFHENTREGA"})
        rs.Asignar(QString::fromLatin1(campo), 0);
    // Check boxes are assigned last, so a box bound to one of the fixed columns above overrides
    // that fixed value.
    for (QCheckBox* c : chkFields)
        rs.Asignar(CampoDeDatos(c), c->isChecked());
}

void FrmTarifas::informarFallo(const ErrorVq& error, const QList<ErrorVq>& errores,
                               const QString& sentencia) {
    // When the connection collected no errors, the caught error is reported alone.
    const QList<ErrorVq> lista = errores.isEmpty() ? QList<ErrorVq>{error} : errores;
    const auto linea = [](const ErrorVq& e) {
        return QString::number(e.nativo) + QStringLiteral(" : ") + e.descripcion +
               QStringLiteral("\r\n");
    };
    QString texto;
    // Each line reads "native : description". With one error its line is shown; with several,
    // every error but the last is joined.
    if (lista.size() == 1)
        texto = linea(lista.first());
    else
        for (qsizetype i = 0; i + 1 < lista.size(); ++i)
            texto += linea(lista.at(i));
    // The log line and the auxiliary record always use the first error, whatever the count.
    AnexarRegistroError(CarpetaLogErrores(ctx_) + QStringLiteral("VQERR.LOG"),
                        LineaRegistroError(ctx_.entorno.Ahora(), QStringLiteral("ActualizarDatos"),
                                           MensajeDeError(lista.first()), 0));
    GrabarErrorAux(ctx_, sentencia, ctx_.entorno.NombreEjecutable(), lista.first().nativo, texto);
    // A message is shown only when the assembled text is not blank.
    if (!texto.trimmed().isEmpty())
        ctx_.operador.Mensaje(texto, Botones::Aceptar | Botones::Critico,
                              QStringLiteral("Aviso al Operador!"));
}

// Records what the window now reflects: the upper-cased four-character code and the fingerprint of
// the list as read. resolverConflicto compares later reads against these. Clearing restaurada_
// makes the next save count as a plain save, unless the window is duplicating.
void FrmTarifas::recordarCarga(const QString& codigo, const QByteArray& huella) {
    codigoCargado_ = FormatoCodigo(codigo, 4).toUpper();
    huellaCargada_ = huella;
    restaurada_ = false;
    programadaAbierta_ = 0;
}

// The pending edit on RsTarea is cancelled before the rollback. The collected errors are then
// cleared, so a later failure does not report stale ones. Any caller that reports errors must copy
// cn.Errores before calling this.
void FrmTarifas::revertir() {
    Conexion& cn = ctx_.Principal().gCnn();
    RsTarea.CancelUpdate();
    try {
        cn.RevertirTransaccion();
    } catch (const ExcepcionVq&) {
        // A connection that is gone has rolled back on its own.
    }
    cn.Errores.clear();
}

// Runs inside a transaction the caller has opened. BloquearLista is called before anything is
// read. RsTarea is reopened on the header row and left there for ActualizarDatos to edit or add
// to. The bands are read once to get the fingerprint, the destinations and the previous bands.
FrmTarifas::ListaActual FrmTarifas::leerListaBloqueada(const QString& codigo) {
    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    BloquearLista(cn, codigo);
    ListaActual actual;
    const QString campo = CampoDeDatos(txtFields[0]).trimmed();
    db.CierraRecordset(RsTarea);
    RsTarea.Abrir(db.SS_TSinonimos(TextoExisteEnTabla(NombreTabla, txtFields[0]->text().trimmed(),
                                                      campo, 8, QString())),
                  cn, 2, 3);
    // existe is true when the header query returned a row.
    actual.existe = !RsTarea.Eof();
    Recordset bandas;
    bandas.Abrir(db.SS_TSinonimos(SentenciaBandas(codigo)), cn, 0, 1);
    actual.huella = HuellaLista(HuellaCabecera(RsTarea), HuellaBandas(bandas));
    actual.destinos = DestinosDeBandas(bandas);
    actual.anteriores = LeerBandasAnteriores(bandas);
    return actual;
}

FrmTarifas::Conflicto FrmTarifas::resolverConflicto(const ListaActual& actual,
                                                    const QString& codigo, bool borrar) {
    // The list the window shows, or (for a code never loaded) none at all: a copy made with
    // "Duplicar Lista" replaces whatever is under its code.
    const bool cargada = codigoCargado_ == codigo.toUpper();
    if (!cargada && duplicando_) return Conflicto::Seguir;
    // A code never loaded expects the fingerprint of a missing list, so a new code passes only
    // while nobody else has stored it.
    const QByteArray esperada = cargada ? huellaCargada_ : HuellaListaAusente();
    if (actual.huella == esperada) return Conflicto::Seguir;
    if (borrar && !actual.existe) return Conflicto::Seguir; // already gone: nothing to lose
    // The transaction is rolled back before the dialog, so nothing of it stays open while the
    // message waits for the clerk.
    revertir();
    const QString c = codigo.trimmed();
    QString texto;
    if (borrar)
        texto = QStringLiteral("La lista ") + c +
                QStringLiteral(" fue modificada por otro usuario después de que usted la abrió."
                               "\r\n\r\nSí: borrarla de todos modos."
                               "\r\nNo: volver a leer la lista como quedó."
                               "\r\nCancelar: no borrar.");
    else if (esperada == HuellaListaAusente())
        texto = QStringLiteral("Otro usuario grabó una lista con el código ") + c +
                QStringLiteral(" después de que usted lo eligió."
                               "\r\n\r\nSí: reemplazarla con la lista de la pantalla."
                               "\r\nNo: ver la lista grabada (se descartan los datos de la "
                               "pantalla)."
                               "\r\nCancelar: no grabar y seguir editando.");
    else if (!actual.existe)
        texto = QStringLiteral("La lista ") + c +
                QStringLiteral(" fue borrada por otro usuario después de que usted la abrió."
                               "\r\n\r\nSí: grabarla de nuevo con los datos de la pantalla."
                               "\r\nNo: descartar los cambios de la pantalla."
                               "\r\nCancelar: no grabar y seguir editando.");
    else
        texto = QStringLiteral("La lista ") + c +
                QStringLiteral(" fue modificada por otro usuario después de que usted la abrió."
                               "\r\n\r\nSí: grabar la lista de la pantalla de todos modos (se "
                               "pierden los cambios del otro usuario)."
                               "\r\nNo: volver a leer la lista como quedó (se pierden los "
                               "cambios de la pantalla)."
                               "\r\nCancelar: no grabar y seguir editando.");
    const int r = ctx_.operador.Mensaje(texto, Botones::SiNoCancelar | Botones::Exclamacion,
                                        QStringLiteral("Atención"));
    // Yes adopts the fingerprint just read, so the retried comparison matches unless the list
    // changes again in between.
    if (r == Respuesta::Si) {
        recordarCarga(codigo, actual.huella);
        return Conflicto::Reintentar;
    }
    // No reloads the stored list into the window. Both No and Cancel end the save or delete.
    if (r == Respuesta::No) recargarLista();
    return Conflicto::Detener;
}

// Returns true, after rolling back and telling the clerk, when saving would lose stored bands.
// That happens when the grid has no destination columns at all, or when a stored band's
// destination is not among them. Grid codes are upper-cased before the comparison; stored
// destinations are compared as read.
bool FrmTarifas::bandasFueraDeGrilla(const ListaActual& actual, const QStringList& destinosGrilla,
                                     const QString& codigo) {
    QString texto;
    if (destinosGrilla.isEmpty()) {
        texto = QStringLiteral("La grilla no tiene columnas de destino (no se pudieron leer las "
                               "unidades de negocio): no se grabó la lista ") +
                codigo.trimmed() +
                QStringLiteral(".\r\nVerifique la tabla de unidades de negocio o cancele los "
                               "cambios.");
    } else {
        QSet<QString> enGrilla;
        for (const QString& d : destinosGrilla)
            enGrilla.insert(d.toUpper());
        QStringList faltan;
        for (const QString& d : actual.destinos)
            if (!enGrilla.contains(d)) faltan << d;
        if (faltan.isEmpty()) return false;
        // In code order (codes are right-aligned), shown without their blanks.
        faltan.sort();
        for (QString& d : faltan)
            d = d.trimmed();
        texto = QStringLiteral("La lista ") + codigo.trimmed() +
                QStringLiteral(" tiene bandas grabadas para destinos que no son columnas de la "
                               "grilla: ") +
                faltan.join(QStringLiteral(", ")) +
                QStringLiteral(".\r\nGrabar las borraría: no se grabó la lista. Verifique la "
                               "tabla de unidades de negocio o cancele los cambios.");
    }
    revertir();
    Rechazar(texto);
    return true;
}

QString FrmTarifas::accionGrabacion() const {
    // Duplicating takes precedence over restoring; otherwise the action is a plain save.
    if (duplicando_) return AccionHistorial::Duplicar;
    if (restaurada_) return AccionHistorial::Restaurar;
    return AccionHistorial::Grabar;
}

void FrmTarifas::recargarLista() {
    const QString codigo = txtFields[0]->text();
    // EnGrabacion is off while Inicializa runs and the code is retyped through CampoValida, then
    // set back to the caller's value.
    const bool enGrabacion = EnGrabacion;
    EnGrabacion = false;
    Inicializa();
    txtFields[0]->setText(codigo);
    CampoValida(txtFields[0]);
    EnGrabacion = enGrabacion;
}

// The loop only repeats when the clerk chooses to overwrite, and each pass starts a new
// transaction. Every path out of the try either commits or rolls back.
void FrmTarifas::ActualizarDatos() {
    // A delete never writes: it is checked first.
    if (EsBaja && !EsExistente) {
        BorrarLista();
        return;
    }
    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    // The four-character code is used for the bands, the conflict check and the replication
    // fallback key.
    const QString codigo = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    const ListaBandas bandas = BandasDeGrilla(*MSFlexGrid1, codigo, UnidadSeleccionada(),
                                              FormatoCodigo(OrigenSeleccionado().trimmed(), 4));
    const QHash<QString, int> anchos = AnchosColumnas(cn, NombreTabla);
    // A large list shows the writing of its bands, which can then be cancelled.
    const bool grande = static_cast<qint64>(bandas.filas.size()) > BandasListaGrande();
    QString enviado;
    for (;;) {
        try {
            cn.IniciarTransaccion();
            const ListaActual actual = leerListaBloqueada(codigo);
            const Conflicto c = resolverConflicto(actual, codigo, false);
            // continue leaves the try and starts again with a new transaction; resolverConflicto
            // has already rolled back.
            if (c == Conflicto::Reintentar) continue;
            if (c == Conflicto::Detener) {
                CampoInvalido = true;
                return;
            }
            // When this is true, the rollback and the message have already happened.
            if (bandasFueraDeGrilla(actual, bandas.destinos, codigo)) return;
            // Insert or update as the list is now, under the lock.
            if (actual.existe) {
                // An existing header without a V in HabilitarPara is treated as reserved and is
                // not overwritten.
                const QString habilitar =
                    ValorNoNulo(RsTarea.Valor(QStringLiteral("HabilitarPara"))).toString();
                if (!habilitar.contains(QLatin1Char('V'), Qt::CaseInsensitive)) {
                    revertir();
                    CampoInvalido = true;
                    ctx_.operador.Mensaje(MensajeValidacion::CodigoReservado,
                                          Botones::Aceptar | Botones::Informacion,
                                          QStringLiteral("Atencion"));
                    return;
                }
            }
            // Both flags follow the row as found in this transaction, not as it was when the
            // window loaded it.
            EsNueva = !actual.existe;
            EsExistente = actual.existe;
            if (EsNueva) RsTarea.AddNew();
            asignarCabecera(RsTarea, anchos);
            // The version this save replaces goes to the history first, in this transaction.
            RegistrarVersion(db, RegistroDeSesion(ctx_, codigo, accionGrabacion(), actual.existe,
                                                  ResumirCambio(actual.anteriores, bandas)));
            // The header is written before the bands, within the same transaction.
            RsTarea.Update();
            if (grande) {
                // The progress object lives only while the bands are written, and its destructor
                // closes the display even if the writer throws.
                ProgresoGrabacion progreso(ctx_.operador, codigo);
                // enviado is handed to the writer and later passed to informarFallo as the
                // statement.
                EscribirBandas(db, bandas, ModoEscritura::Automatico, &enviado, progreso.avance());
            } else {
                EscribirBandas(db, bandas, ModoEscritura::Automatico, &enviado);
            }
            cn.ConfirmarTransaccion();
        } catch (const EscrituraCancelada&) {
            // Header and bands go back as they were: the list stays as it is stored, the window
            // keeps what the clerk has on screen.
            revertir();
            CampoInvalido = true;
            ctx_.operador.Mensaje(
                QStringLiteral("Se canceló la grabación: la lista ") + codigo.trimmed() +
                    QStringLiteral(" quedó en la base de datos como estaba."),
                Botones::Aceptar | Botones::Informacion, QStringLiteral("Grabar"));
            return;
        } catch (const ExcepcionVq& ex) {
            // The errors are copied before revertir clears them.
            const QList<ErrorVq> errores = cn.Errores;
            revertir();
            informarFallo(ex.error, errores, enviado);
            CampoInvalido = true;
            return;
        }
        break;
    }
    // Replication runs only after a commit. The key comes from the IdTarea box when one exists;
    // otherwise the padded code is used.
    if (replicacion_) {
        const int i = IndiceControl(QStringLiteral("IdTarea"), Cajas());
        const QString clave = i >= 0 ? txtFields[static_cast<size_t>(i)]->text() : codigo;
        replicacion_->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1,
                                    SQLValue(FormatoCodigo(clave, 4), QStringLiteral("'")));
    }
    db.CierraRecordset(RsTarea);
}

// Deletes the header and the bands in one transaction, with the same conflict check as a save. The
// history entry is written only when a header or earlier bands existed.
void FrmTarifas::BorrarLista() {
    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    const int i = IndiceControl(QStringLiteral("IdTarea"), Cajas());
    // Without an IdTarea box, the code is built from an empty string.
    const QString codigo =
        FormatoCodigo(i >= 0 ? txtFields[static_cast<size_t>(i)]->text() : QString(), 4);
    const QString literal = SQLValue(codigo, QStringLiteral("'"));
    const QStringList sentencias{QStringLiteral("delete v_ta_tareas where idtarea = ") + literal,
                                 QStringLiteral("delete portezonaenco where idtarea = ") + literal};
    for (;;) {
        try {
            cn.IniciarTransaccion();
            const ListaActual actual = leerListaBloqueada(codigo);
            const Conflicto c = resolverConflicto(actual, codigo, true);
            if (c == Conflicto::Reintentar) continue;
            if (c == Conflicto::Detener) {
                CampoInvalido = true;
                return;
            }
            // The header recordset is closed before the delete statements run against the same
            // rows.
            db.CierraRecordset(RsTarea);
            if (actual.existe || !actual.anteriores.isEmpty())
                RegistrarVersion(db, RegistroDeSesion(ctx_, codigo, AccionHistorial::Borrar,
                                                      actual.existe,
                                                      ResumenBorrado(actual.anteriores)));
            for (const QString& s : sentencias)
                cn.Ejecutar(s);
            cn.ConfirmarTransaccion();
        } catch (const ExcepcionVq& ex) {
            const QList<ErrorVq> errores = cn.Errores;
            revertir();
            // The failure is logged with both statements, joined by a carriage return.
            informarFallo(ex.error, errores, sentencias.join(QStringLiteral("\r")));
            CampoInvalido = true;
            return;
        }
        break;
    }
    if (replicacion_) {
        replicacion_->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 3, literal);
        replicacion_->ReplicarTabla(QStringLiteral("portezonaenco"), 3, literal);
    }
}

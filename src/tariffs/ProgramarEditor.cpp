// "Programar…" in the editor: the list on screen as a version that comes into force later; and
// the versions due, applied when the editor starts.
#include "data/AnchosColumnas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Entorno.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/VestirVentana.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

const QString kTitulo = QStringLiteral("Programar");
constexpr int kDuracionAviso = 6000;

} // namespace

// Returns true only after the new version's row and its bands are committed. Each refusal,
// cancelled prompt or failed write returns false. The cell editor is closed first, so what was
// being typed is in the grid before it is checked and copied.
bool FrmTarifas::Programar() {
    CerrarEditor(true);
    Operador& op = ctx_.operador;
    // The emptiness test trims the formatted code, so a code made only of blanks counts as empty.
    const QString codigo = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    if (codigo.trimmed().isEmpty()) {
        op.Mensaje(QStringLiteral("Escriba el código de una lista para programar una versión."),
                   Botones::Aceptar | Botones::Informacion, kTitulo);
        return false;
    }
    // Checked as a save checks the list.
    if (!SesionLista()) return false;
    // With EnGrabacion set, CampoValida on the code entry only sets whether the list is new or
    // existing. It does not reload the saved list, clear the detail or apply the template, so the
    // edits on screen survive the check.
    EnGrabacion = true;
    const bool valida = Datosvalidos();
    EnGrabacion = false;
    if (!valida) return false;

    const QDateTime ahora = ctx_.entorno.Ahora();
    // Id of the version opened with AbrirProgramada, 0 when none is open.
    const qint64 reemplazada = programadaAbierta_;
    // An open version whose date is still ahead proposes its own date. Otherwise the proposal is
    // the start of tomorrow: at 10/03 15:20 it is 11/03 00:00.
    const QDateTime propuesta = reemplazada != 0 && vigenciaAbierta_ > ahora
                                    ? vigenciaAbierta_
                                    : ahora.date().addDays(1).startOfDay();
    const std::optional<QDateTime> vigencia = PedirVigencia(
        op, kTitulo,
        QStringLiteral("Fecha y hora desde la que rige esta versión de la lista ") +
            codigo.trimmed() +
            QStringLiteral(" (dd/mm/aaaa hh:mm; sin hora, desde las 00:00).\r\nLa lista vigente "
                           "no cambia hasta entonces."),
        ahora, propuesta);
    // Empty when the clerk cancels the prompt.
    if (!vigencia) return false;

    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    const ListaBandas bandas = BandasDeGrilla(*MSFlexGrid1, codigo, UnidadSeleccionada(),
                                              FormatoCodigo(OrigenSeleccionado().trimmed(), 4));
    // Column widths of the list table, used by asignarCabecera for the header fields.
    const QHash<QString, int> anchos = AnchosColumnas(cn, NombreTabla);
    bool reemplazo = false;
    QString enviado;
    // The cancellation, the header row and the bands share one transaction. Any ExcepcionVq from
    // them goes to revertir, so no step stays on its own.
    try {
        cn.IniciarTransaccion();
        if (reemplazada != 0) {
            long afectadas = 0;
            // One affected row means the open version was still pending and is now cancelled. Any
            // other count is reported below as a version already applied or cancelled meanwhile.
            cn.Ejecutar(SentenciaCancelarProgramada(reemplazada, ahora), &afectadas);
            reemplazo = afectadas == 1;
        }
        const RegistroHistorial quien =
            RegistroDeSesion(ctx_, codigo, AccionHistorial::Programada, false, {});
        Recordset rs;
        // The recordset is opened only to add a row through AddNew.
        rs.Abrir(QStringLiteral("SELECT * FROM ") + kTablaProgramadas +
                     QStringLiteral(" WHERE Id = 0"),
                 cn, 2, 3);
        rs.AddNew();
        asignarCabecera(rs, anchos);
        rs.Asignar(QStringLiteral("IdTarea"), codigo);
        rs.Asignar(QStringLiteral("Vigencia"), TextoMomento(*vigencia));
        rs.Asignar(QStringLiteral("Estado"), EstadoProgramada::Pendiente);
        rs.Asignar(QStringLiteral("Momento"), TextoMomento(quien.momento));
        rs.Asignar(QStringLiteral("Usuario"), quien.usuario);
        rs.Asignar(QStringLiteral("Maquina"), quien.maquina);
        rs.Asignar(QStringLiteral("Bandas"), static_cast<qlonglong>(bandas.filas.size()));
        rs.Update();
        rs.Cerrar();
        // The new row's id is read back as the highest Id of this list inside the same
        // transaction; with no row it stays 0.
        rs.Abrir(QStringLiteral("SELECT MAX(Id) FROM ") + kTablaProgramadas +
                     QStringLiteral(" WHERE IdTarea = ") + SQLValue(codigo, QStringLiteral("'")),
                 cn, 0, 1);
        const qint64 id = rs.Eof() ? 0 : rs.Valor(0).toLongLong();
        rs.Cerrar();
        // The bands go to the scheduled-bands table, keyed by IdProgramada = id, not to the list
        // in force. `enviado` collects what was sent, for the failure report.
        EscribirBandas(db, bandas, ModoEscritura::Automatico, &enviado, {},
                       DestinoBandas{kTablaBandasProgramadas, QStringLiteral("IdProgramada"),
                                     QString::number(id)});
        cn.ConfirmarTransaccion();
    } catch (const ExcepcionVq& ex) {
        // The connection's errors are kept before rolling back and reported with what had been
        // sent.
        const QList<ErrorVq> errores = cn.Errores;
        revertir();
        informarFallo(ex.error, errores, enviado);
        return false;
    }
    const QString lista = codigo.trimmed();
    QString texto = QStringLiteral("La lista ") + lista +
                    QStringLiteral(" quedó programada para el ") + TextoVigencia(*vigencia) +
                    QStringLiteral(". La lista vigente no cambió.");
    // Three outcomes: no version was open, the open one was replaced, or it had stopped being
    // pending.
    if (reemplazo)
        texto += QStringLiteral("\r\nLa versión programada que abrió quedó cancelada (la "
                                "reemplaza ésta).");
    else if (reemplazada != 0)
        texto += QStringLiteral("\r\nLa versión programada que abrió ya no estaba pendiente "
                                "(se aplicó o se canceló mientras tanto).");
    op.Mensaje(texto, Botones::Aceptar | Botones::Informacion, kTitulo);
    // The window goes back to the list in force, as after a save.
    Inicializa();
    MensajePasajero(
        sbStatusBar,
        QStringLiteral("Lista %1 programada para el %2.").arg(lista, TextoVigencia(*vigencia)),
        kDuracionAviso);
    return true;
}

// The id is looked up among the versions LeerProgramadas gives for the code on screen. When it is
// not there, `vigencia` stays invalid.
bool FrmTarifas::AbrirProgramada(qint64 id) {
    // Only a pending version opens: one applied or cancelled meanwhile is history.
    QDateTime vigencia;
    for (const VersionProgramada& v :
         LeerProgramadas(ctx_.Principal(), FormatoCodigo(txtFields[0]->text().trimmed(), 4)))
        if (v.id == id) vigencia = v.vigencia;
    // ponerVersion runs only for a version that was found, and reports its own failures with the
    // message it is given. The box below is therefore shown only for an id that was not found.
    if (!vigencia.isValid() ||
        !ponerVersion(SentenciaCabeceraProgramada(id), SentenciaBandasProgramada(id),
                      QStringLiteral("Abrir versión programada"),
                      QStringLiteral("La versión programada elegida ya no está pendiente."))) {
        if (!vigencia.isValid())
            ctx_.operador.Mensaje(
                QStringLiteral("La versión programada elegida ya no está pendiente."),
                Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Historial"));
        return false;
    }
    // Programar reads both: the id to cancel when replacing it, and the date to propose.
    programadaAbierta_ = id;
    vigenciaAbierta_ = vigencia;
    if (QLabel* mensaje = PanelBarraEstado(sbStatusBar, QStringLiteral("MENSAJE")))
        mensaje->setText(QStringLiteral("Versión programada para el ") + TextoVigencia(vigencia) +
                         QStringLiteral(" en pantalla: Programar… (Ctrl+P) la reemplaza con "
                                        "los cambios."));
    return true;
}

// Returns the ids of the versions applied, in the order AplicarProgramadasVencidas gave them. With
// the main connection closed, nothing is tried and the result is empty.
std::vector<qint64> FrmTarifas::AplicarProgramadasAlIniciar() {
    if (!ctx_.Principal().gCnn().Abierta()) return {};
    const AplicacionProgramadas r = AplicarProgramadasVencidas(ctx_, replicacion_);
    std::vector<qint64> aplicadas;
    QStringList lineas;
    // Tables that could not be read were already told at the start (the schema update).
    for (const VersionProgramada& v : r.aplicadas) {
        aplicadas.push_back(v.id);
        lineas << LineaAplicada(v);
    }
    // Failures are gathered in one box; the successes go together, separated by spaces, to the
    // status bar.
    if (!r.fallas.isEmpty())
        ctx_.operador.Mensaje(QStringLiteral("Versiones programadas que no se pudieron aplicar:"
                                             "\r\n") +
                                  r.fallas.join(QStringLiteral("\r\n")),
                              Botones::Aceptar | Botones::Exclamacion,
                              QStringLiteral("Versiones programadas"));
    if (!lineas.isEmpty())
        MensajePasajero(sbStatusBar, lineas.join(QLatin1Char(' ')), kDuracionAviso);
    return aplicadas;
}

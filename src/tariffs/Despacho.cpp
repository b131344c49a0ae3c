// The toolbar's commands: one command key per click or function key.
#include "data/DB_Dll.h"
#include "platform/ServiciosEditor.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/VestirVentana.h"
#include "tariffs/FrmTarifas.h"
#include <QLineEdit>

namespace {

// How long the message panel tells that a list was saved or deleted.
constexpr int kDuracionAviso = 6000;

} // namespace

// Reopens the list's table and looks at the connection's error list. On failure it sets
// CampoInvalido, so callers stop as they would after a failed validation.
bool FrmTarifas::SesionLista() {
    AbrirRecordset(NombreTabla);
    if (ctx_.Principal().gCnn().Errores.isEmpty()) return true;
    // The database could not be read (the error was shown): nothing is validated or written.
    CampoInvalido = true;
    return false;
}

void FrmTarifas::BotonClick(const QString& boton) {
    const QString clave = boton.trimmed().toUpper();
    if (clave == QLatin1String("NUEVO")) {
        Inicializa();
        EsNueva = true;
        EsBaja = false;
        EsExistente = false;
        txtFields[0]->setFocus();
    } else if (clave == QLatin1String("BORRAR")) {
        // Only a list read from the database can be deleted; on a new or cleared window Borrar
        // does nothing.
        if (!EsExistente) return;
        if (ctx_.operador.Mensaje(
                QStringLiteral("Esta seguro de Borrar la lista ") + txtFields[0]->text(),
                Botones::SiNo | Botones::Pregunta, QStringLiteral("Atención")) != Respuesta::Si)
            return;
        // The grid editor's pending text is first stored in its cell, so validation and the write
        // see it.
        CerrarEditor(true);
        // A save starts on a live session: reopening the recordset reconnects a lost one.
        if (!SesionLista()) return;
        EnGrabacion = true;
        bool completo = false;
        if (Datosvalidos()) {
            // The flags are switched before ActualizarDatos runs and are restored below whenever
            // the deletion does not complete.
            EsBaja = true;
            EsExistente = false;
            // The code is captured before Inicializa clears the boxes, because the message needs
            // it.
            const QString lista = txtFields[0]->text().trimmed();
            ActualizarDatos();
            if (!CampoInvalido) {
                completo = true;
                Inicializa();
                AbrirRecordset(NombreTabla);
                MensajePasajero(sbStatusBar, QStringLiteral("Lista %1 borrada.").arg(lista),
                                kDuracionAviso);
            }
        }
        EnGrabacion = false;
        EsBaja = false;
        // After invalid data or a failed write, the window stays on the existing list, so Borrar
        // can be tried again.
        if (!completo) EsExistente = true;
    } else if (clave == QLatin1String("GRABAR")) {
        CerrarEditor(true);
        if (!SesionLista()) return;
        EnGrabacion = true;
        const QString lista = txtFields[0]->text().trimmed();
        // Both the clearing and the message depend on CampoInvalido after the write. The message
        // also needs the data to have validated, and the code was captured before Inicializa
        // clears it.
        const bool valida = Datosvalidos();
        if (valida) ActualizarDatos();
        EnGrabacion = false;
        if (!CampoInvalido) Inicializa();
        if (valida && !CampoInvalido)
            MensajePasajero(sbStatusBar, QStringLiteral("Lista %1 grabada.").arg(lista),
                            kDuracionAviso);
    } else if (clave == QLatin1String("PLANILLA")) {
        // Without a spreadsheet viewer the command does nothing.
        if (planilla_)
            planilla_->Mostrar(
                QStringLiteral("SELECT * FROM VT_TARIFASENCO ORDER BY "
                               "IDTAREA,CODIGO_ORIGEN,CODIGO_DESTINO,CANTIDAD_HASTA"));
    } else if (clave == QLatin1String("CONSULTAR")) {
        ConsultarCampo();
    } else if (clave == QLatin1String("REPORTE")) {
        if (reportes_)
            reportes_->ImprimirTarifas(txtFields[1]->text().isEmpty()
                                           ? QString()
                                           : FormatoCodigo(txtFields[0]->text(), 4));
    } else if (clave == QLatin1String("CERRAR")) {
        Descargar();
    } else if (clave == QLatin1String("CANCELAR")) {
        Inicializa();
    }
}

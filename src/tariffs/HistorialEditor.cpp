// "Historial…" in the editor, and putting a recorded version on screen.
#include "data/DB_Dll.h"
#include "platform/Controles.h"
#include "platform/Entorno.h"
#include "platform/Operador.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/VestirVentana.h"
#include "tariffs/CargaLista.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/VentanaHistorial.h"
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

void FrmTarifas::Historial() {
    CerrarEditor(true);
    // The field's code is put into 4-character form. An empty field gives a blank code, which
    // trimming exposes.
    const QString codigo = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    if (codigo.trimmed().isEmpty()) {
        ctx_.operador.Mensaje(QStringLiteral("Escriba el código de una lista para ver su "
                                             "historial."),
                              Botones::Aceptar | Botones::Informacion, QStringLiteral("Historial"));
        return;
    }
    QStringList nombres;
    // The destination header texts, from column 2 on, are passed to the dialog as names.
    for (int c = 2; c < MSFlexGrid1->Cols(); ++c)
        nombres << MSFlexGrid1->TextMatrix(0, c);
    // The bands are read from the grid only when the dialog calls this, using the unit and origin
    // selected at that moment.
    const auto grilla = [this, codigo] {
        return BandasDeGrilla(*MSFlexGrid1, codigo, UnidadSeleccionada(),
                              FormatoCodigo(OrigenSeleccionado().trimmed(), 4));
    };
    VentanaHistorial v(ctx_.Principal(), codigo, grilla, nombres, this);
    v.AsignarOperador(&ctx_.operador, [this] { return ctx_.entorno.Ahora(); });
    // A cancelled dialog, or one closed with no version chosen, leaves the screen as it was.
    if (v.exec() != QDialog::Accepted || !v.restaurar) return;
    // A programmed list is opened as such; a recorded version is put on screen in place of the
    // grid.
    if (v.restaurar->programada)
        AbrirProgramada(v.restaurar->id);
    else
        RestaurarVersion(v.restaurar->id);
}

bool FrmTarifas::RestaurarVersion(qint64 id) {
    if (!ponerVersion(SentenciaCabeceraVersion(id), SentenciaBandasVersion(id),
                      QStringLiteral("Restaurar versión"),
                      QStringLiteral("La versión elegida ya no está en el historial.")))
        return false;
    // The restored flag is set only after the version reached the screen.
    restaurada_ = true;
    if (QLabel* mensaje = PanelBarraEstado(sbStatusBar, QStringLiteral("MENSAJE")))
        mensaje->setText(QStringLiteral("Versión restaurada en pantalla: revísela y grábela con "
                                        "F2."));
    return true;
}

bool FrmTarifas::ponerVersion(QString sentenciaCabecera, QString sentenciaBandas,
                              const QString& accion, const QString& ausente) {
    DB_Dll& db = ctx_.Principal();
    Operador& op = ctx_.operador;
    CerrarEditor(true);
    Recordset cabecera;
    db.AbrirRecordset(sentenciaCabecera, cabecera, nullptr, 0, 1);
    // When the header row is missing, the `ausente` message is shown and the grid stays untouched.
    if (!cabecera.Abierto() || cabecera.Eof()) {
        if (cabecera.Abierto()) db.CierraRecordset(cabecera);
        op.Mensaje(ausente, Botones::Aceptar | Botones::Exclamacion, QStringLiteral("Historial"));
        return false;
    }
    // The version's bands in a grid with the window's columns, then in place of the grid's rows
    // (one change, undone with Ctrl+Z).
    GrillaTarifas version;
    // The local grid gets the window's headers so that LlenarGrilla places each destination in the
    // same column.
    QStringList cabeceras;
    for (int c = 0; c < MSFlexGrid1->Cols(); ++c)
        cabeceras << MSFlexGrid1->TextMatrix(0, c);
    version.Modelo().AsignarCabeceras(cabeceras);
    Recordset bandas;
    db.AbrirRecordset(sentenciaBandas, bandas, nullptr, 0, 1);
    if (bandas.Abierto() && !bandas.Eof()) {
        // The origin and the unit come from the first band row before the bands are loaded.
        seleccionarOrigen(ValorNoNulo(bandas.Valor(QStringLiteral("IdUnegOrigen"))).toString());
        SeleccionarUnidad(ValorNoNulo(bandas.Valor(QStringLiteral("UnidadMedida"))).toString());
        LlenarGrilla(version, bandas, op);
    }
    if (bandas.Abierto()) db.CierraRecordset(bandas);
    MostrarCabecera(cabecera, IgnorarTodo);
    db.CierraRecordset(cabecera);
    // A version without bands still replaces the grid's rows, leaving none.
    ReemplazarBandas(version.Modelo().FilasDatos(), accion);
    return true;
}

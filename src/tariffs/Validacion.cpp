// Validation of one entry (by the binding of the control that holds it) and of the whole window.
#include "tariffs/Validacion.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "datasheet/PlantillaFormulario.h"
#include "platform/Controles.h"
#include "platform/NumeroTecleado.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "tariffs/ControlesGrabacion.h"
#include "tariffs/EditorCelda.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "tariffs/ListaGrabada.h"
#include <QLabel>
#include <QLineEdit>

namespace {

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// True when `tasa` equals, as float, one of the five configured rates read through TextoAMoneda;
// for example "21,00" gives 21. Errors on the connection after any read set `fallo` and give false
// without comparing further.
bool AlicuotaHabilitada(Contexto& ctx, float tasa, bool* fallo) {
    if (fallo) *fallo = false;
    const Conexion& cn = ctx.Principal().gCnn();
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        const QString valor = Cfg(ctx, QString::fromLatin1(clave));
        if (!cn.Errores.isEmpty()) {
            // The configuration could not be read (its error was shown): no answer.
            if (fallo) *fallo = true;
            return false;
        }
        if (static_cast<float>(TextoAMoneda(valor)) == tasa) return true;
    }
    return false;
}

// Too many decimals has its own message; every other refusal is reported as not numeric.
QString MensajeNumeroRechazado(const NumeroTecleado& numero) {
    return numero.motivo == NumeroTecleado::Motivo::Decimales
               ? MensajeValidacion::DemasiadosDecimales
               : MensajeValidacion::NoNumerico;
}

bool EsCampoNumerico(const QString& campo) {
    for (const char* c :
         {"Valor", "ComisionPorc", "ComisionImporte", "ComisionPorcDest", "ComisionImporteDest"})
        if (igual(campo, c)) return true;
    return false;
}

// A letter cell that is empty or "0" takes the letter of the row above; the first data row takes
// "A". For example, row 3 empty under a "V" in row 2 becomes "V".
void FrmTarifas::CompletarLetra(int r) {
    GrillaTarifas* g = MSFlexGrid1;
    const QString letra = g->TextMatrix(r, 1).trimmed();
    if (!letra.isEmpty() && letra != QLatin1String("0")) return;
    g->SetTextMatrix(r, 1, r > 1 ? g->TextMatrix(r - 1, 1) : QStringLiteral("A"));
}

// The result is left in CampoInvalido, which Datosvalidos reads after each entry. The check is
// picked by the control's data field. A field that none of the checks names is not checked.
void FrmTarifas::CampoValida(QLineEdit* control) {
    CampoInvalido = false;
    if (!control) return;
    DB_Dll& db = ctx_.Principal();
    const QString texto = control->text().trimmed();
    const QString campo = CampoDeDatos(control).trimmed();

    const auto codigo = [&] {
        if (texto.isEmpty()) {
            Rechazar(MensajeValidacion::CodigoVacio);
            return;
        }
        // RsTarea is reopened for the lookup and holds the found row, from which HabilitarPara is
        // read.
        db.CierraRecordset(RsTarea);
        RsTarea.CursorType = 2;
        RsTarea.LockType = 3;
        const bool existe =
            db.ExisteEnTabla(NombreTabla, texto, campo, &RsTarea, 8, QString(), false);
        if (!db.gCnn().Errores.isEmpty()) {
            // The list could not be read (its error was shown): nothing is decided about it.
            CampoInvalido = true;
            return;
        }
        if (existe) {
            const QString habilitar =
                ValorNoNulo(RsTarea.Valor(QStringLiteral("HabilitarPara"))).toString();
            // A list that exists without "V" in HabilitarPara is reserved and cannot be edited
            // here.
            if (!habilitar.contains(QLatin1Char('V'), Qt::CaseInsensitive)) {
                CampoInvalido = true;
                ctx_.operador.Mensaje(MensajeValidacion::CodigoReservado,
                                      Botones::Aceptar | Botones::Informacion,
                                      QStringLiteral("Atencion"));
                return;
            }
            EsNueva = false;
            EsExistente = true;
            if (!EnGrabacion) AsignarDatos();
            DetalleOn(true);
        } else {
            // Outside a save, an unknown code clears the detail, records the load as an absent
            // list and applies the window's template.
            if (!EnGrabacion) {
                InicializaDetalle();
                recordarCarga(texto, HuellaListaAusente());
            }
            EsNueva = true;
            EsExistente = false;
            DetalleOn(true);
            if (!EnGrabacion) AplicarPlantilla(ctx_, objectName(), this);
        }
    };

    const auto cuenta = [&] {
        lblDesc[2]->clear();
        if (texto.isEmpty()) return;
        Recordset rs;
        // The account must exist under the filter TITULO = 0. Its description is shown only when
        // that column comes back.
        const bool existe =
            db.ExisteEnTabla(QStringLiteral("MA_CUENTAS"), texto, QStringLiteral("CODIGO"), &rs, 8,
                             QStringLiteral("CODIGO =") + SQLValue(texto, QStringLiteral("'")) +
                                 QStringLiteral(" AND TITULO =0"),
                             true);
        if (!existe) {
            Rechazar(MensajeValidacion::CuentaInvalida);
            return;
        }
        if (rs.IndiceCampo(QStringLiteral("DESCRIPCION")) >= 0)
            lblDesc[2]->setText(ValorNoNulo(rs.Valor(QStringLiteral("DESCRIPCION"))).toString());
    };

    const auto tasaIva = [&] {
        const NumeroTecleado n = LeerNumeroTecleado(texto);
        if (n.rechazado()) {
            Rechazar(MensajeNumeroRechazado(n));
            return;
        }
        const double tasa = n.valor;
        // A rate of 0 is accepted without consulting the configuration; any other rate must lie
        // between 0 and 100 and be configured.
        if (tasa == 0) return;
        if (tasa > 100 || tasa < 0) {
            Rechazar(MensajeValidacion::IvaFueraDeRango);
            return;
        }
        bool fallo = false;
        if (AlicuotaHabilitada(ctx_, static_cast<float>(tasa), &fallo)) return;
        // The configuration error was already shown, so the entry is marked invalid without a
        // second message.
        if (fallo)
            CampoInvalido = true;
        else
            Rechazar(MensajeValidacion::IvaNoHabilitado);
    };

    const auto cantidad = [&] {
        if (const NumeroTecleado n = LeerNumeroTecleado(texto); n.rechazado()) {
            Rechazar(MensajeNumeroRechazado(n));
            return;
        }
        // Typing a quantity applies the letter fill rule to the current row.
        if (!texto.isEmpty()) CompletarLetra(MSFlexGrid1->Row());
    };

    const auto numero = [&] {
        if (const NumeroTecleado n = LeerNumeroTecleado(texto); n.rechazado())
            Rechazar(MensajeNumeroRechazado(n));
    };

    // An empty letter gets the fill rule instead of a refusal; otherwise only "A" or "V", in
    // either case, is accepted.
    const auto letra = [&] {
        if (texto.isEmpty()) {
            CompletarLetra(MSFlexGrid1->Row());
            return;
        }
        if (!igual(texto, "A") && !igual(texto, "V")) Rechazar(MensajeValidacion::LetraInvalida);
    };

    // Errors thrown by a check go to tratarError.
    EjecutarPasos({[&] {
                      CampoInvalido = false;
                      if (igual(campo, "IdTarea"))
                          codigo();
                      else if (igual(campo, "Codigo"))
                          cuenta();
                      else if (igual(campo, "TasaIVA"))
                          tasaIva();
                      else if (igual(campo, "Cantidad"))
                          cantidad();
                      else if (igual(campo, "AoV"))
                          letra();
                      else if (EsCampoNumerico(campo))
                          numero();
                  }},
                  [&](const ErrorVq& e) { return tratarError(e, QString()); });
}

// Checks the entries in order, then the grid's cells, then RevisarGrilla. The first refusal stops
// the rest and returns false.
bool FrmTarifas::Datosvalidos() {
    CampoInvalido = false;
    for (QLineEdit* caja : txtFields) {
        CampoValida(caja);
        if (CampoInvalido) {
            // The refused entry is where the person will correct it.
            if (caja->isEnabled() && caja->isVisible()) {
                caja->setFocus();
                caja->selectAll();
            }
            return false;
        }
    }
    // The grid in one pass over its rows, without moving through them: each quantity must be a
    // number or nothing, a row with a quantity gets the A/V fill rule, and the amounts of every
    // row that is saved must be numbers (a text that is not would be stored as 0). The first
    // refused entry becomes the current cell, with its message.
    GrillaTarifas* g = MSFlexGrid1;
    const ModeloGrilla& m = g->Modelo();
    // The refused cell becomes the current cell, the editor is loaded with its text, and the
    // message comes from parsing that text again. The result is always false, so `return
    // rechazarCelda(...)` ends the check.
    const auto rechazarCelda = [&](int fila, int columna) {
        g->SetCelda(fila, columna);
        g->MostrarActual();
        TextPropiedades(TxtEdit, columna);
        TxtEdit->setText(g->TextMatrix(fila, columna));
        Rechazar(MensajeNumeroRechazado(LeerNumeroTecleado(g->TextMatrix(fila, columna))));
        return false;
    };
    for (int r = 1; r < g->Rows(); ++r) {
        // Grid row r is model row r - 1: grid row 1 reads model row 0.
        const QString cantidad = m.Celda(r - 1, 0).trimmed();
        const NumeroTecleado q = LeerNumeroTecleado(cantidad);
        if (q.rechazado()) return rechazarCelda(r, 0);
        if (q.vacio()) continue;
        CompletarLetra(r);
        // A quantity of 0 or less keeps its letter rule, but its amounts (columns 2 on) are not
        // checked.
        if (!(q.valor > 0)) continue;
        for (int c = 2; c < g->Cols(); ++c)
            if (!NumeroAceptable(m.Celda(r - 1, c))) return rechazarCelda(r, c);
    }
    // What the database would refuse, or the save would leave out: refused here, on its cell.
    if (const ProblemaGrilla p = RevisarGrilla(*g); p.hay()) {
        g->SetCelda(p.fila, p.columna);
        g->MostrarActual();
        Rechazar(p.mensaje);
        return false;
    }
    return !CampoInvalido;
}

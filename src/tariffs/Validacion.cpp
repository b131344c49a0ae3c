// Validation of one entry (by the binding of the control that holds it) and of the whole window.
#include "tariffs/Validacion.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Pasos.h"
#include "platform/Texto.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/Contexto.h"
#include "tariffs/EditorCelda.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "datasheet/PlantillaFormulario.h"
#include <QLabel>
#include <QLineEdit>

namespace {

bool igual(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

bool AlicuotaHabilitada(Contexto& ctx, float tasa) {
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"})
        if (static_cast<float>(TextoAMoneda(Cfg(ctx, QString::fromLatin1(clave)))) == tasa)
            return true;
    return false;
}

bool CantidadAceptable(const QString& texto) {
    return texto.trimmed().isEmpty() || EsNumerico(texto);
}

void FrmTarifas::CompletarLetra() {
    GrillaTarifas* g = MSFlexGrid1;
    const int r = g->Row();
    const QString letra = g->TextMatrix(r, 1).trimmed();
    if (!letra.isEmpty() && letra != QLatin1String("0")) return;
    g->SetTextMatrix(r, 1, r > 1 ? g->TextMatrix(r - 1, 1) : QStringLiteral("A"));
}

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
        db.CierraRecordset(RsTarea);
        RsTarea.CursorType = 2;
        RsTarea.LockType = 3;
        if (db.ExisteEnTabla(NombreTabla, texto, campo, &RsTarea, 8, QString(), false)) {
            const QString habilitar =
                ValorNoNulo(RsTarea.Valor(QStringLiteral("HabilitarPara"))).toString();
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
            if (!EnGrabacion) InicializaDetalle();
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
        if (texto.isEmpty()) return;
        const double tasa = TextoAMoneda(texto);
        if (tasa == 0) return;
        if (tasa > 100 || tasa < 0) {
            Rechazar(MensajeValidacion::IvaFueraDeRango);
            return;
        }
        if (!AlicuotaHabilitada(ctx_, static_cast<float>(tasa)))
            Rechazar(MensajeValidacion::IvaNoHabilitado);
    };

    const auto cantidad = [&] {
        if (!CantidadAceptable(texto)) {
            Rechazar(MensajeValidacion::NoNumerico);
            return;
        }
        if (!texto.isEmpty()) CompletarLetra();
    };

    const auto letra = [&] {
        if (texto.isEmpty()) {
            CompletarLetra();
            return;
        }
        if (!igual(texto, "A") && !igual(texto, "V")) Rechazar(MensajeValidacion::LetraInvalida);
    };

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
                  }},
                  [&](const ErrorVq& e) { return tratarError(e, QString()); });
}

bool FrmTarifas::Datosvalidos() {
    CampoInvalido = false;
    for (QLineEdit* caja : txtFields) {
        CampoValida(caja);
        if (CampoInvalido) return false;
    }
    GrillaTarifas* g = MSFlexGrid1;
    for (int r = 1; r < g->Rows(); ++r) {
        g->SetCelda(r, 0);
        TextPropiedades(TxtEdit, 0);
        TxtEdit->setText(g->TextMatrix(r, 0));
        CampoValida(TxtEdit);
        if (CampoInvalido) return false;
    }
    return !CampoInvalido;
}

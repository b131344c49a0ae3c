// Saving and deleting a list. A save writes the header row and every band in one transaction; a
// delete removes both in one transaction. Nothing is replicated until the transaction commits; a
// failure rolls everything back, leaves the window as the person left it and shows the server's
// message.
#include "tariffs/Grabacion.h"
#include "data/AnchosColumnas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/RegistroErrores.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/MostrarError.h"
#include "startup/ValoresCompartidos.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/ServiciosEditor.h"
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>

void AsignarValorCampo(Recordset& rs, QString campo, const QString& texto, int ancho) {
    campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const int i = rs.IndiceCampo(campo);
    if (i < 0) {
        rs.Asignar(campo, texto); // raises "no such field"
        return;
    }
    const ColumnaResultado& c = rs.Campo(i);
    const int tamano = c.tamano > 0 ? c.tamano : ancho;
    if (ADOText(c.tipo)) {
        const QString valor = tamano > 29 ? texto.trimmed() : FormatoCodigo(texto, tamano);
        rs.Asignar(campo, valor.trimmed().isEmpty() ? QVariant() : QVariant(valor));
    } else if (ADONumeric(c.tipo)) {
        rs.Asignar(campo, SQLValue(texto, QStringLiteral("@")));
    } else if (ADOBoolean(c.tipo)) {
        rs.Asignar(campo, LeerBooleano(texto, true));
    } else if (ADOCurrency(c.tipo)) {
        rs.Asignar(campo, SQLValue(TextoAMoneda(texto), QStringLiteral("@")));
    } else if (adodate(c.tipo)) {
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
        rs.Asignar(campo, d.isValid() ? QVariant(d) : QVariant());
    } else {
        rs.Asignar(campo, texto);
    }
}

void FrmTarifas::informarFallo(const ErrorVq& error, const QList<ErrorVq>& errores,
                               const QString& sentencia) {
    const QList<ErrorVq> lista = errores.isEmpty() ? QList<ErrorVq>{error} : errores;
    const auto linea = [](const ErrorVq& e) {
        return QString::number(e.nativo) + QStringLiteral(" : ") + e.descripcion +
               QStringLiteral("\r\n");
    };
    QString texto;
    if (lista.size() == 1)
        texto = linea(lista.first());
    else
        for (qsizetype i = 0; i + 1 < lista.size(); ++i)
            texto += linea(lista.at(i));
    AnexarRegistroError(CarpetaLogErrores(ctx_) + QStringLiteral("VQERR.LOG"),
                        LineaRegistroError(ctx_.entorno.Ahora(), QStringLiteral("ActualizarDatos"),
                                           MensajeDeError(lista.first()), 0));
    GrabarErrorAux(ctx_, sentencia, ctx_.entorno.NombreEjecutable(), lista.first().nativo, texto);
    if (!texto.trimmed().isEmpty())
        ctx_.operador.Mensaje(texto, Botones::Aceptar | Botones::Critico,
                              QStringLiteral("Aviso al Operador!"));
}

void FrmTarifas::ActualizarDatos() {
    // A delete never writes: it is checked first.
    if (EsBaja && !EsExistente) {
        BorrarLista();
        return;
    }
    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    const QString codigo = FormatoCodigo(txtFields[0]->text().trimmed(), 4);
    const ListaBandas bandas = BandasDeGrilla(*MSFlexGrid1, codigo, UnidadSeleccionada(),
                                              FormatoCodigo(OrigenSeleccionado().trimmed(), 4));
    const bool cabecera = EsNueva || EsExistente;
    const QHash<QString, int> anchos = AnchosColumnas(cn, NombreTabla);
    QString enviado;
    try {
        cn.IniciarTransaccion();
        if (EsNueva) RsTarea.AddNew();
        for (QLineEdit* caja : txtFields) {
            const QString campo = CampoDeDatos(caja);
            const QString texto = caja->text().trimmed();
            if (campo.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0)
                RsTarea.Asignar(QStringLiteral("CuentaContable"),
                                texto.isEmpty() ? QVariant() : QVariant(texto));
            else
                AsignarValorCampo(RsTarea, campo, texto, anchos.value(campo.toLower(), 0));
        }
        RsTarea.Asignar(QStringLiteral("HorasEstimadas"), 60);
        RsTarea.Asignar(QStringLiteral("SEGUNDOS"), 0);
        RsTarea.Asignar(QStringLiteral("HabilitarPara"),
                        chkHabVentas->isChecked() ? QStringLiteral("VT") : QString(""));
        RsTarea.Asignar(QStringLiteral("ADomicilio"), ChkDomicilio->isChecked() ? 1 : 0);
        RsTarea.Asignar(QStringLiteral("RetDomicilio"), ChkRetiroDomicilio->isChecked() ? 1 : 0);
        RsTarea.Asignar(QStringLiteral("PorUd"), ChkMultiplica->isChecked() ? 1 : 0);
        for (const char* campo :
             {"PIDEFHPRESENTACION", "PIDEFHEMISION", "PIDENROEXP", "PIDEFHENTREGA"})
            RsTarea.Asignar(QString::fromLatin1(campo), 0);
        for (QCheckBox* c : chkFields)
            RsTarea.Asignar(CampoDeDatos(c), c->isChecked());
        if (cabecera) RsTarea.Update();
        EscribirBandas(db, bandas, ModoEscritura::Automatico, &enviado);
        cn.ConfirmarTransaccion();
    } catch (const ExcepcionVq& ex) {
        const QList<ErrorVq> errores = cn.Errores;
        RsTarea.CancelUpdate();
        try {
            cn.RevertirTransaccion();
        } catch (const ExcepcionVq&) {
            // A connection that is gone has rolled back on its own.
        }
        cn.Errores.clear();
        informarFallo(ex.error, errores, enviado);
        CampoInvalido = true;
        return;
    }
    if (cabecera && replicacion_) {
        const int i = IndiceControl(QStringLiteral("IdTarea"), Cajas());
        const QString clave = i >= 0 ? txtFields[static_cast<size_t>(i)]->text() : codigo;
        replicacion_->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1,
                                    SQLValue(FormatoCodigo(clave, 4), QStringLiteral("'")));
    }
    db.CierraRecordset(RsTarea);
}

void FrmTarifas::BorrarLista() {
    DB_Dll& db = ctx_.Principal();
    Conexion& cn = db.gCnn();
    const int i = IndiceControl(QStringLiteral("IdTarea"), Cajas());
    const QString codigo =
        FormatoCodigo(i >= 0 ? txtFields[static_cast<size_t>(i)]->text() : QString(), 4);
    const QString literal = SQLValue(codigo, QStringLiteral("'"));
    const QStringList sentencias{QStringLiteral("delete v_ta_tareas where idtarea = ") + literal,
                                 QStringLiteral("delete portezonaenco where idtarea = ") + literal};
    try {
        cn.IniciarTransaccion();
        for (const QString& s : sentencias)
            cn.Ejecutar(s);
        cn.ConfirmarTransaccion();
    } catch (const ExcepcionVq& ex) {
        const QList<ErrorVq> errores = cn.Errores;
        try {
            cn.RevertirTransaccion();
        } catch (const ExcepcionVq&) {
        }
        cn.Errores.clear();
        informarFallo(ex.error, errores, sentencias.join(QStringLiteral("\r")));
        CampoInvalido = true;
        return;
    }
    if (replicacion_) {
        replicacion_->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 3, literal);
        replicacion_->ReplicarTabla(QStringLiteral("portezonaenco"), 3, literal);
    }
}

/*
 * Fills a window's controls with values saved in TA_CONFIG_FORM. AplicarPlantilla builds the key
 * of a shared template from the chosen template name and hands it to LeerDisenoFormulario. That
 * function walks every descendant widget, sends one lookup per control through valorGuardado, and
 * turns the stored text into the control's own kind of value. Each lookup is a separate query, so
 * a window with many controls makes as many round trips. A control with no saved row keeps what it
 * already shows.
 */
#include "tariffs/PlantillaFormulario.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/ValoresCompartidos.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

// TextoAncho fits the value to `ancho` characters before SQLValue quotes it. Each condition of the
// lookup passes its own width.
QString literal(const QString& valor, int ancho) {
    return SQLValue(TextoAncho(valor, ancho), QStringLiteral("'"));
}

// The saved value of one property of one control, or nothing.
std::optional<QString> valorGuardado(DB_Dll& db, const QString& formulario, const QString& usuario,
                                     const QString& tipo, const QString& nombre,
                                     const QString& campo, const QString& propiedad) {
    // The rows are ordered by id and only the first is read, so when a control has several saved
    // rows, the one with the lowest id wins.
    const QString sentencia =
        QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = ") +
        literal(formulario, 100) + QStringLiteral(" AND USUARIO = ") + literal(usuario, 50) +
        QStringLiteral(" AND TIPOOBJETO = ") + literal(tipo, 50) + QStringLiteral(" AND NOMBRE=") +
        literal(nombre, 50) + QStringLiteral(" AND DATAFIELD=") + literal(campo, 50) +
        QStringLiteral(" AND PROPIEDAD=") + literal(propiedad, 50) + QStringLiteral(" order by id");
    Recordset rs;
    rs.Abrir(db.SS_TSinonimos(sentencia), db.gCnn(), 0, 1);
    // When no row matches, the result is nothing and the caller leaves the control unchanged.
    if (rs.Eof()) return std::nullopt;
    return ValorNoNulo(rs.Valor(QStringLiteral("VALOR"))).toString();
}

} // namespace

void AplicarPlantilla(Contexto& ctx, const QString& nombre, QWidget* ventana) {
    if (!ventana) return;
    QString plantilla;
    if (auto* combo = ventana->findChild<QComboBox*>(QStringLiteral("CboPlantilla")))
        plantilla = combo->currentText();
    LeerDisenoFormulario(ctx, ventana,
                         QStringLiteral("@") + nombre + QStringLiteral("@") + plantilla, QString());
}

void LeerDisenoFormulario(Contexto& ctx, QWidget* ventana, const QString& clave,
                          const QString& soloControl) {
    if (!ventana) return;
    DB_Dll& db = ctx.Principal();
    const QString formulario = ventana->objectName() + clave;
    // An '@' in the key means a shared template: USUARIO is compared with the empty string instead
    // of the logged-in user.
    const QString usuario =
        clave.contains(QLatin1Char('@')) ? QString() : ctx.sesion.gUsuarioLogeado;
    const auto consultar = [&](QWidget* w) {
        return soloControl.isEmpty() ||
               soloControl.compare(w->objectName(), Qt::CaseInsensitive) == 0;
    };
    // Only ExcepcionVq is caught. Controls already filled before the error keep their new values,
    // and the rest stay as they were.
    try {
        for (QWidget* w : ventana->findChildren<QWidget*>()) {
            if (!consultar(w)) continue;
            const QString nombre = w->objectName();
            if (auto* caja = qobject_cast<QLineEdit*>(w)) {
                // The line edit inside an editable combo is skipped here. The combo is handled by
                // its own branch through ListIndex.
                if (caja->parentWidget() && caja->parentWidget()->inherits("QComboBox")) continue;
                if (auto v = valorGuardado(db, formulario, usuario, QStringLiteral("TextBox"),
                                           nombre, CampoDeDatos(caja), QStringLiteral("Text")))
                    caja->setText(v->trimmed());
            } else if (auto* marca = qobject_cast<QCheckBox*>(w)) {
                const QString campo = EnArregloControles(marca)
                                          ? QString::number(IndiceEnArreglo(marca))
                                          : CampoDeDatos(marca);
                if (auto v = valorGuardado(db, formulario, usuario, QStringLiteral("CheckBox"),
                                           nombre, campo, QStringLiteral("Value"))) {
                    const int n = static_cast<int>(LeerNumero(*v));
                    // For example, "0" unchecks the box, "2" greys it, and "1" or "-1" both check
                    // it.
                    marca->setCheckState(n == 0   ? Qt::Unchecked
                                         : n == 2 ? Qt::PartiallyChecked
                                                  : Qt::Checked);
                }
            } else if (auto* opcion = qobject_cast<QRadioButton*>(w)) {
                const QString campo =
                    EnArregloControles(opcion) ? QString::number(IndiceEnArreglo(opcion)) : nombre;
                if (auto v = valorGuardado(db, formulario, usuario, QStringLiteral("OptionButton"),
                                           nombre, campo, QStringLiteral("Value"))) {
                    const QString t = v->trimmed();
                    // "-1" is accepted alongside whatever LeerBooleano reads as true. Any other
                    // value unchecks the option.
                    opcion->setChecked(t == QLatin1String("-1") || LeerBooleano(t, false));
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                if (nombre.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0)
                    continue;
                if (auto v =
                        valorGuardado(db, formulario, usuario, QStringLiteral("ComboBox"), nombre,
                                      CampoDeDatos(combo), QStringLiteral("ListIndex"))) {
                    const int i = static_cast<int>(LeerNumero(*v));
                    // A stored -1 clears the selection. An index the list cannot hold, such as 5
                    // in a list of 3, is ignored.
                    if (i >= -1 && i < combo->count()) combo->setCurrentIndex(i);
                }
            }
        }
    } catch (const ExcepcionVq&) {
        // A template that cannot be read leaves the form as it is.
    }
}

/*
 * Saves and restores the values and layout of a window's controls as rows of TA_CONFIG_FORM, one
 * row per control, property and value. recorrer walks the kept controls, found by controlesDe and
 * classed by tipoDe, and builds each one's ClaveFila. LeerDisenoFormulario looks up each property
 * with valoresGuardados and sets the control. GrabarDisenoFormulario deletes the rows of the form
 * and user, then inserts fresh ones with grabarValor. Both handle the window's own geometry only
 * when clave is empty, and AplicarPlantilla is a read with a template clave.
 */
#include "datasheet/PlantillaFormulario.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include "platform/Controles.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "startup/ValoresCompartidos.h"
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTreeView>
#include <functional>
#include <optional>

namespace {

// Stored widths and positions are in twips, so a 300-twip width becomes 20 pixels and 20 pixels
// are written back as 300.
constexpr int kTwipsPorPixel = 15;

// Quotes a value through SQLValue. A positive ancho first passes the text through TextoAncho with
// that width; 0, used for VALOR, passes it unchanged.
QString literal(const QString& valor, int ancho) {
    return SQLValue(ancho > 0 ? TextoAncho(valor, ancho) : valor, QStringLiteral("'"));
}

// One row's key in TA_CONFIG_FORM.
struct ClaveFila {
    // formulario goes to FORMULARIO, tipo to TIPOOBJETO and campo to DATAFIELD; the others go to
    // the columns of their own names.
    QString formulario;
    QString usuario;
    QString tipo;
    QString nombre;
    QString campo;
    QString propiedad;
};

// Returns every VALOR stored under the key in id order, so a property with several rows (ColWidth)
// comes back as a list whose positions are column numbers. An empty list means nothing was saved.
QStringList valoresGuardados(DB_Dll& db, const ClaveFila& k) {
    const QString sentencia =
        QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = ") +
        literal(k.formulario, 100) + QStringLiteral(" AND USUARIO = ") + literal(k.usuario, 50) +
        QStringLiteral(" AND TIPOOBJETO = ") + literal(k.tipo, 50) +
        QStringLiteral(" AND NOMBRE=") + literal(k.nombre, 50) + QStringLiteral(" AND DATAFIELD=") +
        literal(k.campo, 50) + QStringLiteral(" AND PROPIEDAD=") + literal(k.propiedad, 50) +
        QStringLiteral(" order by id");
    Recordset rs;
    // The statement passes through SS_TSinonimos before it is opened on the main connection.
    rs.Abrir(db.SS_TSinonimos(sentencia), db.gCnn(), 0, 1);
    QStringList valores;
    for (; !rs.Eof(); rs.MoveNext())
        valores << ValorNoNulo(rs.Valor(QStringLiteral("VALOR"))).toString();
    return valores;
}

// Inserts one row without checking for an existing one. GrabarDisenoFormulario deletes the form's
// rows first, so repeated saves do not stack values.
void grabarValor(DB_Dll& db, const ClaveFila& k, const QString& valor) {
    db.gCnn().Ejecutar(
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,"
                       "DATAFIELD,VALOR) VALUES (") +
        literal(k.formulario, 100) + QLatin1Char(',') + literal(k.usuario, 50) + QLatin1Char(',') +
        literal(k.tipo, 50) + QLatin1Char(',') + literal(k.nombre, 50) + QLatin1Char(',') +
        literal(k.propiedad, 50) + QLatin1Char(',') + literal(k.campo, 50) + QLatin1Char(',') +
        literal(valor, 0) + QLatin1Char(')'));
}

// The family's kind of a control, or "" for the kinds the template does not keep.
QString tipoDe(const QWidget* w) {
    if (qobject_cast<const VqDbGridUDB*>(w)) return QStringLiteral("VqDbGrid");
    // The line edit inside an editable combo box is skipped, because the combo itself is kept as
    // ComboBox with its ListIndex.
    if (auto* caja = qobject_cast<const QLineEdit*>(w))
        return caja->parentWidget() && caja->parentWidget()->inherits("QComboBox")
                   ? QString()
                   : QStringLiteral("TextBox");
    if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("CheckBox");
    if (qobject_cast<const QRadioButton*>(w)) return QStringLiteral("OptionButton");
    if (qobject_cast<const QComboBox*>(w)) return QStringLiteral("ComboBox");
    if (qobject_cast<const QTreeView*>(w)) return QStringLiteral("ListView");
    // An empty kind drops the control from controlesDe and so from both reading and saving.
    return QString();
}

// The controls of a window whose values the template keeps, in the window's order (the inner
// controls of a data-sheet grid are its own business).
QList<QWidget*> controlesDe(QWidget* ventana) {
    QList<QWidget*> controles;
    // findChildren searches recursively, so controls inside nested containers are included too.
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (tipoDe(w).isEmpty()) continue;
        bool dentroDeGrilla = false;
        // Walks up as far as the window. A control anywhere below a data-sheet grid is left out,
        // however deep it is.
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            if (qobject_cast<VqDbGridUDB*>(p)) dentroDeGrilla = true;
        if (!dentroDeGrilla) controles << w;
    }
    return controles;
}

// Column widths in twips of a list view or a grid, and setting one.
QList<int> anchosDe(QWidget* w) {
    QList<int> anchos;
    // A grid's widths come from its inner flex grid already in twips. List-view widths are pixels
    // and are multiplied by 15, so 80 px is stored as 1200.
    if (auto* g = qobject_cast<VqDbGridUDB*>(w)) {
        for (int c = 0; c < g->MsFlexGrid->Cols(); ++c)
            anchos << g->MsFlexGrid->ColWidth(c);
    } else if (auto* l = qobject_cast<QTreeView*>(w)) {
        for (int c = 0; c < l->header()->count(); ++c)
            anchos << l->columnWidth(c) * kTwipsPorPixel;
    }
    return anchos;
}

void asignarAncho(QWidget* w, int columna, int twips) {
    if (auto* g = qobject_cast<VqDbGridUDB*>(w)) {
        // For grids the column is passed on without a range check here.
        g->MsFlexGrid->SetColWidth(columna, twips);
    } else if (auto* l = qobject_cast<QTreeView*>(w)) {
        // Out-of-range columns are ignored. A width of 0 or less hides the column instead of
        // sizing it. A positive width under 15 twips becomes 0 pixels but the column stays shown.
        if (columna >= 0 && columna < l->header()->count()) {
            l->setColumnHidden(columna, twips <= 0);
            if (twips > 0) l->setColumnWidth(columna, twips / kTwipsPorPixel);
        }
    }
}

// Walks the controls with the key of each of their values; `visitar` receives the control, the
// key without its property and the kind.
void recorrer(Contexto& ctx, QWidget* ventana, const QString& clave,
              const std::function<void(QWidget*, ClaveFila)>& visitar) {
    ClaveFila base;
    // FORMULARIO is the window's name plus clave, so each clave keeps a separate set of rows for
    // the same window.
    base.formulario = ventana->objectName() + clave;
    // A clave holding "@" marks rows stored with an empty USUARIO and shared by all users;
    // otherwise the rows belong to the logged-in user.
    base.usuario = clave.contains(QLatin1Char('@')) ? QString() : ctx.sesion.gUsuarioLogeado;
    QString campoAnterior;
    for (QWidget* w : controlesDe(ventana)) {
        ClaveFila k = base;
        k.tipo = tipoDe(w);
        k.nombre = w->objectName();
        if (k.tipo == QLatin1String("TextBox") || k.tipo == QLatin1String("ComboBox")) {
            k.campo = CampoDeDatos(w);
        } else if (k.tipo == QLatin1String("CheckBox")) {
            // Controls in a control array are told apart by their array index; a lone check box
            // uses its data binding instead.
            k.campo = EnArregloControles(w) ? QString::number(IndiceEnArreglo(w)) : CampoDeDatos(w);
        } else if (k.tipo == QLatin1String("OptionButton")) {
            k.campo = EnArregloControles(w) ? QString::number(IndiceEnArreglo(w)) : k.nombre;
        } else if (k.tipo == QLatin1String("ListView")) {
            // A list view takes the DATAFIELD of the control visited just before it, so its key
            // depends on controlesDe's order. The first control in the window, or one that follows
            // a grid (whose campo is cleared), gives "".
            k.campo = campoAnterior;
        } else {
            k.campo.clear();
        }
        campoAnterior = k.campo;
        visitar(w, k);
    }
}

// The window's own position and size rows.
QStringList propiedadesVentana(QWidget* ventana) {
    // Position is always kept. Size is kept only when the window can change size, that is when its
    // minimum and maximum sizes differ.
    QStringList p{QStringLiteral("Top"), QStringLiteral("Left")};
    if (ventana->minimumSize() != ventana->maximumSize())
        p << QStringLiteral("Width") << QStringLiteral("Height");
    return p;
}

// The window's own rows use its name as FORMULARIO, TIPOOBJETO and NOMBRE, with an empty
// DATAFIELD. No clave is appended, since these rows are read and written only when clave is empty.
ClaveFila claveVentana(QWidget* ventana, const QString& usuario, const QString& propiedad) {
    return {ventana->objectName(), usuario,   ventana->objectName(),
            ventana->objectName(), QString(), propiedad};
}

} // namespace

// The clave built here is never empty, so only the controls are read and the window's position and
// size stay as they are.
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
    // Returns the first stored row of a property, or nullopt when none is saved, in which case the
    // control keeps its current value.
    const auto primero = [&](ClaveFila k, const char* propiedad) -> std::optional<QString> {
        k.propiedad = QLatin1String(propiedad);
        const QStringList v = valoresGuardados(db, k);
        if (v.isEmpty()) return std::nullopt;
        return v.first();
    };
    // Sets columns 0, 1, … from the rows in id order, calling ctx.operador.Ceder before each one.
    // With three rows, columns 0–2 get their widths and column 2 is then set to 0. With no rows
    // nothing changes.
    const auto anchos = [&](QWidget* w, ClaveFila k) {
        k.propiedad = QStringLiteral("ColWidth");
        const QStringList valores = valoresGuardados(db, k);
        int columna = -1;
        for (const QString& v : valores) {
            ctx.operador.Ceder();
            asignarAncho(w, ++columna, static_cast<int>(LeerNumero(v)));
        }
        if (columna >= 0) asignarAncho(w, columna, 0);
    };
    try {
        recorrer(ctx, ventana, clave, [&](QWidget* w, const ClaveFila& k) {
            // Names are compared without regard to case; every other control is skipped.
            if (!soloControl.isEmpty() &&
                soloControl.compare(w->objectName(), Qt::CaseInsensitive) != 0)
                return;
            if (auto* grilla = qobject_cast<VqDbGridUDB*>(w)) {
                if (auto v = primero(k, "PageSize"))
                    grilla->SetPageSize(static_cast<qint32>(LeerNumero(v->trimmed())));
                if (auto v = primero(k, "CamposSel")) grilla->SetCamposSel(v->trimmed());
                anchos(w, k);
            } else if (auto* caja = qobject_cast<QLineEdit*>(w)) {
                if (auto v = primero(k, "Text")) caja->setText(v->trimmed());
            } else if (auto* marca = qobject_cast<QCheckBox*>(w)) {
                if (auto v = primero(k, "Value")) {
                    const int n = static_cast<int>(LeerNumero(*v));
                    marca->setCheckState(n == 0   ? Qt::Unchecked
                                         : n == 2 ? Qt::PartiallyChecked
                                                  : Qt::Checked);
                }
            } else if (auto* opcion = qobject_cast<QRadioButton*>(w)) {
                if (auto v = primero(k, "Value")) {
                    const QString t = v->trimmed();
                    // "-1" is what GrabarDisenoFormulario writes for a checked button; any other
                    // text goes through LeerBooleano with false as the default.
                    opcion->setChecked(t == QLatin1String("-1") || LeerBooleano(t, false));
                }
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // The template selector itself is never restored, so applying a template does not
                // change which template is chosen.
                if (k.nombre.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0)
                    return;
                if (auto v = primero(k, "ListIndex")) {
                    const int i = static_cast<int>(LeerNumero(*v));
                    // Indices outside -1..count-1 are ignored; -1 clears the selection.
                    if (i >= -1 && i < combo->count()) combo->setCurrentIndex(i);
                }
            } else if (qobject_cast<QTreeView*>(w)) {
                anchos(w, k);
            }
        });
        // With a non-empty clave the read ends here, because the window's position and size live
        // only in the rows without a clave.
        if (!clave.isEmpty()) return;
        // Starting from the current geometry lets any property without a row keep its present
        // value.
        QRect marco = ventana->geometry();
        for (const QString& p : propiedadesVentana(ventana)) {
            const QStringList v =
                valoresGuardados(db, claveVentana(ventana, ctx.sesion.gUsuarioLogeado, p));
            if (v.isEmpty()) continue;
            // Twips to pixels, for example 4500 becomes 300.
            const int px = static_cast<int>(LeerNumero(v.first())) / kTwipsPorPixel;
            if (p == QLatin1String("Top")) marco.moveTop(px);
            if (p == QLatin1String("Left")) marco.moveLeft(px);
            if (p == QLatin1String("Width")) marco.setWidth(px);
            if (p == QLatin1String("Height")) marco.setHeight(px);
        }
        // The window stays on the screen.
        if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
            // Limits the width to the primary screen's width. A negative or off-screen left or top
            // edge moves to 0, so a left of 2500 on a screen 1920 wide becomes 0.
            const QRect area = pantalla->geometry();
            if (marco.width() > area.width()) marco.setWidth(area.width());
            if (marco.left() < 0 || marco.left() > area.width()) marco.moveLeft(0);
            if (marco.top() < 0 || marco.top() > area.height()) marco.moveTop(0);
        }
        // All four values are applied in a single setGeometry call.
        ventana->setGeometry(marco);
    } catch (const ExcepcionVq&) {
        // A template that cannot be read leaves the form as it is.
    }
}

void GrabarDisenoFormulario(Contexto& ctx, QWidget* ventana, const QString& clave) {
    if (!ventana) return;
    DB_Dll& db = ctx.Principal();
    // Uses the same user rule as recorrer, so the DELETE matches the rows the following inserts
    // create.
    const QString usuario =
        clave.contains(QLatin1Char('@')) ? QString() : ctx.sesion.gUsuarioLogeado;
    try {
        // All rows of this FORMULARIO and USUARIO are removed first. When clave is empty that
        // includes the window's geometry rows, so a save replaces the whole previous layout.
        db.gCnn().Ejecutar(QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") +
                           literal(ventana->objectName() + clave, 100) +
                           QStringLiteral(" AND USUARIO = ") + literal(usuario, 50));
        const auto anchos = [&](QWidget* w, ClaveFila k) {
            k.propiedad = QStringLiteral("ColWidth");
            // One row per column in column order, which LeerDisenoFormulario reads back in id
            // order as columns 0, 1, ….
            for (int a : anchosDe(w))
                grabarValor(db, k, QString::number(a));
        };
        recorrer(ctx, ventana, clave, [&](QWidget* w, ClaveFila k) {
            if (auto* grilla = qobject_cast<VqDbGridUDB*>(w)) {
                k.propiedad = QStringLiteral("PageSize");
                grabarValor(db, k, QString::number(grilla->PageSize()));
                k.propiedad = QStringLiteral("CamposSel");
                grabarValor(db, k, grilla->CamposSel());
                anchos(w, k);
            } else if (auto* caja = qobject_cast<QLineEdit*>(w)) {
                k.propiedad = QStringLiteral("Text");
                grabarValor(db, k, caja->text());
            } else if (auto* marca = qobject_cast<QCheckBox*>(w)) {
                k.propiedad = QStringLiteral("Value");
                grabarValor(db, k, QString::number(int(marca->checkState())));
            } else if (auto* opcion = qobject_cast<QRadioButton*>(w)) {
                k.propiedad = QStringLiteral("Value");
                // Written as -1 or 0, so the "-1" test in LeerDisenoFormulario restores it.
                grabarValor(db, k,
                            opcion->isChecked() ? QStringLiteral("-1") : QStringLiteral("0"));
            } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
                if (k.nombre.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0)
                    return;
                k.propiedad = QStringLiteral("ListIndex");
                // currentIndex is -1 when nothing is selected, and reading accepts -1.
                grabarValor(db, k, QString::number(combo->currentIndex()));
            } else if (qobject_cast<QTreeView*>(w)) {
                anchos(w, k);
            }
        });
        // Geometry rows are written only for a save without a clave, matching
        // LeerDisenoFormulario.
        if (!clave.isEmpty()) return;
        const QRect marco = ventana->geometry();
        for (const QString& p : propiedadesVentana(ventana)) {
            // Pixels times 15 give twips, so a width of 300 is stored as 4500.
            const int px = p == QLatin1String("Top")     ? marco.top()
                           : p == QLatin1String("Left")  ? marco.left()
                           : p == QLatin1String("Width") ? marco.width()
                                                         : marco.height();
            grabarValor(db, claveVentana(ventana, usuario, p),
                        QString::number(px * kTwipsPorPixel));
        }
    } catch (const ExcepcionVq&) {
        // A layout that cannot be saved leaves the stored one as it was.
    }
}

/*
 * Matches each bound text box to a column by its data field: PropiedadesTexto sets maximum lengths
 * from the table's column widths, and CargarControles writes the current row's values as regional
 * text.
 */
#include "startup/LlenadoControles.h"
#include "data/AnchosColumnas.h"
#include "data/Recordset.h"
#include "platform/Controles.h"
#include "platform/TextoRegional.h"
#include <QLineEdit>

void PropiedadesTexto(const QList<QLineEdit*>& cajas, const QString& tabla, Conexion& conexion) {
    const QHash<QString, int> anchos = AnchosColumnas(conexion, tabla);
    for (QLineEdit* caja : cajas) {
        // The key is trimmed and lower case. A column that is not found, or has width 0, gives
        // 32767, so for example a box bound to a numeric column stays unlimited.
        const int n = anchos.value(CampoDeDatos(caja).trimmed().toLower(), 0);
        caja->setMaxLength(n > 0 ? n : 32767);
    }
}

void CargarControles(const QList<QLineEdit*>& cajas, const Recordset& rs) {
    for (QLineEdit* caja : cajas) {
        const int i = rs.IndiceCampo(CampoDeDatos(caja));
        if (i < 0) continue;
        caja->setText(TextoValorRegional(rs.Valor(i)));
    }
}

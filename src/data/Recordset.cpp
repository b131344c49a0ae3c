/*
 * Keeps the rows a statement returned, moves a position over them, and stages edits in a separate
 * buffer that Update writes back as one bound INSERT or UPDATE. Abrir closes any earlier state,
 * runs the text on the connection and hands the result to Adoptar. While an edit is pending, Valor
 * reads the buffer instead of the stored row. Update and Delete find the table from the FROM
 * clause of the source text, match rows by primary key or by every column, and mirror a successful
 * change in the local rows.
 */
#include "data/Recordset.h"
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every failure raised here carries "Recordset" as its origin.
ErrorVq errorRecordset(long numero, const QString& descripcion) {
    ErrorVq e;
    e.numero = numero;
    e.descripcion = descripcion;
    e.origen = QStringLiteral("Recordset");
    return e;
}

[[noreturn]] void fallar(long numero, const QString& descripcion) {
    throw ExcepcionVq(errorRecordset(numero, descripcion));
}

// Only the type codes listed count as numeric; valorParaColumna uses this to decide whether a
// string value must be read as a number.
bool esNumerica(int tipo) {
    switch (tipo) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 131:
        return true;
    default:
        return false;
    }
}

} // namespace

void Recordset::Abrir(const QString& fuente, Conexion& conexion, int cursorType, int lockType) {
    // Closing first drops the old rows and any pending edit; if Consultar raises, the recordset
    // stays closed, although the cursor and lock types are already stored.
    Cerrar();
    CursorType = cursorType;
    LockType = lockType;
    Resultado r = conexion.Consultar(fuente);
    Adoptar(std::move(r), &conexion, fuente);
}

void Recordset::Adoptar(Resultado resultado, Conexion* conexion, const QString& fuente) {
    columnas_ = std::move(resultado.columnas);
    filas_ = std::move(resultado.filas);
    conexion_ = conexion;
    fuente_ = fuente;
    // A new result always starts at the first row with no pending edit; the old edit buffer is
    // left in place but is ignored once the mode is Ninguno.
    pos_ = 0;
    modo_ = Modo::Ninguno;
    abierto_ = true;
}

void Recordset::Cerrar() {
    if (!abierto_) return;
    abierto_ = false;
    columnas_.clear();
    filas_.clear();
    edicion_.clear();
    cambiado_.clear();
    modo_ = Modo::Ninguno;
    pos_ = 0;
}

bool Recordset::Eof() const {
    // With 3 rows, positions 0 to 2 are rows and position 3 is Eof.
    return !abierto_ || pos_ >= static_cast<long>(filas_.size());
}
bool Recordset::Bof() const {
    // Position -1, reached by MovePrevious from the first row, is Bof, and so is any position on
    // an empty result.
    return !abierto_ || filas_.empty() || pos_ < 0;
}

void Recordset::MoveFirst() {
    pos_ = 0;
}
void Recordset::MoveNext() {
    // Stops at the Eof position, so repeated calls do not run further.
    if (pos_ < static_cast<long>(filas_.size())) ++pos_;
}
void Recordset::MovePrevious() {
    if (pos_ >= 0) --pos_;
}
void Recordset::MoveLast() {
    // On an empty result this gives -1, which reads as Bof.
    pos_ = static_cast<long>(filas_.size()) - 1;
}

int Recordset::IndiceCampo(const QString& nombre) const {
    // Blanks around the name are ignored, and with duplicate names the first column wins.
    const QString buscado = nombre.trimmed();
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (columnas_[i].nombre.compare(buscado, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const std::vector<QVariant>& Recordset::filaActual() const {
    // While adding or editing, reads go to the edit buffer, so assigned values show before Update.
    if (modo_ != Modo::Ninguno) return edicion_;
    if (Eof() || Bof())
        fallar(3021, QStringLiteral("BOF o EOF es True, o el actual registro se eliminó."));
    return filas_[static_cast<size_t>(pos_)];
}

const QVariant& Recordset::Valor(const QString& campo) const {
    const int i = IndiceCampo(campo);
    if (i < 0)
        fallar(NumeroError::CampoInexistente,
               QStringLiteral("No se encontró el elemento '%1' en la colección.").arg(campo));
    return filaActual()[static_cast<size_t>(i)];
}

const QVariant& Recordset::Valor(int indice) const {
    if (indice < 0 || indice >= CantidadCampos())
        fallar(NumeroError::CampoInexistente, QStringLiteral("Índice de campo fuera de rango."));
    return filaActual()[static_cast<size_t>(indice)];
}

void Recordset::comprobarEditable() const {
    // Adoptar may pass a null connection; such a recordset can be read but not edited.
    if (!abierto_ || LockType == 1 || !conexion_)
        fallar(3251, QStringLiteral("El recordset no admite actualizaciones."));
}

void Recordset::AddNew() {
    comprobarEditable();
    modo_ = Modo::Agregando;
    // One null per column, none marked changed; any edit still pending is discarded.
    edicion_.assign(columnas_.size(), QVariant());
    cambiado_.assign(columnas_.size(), false);
}

void Recordset::Asignar(const QString& campo, const QVariant& valor) {
    comprobarEditable();
    const int i = IndiceCampo(campo);
    if (i < 0)
        fallar(NumeroError::CampoInexistente,
               QStringLiteral("No se encontró el elemento '%1' en la colección.").arg(campo));
    // The first assignment on a stored row copies it into the buffer, so it raises 3021 when there
    // is no current row.
    if (modo_ == Modo::Ninguno) {
        edicion_ = filaActual();
        cambiado_.assign(columnas_.size(), false);
        modo_ = Modo::Editando;
    }
    // Only columns marked here are written by Update.
    edicion_[static_cast<size_t>(i)] = valorParaColumna(i, valor);
    cambiado_[static_cast<size_t>(i)] = true;
}

QVariant Recordset::valorParaColumna(int indice, const QVariant& valor) const {
    if (valor.isNull()) return QVariant();
    const int tipo = columnas_[static_cast<size_t>(indice)].tipo;
    // For type 11 a string is true when it is TRUE, SI or VERDADERO in any case, or a nonzero
    // number: "si" and "1" give true, "no" gives false.
    if (tipo == 11) {
        if (valor.typeId() == QMetaType::QString) {
            const QString t = valor.toString().trimmed().toUpper();
            return t == QLatin1String("TRUE") || t == QLatin1String("SI") ||
                   t == QLatin1String("VERDADERO") || (t.toDouble() != 0);
        }
        return valor.toDouble() != 0 || valor.toBool();
    }
    // A comma is read as the decimal point: "12,5" becomes 12.5, while "1,234.5" becomes "1.234.5"
    // and raises ConversionInvalida. A blank string becomes null.
    if (esNumerica(tipo) && valor.typeId() == QMetaType::QString) {
        const QString t = valor.toString().trimmed();
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (!ok)
            fallar(NumeroError::ConversionInvalida,
                   QStringLiteral("No coinciden los tipos: '%1' no es un número.").arg(t));
        return d;
    }
    return valor;
}

QString Recordset::tablaDeOrigen() const {
    // Compiled once. Takes the name after the first FROM, a dotted chain of bracketed or plain
    // parts.
    static const QRegularExpression desde(
        QStringLiteral("\\bFROM\\s+((?:\\[[^\\]]+\\]|[A-Za-z0-9_@#$]+)(?:\\.(?:\\[[^\\]]+\\]|[A-Za-"
                       "z0-9_@#$]+))*)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = desde.match(fuente_);
    if (!m.hasMatch()) return QString();
    // Only the last part is kept, without brackets: "dbo.[Mis Datos]" gives "Mis Datos".
    QString tabla = m.captured(1).split(QLatin1Char('.')).last();
    if (tabla.startsWith(QLatin1Char('['))) tabla = tabla.mid(1, tabla.size() - 2);
    return tabla;
}

void Recordset::Update() {
    if (modo_ == Modo::Ninguno) return;
    comprobarEditable();
    const QString tabla = tablaDeOrigen();
    if (tabla.isEmpty())
        fallar(3251, QStringLiteral("No se puede determinar la tabla que actualizar."));
    const bool pg = conexion_->motor() == Motor::PostgreSQL;
    // Table and column names are lowercased for PostgreSQL, matching how it folds unquoted names.
    const auto nombre = [&](const QString& n) { return pg ? n.toLower() : n; };

    QSqlQuery q(conexion_->bd());
    QStringList columnas;
    std::vector<QVariant> valores;
    for (size_t i = 0; i < columnas_.size(); ++i)
        if (cambiado_[i]) {
            columnas << nombre(columnas_[i].nombre);
            valores.push_back(edicion_[i]);
        }
    if (modo_ == Modo::Agregando) {
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i)
            marcas << QStringLiteral("?");
        // An added row with no assigned column is inserted with the table's defaults.
        const QString sql = columnas.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(nombre(tabla))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(nombre(tabla), columnas.join(QLatin1Char(',')),
                                           marcas.join(QLatin1Char(',')));
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
    } else {
        // Ends the edit without sending any statement.
        if (columnas.isEmpty()) {
            modo_ = Modo::Ninguno;
            return;
        }
        // The row is found by its primary key, or by every original value when it has none.
        QStringList clave = conexion_->ClavePrimaria(tabla);
        std::vector<int> indicesClave;
        for (const QString& c : clave) {
            const int i = IndiceCampo(c);
            if (i < 0) {
                indicesClave.clear();
                break;
            }
            indicesClave.push_back(i);
        }
        if (indicesClave.empty())
            for (int i = 0; i < CantidadCampos(); ++i)
                indicesClave.push_back(i);
        // The WHERE clause uses the stored row, not the buffer, so it matches the values as they
        // were read.
        const std::vector<QVariant>& original = filas_[static_cast<size_t>(pos_)];
        QStringList asignaciones, condiciones;
        for (const QString& c : columnas)
            asignaciones << c + QStringLiteral(" = ?");
        std::vector<QVariant> valoresCondicion;
        for (int i : indicesClave) {
            const QVariant& v = original[static_cast<size_t>(i)];
            const QString n = nombre(columnas_[static_cast<size_t>(i)].nombre);
            // A null is matched with IS NULL, since "= ?" bound to null matches no row.
            if (v.isNull()) {
                condiciones << n + QStringLiteral(" IS NULL");
            } else {
                condiciones << n + QStringLiteral(" = ?");
                valoresCondicion.push_back(v);
            }
        }
        q.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                      .arg(nombre(tabla), asignaciones.join(QStringLiteral(", ")),
                           condiciones.join(QStringLiteral(" AND "))));
        // SET values are bound before WHERE values, in the same order as the placeholders.
        for (const QVariant& v : valores)
            q.addBindValue(v);
        for (const QVariant& v : valoresCondicion)
            q.addBindValue(v);
    }
    if (!q.exec()) {
        conexion_->Errores.clear();
        ErrorVq e = conexion_->ErrorDe(q.lastError());
        conexion_->Fallar(e);
    }
    // The local copy holds the values as converted here; anything the server fills in, such as
    // defaults, is not read back.
    if (modo_ == Modo::Agregando) {
        filas_.push_back(edicion_);
        pos_ = static_cast<long>(filas_.size()) - 1;
    } else {
        filas_[static_cast<size_t>(pos_)] = edicion_;
    }
    modo_ = Modo::Ninguno;
}

void Recordset::CancelUpdate() {
    // The stored row is left as it was read or last updated.
    modo_ = Modo::Ninguno;
    edicion_.clear();
    cambiado_.clear();
}

void Recordset::Delete() {
    comprobarEditable();
    if (Eof() || Bof())
        fallar(3021, QStringLiteral("BOF o EOF es True, o el actual registro se eliminó."));
    const QString tabla = tablaDeOrigen();
    const bool pg = conexion_->motor() == Motor::PostgreSQL;
    // Rows are matched as in Update: by the key columns, or by every column when the key is empty
    // or one of its columns is not in the recordset.
    QStringList clave = conexion_->ClavePrimaria(tabla);
    QStringList condiciones;
    std::vector<QVariant> valores;
    const std::vector<QVariant>& fila = filas_[static_cast<size_t>(pos_)];
    QList<int> indices;
    for (const QString& c : clave)
        indices << IndiceCampo(c);
    if (indices.isEmpty() || indices.contains(-1)) {
        indices.clear();
        for (int i = 0; i < CantidadCampos(); ++i)
            indices << i;
    }
    for (int i : indices) {
        const QString n = pg ? columnas_[static_cast<size_t>(i)].nombre.toLower()
                             : columnas_[static_cast<size_t>(i)].nombre;
        if (fila[static_cast<size_t>(i)].isNull()) {
            condiciones << n + QStringLiteral(" IS NULL");
        } else {
            condiciones << n + QStringLiteral(" = ?");
            valores.push_back(fila[static_cast<size_t>(i)]);
        }
    }
    QSqlQuery q(conexion_->bd());
    q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2")
                  .arg(pg ? tabla.toLower() : tabla, condiciones.join(QStringLiteral(" AND "))));
    for (const QVariant& v : valores)
        q.addBindValue(v);
    if (!q.exec()) conexion_->Fallar(conexion_->ErrorDe(q.lastError()));
    // The position stays, so the next row moves under it: with 3 rows, deleting at position 2
    // leaves 2 rows and Eof.
    filas_.erase(filas_.begin() + pos_);
}

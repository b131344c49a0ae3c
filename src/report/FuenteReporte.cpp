#include "report/FuenteReporte.h"
#include "data/DB_Dll.h"
#include "data/DialectoMotores.h"
#include "report/DefinicionReporte.h"
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace {

const QString Origen = QStringLiteral("ImprimirReporte");

[[noreturn]] void Fallar(const QString& descripcion) {
    throw ExcepcionVq(NumeroError::ArgumentoInvalido, descripcion, Origen);
}

// The statement as the engine of `cn` takes it.
QString ParaElMotor(DB_Dll& sesion, const QString& sentencia) {
    Conexion& cn = sesion.gCnn();
    QString texto = TraducirSentencia(sesion.SS_TSinonimos(sentencia), cn.motor());
    if (cn.motor() == Motor::SQLite) texto = ConIntercalacion(texto, QLatin1String("VQ"));
    return texto;
}

[[noreturn]] void FallarConsulta(DB_Dll& sesion, const QSqlQuery& q) {
    Conexion& cn = sesion.gCnn();
    ErrorVq e = cn.ErrorDe(q.lastError());
    e.origen = Origen;
    cn.Fallar(e);
}

void UnaSentencia(Conexion& cn, const QString& sentencia) {
    try {
        cn.ExigirUnaSentencia(sentencia);
    } catch (ExcepcionVq& e) {
        e.error.origen = Origen;
        throw;
    }
}

} // namespace

FuenteReporte::FuenteReporte(DB_Dll& sesion, const DefinicionReporte& d, const QString& formula)
    : sesion_(sesion), tabla_(d.tabla) {
    Conexion& cn = sesion.gCnn();
    if (!cn.Abierta()) Fallar(QStringLiteral("No hay una conexión abierta con la base de datos."));
    const QString origen =
        d.sentencia.isEmpty() ? QStringLiteral("SELECT * FROM ") + d.tabla : d.sentencia;

    // The columns of the data source, as the engine names them. The definition's statement is
    // read as exactly one statement: one that smuggles a second one in is refused before anything
    // runs (an unprepared text would run every statement it holds on some engines).
    {
        QSqlQuery q(cn.bd());
        q.setForwardOnly(true);
        const QString prueba =
            QStringLiteral("SELECT * FROM (") + origen + QStringLiteral(") d WHERE 1 = 0");
        UnaSentencia(cn, prueba);
        if (!q.exec(ParaElMotor(sesion, prueba))) FallarConsulta(sesion, q);
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i)
            columnasOrigen_ << r.fieldName(i);
    }

    const auto columna = [&](const QString& campo) {
        for (const QString& c : columnasOrigen_)
            if (c.compare(campo, Qt::CaseInsensitive) == 0) return c;
        Fallar(QStringLiteral("El campo %1 no está en los datos del informe %2.")
                   .arg(campo, d.archivo));
    };

    // The body's fields must be there; a template's other names are read when the data have them.
    const QStringList delCuerpo = d.CamposDelCuerpo();
    QStringList lista;
    for (const QString& campo : d.CamposUsados()) {
        const bool esta =
            std::any_of(columnasOrigen_.begin(), columnasOrigen_.end(), [&](const QString& c) {
                return c.compare(campo, Qt::CaseInsensitive) == 0;
            });
        if (!esta && !delCuerpo.contains(campo)) continue;
        campos_ << campo;
        lista << QStringLiteral("d.") + columna(campo);
    }
    // Groups one after another. A matrix sorts its rows and columns itself, so the engine only
    // groups (an index gives that order without sorting every row; its rows then come a column,
    // or a row, at a time); a table's rows come in the definition's order.
    QStringList orden;
    if (!d.campoGrupo.isEmpty()) orden << QStringLiteral("d.") + columna(d.campoGrupo);
    if (!d.esMatriz)
        for (const QString& campo : d.orden)
            orden << QStringLiteral("d.") + columna(campo);

    condicion_ = LeerFormulaSeleccion(
        formula, [this](const QString& t, const QString& c) { return Columna(t, c); });

    QString sql = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) +
                  QStringLiteral(" FROM (") + origen + QStringLiteral(") d");
    if (!condicion_.sql.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion_.sql;
    if (!orden.isEmpty()) sql += QStringLiteral(" ORDER BY ") + orden.join(QStringLiteral(", "));
    UnaSentencia(cn, sql);
    sentencia_ = ParaElMotor(sesion, sql);
}

FuenteReporte::~FuenteReporte() = default;

QString FuenteReporte::Columna(const QString& tabla, const QString& campo) const {
    if (!tabla.isEmpty() && tabla.compare(tabla_, Qt::CaseInsensitive) != 0)
        Fallar(QStringLiteral("La fórmula de selección nombra la tabla %1; este informe lee %2.")
                   .arg(tabla, tabla_));
    for (const QString& c : columnasOrigen_)
        if (c.compare(campo, Qt::CaseInsensitive) == 0) return QStringLiteral("d.") + c;
    Fallar(QStringLiteral("La fórmula de selección nombra el campo %1, que no está en %2.")
               .arg(campo, tabla_));
}

void FuenteReporte::Abrir() {
    lector_.reset();
    try {
        lector_ = AbrirLector(sesion_.gCnn(), sentencia_, condicion_.valores);
    } catch (ExcepcionVq& e) {
        e.error.origen = Origen;
        throw;
    }
}

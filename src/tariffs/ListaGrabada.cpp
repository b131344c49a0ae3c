#include "tariffs/ListaGrabada.h"
#include "data/Conexion.h"
#include "data/Literales.h"
#include "data/Recordset.h"
#include "platform/Texto.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// One value in a form that only changes when the value does (type included).
void agregarValor(QByteArray& destino, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
        destino += "\x01N";
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        destino += "\x01D" + QByteArray::number(v.toDouble(), 'g', 17);
    } else {
        destino += "\x01";
        destino += v.typeName();
        destino += ':';
        destino += v.toString().toUtf8();
    }
}

// A 64-bit hash of one value, type included; stable within the process, which is all a digest
// compared with one taken earlier by the same window needs.
quint64 hashValor(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0x6e756c6cULL;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return qHash(v.toDouble(), 1) ^ 0x44ULL;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return qHash(v.toLongLong(), 2) ^ 0x49ULL;
    case QMetaType::QString:
        return qHash(*static_cast<const QString*>(v.constData()), 3) ^ 0x53ULL;
    default:
        return qHash(v.toString(), quint64(v.typeId()));
    }
}

// Spreads the bits of a row's hash (the finaliser of splitmix64).
quint64 mezclar(quint64 x) {
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

QByteArray fila(const Recordset& rs) {
    QByteArray r;
    for (int i = 0; i < rs.CantidadCampos(); ++i) {
        r += rs.Campo(i).nombre.toLower().toUtf8();
        agregarValor(r, rs.Valor(i));
        r += '\x02';
    }
    return r;
}

QByteArray resumen(const QByteArray& datos) {
    return QCryptographicHash::hash(datos, QCryptographicHash::Sha1);
}

} // namespace

QByteArray HuellaCabecera(const Recordset& cabecera) {
    if (!cabecera.Abierto() || cabecera.Eof() || cabecera.Bof()) return resumen("sin cabecera");
    return resumen("cabecera\x02" + fila(cabecera));
}

QByteArray HuellaBandas(Recordset& bandas) {
    // Each row hashed on its own and the row hashes added up: the order of the rows does not
    // count, and a list of 60,000 bands costs no sorting. Two sums with different mixes and the
    // row count make an accidental match out of reach.
    quint64 suma = 0, otra = 0, filas = 0;
    if (bandas.Abierto()) {
        const int columnas = bandas.CantidadCampos();
        for (bandas.MoveFirst(); !bandas.Eof(); bandas.MoveNext()) {
            quint64 h = 1469598103934665603ULL;
            for (int i = 0; i < columnas; ++i) {
                h = (h ^ hashValor(bandas.Valor(i))) * 1099511628211ULL;
                h ^= h >> 29;
            }
            suma += mezclar(h);
            otra += mezclar(h ^ 0x9e3779b97f4a7c15ULL);
            ++filas;
        }
        bandas.MoveFirst();
    }
    QByteArray r("bandas");
    for (quint64 v : {suma, otra, filas})
        r += QByteArray::number(v, 16) + ':';
    return r;
}

QByteArray HuellaLista(const QByteArray& cabecera, const QByteArray& bandas) {
    return resumen(cabecera + bandas);
}

QByteArray HuellaListaAusente() {
    Recordset ninguna;
    return HuellaLista(HuellaCabecera(ninguna), HuellaBandas(ninguna));
}

QSet<QString> DestinosDeBandas(Recordset& bandas) {
    QSet<QString> r;
    if (!bandas.Abierto()) return r;
    const int i = bandas.IndiceCampo(QStringLiteral("IdUnegDestino"));
    if (i < 0) return r;
    for (bandas.MoveFirst(); !bandas.Eof(); bandas.MoveNext())
        r.insert(FormatoCodigo(ValorNoNulo(bandas.Valor(i)).toString(), 4).toUpper());
    bandas.MoveFirst();
    return r;
}

void BloquearLista(Conexion& cn, const QString& codigo) {
    const QString condicion = QStringLiteral(" WHERE LTRIM(RTRIM(IdTarea)) = ") +
                              SQLValue(codigo.trimmed(), QStringLiteral("'"));
    switch (cn.motor()) {
    case Motor::SQLite:
        return;
    case Motor::SqlServer:
        cn.Ejecutar(QStringLiteral("SELECT IdTarea FROM V_TA_TAREAS WITH (UPDLOCK, HOLDLOCK)") +
                    condicion);
        return;
    case Motor::Oracle:
        cn.Ejecutar(QStringLiteral("SELECT IdTarea FROM V_TA_TAREAS") + condicion +
                    QStringLiteral(" FOR UPDATE"));
        return;
    case Motor::PostgreSQL:
        break;
    }
    // PostgreSQL: each attempt waits a quarter of a second for the locks; between attempts the
    // person is told and may give up. A failed attempt is undone to its savepoint, so the
    // transaction stays usable.
    const QStringList intento{
        QStringLiteral("SELECT idtarea FROM v_ta_tareas") + condicion +
            QStringLiteral(" FOR UPDATE"),
        QStringLiteral("LOCK TABLE portezonaenco IN SHARE ROW EXCLUSIVE MODE")};
    QSqlQuery q(cn.bd());
    const auto ejecutar = [&](const QString& sql) {
        if (!q.exec(sql)) {
            cn.TerminarEspera();
            cn.Fallar(cn.ErrorDe(q.lastError()));
        }
    };
    ejecutar(QStringLiteral("SET LOCAL lock_timeout = 250"));
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch();
    for (;;) {
        ejecutar(QStringLiteral("SAVEPOINT vq_bloqueo"));
        bool tomado = true;
        for (const QString& sql : intento) {
            if (q.exec(sql)) continue;
            if (q.lastError().nativeErrorCode() != QLatin1String("55P03")) {
                cn.TerminarEspera();
                cn.Fallar(cn.ErrorDe(q.lastError()));
            }
            tomado = false;
            break;
        }
        if (tomado) break;
        ejecutar(QStringLiteral("ROLLBACK TO SAVEPOINT vq_bloqueo"));
        if (!cn.SeguirEsperando(inicio)) {
            cn.TerminarEspera();
            ErrorVq e;
            e.numero = NumeroError::TiempoAgotado;
            e.estadoSql = QStringLiteral("55P03");
            e.descripcion = Conexion::DescripcionEsperaAbandonada();
            e.origen = QStringLiteral("Conexion");
            cn.Fallar(e);
        }
    }
    cn.TerminarEspera();
    ejecutar(QStringLiteral("RELEASE SAVEPOINT vq_bloqueo"));
    ejecutar(QStringLiteral("SET LOCAL lock_timeout = 0"));
}

// Recording and reading the price history of the lists.
#include "tariffs/HistorialListas.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Ajustes.h"
#include "platform/Controles.h"
#include "platform/Entorno.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "tariffs/EscrituraBandas.h"
#include <QSet>
#include <cmath>

namespace {

// Every field is fixed-width and most significant first, so comparing two such texts as strings
// orders them by time; the "Momento <" condition of SentenciasPoda relies on this.
const QString kFormatoMomento = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The header columns of a list, as V_TA_TAREAS has them (the code aside).
const QString kColumnasCabecera = QStringLiteral(
    "Descripcion, TasaIVA, CuentaContable, ComisionPorc, ComisionImporte, ComisionPorcDest, "
    "ComisionImporteDest, ModificaValor, Exento, PideDatosAdic, HabilitarPara, ADomicilio, "
    "RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, PIDEFHEMISION, "
    "PIDENROEXP, PIDEFHENTREGA");
// The columns filled from the record itself, in the same order as the values SentenciasRegistro
// builds from it.
const QString kColumnasRegistro =
    QStringLiteral("IdTarea, Accion, Momento, Usuario, Maquina, Existia, Bandas, BandasCambiadas, "
                   "CambioPromedio, CambioMayor");
// The same list names the columns in both the INSERT and the SELECT of the band copy, so each
// value lands in its own column.
const QString kColumnasBandas =
    QStringLiteral("UnidadMedida, IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor");

// A text literal for the statements, quoted with apostrophes by SQLValue.
QString texto(const QString& t) {
    return SQLValue(t, QStringLiteral("'"));
}

// An absent percentage becomes SQL Null, so a version with no comparable band stores Null, not 0.
QString numero(const std::optional<double>& v) {
    return v ? TextoNumero(*v) : QStringLiteral("Null");
}

// Counts and amounts: Null is read as 0.
double leerNumero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The percentages keep Null apart from 0, as ResumenCambio does.
std::optional<double> leerOpcional(const QVariant& v) {
    if (v.isNull()) return std::nullopt;
    return v.toDouble();
}

// Percentage change from `antes` to `despues` (the sum of Banda and Valor: one of them is 0).
std::optional<double> cambio(const QPair<double, double>& antes, double banda, double valor) {
    const double a = antes.first + antes.second;
    // An old amount of 0 gives no percentage, which avoids dividing by zero. Example: old (0,
    // 120), new (0, 132): a = 120, (132 - 120) * 100 / 120 = 10.
    if (a == 0) return std::nullopt;
    return (banda + valor - a) * 100.0 / a;
}

} // namespace

// Keys are normalised (4 characters, upper case) exactly as ResumirCambio builds its keys, so the
// lookups match. A repeated key keeps the last row's amounts. A closed recordset gives an empty
// map.
BandasAnteriores LeerBandasAnteriores(Recordset& bandas) {
    BandasAnteriores r;
    if (!bandas.Abierto()) return r;
    r.reserve(bandas.RecordCount());
    for (bandas.MoveFirst(); !bandas.Eof(); bandas.MoveNext())
        r.insert({FormatoCodigo(ValorNoNulo(bandas.Valor(0)).toString(), 4).toUpper(),
                  leerNumero(bandas.Valor(1))},
                 {leerNumero(bandas.Valor(2)), leerNumero(bandas.Valor(3))});
    // Rewinds the recordset so the caller can read it again. This is done only when it has rows.
    if (bandas.RecordCount() > 0) bandas.MoveFirst();
    return r;
}

// Example: 3 old bands; the new list has one band unchanged, one from 100 to 110 and one new.
// comunes = 2, cambiadas = 1 (new) + 1 (changed) + (3 - 2) missing = 3; promedio = (0 + 10) / 2 =
// 5, mayor = 10. Each f.destino indexes despues.destinos.
ResumenCambio ResumirCambio(const BandasAnteriores& antes, const ListaBandas& despues) {
    ResumenCambio r;
    r.bandas = antes.size();
    std::vector<QString> destinos;
    destinos.reserve(static_cast<size_t>(despues.destinos.size()));
    for (const QString& d : despues.destinos)
        destinos.push_back(FormatoCodigo(d, 4).toUpper());
    qint64 comunes = 0, comparadas = 0;
    double suma = 0;
    for (const FilaBanda& f : despues.filas) {
        const auto it = antes.constFind({destinos[static_cast<size_t>(f.destino)], f.cantidad});
        if (it == antes.constEnd()) {
            ++r.cambiadas;
            continue;
        }
        ++comunes;
        // Amounts are compared exactly: any difference counts as a changed band.
        if (it->first != f.banda || it->second != f.valor) ++r.cambiadas;
        if (const std::optional<double> c = cambio(*it, f.banda, f.valor)) {
            ++comparadas;
            suma += *c;
            // The sign is kept, but size alone decides: -12 beats +10. On a tie the first one
            // found stays.
            if (!r.mayor || std::fabs(*c) > std::fabs(*r.mayor)) r.mayor = *c;
        }
    }
    r.cambiadas += r.bandas - comunes; // bands of the old version the new one lacks
    if (comparadas > 0) r.promedio = suma / static_cast<double>(comparadas);
    return r;
}

ResumenCambio ResumenBorrado(const BandasAnteriores& antes) {
    ResumenCambio r;
    r.bandas = antes.size();
    r.cambiadas = r.bandas;
    return r;
}

// The user is the logged-in name, or the principal user's when that name is blank. It is trimmed
// and cut to 50 characters, like the machine name.
RegistroHistorial RegistroDeSesion(Contexto& ctx, const QString& codigo, const QString& accion,
                                   bool existia, const ResumenCambio& resumen) {
    RegistroHistorial r;
    r.codigo = FormatoCodigo(codigo, 4);
    r.accion = accion;
    r.momento = ctx.entorno.Ahora();
    r.usuario = ctx.sesion.gUsuarioLogeado.trimmed().isEmpty() ? ctx.Principal().gUsuario
                                                               : ctx.sesion.gUsuarioLogeado;
    r.usuario = r.usuario.trimmed().left(50);
    r.maquina = ctx.entorno.NombrePC().trimmed().left(50);
    r.existia = existia;
    r.resumen = resumen;
    return r;
}

QString TextoMomento(const QDateTime& momento) {
    return momento.toString(kFormatoMomento);
}

QDateTime LeerMomento(const QString& t) {
    return QDateTime::fromString(t.trimmed(), kFormatoMomento);
}

// The form with time is tried first. simplified() collapses runs of blanks, so "1/2/2024  9:30"
// still parses. Single-digit day, month and hour are accepted.
std::optional<QDateTime> LeerFechaVigencia(const QString& texto) {
    const QString t = texto.simplified();
    const QDateTime conHora = QDateTime::fromString(t, QStringLiteral("d/M/yyyy H:mm"));
    if (conHora.isValid()) return conHora;
    const QDate dia = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (dia.isValid()) return dia.startOfDay();
    return std::nullopt;
}

QStringList SentenciasRegistro(const RegistroHistorial& r) {
    const QString lista = texto(r.codigo);
    const QString valores =
        lista + QStringLiteral(", ") + texto(r.accion) + QStringLiteral(", ") +
        texto(TextoMomento(r.momento)) + QStringLiteral(", ") + texto(r.usuario) +
        QStringLiteral(", ") + texto(r.maquina) + QStringLiteral(", ") +
        (r.existia ? QStringLiteral("1") : QStringLiteral("0")) + QStringLiteral(", ") +
        QString::number(r.resumen.bandas) + QStringLiteral(", ") +
        QString::number(r.resumen.cambiadas) + QStringLiteral(", ") + numero(r.resumen.promedio) +
        QStringLiteral(", ") + numero(r.resumen.mayor);
    // For a stored list, header and record go into one INSERT ... SELECT from V_TA_TAREAS. If the
    // view has no row for the code, no record is inserted. For a new list only the record's own
    // columns are written.
    const QString cabecera =
        r.existia ? QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (") + kColumnasRegistro +
                        QStringLiteral(", ") + kColumnasCabecera + QStringLiteral(") SELECT ") +
                        valores + QStringLiteral(", ") + kColumnasCabecera +
                        QStringLiteral(" FROM V_TA_TAREAS WHERE IdTarea = ") + lista
                  : QStringLiteral("INSERT INTO TA_HISTORIAL_LISTAS (") + kColumnasRegistro +
                        QStringLiteral(") VALUES (") + valores + QLatin1Char(')');
    // The version's Id is found as the list's highest Id, so this statement must run after the
    // header insert, in the returned order and on the same connection.
    const QString bandas =
        QStringLiteral("INSERT INTO TA_HISTORIAL_BANDAS (IdVersion, ") + kColumnasBandas +
        QStringLiteral(") SELECT (SELECT MAX(Id) FROM TA_HISTORIAL_LISTAS WHERE IdTarea = ") +
        lista + QStringLiteral("), ") + kColumnasBandas +
        QStringLiteral(" FROM PORTEZONAENCO WHERE IdTarea = ") + lista;
    return {cabecera, bandas};
}

void RegistrarVersion(DB_Dll& db, const RegistroHistorial& registro) {
    Conexion& cn = db.gCnn();
    for (const QString& s : SentenciasRegistro(registro))
        cn.Ejecutar(s);
    const PodaHistorial poda = PodaDelSitio();
    std::optional<qint64> hastaId;
    // Example with versiones = 3: Ids 9, 8, 7, 6, 5 newest first. At i = 3 hastaId = 6, so 6 and 5
    // go and 9, 8, 7 stay. With 3 or fewer rows there is no hastaId.
    if (poda.versiones > 0) {
        // The newest `versiones` stay: the next one and every older one go.
        Recordset rs;
        QString sentencia = QStringLiteral("SELECT Id FROM TA_HISTORIAL_LISTAS WHERE IdTarea = ") +
                            texto(registro.codigo) + QStringLiteral(" ORDER BY Id DESC");
        db.AbrirRecordset(sentencia, rs, &cn, 0, 1);
        for (int i = 0; rs.Abierto() && !rs.Eof(); ++i, rs.MoveNext())
            if (i == poda.versiones) {
                hastaId = rs.Valor(0).toLongLong();
                break;
            }
        if (rs.Abierto()) db.CierraRecordset(rs);
    }
    std::optional<QDateTime> antesDe;
    // The age limit counts back from the recorded moment, not from the clock at pruning time.
    if (poda.meses > 0) antesDe = registro.momento.addMonths(-poda.meses);
    for (const QString& s : SentenciasPoda(registro.codigo, hastaId, antesDe))
        cn.Ejecutar(s);
}

PodaHistorial PodaDelSitio() {
    return {AjusteSitioEntero(QStringLiteral("HISTORIAL_VERSIONES"), 0, 0),
            AjusteSitioEntero(QStringLiteral("HISTORIAL_MESES"), 0, 0)};
}

QStringList SentenciasPoda(const QString& codigo, std::optional<qint64> hastaId,
                           const std::optional<QDateTime>& antesDe) {
    QStringList condiciones;
    if (hastaId) condiciones << QStringLiteral("Id <= ") + QString::number(*hastaId);
    if (antesDe) condiciones << QStringLiteral("Momento < ") + texto(TextoMomento(*antesDe));
    // Neither limit applies: no statements at all.
    if (condiciones.isEmpty()) return {};
    const QString donde = QStringLiteral("IdTarea = ") + texto(codigo) + QStringLiteral(" AND (") +
                          condiciones.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    // Bands go first, because they are chosen through the versions that the second statement
    // deletes. The reverse order would leave their bands behind.
    return {QStringLiteral("DELETE TA_HISTORIAL_BANDAS WHERE IdVersion IN (SELECT Id FROM "
                           "TA_HISTORIAL_LISTAS WHERE ") +
                donde + QLatin1Char(')'),
            QStringLiteral("DELETE TA_HISTORIAL_LISTAS WHERE ") + donde};
}

QString ColumnasCabeceraHistorial() {
    return kColumnasCabecera;
}

QString SentenciaCabeceraVersion(qint64 id) {
    return QStringLiteral("SELECT IdTarea, ") + kColumnasCabecera +
           QStringLiteral(" FROM TA_HISTORIAL_LISTAS WHERE Id = ") + QString::number(id);
}

QString SentenciaVersiones(const QString& codigo) {
    return QStringLiteral("SELECT Id, Accion, Momento, Usuario, Maquina, Existia, Bandas, "
                          "BandasCambiadas, CambioPromedio, CambioMayor, Descripcion FROM "
                          "TA_HISTORIAL_LISTAS WHERE IdTarea = ") +
           texto(codigo) + QStringLiteral(" ORDER BY Id DESC");
}

// The code is formatted before querying, matching how RegistroDeSesion stores it. Text fields come
// back trimmed; Existia is any nonzero number.
std::vector<VersionHistorial> LeerVersiones(DB_Dll& db, const QString& codigo) {
    std::vector<VersionHistorial> r;
    Recordset rs;
    QString sentencia = SentenciaVersiones(FormatoCodigo(codigo, 4));
    db.AbrirRecordset(sentencia, rs, nullptr, 0, 1);
    for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
        VersionHistorial v;
        v.id = rs.Valor(0).toLongLong();
        v.accion = ValorNoNulo(rs.Valor(1)).toString().trimmed();
        v.momento = LeerMomento(ValorNoNulo(rs.Valor(2)).toString());
        v.usuario = ValorNoNulo(rs.Valor(3)).toString().trimmed();
        v.maquina = ValorNoNulo(rs.Valor(4)).toString().trimmed();
        v.existia = leerNumero(rs.Valor(5)) != 0;
        v.bandas = static_cast<qint64>(leerNumero(rs.Valor(6)));
        v.cambiadas = static_cast<qint64>(leerNumero(rs.Valor(7)));
        v.promedio = leerOpcional(rs.Valor(8));
        v.mayor = leerOpcional(rs.Valor(9));
        v.descripcion = ValorNoNulo(rs.Valor(10)).toString().trimmed();
        r.push_back(std::move(v));
    }
    db.CierraRecordset(rs);
    return r;
}

std::optional<VersionHistorial> VersionVigenteEn(const std::vector<VersionHistorial>& versiones,
                                                 const QDateTime& fecha) {
    // The versions come newest first, so the reverse walk goes oldest first. Example: versions
    // replaced at moments 10, 20, 30 and fecha 15: 10 is not later, 20 is, so the version in force
    // from 10 to 20 is returned. With fecha 35 there is none, and the stored list applies.
    for (auto it = versiones.rbegin(); it != versiones.rend(); ++it)
        if (it->momento > fecha) return *it;
    return std::nullopt;
}

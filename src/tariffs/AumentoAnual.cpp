// The yearly rise: choosing the lists, the preview, and raising each list now or from a date.
#include "tariffs/AumentoAnual.h"
#include "data/DB_Dll.h"
#include "data/Literales.h"
#include "platform/Citas.h"
#include "platform/Controles.h"
#include "platform/Entorno.h"
#include "platform/ErrorVq.h"
#include "platform/NumeroTecleado.h"
#include "platform/Operador.h"
#include "platform/ServiciosEditor.h"
#include "platform/Texto.h"
#include "startup/Contexto.h"
#include "tariffs/CargaLista.h"
#include "tariffs/EscrituraBandas.h"
#include "tariffs/HistorialListas.h"
#include "tariffs/ListaGrabada.h"
#include "tariffs/ListasProgramadas.h"
#include "tariffs/OperacionesLista.h"
#include <QHash>
#include <cmath>
#include <limits>

namespace {

const QString kTituloProgreso = QStringLiteral("Aumento de precios");

// Codes and texts built into statements go through SQLValue with a single-quote delimiter, not
// pasted in raw.
QString texto(const QString& t) {
    return SQLValue(t, QStringLiteral("'"));
}

void abrir(DB_Dll& db, const QString& sentencia, Recordset& rs) {
    rs.Abrir(db.SS_TSinonimos(sentencia), db.gCnn(), 0, 1);
}

// Errores is cleared even when the rollback fails, so one list's errors do not carry into the next
// list's transaction.
void revertir(Conexion& cn) {
    try {
        cn.RevertirTransaccion();
    } catch (const ExcepcionVq&) {
        // A connection that is gone has rolled back on its own.
    }
    cn.Errores.clear();
}

// A code as a number, when it is one.
std::optional<qint64> numeroDeCodigo(const QString& codigo) {
    // Surrounding spaces are ignored, so " 12" and "12" are the same number; a code with any other
    // character is not a number.
    bool ok = false;
    const qint64 n = codigo.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// -1, 0 or 1: numbers as numbers, anything else by its formatted text.
int compararCodigos(const QString& a, const QString& b) {
    const std::optional<qint64> na = numeroDeCodigo(a), nb = numeroDeCodigo(b);
    if (na && nb) return *na < *nb ? -1 : (*na > *nb ? 1 : 0);
    // When either side is not a number, both are compared as upper-case formatted text. So "9" and
    // "10" compare numerically (9 before 10), but "9" and "A1" compare by their text.
    const QString fa = FormatoCodigo(a, 4).toUpper(), fb = FormatoCodigo(b, 4).toUpper();
    return fa < fb ? -1 : (fa > fb ? 1 : 0);
}

// The version a list is raised from: the list as stored, or (for a later moment) the pending
// version due by then.
struct VersionBase {
    bool existe = false;
    // True when the header's HabilitarPara has no 'V', in either case.
    bool reservada = false;
    QString descripcion;
    qint64 programada = 0; // id of the pending version it is based on, 0 for the list as stored
    QDateTime vigenciaProgramada;
    // The first pending version due after the rise: it was prepared without the rise, and will
    // replace the raised prices on its date.
    QDateTime posterior;
    ListaBandas bandas;
    BandasAnteriores anteriores;
    // Digest of the bands as read here, compared with the preview's to tell that the list changed
    // in between.
    QByteArray huella;
    bool mezclada = false; // bands of several units or origins: not one list the rise can rewrite
};

// The bands of a recordset in the columns of SentenciaBandas, with the unit and origin they share.
ListaBandas bandasConUnidad(Recordset& rs, const QString& codigo, bool* mezclada) {
    ListaBandas b;
    b.codigo = codigo;
    *mezclada = false;
    if (!rs.Abierto()) return b;
    QHash<QString, int> destinos;
    // A null amount counts as 0.
    const auto numero = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    bool primera = true;
    // The caller hands the same recordset to other readers first, so reading starts from MoveFirst
    // rather than wherever they left the cursor.
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const QString d = FormatoCodigo(ValorNoNulo(rs.Valor(0)).toString(), 4);
        const QString origen = FormatoCodigo(ValorNoNulo(rs.Valor(4)).toString(), 4);
        const QString unidad = ValorNoNulo(rs.Valor(5)).toString().trimmed();
        if (primera) {
            b.origen = origen;
            b.unidad = unidad;
            primera = false;
        } else if (origen != b.origen || unidad.compare(b.unidad, Qt::CaseInsensitive) != 0) {
            *mezclada = true;
        }
        auto it = destinos.constFind(d.toUpper());
        if (it == destinos.constEnd()) {
            it = destinos.insert(d.toUpper(), static_cast<int>(b.destinos.size()));
            b.destinos << d;
        }
        b.filas.push_back(
            {it.value(), numero(rs.Valor(1)), numero(rs.Valor(2)), numero(rs.Valor(3))});
    }
    return b;
}

// A missing header ends the read at once, with existe false and no bands. Otherwise posterior
// becomes the earliest pending version due strictly after the rise's moment (the given vigencia,
// or now). For example, with pending versions due at T1 < T2 and a rise from T0 < T1, posterior is
// T1.
VersionBase leerBase(Contexto& ctx, const QString& codigo,
                     const std::optional<QDateTime>& vigencia) {
    DB_Dll& db = ctx.Principal();
    VersionBase v;
    Recordset rs;
    abrir(db,
          QStringLiteral("SELECT HabilitarPara, Descripcion FROM V_TA_TAREAS WHERE IdTarea = ") +
              texto(codigo),
          rs);
    v.existe = !rs.Eof();
    if (v.existe) {
        v.reservada =
            !ValorNoNulo(rs.Valor(0)).toString().contains(QLatin1Char('V'), Qt::CaseInsensitive);
        v.descripcion = ValorNoNulo(rs.Valor(1)).toString().trimmed();
    }
    rs.Cerrar();
    if (!v.existe) return v;
    QString sentencia = SentenciaBandas(codigo);
    const std::vector<VersionProgramada> pendientes = LeerProgramadas(db, codigo);
    const QDateTime desde = vigencia ? *vigencia : ctx.entorno.Ahora();
    for (const VersionProgramada& p : pendientes)
        if (p.vigencia > desde && (!v.posterior.isValid() || p.vigencia < v.posterior))
            v.posterior = p.vigencia;
    // Only a scheduled rise is based on a pending version. The one ProgramadaVigenteEn picks for
    // that moment swaps in its own bands statement; a rise now always reads the list as stored.
    if (vigencia) {
        if (const std::optional<VersionProgramada> p = ProgramadaVigenteEn(pendientes, *vigencia)) {
            v.programada = p->id;
            v.vigenciaProgramada = p->vigencia;
            sentencia = SentenciaBandasProgramada(p->id);
        }
    }
    // The digest, the previous bands and the bands all come from this one recordset.
    abrir(db, sentencia, rs);
    v.huella = HuellaBandas(rs);
    v.anteriores = LeerBandasAnteriores(rs);
    v.bandas = bandasConUnidad(rs, codigo, &v.mezclada);
    rs.Cerrar();
    return v;
}

// Why a list read as `v` is not raised ("" when it is).
QString motivoSinAumento(const VersionBase& v) {
    if (!v.existe) return QStringLiteral("la lista ya no existe");
    if (v.reservada)
        return QStringLiteral("código reservado (no habilitado para ventas): no se aumenta");
    if (v.mezclada)
        return QStringLiteral("tiene bandas de varias unidades u orígenes: no se aumenta");
    if (v.bandas.filas.empty()) return QStringLiteral("sin bandas: nada que aumentar");
    return QString();
}

// The progress display, closed however the work ends.
class Progreso {
public:
    explicit Progreso(Operador& op) : op_(op) { op_.AbrirProgreso(kTituloProgreso, 1); }
    ~Progreso() { op_.CerrarProgreso(); }
    Progreso(const Progreso&) = delete;
    Progreso& operator=(const Progreso&) = delete;
    // True when the clerk asked to stop.
    bool avanzar(const QString& accion, const QString& codigo, size_t i, size_t total) {
        return op_.AvanzarProgreso(
            accion + QStringLiteral(" la lista ") + codigo.trimmed() + QStringLiteral(" (") +
            CifraAgrupada(static_cast<qint64>(i)) + QStringLiteral(" de ") +
            CifraAgrupada(static_cast<qint64>(total)) + QStringLiteral(")..."));
    }

private:
    Operador& op_;
};

} // namespace

// A bound that is empty or only spaces sets no limit. With desde "9" and hasta "10", codes "9" and
// "10" are in and "11" is out, because numeric codes compare as numbers.
bool CodigoEnRango(const QString& codigo, const QString& desde, const QString& hasta) {
    if (!desde.trimmed().isEmpty() && compararCodigos(codigo, desde) < 0) return false;
    if (!hasta.trimmed().isEmpty() && compararCodigos(codigo, hasta) > 0) return false;
    return true;
}

QString SentenciaListasAumento(const CriterioAumento& criterio) {
    QString sentencia =
        QStringLiteral("SELECT IdTarea, Descripcion, HabilitarPara FROM V_TA_TAREAS");
    // Only the unit is filtered in SQL, through a subquery on PORTEZONAENCO. A range is filtered
    // after reading, because codes compare partly as numbers and partly as text.
    if (criterio.tipo == CriterioAumento::Tipo::Unidad)
        sentencia += QStringLiteral(" WHERE IdTarea IN (SELECT IdTarea FROM PORTEZONAENCO WHERE "
                                    "UnidadMedida = ") +
                     texto(criterio.unidad.trimmed()) + QLatin1Char(')');
    return sentencia;
}

// An INSERT ... SELECT: the pending-version columns get literal values, and the header columns are
// copied under the same names from the source row. That row is the pending version `base` when it
// is not 0, else the list's row in V_TA_TAREAS.
QString SentenciaProgramarAumento(const RegistroHistorial& quien, const QString& codigo,
                                  const QDateTime& vigencia, qint64 bandas, qint64 base) {
    const QString columnas = ColumnasCabeceraHistorial();
    return QStringLiteral("INSERT INTO ") + kTablaProgramadas +
           QStringLiteral(" (IdTarea, Vigencia, Estado, Momento, Usuario, Maquina, Bandas, ") +
           columnas + QStringLiteral(") SELECT ") + texto(codigo) + QStringLiteral(", ") +
           texto(TextoMomento(vigencia)) + QStringLiteral(", ") +
           texto(EstadoProgramada::Pendiente) + QStringLiteral(", ") +
           texto(TextoMomento(quien.momento)) + QStringLiteral(", ") + texto(quien.usuario) +
           QStringLiteral(", ") + texto(quien.maquina) + QStringLiteral(", ") +
           QString::number(bandas) + QStringLiteral(", ") + columnas + QStringLiteral(" FROM ") +
           (base != 0 ? kTablaProgramadas + QStringLiteral(" WHERE Id = ") + QString::number(base)
                      : QStringLiteral("V_TA_TAREAS WHERE IdTarea = ") + texto(codigo));
}

// The range is applied here row by row. The result is then sorted with compararCodigos, so numeric
// codes come in numeric order whatever order the rows arrive in.
std::vector<ListaElegida> ListasElegidas(DB_Dll& db, const CriterioAumento& criterio) {
    std::vector<ListaElegida> r;
    Recordset rs;
    abrir(db, SentenciaListasAumento(criterio), rs);
    for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
        ListaElegida l;
        l.codigo = FormatoCodigo(ValorNoNulo(rs.Valor(0)).toString(), 4);
        if (criterio.tipo == CriterioAumento::Tipo::Rango &&
            !CodigoEnRango(l.codigo, criterio.desde, criterio.hasta))
            continue;
        l.descripcion = ValorNoNulo(rs.Valor(1)).toString().trimmed();
        l.reservada =
            !ValorNoNulo(rs.Valor(2)).toString().contains(QLatin1Char('V'), Qt::CaseInsensitive);
        r.push_back(std::move(l));
    }
    rs.Cerrar();
    std::sort(r.begin(), r.end(), [](const ListaElegida& a, const ListaElegida& b) {
        return compararCodigos(a.codigo, b.codigo) < 0;
    });
    return r;
}

// Units are trimmed, blanks are skipped, and spellings that differ only by case are kept once, in
// the first spelling met. The list is then sorted ignoring case.
QStringList UnidadesDeBandas(DB_Dll& db) {
    QStringList r;
    Recordset rs;
    abrir(db, QStringLiteral("SELECT DISTINCT UnidadMedida FROM PORTEZONAENCO"), rs);
    for (; rs.Abierto() && !rs.Eof(); rs.MoveNext()) {
        const QString u = ValorNoNulo(rs.Valor(0)).toString().trimmed();
        if (!u.isEmpty() && !r.contains(u, Qt::CaseInsensitive)) r << u;
    }
    rs.Cerrar();
    r.sort(Qt::CaseInsensitive);
    return r;
}

// Only banda and valor of each row are raised; the destination index and every other field are
// copied unchanged.
ListaBandas AumentarBandas(const ListaBandas& bandas, qint16 porcentaje) {
    ListaBandas r = bandas;
    for (FilaBanda& f : r.filas) {
        f.banda = AumentarImporte(f.banda, porcentaje);
        f.valor = AumentarImporte(f.valor, porcentaje);
    }
    return r;
}

// The checks run in this order: empty, not a number, not whole, zero, outside qint16, then -100 or
// below. So -40000 gets the range message, not the discount one, and -100 is refused by the last
// check. On success motivo is cleared.
std::optional<qint16> LeerPorcentajeAumento(const QString& t, QString* motivo) {
    const auto rechazar = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return std::nullopt;
    };
    const NumeroTecleado n = LeerNumeroTecleado(t);
    if (n.vacio()) return rechazar(QStringLiteral("Escriba el porcentaje del aumento."));
    if (!n.esNumero())
        return rechazar(QStringLiteral("\"") + t.trimmed() + QStringLiteral("\" ") +
                        RazonRechazo(n) + QLatin1Char('.'));
    if (n.valor != std::trunc(n.valor))
        return rechazar(QStringLiteral("El porcentaje debe ser un número entero (el aumento "
                                       "se aplica como \"Aumentar % Valor\")."));
    if (n.valor == 0) return rechazar(QStringLiteral("Un aumento del 0 % no cambia nada."));
    if (n.valor < std::numeric_limits<qint16>::min() ||
        n.valor > std::numeric_limits<qint16>::max())
        return rechazar(QStringLiteral("El porcentaje está fuera del rango admitido."));
    if (n.valor <= -100)
        return rechazar(QStringLiteral("Un descuento del 100 % o más dejaría los importes en "
                                       "cero o negativos."));
    if (motivo) motivo->clear();
    return static_cast<qint16>(n.valor);
}

// For each list the header is refreshed from the current read, and nota first holds the reason it
// will not be raised. For a list that will be raised, nota is replaced by informational notes,
// which are empty when there are none. A cancel leaves the lists not yet read out of the preview.
VistaPreviaAumento PreverAumento(Contexto& ctx, const std::vector<ListaElegida>& listas,
                                 qint16 porcentaje, const std::optional<QDateTime>& vigencia) {
    VistaPreviaAumento r;
    Progreso progreso(ctx.operador);
    for (size_t i = 0; i < listas.size(); ++i) {
        if (progreso.avanzar(QStringLiteral("Leyendo"), listas[i].codigo, i + 1, listas.size())) {
            r.cancelada = true;
            break;
        }
        const VersionBase v = leerBase(ctx, listas[i].codigo, vigencia);
        PrevisionLista p;
        p.lista = listas[i];
        if (v.existe) {
            p.lista.descripcion = v.descripcion;
            p.lista.reservada = v.reservada;
        }
        p.bandas = static_cast<qint64>(v.bandas.filas.size());
        p.huella = v.huella;
        p.nota = motivoSinAumento(v);
        p.seAumenta = p.nota.isEmpty();
        if (p.seAumenta) {
            const ResumenCambio c =
                ResumirCambio(v.anteriores, AumentarBandas(v.bandas, porcentaje));
            p.promedio = c.promedio;
            p.mayor = c.mayor;
            QStringList notas;
            // The rise would be based on a pending version rather than on the stored list.
            if (v.programada != 0)
                notas << QStringLiteral("sobre la versión programada para el ") +
                             TextoVigencia(v.vigenciaProgramada);
            // A later pending version was prepared without this rise and will replace the raised
            // prices on its date.
            if (v.posterior.isValid())
                notas << QStringLiteral("atención: la versión programada para el ") +
                             TextoVigencia(v.posterior) +
                             QStringLiteral(" no incluye este aumento");
            p.nota = notas.join(QStringLiteral("; "));
        }
        r.listas.push_back(std::move(p));
    }
    return r;
}

// With hechas 1, sinCambios 2 and one failure, this gives "1 lista aumentada, 2 sin cambios, 1 con
// error." followed by the failure's line after a line break.
QString ResultadoAumento::resumen() const {
    const QString hecho = programada ? QStringLiteral("programada") : QStringLiteral("aumentada");
    QString t = QString::number(hechas) + (hechas == 1 ? QStringLiteral(" lista ") + hecho
                                                       : QStringLiteral(" listas ") + hecho + 's');
    if (sinCambios > 0)
        t += QStringLiteral(", ") + QString::number(sinCambios) + QStringLiteral(" sin cambios");
    if (!fallas.isEmpty())
        t += QStringLiteral(", ") + QString::number(fallas.size()) +
             (fallas.size() == 1 ? QStringLiteral(" con error") : QStringLiteral(" con errores"));
    if (cancelada)
        t += QStringLiteral(". Se canceló: ") + QString::number(sinHacer) +
             (sinHacer == 1 ? QStringLiteral(" lista quedó sin aumentar (las aumentadas quedan "
                                             "así)")
                            : QStringLiteral(" listas quedaron sin aumentar (las aumentadas "
                                             "quedan así)"));
    t += QLatin1Char('.');
    if (!cambiadas.isEmpty())
        t += QStringLiteral("\r\nCambiaron después de la vista previa y se aumentaron como "
                            "estaban: ") +
             cambiadas.join(QStringLiteral(", ")) + QLatin1Char('.');
    if (!fallas.isEmpty()) t += QStringLiteral("\r\n") + fallas.join(QStringLiteral("\r\n"));
    return t;
}

// Only the lists marked seAumenta are worked, each in its own transaction. The lists the preview
// left out are added to sinCambios at the end, even after a cancel.
ResultadoAumento AplicarAumento(Contexto& ctx, Replicacion* replicacion,
                                const std::vector<PrevisionLista>& listas, qint16 porcentaje,
                                const std::optional<QDateTime>& vigencia) {
    ResultadoAumento r;
    r.programada = vigencia.has_value();
    DB_Dll& db = ctx.Principal();
    Conexion& cn = db.gCnn();
    std::vector<const PrevisionLista*> elegidas;
    for (const PrevisionLista& p : listas)
        if (p.seAumenta) elegidas.push_back(&p);
    Progreso progreso(ctx.operador);
    for (size_t i = 0; i < elegidas.size(); ++i) {
        const PrevisionLista& p = *elegidas[i];
        const QString codigo = p.lista.codigo;
        if (progreso.avanzar(vigencia ? QStringLiteral("Programando")
                                      : QStringLiteral("Aumentando"),
                             codigo, i + 1, elegidas.size())) {
            r.cancelada = true;
            // Counts the current list and every list after it: with 10 chosen and a cancel on the
            // 4th (i = 3), sinHacer is 7.
            r.sinHacer = static_cast<int>(elegidas.size() - i);
            break;
        }
        const QString falla = QStringLiteral("Lista ") + codigo.trimmed() + QStringLiteral(": ");
        QString enviado;
        try {
            cn.IniciarTransaccion();
            // The stored list is locked only when it is to be rewritten; a scheduled rise only
            // adds a pending row.
            if (!vigencia) BloquearLista(cn, codigo);
            const VersionBase v = leerBase(ctx, codigo, vigencia);
            // The list is read again inside the transaction, so the rise applies to what is there
            // now. A list emptied since the preview counts as unchanged; any other reason is a
            // failure.
            if (const QString motivo = motivoSinAumento(v); !motivo.isEmpty()) {
                revertir(cn);
                if (v.existe && !v.reservada && !v.mezclada)
                    ++r.sinCambios; // emptied meanwhile: nothing to raise
                else
                    r.fallas << falla + motivo + QLatin1Char('.');
                continue;
            }
            const ListaBandas nuevas = AumentarBandas(v.bandas, porcentaje);
            const RegistroHistorial registro = RegistroDeSesion(
                ctx, codigo, AccionHistorial::Aumento, true, ResumirCambio(v.anteriores, nuevas));
            if (vigencia) {
                cn.Ejecutar(SentenciaProgramarAumento(registro, codigo, *vigencia,
                                                      static_cast<qint64>(nuevas.filas.size()),
                                                      v.programada));
                Recordset rs;
                abrir(db,
                      QStringLiteral("SELECT MAX(Id) FROM ") + kTablaProgramadas +
                          QStringLiteral(" WHERE IdTarea = ") + texto(codigo),
                      rs);
                // The new pending row's id is read back as the largest Id for this list, or 0 when
                // none is found. The raised bands are then written under it in the pending bands
                // table.
                const qint64 id = rs.Eof() ? 0 : rs.Valor(0).toLongLong();
                rs.Cerrar();
                EscribirBandas(db, nuevas, ModoEscritura::Automatico, &enviado, {},
                               DestinoBandas{kTablaBandasProgramadas,
                                             QStringLiteral("IdProgramada"), QString::number(id)});
            } else {
                // The version it replaces goes to the history first, in this transaction.
                RegistrarVersion(db, registro);
                EscribirBandas(db, nuevas, ModoEscritura::Automatico, &enviado);
            }
            cn.ConfirmarTransaccion();
            // A list that changed after the preview is still raised as it is now; it is only named
            // in the result.
            if (v.huella != p.huella) r.cambiadas << codigo.trimmed();
        } catch (const ExcepcionVq& ex) {
            // Any ExcepcionVq rolls back the whole list. Its description is reduced to one line
            // for the result, and the next list goes on.
            revertir(cn);
            r.fallas << falla + QStringLiteral("no se aumentó: ") +
                            ex.error.descripcion.simplified();
            continue;
        }
        ++r.hechas;
        r.codigos << codigo;
        // Only a rise applied now is replicated, after the commit; a scheduled one is not
        // replicated here.
        if (!vigencia && replicacion)
            replicacion->ReplicarTabla(QStringLiteral("V_TA_TAREAS"), 1, texto(codigo));
    }
    for (const PrevisionLista& p : listas)
        if (!p.seAumenta) ++r.sinCambios;
    return r;
}

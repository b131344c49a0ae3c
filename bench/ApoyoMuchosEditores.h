#pragma once
// Many clerks on one database at once: N child processes of the calling program, each a real
// editor window (offscreen) driven through a scripted operator, open, edit, save, duplicate and
// delete a mix of shared lists (every clerk may touch them) and private ones (one clerk each) for
// a given time, answering the "changed by another user" question at random. Each version a clerk
// saves carries a tag: the description is "SOAK <tag>" and every band's amount is the tag, so a
// list read back tells which save wrote it and whether it is whole.
//
// The parent then checks the database: every list and every version kept in the history is whole
// (header and all bands from one save), every committed save is found once in the list's chain of
// versions (the history's versions in order, then the list as it is now), a save replaced a
// version other than the one its clerk had loaded only after the clerk answered "Sí" (overwrite),
// no clerk saw an error, a deadlock or a wait as long as the busy timeout, and the history holds
// one version per committed change.
//
// Used by tests/estres/test_muchos_editores.cpp and bench/bench_muchos_editores.cpp: their main()
// hands "--editor ..." arguments to trabajarComoEditor().
#include "BaseDePrueba.h"
#include "OperadorGuionado.h"
#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace editores {

// Lists every clerk touches, and one private list per clerk.
inline QStringList codigosCompartidos() {
    return {QStringLiteral("  51"), QStringLiteral("  52"), QStringLiteral("  53")};
}
inline QString codigoPrivado(int editor) {
    return QString::number(60 + editor).rightJustified(4, u' ');
}
// Tag of the versions made by the set-up.
constexpr qint64 kEtiquetaInicial = 0;
// A version's tag from its description ("SOAK <tag>"); -1 when it is not one.
inline qint64 etiquetaDe(const QString& descripcion) {
    const QString d = descripcion.trimmed();
    if (!d.startsWith(QLatin1String("SOAK "))) return -1;
    bool ok = false;
    const qint64 t = d.mid(5).toLongLong(&ok);
    return ok ? t : -1;
}
// A list's state in the chain of versions: a tag, or none (no list under the code).
constexpr qint64 kAusente = -2;

// ---------------------------------------------------------------------------------------------
// The child: one clerk.

// The operator of one clerk: confirms what the commands ask, answers the question about another
// user's change at random, and watches how long the database keeps it waiting.
class OperadorEditor : public OperadorGuionado {
public:
    explicit OperadorEditor(unsigned semilla, int limiteEsperaMs)
        : azar(semilla), limiteEsperaMs_(limiteEsperaMs) {}

    std::mt19937 azar;
    // Answers given to the question about another user's change during the current command.
    QString conflictos;
    QStringList inesperados;
    qint64 esperaMasLarga = 0;

    static bool esConflicto(const QString& texto) {
        return texto.contains(QLatin1String("por otro usuario")) ||
               texto.contains(QStringLiteral("Otro usuario grabó"));
    }
    int Mensaje(const QString& texto, int botones, const QString& titulo) override {
        if (esConflicto(texto)) {
            static const int respuestas[] = {Respuesta::Si, Respuesta::No, Respuesta::Cancelar};
            const int r = respuestas[std::uniform_int_distribution<int>(0, 2)(azar)];
            conflictos += r == Respuesta::Si   ? QLatin1Char('S')
                          : r == Respuesta::No ? QLatin1Char('N')
                                               : QLatin1Char('C');
            return r;
        }
        if (texto.startsWith(QLatin1String("Esta seguro de Borrar")) ||
            texto.startsWith(QLatin1String("Este proceso Genera un duplicado")))
            return Respuesta::Si;
        if (texto.startsWith(QLatin1String("Se ha duplicado"))) return Respuesta::Aceptar;
        inesperados << titulo + QStringLiteral(": ") + texto.simplified();
        return OperadorGuionado::Mensaje(texto, botones, titulo);
    }
    void AbrirProgreso(const QString& titulo, int modo) override {
        espera_.start();
        OperadorGuionado::AbrirProgreso(titulo, modo);
    }
    bool AvanzarProgreso(const QString&) override {
        const qint64 ms = espera_.isValid() ? espera_.elapsed() : 0;
        esperaMasLarga = std::max(esperaMasLarga, ms);
        // A wait as long as the busy timeout is a fault of its own: give up and say so.
        return ms >= limiteEsperaMs_;
    }
    void CerrarProgreso() override {
        if (espera_.isValid()) esperaMasLarga = std::max(esperaMasLarga, espera_.elapsed());
        espera_.invalidate();
        OperadorGuionado::CerrarProgreso();
    }

private:
    QElapsedTimer espera_;
    int limiteEsperaMs_;
};

// One line per command of a clerk, on its standard output:
// "CMD <G|D|B> <code> <tag written> <tag loaded> <done 0/1> <answers>"
// (G save, D duplicate onto <code>, B delete; tags as numbers, kAusente for none; answers the
// letters S, N, C given to the question about another user's change, "-" when none), then
// "ERR <text>" for anything unexpected and "FIN <longest wait in ms> <time worked in ms>".
struct Comando {
    QChar tipo;
    QString codigo;
    qint64 escrita = kAusente;
    qint64 cargada = kAusente;
    bool hecho = false;
    QString respuestas;
    int editor = 0;
};

inline void imprimir(const QString& linea) {
    std::fputs(linea.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Arguments after "--editor": index, seconds, seed, server, database, user, application folder,
// busy timeout in ms.
inline int trabajarComoEditor(const QStringList& args) {
    if (args.size() < 8) return 2;
    const int indice = args.at(0).toInt();
    const int segundos = args.at(1).toInt();
    OperadorEditor operador(args.at(2).toUInt(), args.at(7).toInt());
    EntornoFijo entorno;
    entorno.ahora = QDateTime::currentDateTime();
    entorno.carpetaAplicacion = args.at(6);
    entorno.carpetaAlternativa = args.at(6);
    Contexto ctx(operador, entorno);
    DB_Dll& d = ctx.Principal();
    d.AsignarServidor(args.at(3));
    d.gDBName = args.at(4);
    d.gUsuario = args.at(5);
    d.OpenServerADODB(false, 3, QString(), true, true);
    if (!d.gOpenFlag) {
        imprimir(QStringLiteral("ERR no se abrió la base: ") + operador.todo().simplified());
        return 3;
    }
    ctx.sesion.gUsuarioLogeado = d.gUsuario;
    FrmTarifas v(ctx);
    v.resize(1024, 700);
    v.show();
    v.Iniciar();

    const QStringList compartidos = codigosCompartidos();
    const QString propio = codigoPrivado(indice);
    std::mt19937& azar = operador.azar;
    auto al = [&azar](int n) { return std::uniform_int_distribution<int>(0, n - 1)(azar); };
    qint64 siguiente = 0;
    auto nuevaEtiqueta = [&] { return (indice + 1) * 1000000LL + ++siguiente; };

    auto abrir = [&](const QString& codigo) -> qint64 {
        v.BotonClick(QStringLiteral("CANCELAR"));
        v.txtFields[0]->setText(codigo.trimmed());
        v.CampoValida(v.txtFields[0]);
        if (v.EsNueva) return kAusente;
        return etiquetaDe(v.txtFields[1]->text());
    };
    // The window's list becomes version `etiqueta`: its description and every amount.
    auto marcar = [&](qint64 etiqueta) {
        GrillaTarifas& g = *v.MSFlexGrid1;
        if (g.Rows() < 5) {
            // A new list: four quantity thresholds.
            g.SetRows(5);
            for (int f = 1; f < 5; ++f) {
                g.SetTextMatrix(f, 0, QString::number(f * 5));
                g.SetTextMatrix(f, 1, f % 2 ? QStringLiteral("V") : QStringLiteral("A"));
            }
        }
        v.txtFields[1]->setText(QStringLiteral("SOAK %1").arg(etiqueta));
        const QString texto = QString::number(etiqueta);
        for (int f = 1; f < g.Rows(); ++f)
            for (int c = 2; c < g.Cols(); ++c)
                g.SetTextMatrix(f, c, texto);
    };
    auto informar = [&](const Comando& c) {
        imprimir(QStringLiteral("CMD %1 %2 %3 %4 %5 %6")
                     .arg(c.tipo)
                     .arg(QString(c.codigo).replace(u' ', u'_'))
                     .arg(c.escrita)
                     .arg(c.cargada)
                     .arg(c.hecho ? 1 : 0)
                     .arg(c.respuestas.isEmpty() ? QStringLiteral("-") : c.respuestas));
    };

    QElapsedTimer reloj;
    reloj.start();
    int hechos = 0;
    // At least eight commands, however slow the machine.
    while (reloj.elapsed() < segundos * 1000LL || hechos < 8) {
        const int vistos = static_cast<int>(operador.inesperados.size());
        // Mostly shared lists: that is where clerks meet.
        const QString codigo = al(4) == 0 ? propio : compartidos.at(al(compartidos.size()));
        Comando c;
        c.codigo = codigo;
        c.cargada = abrir(codigo);
        // A clerk takes a moment between reading a list and saving it.
        QTest::qWait(al(40));
        operador.conflictos.clear();
        // Every fifth command a delete, so that even a short run has some.
        const int que = hechos++ % 5 == 2 ? 9 : al(10);
        if (que < 6 || v.EsNueva) {
            c.tipo = u'G';
            c.escrita = nuevaEtiqueta();
            marcar(c.escrita);
            v.BotonClick(QStringLiteral("GRABAR"));
            c.hecho = !v.CampoInvalido && operador.inesperados.size() == vistos;
        } else if (que < 8) {
            // Onto another shared list or the clerk's own one.
            QString destino = al(3) == 0 ? propio : compartidos.at(al(compartidos.size()));
            if (destino == codigo) destino = codigo == propio ? compartidos.first() : propio;
            c.tipo = u'D';
            c.codigo = destino;
            c.cargada = kAusente;
            c.escrita = nuevaEtiqueta();
            marcar(c.escrita);
            operador.entradas.push_back(destino.trimmed());
            v.Duplicar();
            c.hecho = !v.CampoInvalido && operador.inesperados.size() == vistos;
        } else {
            c.tipo = u'B';
            v.BotonClick(QStringLiteral("BORRAR"));
            c.hecho = !v.CampoInvalido && !v.EsExistente && operador.inesperados.size() == vistos;
        }
        c.respuestas = operador.conflictos;
        informar(c);
        for (qsizetype i = vistos; i < operador.inesperados.size(); ++i)
            imprimir(QStringLiteral("ERR ") + codigo.trimmed() + QStringLiteral(": ") +
                     operador.inesperados.at(i));
        operador.mostrados.clear();
    }
    imprimir(QStringLiteral("FIN %1 %2").arg(operador.esperaMasLarga).arg(reloj.elapsed()));
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The parent.

// The lists of the run, copied from the demonstration's list 1: description "SOAK 0", amounts 0.
inline QString prepararListas(BaseDePrueba& base, int editores) {
    QStringList codigos = codigosCompartidos();
    for (int i = 0; i < editores; ++i)
        codigos << codigoPrivado(i);
    QSqlQuery q(base.directa());
    for (const QString& c : codigos) {
        const QStringList sentencias{
            QStringLiteral(
                "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, "
                "ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, "
                "PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) SELECT '%1', 'SOAK 0', TasaIVA, "
                "HabilitarPara, ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, "
                "PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA FROM V_TA_TAREAS "
                "WHERE IdTarea = '   1'")
                .arg(c),
            QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                           "IdUnegDestino, Cantidad, Banda, Valor) SELECT '%1', UnidadMedida, "
                           "IdUnegOrigen, IdUnegDestino, Cantidad, 0, 0 FROM PORTEZONAENCO "
                           "WHERE IdTarea = '   1'")
                .arg(c)};
        for (const QString& s : sentencias)
            if (!q.exec(s)) return q.lastError().text();
    }
    return QString();
}

struct Resultado {
    QStringList fallas;
    int editores = 0;
    double segundos = 0; // the longest time a clerk worked
    int grabaciones = 0; // committed saves and duplicates
    int borrados = 0;
    int conflictos = 0; // questions about another user's change
    int sobrescrituras = 0;
    qint64 esperaMasLarga = 0;
    double porSegundo() const { return segundos > 0 ? grabaciones / segundos : 0; }
    QString resumen() const {
        return QStringLiteral("%1 editores, %2 s: %3 grabaciones (%4/s), %5 borrados, %6 "
                              "preguntas por cambios ajenos (%7 sobrescrituras), espera más "
                              "larga %8 ms")
            .arg(editores)
            .arg(segundos, 0, 'f', 1)
            .arg(grabaciones)
            .arg(porSegundo(), 0, 'f', 2)
            .arg(borrados)
            .arg(conflictos)
            .arg(sobrescrituras)
            .arg(esperaMasLarga);
    }
};

// A version as stored: its tag, or -1 when the header and the bands disagree (a mixed list).
struct Version {
    qint64 etiqueta = kAusente;
    QString problema;
};

inline Version leerVersion(const QString& descripcion, const QList<double>& montos,
                           int bandasEsperadas) {
    Version r;
    r.etiqueta = etiquetaDe(descripcion);
    if (r.etiqueta < 0) {
        r.problema = QStringLiteral("descripción \"%1\"").arg(descripcion);
        return r;
    }
    if (montos.size() != bandasEsperadas)
        r.problema =
            QStringLiteral("%1 bandas en lugar de %2").arg(montos.size()).arg(bandasEsperadas);
    for (double m : montos)
        if (std::fabs(m - double(r.etiqueta)) > 1e-6) {
            r.problema = QStringLiteral("una banda de %1 en la versión %2").arg(m).arg(r.etiqueta);
            break;
        }
    return r;
}

// The chain of versions of list `codigo`: the versions the history keeps, oldest first, then the
// list as it is now; problems go to `fallas`.
inline std::vector<Version> cadenaDe(BaseDePrueba& base, const QString& codigo, int bandas,
                                     QStringList& fallas) {
    std::vector<Version> r;
    QSqlDatabase db = base.directa();
    QSqlQuery h(db), b(db);
    h.prepare(QStringLiteral("SELECT Id, Existia, Descripcion FROM TA_HISTORIAL_LISTAS WHERE "
                             "IdTarea = ? ORDER BY Id"));
    h.addBindValue(codigo);
    if (!h.exec()) {
        fallas << h.lastError().text();
        return r;
    }
    while (h.next()) {
        if (h.value(1).toInt() == 0) {
            r.push_back({kAusente, QString()});
            continue;
        }
        b.prepare(QStringLiteral("SELECT Banda + Valor FROM TA_HISTORIAL_BANDAS WHERE "
                                 "IdVersion = ?"));
        b.addBindValue(h.value(0).toLongLong());
        QList<double> montos;
        if (b.exec())
            while (b.next())
                montos << b.value(0).toDouble();
        r.push_back(leerVersion(h.value(2).toString(), montos, bandas));
    }
    QSqlQuery c(db);
    c.prepare(QStringLiteral("SELECT Descripcion FROM V_TA_TAREAS WHERE IdTarea = ?"));
    c.addBindValue(codigo);
    b.prepare(QStringLiteral("SELECT Banda + Valor FROM PORTEZONAENCO WHERE IdTarea = ?"));
    b.addBindValue(codigo);
    if (!c.exec() || !b.exec()) {
        fallas << c.lastError().text() + b.lastError().text();
        return r;
    }
    QList<double> montos;
    while (b.next())
        montos << b.value(0).toDouble();
    if (c.next())
        r.push_back(leerVersion(c.value(0).toString(), montos, bandas));
    else if (!montos.isEmpty())
        r.push_back({-1, QStringLiteral("%1 bandas sin cabecera").arg(montos.size())});
    else
        r.push_back({kAusente, QString()});
    for (const Version& v : r)
        if (!v.problema.isEmpty())
            fallas << QStringLiteral("lista %1: %2").arg(codigo.trimmed(), v.problema);
    return r;
}

inline QString nombreEstado(qint64 e) {
    return e == kAusente ? QStringLiteral("ninguna") : QString::number(e);
}

// Checks the database against what the clerks did.
inline void verificar(BaseDePrueba& base, const std::vector<Comando>& comandos, int editores,
                      QStringList& fallas) {
    QStringList codigos = codigosCompartidos();
    for (int i = 0; i < editores; ++i)
        codigos << codigoPrivado(i);
    int bandas = 0;
    {
        QSqlQuery q(base.directa());
        if (q.exec(QStringLiteral("SELECT COUNT(*) FROM PORTEZONAENCO WHERE IdTarea = '   1'")) &&
            q.next())
            bandas = q.value(0).toInt();
    }
    QHash<qint64, const Comando*> porEtiqueta;
    for (const Comando& c : comandos)
        if (c.hecho && c.tipo != u'B') porEtiqueta.insert(c.escrita, &c);
    for (const QString& codigo : codigos) {
        const std::vector<Version> cadena = cadenaDe(base, codigo, bandas, fallas);
        if (cadena.empty()) continue;
        const QString l = codigo.trimmed();
        if (cadena.front().etiqueta != kEtiquetaInicial)
            fallas << QStringLiteral("lista %1: la primera versión es %2")
                          .arg(l, nombreEstado(cadena.front().etiqueta));
        // Every committed save or duplicate onto this list: once in the chain, after the version
        // its clerk had loaded unless the clerk chose to overwrite.
        int cambios = 0, borrados = 0;
        QHash<qint64, int> vistas;
        for (const Comando& c : comandos) {
            if (c.codigo != codigo || !c.hecho) continue;
            if (c.tipo == u'B')
                ++borrados;
            else
                ++cambios;
        }
        int borradosEnCadena = 0;
        for (size_t k = 1; k < cadena.size(); ++k) {
            const qint64 e = cadena[k].etiqueta;
            if (e == kAusente) {
                if (cadena[k - 1].etiqueta == kAusente)
                    fallas << QStringLiteral("lista %1: se borró una lista que no estaba").arg(l);
                ++borradosEnCadena;
                continue;
            }
            if (e < 0) continue; // already reported
            const Comando* c = porEtiqueta.value(e);
            if (!c || c->codigo != codigo) {
                fallas << QStringLiteral("lista %1: la versión %2 no es de una grabación "
                                         "confirmada")
                              .arg(l)
                              .arg(e);
                continue;
            }
            if (++vistas[e] > 1)
                fallas << QStringLiteral("lista %1: la versión %2 aparece dos veces").arg(l).arg(e);
            const qint64 anterior = cadena[k - 1].etiqueta;
            if (c->tipo == u'G' && !c->respuestas.contains(u'S') && anterior != c->cargada)
                fallas << QStringLiteral("lista %1: el editor %2 grabó la versión %3 sobre la %4 "
                                         "sin preguntar (había leído la %5)")
                              .arg(l)
                              .arg(c->editor)
                              .arg(e)
                              .arg(nombreEstado(anterior), nombreEstado(c->cargada));
        }
        for (const Comando& c : comandos)
            if (c.codigo == codigo && c.hecho && c.tipo != u'B' && !vistas.contains(c.escrita))
                fallas << QStringLiteral("lista %1: se perdió la versión %2 del editor %3")
                              .arg(l)
                              .arg(c.escrita)
                              .arg(c.editor);
        // One history record per committed change (a delete of a list already gone changes
        // nothing and records nothing).
        if (borradosEnCadena > borrados)
            fallas << QStringLiteral("lista %1: %2 borrados en el historial, %3 hechos")
                          .arg(l)
                          .arg(borradosEnCadena)
                          .arg(borrados);
        const int registros = static_cast<int>(cadena.size()) - 1;
        if (registros != cambios + borradosEnCadena)
            fallas << QStringLiteral("lista %1: %2 versiones en el historial para %3 cambios")
                          .arg(l)
                          .arg(registros)
                          .arg(cambios + borradosEnCadena);
        // A private list is never changed by another clerk: its clerk is never asked.
        if (!codigosCompartidos().contains(codigo))
            for (const Comando& c : comandos)
                if (c.codigo == codigo && !c.respuestas.isEmpty())
                    fallas << QStringLiteral("lista %1: se preguntó por un cambio ajeno en una "
                                             "lista privada")
                                  .arg(l);
    }
}

inline QString salidaDe(BaseDePrueba& base, int editor, const char* extension) {
    return QDir(base.carpeta())
        .filePath(QStringLiteral("editor_%1.%2").arg(editor).arg(QLatin1String(extension)));
}
inline QString leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs `editores` clerks for `segundos` on the database of `base` and checks the outcome.
// `limiteEsperaMs` is the busy timeout: a wait that long is reported as a fault.
inline Resultado correr(BaseDePrueba& base, int editores, int segundos, unsigned semilla,
                        int limiteEsperaMs = 30000) {
    Resultado r;
    r.editores = editores;
    std::vector<std::unique_ptr<QProcess>> hijos;
    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < editores; ++i) {
        auto p = std::make_unique<QProcess>();
        // Into files: a pipe nobody reads while another clerk is awaited would stop the clerk.
        p->setStandardOutputFile(salidaDe(base, i, "out"));
        p->setStandardErrorFile(salidaDe(base, i, "err"));
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--editor"), QString::number(i), QString::number(segundos),
                  QString::number(semilla + 7919u * unsigned(i)), base.servidor(),
                  base.baseDeDatos(), base.usuario(), base.carpeta(),
                  QString::number(limiteEsperaMs)});
        hijos.push_back(std::move(p));
    }
    std::vector<Comando> comandos;
    // A clerk stuck past its time and the busy timeout is a deadlock.
    const int limite = segundos * 1000 + limiteEsperaMs + 60000;
    for (int i = 0; i < editores; ++i) {
        QProcess& p = *hijos[static_cast<size_t>(i)];
        if (!p.waitForFinished(std::max(1000, limite - static_cast<int>(reloj.elapsed())))) {
            r.fallas << QStringLiteral("el editor %1 no terminó").arg(i);
            p.kill();
            p.waitForFinished(10000);
        }
        const QString salida = leer(salidaDe(base, i, "out"));
        const QString errores = leer(salidaDe(base, i, "err"));
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            r.fallas << QStringLiteral("el editor %1 terminó con %2: %3")
                            .arg(i)
                            .arg(p.exitCode())
                            .arg(errores.right(500));
        bool fin = false;
        for (const QString& linea : salida.split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList c = linea.split(u' ');
            if (c.first() == QLatin1String("CMD") && c.size() == 7) {
                Comando k;
                k.tipo = c.at(1).at(0);
                k.codigo = QString(c.at(2)).replace(u'_', u' ');
                k.escrita = c.at(3).toLongLong();
                k.cargada = c.at(4).toLongLong();
                k.hecho = c.at(5) == QLatin1String("1");
                k.respuestas = c.at(6) == QLatin1String("-") ? QString() : c.at(6);
                k.editor = i;
                comandos.push_back(k);
                r.conflictos += static_cast<int>(k.respuestas.size());
                r.sobrescrituras += static_cast<int>(k.respuestas.count(u'S'));
                if (k.hecho) {
                    if (k.tipo == u'B')
                        ++r.borrados;
                    else
                        ++r.grabaciones;
                }
            } else if (c.first() == QLatin1String("ERR")) {
                r.fallas << QStringLiteral("editor %1: %2").arg(i).arg(linea.mid(4));
            } else if (c.first() == QLatin1String("FIN") && c.size() == 3) {
                fin = true;
                r.esperaMasLarga = std::max(r.esperaMasLarga, c.at(1).toLongLong());
                r.segundos = std::max(r.segundos, c.at(2).toDouble() / 1000.0);
            }
        }
        if (!fin) r.fallas << QStringLiteral("el editor %1 no llegó al final").arg(i);
    }
    if (r.esperaMasLarga >= limiteEsperaMs)
        r.fallas << QStringLiteral("una espera de %1 ms").arg(r.esperaMasLarga);
    verificar(base, comandos, editores, r.fallas);
    return r;
}

} // namespace editores

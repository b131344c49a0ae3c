#pragma once
// Shared set-up of the tariff benchmarks: a fresh database (VQ_MOTOR: sqlite or pg, as the tests)
// holding 300 business units and one list of 200 quantity thresholds x 300 destinations (60,000
// bands), plus a second list of the same size so the list is read among other rows.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "startup/Contexto.h"
#include "tariffs/FrmTarifas.h"
#include <QElapsedTimer>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace banco {

constexpr int kUnidades = 300;
constexpr int kUmbrales = 200;
const QString kCodigo = QStringLiteral("   1");

inline QString codigoUnidad(int i) {
    return QString::number(i).rightJustified(4, u' ');
}

inline void ejecutar(QSqlDatabase db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql)) {
        std::fprintf(stderr, "Falló la preparación: %s\n%s\n", qPrintable(q.lastError().text()),
                     qPrintable(sql.left(300)));
        std::exit(1);
    }
}

// Quantity and amounts of band (threshold u, destination d), both from 1.
inline double cantidad(int u) {
    return u * 5.0;
}
inline double importe(int u, int d) {
    return 100.0 + u * 3.25 + d * 0.5;
}
inline bool esAforo(int u) {
    return u % 2 == 1;
}

inline void poblar(BaseDePrueba& base) {
    QSqlDatabase db = base.directa();
    ejecutar(db, QStringLiteral("BEGIN"));
    QStringList unidades;
    for (int d = 1; d <= kUnidades; ++d)
        unidades << QStringLiteral("('%1', 'UNIDAD DE NEGOCIO %2')").arg(codigoUnidad(d)).arg(d);
    ejecutar(db, QStringLiteral("INSERT INTO v_ta_unidadnegocio (Codigo, Descripcion) VALUES ") +
                     unidades.join(QLatin1Char(',')));
    ejecutar(db,
             QStringLiteral(
                 "INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, HabilitarPara, "
                 "ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, PIDEFHPRESENTACION, "
                 "PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) VALUES ('   1', 'LISTA GRANDE', 0, "
                 "'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0), ('   2', 'OTRA LISTA', 0, 'VT', 0, 0, 0, 60, "
                 "0, 0, 0, 0, 0)"));
    for (const QString& lista : {QStringLiteral("   1"), QStringLiteral("   2")}) {
        for (int u = 1; u <= kUmbrales; ++u) {
            QStringList filas;
            for (int d = 1; d <= kUnidades; ++d) {
                const double a = esAforo(u) ? importe(u, d) : 0;
                const double v = esAforo(u) ? 0 : importe(u, d);
                filas << QStringLiteral("('%1','KG','   1','%2',%3,%4,%5)")
                             .arg(lista, codigoUnidad(d))
                             .arg(cantidad(u))
                             .arg(a)
                             .arg(v);
            }
            ejecutar(
                db, QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, "
                                   "IdUnegOrigen, IdUnegDestino, Cantidad, Banda, Valor) VALUES ") +
                        filas.join(QLatin1Char(',')));
        }
    }
    ejecutar(db, QStringLiteral("COMMIT"));
    if (base.esPostgres()) ejecutar(db, QStringLiteral("ANALYZE"));
}

// Opens the main session of `ctx` on the benchmark's database, as the start-up would.
inline bool abrirSesion(Contexto& ctx, BaseDePrueba& base) {
    DB_Dll& d = ctx.Principal();
    d.AsignarServidor(base.servidor());
    d.gDBName = base.baseDeDatos();
    d.gUsuario = base.usuario();
    d.OpenServerADODB(false, 3, QString(), true, true);
    ctx.sesion.gUsuarioLogeado = d.gUsuario;
    return d.gOpenFlag;
}

// Runs of each measure: VQ_BANCO_VECES, else `porDefecto`. Benchmarks draw offscreen unless a
// platform is named.
inline int vecesPedidas(int porDefecto) {
    const int pedidas = qEnvironmentVariableIntValue("VQ_BANCO_VECES");
    return pedidas > 0 ? pedidas : porDefecto;
}
inline void dibujarFueraDePantalla() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The raw baseline: `sql` read to the end through the plain driver, `columnas` values a row;
// returns the rows read.
inline long leerCrudo(QSqlDatabase db, const QString& sql, int columnas) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.exec(sql);
    long filas = 0;
    while (q.next()) {
        for (int i = 0; i < columnas; ++i)
            (void)q.value(i);
        ++filas;
    }
    return filas;
}

// A fixed environment whose folders are the benchmark database's and whose clock runs.
inline void prepararEntorno(EntornoFijo& entorno, BaseDePrueba& base) {
    entorno.ahora = QDateTime::currentDateTime();
    entorno.carpetaAplicacion = base.carpeta();
    entorno.carpetaAlternativa = base.carpeta();
}

// Best of `veces` runs of `f`, in seconds.
inline double medir(int veces, const std::function<void()>& f,
                    const std::function<void()>& antes = {}) {
    double mejor = 1e100;
    for (int i = 0; i < veces; ++i) {
        if (antes) antes();
        QElapsedTimer t;
        t.start();
        f();
        mejor = std::min(mejor, t.nsecsElapsed() / 1e9);
    }
    return mejor;
}

inline void informar(const char* que, double segundos) {
    std::printf("  %-58s %9.3f s\n", que, segundos);
}

// The editor window on a fresh benchmark database, as both programs use it.
struct Escenario {
    BaseDePrueba base{false};
    // The real operator: its progress display steps and lets the window repaint.
    OperadorQt operador;
    EntornoFijo entorno;
    std::unique_ptr<Contexto> ctx;
    std::unique_ptr<FrmTarifas> ventana;

    // Fills the database and opens the window on it; false when the session cannot be opened.
    bool preparar() {
        poblar(base);
        prepararEntorno(entorno, base);
        ctx = std::make_unique<Contexto>(operador, entorno);
        if (!abrirSesion(*ctx, base)) return false;
        ventana = std::make_unique<FrmTarifas>(*ctx);
        operador.AsignarVentana(ventana.get());
        ventana->resize(1280, 800);
        ventana->show();
        ventana->Iniciar();
        return true;
    }

    // Prepares the scenario of the benchmark `que`; when it cannot run, the status to exit with:
    // 0 without a database (saying why), 1 when the window cannot be opened.
    std::optional<int> salidaSinPreparar(const char* que) {
        if (!base.disponible()) {
            std::printf("%s: %s\n", que, qPrintable(base.motivo()));
            return 0;
        }
        if (!preparar()) return 1;
        return std::nullopt;
    }

    // Types list `codigo` into the code box and confirms it, as the clerk opens a list.
    void abrirLista(const QString& codigo) {
        ventana->txtFields[0]->setText(codigo);
        ventana->CampoValida(ventana->txtFields[0]);
    }
};

} // namespace banco

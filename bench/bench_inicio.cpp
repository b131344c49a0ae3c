// Start-up to the editor window on the demonstration database, whole and step by step: the main
// and statistics sessions, the configuration keys, the rights and access row, the window dressing
// and the services table with the proposed new list. Engine from VQ_MOTOR (sqlite or pg).
#include "ApoyoBanco.h"
#include "startup/ClavesConfiguracion.h"
#include "startup/InicioAplicacion.h"
#include "startup/Permisos.h"
#include "startup/VestirVentana.h"
#include <QApplication>

namespace {

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The family command line the launcher gives, for the benchmark's database.
QString LineaComando(BaseDePrueba& base) {
    return QStringLiteral("@server=%1; @dbname=%2; @usuario=%3; @Password=; "
                          "@UsuarioLogeado = %3; @Caja=1;")
        .arg(base.servidor(), base.baseDeDatos(), base.usuario());
}

struct Pasos {
    std::vector<double> total, sesiones, estadisticas, claves, permisos, vestido, servicios;
};

} // namespace

int main(int argc, char** argv) {
    banco::dibujarFueraDePantalla();
    QApplication app(argc, argv);
    const int veces = banco::vecesPedidas(9);
    BaseDePrueba base(true);
    if (!base.disponible()) {
        std::printf("inicio: %s\n", qPrintable(base.motivo()));
        return 0;
    }
    OperadorQt operador;
    EntornoFijo entorno;
    banco::prepararEntorno(entorno, base);
    const QString linea = LineaComando(base);
    Pasos p;
    for (int i = 0; i < veces; ++i) {
        // The whole start-up, as main() runs it: window built, started and shown.
        p.total.push_back(banco::medir(1, [&] {
            Contexto ctx(operador, entorno);
            FrmTarifas ventana(ctx);
            if (!ventana.Cargar(linea)) std::exit(1);
            ventana.show();
            QCoreApplication::processEvents();
        }));
        // The same steps one by one, each on the state the previous ones left.
        Contexto ctx(operador, entorno);
        p.sesiones.push_back(banco::medir(1, [&] {
            if (!banco::abrirSesion(ctx, base)) std::exit(1);
        }));
        p.estadisticas.push_back(banco::medir(1, [&] { ConectarEstadisticas(ctx); }));
        p.claves.push_back(banco::medir(1, [&] { CargarConfiguracion(ctx); }));
        p.permisos.push_back(banco::medir(1, [&] { CargarPermisos(ctx, QString()); }));
        FrmTarifas ventana(ctx);
        p.vestido.push_back(banco::medir(1, [&] {
            AplicarSkin(ctx, &ventana);
            ArmarBarraEstado(ctx, ventana.sbStatusBar, QString());
            AplicarIcono(ctx, &ventana);
        }));
        p.servicios.push_back(banco::medir(1, [&] {
            ventana.NombreTabla = QStringLiteral("V_TA_TAREAS");
            ventana.AbrirTabla();
            ventana.Inicializa();
        }));
    }
    std::printf("Inicio hasta la ventana del editor, base de demostración (%s), mediana de %d\n",
                qPrintable(base.motor()), veces);
    banco::informar("sesión principal abierta", mediana(p.sesiones));
    banco::informar("sesión de estadísticas y tiempo de espera", mediana(p.estadisticas));
    banco::informar("claves de configuración", mediana(p.claves));
    banco::informar("permisos y registro de acceso", mediana(p.permisos));
    banco::informar("vestido de la ventana (skin, barra de estado, icono)", mediana(p.vestido));
    banco::informar("tabla de servicios y lista nueva propuesta", mediana(p.servicios));
    banco::informar("inicio completo (ventana construida, cargada y mostrada)", mediana(p.total));
    std::printf("  objetivo: inicio completo <= 0,150 s\n");
    return 0;
}

#include "data/DB_Dll.h"
#include "platform/EntornoSistema.h"
#include "platform/OperadorQt.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Carga de Tarifas"));

    EntornoSistema entorno;
    OperadorQt operador;
    Contexto ctx(operador, entorno);

    // The family command line: the process's arguments joined into one text.
    QStringList argumentos = QCoreApplication::arguments();
    argumentos.removeFirst();
    if (!InicioAplicacion(ctx, argumentos.join(QLatin1Char(' ')), QString(), 3)) return 0;

    QMainWindow ventana;
    ventana.setWindowTitle(QStringLiteral("Carga de Tarifas"));
    operador.AsignarVentana(&ventana);
    DB_Dll& db = ctx.Principal();
    for (const QString& texto :
         {QStringLiteral("Srv: ") + db.gServidor, QStringLiteral("Db: ") + db.gDBName,
          QStringLiteral("Uid: ") + db.gUsuario, QStringLiteral("Caja: ") + ctx.sesion.gCaja})
        ventana.statusBar()->addPermanentWidget(new QLabel(texto));
    ventana.resize(1024, 700);
    ventana.show();
    return app.exec();
}

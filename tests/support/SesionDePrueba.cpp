/*
 * Opens the family's main session on a BaseDePrueba database through a scripted operator and fixed
 * environment, and reads the error log written into the test folder.
 */
#include "SesionDePrueba.h"
#include <QDir>
#include <QFile>

// operador and entorno are declared before ctx, so both are built before ctx receives them.
SesionDePrueba::SesionDePrueba(BaseDePrueba& b) : base(b), ctx(operador, entorno) {
    entorno.ahora = QDateTime(QDate(2026, 9, 12), QTime(14, 5, 9));
    entorno.carpetaAplicacion = base.carpeta();
    entorno.carpetaAlternativa = base.carpeta();
}

bool SesionDePrueba::abrir() {
    DB_Dll& d = ctx.Principal();
    d.AsignarServidor(base.servidor());
    d.gDBName = base.baseDeDatos();
    d.gUsuario = base.usuario();
    d.gUserPassWord.clear();
    d.OpenServerADODB(false, 3, QString(), true, true);
    ctx.sesion.gUsuarioLogeado = d.gUsuario;
    return d.gOpenFlag;
}

QString SesionDePrueba::logAplicacion() const {
    QFile f(QDir(entorno.carpetaAplicacion).filePath(QStringLiteral("VQERR.LOG")));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// vqincluidos CARPETA: writes into CARPETA the definition files the program ships, as built into
// it: the lookup definitions consultas.vqd and the report definitions (rp_TARIFASENCO.rpt). The
// build runs it so that the installation puts them in <prefijo>/share/tarifas, where an installed
// program takes them from (platform/ArchivosInstalados.h). Files of the same name are replaced.
#include "lookup/ArchivoConsultas.h"
#include "platform/ErrorVq.h"
#include "report/ReportesPorDefecto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

int main(int argc, char** argv) {
    QCoreApplication aplicacion(argc, argv);
    QTextStream errores(stderr);
    const QStringList argumentos = QCoreApplication::arguments();
    if (argumentos.size() != 2) {
        errores << "Uso: vqincluidos CARPETA\n";
        return 1;
    }
    const QDir carpeta(argumentos.at(1));
    if (!QDir().mkpath(carpeta.path())) {
        errores << "No se puede crear la carpeta " << carpeta.path() << "\n";
        return 1;
    }
    const QString consultas = carpeta.filePath(QStringLiteral("consultas.vqd"));
    try {
        // The definitions are appended to a file that exists: start from none.
        QFile::remove(consultas);
        AgregarRegistros(consultas, ConsultasPorDefecto());
    } catch (const ExcepcionVq& e) {
        errores << e.error.descripcion << "\n";
        return 1;
    }
    for (const QString& nombre : ReportesIncluidos()) {
        QSaveFile archivo(carpeta.filePath(nombre + QStringLiteral(".rpt")));
        if (!archivo.open(QIODevice::WriteOnly) || archivo.write(DefinicionIncluida(nombre)) < 0 ||
            !archivo.commit()) {
            errores << "No se puede escribir " << archivo.fileName() << "\n";
            return 1;
        }
    }
    return 0;
}

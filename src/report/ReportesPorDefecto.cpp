#include "report/ReportesPorDefecto.h"
#include "platform/Archivos.h"
#include "platform/ArchivosInstalados.h"
#include "platform/Texto.h"
#include <QFile>
#include <QFileInfo>

// Outside any namespace: the resource's initialiser is a global function.
static void IniciarRecursos() {
    static const bool hecho = [] {
        Q_INIT_RESOURCE(reportes);
        return true;
    }();
    (void)hecho;
}

QStringList ReportesIncluidos() {
    return {QStringLiteral("rp_TARIFASENCO")};
}

QByteArray DefinicionIncluida(const QString& nombre) {
    IniciarRecursos();
    if (!ReportesIncluidos().contains(nombre, Qt::CaseInsensitive)) return QByteArray();
    // An installed program ships its definitions beside it too; the site may have replaced them.
    const QByteArray instalada = ArchivoInstalado(nombre + QStringLiteral(".rpt"));
    if (!instalada.isEmpty()) return instalada;
    QFile recurso(QStringLiteral(":/reportes/") + nombre + QStringLiteral(".rpt"));
    return recurso.open(QIODevice::ReadOnly) ? recurso.readAll() : QByteArray();
}

void CrearReportesPorDefecto(const QString& carpeta) {
    if (carpeta.trimmed().isEmpty()) return;
    for (const QString& nombre : ReportesIncluidos()) {
        const QString ruta = ConBarra(carpeta) + nombre + QStringLiteral(".rpt");
        // Whatever is there (a file, a folder, a FIFO) is left as it is.
        if (QFileInfo(ruta).exists() || QFileInfo(ruta).isSymLink()) continue;
        EscribirArchivoSeguro(ruta, DefinicionIncluida(nombre));
    }
}

#pragma once
// Helpers of the report tests: a PDF read back as text (poppler's pdftotext and pdfinfo), the
// shipped definition put in a folder, and a small tariff list of known values.
#include "BaseDePrueba.h"
#include "report/ReportesPorDefecto.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace apoyo_reporte {

inline QString Ejecutar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The PDF's text, laid out as on the page ("" when it cannot be read).
inline QString TextoPdf(const QString& ruta) {
    return Ejecutar(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
}

inline int PaginasPdf(const QString& ruta) {
    const QString info = Ejecutar(QStringLiteral("pdfinfo"), {ruta});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The words of a line of pdftotext's layout.
inline QStringList Palabras(const QString& linea) {
    return linea.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

inline bool InstalarDefinicion(const QString& carpeta,
                               const QString& nombre = QStringLiteral("rp_TARIFASENCO")) {
    QFile f(QDir(carpeta).filePath(nombre + QStringLiteral(".rpt")));
    return f.open(QIODevice::WriteOnly) &&
           f.write(DefinicionIncluida(QStringLiteral("rp_TARIFASENCO"))) > 0;
}

// The fixture list "  20": three destinations that sort differently from the order they are
// written in, three thresholds, one "V" row, amounts with thousands.
struct BandaPrueba {
    const char* destino;
    double cantidad;
    double banda;
    double valor;
};
inline const QString CodigoPrueba = QStringLiteral("  20");
inline const QString DescripcionPrueba = QStringLiteral("PRUEBA ÁÉÍÓÚ Ñandú");
inline constexpr BandaPrueba BandasPrueba[] = {
    {"  12", 10, 1234.5, 0}, {"   2", 10, 99, 0},    {"   7", 10, 0.75, 0},
    {"  12", 2.5, 15000, 0}, {"   2", 2.5, 7, 0},    {"   7", 2.5, 0, 0},
    {"  12", 500, 0, 3.25},  {"   2", 500, 0, 1.13}, {"   7", 500, 0, 2000000},
};

inline void CrearListaPrueba(BaseDePrueba& base, const QString& codigo = CodigoPrueba,
                             const QString& descripcion = DescripcionPrueba) {
    QString lit = codigo;
    lit.replace(u'\'', QStringLiteral("''"));
    QString desc = descripcion;
    desc.replace(u'\'', QStringLiteral("''"));
    base.ejecutar(
        QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, TasaIVA, ComisionPorc, "
                       "ComisionImporte, ComisionPorcDest, ComisionImporteDest, HabilitarPara, "
                       "ADomicilio, RetDomicilio, PorUd, HorasEstimadas, SEGUNDOS, "
                       "PIDEFHPRESENTACION, PIDEFHEMISION, PIDENROEXP, PIDEFHENTREGA) VALUES "
                       "('%1', '%2', 10.5, 3, 1500, 2, 0, 'VT', 0, 0, 0, 60, 0, 0, 0, 0, 0)")
            .arg(lit, desc));
    QStringList filas;
    for (const BandaPrueba& b : BandasPrueba)
        filas << QStringLiteral("('%1', 'KG', '   3', '%2', %3, %4, %5)")
                     .arg(lit, QString::fromLatin1(b.destino))
                     .arg(b.cantidad)
                     .arg(b.banda)
                     .arg(b.valor);
    base.ejecutar(QStringLiteral("INSERT INTO PORTEZONAENCO (IdTarea, UnidadMedida, IdUnegOrigen, "
                                 "IdUnegDestino, Cantidad, Banda, Valor) VALUES ") +
                  filas.join(QLatin1Char(',')));
}

} // namespace apoyo_reporte

#include "report/LineaComandoReporte.h"
#include "report/ImpresionTarifas.h"
#include "report/ReporteVq.h"
#include "startup/Contexto.h"
#include "startup/InicioAplicacion.h"
#include <QTextStream>
#include <cstdio>
#include <cstdlib>

PedidoReporte LeerPedidoReporte(const QStringList& argumentos) {
    PedidoReporte p;
    QStringList resto;
    for (int i = 0; i < argumentos.size(); ++i) {
        const QString& a = argumentos.at(i);
        QString* destino = nullptr;
        if (a == QLatin1String("--reporte"))
            destino = &p.nombre;
        else if (a == QLatin1String("--lista"))
            destino = &p.lista;
        else if (a == QLatin1String("--pdf"))
            destino = &p.pdf;
        if (!destino) {
            resto << a;
            continue;
        }
        if (a == QLatin1String("--reporte")) p.pedido = true;
        if (i + 1 >= argumentos.size() || argumentos.at(i + 1).startsWith(QLatin1String("--"))) {
            p.error = QStringLiteral("Falta el valor de %1.").arg(a);
            continue;
        }
        *destino = argumentos.at(++i);
    }
    p.lineaSesion = resto.join(QLatin1Char(' '));
    if (!p.pedido || !p.error.isEmpty()) return p;
    if (p.nombre.trimmed().isEmpty())
        p.error = QStringLiteral("Falta el nombre del reporte.");
    else if (p.pdf.trimmed().isEmpty())
        p.error = QStringLiteral("Falta el archivo PDF de destino (--pdf ARCHIVO).");
    return p;
}

int EjecutarPedidoReporte(Contexto& ctx, const PedidoReporte& pedido) {
    if (!pedido.error.isEmpty()) {
        ctx.operador.Mensaje(pedido.error +
                                 QStringLiteral("\nUso: tarifas --reporte NOMBRE [--lista CODIGO] "
                                                "--pdf ARCHIVO \"@Server=...; @DbName=...; "
                                                "@Usuario=...; @Password=...;\""),
                             Botones::Aceptar | Botones::Critico, QStringLiteral("Reporte"));
        return SalidaReporte::MalUso;
    }
    if (!InicioAplicacion(ctx, pedido.lineaSesion, QString(), 3)) return SalidaReporte::SinSesion;
    ReporteVq reporte(ctx);
    const LlamadaReporteTarifas l = ArmarReporteTarifas(ctx, pedido.lista, pedido.nombre);
    if (!reporte.ExportarPdf(l.archivo, l.formulaSeleccion, {l.formulaEmpresa}, pedido.pdf))
        return SalidaReporte::Fallido;
    return SalidaReporte::Escrito;
}

int OperadorConsola::Mensaje(const QString& texto, int botones, const QString& titulo) {
    QTextStream(stderr) << titulo << ": " << texto << Qt::endl;
    switch (botones & 7) {
    case Botones::AbortarReintentarIgnorar:
        return Respuesta::Abortar;
    case Botones::SiNo:
    case Botones::SiNoCancelar:
        return Respuesta::No;
    case Botones::AceptarCancelar:
    case Botones::ReintentarCancelar:
        return Respuesta::Cancelar;
    default:
        return Respuesta::Aceptar;
    }
}

void OperadorConsola::FinalizarProceso(int codigo) {
    std::fflush(stderr);
    std::exit(codigo);
}

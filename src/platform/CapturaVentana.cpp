#include "platform/CapturaVentana.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {

bool GuardarPng(QWidget& ventana, const QString& ruta) {
    const QFileInfo destino(ruta);
    if (destino.exists() && !destino.isFile()) return false;
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly)) return false;
    if (!ventana.grab().toImage().save(&archivo, "PNG")) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

void Linea(FILE* salida, const QString& texto) {
    std::fputs(texto.toLocal8Bit().constData(), salida);
    std::fputc('\n', salida);
    std::fflush(salida);
}

// A modal window is open: the window's start-up is waiting for an answer that never comes. Its
// picture is saved instead and the process ends at once.
void FallarSiHayModal(const QString& ruta) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    GuardarPng(*modal, ruta);
    Linea(stderr,
          QStringLiteral("Una ventana tapa la principal: ") + modal->windowTitle().trimmed());
    std::_Exit(1);
}

} // namespace

bool CapturarAlMostrar(QWidget& ventana) {
    const QString ruta = qEnvironmentVariable("VQ_CAPTURA_VENTANA");
    if (ruta.isEmpty()) return false;
    auto* reloj = new QTimer(&ventana);
    QObject::connect(reloj, &QTimer::timeout, &ventana, [&ventana, reloj, ruta] {
        FallarSiHayModal(ruta);
        if (!ventana.isVisible()) return;
        reloj->stop();
        // Let the window finish what its start-up queued (focus, first paint) before the picture.
        QTimer::singleShot(200, &ventana, [&ventana, ruta] {
            FallarSiHayModal(ruta);
            if (!GuardarPng(ventana, ruta)) {
                Linea(stderr, QStringLiteral("No se pudo escribir la captura: ") + ruta);
                QCoreApplication::exit(1);
                return;
            }
            Linea(stdout, QStringLiteral("Ventana capturada: %1 (%2x%3)")
                              .arg(ventana.windowTitle())
                              .arg(ventana.width())
                              .arg(ventana.height()));
            QCoreApplication::exit(0);
        });
    });
    reloj->start(100);
    return true;
}

#pragma once
#include "platform/ServiciosEditor.h"
#include <QStringList>
#include <functional>

// A replication that records its calls and, at each call, runs `alLlamar` (for instance to look
// at what the database holds at that moment).
struct ReplicacionGrabada : Replicacion {
    QStringList llamadas;
    std::function<void()> alLlamar;
    void ReplicarTabla(const QString& tabla, int operacion, const QString& valor1) override {
        llamadas << tabla + QLatin1Char('|') + QString::number(operacion) + QLatin1Char('|') +
                        valor1;
        if (alLlamar) alLlamar();
    }
};

#pragma once
// Pictures of windows as the tests drive them, for a person to look at: with the environment
// variable VQ_CAPTURAS naming a folder, Capturar saves the window there as <nombre>.png.
#include <QDir>
#include <QWidget>

inline void Capturar(QWidget* ventana, const QString& nombre) {
    const QString carpeta = qEnvironmentVariable("VQ_CAPTURAS");
    if (carpeta.isEmpty() || !ventana) return;
    QDir().mkpath(carpeta);
    ventana->grab().save(QDir(carpeta).filePath(nombre + QStringLiteral(".png")));
}

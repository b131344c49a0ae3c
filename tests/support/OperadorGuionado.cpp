/*
 * Stands in for the user. Every message box, input box and file dialog is appended to mostrados
 * and answered from the front of its own queue (respuestas, entradas, archivos). Progress calls
 * only count or log. A test scripts the answers beforehand and reads the record afterwards; each
 * answer is consumed once.
 */
#include "OperadorGuionado.h"
#include <QCoreApplication>

int OperadorGuionado::Mensaje(const QString& texto, int botones, const QString& titulo) {
    mostrados.push_back({texto, botones, titulo});
    if (alMostrar) alMostrar(mostrados.back());
    if (!respuestas.empty()) {
        const int r = respuestas.front();
        respuestas.pop_front();
        return r;
    }
    if (respuestaPorDefecto != 0) return respuestaPorDefecto;
    // With nothing scripted and no default set, the low three bits of botones pick the button set,
    // and its first button is returned.
    switch (botones & 7) {
    case Botones::AbortarReintentarIgnorar:
        return Respuesta::Abortar;
    case Botones::SiNoCancelar:
    case Botones::SiNo:
        return Respuesta::Si;
    case Botones::ReintentarCancelar:
        return Respuesta::Reintentar;
    default:
        return Respuesta::Aceptar;
    }
}

std::optional<QString> OperadorGuionado::Entrada(const QString& texto, const QString& titulo,
                                                 const QString&) {
    // Recorded with botones -1; file dialogs use -2. An empty queue and a nullopt entry both
    // answer as a cancelled box.
    mostrados.push_back({texto, -1, titulo});
    if (entradas.empty()) return std::nullopt;
    const bool hay = entradas.front().has_value();
    const QString valor = entradas.front().value_or(QString());
    entradas.pop_front();
    if (!hay) return std::nullopt;
    return valor;
}

std::optional<QString> OperadorGuionado::ElegirArchivo(const QString& titulo,
                                                       const QString& filtro) {
    mostrados.push_back({filtro, -2, titulo});
    if (archivos.empty()) return std::nullopt;
    const bool hay = archivos.front().has_value();
    const QString valor = archivos.front().value_or(QString());
    archivos.pop_front();
    if (!hay) return std::nullopt;
    return valor;
}

void OperadorGuionado::AbrirProgreso(const QString&, int) {
    ++progresosAbiertos;
}

bool OperadorGuionado::AvanzarProgreso(const QString& mensaje) {
    avances << mensaje;
    if (servirEventos) QCoreApplication::processEvents();
    // avances is never cleared, so the count includes earlier progress runs. Every call from the
    // one reaching cancelarEnAvance on reports a cancel.
    return cancelarEnAvance > 0 && avances.size() >= cancelarEnAvance;
}

void OperadorGuionado::Ceder() {
    ++cesiones;
    if (servirEventos) QCoreApplication::processEvents();
}

void OperadorGuionado::CerrarProgreso() {
    ++progresosCerrados;
}

void OperadorGuionado::FinalizarProceso(int codigo) {
    throw FinDelProceso{codigo};
}

QString OperadorGuionado::todo() const {
    QString r;
    for (const auto& m : mostrados)
        r += m.titulo + QLatin1Char('\n') + m.texto + QLatin1Char('\n');
    return r;
}

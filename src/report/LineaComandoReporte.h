#pragma once
#include "platform/Operador.h"
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class Contexto;

// The report without a window, for a scheduled job or another program:
//
//   tarifas --reporte rp_TARIFASENCO [--lista CODE [--fecha DD/MM/AAAA]] --pdf FILE  <line>
//
// The session comes from the usual tokens ("@Server=...; @DbName=...; @Usuario=...;"), the
// definition from NombreReporte as in the editor, the company's name from the configuration.
struct PedidoReporte {
    bool pedido = false; // "--reporte" was given
    QString nombre;
    QString lista;
    QString pdf;
    // "--fecha dd/mm/aaaa [hh:mm]": the list as it was or will be in force then (with --lista).
    std::optional<QDateTime> fecha;
    QString lineaSesion; // the other arguments, joined: the family's command line
    QString error;       // wrong use, in Spanish ("" when the request is complete)
};

PedidoReporte LeerPedidoReporte(const QStringList& argumentos);

// Exit statuses of the command-line form.
namespace SalidaReporte {
constexpr int Escrito = 0;
constexpr int MalUso = 1;
constexpr int SinSesion = 2;
constexpr int Fallido = 3;
} // namespace SalidaReporte

// Opens the session and writes the PDF; returns one of SalidaReporte. Messages go through the
// context's operator.
int EjecutarPedidoReporte(Contexto& ctx, const PedidoReporte& pedido);

// An operator for runs without a window: every message goes to the standard error, nothing is
// asked (a question gets its safe answer: No, Cancel or Abort), no progress is shown.
class OperadorConsola : public Operador {
public:
    int Mensaje(const QString& texto, int botones, const QString& titulo) override;
    std::optional<QString> Entrada(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> ElegirArchivo(const QString&, const QString&) override {
        return std::nullopt;
    }
    void AbrirProgreso(const QString&, int) override {}
    bool AvanzarProgreso(const QString&) override { return false; }
    void CerrarProgreso() override {}
    void Ceder() override {}
    [[noreturn]] void FinalizarProceso(int codigo) override;
};

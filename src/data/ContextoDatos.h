#pragma once
#include "data/Configuracion.h"
#include "platform/Entorno.h"
#include "platform/Operador.h"
#include <QString>
#include <functional>
#include <memory>

class DB_Dll;

// Session parameters published by the start-up and read by the rest of the program.
struct ParametrosSesion {
    QString gParametroAdicional;
    QString gMenu;
    QString gUsuarioLogeado;
    QString gCaja = QStringLiteral("1");
    QString gSeccionIni;
    int gFlatToolbars = 1;
    qint16 gTimeOut = 360;
    QString gCadenaDSN;
    // Name of the configuration table used in statements ("" until first use).
    QString TablaConfiguracion;
    // Help file and report folder, set by the start-up.
    QString ArchivoAyuda;
    QString RutaReportes;
};

// What the connection dialog shows and gives back.
struct DatosAcceso {
    QString servidor;
    QString base;
    QString usuario;
    QString clave;
    int plataforma = 0; // 0 SQL Server, 1 Oracle, then the engines we add
    bool aceptar = false;
};

// What the database sessions need from the program around them: the operator and the environment,
// the session parameters and settings, the connection dialog, and the main and statistics
// sessions themselves. The program's context (Contexto) is one of these with the services of the
// upper floors added; the data layer sees only this part.
class ContextoDatos {
public:
    ContextoDatos(Operador& operador, Entorno& entorno);
    virtual ~ContextoDatos();
    ContextoDatos(const ContextoDatos&) = delete;
    ContextoDatos& operator=(const ContextoDatos&) = delete;

    Operador& operador;
    Entorno& entorno;
    ParametrosSesion sesion;
    Configuracion config;

    // The main session, created on first use and kept for the life of the context.
    DB_Dll& Principal();
    // The statistics session (VQ_ESTADISTICAS).
    DB_Dll& Estadisticas();

    // The connection dialog; without one, asking for the connection counts as cancelled.
    std::function<bool(DatosAcceso&)> dialogoAcceso;

private:
    std::unique_ptr<DB_Dll> principal_;
    std::unique_ptr<DB_Dll> estadisticas_;
};

#pragma once
#include "platform/Entorno.h"
#include "platform/Operador.h"
#include "startup/Configuracion.h"
#include <QString>
#include <functional>
#include <memory>

class DB_Dll;
class Lib_ClsCons3;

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

// The process-wide things: sessions, parameters, settings, the operator and the environment.
// main() creates one; each test builds its own.
class Contexto {
public:
    Contexto(Operador& operador, Entorno& entorno);
    ~Contexto();
    Contexto(const Contexto&) = delete;
    Contexto& operator=(const Contexto&) = delete;

    Operador& operador;
    Entorno& entorno;
    ParametrosSesion sesion;
    Configuracion config;

    // The main session, created on first use and kept for the life of the context.
    DB_Dll& Principal();
    // The statistics session (VQ_ESTADISTICAS).
    DB_Dll& Estadisticas();
    // The lookup object, created on first use (it reads its settings from the main session).
    Lib_ClsCons3& Consultas();

    // The connection dialog; without one, asking for the connection counts as cancelled.
    std::function<bool(DatosAcceso&)> dialogoAcceso;

private:
    std::unique_ptr<DB_Dll> principal_;
    std::unique_ptr<DB_Dll> estadisticas_;
    std::unique_ptr<Lib_ClsCons3> consultas_;
};

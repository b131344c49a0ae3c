#pragma once
#include <QString>
#include <QVariant>

class Contexto;
class DB_Dll;

// Configuration keys: rows of TA_CONFIGURACION, on the main database (Cfg) and on the statistics
// database (CfgVQ, GrabaCfgVQ). A missing key reads as one blank, so callers trim.
QString Cfg(Contexto& ctx, const QString& Clave, QString* ValorAux = nullptr);
QString CfgVQ(Contexto& ctx, const QString& Clave, QString* ValorAux = nullptr);
void GrabaCfgVQ(Contexto& ctx, const QString& Clave, const QVariant& Valor, const QString& ValorAux,
                bool PoliticaNegocio, const QString& Grupo, bool ConTrim);

// Loads the session settings (Contexto::config) from their keys; errors are passed over.
void CargarConfiguracion(Contexto& ctx);

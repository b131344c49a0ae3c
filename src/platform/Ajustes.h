#pragma once
#include <QString>

// Site settings: values each installation chooses (ODBC driver names, the statistics login
// password, ...). Read from the environment variable VQ_<CLAVE> first, then from the [Sitio]
// section of the file named by VQ_ARCHIVO_AJUSTES (default: sitio.ini in the folder named by
// VQ_CARPETA_APLICACION). Secrets have no value in the source: an installation supplies them.
QString AjusteSitio(const QString& clave, const QString& porDefecto = QString());

// A whole-number setting: `porDefecto` when it is not set or does not read as a number of at
// least `minimo`.
int AjusteSitioEntero(const QString& clave, int porDefecto, int minimo = 1);

#pragma once
#include <QString>
#include <QStringList>

// Site settings: values each installation chooses (ODBC driver names, the statistics login
// password, ...). Read from the environment variable VQ_<CLAVE> first, then from the [Sitio]
// section of the file named by VQ_ARCHIVO_AJUSTES (default: sitio.ini in the folder named by
// VQ_CARPETA_APLICACION), one "CLAVE=valor" line each, a value optionally between double quotes.
// Secrets have no value in the source: an installation supplies them. The file is read once (and
// again only when it changes on disk), and only when it is a regular file of at most 1 MB: a
// folder, a device, a FIFO or a larger file gives no values and is named by ProblemasAjustesSitio.
//
// A value that is not acceptable (ProblemaAjusteSitio) is never used: the setting reads as its
// default, and ProblemasAjustesSitio tells the person at start-up.
QString AjusteSitio(const QString& clave, const QString& porDefecto = QString());

// What is wrong with `valor` as the value of site setting `clave` (in Spanish, without showing
// the value), or an empty text when it is acceptable. Every value: no control characters, no
// unbalanced double quote at either end, at most 1000 characters. ODBC driver names
// (ODBC_SQLSERVER, ODBC_ORACLE): at most 255 characters, none of { } [ ] ; = (they would change
// the connection string). TDS_VERSION: a version such as "7.4", or "auto". Passwords (names ending
// in _CLAVE): at most 128 characters.
QString ProblemaAjusteSitio(const QString& clave, const QString& valor);

// The names of the site settings the program reads.
QStringList ClavesSitio();

// One line for each site setting that is given and not acceptable (the setting, where it comes
// from and what is wrong), and one for a settings file that is not read. Empty when every
// setting is acceptable.
QStringList ProblemasAjustesSitio();

// A whole-number setting: `porDefecto` when it is not set or does not read as a number of at
// least `minimo`.
int AjusteSitioEntero(const QString& clave, int porDefecto, int minimo = 1);

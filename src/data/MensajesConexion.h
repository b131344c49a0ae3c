#pragma once
#include <QString>

struct DatosCadena;

// What a clerk reads when a database cannot be opened: a Spanish sentence that names the server,
// the database or the file and says what to do, then the driver's own words as detail.

// The sentence and the detail joined ("Frase. Detalle: texto del controlador"), or the sentence
// alone when there is no detail.
QString ConDetalle(const QString& frase, const QString& detalle);

// A connection to `datos` that did not open; `detalle` is what the driver said. Told apart: the
// server that does not answer, the user or password refused, the database the server does not
// have; anything else is said as a connection that could not be made to that server.
QString DescripcionFalloApertura(const DatosCadena& datos, const QString& detalle);

// A local database file that is not there.
QString DescripcionArchivoFaltante(const QString& archivo);

// A local database file that is there but could not be opened (permissions, a folder, ...).
QString DescripcionArchivoSinAbrir(const QString& archivo, const QString& detalle);

// A local database file that is not a database or is damaged.
QString DescripcionArchivoDanado(const QString& archivo, const QString& detalle);

#pragma once
// Hundreds of points of sale for one main database: SQLite files (copies of one file made with
// the schema and the demonstration data) and, with the throwaway server (VQ_PG_HOST), every
// `cadaPostgres`-th a PostgreSQL database (made from the template database, about a second each);
// one in ten unreachable, half of those on a refused port and half on a listener that never
// answers. Used by tests/estres/test_cientos_puntos.cpp and bench/bench_cientos_puntos.cpp.
#include "../tests/replication/ApoyoReplicacion.h"
#include <QFile>
#include <vector>

namespace puntos {

inline QString codigo(int i) {
    return QString::number(i).rightJustified(4, u' ');
}

struct Puntos {
    // Reachable targets with the code of their point of sale.
    std::vector<std::pair<QString, const BaseDestino*>> alcanzables;
    // Codes of the unreachable ones as SQL literals.
    QStringList inalcanzables;
    int postgres = 0;
    QString error; // why the set-up failed ("" when it did not)
};

// Registers `cantidad` points of sale (numbered from 1) in the empty V_TA_TPV of `r`'s main
// database; `muda` is the listener that never answers and `cerrado` a refused port.
inline Puntos preparar(EscenarioReplicacion& r, int cantidad, int cadaPostgres,
                       const EscuchaMuda& muda, int cerrado) {
    Puntos p;
    BaseDestino& modelo = r.sqlite(QStringLiteral("pv_1"));
    const QString archivoModelo = QDir(r.base.carpeta()).filePath(QStringLiteral("pv_1.db"));
    for (int i = 1; i <= cantidad; ++i) {
        const QString nombre = QStringLiteral("PUNTO %1").arg(i);
        if (i % 10 == 5) {
            const int puerto = i % 20 == 5 ? cerrado : muda.puerto();
            r.puntoDeVenta(codigo(i), nombre, QStringLiteral("pg/127.0.0.1:%1").arg(puerto),
                           QStringLiteral("pv_inalcanzable"));
            p.inalcanzables << QStringLiteral("'%1'").arg(codigo(i));
            continue;
        }
        const BaseDestino* d = nullptr;
        if (i == 1) {
            d = &modelo;
        } else if (i % cadaPostgres == 0 && r.hayPostgres()) {
            d = r.postgres();
            if (!d) {
                p.error = QStringLiteral("no se creó la base PostgreSQL del punto %1").arg(i);
                return p;
            }
            ++p.postgres;
        } else {
            const QString nombreBase = QStringLiteral("pv_%1").arg(i);
            const QString archivo = QDir(r.base.carpeta()).filePath(nombreBase + ".db");
            auto copia = std::make_unique<BaseDestino>();
            copia->nombre = nombreBase;
            copia->servidor = modelo.servidor;
            copia->conexion = QStringLiteral("destino_") + nombreBase;
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), copia->conexion);
            db.setDatabaseName(archivo);
            if (!QFile::copy(archivoModelo, archivo) || !db.open() ||
                !RegistrarFuncionesSqlite(db)) {
                p.error = QStringLiteral("no se copió %1").arg(archivo);
                return p;
            }
            r.destinos.push_back(std::move(copia));
            d = r.destinos.back().get();
        }
        r.puntoDeVenta(codigo(i), nombre, *d);
        p.alcanzables.emplace_back(codigo(i), d);
    }
    return p;
}

} // namespace puntos

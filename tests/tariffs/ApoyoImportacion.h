#pragma once
// Files for the import tests: the grid written by the data sheet's export, a workbook written by
// hand with openpyxl, text files as spreadsheets save them.
#include "datasheet/ModExportarExcel.h"
#include "tariffs/GrillaTarifas.h"
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// The editor's grid as the export reads a grid.
class GrillaBandasExportable : public GrillaExportable {
public:
    explicit GrillaBandasExportable(const GrillaTarifas& g) : g_(g) {}
    int Rows() const override { return g_.Rows(); }
    int Cols() const override { return g_.Cols(); }
    QString TextArray(int columna) const override { return g_.TextMatrix(0, columna); }
    int ColWidth(int columna) const override { return g_.ColWidth(columna); }
    QString TextMatrix(int fila, int columna) const override {
        return g_.TextMatrix(fila, columna);
    }

private:
    const GrillaTarifas& g_;
};

// Runs a Python program (the system's Python, the one python3-openpyxl belongs to) with
// `argumentos`; false, with the reason in the test's log, when it fails.
inline bool CorrerPython(const QString& programa, const QStringList& argumentos) {
    const QString interprete = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
    QProcess p;
    p.start(interprete, QStringList{QStringLiteral("-c"), programa} + argumentos);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        qWarning().noquote() << p.readAllStandardError();
        return false;
    }
    return true;
}

// Messages shown by the operator, the file dialogs left out.
template <class Operador> QStringList Mensajes(const Operador& op) {
    QStringList r;
    for (const auto& m : op.mostrados)
        if (m.botones != -2) r << m.texto;
    return r;
}

inline bool EscribirArchivo(const QString& ruta, const QByteArray& datos) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

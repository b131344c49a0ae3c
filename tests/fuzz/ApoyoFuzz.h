#pragma once
// What every harness needs: the input as bytes or text, the input as a file for the readers that
// take a path, and a check that stops the run (keeping the input) when a reader breaks a promise
// it makes about what it returns.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Stops the run as a crash would: libFuzzer keeps the input that broke the promise.
#define EXIGIR(condicion)                                                                          \
    do {                                                                                           \
        if (!(condicion)) {                                                                        \
            std::fprintf(stderr, "Promesa incumplida (%s:%d): %s\n", __FILE__, __LINE__,           \
                         #condicion);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

inline QByteArray BytesEntrada(const uint8_t* datos, size_t largo) {
    return QByteArray(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}

// The input read as UTF-8 (a clerk's typing, a command line, a pasted block).
inline QString TextoEntrada(const uint8_t* datos, size_t largo) {
    return QString::fromUtf8(reinterpret_cast<const char*>(datos), static_cast<qsizetype>(largo));
}

// A folder of this process under the temporary folder ($TMPDIR: the fuzz script points it into
// the build folder), removed when the process ends normally.
inline QString CarpetaEntradas() {
    static QTemporaryDir carpeta(QDir::temp().filePath(QStringLiteral("vqfuzz-XXXXXX")));
    if (!carpeta.isValid()) {
        std::fprintf(stderr, "No se pudo crear la carpeta temporal de las entradas.\n");
        std::abort();
    }
    return carpeta.path();
}

// Writes the input to `nombre` in the process's folder (replacing the previous one) and returns
// its path.
inline QString ArchivoConEntrada(const QString& nombre, const QByteArray& datos) {
    const QString ruta = QDir(CarpetaEntradas()).filePath(nombre);
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size()) {
        std::fprintf(stderr, "No se pudo escribir %s.\n", qPrintable(ruta));
        std::abort();
    }
    return ruta;
}

// The regional form the start-up sets on a Spanish-speaking workstation (decimal comma), so
// numbers shown to the clerk take the same path as in the program.
inline void PrepararArnes() {
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
}

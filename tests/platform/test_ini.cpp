/*
 * Tests LeerIni and EscribirIni on INI files written into one temporary folder, which is created
 * with the test object and checked in initTestCase. Each slot writes raw bytes with Escribir,
 * calls the function under test, and checks either the value read back or the file's exact bytes
 * with Leer. kEstaciones gathers the awkward cases shared by the reading and writing tests: a
 * comment line, names that differ only in case, a semicolon inside a value, a quoted value, a line
 * without "=", and a section that appears twice.
 */
#include "platform/Ini.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// QVERIFY and QCOMPARE only return from this helper when they fail. The failure is still recorded,
// but the calling test keeps running.
void Escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Gives empty bytes when the file cannot be opened, so a missing file compares as empty instead of
// failing here.
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The second [PC1|JUAN] repeats the first with a different FlatToolbars value and an extra key, so
// the rules for repeated sections can be checked.
const QByteArray kEstaciones = "; estaciones de trabajo\n"
                               "[PC1|JUAN]\n"
                               "FlatToolbars = 0\n"
                               "Styles=Azul ; no es comentario\n"
                               "\n"
                               "[pc2|ana]\n"
                               "flattoolbars=1\n"
                               "Vacio=\n"
                               "Comillas=\" con blancos \"\n"
                               ";Styles=Rojo\n"
                               "sin igual\n"
                               "[PC1|JUAN]\n"
                               "FlatToolbars=9\n"
                               "Otra=2\n";

} // namespace

class PruebaIni : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // Every slot uses this same folder, so each slot picks its own file name, except leer, which
    // rewrites the same file for every row.
    QString ruta(const QString& nombre) const { return dir.filePath(nombre); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void leer_data() {
        QTest::addColumn<QString>("seccion");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("porDefecto");
        QTest::addColumn<QString>("esperado");
        // Columns are the section, the key, the default returned when nothing is found, and the
        // expected value. Here "pc1|juan" and "flattoolbars" find the upper-case entry.
        QTest::newRow("mayusculas distintas") << "pc1|juan"
                                              << "flattoolbars"
                                              << "1"
                                              << "0";
        QTest::newRow("punto y coma dentro del valor") << "PC1|JUAN"
                                                       << "STYLES"
                                                       << ""
                                                       << "Azul ; no es comentario";
        // ";Styles=Rojo" is a comment, so the default comes back.
        QTest::newRow("linea comentada") << "PC2|ANA"
                                         << "Styles"
                                         << "def"
                                         << "def";
        // An empty value still counts as found, so "" is returned instead of the default.
        QTest::newRow("valor vacio") << "PC2|ANA"
                                     << "Vacio"
                                     << "def"
                                     << "";
        // The surrounding quotes are removed and the blanks inside them are kept.
        QTest::newRow("comillas") << "PC2|ANA"
                                  << "Comillas"
                                  << ""
                                  << " con blancos ";
        QTest::newRow("linea sin igual no es clave") << "PC2|ANA"
                                                     << "sin igual"
                                                     << "x"
                                                     << "x";
        QTest::newRow("seccion inexistente") << "PC3"
                                             << "FlatToolbars"
                                             << "1"
                                             << "1";
        QTest::newRow("clave de otra seccion") << "PC2|ANA"
                                               << "Otra"
                                               << "x"
                                               << "x";
        // FlatToolbars is 0 in the first [PC1|JUAN] and 9 in the repeat, and the first one wins.
        QTest::newRow("la primera aparicion gana") << "PC1|JUAN"
                                                   << "FlatToolbars"
                                                   << ""
                                                   << "0";
        // Otra exists only in the repeated copy of the section, so later copies are still
        // searched.
        QTest::newRow("seccion repetida") << "PC1|JUAN"
                                          << "Otra"
                                          << "x"
                                          << "2";
        // Blanks around the section and key names that are asked for are ignored.
        QTest::newRow("nombres con blancos") << " pc1|juan "
                                             << " flattoolbars "
                                             << ""
                                             << "0";
    }
    void leer() {
        QFETCH(QString, seccion);
        QFETCH(QString, clave);
        QFETCH(QString, porDefecto);
        QFETCH(QString, esperado);
        const QString archivo = ruta("RI000de.INI");
        Escribir(archivo, kEstaciones);
        // The file is rewritten for every row, so no row depends on an earlier one.
        QCOMPARE(LeerIni(archivo, seccion, clave, porDefecto), esperado);
    }

    void archivoInexistente() {
        QCOMPARE(LeerIni(ruta("no-existe.ini"), "A", "B", "defecto"), QString("defecto"));
    }

    void codificaciones_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The same text appears in Latin-1, in UTF-8, and in UTF-8 with a BOM and CRLF line ends.
        // All three must read as "Año", and "SECCIÓN" must match "Sección", so the
        // case-insensitive match also covers non-ASCII letters.
        QTest::newRow("latin1") << QByteArray("[Secci\xF3n]\nNombre=A\xF1o\n");
        QTest::newRow("utf8") << QByteArray("[Secci\xC3\xB3n]\nNombre=A\xC3\xB1o\n");
        QTest::newRow("utf8 con BOM y CRLF")
            << QByteArray("\xEF\xBB\xBF[Secci\xC3\xB3n]\r\nNombre=A\xC3\xB1o\r\n");
    }
    void codificaciones() {
        QFETCH(QByteArray, bytes);
        const QString archivo = ruta("codificado.ini");
        Escribir(archivo, bytes);
        QCOMPARE(LeerIni(archivo, "SECCIÓN", "nombre", "?"), QString("Año"));
    }

    void escribirArchivoNuevo() {
        const QString archivo = ruta("nuevo.ini");
        QFile::remove(archivo);
        QVERIFY(EscribirIni(archivo, "PC|USR", "FlatToolbars", "0"));
        QCOMPARE(LeerIni(archivo, "pc|usr", "flattoolbars", "1"), QString("0"));
        // A new file gets a section header, then the key exactly as cased by the caller, with "\n"
        // line ends.
        QCOMPARE(Leer(archivo), QByteArray("[PC|USR]\nFlatToolbars=0\n"));
    }

    void escribirReemplazaYConserva() {
        const QString archivo = ruta("reemplazo.ini");
        Escribir(archivo, kEstaciones);
        // Lower-case names still find and replace the existing entry.
        QVERIFY(EscribirIni(archivo, "pc1|juan", "flattoolbars", "1"));
        QCOMPARE(LeerIni(archivo, "PC1|JUAN", "FlatToolbars", "x"), QString("1"));
        QCOMPARE(LeerIni(archivo, "PC1|JUAN", "Styles", "x"), QString("Azul ; no es comentario"));
        QCOMPARE(LeerIni(archivo, "PC2|ANA", "Comillas", "x"), QString(" con blancos "));
        QVERIFY(Leer(archivo).startsWith("; estaciones de trabajo\n"));
        // The same count of line breaks shows that the line was replaced in place rather than
        // appended, and the leading comment survives.
        QCOMPARE(Leer(archivo).count("\n"), kEstaciones.count("\n"));
    }

    // A new key goes into its own section, not at the end of the file under another one.
    void escribirClaveNuevaEnSuSeccion() {
        const QString archivo = ruta("agregar.ini");
        Escribir(archivo, "[A]\nuno=1\n\n[B]\ndos=2\n");
        // "a" finds [A], and the key goes after A's last key, before the blank line that separates
        // the sections. " 3 " is written with its blanks but reads back trimmed as "3".
        QVERIFY(EscribirIni(archivo, "a", "Tres", " 3 "));
        QCOMPARE(LeerIni(archivo, "A", "tres", "x"), QString("3"));
        QCOMPARE(LeerIni(archivo, "B", "tres", "x"), QString("x"));
        QCOMPARE(LeerIni(archivo, "B", "dos", "x"), QString("2"));
        QCOMPARE(Leer(archivo), QByteArray("[A]\nuno=1\nTres= 3 \n\n[B]\ndos=2\n"));
    }

    void escribirConservaFinDeLineaYTextoLatin1() {
        const QString archivo = ruta("latin1.ini");
        Escribir(archivo, "[S]\r\nNombre=A\xF1o\r\n");
        // Reading back "línea  segunda" with two blanks shows the CR and the LF each became a
        // blank, so the value stays on one line. The file still has exactly three line breaks, all
        // CRLF, and the existing Latin-1 line still reads as "Año".
        QVERIFY(EscribirIni(archivo, "S", "Otro", "línea\r\nsegunda"));
        QCOMPARE(LeerIni(archivo, "S", "Nombre", "x"), QString("Año"));
        QCOMPARE(LeerIni(archivo, "S", "Otro", "x"), QString("línea  segunda"));
        const QByteArray bytes = Leer(archivo);
        QCOMPARE(bytes.count("\r\n"), 3);
        QCOMPARE(bytes.count("\n"), 3);
    }

    void escribirEnRutaImposible() {
        // A plain file named "archivo" makes "archivo/sub.ini" impossible to create, so
        // EscribirIni must return false.
        Escribir(ruta("archivo"), "x");
        QVERIFY(!EscribirIni(ruta("archivo/sub.ini"), "S", "K", "V"));
    }
};

QTEST_GUILESS_MAIN(PruebaIni)
#include "test_ini.moc"

#include "platform/Codificacion.h"

#include <QTest>

namespace {

// One printable ASCII line without commas or blanks at either end: what a trimmed field of a
// comma-separated line keeps whole.
bool CabeEnCampo(const QString& t) {
    for (QChar c : t)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E || c == u',') return false;
    return t == t.trimmed();
}

QString TextoLargo() {
    QString t;
    const QString trozo = QStringLiteral("Año, €uro\r\n'x' [y] 😀 ");
    while (t.size() < 10000)
        t += trozo;
    return t.left(10000);
}

} // namespace

class PruebaCodificacion : public QObject {
    Q_OBJECT

private slots:
    void idaYVuelta_data() {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QString();
        QTest::newRow("simple") << QStringLiteral("VQ_TARIFAS");
        QTest::newRow("comas") << QStringLiteral("clave,con,comas,");
        QTest::newRow("lineas") << QStringLiteral("linea1\r\nlinea2\nlinea3\r");
        QTest::newRow("no ASCII") << QStringLiteral("ñÑáé€");
        QTest::newRow("blancos al borde") << QStringLiteral("  con blancos  ");
        QTest::newRow("emoji") << QStringLiteral("😀 emoji");
        QTest::newRow("caracter nulo") << QString(3, QChar(0));
        QTest::newRow("comillas y parentesis") << QStringLiteral("'\"[](){}=;");
        QTest::newRow("sustituto suelto") << QString(QChar(0xD800)) + u'x' + QChar(0xDFFF);
        QTest::newRow("limites de la codificacion")
            << QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF);
        QTest::newRow("diez mil caracteres") << TextoLargo();
        QTest::newRow("repetido") << QString(300, u'A');
    }
    void idaYVuelta() {
        QFETCH(QString, texto);
        const QString codificado = Codificar(texto);
        QVERIFY(CabeEnCampo(codificado));
        QCOMPARE(Decodificar(codificado), texto);
        // The trimmed field of a comma-separated line gives the text back.
        const QString linea = QStringLiteral("CLAVE / SRV,base,base, ") + codificado + " ,srv";
        QCOMPARE(Decodificar(linea.split(u',').at(3).trimmed()), texto);
        if (!texto.isEmpty()) QVERIFY(!codificado.contains(texto, Qt::CaseInsensitive));
    }

    // The encoded text is not the plain bytes in hexadecimal, and a repeated character does not
    // give repeated digits.
    void noSeLeeComoTexto() {
        const QString codificado = Codificar(QStringLiteral("CLAVE"));
        QVERIFY(!codificado.contains(QStringLiteral("434C415645")));
        const QString repetido = Codificar(QStringLiteral("AAAA"));
        QCOMPARE(repetido.size(), 8);
        QVERIFY(repetido.mid(0, 2) != repetido.mid(2, 2));
    }

    // Files written by an earlier run must keep decoding: these are worked out by hand from the
    // format (UTF-8 bytes, byte i mixed with key 0xA7 + 31*i, hexadecimal).
    void formatoEstable_data() {
        QTest::addColumn<QString>("codificado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("A") << "E6"
                           << "A"; // 0x41 ^ 0xA7
        QTest::newRow("enie") << "6477"
                              << "ñ"; // C3 B1 ^ A7 C6
        QTest::newRow("minusculas") << "e6"
                                    << "A";
        QTest::newRow("blancos alrededor") << "  E6  "
                                           << "A";
    }
    void formatoEstable() {
        QFETCH(QString, codificado);
        QFETCH(QString, texto);
        QCOMPARE(Decodificar(codificado), texto);
        QCOMPARE(Codificar(texto), codificado.trimmed().toUpper());
    }

    void malformado_data() {
        QTest::addColumn<QString>("codificado");
        QTest::newRow("largo impar") << "E6A";
        QTest::newRow("no hexadecimal") << "ZZ";
        QTest::newRow("coma") << "E6,1";
        QTest::newRow("blanco interior") << "E6 E6";
        QTest::newRow("continuacion suelta") << "27";              // byte 0x80 first
        QTest::newRow("secuencia cortada") << "64";                // 0xC3 without its second byte
        QTest::newRow("forma alargada") << "6746";                 // C0 80 ^ A7 C6: overlong NUL
        QTest::newRow("forma alargada de tres bytes") << "474665"; // E0 80 80 ^ A7 C6 E5
        QTest::newRow("texto plano") << "contraseña";
    }
    void malformado() {
        QFETCH(QString, codificado);
        QCOMPARE(Decodificar(codificado), QString());
    }

    void cp1252_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("acentos") << "AÑO ÉPOCA" << QByteArray("A\xD1O \xC9POCA");
        QTest::newRow("euro") << "€" << QByteArray("\x80");
        QTest::newRow("comillas tipograficas") << "“x”" << QByteArray("\x93x\x94");
        QTest::newRow("oe y Y con dieresis") << "œŸ" << QByteArray("\x9C\x9F");
        QTest::newRow("fuera del codigo") << "中x" << QByteArray("?x");
        QTest::newRow("emoji es un solo signo") << "😀" << QByteArray("?");
        QTest::newRow("sustituto suelto") << QString(QChar(0xDC00)) << QByteArray("?");
        QTest::newRow("control C1 definido no cabe") << QString(QChar(0x80)) << QByteArray("?");
    }
    void cp1252() {
        QFETCH(QString, texto);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CodificarCp1252(texto), bytes);
    }

    // Every byte reads as one character and that character writes back as the same byte.
    void cp1252TodosLosBytes() {
        QByteArray todos;
        for (int b = 0; b < 256; ++b)
            todos += char(b);
        const QString texto = DecodificarCp1252(todos);
        QCOMPARE(texto.size(), 256);
        QCOMPARE(texto.at(0x80), QChar(0x20AC));
        QCOMPARE(texto.at(0x81), QChar(0x81));
        QCOMPARE(texto.at(0xD1), QChar(u'Ñ'));
        QCOMPARE(CodificarCp1252(texto), todos);
    }
};

QTEST_GUILESS_MAIN(PruebaCodificacion)
#include "test_codificacion.moc"

// The user's guide (docs/guia) and the README: every picture and page they link is there, every
// picture of the guide's folder is shown by some page, and the README leads to the guide.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QString kRaiz = QStringLiteral(VQ_RAIZ_FUENTES);

QString Texto(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Targets of the Markdown links and pictures of `texto` that point into the repository ("" and
// web addresses and anchors of the same page left out), without their "#anchor".
QStringList Enlaces(const QString& texto) {
    static const QRegularExpression enlace(
        QStringLiteral(R"(!?\[[^\]]*\]\(([^)\s]+)(?:\s+"[^"]*")?\))"));
    QStringList r;
    for (auto it = enlace.globalMatch(texto); it.hasNext();) {
        QString destino = it.next().captured(1);
        if (destino.contains(QLatin1String("://")) || destino.startsWith(u'#') ||
            destino.startsWith(QLatin1String("mailto:")))
            continue;
        destino = destino.section(u'#', 0, 0);
        if (!destino.isEmpty()) r << destino;
    }
    return r;
}

QStringList PaginasGuia() {
    QStringList r;
    const QDir guia(kRaiz + QStringLiteral("/docs/guia"));
    for (const QString& p : guia.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name))
        r << guia.filePath(p);
    return r;
}

} // namespace

class PruebaGuia : public QObject {
    Q_OBJECT

private slots:
    void enlacesExisten_data() {
        QTest::addColumn<QString>("pagina");
        QTest::newRow("README.md") << kRaiz + QStringLiteral("/README.md");
        for (const QString& p : PaginasGuia())
            QTest::newRow(qPrintable(QDir(kRaiz).relativeFilePath(p))) << p;
    }
    void enlacesExisten() {
        QFETCH(QString, pagina);
        const QString texto = Texto(pagina);
        QVERIFY2(!texto.isEmpty(), qPrintable(pagina));
        const QDir carpeta = QFileInfo(pagina).dir();
        QStringList faltan;
        for (const QString& destino : Enlaces(texto))
            if (!QFileInfo::exists(carpeta.filePath(destino))) faltan << destino;
        QVERIFY2(faltan.isEmpty(), qPrintable(faltan.join(QLatin1Char(' '))));
    }

    // The guide is reached from the README and from its index, and shows every picture made for
    // it (a picture no page shows is one the guide lost).
    void guiaEnlazada() {
        QVERIFY(Enlaces(Texto(kRaiz + QStringLiteral("/README.md")))
                    .contains(QStringLiteral("docs/guia/README.md")));
        const QString indice = kRaiz + QStringLiteral("/docs/guia/README.md");
        const QStringList delIndice = Enlaces(Texto(indice));
        QSet<QString> mostradas;
        for (const QString& p : PaginasGuia()) {
            if (p != indice) QVERIFY2(delIndice.contains(QFileInfo(p).fileName()), qPrintable(p));
            for (const QString& destino : Enlaces(Texto(p)))
                if (destino.startsWith(QLatin1String("imagenes/")))
                    mostradas.insert(destino.mid(9));
        }
        const QStringList imagenes = QDir(kRaiz + QStringLiteral("/docs/guia/imagenes"))
                                         .entryList({QStringLiteral("*.png")}, QDir::Files);
        QVERIFY(!imagenes.isEmpty());
        for (const QString& imagen : imagenes)
            QVERIFY2(mostradas.contains(imagen), qPrintable(imagen));
    }
};

QTEST_GUILESS_MAIN(PruebaGuia)
#include "test_guia.moc"

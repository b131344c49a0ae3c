// Every text helper fed with a large set of generated texts (fixed seed, so a failure repeats):
// empty and very long texts, non-ASCII letters, symbols outside the basic plane, control
// characters, apostrophes, unbalanced quotes and brackets, number-like texts. Each helper must
// keep its promises on all of them.
#include "platform/Codificacion.h"
#include "platform/Texto.h"
#include "startup/ValoresCompartidos.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace {

constexpr int kEntradas = 100000;
constexpr int kImportes = 30000;

class Generador {
public:
    explicit Generador(quint32 semilla) : azar(semilla) {}

    QString Texto() {
        const int largo = Largo();
        QString t;
        t.reserve(largo + 1);
        const int estilo = azar.bounded(4); // 0: number-like, otherwise anything
        while (t.size() < largo) {
            if (estilo == 0)
                t += Elegir(kNumericos);
            else
                AgregarCualquiera(t);
        }
        return t;
    }

    // Up to three characters of any kind.
    QString Corto() {
        QString t;
        for (int n = azar.bounded(4); n > 0; --n)
            AgregarCualquiera(t);
        return t.left(3);
    }

    int Entero(int desde, int hasta) { return desde + azar.bounded(hasta - desde + 1); }

private:
    static constexpr char16_t kNumericos[] = u"0123456789.,+- eE";

    int Largo() {
        const int r = azar.bounded(1000);
        if (r < 50) return 0;
        if (r < 900) return azar.bounded(1, 30);
        if (r < 995) return azar.bounded(30, 300);
        return azar.bounded(300, 5001);
    }

    template <std::size_t N> QChar Elegir(const char16_t (&juego)[N]) {
        return QChar(juego[azar.bounded(int(N - 1))]);
    }

    void AgregarCualquiera(QString& t) {
        static constexpr char16_t kSignos[] = u"ñÑáéíóúü€“”'\"[](){}=;,|*%\\/ \t\r\n";
        switch (azar.bounded(8)) {
        case 0:
            t += Elegir(kSignos);
            break;
        case 1:
            t += QChar(char16_t(azar.bounded(0, 0x20))); // control characters, NUL included
            break;
        case 2: {
            const auto c = char32_t(azar.bounded(0x1F300, 0x1FAFF)); // emoji, a surrogate pair
            t += QChar(QChar::highSurrogate(c));
            t += QChar(QChar::lowSurrogate(c));
            break;
        }
        case 3:
            t += QChar(char16_t(azar.bounded(0x80, 0xD800))); // rest of the basic plane
            break;
        case 4:
            t += QChar(char16_t(azar.bounded(0xD800, 0xE000))); // unpaired surrogate
            break;
        case 5:
            t += Elegir(kNumericos);
            break;
        default:
            t += QChar(char16_t(azar.bounded(0x20, 0x7F)));
            break;
        }
    }

    QRandomGenerator azar;
};

bool CabeEnCampo(const QString& t) {
    for (QChar c : t)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E || c == u',') return false;
    return true;
}

bool TieneSustitutos(const QString& t) {
    for (QChar c : t)
        if (c.isSurrogate()) return true;
    return false;
}

QString Muestra(const QString& t) {
    return QString::fromLatin1(t.left(80).toUtf8().toHex()) + " (" + QString::number(t.size()) +
           " caracteres)";
}

} // namespace

// The message is only built when the check fails: building it every time would dominate the run.
#define VERIFICAR(condicion, detalle)                                                              \
    do {                                                                                           \
        if (!(condicion)) QFAIL(qPrintable(QStringLiteral(#condicion " con ") + (detalle)));       \
    } while (false)

class PruebaEntradaAleatoria : public QObject {
    Q_OBJECT

private slots:
    void ayudantesDeTexto() {
        Generador generador(12345);
        for (int n = 0; n < kEntradas; ++n) {
            const QString t = generador.Texto();
            const QString otro = generador.Corto();
            const int ancho = generador.Entero(-2, 60);

            const QString codificado = Codificar(t);
            VERIFICAR(CabeEnCampo(codificado), Muestra(t));
            VERIFICAR(Decodificar(codificado) == t, Muestra(t));
            Decodificar(t); // any text, never a crash

            QCOMPARE(TextoAncho(t, ancho).size(), qMax(ancho, 0));
            VERIFICAR(TextoAncho(t, ancho) == t.left(qMax(ancho, 0)).leftJustified(qMax(ancho, 0)),
                      Muestra(t));

            const QString codigo = FormatoCodigo(t, ancho);
            const QString recortado = t.trimmed();
            VERIFICAR(codigo.size() >= recortado.size(), Muestra(t));
            VERIFICAR(codigo.trimmed() == recortado, Muestra(t));
            VERIFICAR(FormatoCodigo(codigo, ancho) == codigo, Muestra(t));
            if (!recortado.isEmpty() && recortado.size() < ancho) QCOMPARE(codigo.size(), ancho);

            bool valido = true;
            const double importe = TextoAMoneda(t, &valido);
            VERIFICAR(std::isfinite(importe), Muestra(t));
            VERIFICAR(valido || importe == 0.0, Muestra(t));
            VERIFICAR(std::abs(importe) <= 922337203685477.5808, Muestra(t));
            if (valido) VERIFICAR(EsNumerico(QVariant(t)), Muestra(t));
            if (recortado.isEmpty()) QVERIFY(!valido && !EsNumerico(QVariant(t)));

            VERIFICAR(std::isfinite(LeerNumero(t)), Muestra(t));
            TextoAEntero(t);

            const int palabras = ContarPalabras(t);
            VERIFICAR(palabras >= 0 && palabras <= (t.size() + 1) / 2, Muestra(t));
            QCOMPARE(palabras, int(t.simplified().split(u' ', Qt::SkipEmptyParts).size()));

            const QString sinOtros = QuitarCaracteres(t, otro);
            for (QChar c : otro)
                VERIFICAR(!sinOtros.contains(c), Muestra(t));
            QVERIFY(sinOtros.size() <= t.size());

            if (!otro.isEmpty()) {
                VERIFICAR(ReemplazarCaracteres(t, otro, QStringLiteral("<>")) ==
                              t.split(otro).join(QStringLiteral("<>")),
                          Muestra(t));
                // Case-insensitive search treats a surrogate pair as one character, so half of
                // a pair is only compared in the case-sensitive replacement.
                if (!TieneSustitutos(otro))
                    VERIFICAR(ReemplazarTexto(t, otro, QStringLiteral("#")) ==
                                  t.split(otro, Qt::KeepEmptyParts, Qt::CaseInsensitive)
                                      .join(QStringLiteral("#")),
                              Muestra(t));
            } else {
                QCOMPARE(ReemplazarCaracteres(t, otro, QStringLiteral("x")), t);
            }

            const QString carpeta = ConBarra(t);
            if (!t.isEmpty()) {
                VERIFICAR(carpeta.endsWith(u'/'), Muestra(t));
                VERIFICAR(carpeta.size() == 1 || (carpeta[carpeta.size() - 2] != u'/' &&
                                                  carpeta[carpeta.size() - 2] != u'\\'),
                          Muestra(t));
            }

            ValorNoNulo(QVariant(t));
            LeerBooleano(t, true);
            QVERIFY(LeerBooleano(t, true) || !LeerBooleano(t, false));
            QCOMPARE(CodificarCp1252(t).size() <= t.size(), true);
        }
    }

    // Amounts written in every accepted form (sign, blanks, decimal comma or point, thousands
    // groups with the other sign) read as the same number as their plain form.
    void importesBienFormados() {
        QRandomGenerator azar(12345);
        for (int n = 0; n < kImportes; ++n) {
            const QString entero = QString::number(azar.bounded(0, 1000000000));
            QString decimales;
            for (int k = azar.bounded(5); k > 0; --k)
                decimales += QChar(u'0' + azar.bounded(10));
            const bool negativo = azar.bounded(2);
            const bool comaDecimal = azar.bounded(2);
            const bool conMiles = entero.size() > 3 && azar.bounded(2);
            const QChar decimal = comaDecimal ? u',' : u'.';
            const QChar miles = comaDecimal ? u'.' : u',';

            QString agrupado = entero;
            if (conMiles)
                for (qsizetype p = agrupado.size() - 3; p > 0; p -= 3)
                    agrupado.insert(p, miles);
            QString texto = QString(azar.bounded(3), u' ') + (negativo ? "-" : "") + agrupado;
            // A separator that appears once is read as the decimal one: a single thousands group
            // is followed by the decimal sign (with or without decimals) to read as thousands.
            if (!decimales.isEmpty() ||
                (conMiles && (agrupado.count(miles) == 1 || azar.bounded(2))))
                texto += decimal + decimales;
            texto += QString(azar.bounded(3), u' ');

            const double esperado =
                (QString(negativo ? "-" : "") + entero + "." + decimales + "0").toDouble();
            bool valido = false;
            const double leido = TextoAMoneda(texto, &valido);
            VERIFICAR(valido, texto);
            VERIFICAR(leido == (esperado == 0.0 ? 0.0 : esperado),
                      texto + " -> " + QString::number(leido, 'g', 17));
        }
    }
};

QTEST_GUILESS_MAIN(PruebaEntradaAleatoria)
#include "test_entrada_aleatoria.moc"

/*
 * Builds each data-sheet test in a fixed order: abrir must succeed before nueva, which reads the
 * session's context and connection string, and nueva must run before any reader, since they all go
 * through the grid pointer it sets. cargar and esperar let a count or page finish before cells,
 * captions, selector entries or statements are read. Statements land in enviadas under the mutex;
 * sentencias copies them and olvidarSentencias clears them under the same lock.
 */
#pragma once
// Fixture of the data sheet's tests: a fresh database with a table CLIENTES of n rows, the main
// session with the scripted operator, and a paged grid in a window of its own, shown and active,
// driven with real clicks and key presses. The grid's statements are recorded.
#include "BaseDePrueba.h"
#include "Captura.h"
#include "SesionDePrueba.h"
#include "datasheet/GrillaDatos.h"
#include "datasheet/VqDbGridUDB.h"
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

struct Planilla {
    explicit Planilla(bool conDemo = true) : base(conDemo) {}

    bool abrir() {
        if (!base.disponible()) return false;
        // The session is made only once the database is available; otherwise abrir returns false
        // without touching sesion, and ABRIR_PLANILLA turns that into a skip.
        sesion = std::make_unique<SesionDePrueba>(base);
        return sesion->abrir();
    }

    // CLIENTES: ID 1..n, CODIGO C001.., NOMBRE "CLIENTE n" (row 7 "O'BRIEN ÑANDÚ"), IMPORTE n x
    // 1,5.
    void crearClientes(int filas) {
        // Each engine gets its own DDL: PostgreSQL takes the text columns' types from the vq_texto
        // domains, SQLite gives them the VQ collation.
        base.ejecutar(base.esPostgres()
                          ? QStringLiteral("CREATE TABLE CLIENTES (ID integer PRIMARY KEY, CODIGO "
                                           "vq_texto10, NOMBRE vq_texto50, IMPORTE numeric(19,4))")
                          : QStringLiteral("CREATE TABLE CLIENTES (ID INTEGER PRIMARY KEY, CODIGO "
                                           "VARCHAR(10) COLLATE VQ, NOMBRE VARCHAR(50) COLLATE VQ, "
                                           "IMPORTE NUMERIC(19,4))"));
        QStringList valores;
        // One tuple per row: i = 7 gives (7, 'C007', 'O''BRIEN ÑANDÚ', 10.5) with the apostrophe
        // doubled for the SQL literal, and i = 12 gives (12, 'C012', 'CLIENTE 12', 18).
        for (int i = 1; i <= filas; ++i)
            valores << QStringLiteral("(%1, 'C%2', '%3', %4)")
                           .arg(i)
                           .arg(i, 3, 10, QLatin1Char('0'))
                           .arg(i == 7 ? QStringLiteral("O''BRIEN ÑANDÚ")
                                       : QStringLiteral("CLIENTE %1").arg(i))
                           .arg(i * 1.5);
        // With filas at zero or below no INSERT is sent, since an empty VALUES list would fail.
        if (!valores.isEmpty())
            base.ejecutar(QStringLiteral("INSERT INTO CLIENTES VALUES ") +
                          valores.join(QLatin1Char(',')));
    }

    // A new grid on `sql` in a window of 1280 x 800; `preparar` sets properties before the load.
    VqDbGridUDB& nueva(const QString& sql, qint32 tamano = 50) {
        // Replacing ventana deletes the previous window and, as its Qt child, the previous grid,
        // so grilla is reassigned below before anything reads it.
        ventana = std::make_unique<QWidget>();
        ventana->resize(1280, 800);
        auto* v = new QVBoxLayout(ventana.get());
        v->setContentsMargins(0, 0, 0, 0);
        grilla = new VqDbGridUDB(sesion->ctx, ventana.get());
        v->addWidget(grilla);
        grilla->pConnString = sesion->db().gConnString;
        grilla->SetSQL(sql);
        grilla->SetPageSize(tamano);
        grilla->LineaComando = QStringLiteral("@Server=x; @Password=secreta;");
        grilla->salida.carpeta = base.carpeta();
        // Exported files are only recorded in abiertos and reported as opened.
        grilla->salida.abrirArchivo = [this](const QString& ruta) {
            abiertos << ruta;
            return true;
        };
        grilla->alEjecutar = [this](const QString& s) {
            QMutexLocker bloqueo(&mutex);
            enviadas << s;
        };
        // Connected in the grid's context, so the recorder goes away with the grid.
        QObject::connect(grilla, &VqDbGridUDB::PaginaCargada, grilla,
                         [this](qint32& p) { cargadas << p; });
        ventana->show();
        // The window is made active so simulated key presses reach the focused widget; whether the
        // wait succeeds is not checked.
        QApplication::setActiveWindow(ventana.get());
        (void)QTest::qWaitForWindowActive(ventana.get());
        return *grilla;
    }

    // Waits until no count and no page is being read.
    bool esperar(int ms = 30000) {
        QElapsedTimer t;
        t.start();
        // Events are processed first so a load just queued by a click or key starts before
        // Cargando is polled.
        QCoreApplication::processEvents();
        // Polls every 5 ms and gives up with false once more than ms milliseconds, 30 s by
        // default, have passed.
        while (grilla->Cargando()) {
            if (t.elapsed() > ms) return false;
            QTest::qWait(5);
        }
        QCoreApplication::processEvents();
        return true;
    }
    bool cargar() {
        grilla->LoadVqDBGrid();
        return esperar();
    }

    // Valid only after nueva, since it dereferences the grid's inner grid.
    GrillaDatos& g() { return *grilla->MSFlexGrid1; }
    // Texts of grid column `c` (rows 1 and up), and of one row.
    QStringList columna(int c) {
        QStringList r;
        // Row 0 holds the captions, so data rows are read from 1.
        for (int f = 1; f < g().Rows(); ++f)
            r << g().TextMatrix(f, c);
        return r;
    }
    QStringList titulos() {
        QStringList r;
        for (int c = 1; c < g().Cols(); ++c)
            r << g().TextArray(c);
        return r;
    }
    QStringList entradasSelector() {
        QStringList r;
        for (int i = 0; i < grilla->cboPagSelect->count(); ++i)
            r << grilla->cboPagSelect->itemText(i);
        return r;
    }
    QStringList sentencias() {
        QMutexLocker bloqueo(&mutex);
        return enviadas;
    }
    void olvidarSentencias() {
        QMutexLocker bloqueo(&mutex);
        enviadas.clear();
    }
    QStringList textos() const {
        QStringList r;
        for (const auto& m : sesion->operador.mostrados)
            r << m.texto;
        return r;
    }
    int contar(const QString& sql) {
        // Counts through the direct connection, outside the grid; -1 when the query fails or
        // returns no row.
        QSqlQuery q(base.directa());
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }
    QString motivo() const {
        return base.disponible() ? QStringLiteral("no se pudo abrir la sesión") : base.motivo();
    }

    BaseDePrueba base;
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<QWidget> ventana;
    VqDbGridUDB* grilla = nullptr;
    QMutex mutex;
    QStringList enviadas;
    QList<qint32> cargadas;
    QStringList abiertos;
};

// Skips when no database is available, fails when only the session would not open; do-while(false)
// makes it one statement.
#define ABRIR_PLANILLA(p)                                                                          \
    do {                                                                                           \
        if (!(p).abrir()) {                                                                        \
            if (!(p).base.disponible()) QSKIP(qPrintable((p).base.motivo()));                      \
            QFAIL("no se pudo abrir la sesión");                                                   \
        }                                                                                          \
    } while (false)

// Types a text as a person does, accented letters included.
inline void TeclearEn(QWidget* destino, const QString& texto) {
    // ASCII goes through keyClick; any other character is sent as a Key_unknown event carrying it
    // as text, which a line edit inserts.
    for (QChar c : texto) {
        if (c.unicode() < 128)
            QTest::keyClick(destino, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, destino, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

inline const QString kEtiqueta = QStringLiteral("        Página        ");

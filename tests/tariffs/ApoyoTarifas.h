#pragma once
// Fixture of the tariff editor's tests: a fresh database, a session with the scripted operator
// and the real window, shown and active, driven with real key presses.
#include "BaseDePrueba.h"
#include "SesionDePrueba.h"
#include "tariffs/FrmTarifas.h"
#include "tariffs/GrillaTarifas.h"
#include "toolbar/UtilVq.h"
#include <QApplication>
#include <QLineEdit>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// One band as stored: (destination, quantity) -> (Banda, Valor).
using ClaveBanda = QPair<QString, double>;
using Bandas = QMap<ClaveBanda, QPair<double, double>>;

// The bands of list `codigo` as the database holds them, read with a plain connection.
inline Bandas BandasGuardadas(BaseDePrueba& base, const QString& codigo) {
    Bandas r;
    QSqlQuery q(base.directa());
    q.prepare(QStringLiteral("SELECT IdUnegDestino, Cantidad, Banda, Valor FROM PORTEZONAENCO "
                             "WHERE IdTarea = ?"));
    q.addBindValue(codigo);
    if (!q.exec()) qWarning() << q.lastError().text();
    while (q.next())
        r.insert({q.value(0).toString(), q.value(1).toDouble()},
                 {q.value(2).toDouble(), q.value(3).toDouble()});
    return r;
}

struct Editor {
    explicit Editor(bool conDemo = true)
        : propia(std::make_unique<BaseDePrueba>(conDemo)), base(*propia) {}
    // A second window on the database of another one (two clerks, one database).
    explicit Editor(BaseDePrueba& compartida) : base(compartida) {}

    // Opens the session and the window; false (with the reason in motivo()) when the engine is
    // not available.
    bool abrir() {
        if (!base.disponible()) return false;
        sesion = std::make_unique<SesionDePrueba>(base);
        if (!sesion->abrir()) return false;
        ventana = std::make_unique<FrmTarifas>(sesion->ctx);
        ventana->resize(1280, 800);
        ventana->show();
        QApplication::setActiveWindow(ventana.get());
        if (!QTest::qWaitForWindowActive(ventana.get())) return false;
        ventana->Iniciar();
        return true;
    }
    // Makes this window the active one (with two windows, keys go to the active one).
    bool activar() {
        QApplication::setActiveWindow(ventana.get());
        ventana->activateWindow();
        return QTest::qWaitForWindowActive(ventana.get());
    }
    QString motivo() const {
        return base.disponible() ? QStringLiteral("no se pudo abrir la ventana") : base.motivo();
    }

    FrmTarifas& v() { return *ventana; }
    GrillaTarifas& g() { return *ventana->MSFlexGrid1; }
    OperadorGuionado& op() { return sesion->operador; }
    UtilVq& barra() { return *ventana->UtilVq1; }

    QWidget* foco() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w : ventana.get();
    }
    // Keys and characters to whatever has the focus, as a person types them.
    void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(foco(), k, m);
    }
    void teclear(const QString& texto) {
        for (QChar c : texto)
            QTest::keyClick(foco(), c.toLatin1());
    }
    // Types into a header box (after focusing and emptying it) and confirms with Enter.
    void confirmarCaja(int indice, const QString& texto) {
        QLineEdit* caja = ventana->txtFields[static_cast<size_t>(indice)];
        caja->setFocus();
        caja->selectAll();
        QTest::keyClick(caja, Qt::Key_Backspace);
        teclear(texto);
        tecla(Qt::Key_Return);
    }
    // Opens a list by its code, as a person does.
    void abrirLista(const QString& codigo) { confirmarCaja(0, codigo); }
    // Types `texto` into cell (fila, columna) of the grid and confirms it with Enter.
    void escribirCelda(int fila, int columna, const QString& texto) {
        g().SetCelda(fila, columna);
        g().setFocus();
        teclear(texto);
        tecla(Qt::Key_Return);
    }
    // Column of a destination code ("   1") in the grid, or -1.
    int columnaDe(const QString& destino) const {
        for (int c = 2; c < ventana->MSFlexGrid1->Cols(); ++c)
            if (ventana->MSFlexGrid1->TextMatrix(0, c).right(4) == destino) return c;
        return -1;
    }

    // What the database holds, read with a plain connection.
    Bandas bandas(const QString& codigo) { return BandasGuardadas(base, codigo); }
    // One column of a header row ("" when there is no row, "<null>" for Null).
    QString cabecera(const QString& codigo, const QString& columna) {
        QSqlQuery q(base.directa());
        q.prepare(QStringLiteral("SELECT %1 FROM V_TA_TAREAS WHERE IdTarea = ?").arg(columna));
        q.addBindValue(codigo);
        if (!q.exec() || !q.next()) return QString();
        return q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString();
    }
    int contar(const QString& sql) {
        QSqlQuery q(base.directa());
        if (!q.exec(sql) || !q.next()) return -1;
        return q.value(0).toInt();
    }
    // Texts shown by the operator.
    QStringList textos() const {
        QStringList r;
        for (const auto& m : sesion->operador.mostrados)
            r << m.texto;
        return r;
    }

    std::unique_ptr<BaseDePrueba> propia;
    BaseDePrueba& base;
    std::unique_ptr<SesionDePrueba> sesion;
    std::unique_ptr<FrmTarifas> ventana;
};

#define ABRIR_EDITOR(e)                                                                            \
    do {                                                                                           \
        if (!(e).abrir()) {                                                                        \
            if (!(e).base.disponible()) QSKIP(qPrintable((e).base.motivo()));                      \
            QFAIL("no se pudo abrir la ventana");                                                  \
        }                                                                                          \
    } while (false)

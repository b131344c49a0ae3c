#pragma once
// Driving a modal window from a test: the window's exec() blocks the test function, so the test
// queues what it wants done on the window before the call that opens it.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Runs `accion` on the next modal window that opens (looked for every 10 ms for up to `segundos`),
// made active so that key presses reach its focused control. A window still open afterwards is
// rejected, so that a failing test never hangs on it. The answer stops the wait when it is
// destroyed: keep it while a window may open, so that no wait outlives the test that set it.
class EsperaModal {
public:
    explicit EsperaModal(QTimer* reloj) : reloj_(reloj) {}
    EsperaModal(EsperaModal&&) = default;
    ~EsperaModal() { delete reloj_.data(); }
    // True while no window has opened.
    bool pendiente() const { return reloj_ && reloj_->isActive(); }

private:
    QPointer<QTimer> reloj_;
};

[[nodiscard]] inline EsperaModal AlAbrirseModal(std::function<void(QWidget*)> accion,
                                                int segundos = 10) {
    auto* reloj = new QTimer;
    auto intentos = std::make_shared<int>(0);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, intentos, accion, segundos] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            if (++*intentos > segundos * 100) reloj->deleteLater();
            return;
        }
        reloj->stop();
        reloj->deleteLater();
        QApplication::setActiveWindow(w);
        (void)QTest::qWaitForWindowActive(w);
        accion(w);
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) d->reject();
    });
    reloj->start(10);
    return EsperaModal(reloj);
}

// Keys to whatever has the focus in the window `w`, as a person types them.
inline QWidget* Enfocado(QWidget* w) {
    QWidget* f = QApplication::focusWidget();
    return f && f->window() == w ? f : w;
}
inline void Teclear(QWidget* w, const QString& texto) {
    for (QChar c : texto)
        QTest::keyClick(Enfocado(w), c.toLatin1());
}
inline void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(Enfocado(w), k, m);
}

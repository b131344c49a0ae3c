/*
 * Shows the family's message boxes, input box, file-open dialog and progress display as Qt dialogs
 * with the window in ventana_ as parent. Mensaje splits the family's `botones` code into a button
 * set (low three bits, through botonesDe), an icon (bits 0x70) and a default-button flag, then
 * maps the clicked Qt button back to a Respuesta. The progress dialog lives from AbrirProgreso to
 * CerrarProgreso. AvanzarProgreso acts only while one is open, and opening a new one first closes
 * the one before.
 */
#include "platform/OperadorQt.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <cstdlib>

namespace {

// Pairs a Qt standard button with the Respuesta it answers. The order within a set decides which
// button counts as the second for SegundoPorDefecto.
struct BotonFamilia {
    QMessageBox::StandardButton boton;
    int respuesta;
};

// Set values 0 to 5 fit in the low three bits, so the mask drops the icon and default-button bits.
// An unknown set such as 6 or 7 gets a single Ok button, as Aceptar does.
std::vector<BotonFamilia> botonesDe(int conjunto) {
    switch (conjunto & 7) {
    case Botones::AceptarCancelar:
        return {{QMessageBox::Ok, Respuesta::Aceptar}, {QMessageBox::Cancel, Respuesta::Cancelar}};
    case Botones::AbortarReintentarIgnorar:
        return {{QMessageBox::Abort, Respuesta::Abortar},
                {QMessageBox::Retry, Respuesta::Reintentar},
                {QMessageBox::Ignore, Respuesta::Ignorar}};
    case Botones::SiNoCancelar:
        return {{QMessageBox::Yes, Respuesta::Si},
                {QMessageBox::No, Respuesta::No},
                {QMessageBox::Cancel, Respuesta::Cancelar}};
    case Botones::SiNo:
        return {{QMessageBox::Yes, Respuesta::Si}, {QMessageBox::No, Respuesta::No}};
    case Botones::ReintentarCancelar:
        return {{QMessageBox::Retry, Respuesta::Reintentar},
                {QMessageBox::Cancel, Respuesta::Cancelar}};
    default:
        return {{QMessageBox::Ok, Respuesta::Aceptar}};
    }
}

// Spanish captions replace Qt's own, and "&" marks the accelerator letter. A button outside these
// seven gets an empty caption.
QString textoBoton(QMessageBox::StandardButton b) {
    switch (b) {
    case QMessageBox::Ok:
        return QStringLiteral("Aceptar");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancelar");
    case QMessageBox::Abort:
        return QStringLiteral("&Anular");
    case QMessageBox::Retry:
        return QStringLiteral("&Reintentar");
    case QMessageBox::Ignore:
        return QStringLiteral("&Omitir");
    case QMessageBox::Yes:
        return QStringLiteral("&Sí");
    case QMessageBox::No:
        return QStringLiteral("&No");
    default:
        return QString();
    }
}

} // namespace

// Only the first "|" splits the text: "Bases de datos |*.MDB" becomes "Bases de datos (*.MDB)". A
// text without "|" goes to Qt unchanged.
QString FiltroQt(const QString& filtro) {
    const int barra = filtro.indexOf(QLatin1Char('|'));
    if (barra < 0) return filtro;
    return filtro.left(barra).trimmed() + QStringLiteral(" (") + filtro.mid(barra + 1).trimmed() +
           QStringLiteral(")");
}

int OperadorQt::Mensaje(const QString& texto, int botones, const QString& titulo) {
    QMessageBox caja(ventana_);
    // Without a title the box takes the program's, that is the main window's.
    caja.setWindowTitle(!titulo.isEmpty() ? titulo
                        : ventana_        ? ventana_->window()->windowTitle()
                                          : QApplication::applicationName());
    // Texts carry values of the database and of files (a point of sale's name, a cell): shown as
    // they are, never read as markup.
    caja.setTextFormat(Qt::PlainText);
    // "\r\n" is replaced before a lone "\r"; in the other order each Windows line end would become
    // two breaks.
    caja.setText(QString(texto)
                     .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                     .replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // 0x70 covers the icon values 16, 32, 48 and 64 and none of the set or SegundoPorDefecto (256)
    // bits. Exclamacion is 16 plus 32, so the masked value is compared as a whole rather than bit
    // by bit.
    switch (botones & 0x70) {
    case Botones::Critico:
        caja.setIcon(QMessageBox::Critical);
        break;
    case Botones::Pregunta:
        caja.setIcon(QMessageBox::Question);
        break;
    case Botones::Exclamacion:
        caja.setIcon(QMessageBox::Warning);
        break;
    case Botones::Informacion:
        caja.setIcon(QMessageBox::Information);
        break;
    default:
        caja.setIcon(QMessageBox::NoIcon);
        break;
    }
    const auto juego = botonesDe(botones);
    // All buttons are set at once before their captions change, because button() returns a button
    // only once it belongs to the box.
    QMessageBox::StandardButtons estandar;
    for (const auto& b : juego)
        estandar |= b.boton;
    caja.setStandardButtons(estandar);
    for (const auto& b : juego)
        caja.button(b.boton)->setText(textoBoton(b.boton));
    // SegundoPorDefecto on a one-button set falls back to the first button, so the index stays
    // inside `juego`.
    const size_t porDefecto = (botones & Botones::SegundoPorDefecto) && juego.size() > 1 ? 1 : 0;
    caja.setDefaultButton(juego[porDefecto].boton);
    // For a box of standard buttons, exec() returns the clicked button's value, which the loop
    // below matches against the set.
    const int elegido = caja.exec();
    for (const auto& b : juego)
        if (elegido == b.boton) return b.respuesta;
    // Closed with Escape or the window's close box.
    return juego.size() == 1 ? Respuesta::Aceptar : Respuesta::Cancelar;
}

std::optional<QString> OperadorQt::Entrada(const QString& texto, const QString& titulo,
                                           const QString& porDefecto) {
    // `ok` is false only when the dialog was cancelled. An accepted empty text comes back as an
    // empty string, not as nothing.
    bool ok = false;
    const QString r =
        QInputDialog::getText(ventana_, titulo, texto, QLineEdit::Normal, porDefecto, &ok);
    if (!ok) return std::nullopt;
    return r;
}

std::optional<QString> OperadorQt::ElegirArchivo(const QString& titulo, const QString& filtro) {
    const QString r = QFileDialog::getOpenFileName(ventana_, titulo, QString(), FiltroQt(filtro));
    // The dialog gives an empty path when cancelled, so an empty result counts as cancellation.
    if (r.isEmpty()) return std::nullopt;
    return r;
}

// `modo` is not used: the range 0 to 0 gives a busy indicator with no percentage.
void OperadorQt::AbrirProgreso(const QString& titulo, int /*modo*/) {
    CerrarProgreso();
    progreso_ = new QProgressDialog(titulo, QStringLiteral("Cancelar"), 0, 0, ventana_);
    // A plain-text label of the program's own keeps messages from being read as markup; setLabel
    // hands its ownership to the dialog.
    auto* etiqueta = new QLabel(progreso_);
    etiqueta->setTextFormat(Qt::PlainText);
    etiqueta->setAlignment(Qt::AlignCenter);
    progreso_->setLabel(etiqueta);
    progreso_->setLabelText(titulo);
    progreso_->setWindowTitle(titulo);
    progreso_->setWindowModality(Qt::WindowModal);
    // The dialog appears only when the work lasts longer than 300 milliseconds.
    progreso_->setMinimumDuration(300);
    progreso_->setValue(0);
    pasos_ = 0;
    // With the timer invalidated, the first AvanzarProgreso refreshes at once.
    ultimoRefresco_.invalidate();
}

bool OperadorQt::AvanzarProgreso(const QString& mensaje) {
    // With no open dialog nothing is shown and the answer is never a cancel.
    if (!progreso_) return false;
    ++pasos_;
    // A step can be one row of a long read: the dialog is brought up to date and the window's
    // events served some thirty times a second, not at every step.
    constexpr qint64 kRefrescoMs = 30;
    // Between refreshes the cancel flag is read without serving events, so a click on Cancelar is
    // seen at the next refresh at the latest.
    if (ultimoRefresco_.isValid() && ultimoRefresco_.elapsed() < kRefrescoMs)
        return progreso_->wasCanceled();
    ultimoRefresco_.start();
    if (progreso_->labelText() != mensaje) progreso_->setLabelText(mensaje);
    progreso_->setValue(pasos_ % 100);
    // Serving events here is what lets a click on Cancelar reach the dialog while the caller's
    // loop runs.
    QCoreApplication::processEvents();
    return progreso_->wasCanceled();
}

void OperadorQt::CerrarProgreso() {
    if (!progreso_) return;
    progreso_->close();
    // The pointer is reset so that later AvanzarProgreso and CerrarProgreso calls do nothing until
    // the next AbrirProgreso.
    delete progreso_;
    progreso_ = nullptr;
}

void OperadorQt::Ceder() {
    QCoreApplication::processEvents();
}

void OperadorQt::FinalizarProceso(int codigo) {
    // std::exit runs static destructors and atexit handlers but does not unwind the stack, so the
    // callers' local objects are never destroyed.
    std::exit(codigo);
}

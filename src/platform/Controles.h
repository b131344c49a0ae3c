#pragma once
#include "platform/ErrorVq.h"
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class Operador;
class QLineEdit;
class QWidget;

// Control helpers of the family's helper library: the binding, tag and index that the family's
// forms keep on their controls, the confirming keys, the focus movement, the character filter,
// emptying a form, and the Abort/Retry/Ignore error dialog. Sizing and filling bound boxes from
// the database is in startup/LlenadoControles.h.
//
// A control's binding ("DataField"), tag ("Tag") and index in a control array ("Index") are
// dynamic properties of the widget; a widget without "Index" is not part of an array.

QString CampoDeDatos(const QWidget* control);
void AsignarCampoDeDatos(QWidget* control, const QString& campo);
QString Etiqueta(const QWidget* control);
void AsignarEtiqueta(QWidget* control, const QString& etiqueta);
// Index in its control array, or -1.
int IndiceEnArreglo(const QWidget* control);
void AsignarIndice(QWidget* control, int indice);
bool EnArregloControles(const QWidget* control);

// True for the keys that confirm an entry and move on (family key codes, see CodigoTecla):
// Enter, Up and Down.
bool EsTeclaAvance(int codigoTecla);

// Moves the focus from `actual` to the next control that takes the keyboard focus (Up: the
// previous one), skipping hidden and disabled controls.
void SiguienteControl(QWidget* actual, int codigoTecla);

// Filters a character typed into a text box: control characters other than backspace are
// cancelled (false); any other character passes unchanged.
bool FiltrarTecla(QLineEdit* caja, QChar& caracter);

// Empties every text box of the window.
void LimpiarFormulario(QWidget* ventana);

// Index of the box bound to `campo` (without regard to case), or -1.
int IndiceControl(const QString& campo, const QList<QLineEdit*>& cajas);

// Shows the error with Abort, Retry and Ignore and returns the answer: 3 Abortar, 4 Reintentar,
// 5 Ignorar (a box closed any other way counts as Abortar).
int DialogoError(Operador& operador, const ErrorVq& error, const QString& rutina = QString());

// Text of a value as the forms show it: Null gives "", numbers their shortest exact decimal form
// with "." ("250", "12.5"), booleans "1"/"0", anything else its own text.
QString TextoValor(const QVariant& valor);
// The same for a number: 15 significant digits (more when a large number's own decimals, up to
// four, need them to read back as the same number), no exponent, no trailing zeros.
QString TextoNumero(double valor);

#pragma once
class QWidget;

// With the environment variable VQ_CAPTURA_VENTANA naming a PNG file, the program saves a picture
// of its window there as soon as the window is on screen and ends: a check, without a display
// (QT_QPA_PLATFORM=offscreen), that an installed program starts and shows its window.
//
// Called before the window's start-up. Once the window is visible it is grabbed, the file written
// (under a temporary name, renamed over an absent or regular file only), the line
// "Ventana capturada: <título> (<ancho>x<alto>)" printed on the standard output and the event loop
// left with status 0. A modal window that opens first (a message, the connection dialog) is what
// a person would see instead: it is the one saved, its title goes to the standard error and the
// process ends with status 1 at once; a file that cannot be written ends it with status 1 too.
// Without the variable nothing happens; false then.
bool CapturarAlMostrar(QWidget& ventana);

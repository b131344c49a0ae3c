#pragma once
#include <QColor>
#include <QPixmap>
#include <QString>

// The command toolbar's themes: each names the resource type its pictures live under and the
// colours of the captions and of the control.
//
//   Theme  type      first caption colour        control background   control text
//   0      "BLACK"   the system window-text      70, 70, 70           255, 255, 255
//   1      "BLUE"    21, 66, 139                 142, 176, 218        21, 66, 139
//   2      "SILVER"  92, 98, 106                 208, 212, 221        92, 98, 106
//
// Pictures of a theme (PNG, drawn for this program, resources/barra/<type>/<id>.png): 101 the
// bar's middle strip, 102 its left end, 103 its right end; 135, 136, 137 left, middle and right
// piece of a highlighted button; 138, 139, 140 the same of a normal button; 141 the background.
struct TemaBarra {
    QString tipo;
    QColor colorCaption;
    QColor colorFondo;
    QColor colorTexto;
};

// The theme of number `tema` (any number other than 0, 1, 2 gives theme 0).
TemaBarra TemaDeBarra(int tema);

namespace ImagenBarra {
constexpr int Franja = 101;
constexpr int ExtremoIzquierdo = 102;
constexpr int ExtremoDerecho = 103;
constexpr int ResaltadoIzquierda = 135;
constexpr int ResaltadoCentro = 136;
constexpr int ResaltadoDerecha = 137;
constexpr int BotonIzquierda = 138;
constexpr int BotonCentro = 139;
constexpr int BotonDerecha = 140;
constexpr int Fondo = 141;
} // namespace ImagenBarra

// Picture `id` of resource type `tipo` ("BLACK" for a type that is not one of the three). Read
// straight from the program's resources: no file is written. Raises ExcepcionVq (326, source
// "<executable>.cLoadResPicture") when the picture is missing or unreadable.
QPixmap CargarImagenTema(int id, const QString& tipo);

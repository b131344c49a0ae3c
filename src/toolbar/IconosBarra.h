#pragma once
#include <QList>
#include <QPixmap>

// The command toolbar's own image list: 16 pictures drawn in code, the eight commands in their
// bar order (Nuevo, Borrar, Reporte, Consultar, Planilla, Cancelar, Grabar, Cerrar) in full colour
// first, then the same eight greyed out for the disabled state. Element i of the list is image
// i + 1 of the family's 1-based image indexes. `lado` is the side in pixels.
QList<QPixmap> ListaImagenesBarra(int lado = 24);

#!/usr/bin/env python3
"""Draws the command toolbar's theme pictures (resources/barra/<TEMA>/<id>.png).

Three themes, BLACK, BLUE and SILVER, each with the pieces the toolbar is assembled from:
101 middle strip of the bar, 102 its left end, 103 its right end, 135-137 left, middle and
right piece of a highlighted button, 138-140 the same of a normal button, 141 the background
picture. Only the standard library: run it again after changing a colour.
"""
import os
import struct
import zlib

ALTO_BARRA = 60
ALTO_BOTON = 52
RADIO = 4.0


def hexa(c):
    c = c.lstrip('#')
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def mezcla(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def degradado(paradas, t):
    """Colour at t (0..1) of a gradient given as [(t, colour), ...]."""
    for (t0, c0), (t1, c1) in zip(paradas, paradas[1:]):
        if t0 <= t <= t1:
            return mezcla(c0, c1, 0.0 if t1 == t0 else (t - t0) / (t1 - t0))
    return paradas[-1][1]


def vidrio(arriba, medio_alto, medio_bajo, abajo):
    """A glass gradient: light upper half, a step at the middle, a darker lower half."""
    return [(0.0, hexa(arriba)), (0.48, hexa(medio_alto)), (0.5, hexa(medio_bajo)),
            (1.0, hexa(abajo))]


def escribir_png(ruta, ancho, alto, pixeles):
    filas = b''.join(b'\x00' + bytes(b for p in fila for b in p) for fila in pixeles)
    def bloque(tipo, datos):
        return (struct.pack('>I', len(datos)) + tipo + datos +
                struct.pack('>I', zlib.crc32(tipo + datos) & 0xffffffff))
    png = (b'\x89PNG\r\n\x1a\n' +
           bloque(b'IHDR', struct.pack('>IIBBBBB', ancho, alto, 8, 6, 0, 0, 0)) +
           bloque(b'IDAT', zlib.compress(filas, 9)) + bloque(b'IEND', b''))
    with open(ruta, 'wb') as f:
        f.write(png)


def dentro_redondeado(x, y, ancho, alto, radio, izquierda, derecha):
    """Whether the point lies inside a rectangle whose chosen sides have rounded corners."""
    if x < 0 or y < 0 or x > ancho or y > alto:
        return False
    for cx, lado in ((radio, izquierda), (ancho - radio, derecha)):
        if not lado:
            continue
        if (x < radio and cx == radio) or (x > ancho - radio and cx == ancho - radio):
            for cy in (radio, alto - radio):
                if (y < radio and cy == radio) or (y > alto - radio and cy == alto - radio):
                    if (x - cx) ** 2 + (y - cy) ** 2 > radio ** 2:
                        return False
    return True


def pieza(ancho, alto, relleno, borde, izquierda, derecha, linea_alta=None):
    """A piece of a rounded box: a gradient inside a one-pixel border; the ends that are not
    rounded stay open so that pieces join without a seam."""
    pixeles = []
    for y in range(alto):
        fila = []
        for x in range(ancho):
            cubre = 0
            borde_n = 0
            for sy in range(4):
                for sx in range(4):
                    px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                    if dentro_redondeado(px, py, ancho, alto, RADIO, izquierda, derecha):
                        cubre += 1
                        interior = dentro_redondeado(
                            px - (1 if izquierda else 0), py - 1,
                            ancho - (1 if izquierda else 0) - (1 if derecha else 0), alto - 2,
                            max(RADIO - 1, 0.5), izquierda, derecha)
                        if not interior:
                            borde_n += 1
            if cubre == 0:
                fila.append((0, 0, 0, 0))
                continue
            color = degradado(relleno, y / max(alto - 1, 1))
            if linea_alta is not None and y == 1:
                color = mezcla(color, hexa(linea_alta), 0.6)
            color = mezcla(color, hexa(borde), borde_n / cubre)
            fila.append(tuple(int(round(c)) for c in color) + (int(round(255 * cubre / 16)),))
        pixeles.append(fila)
    return pixeles


def fondo(base, linea):
    """Background picture: the control's colour with a fine diagonal weave."""
    b, l = hexa(base), hexa(linea)
    lado = 48
    return lado, [[tuple(l if (x + y) % 6 == 0 or (x - y) % 12 == 0 else b) + (255,)
                   for x in range(lado)] for y in range(lado)]


TEMAS = {
    'BLACK': dict(
        barra=vidrio('#6a6a6a', '#4e4e4e', '#3c3c3c', '#262626'), borde_barra='#121212',
        linea_barra='#9c9c9c',
        boton=vidrio('#fbfbfb', '#e6e6e6', '#d6d6d6', '#e9e9e9'), borde_boton='#7c7c7c',
        fondo=('#464646', '#505050')),
    'BLUE': dict(
        barra=vidrio('#e4eefc', '#c9ddf6', '#b5cfef', '#8eb0da'), borde_barra='#6591c9',
        linea_barra='#ffffff',
        boton=vidrio('#ffffff', '#eaf2fd', '#d9e7f9', '#ecf3fd'), borde_boton='#9dbbe3',
        fondo=('#8eb0da', '#98b9e1')),
    'SILVER': dict(
        barra=vidrio('#f7f8fa', '#e6e9ee', '#dadee5', '#c9ced8'), borde_barra='#9198a5',
        linea_barra='#ffffff',
        boton=vidrio('#ffffff', '#f3f4f7', '#e6e9ee', '#f4f5f8'), borde_boton='#adb3be',
        fondo=('#d0d4dd', '#d8dce4')),
}
RESALTE = vidrio('#fffbe8', '#ffeaa8', '#ffd760', '#ffe9a0')
BORDE_RESALTE = '#c29a4a'


def main():
    raiz = os.path.dirname(os.path.abspath(__file__))
    for tema, t in TEMAS.items():
        carpeta = os.path.join(raiz, tema)
        os.makedirs(carpeta, exist_ok=True)
        piezas = {
            101: (8, ALTO_BARRA, pieza(8, ALTO_BARRA, t['barra'], t['borde_barra'], False, False,
                                       t['linea_barra'])),
            102: (8, ALTO_BARRA, pieza(8, ALTO_BARRA, t['barra'], t['borde_barra'], True, False,
                                       t['linea_barra'])),
            103: (8, ALTO_BARRA, pieza(8, ALTO_BARRA, t['barra'], t['borde_barra'], False, True,
                                       t['linea_barra'])),
            135: (6, ALTO_BOTON, pieza(6, ALTO_BOTON, RESALTE, BORDE_RESALTE, True, False)),
            136: (4, ALTO_BOTON, pieza(4, ALTO_BOTON, RESALTE, BORDE_RESALTE, False, False)),
            137: (6, ALTO_BOTON, pieza(6, ALTO_BOTON, RESALTE, BORDE_RESALTE, False, True)),
            138: (6, ALTO_BOTON, pieza(6, ALTO_BOTON, t['boton'], t['borde_boton'], True, False)),
            139: (4, ALTO_BOTON, pieza(4, ALTO_BOTON, t['boton'], t['borde_boton'], False, False)),
            140: (6, ALTO_BOTON, pieza(6, ALTO_BOTON, t['boton'], t['borde_boton'], False, True)),
        }
        lado, pix = fondo(*t['fondo'])
        piezas[141] = (lado, lado, pix)
        for numero, (ancho, alto, pixeles) in piezas.items():
            escribir_png(os.path.join(carpeta, '%d.png' % numero), ancho, alto, pixeles)


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Reads an exported sheet back with an independent reader and prints it as JSON.

.xlsx through openpyxl: for every cell its type ("n" number, "d" date, "s" text), value (dates
as yyyy-mm-dd), number format, bold, font colour, fill colour and left border style; the width of
every column that has one. .csv through the csv module (UTF-8 with BOM, ";").
"""
import csv
import json
import sys


def rgb(color):
    """The colour as ARGB text, or None for no colour or a theme colour."""
    if color is None or not isinstance(color.rgb, str) or color.type != "rgb":
        return None
    return color.rgb


def libro(ruta):
    import openpyxl

    wb = openpyxl.load_workbook(ruta)
    hoja = wb.worksheets[0]
    celdas = []
    for fila in hoja.iter_rows():
        for c in fila:
            if c.value is None and not c.font.b:
                continue
            if c.is_date:
                tipo, valor = "d", c.value.date().isoformat()
            elif isinstance(c.value, (int, float)):
                tipo, valor = "n", c.value
            else:
                tipo, valor = "s", c.value
            celdas.append({
                "fila": c.row, "columna": c.column, "tipo": tipo, "valor": valor,
                "formato": c.number_format, "negrita": bool(c.font.b),
                "letra": rgb(c.font.color),
                "relleno": rgb(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                "borde": c.border.left.style,
            })
    anchos = {k: round(d.width, 2) for k, d in hoja.column_dimensions.items() if d.width}
    return {"nombre": hoja.title, "filas": hoja.max_row, "anchos": anchos, "celdas": celdas}


def texto(ruta):
    with open(ruta, "rb") as f:
        bom = f.read(3) == b"\xef\xbb\xbf"
    with open(ruta, newline="", encoding="utf-8-sig") as f:
        filas = list(csv.reader(f, delimiter=";"))
    with open(ruta, "rb") as f:
        crlf = b"\r\n" in f.read()
    return {"bom": bom, "crlf": crlf, "filas": filas}


ruta = sys.argv[1]
print(json.dumps(texto(ruta) if ruta.lower().endswith(".csv") else libro(ruta), ensure_ascii=False))

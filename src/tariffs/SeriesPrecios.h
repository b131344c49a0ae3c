#pragma once
#include <QPointF>
#include <QString>
#include <vector>

struct Comparacion;
struct ListaBandas;

// What the chart of a list draws: for each destination, the freight a shipment pays (before VAT)
// against its quantity, band by band, as a quote works it out.
//
// A band covers the quantities above the threshold before it up to its own ("Cant. Hasta"); the
// first band starts at 0. An "A" band (aforo) pays its flat amount over the whole band: a level
// step. A "V" band (valor unitario: a band whose Valor is not 0) pays its unit price times the
// quantity: a segment that rises from the band's first quantity to its top. With the list's
// "Multiplicar el importe por la unidad de medida" an "A" amount is a price per unit too and rises
// the same way. A band without an amount (an empty cell, or 0) has no price: the line breaks there.
// A threshold repeated for one destination counts once, the first time.

// The top of a band with a price: where the chart puts a marker.
struct TopeBanda {
    double cantidad = 0; // the band's threshold
    double importe = 0;  // the freight of a shipment of exactly that quantity
    double monto = 0;    // the amount as the grid shows it: the flat amount or the unit price
    bool aforo = true;   // "A" (true) or "V"
};

struct CurvaPrecios {
    QString destino;                          // code, 4 characters
    std::vector<std::vector<QPointF>> tramos; // unbroken pieces of the line, in ascending quantity
    std::vector<TopeBanda> topes;             // one per band with a price, in ascending quantity
};

// The curves of destinations `indices` (positions in lista.destinos), in that order; an index
// out of range gives an empty curve.
std::vector<CurvaPrecios> CurvasPrecios(const ListaBandas& lista, const std::vector<int>& indices,
                                        bool porUnidad);

// Positions in lista.destinos of the destinations with at least one band with a price.
std::vector<int> DestinosConPrecio(const ListaBandas& lista);

// One side of a comparison as bands: the bands before (`antes`) or those after, destinations in
// the order they first appear.
ListaBandas LadoComparacion(const Comparacion& c, bool antes);

// What a marker says: "Cant. Hasta 100: aforo 120,00", "Cant. Hasta 100: valor unitario 2,5 × 100
// = 250,00", in the clerk's regional number form.
QString TextoTope(const TopeBanda& tope, bool porUnidad);

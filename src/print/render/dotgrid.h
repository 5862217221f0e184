#pragma once

#include <cstdint>
#include <vector>

// Puts the edges of a bar code onto a raster device's grid of whole dots, along one axis.
//
// Where a module is not a whole number of dots, rounding every edge to its nearest dot keeps the
// code's width but lets the spare dots fall anywhere: a narrow bar may come out wide. Here each
// edge goes to one of the two dots beside it, chosen so that what scanners measure stays closest
// to the design: the widths of narrow and wide elements for codes of two bar widths, the
// distances from one bar's edge to the next bar's same edge for the others. The first and last
// edges are rounded, so the code keeps its width within one dot, and no element is thinner than
// a dot.
class DotGrid
{
public:
    enum class Measure {
        Edges, // edge to similar edge (Code 128, EAN, UPC, Code 93) and 2-D codes
        Widths, // narrow against wide elements (Code 39, 2 of 5, Codabar, MSI)
        Nearest, // each edge on its nearest dot (the heights of linear bars)
    };

    // edges: every edge across the axis in the painter's local units, in any order and with
    // repeats; device coordinate = scale × local + offset, scale not 0; module: one module in
    // device dots.
    void snap(const std::vector<double> &edges, double scale, double offset, double module,
        Measure measure);
    // The device coordinate of an edge that was given to snap().
    double at(double local) const;

private:
    void fit(double module, Measure measure);

    std::vector<double> m_local; // sorted, distinct
    std::vector<double> m_exact; // device coordinates, ascending
    std::vector<double> m_snapped; // in the order of m_local
    std::vector<double> m_cost;
    std::vector<std::uint8_t> m_from;
};

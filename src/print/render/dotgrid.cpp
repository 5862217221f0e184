#include "dotgrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double tolerance = 1e-7;
constexpr double infinite = std::numeric_limits<double>::infinity();

// Scanners tell module counts apart with about half a module to spare; errors beyond a third of
// a module cost far more than the square of their size.
double errorCost(double modules)
{
    const double x = std::abs(modules);
    return x * x + (x > 0.33 ? 20 * (x - 0.33) : 0);
}

} // namespace

void DotGrid::snap(
    const std::vector<double> &edges, double scale, double offset, double module, Measure measure)
{
    m_local = edges;
    std::sort(m_local.begin(), m_local.end());
    m_local.erase(std::unique(m_local.begin(), m_local.end(),
                      [](double a, double b) { return b - a < tolerance; }),
        m_local.end());
    m_exact.clear();
    for (double x : m_local)
        m_exact.push_back(scale * x + offset);
    if (scale < 0)
        std::reverse(m_exact.begin(), m_exact.end());
    fit(std::max(module, 1e-6), measure);
    if (scale < 0)
        std::reverse(m_snapped.begin(), m_snapped.end());
}

double DotGrid::at(double local) const
{
    const auto it = std::lower_bound(m_local.begin(), m_local.end(), local - tolerance);
    if (it == m_local.end())
        return m_snapped.empty() ? local : m_snapped.back();
    return m_snapped[size_t(it - m_local.begin())];
}

// A cheapest path through the choices. Edge j lies on the dot below or above its exact place;
// a state holds the choices for edges j - 1 and j (bit 1 and bit 0), so that each step sees the
// element it closes and the pair of elements before it.
void DotGrid::fit(double module, Measure measure)
{
    const size_t n = m_exact.size();
    m_snapped.assign(n, 0);
    if (n < 3 || measure == Measure::Nearest) {
        for (size_t j = 0; j < n; ++j)
            m_snapped[j] = std::round(m_exact[j]);
        return;
    }
    const auto dot = [&](size_t j, int choice) {
        if (j == 0 || j + 1 == n)
            return std::round(m_exact[j]);
        return std::floor(m_exact[j] + tolerance) + choice;
    };
    m_cost.assign(4 * n, infinite);
    m_from.assign(4 * n, 0);
    for (int c = 0; c < 2; ++c) {
        const double width = dot(1, c) - dot(0, 0);
        if (width >= 1)
            m_cost[4 + c] = errorCost((width - (m_exact[1] - m_exact[0])) / module);
    }
    for (size_t j = 2; j < n; ++j) {
        const double element = m_exact[j] - m_exact[j - 1];
        const double pair = m_exact[j] - m_exact[j - 2];
        for (int state = 0; state < 4; ++state) {
            const double before = m_cost[4 * (j - 1) + state];
            if (before == infinite)
                continue;
            const int previous = state >> 1, last = state & 1;
            for (int c = 0; c < 2; ++c) {
                const double width = dot(j, c) - dot(j - 1, last);
                if (width < 1)
                    continue;
                double cost;
                if (measure == Measure::Widths) {
                    // Relative to the element: a wide one takes a spare dot more easily.
                    cost = errorCost((width - element) / element);
                } else {
                    const double span = dot(j, c) - dot(j - 2, previous);
                    cost = errorCost((span - pair) / module)
                        + errorCost((width - element) / module) / 4;
                }
                const int next = (last << 1) | c;
                if (before + cost < m_cost[4 * j + next]) {
                    m_cost[4 * j + next] = before + cost;
                    m_from[4 * j + next] = std::uint8_t(state);
                }
            }
        }
    }
    int best = 0;
    for (int state = 1; state < 4; ++state)
        if (m_cost[4 * (n - 1) + state] < m_cost[4 * (n - 1) + best])
            best = state;
    if (m_cost[4 * (n - 1) + best] == infinite) {
        // Elements thinner than a dot: plain rounding is all there is.
        for (size_t j = 0; j < n; ++j)
            m_snapped[j] = std::round(m_exact[j]);
        return;
    }
    for (size_t j = n; j-- > 0;) {
        m_snapped[j] = dot(j, best & 1);
        best = m_from[4 * j + best];
    }
}

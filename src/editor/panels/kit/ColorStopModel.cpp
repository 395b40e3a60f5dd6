/*
 * Applies the stop editing rules to the bound list: each edit reads the whole list, changes a copy
 * and writes it back with a single set. The static helpers sort by location, find the widest gap
 * and interpolate colour; addStop uses the last two to place and colour a new stop. The selection
 * is an id held in m_selected, and selectedIndex resolves it to a list position on each use.
 */
#include "editor/panels/kit/ColorStopModel.h"

#include <algorithm>

namespace glimplet {

ColorStopModel::ColorStopModel(Binding<QList<ColorStop>> stops, int maximumStops)
    : m_stops(std::move(stops))
    , m_maximumStops(maximumStops)
{ }

QList<ColorStop> ColorStopModel::sortedByLocation(QList<ColorStop> stops)
{
    // stable_sort keeps stops at equal locations in their list order.
    std::stable_sort(stops.begin(), stops.end(),
        [](const ColorStop& a, const ColorStop& b) { return a.location < b.location; });
    return stops;
}

double ColorStopModel::largestGapMidpoint(const QList<ColorStop>& stops)
{
    // Edges are 0, the sorted locations, then 1. Stops at 0, 0.2 and 1 give gaps of 0, 0.2, 0 and
    // 0.8, so the result is 0.6. No stops gives the single gap 0 … 1, so the result is 0.5.
    QList<double> edges { 0 };
    for (const ColorStop& stop : sortedByLocation(stops))
        edges.append(stop.location);
    edges.append(1);
    // Starting below zero means even a zero-width first gap is taken, and the strict > keeps the
    // first of equal gaps.
    double bestGap = -1;
    double bestStart = 0;
    for (qsizetype i = 1; i < edges.size(); ++i) {
        const double gap = edges[i] - edges[i - 1];
        if (gap > bestGap) {
            bestGap = gap;
            bestStart = edges[i - 1];
        }
    }
    return bestStart + bestGap * 0.5;
}

LayerColor ColorStopModel::interpolatedColor(const QList<ColorStop>& stops, double location)
{
    const QList<ColorStop> sorted = sortedByLocation(stops);
    if (sorted.isEmpty())
        return { 1, 1, 1, 1 };
    // At or before the first stop the colour is the first stop's colour; at or past the last it is
    // the last stop's colour.
    if (sorted.first().location >= location)
        return sorted.first().color;
    if (location >= sorted.last().location)
        return sorted.last().color;
    for (qsizetype i = 1; i < sorted.size(); ++i) {
        const ColorStop& lower = sorted[i - 1];
        const ColorStop& upper = sorted[i];
        if (lower.location <= location && location <= upper.location) {
            // Two stops at one place must not divide by zero.
            const double t = (location - lower.location) / std::max(0.0001, upper.location - lower.location);
            auto mix = [t](double a, double b) { return a + (b - a) * t; };
            return { mix(lower.color.red, upper.color.red), mix(lower.color.green, upper.color.green),
                mix(lower.color.blue, upper.color.blue), mix(lower.color.alpha, upper.color.alpha) };
        }
    }
    return sorted.last().color;
}

std::optional<qsizetype> ColorStopModel::selectedIndex() const
{
    if (!m_selected)
        return std::nullopt;
    // A linear search by id; the index is a position in the unsorted list.
    const QList<ColorStop> list = stops();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == *m_selected)
            return i;
    }
    return std::nullopt;
}

void ColorStopModel::selectFirstStopIfNeeded()
{
    if (m_selected)
        return;
    const QList<ColorStop> sorted = sortedByLocation(stops());
    if (!sorted.isEmpty())
        m_selected = sorted.first().id;
}

void ColorStopModel::addStop(std::optional<double> location)
{
    QList<ColorStop> list = stops();
    // A full list is left untouched, which is the same test canAdd uses.
    if (list.size() >= m_maximumStops)
        return;
    ColorStop stop;
    stop.location = location.value_or(largestGapMidpoint(list));
    // The colour is read from the list before the append, so the new stop takes the colour the
    // gradient already has there.
    stop.color = interpolatedColor(list, stop.location);
    list.append(stop);
    m_stops.set(list);
    m_selected = stop.id;
}

void ColorStopModel::moveStop(const QUuid& id, double x, double width)
{
    // Selects the id even when the list does not hold it; selectedIndex then reports no selection.
    m_selected = id;
    QList<ColorStop> list = stops();
    const auto it
        = std::find_if(list.begin(), list.end(), [&](const ColorStop& stop) { return stop.id == id; });
    if (it == list.end())
        return;
    // For example, x = 250 on a 200-wide bar gives 1.25, which is clamped to 1. A width below 1 is
    // treated as 1.
    it->location = std::clamp(x / std::max(1.0, width), 0.0, 1.0);
    m_stops.set(list);
}

void ColorStopModel::removeSelectedStop()
{
    QList<ColorStop> list = stops();
    const std::optional<qsizetype> index = selectedIndex();
    // The same conditions as canRemove: nothing happens at two stops or fewer, or without a
    // selected stop.
    if (list.size() <= 2 || !index)
        return;
    list.removeAt(*index);
    m_stops.set(list);
    const QList<ColorStop> sorted = sortedByLocation(list);
    // After the removal the lowest remaining stop is selected.
    m_selected = sorted.isEmpty() ? std::nullopt : std::optional<QUuid>(sorted.first().id);
}

QColor ColorStopModel::selectedStopColor() const
{
    const std::optional<qsizetype> index = selectedIndex();
    return index ? stops()[*index].color.toColor() : QColor(Qt::white);
}

void ColorStopModel::setSelectedStopColor(const QColor& color)
{
    const std::optional<qsizetype> index = selectedIndex();
    if (!index)
        return;
    QList<ColorStop> list = stops();
    // Changes only the selected stop, converted to a LayerColor.
    list[*index].color = LayerColor::fromColor(color);
    m_stops.set(list);
}

} // namespace glimplet

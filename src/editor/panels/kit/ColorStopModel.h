#pragma once

#include "core/Binding.h"
#include "editor/model/ColorStop.h"

#include <QColor>
#include <QList>
#include <QUuid>
#include <optional>

namespace glimplet {

// The editing rules of a gradient's colour stops, over a bound list it never copies. New stops go to the
// end of the list and moved stops keep their place in it; whatever needs order sorts a copy by location
// (equal locations keep their list order). The selection is the model's own: it names a stop by id, and a
// name the list no longer holds counts as no selection.
class ColorStopModel {
public:
    ColorStopModel(Binding<QList<ColorStop>> stops, int maximumStops);

    QList<ColorStop> stops() const { return m_stops.get(); }
    int maximumStops() const { return m_maximumStops; }

    static QList<ColorStop> sortedByLocation(QList<ColorStop> stops);
    // The middle of the widest gap in 0, the locations in order, 1; the first of equal gaps wins.
    static double largestGapMidpoint(const QList<ColorStop>& stops);
    // The colour the gradient has at `location`; opaque white for no stops.
    static LayerColor interpolatedColor(const QList<ColorStop>& stops, double location);

    std::optional<QUuid> selectedID() const { return m_selected; }
    // The list position of the selected stop, none when the selection names no stop of the list.
    std::optional<qsizetype> selectedIndex() const;
    void select(const QUuid& id) { m_selected = id; }
    void clearSelection() { m_selected.reset(); }
    void selectFirstStopIfNeeded();

    bool canAdd() const { return stops().size() < m_maximumStops; }
    bool canRemove() const { return stops().size() > 2 && selectedIndex().has_value(); }

    // Appends a stop at `location` (unclamped) or, without one, at the middle of the largest gap, coloured
    // as the gradient is there, and selects it. Nothing happens when the list is full.
    void addStop(std::optional<double> location = std::nullopt);
    // Selects the stop and moves it to `x` along a bar `width` wide, pinned to 0 … 1.
    void moveStop(const QUuid& id, double x, double width);
    // Removes the selected stop and selects the lowest one left; the list never goes below two stops.
    void removeSelectedStop();

    // The selected stop's colour, white while none is selected; setting it changes only that stop.
    QColor selectedStopColor() const;
    void setSelectedStopColor(const QColor& color);

private:
    Binding<QList<ColorStop>> m_stops;
    int m_maximumStops;
    std::optional<QUuid> m_selected;
};

} // namespace glimplet

#pragma once

#include "app/shell/CaptureLibraryCard.h"
#include "core/CaptureItem.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QScrollArea>

namespace glimplet {

class CaptureLibraryModel;
class CaptureThumbnailCache;

// Where the cards go: adaptive columns 190 to 240 points wide, 14 points apart both ways, 20 points in
// from every edge, aligned to the leading edge.
struct CaptureGridGeometry {
    static constexpr int minimumColumnWidth = 190;
    static constexpr int maximumColumnWidth = 240;
    static constexpr int spacing = 14;
    static constexpr int margin = 20;

    int columns = 1;
    int cellWidth = minimumColumnWidth;
    int count = 0;

    static CaptureGridGeometry make(int viewportWidth, int count);
    QRect cellRect(int index) const;
    int contentHeight() const;
    // The first and one past the last index whose cell meets the band from `top` to `bottom`.
    std::pair<int, int> indexesBetween(int top, int bottom) const;
};

// The scrolling grid of cards. Cards are made only when their cell scrolls into view (or comes near it).
class CaptureLibraryGrid : public QScrollArea {
    Q_OBJECT
public:
    CaptureLibraryGrid(CaptureLibraryModel& model, CaptureLibraryCard::Actions actions, QWidget* parent = nullptr);
    ~CaptureLibraryGrid() override;

    void setItems(QList<CaptureItem> items);
    const QList<CaptureItem>& items() const { return m_items; }
    // The cards made so far, by position.
    QList<CaptureLibraryCard*> cards() const;
    CaptureLibraryCard* cardFor(const QUuid& id) const;
    CaptureGridGeometry geometryNow() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutCards();
    void makeVisibleCards();

    CaptureLibraryModel& m_model;
    CaptureLibraryCard::Actions m_actions;
    CaptureThumbnailCache* m_thumbnails = nullptr;
    QWidget* m_canvas = nullptr;
    QList<CaptureItem> m_items;
    QHash<int, CaptureLibraryCard*> m_cards;
};

} // namespace glimplet

#pragma once

#include "core/CaptureItem.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QWidget;

namespace glimplet {

class CaptureLibraryModel;
class CaptureThumbnailCache;

// One card of the library grid: the preview of a capture (or the fanned pages of its stack), its name,
// date and labels, a trash button, and the edit, copy and save actions while the pointer is over it.
class CaptureLibraryCard : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const CaptureItem&)> onEdit;
        std::function<void(const CaptureItem&)> onCopy;
        std::function<void(const CaptureItem&)> onSave;
        std::function<void(const CaptureItem&, const QPoint& globalPos)> onContextMenu;
    };

    static constexpr int height = 223;
    static constexpr int inset = 9;
    static constexpr int previewHeight = 140;

    CaptureLibraryCard(CaptureLibraryModel& model, CaptureItem item, CaptureThumbnailCache& thumbnails,
        Actions actions, QWidget* parent = nullptr);
    ~CaptureLibraryCard() override;

    const CaptureItem& item() const { return m_item; }
    bool isHovered() const;
    // Edit (or Preview GIF), Copy and Save; shown while the pointer is over the card.
    QWidget* actionBar() const { return m_actionBar; }

    // The date line under the name: abbreviated date and short time in the user's locale.
    static QString dateText(const QDateTime& createdAt, const QLocale& locale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QWidget* buildActionBar(QWidget* preview);
    QWidget* buildCaption(const QList<CaptureItem>& pages);
    QWidget* buildLabelRow();
    void hoverChanged();

    CaptureLibraryModel& m_model;
    CaptureItem m_item;
    Actions m_actions;
    QWidget* m_actionBar = nullptr;
};

} // namespace glimplet

#pragma once

#include <QWidget>

namespace glimplet {

// The scrolling capture's small glyph: a page with a downward arrow, orange while capturing.
class ScrollPreviewIcon final : public QWidget {
public:
    explicit ScrollPreviewIcon(QWidget* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);
    // The colour everything is drawn in.
    QColor tint() const;

    QSize sizeHint() const override { return QSize(30, 30); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_active = false;
};

} // namespace glimplet

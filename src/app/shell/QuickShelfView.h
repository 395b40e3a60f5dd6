#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

namespace glimplet {

class QuickShelfController;
class ShelfButton;

// The shelf's card (326 × 246), a floating tool window that never takes the focus: the current capture's
// preview (a stack, a playing GIF or the still), the dismiss button, the countdown pill and the four
// actions. The pointer over the card pauses the countdown.
class QuickShelfView : public QWidget {
    Q_OBJECT
public:
    explicit QuickShelfView(QuickShelfController& controller, QWidget* parent = nullptr);
    ~QuickShelfView() override;

    // "8s", or "Stays open" for 0.
    static QString pillText(int remainingSeconds);

    QString pillLabel() const;
    bool isHoveringPreview() const { return m_isHoveringPreview; }
    QWidget* preview() const;
    QWidget* previewContent() const { return m_previewContent; }
    // The pixel size of the still the preview draws; empty until it has loaded.
    QSize previewImageSize() const;
    QList<ShelfButton*> buttons() const { return m_buttons; }

    // Rebuilds the preview and the button titles from the controller's current item.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Preview;
    void refreshPill();
    void startDrag();

    QuickShelfController& m_controller;
    bool m_isHoveringPreview = false;
    QWidget* m_body = nullptr;
    Preview* m_preview = nullptr;
    QPointer<QWidget> m_previewContent;
    QWidget* m_dragHint = nullptr;
    QLabel* m_pill = nullptr;
    QWidget* m_dismiss = nullptr;
    QList<ShelfButton*> m_buttons;
};

} // namespace glimplet

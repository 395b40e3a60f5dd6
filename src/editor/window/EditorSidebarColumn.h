#pragma once

#include <QWidget>
#include <chrono>

class QAbstractButton;
class QStackedWidget;
class QVariantAnimation;

namespace glimplet {

// The sidebar between the canvas and the tool strip: a divider, a close row and the sidebar body (the
// inspector, or the sticker tray while it is shown). It is 273 points wide when open and 0 when closed;
// while closed it takes no clicks and is hidden from accessibility, but keeps what it shows.
class EditorSidebarColumn final : public QWidget {
    Q_OBJECT
public:
    static constexpr int openWidth = 273;
    static constexpr int contentWidth = 272;
    static constexpr std::chrono::milliseconds animationDuration { 220 };

    explicit EditorSidebarColumn(QWidget* parent = nullptr);

    // Opens or closes, with the ease-in-out width animation unless `animated` is false.
    void setOpen(bool open, bool animated);
    bool isOpen() const { return m_open; }
    // The width the column is heading for.
    int targetWidth() const { return m_open ? openWidth : 0; }
    void showStickerTray(bool stickers);
    // Puts `inspector` in the inspector's place, instead of its placeholder; the column owns it.
    void setInspector(QWidget* inspector);
    // Puts `tray` in the sticker tray's place (a placeholder when null); the column owns it, and deletes
    // the one it replaces once control returns to the event loop (a tray may close itself from a click).
    void setStickerTray(QWidget* tray);

    QAbstractButton* closeButton() const { return m_closeButton; }
    // The inspector's place and the sticker tray's place; the body shows one of them.
    QWidget* inspectorBody() const { return m_inspector; }
    QWidget* stickerBody() const { return m_stickers; }
    QStackedWidget* body() const { return m_body; }

Q_SIGNALS:
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth(int width);
    void layoutContent();

    QWidget* m_content = nullptr;
    QAbstractButton* m_closeButton = nullptr;
    QStackedWidget* m_body = nullptr;
    QWidget* m_inspector = nullptr;
    QWidget* m_stickers = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_open = false;
};

} // namespace glimplet

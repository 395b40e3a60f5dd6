#pragma once

#include <QWidget>
#include <optional>

class QToolButton;

namespace glimplet {

// The zoom controls floating over the canvas: zoom out, a menu showing the zoom ("Fit" or a percentage)
// that offers "Fit to window" and "Actual size", and zoom in, in a capsule on the bar's material.
class ZoomBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int spacing = 9;
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 6;
    static constexpr int edgeMargin = 12; // from the viewport's bottom and trailing edges

    explicit ZoomBar(QWidget* parent = nullptr);

    // The label's text ("Fit", "125%").
    void setPercentText(const QString& text);

    QToolButton& zoomOutButton() const { return *m_out; }
    QToolButton& zoomMenuButton() const { return *m_menu; }
    QToolButton& zoomInButton() const { return *m_in; }

Q_SIGNALS:
    // +1 in, −1 out.
    void stepRequested(int direction);
    // From the menu: none fits to the window, 1 is the actual size.
    void zoomRequested(std::optional<double> zoom);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QToolButton* m_out = nullptr;
    QToolButton* m_menu = nullptr;
    QToolButton* m_in = nullptr;
};

} // namespace glimplet

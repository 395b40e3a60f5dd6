#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace glimplet {

// The transient status badge at the bottom centre of the editor ("Copied", "Saved"): white semibold text
// on a dark capsule. It takes no clicks; its accessible name is the text.
class EditorStatusBadge final : public QWidget {
    Q_OBJECT
public:
    explicit EditorStatusBadge(QWidget* parent);

    // Shows the text, or hides the badge when there is none, and places it in the parent.
    void setStatus(const std::optional<QString>& status);
    const QString& text() const { return m_text; }
    QSize sizeHint() const override;
    // Bottom centre of the parent, 22 points above its bottom edge.
    void place();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

} // namespace glimplet

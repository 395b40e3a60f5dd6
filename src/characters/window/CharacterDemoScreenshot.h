#pragma once

#include <QWidget>

namespace glimplet {

// A made-up application window drawn as the backdrop of character previews when the user has not chosen
// a screenshot of their own: window buttons, a title, a line of text and a small card.
class CharacterDemoScreenshot final : public QWidget {
    Q_OBJECT
public:
    explicit CharacterDemoScreenshot(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glimplet

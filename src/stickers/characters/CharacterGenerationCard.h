#pragma once

#include <QAbstractButton>

namespace glimplet {

// The invitation to make a first character, shown in place of the saved characters while there are none:
// a purple-to-pink card with the imp's head, "MAKE IT YOURS", "Generate a character" and "Start
// creating". Disabled while the character model is busy.
class CharacterGenerationCard final : public QAbstractButton {
    Q_OBJECT
public:
    explicit CharacterGenerationCard(QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace glimplet

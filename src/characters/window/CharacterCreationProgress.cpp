/*
 * Builds the three step bars once, in the constructor. Their colours and accessible descriptions
 * come from the step passed in and do not change afterwards.
 */
#include "characters/window/CharacterCreationProgress.h"

#include <QFrame>
#include <QHBoxLayout>

namespace glimplet {

CharacterCreationProgress::CharacterCreationProgress(int step, QWidget* parent)
    : QWidget(parent)
    , m_step(step)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 42, 0);
    row->setSpacing(7);
    QColor faint = palette().color(QPalette::WindowText);
    // Window text at 12% opacity, so the upcoming bars follow the palette's light or dark text.
    faint.setAlphaF(0.12F);
    for (int index = 1; index <= 3; ++index) {
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("step%1").arg(index));
        bar->setFixedHeight(4);
        bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Example: step 2 makes bars 1 and 2 blue and bar 3 faint, described as Complete, Current
        // and Upcoming. Step 0 leaves every bar faint and upcoming.
        const QColor fill = index <= step ? QColor(0, 122, 255) : faint;
        bar->setStyleSheet(
            QStringLiteral("QFrame { background: %1; border-radius: 2px; }").arg(fill.name(QColor::HexArgb)));
        bar->setAccessibleName(QStringLiteral("Step %1 of 3").arg(index));
        bar->setAccessibleDescription(index < step ? QStringLiteral("Complete")
                : index == step                    ? QStringLiteral("Current")
                                                   : QStringLiteral("Upcoming"));
        row->addWidget(bar, 1);
    }
}

} // namespace glimplet

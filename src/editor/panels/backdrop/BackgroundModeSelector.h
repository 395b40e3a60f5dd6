#pragma once

#include "core/Binding.h"
#include "editor/model/BackgroundMode.h"
#include "editor/panels/kit/BoundControl.h"

#include <QAbstractButton>
#include <array>

class QLabel;

namespace glimplet {

// One icon segment of the backdrop kind selector, drawn as the editor's toolbar buttons are: a faint face
// on hover, the accent face when it is the current kind.
class ModeSegment final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ModeSegment(const QString& symbol, QWidget* parent = nullptr);
    QSize sizeHint() const override { return { 40, 30 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    bool m_hovered = false;
};

// Chooses the kind of backdrop: five icon segments side by side (wallpaper, gradient, colour, image,
// clear) with the current kind's name under them. Pressing a segment writes its kind, even the current one.
class BackgroundModeSelector final : public BoundControl {
    Q_OBJECT
public:
    static constexpr std::array<BackgroundMode, 5> modes { BackgroundMode::wallpaper,
        BackgroundMode::gradient, BackgroundMode::solid, BackgroundMode::image, BackgroundMode::transparent };

    // The name under the segments: the raw value, except "Transparent" for the clear backdrop.
    static QString label(BackgroundMode mode);
    static QString symbol(BackgroundMode mode);

    explicit BackgroundModeSelector(Binding<BackgroundMode> mode, QWidget* parent = nullptr);

    void refresh() override;

    ModeSegment* segment(BackgroundMode mode) const;
    QString labelText() const;

private:
    Binding<BackgroundMode> m_mode;
    std::array<ModeSegment*, 5> m_segments {};
    QLabel* m_label = nullptr;
};

} // namespace glimplet

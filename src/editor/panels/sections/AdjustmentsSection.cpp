/*
 * Builds the image adjustments section from bindings onto the document's single ImageAdjustments
 * value. Each slider binds one member or a projection of it. The blur style goes through
 * setBlurStyle. The section's refresh shows or hides the remove-blur row, the focus slider and the
 * angle slider after the current blur and style.
 */
#include "editor/panels/sections/AdjustmentsSection.h"

#include "core/Binding.h"
#include "editor/model/EditorDocument.h"
#include "editor/panels/kit/RawSegments.h"
#include "editor/panels/kit/SliderRow.h"
#include "platform/icons/Icons.h"

#include <QPushButton>
#include <algorithm>

namespace glimplet {

namespace {

// Reads the whole adjustments value and writes it back whole; the member and projected bindings
// below are built on top of this one.
Binding<ImageAdjustments> adjustmentsBinding(EditorDocument& document)
{
    return { [&document] { return document.imageAdjustments(); },
        [&document](const ImageAdjustments& value) { document.setImageAdjustments(value); } };
}

} // namespace

ImageBlurStyle shownBlurStyle(const EditorDocument& document)
{
    // An unset style reads as uniform, matching how the refresh below treats it.
    return document.imageAdjustments().blurStyle.value_or(ImageBlurStyle::uniform);
}

void setBlurStyle(EditorDocument& document, ImageBlurStyle style)
{
    // The first write stores the chosen style, uniform included.
    ImageAdjustments adjustments = document.imageAdjustments();
    adjustments.blurStyle = style;
    document.setImageAdjustments(adjustments);
    // Re-reading before the second write keeps whatever the document made of the first. The blur
    // is then raised to at least 12, so 4 becomes 12 while 15 stays 15, and a newly chosen style
    // is visible at once.
    adjustments = document.imageAdjustments();
    adjustments.blur = std::max(adjustments.blur, 12.0);
    document.setImageAdjustments(adjustments);
}

void resetAdjustments(EditorDocument& document)
{
    // Replaces every adjustment, blur style and focus included, with the identity value in one
    // write.
    document.setImageAdjustments(ImageAdjustments::identity());
}

AdjustmentsSection::AdjustmentsSection(EditorDocument& document, QWidget* parent)
    : InspectorSection(QStringLiteral("Image adjustments"), parent)
{
    const Binding<ImageAdjustments> adjustments = adjustmentsBinding(document);
    auto slider = [&](const QString& title, bool percent, const QString& suffix, double lower, double upper,
                      Binding<double> value) {
        return add(new SliderRow(title, percent, suffix, lower, upper, std::move(value)));
    };
    slider(QStringLiteral("Brightness"), true, QStringLiteral("%"), -0.5, 0.5,
        adjustments.member(&ImageAdjustments::brightness));
    slider(QStringLiteral("Contrast"), false, QStringLiteral("×"), 0.5, 1.8,
        adjustments.member(&ImageAdjustments::contrast));
    slider(QStringLiteral("Saturation"), false, QStringLiteral("×"), 0, 2,
        adjustments.member(&ImageAdjustments::saturation));
    slider(QStringLiteral("Warmth"), true, QStringLiteral("%"), -1, 1,
        adjustments.member(&ImageAdjustments::warmth));
    slider(QStringLiteral("Blur"), false, QStringLiteral("px"), 0, 20,
        adjustments.member(&ImageAdjustments::blur));
    QPushButton* removeBlur
        = addButton(QStringLiteral("Remove blur"), false, [&document] { document.removeBlur(); });
    removeBlur->setIcon(Icons::icon(QStringLiteral("trash")));
    removeBlur->setToolTip(
        QStringLiteral("Remove blur while keeping other adjustments. You can also press Delete."));
    // The widget holding the button is shown or hidden as a whole by the refresh below.
    QWidget* removeRow = removeBlur->parentWidget();
    add(makeRawSegments<ImageBlurStyle>(QStringLiteral("Blur type"),
        { [&document] { return shownBlurStyle(document); },
            [&document](const ImageBlurStyle& style) { setBlurStyle(document, style); } }));
    // An unset focus shows 0.34, read as 34 %, and the first move stores a value.
    SliderRow* focus = slider(QStringLiteral("Focus size"), true, QStringLiteral("%"), 0.1, 0.8,
        adjustments.project<double>([](const ImageAdjustments& a) { return a.blurFocus.value_or(0.34); },
            [](ImageAdjustments& a, double value) { a.blurFocus = value; }));
    // An unset angle shows 0°.
    SliderRow* angle = slider(QStringLiteral("Angle"), false, QStringLiteral("°"), -180, 180,
        adjustments.project<double>([](const ImageAdjustments& a) { return a.blurAngle.value_or(0); },
            [](ImageAdjustments& a, double value) { a.blurAngle = value; }));
    slider(QStringLiteral("Vignette"), true, QStringLiteral("%"), 0, 1,
        adjustments.member(&ImageAdjustments::vignette));
    addButton(QStringLiteral("Reset adjustments"), true, [&document] { resetAdjustments(document); });

    // The remove-blur row shows only while blur is above 0. Focus shows for any style but uniform,
    // and the angle only for tilt, with an unset style counted as uniform.
    onRefresh([&document, removeRow, focus, angle] {
        const ImageAdjustments values = document.imageAdjustments();
        removeRow->setVisible(values.blur > 0);
        const ImageBlurStyle style = values.blurStyle.value_or(ImageBlurStyle::uniform);
        focus->setVisible(style != ImageBlurStyle::uniform);
        angle->setVisible(style == ImageBlurStyle::tilt);
    });
    // Runs the hook once so the rows start hidden or shown to match the document.
    refresh();
}

} // namespace glimplet

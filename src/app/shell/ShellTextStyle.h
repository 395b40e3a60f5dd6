#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace glimplet {

// The text styles of the shell's windows, scaled from the desktop's body font so they follow the user's
// font size: title, callout, caption and small caption, and the dimmed colour of secondary text.
class ShellTextStyle {
public:
    enum class Role { Title2, Body, Callout, Caption, Caption2 };

    static QFont font(Role role, QFont::Weight weight = QFont::Normal)
    {
        QFont font;
        // Proportions of the body size: titles stand out, captions stay readable at small body sizes.
        double scale = 1.0;
        switch (role) {
        case Role::Title2:
            scale = 17.0 / 13.0;
            break;
        case Role::Body:
            scale = 1.0;
            break;
        case Role::Callout:
            scale = 12.0 / 13.0;
            break;
        case Role::Caption:
        case Role::Caption2:
            scale = 10.5 / 13.0;
            break;
        }
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * scale);
        else
            font.setPixelSize(qMax(8, int(font.pixelSize() * scale)));
        font.setWeight(weight);
        return font;
    }

    static QColor secondaryColor(const QPalette& palette = {})
    {
        QColor colour = palette.color(QPalette::WindowText);
        colour.setAlphaF(0.55);
        return colour;
    }

    // Gives the widget the font and, when asked, the secondary colour.
    static void apply(QWidget* widget, Role role, QFont::Weight weight = QFont::Normal, bool secondary = false)
    {
        widget->setFont(font(role, weight));
        if (secondary) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, secondaryColor(palette));
            palette.setColor(QPalette::ButtonText, secondaryColor(palette));
            widget->setPalette(palette);
        }
    }
};

} // namespace glimplet

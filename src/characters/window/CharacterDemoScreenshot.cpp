/*
 * Paints a fixed mock application window from top to bottom in one pass: three coloured dots, a
 * bold title, a grey line of body text, and a tinted card holding a caption, a headline and two
 * bars. A running y coordinate moves each row below the one before, using each font's metrics so
 * rows of text stack without overlapping. The widget lets mouse events through, so whatever lies
 * beneath it still receives clicks.
 */
#include "characters/window/CharacterDemoScreenshot.h"

#include <QPainter>
#include <QPainterPath>

namespace glimplet {

namespace {

// The single accent colour: the card fill and both bars are this blue at 7%, 35% and 15% opacity.
const QColor kBlue(0, 122, 255);

// Takes the colour by value, so the caller's colour is left unchanged and a tinted copy is
// returned.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

CharacterDemoScreenshot::CharacterDemoScreenshot(QWidget* parent)
    : QWidget(parent)
{
    // Presses and moves pass through to the widget underneath, because this one is only a picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setMinimumSize(120, 120);
}

void CharacterDemoScreenshot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const int padding = 18;
    int y = padding;

    // Window buttons.
    const QColor buttons[] = { QColor(255, 59, 48), QColor(255, 204, 0), QColor(52, 199, 89) };
    int x = padding;
    painter.setPen(Qt::NoPen);
    for (const QColor& color : buttons) {
        painter.setBrush(color);
        painter.drawEllipse(QRectF(x, y, 7, 7));
        // Each dot is 7 pixels wide with an 8-pixel gap, so the dots start at x = 18, 33 and 48.
        x += 7 + 8;
    }
    // Moves down past the 7-pixel dots plus a 12-pixel gap, so with padding 18 the title row
    // starts at y = 37.
    y += 7 + 12;

    QFont title = font();
    title.setPixelSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics titleMetrics(title);
    // drawText places text on its baseline, so adding the ascent puts the top of the glyphs at y.
    painter.drawText(padding, y + titleMetrics.ascent(), QStringLiteral("Project overview"));
    y += titleMetrics.height() + 12;

    QFont body = font();
    body.setPixelSize(13);
    painter.setFont(body);
    painter.setPen(palette().color(QPalette::PlaceholderText));
    const QFontMetrics bodyMetrics(body);
    painter.drawText(padding, y + bodyMetrics.ascent(), QStringLiteral("A little clarity goes a long way."));
    y += bodyMetrics.height() + 12;

    // The card: as wide as the room beside its flexible space of at least 100 allows, 180 at most.
    const int cardWidth = std::clamp(width() - 2 * padding - 100, 100, 180);
    QFont caption = font();
    caption.setPixelSize(10);
    QFont headline = font();
    headline.setPixelSize(13);
    headline.setBold(true);
    const QFontMetrics captionMetrics(caption);
    const QFontMetrics headlineMetrics(headline);
    const int inset = 12;
    // Sums the card from top to bottom: two insets, the caption, a 6 gap, the headline, a 6 gap,
    // the 8-pixel first bar, a 6 gap and the 8-pixel second bar.
    const int cardHeight = inset * 2 + captionMetrics.height() + 6 + headlineMetrics.height() + 6 + 8 + 6 + 8;
    QPainterPath card;
    card.addRoundedRect(QRectF(padding, y, cardWidth, cardHeight), 12, 12);
    painter.fillPath(card, withAlpha(kBlue, 0.07));
    // cy is the running y inside the card, starting one inset below its top edge.
    int cy = y + inset;
    painter.setFont(caption);
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(padding + inset, cy + captionMetrics.ascent(), QStringLiteral("THIS WEEK"));
    cy += captionMetrics.height() + 6;
    painter.setFont(headline);
    painter.drawText(padding + inset, cy + headlineMetrics.ascent(), QStringLiteral("Looking good!"));
    cy += headlineMetrics.height() + 6;
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(kBlue, 0.35));
    // The first bar fills the card between the insets: a 180-wide card gives a 156-wide bar.
    painter.drawRoundedRect(QRectF(padding + inset, cy, cardWidth - 2 * inset, 8), 4, 4);
    cy += 8 + 6;
    painter.setBrush(withAlpha(kBlue, 0.15));
    // The second bar is at most 100 wide: a 180-wide card gives 100, a 100-wide card gives 76.
    painter.drawRoundedRect(QRectF(padding + inset, cy, std::min(100, cardWidth - 2 * inset), 8), 4, 4);
}

} // namespace glimplet

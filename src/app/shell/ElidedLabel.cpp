/*
 * Keeps the full text apart from the shown text. setFullText and every resize work out the
 * shortened text from the contents width, and elide is the only place here that sets the base
 * label's text.
 */
#include "app/shell/ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>

namespace glimplet {

ElidedLabel::ElidedLabel(Qt::TextElideMode mode, QWidget* parent)
    : QLabel(parent)
    , m_mode(mode)
{
    // An ignored width lets layouts shrink the label below its text width, which is what makes the
    // eliding take effect.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void ElidedLabel::setFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    elide();
    updateGeometry();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return { fontMetrics().horizontalAdvance(QStringLiteral("…")) * 3, fontMetrics().height() };
}

QSize ElidedLabel::sizeHint() const
{
    return { fontMetrics().horizontalAdvance(m_fullText) + 2, fontMetrics().height() };
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    const int width = qMax(0, contentsRect().width());
    QLabel::setText(fontMetrics().elidedText(m_fullText, m_mode, width));
}

} // namespace glimplet

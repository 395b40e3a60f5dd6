/*
 * Flattens an analysis's lines into one list of words in reading order, and turns drag points into
 * a range of indices in that list. setAnalysis builds the list and records where each line's words
 * start. wordAt picks a word for a point, begin sets the anchor, extend sets the focus, and range
 * orders the two.
 */
#include "editor/window/ocr/LiveTextSelection.h"

#include <cmath>
#include <limits>

namespace glimplet {

namespace {

// How far `value` lies outside [low, high]; 0 inside.
double outside(double value, double low, double high)
{
    // For example, value 3 with [5, 9] gives 2, and value 12 gives 3.
    return value < low ? low - value : (value > high ? value - high : 0.0);
}

} // namespace

void LiveTextSelection::setAnalysis(std::shared_ptr<const TextAnalysis> analysis)
{
    m_analysis = std::move(analysis);
    // The words and line starts are rebuilt from scratch, and any old selection is dropped,
    // because its indices belong to the old list.
    m_words.clear();
    m_firstWordOfLine.clear();
    reset();
    if (!m_analysis)
        return;
    for (qsizetype line = 0; line < m_analysis->lines.size(); ++line) {
        // This is recorded even for lines with no words, so m_firstWordOfLine stays indexed by
        // line.
        m_firstWordOfLine.append(m_words.size());
        for (const RecognizedWord& word : m_analysis->lines[line].words)
            m_words.append(Word { line, word.text, word.box });
    }
}

std::optional<qsizetype> LiveTextSelection::wordAt(QPointF point) const
{
    if (!m_analysis || m_words.isEmpty())
        return std::nullopt;
    // The nearest line: vertical distance first, horizontal distance to break ties (lines side by side).
    std::optional<qsizetype> nearest;
    std::pair<double, double> best { std::numeric_limits<double>::max(), std::numeric_limits<double>::max() };
    for (qsizetype i = 0; i < m_analysis->lines.size(); ++i) {
        const RecognizedLine& line = m_analysis->lines[i];
        if (line.words.isEmpty())
            continue;
        const std::pair<double, double> distance { outside(point.y(), line.box.top(), line.box.bottom()),
            outside(point.x(), line.box.left(), line.box.right()) };
        // Pairs compare lexicographically. A point inside the heights of two lines, where both
        // vertical distances are 0, goes to the line with the smaller sideways gap. On a full tie
        // the earlier line is kept.
        if (distance < best) {
            best = distance;
            nearest = i;
        }
    }
    if (!nearest)
        return std::nullopt;
    const qsizetype first = m_firstWordOfLine[*nearest];
    const qsizetype count = m_analysis->lines[*nearest].words.size();
    for (qsizetype i = first; i < first + count; ++i) {
        // A point past every word's right edge falls back to the line's last word.
        if (m_words[i].box.right() >= point.x())
            return i;
    }
    return first + count - 1;
}

void LiveTextSelection::begin(QPointF point)
{
    m_anchor = wordAt(point);
    m_focus.reset();
}

void LiveTextSelection::extend(QPointF point)
{
    // Extending without an anchor does nothing, so a drag that began where no word was found stays
    // empty.
    if (m_anchor)
        m_focus = wordAt(point);
}

void LiveTextSelection::reset()
{
    m_anchor.reset();
    m_focus.reset();
}

std::optional<std::pair<qsizetype, qsizetype>> LiveTextSelection::range() const
{
    if (!m_anchor || !m_focus)
        return std::nullopt;
    // The indices are ordered, so a drag from right to left selects the same words as the reverse
    // drag.
    return std::minmax(*m_anchor, *m_focus);
}

bool LiveTextSelection::isSelected(qsizetype word) const
{
    const auto selected = range();
    return selected && word >= selected->first && word <= selected->second;
}

QString LiveTextSelection::selectedText() const
{
    const auto selected = range();
    if (!selected)
        return {};
    QString text;
    for (qsizetype i = selected->first; i <= selected->second; ++i) {
        if (i > selected->first)
            text += m_words[i].line == m_words[i - 1].line ? QLatin1Char(' ') : QLatin1Char('\n');
        text += m_words[i].text;
    }
    return text;
}

} // namespace glimplet

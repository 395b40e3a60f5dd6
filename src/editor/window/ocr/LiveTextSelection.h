#pragma once

#include "editor/window/ocr/TextAnalysis.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

namespace glimplet {

// Selecting recognised words as in ordinary text: the words of an analysis in reading order, and a
// selection that runs from the word under the drag's start to the word under its end, both included,
// whichever way the drag went. Points are in the image's pixels.
class LiveTextSelection {
public:
    struct Word {
        qsizetype line = 0; // index of its line in the analysis
        QString text;
        QRectF box;
    };

    void setAnalysis(std::shared_ptr<const TextAnalysis> analysis);
    const std::shared_ptr<const TextAnalysis>& analysis() const { return m_analysis; }
    const QList<Word>& words() const { return m_words; }

    // The word a caret at `point` falls on: on the line nearest to it (a line whose height spans the
    // point first, then the nearest of those sideways; otherwise the nearest above or below), the first
    // word that does not end left of it, else the line's last word. Nothing when there are no words.
    std::optional<qsizetype> wordAt(QPointF point) const;

    void begin(QPointF point);
    void extend(QPointF point);
    void reset();

    // Indices of the selected words in reading order: [first, last], or nothing.
    std::optional<std::pair<qsizetype, qsizetype>> range() const;
    bool isSelected(qsizetype word) const;
    // The selected words: single spaces within a line, a line break between lines.
    QString selectedText() const;

private:
    std::shared_ptr<const TextAnalysis> m_analysis;
    QList<Word> m_words;
    QList<qsizetype> m_firstWordOfLine; // per line, its first word's index
    std::optional<qsizetype> m_anchor;
    std::optional<qsizetype> m_focus;
};

} // namespace glimplet

/*
 * Joins each line's text with newlines; a list with no lines gives an empty string.
 */
#include "editor/window/ocr/TextAnalysis.h"

#include <QStringList>

namespace glimplet {

QString TextAnalysis::transcript() const
{
    QStringList texts;
    texts.reserve(lines.size());
    for (const RecognizedLine& line : lines)
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

} // namespace glimplet

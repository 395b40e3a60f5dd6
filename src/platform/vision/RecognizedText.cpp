/*
 * Finds the box for a character range by walking the words' glyphs with a running offset into the
 * joined line text and uniting the boxes of the glyphs that overlap the range.
 */
#include "platform/vision/RecognizedText.h"

namespace glimplet {

std::optional<QRectF> RecognizedLine::boxForRange(qsizetype start, qsizetype length) const
{
    if (start < 0 || length <= 0 || start + length > text.size())
        return std::nullopt;
    const qsizetype end = start + length;
    QRectF united;
    qsizetype offset = 0;
    for (const RecognizedWord& word : words) {
        if (offset > 0)
            ++offset; // the space between words
        for (const RecognizedGlyph& glyph : word.glyphs) {
            const qsizetype glyphEnd = offset + glyph.text.size();
            // For words "ab" and "cd" with start 3 and length 1, the offset skips the space to 3,
            // so only "c" (3…4) overlaps and its box is returned.
            if (glyphEnd > start && offset < end)
                united = united.isNull() ? glyph.box : united.united(glyph.box);
            offset = glyphEnd;
        }
    }
    if (united.isNull())
        return std::nullopt;
    return united;
}

} // namespace glimplet

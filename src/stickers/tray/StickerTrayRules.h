#pragma once

#include "stickers/tray/FluentLibrary.h"
#include "stickers/tray/UnicodeEmoji.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

namespace glimplet::StickerTrayRules {

// The search text as the Fluent and Emoji tabs match it: trimmed and lower-cased.
QString normalizedQuery(const QString& search);

// The available stickers, in catalogue order, whose lower-cased name contains the query (all of them for
// an empty query). A sticker that is not available is never listed.
QList<MacFluentSticker> filterFluent(
    const QList<MacFluentSticker>& catalog, const QSet<QString>& available, const QString& search);

// Every emoji for an empty query; else those whose lower-cased name contains it or whose symbol is it.
QList<MacUnicodeEmoji> filterEmoji(const QList<MacUnicodeEmoji>& catalog, const QString& search);

// The missing stickers' sizes summed, in whole decimal megabytes rounded up (a sticker without a size
// counts 0).
qint64 downloadMegabytes(const QList<MacFluentSticker>& missing);

// An imported file's sticker name: the file name without its last extension ("a.b.png" → "a.b").
QString importedName(const QString& path);

// A Fluent pick's image: the bytes decoded and encoded again as PNG; none when they do not decode.
std::optional<QByteArray> reencodedAsPNG(const QByteArray& bytes);

} // namespace glimplet::StickerTrayRules

/*
 * Supplies the Emoji tab's catalogue. It decodes a JSON list of symbol and name items, and uses a
 * fixed built-in list when the file cannot be opened or decoded. The program's resource catalogue
 * is loaded into a function-local static, so it is read once per process. Decoding is all or
 * nothing, so a partly valid file never yields a partial list.
 */
#include "stickers/tray/UnicodeEmoji.h"

#include "platform/json/FieldDecoder.h"
#include "platform/json/Json.h"

#include <QFile>

namespace glimplet::UnicodeEmoji {

std::optional<QList<MacUnicodeEmoji>> decodeCatalog(const QByteArray& bytes)
{
    const auto document = Json::parseObject(bytes);
    if (!document)
        return std::nullopt;
    // A document without an "items" array is rejected as a whole, so the caller falls back to the
    // built-in list.
    const auto items = JsonReader(*document).array(QStringLiteral("items"));
    if (!items)
        return std::nullopt;
    QList<MacUnicodeEmoji> list;
    list.reserve(items->size());
    for (const QJsonValue& value : *items) {
        // A single non-object entry rejects the entire file, not just that entry.
        if (!value.isObject())
            return std::nullopt;
        const JsonReader item(value.toObject());
        MacUnicodeEmoji emoji;
        FieldDecoder fields;
        // Both reads go through one FieldDecoder, so one failed() check covers the symbol and the
        // name together.
        fields.read(item.string(QStringLiteral("symbol")), emoji.symbol)
            .read(item.string(QStringLiteral("name")), emoji.name);
        if (fields.failed())
            return std::nullopt;
        list.append(emoji);
    }
    return list;
}

const QList<MacUnicodeEmoji>& fallback()
{
    // The lambda runs once, at first call. C++ makes the initialisation of this static
    // thread-safe.
    static const QList<MacUnicodeEmoji> list = [] {
        // Each row holds one or two code points. Slots that are not written stay zero, which is
        // how a single code point is marked.
        static constexpr char32_t symbols[][3] = { { 0x1F600 }, { 0x1F602 }, { 0x1F979 }, { 0x1F60D },
            { 0x1F914 }, { 0x1F62E }, { 0x1F622 }, { 0x1F621 }, { 0x1F973 }, { 0x1F60E }, { 0x1F92F },
            { 0x1FAE1 }, { 0x1F44D }, { 0x1F44E }, { 0x1F44F }, { 0x1F64F }, { 0x1F4AA }, { 0x1F440 },
            { 0x2764, 0xFE0F }, { 0x1F494 }, { 0x1F525 }, { 0x2728 }, { 0x1F389 }, { 0x1F4A1 }, { 0x2705 },
            { 0x274C }, { 0x26A0, 0xFE0F }, { 0x1F680 }, { 0x1F3AF }, { 0x1F4CC }, { 0x1F4AC }, { 0x1F451 },
            { 0x1F3C6 }, { 0x1F4AF }, { 0x1F50D }, { 0x1F4F8 } };
        QList<MacUnicodeEmoji> emoji;
        for (const auto& points : symbols) {
            // A nonzero second slot means two code points; for example, { 0x2764, 0xFE0F } builds
            // a two-point symbol. The symbol also serves as the name, so searching by the symbol
            // finds the entry.
            const QString symbol = QString::fromUcs4(points, points[1] ? 2 : 1);
            emoji.append({ symbol, symbol });
        }
        return emoji;
    }();
    return list;
}

QList<MacUnicodeEmoji> loadCatalog(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fallback();
    // A file that decodes to an empty "items" array yields an empty catalogue, not the fallback.
    // Only failure to open or to decode selects the built-in list.
    return decodeCatalog(file.readAll()).value_or(fallback());
}

const QList<MacUnicodeEmoji>& catalog()
{
    // The Qt resource path is read at the first call only. Later calls return the same list, even
    // if the file could change.
    static const QList<MacUnicodeEmoji> list
        = loadCatalog(QStringLiteral(":/glimplet/UnicodeEmojiCatalog.json"));
    return list;
}

} // namespace glimplet::UnicodeEmoji

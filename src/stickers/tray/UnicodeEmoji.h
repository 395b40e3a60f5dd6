#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace glimplet {

// One emoji of the tray's Emoji tab: the symbol (possibly several code points) and the name it is searched
// and shown by.
struct MacUnicodeEmoji {
    QString symbol;
    QString name;
    friend bool operator==(const MacUnicodeEmoji&, const MacUnicodeEmoji&) = default;
};

namespace UnicodeEmoji {

// The catalogue file: {"items": [{"symbol": s, "name": s}, …]}. One bad item rejects the whole file.
std::optional<QList<MacUnicodeEmoji>> decodeCatalog(const QByteArray& bytes);

// The built-in 36, each named by its own symbol; used when the catalogue file cannot be used.
const QList<MacUnicodeEmoji>& fallback();

// The catalogue read from `path`, or the built-in list when the file is missing, unreadable or does
// not decode.
QList<MacUnicodeEmoji> loadCatalog(const QString& path);

// The program's catalogue (the resource "UnicodeEmojiCatalog.json"), read once per process.
const QList<MacUnicodeEmoji>& catalog();

} // namespace UnicodeEmoji

} // namespace glimplet

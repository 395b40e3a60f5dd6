#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <utility>

class QMimeData;

namespace glimplet {

// The MIME types the program puts on the pasteboard.
namespace PasteboardType {
inline const QString png = QStringLiteral("image/png");
inline const QString tiff = QStringLiteral("image/tiff");
inline const QString gif = QStringLiteral("image/gif");
inline const QString uriList = QStringLiteral("text/uri-list");
inline const QString plainText = QStringLiteral("text/plain");
} // namespace PasteboardType

// One pasteboard item: the same content in one or more representations, in the order they were set
// (receivers prefer the first they understand).
class PasteboardItem {
public:
    using Representation = std::pair<QString, QByteArray>;

    // Sets the bytes of one type; a type set again keeps its place.
    void set(const QString& type, const QByteArray& data);
    bool has(const QString& type) const;
    QByteArray data(const QString& type) const;
    QStringList types() const;
    const QList<Representation>& representations() const { return m_representations; }
    bool isEmpty() const { return m_representations.isEmpty(); }

    // A still image as PNG, then TIFF. The TIFF must decode again and the PNG is encoded from what it
    // decodes to, so both carry the very same bitmap; nothing when either step fails. Both say
    // 72·backingScale DPI.
    static std::optional<PasteboardItem> image(const QImage& image, qreal backingScale = 1);
    // An animated GIF file: its bytes as "image/gif" and its location as a file URL. Nothing when the file
    // cannot be read.
    static std::optional<PasteboardItem> gifFile(const QString& path);
    static PasteboardItem text(const QString& text);
    static PasteboardItem fileUrls(const QList<QUrl>& urls);

    // Qt's form of one or more items, for the clipboard and for drags. Qt holds a single set of formats, so
    // the items are merged: the first item that sets a type wins, except that file URLs of every item are
    // listed together.
    static QMimeData* toMimeData(const QList<PasteboardItem>& items);
    static PasteboardItem fromMimeData(const QMimeData& mime);

    // RFC 2483 text of a URL list: one URL per line, CR LF after each.
    static QByteArray uriListText(const QList<QUrl>& urls);

    friend bool operator==(const PasteboardItem&, const PasteboardItem&) = default;

private:
    QList<Representation> m_representations;
};

} // namespace glimplet

/*
 * Checks that an image turned into a pasteboard item offers PNG and then TIFF, that both survive a
 * trip through the general clipboard and decode back to the same pixels, and that an image with no
 * pixels yields no item and leaves the clipboard alone. Both tests use the one general clipboard,
 * so each one sets the content it checks.
 */
#include "editor/model/ImagePasteboardItem.h"

#include "platform/images/ImageLoader.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "support/QtPrinters.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// The second rectangle overlaps the first and is half transparent, and the rest of the image stays
// fully transparent, so the pixel comparison also covers alpha and not just opaque colour.
QImage drawing()
{
    QImage image(37, 21, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(2, 3, 20, 10, QColor(200, 30, 90));
    painter.fillRect(20, 8, 12, 12, QColor(10, 180, 250, 128));
    return image;
}

// Both sides are brought to ARGB32 so that a decoder picking another pixel format is not counted
// as a difference; only the pixel values are compared.
QImage comparable(const QImage& image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(ImagePasteboardItem, CarriesPngThenTiffOfTheSameBitmapThroughTheClipboard)
{
    const QImage image = drawing();
    const auto item = makePasteboardItem(image);
    ASSERT_TRUE(item.has_value());
    // The order is part of what is checked: PNG comes first, then TIFF.
    EXPECT_EQ(item->types(), (QStringList { "image/png", "image/tiff" }));

    auto& clipboard = ClipboardPasteboard::general();
    ASSERT_TRUE(clipboard.replaceContents(item));
    const QList<PasteboardItem> back = clipboard.items();
    ASSERT_EQ(back.size(), 1);
    const QStringList types = back.first().types();
    ASSERT_GE(types.size(), 2);
    // The clipboard may list more types than the item gave, so only the first two are held to the
    // order.
    EXPECT_EQ(types.mid(0, 2), (QStringList { "image/png", "image/tiff" }));
    // The TIFF bytes must come back byte for byte, while PNG is only checked after decoding below.
    EXPECT_EQ(back.first().data("image/tiff"), item->data("image/tiff"));

    for (const QString& type : { QStringLiteral("image/png"), QStringLiteral("image/tiff") }) {
        const auto decoded = ImageLoader::loadData(back.first().data(type));
        ASSERT_TRUE(decoded.has_value()) << type.toStdString();
        EXPECT_EQ(comparable(*decoded), comparable(image)) << type.toStdString();
    }
}

TEST(ImagePasteboardItem, AnImageWithoutPixelsGivesNothingAndTheClipboardKeepsItsContent)
{
    auto& clipboard = ClipboardPasteboard::general();
    ASSERT_TRUE(clipboard.replaceContents(PasteboardItem::text("kept")));
    // A null QImage gives no item, and the clipboard refuses that empty result without clearing
    // the text set above.
    EXPECT_FALSE(clipboard.replaceContents(makePasteboardItem(QImage())));
    EXPECT_EQ(clipboard.string(), "kept");
}

} // namespace glimplet

#include "platform/images/ImageDensity.h"
#include "platform/pasteboard/ClipboardPasteboard.h"
#include "support/FakePasteboard.h"
#include "support/TestFiles.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

QImage picture()
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 32, 48, QColor(255, 0, 0));
    painter.fillRect(32, 0, 32, 24, QColor(0, 0, 255, 128));
    return image;
}

// A 1×1 GIF89a, byte for byte.
const QByteArray tinyGif(
    "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
    ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
    43);

} // namespace

TEST(ClipboardPasteboard, StillImageReadsBackAsPngThenTiff)
{
    const auto item = PasteboardItem::image(picture(), 2);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(item->types(), (QStringList { PasteboardType::png, PasteboardType::tiff }));

    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    ASSERT_TRUE(pasteboard.replaceContents(item));

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->formats(), (QStringList { "image/png", "image/tiff" }));
    for (const char* format : { "png", "tiff" }) {
        const QImage back
            = QImage::fromData(mime->data(QStringLiteral("image/") + QLatin1String(format)), format);
        ASSERT_FALSE(back.isNull()) << format;
        EXPECT_EQ(back.size(), QSize(64, 48)) << format;
        EXPECT_EQ(back.pixel(10, 10), qRgba(255, 0, 0, 255)) << format;
        EXPECT_EQ(qAlpha(back.pixel(40, 10)), 128) << format;
        EXPECT_EQ(qAlpha(back.pixel(40, 40)), 0) << format;
    }
    // The PNG keeps the scale as its density.
    EXPECT_EQ(ImageDensity::pointSizeOfData(mime->data(PasteboardType::png)), QSizeF(32, 24));

    const QList<PasteboardItem> readBack = pasteboard.items();
    ASSERT_EQ(readBack.size(), 1);
    EXPECT_EQ(readBack.first(), *item);
}

TEST(ClipboardPasteboard, GifGoesAsBytesWithItsFileUrl)
{
    QTemporaryDir dir;
    const QString path = writeTestFile(dir, QStringLiteral("Quick GIF 1A2B3C4D.gif"), tinyGif);
    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::gifFile(path)));

    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(PasteboardType::gif), tinyGif);
    EXPECT_EQ(mime->urls(), QList<QUrl> { QUrl::fromLocalFile(path) });
    EXPECT_EQ(mime->data(PasteboardType::uriList), QUrl::fromLocalFile(path).toEncoded() + "\r\n");
}

TEST(ClipboardPasteboard, AFailedBuildLeavesTheOldContent)
{
    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::text(QStringLiteral("before"))));

    QTemporaryDir dir;
    EXPECT_FALSE(
        pasteboard.replaceContents(PasteboardItem::gifFile(dir.filePath(QStringLiteral("gone.gif")))));
    EXPECT_FALSE(pasteboard.replaceContents(PasteboardItem::image(QImage())));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    EXPECT_EQ(pasteboard.string(), QStringLiteral("before"));
}

TEST(ClipboardPasteboard, TextAndFileUrls)
{
    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    const QString text = QStringLiteral("Größe · 10 × 20 — “quoted”");
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::text(text)));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), text);
    EXPECT_EQ(pasteboard.string(), text);

    const QList<QUrl> urls { QUrl::fromLocalFile(QStringLiteral("/tmp/a b.png")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/c#d.png")) };
    pasteboard.clear();
    // Two items of file URLs merge into one list, in order.
    ASSERT_TRUE(
        pasteboard.write({ PasteboardItem::fileUrls({ urls[0] }), PasteboardItem::fileUrls({ urls[1] }) }));
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->urls(), urls);
    EXPECT_FALSE(pasteboard.string().has_value());

    pasteboard.clear();
    EXPECT_TRUE(pasteboard.items().isEmpty());
    EXPECT_FALSE(pasteboard.write({}));
}

TEST(FakePasteboard, RecordsTheOrderOfCallsAndCanRefuse)
{
    FakePasteboard fake;
    EXPECT_FALSE(fake.replaceContents(std::optional<PasteboardItem>()));
    EXPECT_TRUE(fake.calls.isEmpty());

    ASSERT_TRUE(fake.replaceContents(PasteboardItem::text(QStringLiteral("x"))));
    EXPECT_EQ(fake.calls, (QStringList { "clear", "write" }));
    EXPECT_EQ(fake.string(), QStringLiteral("x"));

    fake.acceptsWrites = false;
    EXPECT_FALSE(fake.replaceContents(PasteboardItem::text(QStringLiteral("y"))));
    EXPECT_TRUE(fake.items().isEmpty());
    EXPECT_EQ(fake.writes.size(), 2);
}

} // namespace glimplet

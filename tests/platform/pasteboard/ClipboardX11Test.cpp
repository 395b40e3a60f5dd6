#include "platform/pasteboard/ClipboardPasteboard.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Runs xclip against the clipboard while this process keeps serving it (a blocking wait would starve the
// X selection requests that xclip sends us).
QByteArray xclipOut(const QString& target)
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"), target,
            QStringLiteral("-o") });
    EXPECT_TRUE(QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 10000))
        << target.toStdString();
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
    }
    EXPECT_EQ(xclip.exitCode(), 0) << xclip.readAllStandardError().toStdString();
    return xclip.readAllStandardOutput();
}

class ClipboardX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
            GTEST_SKIP() << "xclip is not installed";
    }
};

} // namespace

TEST_F(ClipboardX11, AnotherProgramPastesPngAndTiff)
{
    QImage image(40, 30, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(0, 0, 20, 30, QColor(250, 10, 10));
    painter.end();

    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::image(image, 2)));

    const QByteArray targets = xclipOut(QStringLiteral("TARGETS"));
    EXPECT_TRUE(targets.contains("image/png")) << targets.toStdString();
    EXPECT_TRUE(targets.contains("image/tiff")) << targets.toStdString();
    for (const char* format : { "png", "tiff" }) {
        const QImage pasted
            = QImage::fromData(xclipOut(QStringLiteral("image/") + QLatin1String(format)), format);
        ASSERT_FALSE(pasted.isNull()) << format;
        EXPECT_EQ(pasted.size(), QSize(40, 30)) << format;
        EXPECT_EQ(pasted.pixel(5, 5), qRgba(250, 10, 10, 255)) << format;
        EXPECT_EQ(qAlpha(pasted.pixel(30, 5)), 0) << format;
    }
}

TEST_F(ClipboardX11, AnotherProgramPastesTextAndTheGifWithItsFile)
{
    ClipboardPasteboard& pasteboard = ClipboardPasteboard::general();
    const QString text = QStringLiteral("Größe — “quoted” · 10 × 20");
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::text(text)));
    EXPECT_EQ(QString::fromUtf8(xclipOut(QStringLiteral("UTF8_STRING"))), text);

    QTemporaryDir dir;
    const QByteArray gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00"
        ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
        43);
    const QString path = writeTestFile(dir, QStringLiteral("Quick GIF 0A1B2C3D.gif"), gif);
    ASSERT_TRUE(pasteboard.replaceContents(PasteboardItem::gifFile(path)));
    EXPECT_EQ(xclipOut(QStringLiteral("image/gif")), gif);
    EXPECT_EQ(xclipOut(QStringLiteral("text/uri-list")).trimmed(), QUrl::fromLocalFile(path).toEncoded());
}

TEST_F(ClipboardX11, ReadsWhatAnotherProgramCopied)
{
    QProcess xclip;
    // -quiet keeps xclip in the foreground, serving the selection, until it is stopped here.
    xclip.start(QStringLiteral("xclip"),
        { QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-i") });
    ASSERT_TRUE(xclip.waitForStarted());
    xclip.write("copied elsewhere");
    xclip.closeWriteChannel();
    const bool read = QTest::qWaitFor(
        [] { return ClipboardPasteboard::general().string() == QStringLiteral("copied elsewhere"); }, 10000);
    xclip.kill();
    xclip.waitForFinished();
    EXPECT_TRUE(read);
}

} // namespace glimplet

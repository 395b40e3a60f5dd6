/*
 * Checks the icon lookup against the files in the source tree. A regular-expression scan collects
 * each symbol name that the sources pass as a string literal to Icons::icon, Icons::pixmap or
 * Icons::symbol, and each such name must be a built-in symbol. Each SVG under resources/icons must
 * parse, have a 24×24 view box and be built in. Rendering checks confirm a symbol is drawn in the
 * given tint or, without one, in the palette's window-text colour for the icon's mode, and unknown
 * names give null results. The scan is checked on a sample first, because a pattern matching
 * nothing would let the source walk pass with no names.
 */
#include "platform/icons/Icons.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// The parent of the test source directory: the root under which the walk expects src and
// resources/icons.
const QString sourceRoot = QStringLiteral(GLIMPLET_TEST_SOURCE_DIR "/..");

// The symbol names that the call forms documented in Icons.h name with a string literal.
QSet<QString> symbolNamesIn(const QString& text)
{
    // Two alternatives. Capture group 1 takes the literal inside QStringLiteral for icon and
    // pixmap calls, and group 2 takes the bare literal for symbol calls. Whitespace is allowed
    // after each parenthesis, and a name held in a variable matches neither.
    static const QRegularExpression call(QStringLiteral(
        R"re(Icons::(?:icon|pixmap)\(\s*QStringLiteral\(\s*"([^"]+)"\s*\)|Icons::symbol\(\s*"([^"]+)"\s*\))re"));
    QSet<QString> names;
    auto matches = call.globalMatch(text);
    while (matches.hasNext()) {
        const auto match = matches.next();
        // Only one of the two groups matched, so the empty one gives way to the other.
        names.insert(match.captured(1).isEmpty() ? match.captured(2) : match.captured(1));
    }
    return names;
}

} // namespace

TEST(Icons, TheScanFindsEveryCallForm)
{
    // The sample covers spaces inside the parentheses, a pixmap call with more arguments after the
    // name, and two symbol calls on one line. The last call passes a variable and must yield no
    // name.
    const QString sample = QStringLiteral(R"src(
        button->setIcon(Icons::icon(QStringLiteral("trash")));
        auto p = Icons::pixmap( QStringLiteral("photo.on.rectangle.angled"), 16, tint);
        const QString table[] = { Icons::symbol("person.crop.circle"), Icons::symbol( "sparkles" ) };
        Icons::icon(name); // not a literal: the table above must mark it
    )src");
    EXPECT_EQ(symbolNamesIn(sample),
        (QSet<QString> { "trash", "photo.on.rectangle.angled", "person.crop.circle", "sparkles" }));
}

TEST(Icons, EverySymbolNamedInTheSourcesHasAFile)
{
    // Every .cpp and .h under src, in all subfolders.
    QDirIterator files(sourceRoot + QStringLiteral("/src"),
        { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    int scanned = 0;
    QStringList missing;
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        ++scanned;
        // A missing name is reported with the file it came from, relative to the source root, so
        // the failure points at the call.
        for (const QString& name : symbolNamesIn(QString::fromUtf8(file.readAll()))) {
            if (!Icons::hasSymbol(name))
                missing.append(name + QStringLiteral(" (") + QDir(sourceRoot).relativeFilePath(path)
                    + QStringLiteral(")"));
        }
    }
    // A floor on the file count stops a wrong root from passing, since there the walk finds
    // nothing and missing stays empty.
    EXPECT_GT(scanned, 10);
    EXPECT_TRUE(missing.isEmpty()) << "symbols without resources/icons/<name>.svg: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
}

TEST(Icons, EverySymbolFileIsASquareSvgBuiltIn)
{
    const QDir folder(sourceRoot + QStringLiteral("/resources/icons"));
    const QStringList svgs = folder.entryList({ QStringLiteral("*.svg") }, QDir::Files);
    EXPECT_FALSE(svgs.isEmpty());
    for (const QString& file : svgs) {
        // Drops the four-character .svg suffix to get the symbol name.
        const QString name = file.chopped(4);
        QSvgRenderer renderer(folder.filePath(file));
        EXPECT_TRUE(renderer.isValid()) << file.toStdString();
        EXPECT_EQ(renderer.viewBoxF(), QRectF(0, 0, 24, 24)) << file.toStdString();
        // A file on disk that the built-in set lacks is caught here, the reverse of the source
        // scan.
        EXPECT_TRUE(Icons::hasSymbol(name)) << file.toStdString() << " is not in the built-in resources";
    }
}

TEST(Icons, SymbolsAreDrawnInTheTintOrThePalette)
{
    // "record.circle" is a ring around a filled dot: the centre is drawn, the corners are not.
    const QPixmap red = Icons::pixmap(QStringLiteral("record.circle"), 24, QColor(255, 0, 0), 2);
    // A 24-point pixmap at device pixel ratio 2 is 48×48 real pixels, so (24, 24) is the centre
    // dot and (1, 1) a corner outside the ring.
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.size(), QSize(48, 48));
    EXPECT_EQ(red.devicePixelRatio(), 2);
    const QImage image = red.toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.pixel(24, 24), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(image.pixel(1, 1)), 0);

    const QIcon icon = Icons::icon(QStringLiteral("record.circle"));
    ASSERT_FALSE(icon.isNull());
    const QPalette palette = QGuiApplication::palette();
    const QImage normal = icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Without a tint the icon follows the application palette. Normal mode uses active window text
    // and disabled mode uses disabled window text, and the disabled check compares colour alone,
    // leaving alpha out.
    EXPECT_EQ(QColor(normal.pixel(16, 16)), palette.color(QPalette::Active, QPalette::WindowText));
    const QImage disabled
        = icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(
        QColor(disabled.pixel(16, 16)).rgb(), palette.color(QPalette::Disabled, QPalette::WindowText).rgb());

    const QIcon tinted = Icons::icon(QStringLiteral("plus.square"), QColor(0, 128, 255));
    const QImage plus = tinted.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(plus.pixel(12, 12), qRgba(0, 128, 255, 255)); // the crossing of the plus
}

TEST(Icons, UnknownNamesGiveNothing)
{
    // Covers an unknown but plausible name, the empty name, and names shaped like a relative path
    // or a hidden file. Each must give no symbol, a null icon and a null pixmap.
    for (const char* name : { "no.such.symbol", "", "../Info", ".hidden" }) {
        EXPECT_FALSE(Icons::hasSymbol(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(Icons::icon(QString::fromLatin1(name)).isNull()) << name;
        EXPECT_TRUE(Icons::pixmap(QString::fromLatin1(name), 16).isNull()) << name;
    }
}

} // namespace glimplet

#include "stickers/packs/StickerPackDraft.h"

#include "ScriptedFaceDetector.h"
#include "StickerExpectations.h"
#include "stickers/packs/StickerArtworkSquare.h"
#include "stickers/packs/StickerFaceDetector.h"
#include "stickers/packs/StickerImageBounds.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <ctime>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

QImage clearImage(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QString keyOfThumbsUp()
{
    const std::optional<StickerPackEntry> entry
        = makeMascotPoseEntry(TuvoMascotPose::thumbsUp, TuvoMascotStyle {}, ScriptedFaceDetector {});
    return entry ? entry->placementKey : QString();
}

} // namespace

TEST(StickerImageBounds, SamplingStrideFollowsTheLongerSide)
{
    const std::pair<QSize, int> cases[] = { { { 100, 100 }, 1 }, { { 179, 20 }, 1 }, { { 180, 180 }, 1 },
        { { 20, 360 }, 2 }, { { 640, 640 }, 3 } };
    for (const auto& [size, stride] : cases)
        EXPECT_EQ(StickerImageBounds::contentStride(size), stride) << size.width() << "x" << size.height();
}

TEST(StickerImageBounds, ContentBoundsInTheSquare)
{
    // One pixel at (10, 20) of a 320 × 320 image: k = 1, stride 1.
    QImage single = clearImage(320, 320);
    single.setPixelColor(10, 20, Qt::red);
    expectRect(StickerImageBounds::contentBounds(single), { 10, 20, 1, 1 });

    // 640 × 320 is halved and sits 80 points down: its row 0 maps to y 80. Stride 3 at 640 pixels.
    QImage wide = clearImage(640, 320);
    wide.setPixelColor(0, 0, Qt::red);
    wide.setPixelColor(3, 0, Qt::red);
    expectRect(StickerImageBounds::contentBounds(wide), { 0, 80, (3 + 3) * 0.5, 3 * 0.5 });

    // Faint pixels (alpha 0.1) are not content; nothing visible gives the fixed rectangle, as does no image.
    QImage faint = clearImage(100, 100);
    faint.fill(QColor(0, 0, 0, 25));
    expectRect(StickerImageBounds::contentBounds(faint), StickerImageBounds::fallbackContentBounds);
    expectRect(
        StickerImageBounds::contentBounds(clearImage(50, 50)), StickerImageBounds::fallbackContentBounds);
    expectRect(StickerImageBounds::contentBounds(QImage()), StickerImageBounds::fallbackContentBounds);
}

TEST(StickerImageBounds, FaceBoundsTakeTheWidestFaceAndGrowOverTheHead)
{
    const QImage empty = clearImage(320, 320);
    // The second face is wider and wins; its bottom-left box maps with y flipped: maxY 0.8 → top 64.
    const QList<QRectF> faces { { 0.1, 0.1, 0.2, 0.2 }, { 0.4, 0.5, 0.3, 0.3 } };
    expectRect(*StickerImageBounds::faceBounds(empty, faces), { 128, 64, 96, 96 });
    // Equally wide: the first wins.
    const QList<QRectF> tie { { 0.1, 0.1, 0.3, 0.2 }, { 0.5, 0.5, 0.3, 0.3 } };
    expectRect(*StickerImageBounds::faceBounds(empty, tie), { 32, 224, 96, 64 });

    // Visible pixels within the band grow the box to their k-square; outside the band they do not.
    QImage head = clearImage(320, 320);
    head.setPixelColor(128 - 40, 20, Qt::black); // 40 left of the face, 44 above: inside (band ±43.2, 96 up)
    head.setPixelColor(128 - 45, 30, Qt::black); // just beyond the band's side
    head.setPixelColor(150, 200, Qt::black); // below the face
    head.setPixelColor(150, 100, QColor(0, 0, 0, 40)); // too faint
    expectRect(*StickerImageBounds::faceBounds(head, { { 0.4, 0.5, 0.3, 0.3 } }), { 88, 20, 136, 140 });

    EXPECT_FALSE(StickerImageBounds::faceBounds(empty, {}));
    EXPECT_FALSE(StickerImageBounds::faceBounds(QImage(), faces));
}

TEST(StickerImageBounds, PlacementKeyFollowsThePixels)
{
    QImage a = clearImage(40, 30);
    a.setPixelColor(3, 4, Qt::blue);
    QImage sameInOtherFormat = a.convertToFormat(QImage::Format_ARGB32);
    QImage b = a.copy();
    b.setPixelColor(3, 5, Qt::blue);
    const QString key = StickerImageBounds::placementKey(a);
    EXPECT_TRUE(key.startsWith(QStringLiteral("sticker-shirt-area-v1-")));
    EXPECT_EQ(key.size(), 22 + 64);
    EXPECT_EQ(key, key.toLower());
    EXPECT_EQ(StickerImageBounds::placementKey(sameInOtherFormat), key);
    EXPECT_NE(StickerImageBounds::placementKey(b), key);
    // The transposed picture has the same bytes but another shape.
    EXPECT_NE(StickerImageBounds::placementKey(clearImage(30, 40)),
        StickerImageBounds::placementKey(clearImage(40, 30)));
    // No image hashes the empty byte string.
    EXPECT_EQ(StickerImageBounds::placementKey(QImage()),
        QStringLiteral(
            "sticker-shirt-area-v1-e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
}

// Run by the test below in a child process of this very program: prints the key there.
TEST(StickerPlacementKeyChild, PrintsTheKey)
{
    if (qEnvironmentVariableIsEmpty("GLIMPLET_PRINT_STICKER_KEY"))
        GTEST_SKIP() << "only runs as the child of PlacementKeyIsStableAcrossProcesses";
    std::printf("KEY=%s\n", qPrintable(keyOfThumbsUp()));
}

TEST(StickerPlacementKey, IsStableAcrossProcesses)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("GLIMPLET_PRINT_STICKER_KEY"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=StickerPlacementKeyChild.PrintsTheKey") });
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0);
    const QString output = QString::fromUtf8(child.readAllStandardOutput());
    const qsizetype at = output.indexOf(QStringLiteral("KEY="));
    ASSERT_GE(at, 0) << output.toStdString();
    const QString childKey = output.mid(at + 4, 22 + 64);
    EXPECT_EQ(childKey, keyOfThumbsUp());
    EXPECT_TRUE(childKey.startsWith(QStringLiteral("sticker-shirt-area-v1-")));
}

TEST(StickerPackDraft, MascotDraftHoldsTheEightPosesAndTheStylesDecorations)
{
    TuvoMascotStyle style;
    style.outfit = QStringLiteral("storybook");
    style.headAccent = QStringLiteral("crown");
    style.shirtText = QStringLiteral("Ship it");
    ScriptedFaceDetector faces;
    const StickerPackDraft draft = makeMascotStickerPackDraft(style, faces);
    QStringList names;
    for (const StickerPackEntry& entry : draft.entries)
        names.append(entry.name);
    EXPECT_EQ(names,
        QStringList({ "Point right", "Point left", "Shrug", "Thinking", "Celebrate", "Arms crossed",
            "Thumbs up", "Presenting" }));
    EXPECT_EQ(draft.name, QStringLiteral("Tuvo"));
    EXPECT_EQ(draft.badgeText, QStringLiteral("BEST UX"));
    EXPECT_EQ(draft.headAccent, QStringLiteral("crown"));
    EXPECT_EQ(draft.shirtText, QStringLiteral("Ship it"));
    EXPECT_EQ(faces.calls, 8);
    for (const StickerPackEntry& entry : draft.entries) {
        EXPECT_EQ(entry.image.size(), QSize(640, 640));
        EXPECT_FALSE(entry.faceBounds);
        // The figure is drawn: its visible bounds are found, not the fallback.
        EXPECT_NE(entry.contentBounds, StickerImageBounds::fallbackContentBounds);
        EXPECT_EQ(entry.placementKey, StickerImageBounds::placementKey(entry.image));
    }
    // Each pose is its own picture, so each has its own key.
    QSet<QString> keys;
    for (const StickerPackEntry& entry : draft.entries)
        keys.insert(entry.placementKey);
    EXPECT_EQ(keys.size(), 8);

    // The entries are drawn without the accent and shirt text: the same pose from the plain style matches.
    TuvoMascotStyle plain = style;
    plain.headAccent.reset();
    plain.shirtText.clear();
    EXPECT_EQ(makeMascotPoseEntry(TuvoMascotPose::shrug, plain, faces)->placementKey,
        draft.entries[2].placementKey);
}

TEST(StickerPackDraft, BadgeTextByOutfitAndBadgeSwitch)
{
    struct Case {
        QString outfit;
        std::optional<bool> showBadges;
        std::optional<QString> badgeText;
        QString expected;
    };
    const Case cases[] = {
        { "storybook", std::nullopt, std::nullopt, "BEST UX" },
        { "pink", false, QStringLiteral("Hi"), "Hi" },
        { "white", std::nullopt, QStringLiteral("Hi"), "" },
        { "white", false, QStringLiteral("Hi"), "" },
        { "white", true, std::nullopt, "BEST UX" },
        { "white", true, QStringLiteral("Hi"), "Hi" },
    };
    for (const Case& c : cases) {
        TuvoMascotStyle style;
        style.outfit = c.outfit;
        style.showBadges = c.showBadges;
        style.badgeText = c.badgeText;
        style.character = QStringLiteral("imra");
        const StickerPackDraft draft = makeMascotStickerPackDraft(style, ScriptedFaceDetector {});
        EXPECT_EQ(draft.badgeText, c.expected) << c.outfit.toStdString();
        EXPECT_EQ(draft.name, QStringLiteral("Imra"));
    }
}

TEST(StickerPackDraft, CharacterDraftTakesTheLoadedPoses)
{
    QImage pose = clearImage(64, 64);
    pose.fill(Qt::green);
    const QList<CharacterPackImage> images { { QStringLiteral("a.png"), QStringLiteral("delighted smile"),
                                                 {} },
        { QStringLiteral("missing.png"), QStringLiteral("curious lean"), {} },
        { QStringLiteral("b.png"), QStringLiteral("CURIOUS  lean"), {} } };
    const QMap<QString, QImage> loaded { { QStringLiteral("a.png"), pose },
        { QStringLiteral("b.png"), pose } };
    CharacterPackVersion version;
    version.id = QStringLiteral("v1");
    const StickerPackDraft draft
        = makeCharacterStickerPackDraft(images, version, loaded, ScriptedFaceDetector {});
    ASSERT_EQ(draft.entries.size(), 2);
    EXPECT_EQ(draft.entries[0].name, QStringLiteral("Delighted Smile"));
    EXPECT_EQ(draft.entries[1].name, QStringLiteral("Curious  Lean"));
    EXPECT_EQ(draft.name, QStringLiteral("My character"));
    EXPECT_FALSE(draft.headAccent);
    EXPECT_TRUE(draft.badgeText.isEmpty());
    EXPECT_NE(draft.entries[0].id, draft.entries[1].id);
    // Equal pictures share one key, and so one stored shirt area.
    EXPECT_EQ(draft.entries[0].placementKey, draft.entries[1].placementKey);

    version.name = QStringLiteral("Pip");
    EXPECT_EQ(makeCharacterStickerPackDraft({}, version, loaded, ScriptedFaceDetector {}).name,
        QStringLiteral("Pip"));
}

TEST(StickerPackDraft, CapitalisesEveryWord)
{
    const std::pair<QString, QString> cases[] = { { "curious lean", "Curious Lean" },
        { "DELIGHTED smile", "Delighted Smile" }, { "élan vital", "Élan Vital" }, { "", "" },
        { QString::fromUtf8("\xf0\x90\x90\xa8x"), QString::fromUtf8("\xf0\x90\x90\x80x") } }; // Deseret 𐐨 → 𐐀
    for (const auto& [in, out] : cases)
        EXPECT_EQ(capitalisedWords(in), out) << in.toStdString();
}

TEST(StickerFaceDetector, CascadesFindNoFaceOnABlankSticker)
{
    // A blank transparent sticker has no face, whether or not the cascades are installed.
    const std::optional<QList<QRectF>> found = StickerFaceDetector::cascades().faces(clearImage(320, 320));
    if (!found)
        GTEST_SKIP() << "OpenCV's face cascades are not installed";
    EXPECT_TRUE(found->isEmpty());
}

TEST(StickerPackDraft, RendersTheEightPoseStickersWithinOneSecond)
{
    // The main thread's own time, where all the rendering happens, so that the rest of the suite running in
    // parallel on a loaded machine does not count; the wall time is printed beside it.
    const auto threadMs = [] {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    QElapsedTimer wall;
    wall.start();
    qint64 start = threadMs();
    const StickerPackDraft draft = makeMascotStickerPackDraft(TuvoMascotStyle {}, ScriptedFaceDetector {});
    const qint64 renderMs = threadMs() - start;
    const qint64 renderWallMs = wall.elapsed();
    // The cascades load once per thread; the first draft pays for that, later ones do not.
    const StickerFaceDetector& cascades = StickerFaceDetector::cascades();
    start = threadMs();
    cascades.faces(draft.entries.first().image);
    const qint64 loadMs = threadMs() - start;
    start = threadMs();
    wall.restart();
    const StickerPackDraft withFaces = makeMascotStickerPackDraft(TuvoMascotStyle {}, cascades);
    const qint64 withFacesMs = threadMs() - start;
    const qint64 withFacesWallMs = wall.elapsed();
    std::printf("8 pose stickers rendered and measured: %lld ms of the main thread (%lld ms wall); with face "
                "detection %lld ms (%lld ms wall), after %lld ms loading the cascades\n",
        static_cast<long long>(renderMs), static_cast<long long>(renderWallMs),
        static_cast<long long>(withFacesMs), static_cast<long long>(withFacesWallMs),
        static_cast<long long>(loadMs));
    EXPECT_EQ(draft.entries.size(), 8);
    EXPECT_EQ(withFaces.entries.size(), 8);
    EXPECT_LE(renderMs, 1000);
}

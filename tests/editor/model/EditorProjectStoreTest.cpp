/*
 * Tests EditorProjectStore, which saves an EditorProjectSnapshot as a hidden JSON project file
 * next to a capture and writes the background image bytes to a separate hidden sidecar file named
 * after the snapshot's asset name. The fixture gives each test a temporary Captures folder, plus
 * the project, capture and sidecar paths the store is expected to derive from it. fullSnapshot
 * fills every layer kind and enumeration value so that one save exercises the whole encoding. The
 * tests cover path naming, a golden file, strict decoding of JSON altered by the edited helper,
 * the rule that loading never changes the folder, damaged project files, sidecar reuse and naming,
 * and saves that fail on non-finite numbers, blocked paths or a full disk while leaving every file
 * as it was.
 */
#include "editor/model/EditorProjectStore.h"

#include "support/FullDisk.h"
#include "support/QtPrinters.h"
#include "support/TestValues.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace glimplet {

namespace {

// Identifiers with letters in them, to show that they are written in upper case.
const QString kAssetName = QStringLiteral("5D1C2E7A-0B9F-4C3D-9E8A-7F6B5A4C3D2E.image");
// The explicit length of 26 keeps the embedded zero byte and the byte after it, which a plain C
// string would cut off.
const QByteArray kBackdropBytes("\x89PNG\r\n\x1a\n backdrop bytes \x00\xff", 26);

// Alpha defaults to 1, so a call with three arguments gives an opaque colour.
LayerColor colour(double r, double g, double b, double a = 1)
{
    return { r, g, b, a };
}

// A snapshot with every layer kind and every value of the enumerations that a list can carry.
EditorProjectSnapshot fullSnapshot()
{
    EditorProjectSnapshot s;
    s.version = 3;
    s.background = CanvasBackground::ocean;
    s.backgroundMode = BackgroundMode::image;
    s.gradientKind = GradientKind::angular;
    s.backgroundStartColor = colour(0.1, 0.2, 0.3);
    s.backgroundEndColor = colour(0.9, 0.8, 0.7, 0.5);
    s.backgroundGradientStops = QList<ColorStop> { { numberedUuid(1), colour(1, 0, 0), 0 },
        { numberedUuid(2), colour(0, 0, 1), 1 } };
    s.gradientAngle = 135;
    s.backgroundImageData = kBackdropBytes;
    s.backgroundImageAssetName = kAssetName;
    s.backgroundImageName = QStringLiteral("Beach “at dusk”.jpg");
    s.backgroundBlur = 6.5;
    s.padding = 48;
    s.cornerRadius = 12;
    ScreenshotShadow shadow;
    shadow.isEnabled = true;
    shadow.style = ShadowStyle::gradient;
    shadow.color = colour(0, 0, 0);
    shadow.opacity = 0.24;
    shadow.radius = 18;
    shadow.spread = 2;
    shadow.offsetX = -3;
    shadow.offsetY = 8;
    shadow.gradientStops
        = { { numberedUuid(3), colour(0.4, 0.2, 1), 0 }, { numberedUuid(4), colour(0.2, 0.8, 1), 1 } };
    s.shadow = shadow;
    TuvoMascotStyle mascot;
    mascot.character = QStringLiteral("imra");
    mascot.customHeadData = QByteArray("head", 4);
    mascot.leftGesture = QStringLiteral("open");
    mascot.leftRotation = 15;
    mascot.rightRotation = -90;
    mascot.skinTone = TuvoSkinTone::fair;
    mascot.pose = TuvoMascotPose::freeArms;
    s.mascotStyle = mascot;
    s.emotion = PuppetEmotion::celebrate;
    s.facing = PuppetFacing::left;
    s.puppetVisible = true;
    s.showRig = false;
    s.bodyPoint = { 0.8, 0.7 };
    s.leftHandPoint = { 0.6, 0.55 };
    s.leftControlPoint = { 0.7, 0.6 };
    s.rightHandPoint = { 0.95, 0.5 };
    s.rightControlPoint = { 0.9, 0.6 };
    s.cropRect = { 0.125, 0, 0.75, 1 };

    int id = 100;
    // One arrow is made for each LineEndStyle used as the start style; only the dot arrow gets a
    // control point, so both a present and an absent control are encoded.
    for (LineEndStyle start : allCases<LineEndStyle>()) {
        ArrowLayer arrow { numberedUuid(id++), { 0.1, 0.2 }, { 0.4, 0.5 }, start, LineEndStyle::arrow, 6,
            colour(1, 0.2, 0.2), std::nullopt };
        if (start == LineEndStyle::dot)
            arrow.control = QPointF(0.3, 0.1);
        s.arrows.append(arrow);
    }
    // One more arrow reverses the usual ends, starting with a line and ending with a dot, and has
    // a translucent colour.
    s.arrows.append(ArrowLayer { numberedUuid(id++), { 0, 0 }, { 1, 1 }, LineEndStyle::line,
        LineEndStyle::dot, 1.5, colour(0, 0, 0, 0.25), std::nullopt });

    const auto presets = allCases<TextPreset>();
    std::size_t n = 0;
    // One text layer is made per font family, with presets cycled by n % presets.size(); n % 3
    // chooses no colour override, a foreground colour or a background colour.
    for (TextFontFamily family : allCases<TextFontFamily>()) {
        TextLayer text { numberedUuid(id++), QStringLiteral("Note %1 ✓").arg(n), { 0.5, 0.25 },
            presets[n % presets.size()], 0.9, 10, 8, 28, family, std::nullopt, std::nullopt };
        if (n % 3 == 1)
            text.foregroundColor = colour(1, 1, 1);
        if (n % 3 == 2)
            text.backgroundColor = colour(0.12, 0.64, 0.38);
        s.textLayers.append(text);
        ++n;
    }
    // This layer has no font family, so an absent family is covered alongside all the present
    // ones.
    s.textLayers.append(TextLayer { numberedUuid(id++), QStringLiteral("Add your note"), { 0.2, 0.8 },
        TextPreset::warning, 1, 12, 10, 22, std::nullopt, std::nullopt, std::nullopt });

    QList<ShapeLayer> shapes;
    n = 0;
    // One shape is made per kind; n % 3 leaves the default fill mode at 0, sets colour at 1, and
    // sets blur with strength 28 at 2.
    for (ShapeKind kind : allCases<ShapeKind>()) {
        ShapeLayer shape;
        shape.id = numberedUuid(id++);
        shape.kind = kind;
        shape.position = { 0.5, 0.5 };
        shape.size = { 0.25, 0.125 };
        shape.fillColor = colour(0.2, 0.4, 1);
        shape.fillOpacity = 0.3;
        shape.strokeColor = colour(0.2, 0.4, 1);
        shape.lineWidth = 4;
        if (n % 3 == 1)
            shape.fillMode = ShapeFill::color;
        if (n % 3 == 2) {
            shape.fillMode = ShapeFill::blur;
            shape.blurStrength = 28;
        }
        shapes.append(shape);
        ++n;
    }
    s.shapes = shapes;

    LoupeLayer loupe;
    loupe.id = numberedUuid(id++);
    loupe.position = { 0.3, 0.6 };
    s.loupes = QList<LoupeLayer> { loupe };

    StickerLayer emoji;
    emoji.id = numberedUuid(id++);
    emoji.name = QStringLiteral("Party popper");
    emoji.text = QStringLiteral("🎉");
    emoji.position = { 0.7, 0.2 };
    emoji.size = 0.18;
    emoji.rotation = -12;
    // The second sticker copies the first, then clears its text and gives it image data and a
    // character id, so both text stickers and image stickers are encoded.
    StickerLayer pose = emoji;
    pose.id = numberedUuid(id++);
    pose.name = QStringLiteral("Mia · Waving");
    pose.text.clear();
    pose.imageData = QByteArray("\x00\x01\x02\x03\xfe\xff", 6);
    pose.sourceCharacterID = QStringLiteral("character-42");
    s.stickers = QList<StickerLayer> { emoji, pose };

    // Five figures carry every emotion, facing and mascot enumeration value between them.
    QList<AdditionalPuppetLayer> figures;
    const auto emotions = std::array { PuppetEmotion::happy, PuppetEmotion::confused,
        PuppetEmotion::concerned, PuppetEmotion::celebrate, PuppetEmotion::surprised };
    const auto poses = allCases<TuvoMascotPose>();
    // The first five figures index emotions, poses, skin tones and builds directly by i, while i %
    // 4 and i % 3 cycle through the facing, stature and chest lists.
    for (std::size_t i = 0; i < 5; ++i) {
        AdditionalPuppetLayer figure;
        figure.id = numberedUuid(id++);
        figure.emotion = emotions[i];
        figure.facing = allCases<PuppetFacing>()[i % 4];
        figure.showRig = i % 2 == 0;
        figure.style.pose = poses[i];
        figure.style.skinTone = allCases<TuvoSkinTone>()[i];
        figure.style.bodyBuild = allCases<TuvoBodyBuild>()[i];
        figure.style.stature = allCases<TuvoBodyStature>()[i % 3];
        figure.style.chestProfile = allCases<TuvoChestProfile>()[i % 3];
        figures.append(figure);
    }
    // Each pose after the first five goes to one more figure that also sets the 3D flag, studio
    // outfit, flip and body width.
    for (std::size_t i = 5; i < poses.size(); ++i) {
        AdditionalPuppetLayer figure;
        figure.id = numberedUuid(id++);
        figure.style.pose = poses[i];
        figure.style.uses3D = i % 2 == 0;
        figure.style.studioOutfit = QStringLiteral("overshirt");
        figure.style.flipped = true;
        figure.style.bodyWidth = 1.1;
        figures.append(figure);
    }
    s.additionalPuppets = figures;

    ImageAdjustments adjustments;
    adjustments.brightness = 0.1;
    adjustments.contrast = 1.2;
    adjustments.saturation = 0.8;
    adjustments.warmth = -0.25;
    adjustments.blur = 14;
    adjustments.blurStyle = ImageBlurStyle::radial;
    adjustments.blurCenter = QPointF(0.4, 0.6);
    adjustments.blurFocus = 0.34;
    adjustments.blurAngle = 30;
    adjustments.vignette = 0.5;
    s.imageAdjustments = adjustments;

    RedactionSettings redaction;
    redaction.showingRedacted = true;
    redaction.scanned = true;
    redaction.everything = true;
    // One region is made per category; only the text region is disabled, so both values of enabled
    // are saved.
    for (RedactionCategory category : allCases<RedactionCategory>()) {
        RedactionRegion region;
        region.id = numberedUuid(id++);
        region.rect = QRectF(0.125, 0.25, 0.5, 0.0625);
        region.category = category;
        region.enabled = category != RedactionCategory::text;
        redaction.regions.append(region);
    }
    s.redaction = redaction;
    return s;
}

// Returns empty bytes when the file cannot be opened, so a missing file simply fails the
// comparison instead of stopping the test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The ASSERT returns only from this void helper, and the calling test keeps running; Truncate
// makes sure shorter content fully replaces longer content.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Every entry under `folder` with its bytes: what "nothing changed on disk" is checked against.
std::map<QString, QByteArray> folderContents(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are recorded with a marker so that a folder appearing or disappearing also
        // counts as a change.
        contents[path] = it.fileInfo().isFile() ? readFile(path) : QByteArray("<dir>");
    }
    return contents;
}

// Replaces (or, with no value, removes) the member at a path like "arrows/0/startStyle".
QJsonValue edited(const QJsonValue& node, QStringList path, const std::optional<QJsonValue>& value)
{
    // Takes one path segment per call and rebuilds each copied array or object on the way back up.
    // For example, "arrows/0/startStyle" with no value descends into arrows, then element 0, and
    // removes startStyle from it.
    const QString head = path.takeFirst();
    if (node.isArray()) {
        QJsonArray array = node.toArray();
        // A segment under an array is read as an index.
        const int index = head.toInt();
        if (!path.isEmpty())
            array[index] = edited(array[index], path, value);
        else if (value)
            array[index] = *value;
        else
            array.removeAt(index);
        return array;
    }
    QJsonObject object = node.toObject();
    if (!path.isEmpty())
        object[head] = edited(object[head], path, value);
    else if (value)
        object[head] = *value;
    else
        object.remove(head);
    return object;
}

// The golden file lives in the source tree, so that GLIMPLET_UPDATE_GOLDEN can rewrite it in
// place.
QString goldenPath()
{
    return QStringLiteral(GLIMPLET_TEST_SOURCE_DIR)
        + QStringLiteral("/editor/model/golden/project.glimplet.json");
}

// Keys a snapshot always writes; the enumeration round trip checks that a default snapshot writes
// exactly this many keys.
const QStringList kRequiredKeys { "version", "background", "backgroundMode", "gradientKind",
    "backgroundStartColor", "backgroundEndColor", "gradientAngle", "padding", "cornerRadius", "emotion",
    "facing", "puppetVisible", "showRig", "bodyPoint", "leftHandPoint", "leftControlPoint", "rightHandPoint",
    "rightControlPoint", "cropRect", "arrows", "textLayers" };
// Keys written only when the matching optional part has a value; backgroundImageData is listed
// here, but a save puts it in the sidecar, which is why the decoding test expects one key fewer.
const QStringList kOptionalKeys { "backgroundGradientStops", "backgroundImageData",
    "backgroundImageAssetName", "backgroundImageName", "backgroundBlur", "shadow", "mascotStyle", "shapes",
    "loupes", "stickers", "additionalPuppets", "imageAdjustments", "redaction" };

} // namespace

class EditorProjectStoreTest : public ::testing::Test {
protected:
    // The capture itself need not exist: the project path is its name with a leading dot and the
    // last extension replaced, and the sidecar path is the dotted base name followed by the asset
    // name.
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        folder = root.path() + QStringLiteral("/Captures");
        ASSERT_TRUE(QDir().mkpath(folder));
        capture = folder + QStringLiteral("/Screenshot 2026-01-02 10.11.12.png");
        projectPath = folder + QStringLiteral("/.Screenshot 2026-01-02 10.11.12.glimplet.json");
        sidecarPath = folder + QStringLiteral("/.Screenshot 2026-01-02 10.11.12.") + kAssetName;
    }

    // The file that saving fullSnapshot() writes, as an object, for the decoding table.
    QJsonObject savedObject()
    {
        EXPECT_TRUE(store.save(fullSnapshot(), capture).has_value());
        return QJsonDocument::fromJson(readFile(projectPath)).object();
    }

    QTemporaryDir root;
    QString folder;
    QString capture;
    QString projectPath;
    QString sidecarPath;
    EditorProjectStore store;
};

TEST_F(EditorProjectStoreTest, NamesTheProjectAndSidecarBesideTheCapture)
{
    EXPECT_EQ(store.projectURL(capture), projectPath);
    EXPECT_EQ(store.projectURL("/f/notes"), "/f/.notes.glimplet.json");
    // Only the last extension is dropped, so a.png and a.jpg share one project file while
    // archive.tar.gz keeps its .tar.
    EXPECT_EQ(store.projectURL("/f/a.png"), store.projectURL("/f/a.jpg"));
    EXPECT_EQ(store.projectURL("/f/archive.tar.gz"), "/f/.archive.tar.glimplet.json");
    EXPECT_EQ(store.assetURL(kAssetName, capture), sidecarPath);
    // Only the last component of an asset name is used, so directory parts, ../ included, cannot
    // move the sidecar out of the capture's folder.
    EXPECT_EQ(store.assetURL("x/y.png", "/f/a.png"), "/f/.a.y.png");
    EXPECT_EQ(store.assetURL("../../etc/passwd", "/f/a.png"), "/f/.a.passwd");
    // Names whose last component is empty, a dot or dot-dot produce no sidecar path at all.
    for (const char* none : { "", ".", "..", "x/..", "x/", "/" })
        EXPECT_EQ(store.assetURL(none, "/f/a.png"), std::nullopt) << none;
    EXPECT_EQ(store.damagedProjectURL(capture), projectPath + ".damaged");

    const QString made = EditorProjectStore::makeAssetName();
    // 36 characters of an upper-case UUID, plus 6 for ".image".
    EXPECT_EQ(made.size(), 42);
    EXPECT_TRUE(made.endsWith(".image"));
    EXPECT_EQ(made, made.toUpper().replace(".IMAGE", ".image"));
    EXPECT_NE(made, EditorProjectStore::makeAssetName());
}

TEST_F(EditorProjectStoreTest, SavesTheGoldenFileAndLoadsItBackFieldByField)
{
    const EditorProjectSnapshot expected = fullSnapshot();
    const auto saved = store.save(expected, capture);
    ASSERT_TRUE(saved.has_value()) << saved.error().message().toStdString();

    const QByteArray written = readFile(projectPath);
    // With GLIMPLET_UPDATE_GOLDEN set, this save overwrites the golden file and the comparison is
    // skipped.
    if (qEnvironmentVariableIsSet("GLIMPLET_UPDATE_GOLDEN")) {
        writeFile(goldenPath(), written);
        GTEST_SKIP() << "golden file rewritten";
    }
    // Both sides are compared as QStrings so that a mismatch prints readable JSON.
    EXPECT_EQ(QString::fromUtf8(written), QString::fromUtf8(readFile(goldenPath())));
    // The image bytes go to the sidecar, so the file itself names only the asset.
    EXPECT_FALSE(written.contains("\"backgroundImageData\""));
    EXPECT_TRUE(written.contains("\"backgroundImageAssetName\": \"" + kAssetName.toUtf8() + "\""));
    EXPECT_EQ(readFile(sidecarPath), kBackdropBytes);

    const auto loaded = store.load(capture);
    ASSERT_TRUE(loaded.has_value()) << loaded.error().message().toStdString();
    // load's outer result holds either an error or an optional, and that optional is empty when no
    // project file exists.
    ASSERT_TRUE(loaded->has_value());
    const EditorProjectSnapshot& got = **loaded;
// Comparing field by field names each field that differs; the comparison of the whole snapshot
// afterwards covers anything the list leaves out.
#define EXPECT_FIELD(field) EXPECT_TRUE(got.field == expected.field) << #field
    EXPECT_FIELD(version);
    EXPECT_FIELD(background);
    EXPECT_FIELD(backgroundMode);
    EXPECT_FIELD(gradientKind);
    EXPECT_FIELD(backgroundStartColor);
    EXPECT_FIELD(backgroundEndColor);
    EXPECT_FIELD(backgroundGradientStops);
    EXPECT_FIELD(gradientAngle);
    EXPECT_FIELD(backgroundImageData);
    EXPECT_FIELD(backgroundImageAssetName);
    EXPECT_FIELD(backgroundImageName);
    EXPECT_FIELD(backgroundBlur);
    EXPECT_FIELD(padding);
    EXPECT_FIELD(cornerRadius);
    EXPECT_FIELD(shadow);
    EXPECT_FIELD(mascotStyle);
    EXPECT_FIELD(emotion);
    EXPECT_FIELD(facing);
    EXPECT_FIELD(puppetVisible);
    EXPECT_FIELD(showRig);
    EXPECT_FIELD(bodyPoint);
    EXPECT_FIELD(leftHandPoint);
    EXPECT_FIELD(leftControlPoint);
    EXPECT_FIELD(rightHandPoint);
    EXPECT_FIELD(rightControlPoint);
    EXPECT_FIELD(cropRect);
    EXPECT_FIELD(arrows);
    EXPECT_FIELD(textLayers);
    EXPECT_FIELD(shapes);
    EXPECT_FIELD(loupes);
    EXPECT_FIELD(stickers);
    EXPECT_FIELD(additionalPuppets);
    EXPECT_FIELD(imageAdjustments);
    EXPECT_FIELD(redaction);
#undef EXPECT_FIELD
    EXPECT_EQ(got, expected);
}

TEST_F(EditorProjectStoreTest, RoundTripsEveryValueOfTheSingleFieldEnumerations)
{
    // Each call starts from a default snapshot with one field changed, and every call saves over
    // the same project path.
    auto roundTrip = [&](const std::function<void(EditorProjectSnapshot&)>& change) {
        EditorProjectSnapshot s;
        change(s);
        ASSERT_TRUE(store.save(s, capture).has_value());
        EXPECT_EQ(store.load(capture).value(), s);
    };
    for (CanvasBackground v : allCases<CanvasBackground>())
        roundTrip([&](EditorProjectSnapshot& s) { s.background = v; });
    for (BackgroundMode v : allCases<BackgroundMode>())
        roundTrip([&](EditorProjectSnapshot& s) { s.backgroundMode = v; });
    for (GradientKind v : allCases<GradientKind>())
        roundTrip([&](EditorProjectSnapshot& s) { s.gradientKind = v; });
    for (ShadowStyle v : allCases<ShadowStyle>())
        roundTrip([&](EditorProjectSnapshot& s) { s.shadow = ScreenshotShadow { .style = v }; });
    for (ImageBlurStyle v : allCases<ImageBlurStyle>())
        roundTrip(
            [&](EditorProjectSnapshot& s) { s.imageAdjustments = ImageAdjustments { .blurStyle = v }; });
    for (PuppetFacing v : allCases<PuppetFacing>())
        roundTrip([&](EditorProjectSnapshot& s) { s.facing = v; });
    for (PuppetEmotion v : { PuppetEmotion::happy, PuppetEmotion::confused, PuppetEmotion::concerned,
             PuppetEmotion::celebrate, PuppetEmotion::surprised })
        roundTrip([&](EditorProjectSnapshot& s) { s.emotion = v; });
    // The minimal snapshot writes its required keys only.
    EXPECT_EQ(QJsonDocument::fromJson(readFile(projectPath)).object().size(), kRequiredKeys.size());
}

TEST_F(EditorProjectStoreTest, DecodesStrictlyAndLoadingChangesNothingOnDisk)
{
    const QJsonObject base = savedObject();
    ASSERT_EQ(base.size(), kRequiredKeys.size() + kOptionalKeys.size() - 1); // no image bytes in the file

    struct Case {
        QString path;
        std::optional<QJsonValue> value; // none: remove the member
        bool loads;
    };
    std::vector<Case> cases;
    // Each required key must fail both when removed and when null; each optional key except the
    // image data must load when null.
    for (const QString& key : kRequiredKeys) {
        cases.push_back({ key, std::nullopt, false });
        cases.push_back({ key, QJsonValue::Null, false });
    }
    for (const QString& key : kOptionalKeys) {
        if (key != "backgroundImageData")
            cases.push_back({ key, QJsonValue::Null, true });
    }
    // Missing nested required members, wrong JSON types, enumeration strings that differ in
    // spelling or case, malformed Base64 and braced UUIDs all fail; null or missing nested
    // optionals load; 3.0 reads as version 3 while 3.5 fails; unknown keys at any level are
    // ignored.
    const std::vector<Case> more {
        // Nested required members, missing.
        { "arrows/0/startStyle", std::nullopt, false },
        { "textLayers/0/id", std::nullopt, false },
        { "shapes/0/strokeColor", std::nullopt, false },
        { "loupes/0/magnification", std::nullopt, false },
        { "stickers/0/rotation", std::nullopt, false },
        { "additionalPuppets/0/showRig", std::nullopt, false },
        { "additionalPuppets/0/style/outfit", std::nullopt, false },
        { "mascotStyle/rightRotation", std::nullopt, false },
        { "redaction/reviewed", std::nullopt, false },
        { "redaction/regions/0/enabled", std::nullopt, false },
        { "imageAdjustments/vignette", std::nullopt, false },
        { "backgroundStartColor/alpha", std::nullopt, false },
        { "backgroundGradientStops/0/id", std::nullopt, false },
        // Nested optional members: missing or null reads as absent; the shadow keeps its defaults.
        { "arrows/3/control", QJsonValue::Null, true },
        { "textLayers/0/fontFamily", std::nullopt, true },
        { "shapes/2/blurStrength", QJsonValue::Null, true },
        { "stickers/1/imageData", QJsonValue::Null, true },
        { "mascotStyle/pose", QJsonValue::Null, true },
        { "imageAdjustments/blurCenter", std::nullopt, true },
        { "shadow/radius", std::nullopt, true },
        { "shadow/gradientStops", QJsonArray {}, true },
        // Wrong JSON types.
        { "padding", "48", false },
        { "puppetVisible", 1, false },
        { "version", "3", false },
        { "bodyPoint", QJsonArray { 0.5 }, false },
        { "bodyPoint", QJsonArray { 0.5, "0.5" }, false },
        { "bodyPoint", QJsonArray { 0.5, 0.5, 0.5 }, false },
        { "cropRect", QJsonArray { 0, 0, 1, 1 }, false },
        { "cropRect", QJsonArray { QJsonArray { 0, 0 }, QJsonArray { 1 } }, false },
        { "arrows", QJsonObject {}, false },
        { "arrows/0", "arrow", false },
        { "textLayers/0/text", 5, false },
        { "shadow", QJsonArray {}, false },
        { "shadow/radius", "45", false },
        { "mascotStyle/uses3D", "true", false },
        { "shapes/0/size", 0.25, false },
        { "backgroundImageName", 7, false },
        { "stickers/0/sourceCharacterID", 42, false },
        // Raw values that are not exactly one of the enumeration's.
        { "background", "ocean", false },
        { "backgroundMode", "Solid", false },
        { "backgroundMode", "color", false },
        { "gradientKind", "Conic", false },
        { "emotion", "celebrate", false },
        { "facing", "Up", false },
        { "shapes/3/kind", "Ellipse", false },
        { "textLayers/0/fontFamily", "Comic Sans MS", false },
        { "textLayers/0/preset", "neutral", false },
        { "arrows/0/endStyle", "Arrowhead", false },
        { "redaction/regions/0/category", "email", false },
        { "mascotStyle/pose", "dance", false },
        { "additionalPuppets/0/style/stature", "giant", false },
        { "shadow/style", "solid", false },
        { "imageAdjustments/blurStyle", "Gaussian", false },
        { "shapes/1/fillMode", "Pattern", false },
        // Malformed Base64 and UUIDs.
        { "backgroundImageData", "not base64!", false },
        { "backgroundImageData", "QUI", false },
        { "stickers/1/imageData", "AAECA/7-", false },
        { "mascotStyle/customHeadData", "@@@@", false },
        { "arrows/0/id", "not-a-uuid", false },
        { "redaction/regions/0/id", "{00000000-0000-4000-8000-000000000001}", false },
        // Integers and doubles.
        { "version", 3.5, false },
        { "version", 7, true },
        { "version", 3.0, true },
        { "padding", 12, true },
        { "gradientAngle", -0.0, true },
        // Keys are matched exactly; unknown keys are ignored at every level.
        { "Padding", 48, true },
        { "futureFeature", QJsonObject { { "x", 1 } }, true },
        { "arrows/0/extra", "ignored", true },
        { "redaction/regions/0/note", QJsonArray {}, true },
        { "mascotStyle/favouriteColour", "teal", true },
    };
    cases.insert(cases.end(), more.begin(), more.end());

    for (const Case& c : cases) {
        // Each case edits its own copy of base, so one case's change never carries into the next.
        const QJsonValue changed = edited(base, c.path.split('/'), c.value);
        writeFile(projectPath, QJsonDocument(changed.toObject()).toJson());
        // The folder is recorded after the case file is written, so the comparison sees only what
        // load itself changes.
        const auto before = folderContents(root.path());
        const auto loaded = store.load(capture);
        const std::string label = c.path.toStdString() + " = "
            + (c.value ? QJsonDocument(QJsonArray { *c.value }).toJson(QJsonDocument::Compact).toStdString()
                       : "<removed>");
        EXPECT_EQ(folderContents(root.path()), before) << label;
        if (c.loads) {
            ASSERT_TRUE(loaded.has_value()) << label << ": " << loaded.error().message().toStdString();
            EXPECT_TRUE(loaded->has_value()) << label;
        } else {
            ASSERT_FALSE(loaded.has_value()) << label;
            // Every rejected case must be a decode error, never a read error.
            EXPECT_EQ(loaded.error().kind, EditorProjectError::Kind::decode) << label;
        }
    }
}

TEST_F(EditorProjectStoreTest, DecodedValuesAreTheOnesInTheFile)
{
    QJsonObject object = savedObject();
    object["version"] = 7;
    object["padding"] = 12;
    // The key with the capital P is unknown and ignored, so it cannot override padding 12.
    object["Padding"] = 99;
    object["shapes"] = QJsonValue::Null;
    writeFile(projectPath, QJsonDocument(object).toJson());
    const auto loaded = store.load(capture);
    ASSERT_TRUE(loaded.has_value() && loaded->has_value());
    EXPECT_EQ((*loaded)->version, 7);
    EXPECT_EQ((*loaded)->padding, 12.0);
    // A null optional list decodes as absent rather than as an empty list.
    EXPECT_FALSE((*loaded)->shapes.has_value());
    EditorProjectSnapshot expected = fullSnapshot();
    expected.version = 7;
    expected.padding = 12;
    expected.shapes.reset();
    EXPECT_EQ(**loaded, expected);
}

TEST_F(EditorProjectStoreTest, MissingEmptyOrMalformedProjectFiles)
{
    // A missing project file is a success carrying an empty optional, not an error.
    const auto none = store.load(capture);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());

    for (const QByteArray& bytes : { QByteArray(), QByteArray("{"), QByteArray("[]"), QByteArray("null"),
             QByteArray("{\"version\":3}") }) {
        writeFile(projectPath, bytes);
        const auto loaded = store.load(capture);
        ASSERT_FALSE(loaded.has_value()) << bytes.constData();
        EXPECT_EQ(loaded.error().kind, EditorProjectError::Kind::decode);
        EXPECT_EQ(loaded.error().path, projectPath);
        // A file that fails to load is left byte for byte as it was.
        EXPECT_EQ(readFile(projectPath), bytes);
    }

    QFile::remove(projectPath);
    // A folder at the project path cannot be read as a file, which gives a read error rather than
    // a decode error.
    ASSERT_TRUE(QDir().mkdir(projectPath));
    const auto unreadable = store.load(capture);
    ASSERT_FALSE(unreadable.has_value());
    EXPECT_EQ(unreadable.error().kind, EditorProjectError::Kind::read);
}

TEST_F(EditorProjectStoreTest, KeepsADamagedProjectAsideBeforeItIsOverwritten)
{
    const QByteArray damaged("{\"version\": 3, \"background\": \"Sunset\"");
    writeFile(projectPath, damaged);
    ASSERT_FALSE(store.load(capture).has_value());

    // Keeping the file aside moves it to the damaged path, so the next load sees no project at
    // all.
    const auto aside = store.keepDamagedProjectAside(capture);
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(*aside, store.damagedProjectURL(capture));
    EXPECT_EQ(readFile(*aside), damaged);
    EXPECT_FALSE(QFile::exists(projectPath));
    EXPECT_FALSE(store.load(capture)->has_value());

    // Saving a new project afterwards leaves the aside copy untouched.
    ASSERT_TRUE(store.save(EditorProjectSnapshot(), capture).has_value());
    EXPECT_EQ(readFile(*aside), damaged);

    // A second damaged file replaces the older aside copy.
    writeFile(projectPath, "garbage");
    ASSERT_TRUE(store.keepDamagedProjectAside(capture).has_value());
    EXPECT_EQ(readFile(*aside), "garbage");

    // With no project file left, there is nothing to move, and the call fails with the keepAside
    // kind.
    const auto nothing = store.keepDamagedProjectAside(capture);
    ASSERT_FALSE(nothing.has_value());
    EXPECT_EQ(nothing.error().kind, EditorProjectError::Kind::keepAside);
}

TEST_F(EditorProjectStoreTest, WritesEachSidecarOnceAndFindsItAgain)
{
    ASSERT_TRUE(store.save(fullSnapshot(), capture).has_value());
    EditorProjectSnapshot changed = fullSnapshot();
    changed.backgroundImageData = QByteArray("other bytes");
    changed.padding = 60;
    // The same asset name with different bytes: the sidecar keeps its first bytes, and load
    // returns them, while the project file takes padding 60.
    ASSERT_TRUE(store.save(changed, capture).has_value());
    EXPECT_EQ(readFile(sidecarPath), kBackdropBytes);

    const auto loaded = store.load(capture).value();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->backgroundImageData, kBackdropBytes);
    EXPECT_EQ(loaded->padding, 60);

    // Bytes carried inside the file win over the sidecar.
    QJsonObject object = QJsonDocument::fromJson(readFile(projectPath)).object();
    // Base64 bytes stored inline in the file are preferred over the sidecar that the asset name
    // points to.
    object["backgroundImageData"] = QString::fromLatin1(QByteArray("inline").toBase64());
    writeFile(projectPath, QJsonDocument(object).toJson());
    EXPECT_EQ(store.load(capture).value()->backgroundImageData, QByteArray("inline"));

    // A sidecar that is gone leaves the bytes absent and keeps the name.
    object.remove("backgroundImageData");
    writeFile(projectPath, QJsonDocument(object).toJson());
    // With the sidecar removed and no inline bytes, the image data is absent, but the asset name
    // is still kept.
    ASSERT_TRUE(QFile::remove(sidecarPath));
    const auto withoutSidecar = store.load(capture).value();
    EXPECT_FALSE(withoutSidecar->backgroundImageData.has_value());
    EXPECT_EQ(withoutSidecar->backgroundImageAssetName, kAssetName);
}

TEST_F(EditorProjectStoreTest, ImageBytesWithoutAUsableNameGetANewSidecarEachSave)
{
    EditorProjectSnapshot snapshot = fullSnapshot();
    snapshot.backgroundImageAssetName.reset();
    ASSERT_TRUE(store.save(snapshot, capture).has_value());
    // Each save without a name picks a new one, so two saves make two sidecars, and the first
    // sidecar still holds the bytes.
    const QString first = store.load(capture).value()->backgroundImageAssetName.value();
    ASSERT_TRUE(store.save(snapshot, capture).has_value());
    const auto second = store.load(capture).value();
    const QString secondName = second->backgroundImageAssetName.value();
    EXPECT_NE(first, secondName);
    EXPECT_EQ(readFile(*store.assetURL(first, capture)), kBackdropBytes);
    EXPECT_EQ(second->backgroundImageData, kBackdropBytes);

    // A stored name that names no file inside the folder is replaced, so the image is not lost.
    for (const char* unusable : { "..", ".", "sub/" }) {
        snapshot.backgroundImageAssetName = QString::fromLatin1(unusable);
        ASSERT_TRUE(store.save(snapshot, capture).has_value());
        const auto stored = store.load(capture).value();
        EXPECT_NE(stored->backgroundImageAssetName, QString::fromLatin1(unusable));
        EXPECT_EQ(stored->backgroundImageData, kBackdropBytes) << unusable;
    }
}

TEST_F(EditorProjectStoreTest, AStoredNameNeverReachesOutsideTheFolder)
{
    writeFile(root.path() + "/secret", "outside");
    EditorProjectSnapshot snapshot;
    // Only the last component, "secret", is used and it is resolved inside the capture folder, so
    // the file of that name in the root is never read.
    snapshot.backgroundImageAssetName = QStringLiteral("../secret");
    ASSERT_TRUE(store.save(snapshot, capture).has_value());
    const auto loaded = store.load(capture).value();
    EXPECT_FALSE(loaded->backgroundImageData.has_value());
    EXPECT_EQ(loaded->backgroundImageAssetName, "../secret");

    // Once the dotted sidecar exists inside the folder, the same stored name loads its bytes.
    writeFile(folder + "/.Screenshot 2026-01-02 10.11.12.secret", "inside");
    EXPECT_EQ(store.load(capture).value()->backgroundImageData, QByteArray("inside"));
}

TEST_F(EditorProjectStoreTest, AnExistingSidecarIsNeverRewritten)
{
    // A sidecar already present under the asset name is kept as it is, even though its bytes
    // differ from the snapshot's.
    writeFile(sidecarPath, "someone else's bytes");
    ASSERT_TRUE(store.save(fullSnapshot(), capture).has_value());
    EXPECT_EQ(readFile(sidecarPath), "someone else's bytes");
    EXPECT_TRUE(readFile(projectPath).contains(kAssetName.toUtf8()));
}

TEST_F(EditorProjectStoreTest, RecreatesAMissingFolderWithItsParents)
{
    const QString gone = root.path() + "/a/b/c/shot.png";
    // Saving creates the missing folders a/b/c, but it does not create the capture itself.
    ASSERT_TRUE(store.save(fullSnapshot(), gone).has_value());
    EXPECT_TRUE(QFile::exists(root.path() + "/a/b/c/.shot.glimplet.json"));
    EXPECT_EQ(readFile(*store.assetURL(kAssetName, gone)), kBackdropBytes);
    EXPECT_FALSE(QFile::exists(gone));
    EXPECT_EQ(store.load(gone).value(), fullSnapshot());
}

TEST_F(EditorProjectStoreTest, ANonFiniteNumberFailsTheSaveAndLeavesEveryFileAsItWas)
{
    ASSERT_TRUE(store.save(fullSnapshot(), capture).has_value());
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::pair<const char*, std::function<void(EditorProjectSnapshot&)>>> changes {
        { "gradientAngle", [&](auto& s) { s.gradientAngle = nan; } },
        { "padding", [&](auto& s) { s.padding = -inf; } },
        { "backgroundBlur", [&](auto& s) { s.backgroundBlur = inf; } },
        { "bodyPoint", [&](auto& s) { s.bodyPoint.setY(nan); } },
        { "cropRect", [&](auto& s) { s.cropRect.setWidth(inf); } },
        { "stop location", [&](auto& s) { (*s.backgroundGradientStops)[1].location = nan; } },
        { "shadow", [&](auto& s) { s.shadow->radius = inf; } },
        { "mascot width", [&](auto& s) { s.mascotStyle->bodyWidth = nan; } },
        { "arrow", [&](auto& s) { s.arrows[0].lineWidth = inf; } },
        { "text colour", [&](auto& s) { s.textLayers[1].foregroundColor->alpha = nan; } },
        { "shape size", [&](auto& s) { (*s.shapes)[0].size.setHeight(nan); } },
        { "loupe", [&](auto& s) { (*s.loupes)[0].diameter = inf; } },
        { "sticker", [&](auto& s) { (*s.stickers)[0].rotation = nan; } },
        { "figure rotation", [&](auto& s) { (*s.additionalPuppets)[2].style.leftRotation = inf; } },
        { "adjustments", [&](auto& s) { s.imageAdjustments->blurCenter = QPointF(nan, 0); } },
        { "redaction", [&](auto& s) { s.redaction->regions[0].rect.setX(nan); } },
    };
    // The folder is recorded once, after a good save; every failing save must leave it exactly
    // like this.
    const auto before = folderContents(root.path());
    for (const auto& [name, change] : changes) {
        EditorProjectSnapshot bad = fullSnapshot();
        // A new image under a new name would need a new sidecar; none may appear.
        bad.backgroundImageAssetName = EditorProjectStore::makeAssetName();
        bad.backgroundImageData = QByteArray("new image");
        change(bad);
        const auto saved = store.save(bad, capture);
        ASSERT_FALSE(saved.has_value()) << name;
        // Non-finite numbers are refused while encoding, before any sidecar or project file is
        // written.
        EXPECT_EQ(saved.error().kind, EditorProjectError::Kind::encode) << name;
        EXPECT_EQ(folderContents(root.path()), before) << name;
    }
}

TEST_F(EditorProjectStoreTest, ReportsFolderAndWriteFailures)
{
    writeFile(root.path() + "/plain-file", "x");
    // A plain file where a folder is needed makes folder creation fail with createFolder.
    const auto noFolder = store.save(fullSnapshot(), root.path() + "/plain-file/sub/shot.png");
    ASSERT_FALSE(noFolder.has_value());
    EXPECT_EQ(noFolder.error().kind, EditorProjectError::Kind::createFolder);
    EXPECT_FALSE(noFolder.error().message().isEmpty());

    // A folder squatting on the project file's name cannot be replaced; the sidecar written first stays.
    ASSERT_TRUE(QDir().mkdir(projectPath));
    const auto blocked = store.save(fullSnapshot(), capture);
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().kind, EditorProjectError::Kind::writeProject);
    EXPECT_EQ(blocked.error().path, projectPath);
    // The sidecar is written before the project file, so it stays behind when the project write
    // fails.
    EXPECT_EQ(readFile(sidecarPath), kBackdropBytes);
}

// On a full disk a save fails and leaves the project and its sidecars exactly as they were.
class EditorProjectStoreFullDiskTest : public test::FullDiskTest { };

TEST_P(EditorProjectStoreFullDiskTest, ASaveFailsAndKeepsTheStoredProject)
{
    EditorProjectStore store;
    const QString capture = disk.filePath(QStringLiteral("Screenshot.png"));
    EditorProjectSnapshot snapshot = fullSnapshot();
    snapshot.backgroundImageData = QByteArray(2000, 'i');
    ASSERT_TRUE(store.save(snapshot, capture).has_value());
    const auto stored = folderContents(disk.path());

    EditorProjectSnapshot changed = snapshot;
    changed.padding = 12;
    EditorProjectSnapshot newBackdrop = snapshot;
    newBackdrop.backgroundImageAssetName = EditorProjectStore::makeAssetName();
    // Changing only the padding rewrites just the project file, so the save fails with
    // writeProject; a new asset name needs a new sidecar, which is written first and fails with
    // writeSidecar.
    const std::pair<EditorProjectSnapshot, EditorProjectError::Kind> saves[] = {
        { changed, EditorProjectError::Kind::writeProject },
        { newBackdrop, EditorProjectError::Kind::writeSidecar },
    };
    for (const auto& [edited, failure] : saves) {
        ASSERT_TRUE(disk.makeFull());
        const auto saved = store.save(edited, capture);
        // Room is made before the assertions, so an ASSERT failure cannot leave the test with the
        // disk still full.
        disk.makeRoom();
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error().kind, failure);
        EXPECT_EQ(folderContents(disk.path()), stored);
    }
    EXPECT_EQ(store.load(capture).value(), snapshot);
}

// One instance of the test runs for each full-disk kind, named through FullDisk::testName.
INSTANTIATE_TEST_SUITE_P(
    Disks, EditorProjectStoreFullDiskTest, ::testing::ValuesIn(test::FullDisk::kinds()), test::FullDisk::testName);

} // namespace glimplet

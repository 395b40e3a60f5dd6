/*
 * Tests for EditorStylePreferences, which records the style fields a user changes on arrow, text,
 * shape and loupe layers into one dictionary per tool in UserDefaults, and copies those stored
 * values onto other layers later. The fixture shares one UserDefaults between a preferences object
 * and helpers that read or seed a tool's dictionary directly. Most tests call rememberToolStyle
 * with matching before and after layer lists, then inspect the stored dictionary or pass it back
 * through applyToolStyle. One test writes the dictionary through a file on disk and reads it back
 * with a fresh UserDefaults.
 */
#include "editor/model/EditorStylePreferences.h"

#include "editor/model/EditorDocument.h"
#include "platform/defaults/UserDefaults.h"
#include "support/QtPrinters.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

class StyleMemoryTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so defaults exists before prefs is built from
    // it.
    UserDefaults defaults { QString() };
    EditorStylePreferences prefs { defaults };

    // Returns an empty object when the tool's key is absent, so a test can compare against {} to
    // mean nothing was stored.
    QJsonObject stored(EditorStyleTool tool) const
    {
        const auto map = defaults.dictionary(EditorStylePreferences::toolStyleKey(tool));
        return map ? QJsonObject::fromVariantMap(*map) : QJsonObject {};
    }
    // Writes a tool's dictionary without going through rememberToolStyle, so tests can seed
    // earlier values or values of the wrong kind.
    void store(EditorStyleTool tool, const QJsonObject& dictionary)
    {
        defaults.setDictionary(EditorStylePreferences::toolStyleKey(tool), dictionary.toVariantMap());
    }
};

// Each call creates a new random id, so two calls give arrows that differ in id even though their
// styles match.
ArrowLayer plainArrow()
{
    ArrowLayer arrow;
    arrow.id = QUuid::createUuid();
    arrow.start = { 0.1, 0.2 };
    arrow.end = { 0.3, 0.4 };
    arrow.lineWidth = 6;
    arrow.color = { 0.98, 0.45, 0.12, 1 };
    return arrow;
}

// Leaves the optional colours and the preset unset, so tests that set them see a change from this
// baseline.
TextLayer plainText()
{
    TextLayer text;
    text.id = QUuid::createUuid();
    text.text = QStringLiteral("Add your note");
    text.position = { 0.5, 0.5 };
    text.backgroundOpacity = 0.9;
    text.padding = 12;
    text.cornerRadius = 12;
    text.fontSize = 20;
    text.fontFamily = TextFontFamily::rounded;
    return text;
}

// Builds the expected colour through LayerColor::toJson, so expectations follow the real encoding.
// Alpha defaults to 1.
QJsonObject colourJson(double r, double g, double b, double a = 1)
{
    return LayerColor { r, g, b, a }.toJson();
}

} // namespace

TEST(EditorStyleToolTest, KeysAndRawNames)
{
    EXPECT_EQ(EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow), "Glimplet.toolStyle.v1.arrow");
    EXPECT_EQ(EditorStylePreferences::toolStyleKey(EditorStyleTool::loupe), "Glimplet.toolStyle.v1.loupe");
    EXPECT_EQ(styleKeys(EditorStyleTool::loupe), QSet<QString> { "magnification" });
    EXPECT_EQ(styleKeys(EditorStyleTool::shape),
        (QSet<QString> {
            "fillColor", "fillOpacity", "fillMode", "blurStrength", "strokeColor", "lineWidth" }));
    EXPECT_EQ(styleKeys(EditorStyleTool::text).size(), 8);
    // Every style key is a key of the layer's JSON form (optional ones when present).
    for (const QString& key : styleKeys(EditorStyleTool::arrow))
        EXPECT_TRUE(plainArrow().toJson().contains(key)) << key.toStdString();
    // The optional colours are given values here because toJson includes those keys only when they
    // are set.
    TextLayer text = plainText();
    text.foregroundColor = LayerColor {};
    text.backgroundColor = LayerColor {};
    for (const QString& key : styleKeys(EditorStyleTool::text))
        EXPECT_TRUE(text.toJson().contains(key)) << key.toStdString();
}

// Numbers compare by value, so 4 equals 4.0, even inside objects. Null differs from 0, the string
// "4" differs from the number 4, and an extra key makes two objects differ.
TEST(EditorStyleToolTest, JsonValuesCompareNumbersByValue)
{
    EXPECT_TRUE(sameJsonValue(QJsonValue(4), QJsonValue(4.0)));
    EXPECT_TRUE(sameJsonValue(QJsonObject { { "a", 1 } }, QJsonObject { { "a", 1.0 } }));
    EXPECT_FALSE(sameJsonValue(QJsonObject { { "a", 1 } }, QJsonObject { { "a", 1 }, { "b", 2 } }));
    EXPECT_FALSE(sameJsonValue(QJsonValue(), QJsonValue(0)));
    EXPECT_FALSE(sameJsonValue(QJsonValue("4"), QJsonValue(4)));
    EXPECT_TRUE(sameJsonValue(QJsonValue(), QJsonValue()));
}

// What one change of an arrow or a text layer stores in its tool's dictionary.
TEST_F(StyleMemoryTest, RemembersOnlyChangedStyleKeys)
{
    // change edits copies of both layers, but only the layer for tool is passed to
    // rememberToolStyle.
    struct Case {
        const char* name;
        EditorStyleTool tool;
        std::function<void(ArrowLayer&, TextLayer&)> change;
        QJsonObject expected;
    };
    const Case cases[] = {
        { "arrow colour", EditorStyleTool::arrow,
            [](ArrowLayer& a, TextLayer&) {
                a.color = { 0, 0, 1, 1 };
            },
            { { "color", colourJson(0, 0, 1) } } },
        { "arrow ends moved", EditorStyleTool::arrow,
            [](ArrowLayer& a, TextLayer&) {
                a.start = { 0.5, 0.5 };
                a.end = { 0.9, 0.9 };
                a.control = QPointF(0.6, 0.1);
            },
            {} },
        { "arrow end style and width", EditorStyleTool::arrow,
            [](ArrowLayer& a, TextLayer&) {
                a.endStyle = LineEndStyle::dot;
                a.lineWidth = 9;
            },
            { { "endStyle", "Dot" }, { "lineWidth", 9 } } },
        { "text content and position", EditorStyleTool::text,
            [](ArrowLayer&, TextLayer& t) {
                t.text = QStringLiteral("Other");
                t.position = { 0.1, 0.1 };
            },
            {} },
        { "text background colour set", EditorStyleTool::text,
            [](ArrowLayer&, TextLayer& t) {
                t.backgroundColor = LayerColor { 1, 0, 0, 1 };
            },
            { { "backgroundColor", colourJson(1, 0, 0) } } },
        { "text font family cleared", EditorStyleTool::text,
            [](ArrowLayer&, TextLayer& t) { t.fontFamily.reset(); },
            { { "fontFamily", EditorStylePreferences::resetMarker() } } },
        { "text preset", EditorStyleTool::text,
            [](ArrowLayer&, TextLayer& t) { t.preset = TextPreset::happy; }, { { "preset", "Happy" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the key on each pass keeps earlier cases from leaking into later ones.
        defaults.remove(EditorStylePreferences::toolStyleKey(c.tool));
        ArrowLayer arrow = plainArrow();
        TextLayer text = plainText();
        ArrowLayer changedArrow = arrow;
        TextLayer changedText = text;
        c.change(changedArrow, changedText);
        if (c.tool == EditorStyleTool::arrow)
            prefs.rememberToolStyle<ArrowLayer>({ arrow }, { changedArrow }, c.tool);
        else
            prefs.rememberToolStyle<TextLayer>({ text }, { changedText }, c.tool);
        EXPECT_EQ(stored(c.tool), c.expected);
        // An empty expectation means the key is absent entirely, not stored as an empty
        // dictionary.
        EXPECT_EQ(defaults.contains(EditorStylePreferences::toolStyleKey(c.tool)), !c.expected.isEmpty());
    }
}

// Layers are paired by id. One call has a layer only in the after list, one has a layer only in
// the before list, and one pairs two different ids. None of the three counts as a restyle.
TEST_F(StyleMemoryTest, AddingRemovingOrReplacingLayersRemembersNothing)
{
    const ArrowLayer a = plainArrow();
    ArrowLayer recoloured = plainArrow(); // another id
    recoloured.color = { 0, 1, 0, 1 };
    prefs.rememberToolStyle<ArrowLayer>({}, { recoloured }, EditorStyleTool::arrow);
    prefs.rememberToolStyle<ArrowLayer>({ a }, {}, EditorStyleTool::arrow);
    prefs.rememberToolStyle<ArrowLayer>({ a }, { recoloured }, EditorStyleTool::arrow);
    EXPECT_FALSE(defaults.contains(EditorStylePreferences::toolStyleKey(EditorStyleTool::arrow)));
}

TEST_F(StyleMemoryTest, LastLayerInListWinsAndUnchangedKeysKeepTheirValue)
{
    // lineWidth is not changed below, and stray is not a style key, but the test expects both to
    // keep their stored values.
    store(EditorStyleTool::arrow, { { "lineWidth", 11 }, { "stray", "kept" } });
    const ArrowLayer first = plainArrow();
    const ArrowLayer second = plainArrow();
    ArrowLayer firstRed = first;
    firstRed.color = { 1, 0, 0, 1 };
    ArrowLayer secondBlue = second;
    secondBlue.color = { 0, 0, 1, 1 };
    // Counts changed signals to check that the whole batch causes exactly one write.
    QSignalSpy writes(&defaults, &UserDefaults::changed);
    // Both arrows change colour. The second arrow's blue is the one stored, because it comes later
    // in the list.
    prefs.rememberToolStyle<ArrowLayer>({ first, second }, { firstRed, secondBlue }, EditorStyleTool::arrow);
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(stored(EditorStyleTool::arrow),
        (QJsonObject { { "lineWidth", 11 }, { "stray", "kept" }, { "color", colourJson(0, 0, 1) } }));
}

TEST_F(StyleMemoryTest, ResetMarkerReplacesAndRemovesTheStyle)
{
    const TextLayer plain = plainText();
    TextLayer text = plain;
    text.backgroundColor = LayerColor { 0, 1, 0, 1 };
    TextLayer cleared = text;
    cleared.backgroundColor.reset();
    prefs.rememberToolStyle<TextLayer>({ plain }, { text }, EditorStyleTool::text);
    EXPECT_EQ(prefs.applyToolStyle(plainText(), EditorStyleTool::text).backgroundColor,
        (LayerColor { 0, 1, 0, 1 }));

    // Clearing the optional background stores the reset marker instead of dropping the key.
    prefs.rememberToolStyle<TextLayer>({ text }, { cleared }, EditorStyleTool::text);
    EXPECT_EQ(stored(EditorStyleTool::text).value("backgroundColor"), EditorStylePreferences::resetMarker());
    TextLayer coloured = plainText();
    coloured.backgroundColor = LayerColor { 0.2, 0.2, 0.2, 1 };
    // Applying the marker removes the background, even from a layer that already had its own
    // colour.
    EXPECT_EQ(prefs.applyToolStyle(coloured, EditorStyleTool::text).backgroundColor, std::nullopt);
}

TEST_F(StyleMemoryTest, AppliesOnlyStyleKeysAndKeepsEverythingElse)
{
    store(EditorStyleTool::arrow,
        { { "color", colourJson(0, 0, 1) }, { "start", QJsonArray { 0.9, 0.9 } }, { "id", "not an id" } });
    const ArrowLayer arrow = plainArrow();
    const ArrowLayer styled = prefs.applyToolStyle(arrow, EditorStyleTool::arrow);
    ArrowLayer expected = arrow;
    expected.color = { 0, 0, 1, 1 };
    EXPECT_EQ(styled, expected);
    EXPECT_TRUE(stored(EditorStyleTool::arrow).contains("start"));
}

TEST_F(StyleMemoryTest, ValueOfWrongKindLeavesLayerUnstyled)
{
    // The test expects the layer back unchanged when a value has the wrong kind.
    store(EditorStyleTool::loupe, { { "magnification", "big" } });
    LoupeLayer loupe;
    loupe.magnification = 2;
    EXPECT_EQ(prefs.applyToolStyle(loupe, EditorStyleTool::loupe), loupe);
    // The arrow is expected unchanged here too, so the well-formed lineWidth of 3 is not applied
    // either.
    store(EditorStyleTool::arrow, { { "lineWidth", 3 }, { "endStyle", "Arrowhead" } });
    const ArrowLayer arrow = plainArrow();
    EXPECT_EQ(prefs.applyToolStyle(arrow, EditorStyleTool::arrow), arrow);
}

TEST_F(StyleMemoryTest, StoredStylesSurviveTheDefaultsFile)
{
    // The folder and the file inside it are deleted when folder goes out of scope at the end of
    // the test.
    QTemporaryDir folder;
    const QString path = folder.filePath("defaults.json");
    ShapeLayer shape;
    shape.fillColor = { 1, 1, 1, 1 };
    ShapeLayer blurred = shape;
    blurred.fillMode = ShapeFill::blur;
    blurred.blurStrength = 12.5;
    {
        UserDefaults onDisk(path);
        EditorStylePreferences(onDisk).rememberToolStyle<ShapeLayer>(
            { shape }, { blurred }, EditorStyleTool::shape);
    }
    UserDefaults reread(path);
    ShapeLayer circle;
    circle.kind = ShapeKind::circle;
    // kind is not a shape style key, so the circle keeps its kind and takes its fill mode and blur
    // strength from the file.
    const ShapeLayer styled = EditorStylePreferences(reread).applyToolStyle(circle, EditorStyleTool::shape);
    EXPECT_EQ(styled.fillMode, ShapeFill::blur);
    EXPECT_EQ(styled.blurStrength, 12.5);
    EXPECT_EQ(styled.kind, ShapeKind::circle);
}

TEST_F(StyleMemoryTest, PresentationStyleMissingOrUndecodableReadsAsNone)
{
    // With nothing stored, no presentation style is returned.
    EXPECT_EQ(prefs.loadPresentationStyle(), std::nullopt);
    defaults.setData(EditorStylePreferences::presentationStyleKey(), "{\"padding\": 4}");
    EXPECT_EQ(prefs.loadPresentationStyle(), std::nullopt);
    EXPECT_TRUE(defaults.contains(EditorStylePreferences::presentationStyleKey()));
}

} // namespace glimplet

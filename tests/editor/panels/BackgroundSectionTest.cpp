// The Background section with nothing selected: its rows per backdrop kind, the presets and sources, the
// shadow controls, and what each change leaves in the style memory for the next capture.
#include "editor/panels/sections/BackgroundSection.h"

#include "editor/panels/backdrop/BackdropSources.h"
#include "editor/panels/backdrop/BackgroundImageControls.h"
#include "editor/panels/backdrop/BackgroundModeSelector.h"
#include "editor/panels/backdrop/ShadowControls.h"
#include "editor/panels/backdrop/SwatchButton.h"
#include "editor/panels/backdrop/WallpaperGrid.h"
#include "editor/panels/backdrop/WallpaperThumbnail.h"
#include "editor/panels/kit/ColorStopEditor.h"
#include "editor/panels/kit/ShadowPositionPad.h"
#include "support/OrientedJpeg.h"
#include "support/PanelHarness.h"
#include "support/TestFiles.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// Counts every presentation-style save that the section's changes cause, through the editor's
// UserDefaults.
class BackgroundSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Only the presentation-style key is counted. Writes to other keys, such as the last
        // image, do not add to styleSaves.
        QObject::connect(&panel.editor.defaults, &UserDefaults::changed, [this](const QString& key) {
            if (key == EditorStylePreferences::presentationStyleKey())
                ++styleSaves;
        });
    }

    // qobject_cast gives null if the panel's section is of another class. Several tests assert on
    // that first.
    BackgroundSection* section() const { return qobject_cast<BackgroundSection*>(panel.section()); }
    // The number of presentation-style saves `change` makes.
    int savesOf(const std::function<void()>& change)
    {
        const int before = styleSaves;
        change();
        return styleSaves - before;
    }
    // Finds a button of the given type by object name within the section. A failed lookup ends
    // only this helper, not the test.
    template <typename Button> void click(const QString& name) const
    {
        auto* button = section()->findChild<Button*>(name);
        ASSERT_TRUE(button) << name.toStdString();
        button->click();
    }
    // A picture file made by the test, its name given.
    QString writePicture(const QString& name, const QImage& image) const
    {
        // The file goes into the test's temporary directory as PNG bytes; the full path is
        // returned.
        return writeTestFile(dir, name, encodeImage(image, "png"));
    }
    // The style the next capture starts from.
    std::optional<MacRecipeTreatment> rememberedStyle() const
    {
        // Empty when no presentation style has been saved yet.
        return panel.document.stylePreferences().loadPresentationStyle();
    }

    PanelHarness panel;
    // Declared after `panel`, so `panel` is built before this reference binds to its document.
    EditorDocument& doc = panel.document;
    QTemporaryDir dir;
    int styleSaves = 0;
};

TEST_F(BackgroundSectionTest, ShowsTheRowsOfTheCurrentKindOnly)
{
    ASSERT_TRUE(section());
    EXPECT_EQ(section()->title(), QStringLiteral("Background"));
    struct Case {
        BackgroundMode mode;
        QString label;
    };
    // Each kind with the segment label it shows; the solid kind reads "Color".
    const Case cases[] = {
        { BackgroundMode::wallpaper, QStringLiteral("Wallpaper") },
        { BackgroundMode::gradient, QStringLiteral("Gradient") },
        { BackgroundMode::solid, QStringLiteral("Color") },
        { BackgroundMode::image, QStringLiteral("Image") },
        { BackgroundMode::transparent, QStringLiteral("Transparent") },
    };
    for (const Case& c : cases) {
        doc.setBackgroundMode(c.mode);
        EXPECT_EQ(section()->modeSelector()->labelText(), c.label);
        // Each pass checks every kind: only the current kind's segment is checked, and only its
        // rows are showing.
        for (BackgroundMode mode : BackgroundModeSelector::modes) {
            EXPECT_EQ(section()->modeSelector()->segment(mode)->isChecked(), mode == c.mode);
            QWidget* rows = section()->rowsOf(mode);
            if (mode == BackgroundMode::transparent) {
                EXPECT_EQ(rows, nullptr); // a clear backdrop has nothing to set
                continue;
            }
            ASSERT_NE(rows, nullptr);
            // isHidden is used because the section is never shown. isVisible would be false for
            // every row of an unshown widget.
            EXPECT_EQ(!rows->isHidden(), mode == c.mode) << c.label.toStdString();
        }
    }
    EXPECT_EQ(
        section()->modeSelector()->segment(BackgroundMode::transparent)->toolTip(), QStringLiteral("Clear"));
    // With no desktop wallpapers the grid says so.
    bool saysNone = false;
    // The harness starts with no wallpaper folders, so the grid shows this label instead of
    // swatches.
    for (QLabel* label : section()->wallpaperGrid()->findChildren<QLabel*>())
        saysNone |= label->text() == QStringLiteral("No system wallpapers found");
    EXPECT_TRUE(saysNone);
}

TEST_F(BackgroundSectionTest, TheModeSelectorWritesOnceAndRemembersTheKind)
{
    // One segment click makes exactly one save, and the chosen kind goes into the remembered
    // style.
    EXPECT_EQ(savesOf([&] { section()->modeSelector()->segment(BackgroundMode::solid)->click(); }), 1);
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::solid);
    ASSERT_TRUE(rememberedStyle());
    EXPECT_EQ(rememberedStyle()->backgroundMode, BackgroundMode::solid);
}

TEST_F(BackgroundSectionTest, RadialGradientsHaveNoAngleRow)
{
    doc.setBackgroundMode(BackgroundMode::gradient);
    // The readout drops the fraction, so 359.7 shows as 359° and not 360°.
    doc.setGradientAngle(359.7);
    SliderRow* angle = panel.slider(QStringLiteral("Angle"));
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->valueText(), QStringLiteral("359°"));
    auto* type = panel.control<SegmentedControl>(QStringLiteral("Type"));
    ASSERT_TRUE(type);
    // Segment 1 is radial, which hides the angle row. Segment 2 brings it back, and the stored
    // angle survives.
    type->choose(1);
    EXPECT_EQ(doc.gradientKind(), GradientKind::radial);
    EXPECT_TRUE(angle->isHidden());
    type->choose(2);
    EXPECT_FALSE(angle->isHidden());
    EXPECT_EQ(doc.gradientAngle(), 359.7);
}

TEST_F(BackgroundSectionTest, PresetsAndColoursApplyTheirTables)
{
    doc.setBackgroundMode(BackgroundMode::gradient);
    doc.setGradientKind(GradientKind::angular);
    // Starts from an angular gradient with three stops, so the preset has to replace the kind, the
    // angle and the stop list.
    doc.setBackgroundGradientStops({ ColorStop {}, ColorStop {}, ColorStop {} });
    // One preset click makes six style saves.
    EXPECT_EQ(savesOf([&] { click<SwatchButton>(QStringLiteral("Ocean")); }), 6);
    EXPECT_EQ(doc.gradientKind(), GradientKind::linear);
    EXPECT_EQ(doc.gradientAngle(), 45);
    const QList<ColorStop> stops = doc.backgroundGradientStops();
    ASSERT_EQ(stops.size(), 2);
    EXPECT_EQ(stops[0].color, (LayerColor { 0, 0.3, 0.6, 1 }));
    EXPECT_EQ(stops[0].location, 0);
    EXPECT_EQ(stops[1].color, (LayerColor { 0, 0.6, 0.8, 1 }));
    EXPECT_EQ(stops[1].location, 1);

    doc.setBackgroundMode(BackgroundMode::solid);
    // A solid swatch sets both the start and end colours, one save each.
    EXPECT_EQ(savesOf([&] { click<SwatchButton>(QStringLiteral("White")); }), 2);
    EXPECT_EQ(doc.backgroundStartColor(), (LayerColor { 1, 1, 1, 1 }));
    EXPECT_EQ(doc.backgroundEndColor(), (LayerColor { 1, 1, 1, 1 }));
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::solid);
    EXPECT_EQ(rememberedStyle()->backgroundStartColor, (LayerColor { 1, 1, 1, 1 }));

    // The well changes the start colour only.
    auto* well = panel.control<ColorWell>(QStringLiteral("Color"));
    ASSERT_TRUE(well);
    // The well writes the start colour alone; the end colour keeps the swatch's white.
    well->pick(QColor(255, 0, 0));
    EXPECT_EQ(doc.backgroundStartColor(), (LayerColor { 1, 0, 0, 1 }));
    EXPECT_EQ(doc.backgroundEndColor(), (LayerColor { 1, 1, 1, 1 }));
}

TEST_F(BackgroundSectionTest, ChoosingAPictureLoadsItRemembersItAndADamagedOneChangesNothing)
{
    doc.setBackgroundMode(BackgroundMode::image);
    BackgroundImageControls* image = section()->imageControls();
    EXPECT_TRUE(image->recentButton()->isHidden());
    EXPECT_TRUE(image->gradientButton()->isHidden());

    // A cancelled panel changes nothing.
    panel.panels.openAnswers.push_back(std::nullopt);
    EXPECT_EQ(savesOf([&] { image->chooseButton()->click(); }), 0);
    EXPECT_FALSE(panel.editor.defaults.contains(BackdropSources::lastImageKey()));

    // A file named broken.png whose ten bytes the checks below show cannot be loaded as a picture.
    const QString broken
        = writeTestFile(dir, QStringLiteral("broken.png"), QByteArray("\x89PNG\r\n\x1a\n??", 10));
    panel.panels.openAnswers.push_back(QStringList { broken });
    // The failed load makes no save, leaves no image and keeps the image kind. The problem label
    // names the file.
    EXPECT_EQ(savesOf([&] { image->chooseButton()->click(); }), 0);
    EXPECT_TRUE(doc.backgroundImage().isNull());
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::image);
    EXPECT_FALSE(section()->problem()->isHidden());
    EXPECT_TRUE(section()->problem()->text().contains(QStringLiteral("broken.png")));
    // It is still the Recent entry, which does nothing either.
    EXPECT_EQ(panel.editor.defaults.url(BackdropSources::lastImageKey()), QUrl::fromLocalFile(broken));
    EXPECT_FALSE(image->recentButton()->isHidden());
    image->recentButton()->click();
    EXPECT_TRUE(doc.backgroundImage().isNull());

    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    const QString good = writePicture(QStringLiteral("Meadow.png"), picture);
    panel.panels.openAnswers.push_back(QStringList { good });
    // Switched away from image first, so the load must set the kind back, which is the second
    // save.
    doc.setBackgroundMode(BackgroundMode::transparent);
    // The picture stores the style once itself, the kind once more.
    EXPECT_EQ(savesOf([&] { section()->sources().chooseBackgroundImage(nullptr); }), 2);
    EXPECT_EQ(doc.backgroundImage().size(), QSize(60, 40));
    EXPECT_EQ(doc.backgroundImageName(), QStringLiteral("Meadow.png"));
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::image);
    EXPECT_EQ(panel.panels.openRequests.last().allowedTypes, QStringList { QStringLiteral("image/*") });
    EXPECT_EQ(rememberedStyle()->backgroundImageName, QStringLiteral("Meadow.png"));
    EXPECT_FALSE(image->currentRow()->isHidden());
    // With a picture loaded, Recent hides and the gradient button appears.
    EXPECT_TRUE(image->recentButton()->isHidden());
    EXPECT_FALSE(image->gradientButton()->isHidden());

    // Removing the picture keeps the kind and brings back Recent and no gradient button.
    image->removeButton()->click();
    EXPECT_TRUE(doc.backgroundImage().isNull());
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::image);
    EXPECT_FALSE(image->recentButton()->isHidden());
    EXPECT_EQ(image->recentPath(), good);
    EXPECT_TRUE(image->gradientButton()->isHidden());
    // A remembered file that is gone removes the row.
    QFile::remove(good);
    image->refresh();
    EXPECT_TRUE(image->recentButton()->isHidden());
}

TEST_F(BackgroundSectionTest, AChosenWallpaperIsOutlinedByItsFileName)
{
    QImage picture(30, 20, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    writePicture(QStringLiteral("Aurora.png"), picture);
    writePicture(QStringLiteral("Bay.png"), picture);
    // Wallpapers now come from the temp folder. The sidebar is rebuilt after that change, and
    // section() reads from the new sidebar.
    panel.wallpapers = SystemWallpapers({ dir.path() });
    panel.sidebar = std::make_unique<InspectorSidebar>(*panel.model);
    doc.setBackgroundMode(BackgroundMode::wallpaper);
    const QList<WallpaperSwatch*> swatches = section()->wallpaperGrid()->swatches();
    ASSERT_EQ(swatches.size(), 2);
    EXPECT_TRUE(section()->wallpaperGrid()->gradientButton()->isHidden());
    // The second swatch is Bay.png; the name checks below show the order follows the file names.
    swatches[1]->click();
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::wallpaper);
    EXPECT_EQ(doc.backgroundImageName(), QStringLiteral("Bay.png"));
    EXPECT_FALSE(swatches[0]->thumbnail()->isMarked());
    EXPECT_TRUE(swatches[1]->thumbnail()->isMarked());
    EXPECT_FALSE(section()->wallpaperGrid()->gradientButton()->isHidden());
    // "Create gradient from wallpaper" turns the kind to gradient but keeps the picture.
    section()->wallpaperGrid()->gradientButton()->click();
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::gradient);
    EXPECT_FALSE(doc.backgroundImage().isNull());
}

TEST(BackdropSources, SamplesThreePixelsFromTheTopLeft)
{
    // Every pixel carries its own coordinates: red = column, green = row.
    QImage image(100, 100, QImage::Format_ARGB32);
    // Red holds the column and green the row, so each sampled colour gives back the point it came
    // from. Alpha is 128 throughout.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgba(x, y, 7, 128));
    }
    const QList<LayerColor> colors = BackdropSources::sampledGradientColors(image);
    ASSERT_EQ(colors.size(), 3);
    // The three sample points, read back through their red and green values.
    const QPoint expected[] = { { 15, 19 }, { 49, 54 }, { 83, 79 } };
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(colors[i].red * 255, expected[i].x(), 1e-4) << i;
        EXPECT_NEAR(colors[i].green * 255, expected[i].y(), 1e-4) << i;
        EXPECT_EQ(colors[i].alpha, 1) << i; // the pixel's own alpha is ignored
    }
    struct Case {
        QSize size;
        qsizetype colours;
    };
    // A picture one pixel wide or high, or empty, yields no colours. A 2×2 picture still yields
    // three.
    const Case sizes[] = { { { 1, 500 }, 0 }, { { 500, 1 }, 0 }, { { 2, 2 }, 3 }, { { 0, 0 }, 0 } };
    for (const Case& c : sizes) {
        QImage sized(c.size, QImage::Format_RGB32);
        sized.fill(Qt::gray);
        EXPECT_EQ(BackdropSources::sampledGradientColors(sized).size(), c.colours) << c.size.width();
    }
}

TEST_F(BackgroundSectionTest, CreateGradientFromImageUsesTheSampledColoursAt36Degrees)
{
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::black);
    // Red and blue sit on the first and last sample points, and the middle point stays black. So
    // the stops read red, black, blue.
    picture.setPixel(15, 19, qRgb(255, 0, 0));
    picture.setPixel(83, 79, qRgb(0, 0, 255));
    ASSERT_TRUE(section()->sources().loadBackgroundImage(
        writePicture(QStringLiteral("dots.png"), picture), BackgroundMode::image));
    // One click makes six style saves, just like a preset.
    EXPECT_EQ(savesOf([&] { section()->imageControls()->gradientButton()->click(); }), 6);
    EXPECT_EQ(doc.backgroundMode(), BackgroundMode::gradient);
    EXPECT_EQ(doc.gradientAngle(), 36);
    const QList<ColorStop> stops = doc.backgroundGradientStops();
    ASSERT_EQ(stops.size(), 3);
    EXPECT_EQ(stops[0].color, (LayerColor { 1, 0, 0, 1 }));
    EXPECT_EQ(stops[1].color, (LayerColor { 0, 0, 0, 1 }));
    EXPECT_EQ(stops[2].color, (LayerColor { 0, 0, 1, 1 }));
    EXPECT_EQ(stops[1].location, 0.5);

    // Too narrow a picture changes nothing.
    QImage narrow(1, 500, QImage::Format_RGB32);
    narrow.fill(Qt::white);
    ASSERT_TRUE(section()->sources().loadBackgroundImage(
        writePicture(QStringLiteral("narrow.png"), narrow), BackgroundMode::image));
    EXPECT_EQ(savesOf([&] { section()->sources().sampleGradientFromImage(); }), 0);
    EXPECT_EQ(doc.backgroundGradientStops(), stops);
}

TEST_F(BackgroundSectionTest, SlidersAndShadowControlsStoreTheStyleOncePerWriteAndThePadTwice)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        int saves;
    };
    ShadowControls* shadow = section()->shadowControls();
    // The shadow starts off, so the "shadow on" case really turns it on.
    ScreenshotShadow off = doc.shadow();
    off.isEnabled = false;
    doc.setShadow(off);
    // Each slider or switch write saves once. Pad moves and centring save twice because they write
    // x and y separately.
    const Case cases[] = {
        { "padding", [&] { panel.drag(QStringLiteral("Padding"), 60); }, 1 },
        { "corners", [&] { panel.drag(QStringLiteral("Rounded corners"), 12); }, 1 },
        { "background blur", [&] { panel.drag(QStringLiteral("Background blur"), 12.9); }, 1 },
        { "shadow on", [&] { shadow->toggle()->toggle(); }, 1 },
        { "shadow opacity", [&] { panel.drag(QStringLiteral("Opacity"), 0.5); }, 1 },
        { "pad move", [&] { shadow->pad()->model().moveShadow(QPointF(20, 80)); }, 2 },
        { "pad centre", [&] { shadow->pad()->centreButton()->click(); }, 2 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(savesOf(c.change), c.saves) << c.what;
    EXPECT_EQ(doc.padding(), 60);
    // The blur readout drops the fraction, so 12.9 shows as "12".
    EXPECT_EQ(panel.slider(QStringLiteral("Background blur"))->valueText(), QStringLiteral("12"));
    EXPECT_TRUE(doc.shadow().isEnabled);
    ASSERT_TRUE(rememberedStyle());
    // The next capture's document starts from this look.
    const EditorDocument next(std::nullopt, doc.sharedStylePreferences());
    EXPECT_EQ(next.padding(), 60);
    EXPECT_EQ(next.cornerRadius(), 12);
    EXPECT_TRUE(next.shadow().isEnabled);
    EXPECT_EQ(next.shadow().offsetX, 0);
}

TEST_F(BackgroundSectionTest, ShadowRowsFollowTheSwitchAndTheStyle)
{
    ShadowControls* shadow = section()->shadowControls();
    ScreenshotShadow off = doc.shadow();
    off.isEnabled = false;
    doc.setShadow(off);
    // The shadow's detail rows hide while the shadow is off.
    EXPECT_TRUE(shadow->details()->isHidden());
    shadow->toggle()->toggle();
    EXPECT_FALSE(shadow->details()->isHidden());
    EXPECT_FALSE(shadow->colorWell()->isHidden());
    EXPECT_TRUE(shadow->stopEditor()->isHidden());
    ScreenshotShadow gradient = doc.shadow();
    gradient.style = ShadowStyle::gradient;
    // The gradient style swaps the colour well for the stop editor and leaves the solid colour as
    // it was.
    doc.setShadow(gradient);
    EXPECT_TRUE(shadow->colorWell()->isHidden());
    EXPECT_FALSE(shadow->stopEditor()->isHidden());
    EXPECT_EQ(doc.shadow().color, off.color);

    // The pad sits beside the sliders when both fit, above them otherwise.
    panel.sidebar->resize(272, 900);
    panel.sidebar->show();
    QCoreApplication::processEvents();
    shadow->strengthBlock()->resize(300, 200);
    EXPECT_TRUE(shadow->strengthBlock()->isWide());
    shadow->strengthBlock()->resize(180, 300);
    EXPECT_FALSE(shadow->strengthBlock()->isWide());
}

TEST_F(BackgroundSectionTest, LeavingTheGradientDropsTheStopSelection)
{
    doc.setBackgroundMode(BackgroundMode::gradient);
    // The first stop lies at 0.8 and the second at 0.1, so the lowest is index 1.
    doc.setBackgroundGradientStops({ ColorStop { QUuid::createUuid(), { 1, 0, 0, 1 }, 0.8 },
        ColorStop { QUuid::createUuid(), { 0, 0, 1, 1 }, 0.1 } });
    panel.sidebar->show();
    QCoreApplication::processEvents();
    ColorStopEditor* stops = section()->gradientStops();
    EXPECT_EQ(stops->model().selectedIndex(), 1); // the lowest
    // Leaving the gradient clears the chosen stop. Coming back, after the event loop runs, selects
    // the lowest stop again.
    stops->model().select(doc.backgroundGradientStops()[0].id);
    doc.setBackgroundMode(BackgroundMode::solid);
    EXPECT_FALSE(stops->model().selectedIndex());
    doc.setBackgroundMode(BackgroundMode::gradient);
    QCoreApplication::processEvents();
    EXPECT_EQ(stops->model().selectedIndex(), 1);
}

} // namespace
} // namespace glimplet

/*
 * Exercises the sticker pack studio in two layers: the model, built from a draft plus services
 * backed by fakes and a temporary defaults file, and the sheet widget that mirrors it. Model tests
 * cover loading stored shirt areas, keeping them across instances, text limits counted in
 * user-perceived characters, rendering, and copy, share and export with their status messages.
 * Sheet tests drive real widgets, found by button text or accessible name, and check that each
 * change reaches the model and comes back.
 */
#include "stickers/packs/StickerPackStudio.h"

#include "ScriptedFaceDetector.h"
#include "platform/defaults/UserDefaults.h"
#include "stickers/packs/StickerArtworkView.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeSharingPicker.h"
#include "support/FakeWorkspace.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace glimplet;

namespace {

// Draws a 320-pixel square transparent sticker with one opaque rectangle, so entries built with
// the same colour produce identical pictures.
QImage stickerImage(QColor color)
{
    QImage image(320, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(100, 80, 120, 220), color);
    return image;
}

// Entries are titled Pose 1, Pose 2 and so on in colour order, and each call gives the draft a
// fresh random id.
StickerPackDraft draftOf(const QList<QColor>& colors, const QString& name = QStringLiteral("Tuvo"))
{
    StickerPackDraft draft;
    draft.id = QUuid::createUuid();
    draft.name = name;
    int i = 0;
    for (const QColor& color : colors)
        draft.entries.append(StickerPackEntry::make(
            QStringLiteral("Pose %1").arg(++i), stickerImage(color), ScriptedFaceDetector {}));
    return draft;
}

// Members initialise in declaration order, so the temporary directory exists before the defaults
// file and the tmp path are derived from it.
struct Studio {
    QTemporaryDir folder;
    UserDefaults defaults { folder.filePath("defaults.json") };
    FakePasteboard pasteboard;
    FakeSharingPicker sharing;
    FakeFilePanels panels;
    FakeWorkspace workspace;
    QString temporary = folder.filePath("tmp");

    // The tmp folder is created up front because sharing writes its image there; a missing folder
    // yields a write error, as the copy-and-share test shows.
    Studio() { QDir().mkpath(temporary); }
    StickerPackStudioServices services()
    {
        return { defaults, pasteboard, sharing, panels, workspace, QStringLiteral("https://t.me/stickers"),
            temporary };
    }
};

} // namespace

TEST(StickerPackStudioModel, StartsFromTheDraftAndReadsOnlyWellFormedStoredAreas)
{
    Studio studio;
    StickerPackDraft draft = draftOf({ Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan });
    draft.headAccent = QStringLiteral("crown");
    draft.badgeText = QString(25, QLatin1Char('b'));
    // Pointers to each entry's placement key, the defaults key under which its shirt area is
    // stored.
    const QString* keys[5];
    for (int i = 0; i < 5; ++i)
        keys[i] = &draft.entries[i].placementKey;
    // Only this first array, four numbers, is well formed; three numbers, five numbers, or a
    // string among them are ignored on load.
    studio.defaults.setArray(*keys[0], { 10.5, 20, 100, 60 });
    studio.defaults.setArray(*keys[1], { 1, 2, 3 });
    studio.defaults.setArray(*keys[2], { 1, 2, 3, 4, 5 });
    studio.defaults.setArray(*keys[3], { 1, QStringLiteral("2"), 3, 4 });
    // A zero width still passes the shape check, so this entry loads; the load checks form, not
    // size.
    studio.defaults.setArray(*keys[4], { 0, 0, 0, 40 });
    const StickerPackStudioModel model(draft, studio.services());
    EXPECT_EQ(model.accent(), "crown");
    EXPECT_EQ(model.badgeText().size(), 25); // the limit runs on edits only
    EXPECT_EQ(model.selectedIndex(), 0);
    // A fresh model selects the first entry and targets the general destination.
    EXPECT_EQ(model.destination(), StickerPackDestination::general);
    EXPECT_EQ(model.placements().value(draft.entries[0].id).shirtArea, QRectF(10.5, 20, 100, 60));
    for (int i : { 1, 2, 3 }) {
        EXPECT_FALSE(model.placements().contains(draft.entries[i].id)) << i;
        EXPECT_TRUE(studio.defaults.contains(*keys[i])) << i; // left in place
    }
    // A zero-width area is loaded, but not offered for removal.
    EXPECT_EQ(model.placements().value(draft.entries[4].id).shirtArea, QRectF(0, 0, 0, 40));
    // selectEntry accepts an index past the end, which leaves no selected entry and nothing to
    // remove.
    StickerPackStudioModel selecting(draft, studio.services());
    selecting.selectEntry(4);
    EXPECT_FALSE(selecting.showsRemoveShirtArea());
    selecting.selectEntry(0);
    EXPECT_TRUE(selecting.showsRemoveShirtArea());
    selecting.selectEntry(9);
    EXPECT_EQ(selecting.selectedEntry(), nullptr);
    EXPECT_FALSE(selecting.showsRemoveShirtArea());
}

TEST(StickerPackStudioModel, ShirtAreasOutliveTheSheetAndAccentPositionsDoNot)
{
    Studio studio;
    // Two entries with the same picture share their key.
    const StickerPackDraft draft = draftOf({ Qt::red, Qt::red, Qt::blue });
    {
        StickerPackStudioModel model(draft, studio.services());
        // Shirt-area mode is entered first; setting an area then leaves the mode, as the next
        // check shows.
        model.toggleShirtAreaMode();
        model.moveDecoration(draft.entries[0].id, { 0.5, 0.1 });
        model.setShirtArea(draft.entries[0], { 110, 150, 100, 60 });
        EXPECT_FALSE(model.settingShirtArea());
        EXPECT_EQ(model.placements().value(draft.entries[0].id),
            (StickerPlacement { QPointF(0.5, 0.1), QRectF(110, 150, 100, 60) }));
        // The twin shows the area only in a studio opened later.
        EXPECT_FALSE(model.placements().value(draft.entries[1].id).shirtArea);
        // Flushing writes the defaults file so that a second UserDefaults on the same path reads
        // what this model stored.
        ASSERT_TRUE(studio.defaults.flush());
    }
    UserDefaults reopened(studio.folder.filePath("defaults.json"));
    StickerPackStudioServices services = studio.services();
    // These are the same fakes as before but read defaults from the reopened file; the decoration
    // moved earlier was not stored, so the later model sees only the shirt area.
    StickerPackStudioServices reopenedServices { reopened, services.pasteboard, services.sharing,
        services.filePanels, services.workspace, services.telegramStickersAddress, services.temporaryFolder };
    StickerPackStudioModel later(draft, reopenedServices);
    EXPECT_EQ(later.placements().value(draft.entries[0].id),
        (StickerPlacement { std::nullopt, QRectF(110, 150, 100, 60) }));
    EXPECT_EQ(later.placements().value(draft.entries[1].id).shirtArea, QRectF(110, 150, 100, 60));
    EXPECT_FALSE(later.placements().contains(draft.entries[2].id));

    later.moveDecoration(draft.entries[0].id, { 0.2, 0.3 });
    // With the default selection at entry 0, removal clears its area, keeps its decoration and
    // deletes its defaults key.
    later.removeShirtArea();
    EXPECT_EQ(later.placements().value(draft.entries[0].id),
        (StickerPlacement { QPointF(0.2, 0.3), std::nullopt }));
    EXPECT_FALSE(reopened.contains(draft.entries[0].placementKey));
    // Nothing selected: nothing removed.
    reopened.setArray(draft.entries[2].placementKey, { 1, 2, 30, 40 });
    later.selectEntry(-1);
    later.removeShirtArea();
    EXPECT_TRUE(reopened.contains(draft.entries[2].placementKey));
}

TEST(StickerPackStudioModel, TextLimitsCountUserPerceivedCharacters)
{
    Studio studio;
    // An empty draft is enough, since the text limits do not depend on entries.
    StickerPackStudioModel model(draftOf({}), studio.services());
    // The badge limit is 18 characters and the shirt text limit is 20; longer text is cut, not
    // rejected.
    model.setBadgeText(QString(25, QLatin1Char('a')));
    EXPECT_EQ(model.badgeText(), QString(18, QLatin1Char('a')));
    // A family emoji is one character of several code points.
    const QString family
        = QString::fromUtf8("\xf0\x9f\x91\xa8\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7");
    model.setBadgeText(family.repeated(20));
    EXPECT_EQ(model.badgeText(), family.repeated(18));
    model.setShirtText(QString::fromUtf8("日本").repeated(30));
    EXPECT_EQ(model.shirtText(), QString::fromUtf8("日本").repeated(20));
}

TEST(StickerPackStudioModel, RendersTheSelectedStickerWithItsPlacement)
{
    Studio studio;
    const StickerPackDraft draft = draftOf({ Qt::red });
    StickerPackStudioModel model(draft, studio.services());
    model.setBadgeText("BEST UX");
    // The bare image already carries the badge text but has no shirt area; setting the area is
    // what changes the rendering.
    const QImage bare = model.renderStickerEntry(draft.entries[0], 640);
    model.setShirtArea(draft.entries[0], { 110, 150, 100, 60 });
    const QImage badged = model.renderStickerEntry(draft.entries[0], 640);
    EXPECT_EQ(badged.size(), QSize(640, 640));
    EXPECT_NE(badged, bare);
    EXPECT_EQ(badged.pixelColor(5, 5).alpha(), 0); // transparent, no grid
    // The output is square at the requested side, here 96 as well as 640.
    EXPECT_EQ(model.renderStickerEntry(draft.entries[0], 96).size(), QSize(96, 96));
}

TEST(StickerPackStudioModel, CopyAndShareReportThroughTheStatusLine)
{
    Studio studio;
    // With no entries there is nothing to copy or share, so both fail with their messages and the
    // pasteboard receives no call.
    StickerPackStudioModel empty(draftOf({}), studio.services());
    QWidget anchor;
    empty.copySticker();
    EXPECT_EQ(empty.message(), QStringLiteral("Couldn\u2019t copy this sticker."));
    EXPECT_TRUE(studio.pasteboard.calls.isEmpty());
    empty.shareSticker(&anchor);
    EXPECT_EQ(empty.message(), QStringLiteral("Couldn\u2019t prepare this sticker for sharing."));

    StickerPackStudioModel model(draftOf({ Qt::red }), studio.services());
    model.copySticker();
    EXPECT_EQ(model.message(), QStringLiteral("Sticker copied\u2014paste it into another app."));
    ASSERT_EQ(studio.pasteboard.contents.size(), 1);
    // The copied sticker is a 640-pixel PNG on the pasteboard.
    EXPECT_EQ(QImage::fromData(studio.pasteboard.contents[0].data("image/png")).size(), QSize(640, 640));
    // A pasteboard that refuses writes produces the same failure message as having nothing to
    // copy.
    studio.pasteboard.acceptsWrites = false;
    model.copySticker();
    EXPECT_EQ(model.message(), QStringLiteral("Couldn\u2019t copy this sticker."));

    // Sharing needs an anchor widget; without one it fails with the generic message.
    model.shareSticker(nullptr);
    EXPECT_EQ(model.message(), QStringLiteral("Couldn\u2019t prepare this sticker for sharing."));
    model.shareSticker(&anchor);
    ASSERT_EQ(studio.sharing.shown.size(), 1);
    const QString shared = studio.sharing.shown[0].paths.value(0);
    EXPECT_TRUE(QFileInfo(shared).fileName().startsWith("Glimplet-Sticker-"));
    // The name is the 17-character prefix, 36 more characters, then the four of .png.
    EXPECT_EQ(QFileInfo(shared).fileName().size(), 17 + 36 + 4);
    EXPECT_EQ(QImage(shared).size(), QSize(640, 640));
    EXPECT_EQ(studio.sharing.shown[0].anchor, &anchor);

    // An unwritable temporary folder: the write error is shown and nothing is offered.
    StickerPackStudioServices services = studio.services();
    // This path is never created, so writing the shared image there fails.
    services.temporaryFolder = studio.folder.filePath("missing");
    StickerPackStudioModel nowhere(draftOf({ Qt::red }), services);
    nowhere.shareSticker(&anchor);
    EXPECT_EQ(studio.sharing.shown.size(), 1);
    EXPECT_TRUE(nowhere.message());
    EXPECT_NE(nowhere.message(), QStringLiteral("Couldn\u2019t prepare this sticker for sharing."));
}

TEST(StickerPackStudioModel, ExportAsksForAFolderRevealsItAndReports)
{
    Studio studio;
    StickerPackStudioModel model(draftOf({ Qt::red, Qt::green }), studio.services());
    // The fake file panel has no answer queued, so the request counts as cancelled and no message
    // is set.
    model.exportStickerPack(nullptr); // cancelled
    EXPECT_FALSE(model.message());
    ASSERT_EQ(studio.panels.folderRequests.size(), 1);
    EXPECT_EQ(studio.panels.folderRequests[0].prompt, "Export here");
    EXPECT_TRUE(studio.panels.folderRequests[0].canCreateFolders);

    QTemporaryDir chosen;
    studio.panels.folderAnswers.push_back(chosen.path());
    // With two stickers, the WhatsApp rule of 3 to 30 stops the export after the folder is chosen,
    // and nothing is revealed.
    model.setDestination(StickerPackDestination::whatsApp);
    model.exportStickerPack(nullptr);
    EXPECT_EQ(model.message(), QStringLiteral("WhatsApp packs need between 3 and 30 stickers."));
    EXPECT_TRUE(studio.workspace.revealed.isEmpty());

    studio.panels.folderAnswers.push_back(chosen.path());
    model.setDestination(StickerPackDestination::telegram);
    model.exportStickerPack(nullptr);
    EXPECT_EQ(model.message(), QStringLiteral("Saved 2 stickers and import instructions."));
    ASSERT_EQ(studio.workspace.revealed.size(), 1);
    const QString folder = studio.workspace.revealed[0].value(0);
    // File names pair a two-digit position with the entry title, spaces turned to hyphens, beside
    // a readme and an emoji map; the images are exported at 512 pixels.
    EXPECT_EQ(filesIn(folder),
        QStringList(
            { "01-Pose-1.png", "02-Pose-2.png", "READ ME - Importing stickers.txt", "emoji-map.json" }));
    EXPECT_EQ(QImage(folder + "/01-Pose-1.png").size(), QSize(512, 512));

    // Opens the address passed in the services.
    model.openTelegramStickers();
    EXPECT_EQ(studio.workspace.openedUrls, QList<QUrl>({ QUrl("https://t.me/stickers") }));
}

TEST(StickerPackStudio, SheetFollowsTheModel)
{
    Studio studio;
    StickerPackStudio sheet(draftOf({ Qt::red, Qt::green }), studio.services());
    sheet.show();
    EXPECT_EQ(sheet.width(), 790);
    EXPECT_EQ(sheet.thumbnails().count(), 2);
    EXPECT_EQ(sheet.thumbnails().currentRow(), 0);
    const auto buttonNamed = [&](const QString& text) -> QPushButton* {
        for (QPushButton* button : sheet.findChildren<QPushButton*>())
            if (button->text() == text)
                return button;
        return nullptr;
    };
    ASSERT_TRUE(buttonNamed(QStringLiteral("Save Any app pack files\u2026")));
    EXPECT_FALSE(buttonNamed(QStringLiteral("Open Telegram\u2019s @Stickers"))->isVisible());
    QComboBox* destination = nullptr;
    for (QComboBox* box : sheet.findChildren<QComboBox*>())
        if (box->accessibleName() == "Prepare for")
            destination = box;
    ASSERT_TRUE(destination);
    // Index 2 of the Prepare for box selects the Telegram destination, which shows the Telegram
    // button and retitles the save button.
    destination->setCurrentIndex(2);
    EXPECT_EQ(sheet.model().destination(), StickerPackDestination::telegram);
    EXPECT_TRUE(buttonNamed(QStringLiteral("Open Telegram\u2019s @Stickers"))->isVisible());
    EXPECT_TRUE(buttonNamed(QStringLiteral("Save Telegram pack files\u2026")));

    // Drawing a shirt area on the pane stores it and leaves the mode; a small one is dropped.
    QTest::mouseClick(buttonNamed("Set shirt area"), Qt::LeftButton);
    EXPECT_TRUE(sheet.model().settingShirtArea());
    EXPECT_TRUE(buttonNamed("Cancel shirt area"));
    StickerArtworkView& pane = sheet.artworkPane();
    // Presses, moves and releases on the pane; the move event carries LeftButton as its held
    // button, as a real drag would.
    const auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(&pane, Qt::LeftButton, {}, from);
        QMouseEvent move(
            QEvent::MouseMove, to, pane.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&pane, &move);
        QTest::mouseRelease(&pane, Qt::LeftButton, {}, to);
    };
    // A drag 23 pixels wide is too small: no area is stored and the mode stays on.
    drag({ 100, 100 }, { 123, 200 });
    EXPECT_TRUE(sheet.model().settingShirtArea());
    EXPECT_FALSE(sheet.model().placements().contains(sheet.model().draft().entries[0].id));
    // A 100 by 70 drag from (100, 100) is stored as exactly that rectangle, and the mode ends.
    drag({ 100, 100 }, { 200, 170 });
    EXPECT_FALSE(sheet.model().settingShirtArea());
    EXPECT_EQ(sheet.model().placements().value(sheet.model().draft().entries[0].id).shirtArea,
        QRectF(100, 100, 100, 70));
    EXPECT_TRUE(buttonNamed("Remove shirt area")->isVisible());

    // Typing beyond the badge's limit keeps the first 18 characters in the field too.
    QLineEdit* badge = nullptr;
    for (QLineEdit* edit : sheet.findChildren<QLineEdit*>())
        if (edit->accessibleName() == "Shirt badge")
            badge = edit;
    ASSERT_TRUE(badge);
    QTest::keyClicks(badge, QString(20, QLatin1Char('z')));
    EXPECT_EQ(badge->text(), QString(18, QLatin1Char('z')));

    // Selecting the second entry, which has no area, hides the remove button again.
    sheet.thumbnails().setCurrentRow(1);
    EXPECT_EQ(sheet.model().selectedIndex(), 1);
    EXPECT_FALSE(buttonNamed("Remove shirt area")->isVisible());
}

TEST(StickerPackStudio, EmptyDraftHasNoArtworkPane)
{
    Studio studio;
    // An empty draft named Pip hides the artwork pane, while the subtitle still reports zero
    // stickers.
    StickerPackStudio sheet(draftOf({}, QStringLiteral("Pip")), studio.services());
    sheet.show();
    EXPECT_FALSE(sheet.artworkPane().isVisible());
    bool subtitle = false;
    for (QLabel* label : sheet.findChildren<QLabel*>())
        subtitle = subtitle || label->text() == QStringLiteral("Pip \u00B7 0 transparent stickers");
    EXPECT_TRUE(subtitle);
}

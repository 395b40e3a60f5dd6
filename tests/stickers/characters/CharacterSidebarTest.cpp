// The Characters sidebar as the user drives it: routing between the panel, the detail and the figure
// inspectors, the panel's Yours row, the detail's rows and pose grid, and the inspector sidebar's
// "Character" section.
#include "stickers/characters/CharacterSidebar.h"

#include "characters/packs/CharacterPackModel.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "characters/service/RemoteCharacterGenerator.h"
#include "editor/panels/sections/ContentSection.h"
#include "mascot/TuvoMascotControls.h"
#include "stickers/characters/CharacterCardButton.h"
#include "stickers/characters/CharacterGenerationCard.h"
#include "stickers/characters/CharacterPoseGrid.h"
#include "stickers/characters/CharacterPoseLoopLoader.h"
#include "stickers/characters/CharacterSidebarActions.h"
#include "stickers/characters/CharactersPanel.h"
#include "stickers/characters/FigureInspector.h"
#include "stickers/characters/NewCharacterSlot.h"
#include "stickers/characters/SavedCharacterCard.h"
#include "stickers/characters/SavedCharacterDetail.h"
#include "stickers/packs/StickerPackDraft.h"
#include "support/PanelHarness.h"
#include "support/QtPrinters.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace glimplet {

// Holds a model action open until the test lets it finish, so the model stays busy meanwhile.
class ActionGate : public QObject {
    Q_OBJECT
public:
    // Emitting opened resumes any coroutine awaiting it, so an action parked on the gate finishes
    // only when the test calls this.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

namespace {

// Encodes a 20 × 24 image filled with one colour as PNG bytes; these bytes are the file content of
// every look and pose the tests write into the library.
QByteArray pngBytes(QColor color)
{
    QImage image(20, 24, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Wraps an asset file and a pose name as a pack image with no pose version, the form the
// foundation looks of a saved character take here.
CharacterPackImage packImage(const QString& asset, const QString& pose)
{
    return CharacterPackImage { asset, pose, std::nullopt };
}

// Fixture: the panel harness owns the editor document and view model, a temporary folder holds the
// CharacterPacks library, and the pack model over that library is built afresh by each call to
// load.
class CharacterSidebarTest : public ::testing::Test {
protected:
    PanelHarness panel;
    EditorDocument& document = panel.document;
    QTemporaryDir folder;
    // Declared after folder, and members are constructed in declaration order, so the temporary
    // folder exists when its path is taken.
    CharacterPackLibrary library { folder.filePath(QStringLiteral("CharacterPacks")) };
    // Empty until load runs; context() dereferences it, so every panel or sidebar must be built
    // after a load.
    std::unique_ptr<CharacterPackModel> packs;

    // A saved character with two foundation looks, both files in the library.
    CharacterPackVersion savedCharacter(const QString& id, std::optional<QString> name = std::nullopt)
    {
        CharacterPackVersion version;
        version.id = id;
        version.name = std::move(name);
        version.referenceFile = id + QStringLiteral("-reference.jpg");
        // Each asset name is the id, a dash and the look name with spaces turned into dashes, so
        // every character's looks get files of their own.
        for (const QString& look : legacyFoundationLookNames()) {
            const QString asset
                = id + QStringLiteral("-") + QString(look).replace(' ', '-') + QStringLiteral(".png");
            // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a
            // function that returns a value.
            EXPECT_TRUE(library.write(pngBytes(Qt::darkCyan), asset));
            version.images.append(packImage(asset, look));
        }
        return version;
    }

    // Loads the library as the program would; with `holdLock` a running generation stays running (the
    // library belongs to another process at work).
    void load(const CharacterPackState& state, bool holdLock = false,
        std::shared_ptr<CharacterImageGenerating> generator = nullptr)
    {
        // Fatal assertions here return from load only, before the model is built, so a failed save
        // leaves packs as it was.
        ASSERT_TRUE(library.ensureRoot());
        ASSERT_TRUE(library.save(state));
        // The lock is local to load, so it is held only while the model below is constructed and
        // loads its images, and is released on return.
        std::optional<CharacterPackLibraryLock> lock;
        if (holdLock) {
            auto taken = library.lock();
            ASSERT_TRUE(taken);
            lock.emplace(std::move(*taken));
        }
        // Replacing packs destroys any earlier model, so widgets built on an earlier context must
        // not be used after a second load.
        packs = std::make_unique<CharacterPackModel>(library, std::move(generator));
        packs->loadImages();
    }

    // Pairs the harness's view model with the pack model; because it dereferences packs, it is
    // only usable after load.
    CharacterSidebarContext context() { return { *panel.model, *packs }; }

    // A pending generation that character A started.
    static CharacterPackOperation pendingOperation(const QString& kind, const QString& status, qint64 total)
    {
        CharacterPackOperation operation;
        operation.id = QStringLiteral("op");
        operation.kind = kind;
        operation.status = status;
        operation.total = total;
        operation.referenceFile = QStringLiteral("A-reference.jpg");
        operation.baseVersionID = QStringLiteral("A");
        return operation;
    }

    // Finds the first child of the given type, by object name when one is given; null means none
    // matched, which tests use to check both presence and absence.
    template <typename T> static T* find(QWidget* root, const QString& name = {})
    {
        return root->findChild<T*>(name);
    }
};

// Walks the tray through a full tour: panel, main figure inspector, extra figure inspector, and a
// saved character's detail, checking what content() holds after each click.
TEST_F(CharacterSidebarTest, TheTrayMovesBetweenPanelInspectorsAndDetail)
{
    CharacterPackState state;
    state.versions = { savedCharacter(QStringLiteral("PIP"), QStringLiteral("Pip")) };
    load(state);
    CharacterSidebar sidebar(context(), CharacterSidebarPlace::stickerTray);
    // With one saved character and no figure added yet, the tray opens on the panel.
    ASSERT_TRUE(qobject_cast<CharactersPanel*>(sidebar.content()));

    // Add of a built-in character: the hidden main figure takes it, and its inspector follows.
    find<QAbstractButton>(sidebar.content(), QStringLiteral("addDefaultCharacter-imra"))->click();
    EXPECT_TRUE(document.puppetVisible());
    EXPECT_EQ(document.mascotStyle().character, QStringLiteral("imra"));
    ASSERT_TRUE(qobject_cast<FigureInspector*>(sidebar.content()));
    EXPECT_EQ(find<QLabel>(sidebar.content(), QStringLiteral("figureName"))->text(), QStringLiteral("Imra"));
    EXPECT_TRUE(find<TuvoMascotControls>(sidebar.content()));

    // A second Add makes an extra figure, whose inspector has no "Make a sticker pack".
    find<QAbstractButton>(sidebar.content(), QStringLiteral("allCharacters"))->click();
    // All characters returns to the panel and records in the view state that the browser is open.
    ASSERT_TRUE(qobject_cast<CharactersPanel*>(sidebar.content()));
    EXPECT_TRUE(panel.model->state().characterBrowserOpen);
    find<QAbstractButton>(sidebar.content(), QStringLiteral("addDefaultCharacter-tuvo"))->click();
    // The main figure is now shown, so this Add makes an extra figure instead of replacing it, and
    // the route moves to that figure's inspector.
    ASSERT_EQ(document.additionalPuppets().size(), 1);
    EXPECT_EQ(sidebar.route()->view, CharacterSidebarView::additionalPuppetInspector);
    EXPECT_FALSE(find<QPushButton>(sidebar.content(), QStringLiteral("Make a sticker pack")));

    // Moving the extra figure's arms, then "Reset pose": the rest pose, the selection unchanged.
    QList<AdditionalPuppetLayer> figures = document.additionalPuppets();
    // The arms are moved by editing the document directly, so only Reset pose can bring them back
    // to the values checked below.
    figures[0].bodyPoint = QPointF(0.9, 0.9);
    figures[0].rightHandPoint = QPointF(0.1, 0.1);
    document.setAdditionalPuppets(figures);
    // Kept to show that Reset pose leaves the selection as it was.
    const EditorSelection selected = document.selection();
    find<QPushButton>(sidebar.content(), QStringLiteral("Reset pose"))->click();
    const AdditionalPuppetLayer reset = document.additionalPuppets().first();
    EXPECT_EQ(reset.bodyPoint, QPointF(0.42, 0.62));
    EXPECT_EQ(reset.rightHandPoint, QPointF(0.58, 0.4));
    EXPECT_EQ(document.selection(), selected);

    // A saved character's card opens its detail, which wins while it is selected.
    find<QAbstractButton>(sidebar.content(), QStringLiteral("allCharacters"))->click();
    find<QAbstractButton>(sidebar.content(), QStringLiteral("openSavedCharacter"))->click();
    ASSERT_TRUE(qobject_cast<SavedCharacterDetail*>(sidebar.content()));
    // Opening the detail selects the main figure, yet the sidebar keeps the detail rather than
    // switching to the figure inspector.
    EXPECT_EQ(document.selection(), EditorSelection::puppet());
    EXPECT_EQ(
        find<QLineEdit>(sidebar.content(), QStringLiteral("characterName"))->text(), QStringLiteral("Pip"));
}

// The main figure's inspector is updated in place when the pose changes, and gives way to the
// panel when the selection clears.
TEST_F(CharacterSidebarTest, TheMainFigureInspectorFollowsItsPose)
{
    load({});
    // Adding a character makes the main figure the subject, so the sidebar opens on its inspector.
    document.addCharacter(QStringLiteral("tuvo"));
    CharacterSidebar sidebar(context(), CharacterSidebarPlace::stickerTray);
    ASSERT_TRUE(qobject_cast<FigureInspector*>(sidebar.content()));
    QWidget* inspector = sidebar.content();
    auto* arms = find<QWidget>(inspector, QStringLiteral("Show arm controls"));
    ASSERT_TRUE(arms);
    // Arm controls show in the default pose; the shrug pose below hides them on the same widget.
    EXPECT_FALSE(arms->isHidden());
    TuvoMascotStyle style = document.mascotStyle();
    style.pose = TuvoMascotPose::shrug;
    document.setMascotStyle(style);
    EXPECT_EQ(sidebar.content(), inspector); // refreshed in place
    EXPECT_TRUE(arms->isHidden());

    // Moves the body off its default so the reset below has something to undo.
    document.setBodyPoint(QPointF(0.1, 0.2));
    document.setSelection(EditorSelection::none());
    // Nothing selected: the panel. Selecting the figure again brings its inspector back.
    EXPECT_TRUE(qobject_cast<CharactersPanel*>(sidebar.content()));
    document.setSelection(EditorSelection::puppet());
    find<QPushButton>(sidebar.content(), QStringLiteral("Reset pose"))->click();
    EXPECT_EQ(document.bodyPoint(), EditorDocument::defaultBodyPoint());
    EXPECT_EQ(document.selection(), EditorSelection::puppet());
}

// Make a sticker pack on the main figure's inspector creates a sticker pack draft in the view
// state, where there was none before.
TEST_F(CharacterSidebarTest, MakeAStickerPackOpensTheStudioOnTheFiguresPoses)
{
    load({});
    document.addCharacter(QStringLiteral("imra"));
    CharacterSidebar sidebar(context(), CharacterSidebarPlace::stickerTray);
    ASSERT_TRUE(qobject_cast<FigureInspector*>(sidebar.content()));
    EXPECT_FALSE(panel.model->state().stickerPackDraft);
    find<QPushButton>(sidebar.content(), QStringLiteral("Make a sticker pack"))->click();
    const auto draft = panel.model->state().stickerPackDraft;
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->entries.size(), 8); // the eight poses, each drawn in the figure's style
}

// Each case gives the number of saved characters and what Yours must show: card count, the sorted
// place numbers of the free slots, and whether the generation card appears. Worked: one saved
// gives one card and free places 2 and 3; four saved still give three cards and no free place.
TEST_F(CharacterSidebarTest, YoursShowsCardsFreePlacesOrTheGenerationCard)
{
    struct Case {
        int saved;
        int cards;
        QList<int> freePlaces;
        bool generationCard;
    };
    for (const Case& c : { Case { 0, 0, {}, true }, Case { 1, 1, { 2, 3 }, false }, Case { 3, 3, {}, false },
             Case { 4, 3, {}, false } }) {
        SCOPED_TRACE(c.saved);
        CharacterPackState state;
        for (int i = 0; i < c.saved; ++i)
            state.versions.append(savedCharacter(QStringLiteral("C%1").arg(i)));
        // Each case loads its own state, replacing the model of the previous case.
        load(state);
        CharactersPanel panelView(context());
        EXPECT_EQ(panelView.findChildren<SavedCharacterCard*>().size(), c.cards);
        QList<int> free;
        for (NewCharacterSlot* slot : panelView.findChildren<NewCharacterSlot*>()) {
            // The place number is the last character of the slot's accessible name read as a
            // digit, and the tooltip must repeat that name.
            free.append(slot->accessibleName().back().digitValue());
            EXPECT_EQ(slot->toolTip(), slot->accessibleName());
        }
        // Slots come back in child order, which need not be place order, hence the sort before
        // comparing.
        std::ranges::sort(free);
        EXPECT_EQ(free, c.freePlaces);
        EXPECT_EQ(find<CharacterGenerationCard>(&panelView) != nullptr, c.generationCard);
        // The default load passes no generator, and no availability notice appears in any case.
        EXPECT_FALSE(find<QWidget>(&panelView, QStringLiteral("availabilityNotice")));
    }
}

// One panel under three conditions: a failed generation pending on character A, a model busy with
// an action, and a generation service that cannot be reached.
TEST_F(CharacterSidebarTest, BusyModelPendingGenerationAndUnavailableService)
{
    CharacterPackState state;
    state.versions = { savedCharacter(QStringLiteral("A")) };
    // A failed pack generation of 32 poses from A with none made yet, so the card status reads
    // 0/32 stopped.
    state.operation = pendingOperation(QStringLiteral("pack"), QStringLiteral("failed"), 32);
    load(state);
    CharactersPanel panelView(context());
    const QList<NewCharacterSlot*> free = panelView.findChildren<NewCharacterSlot*>();
    // One saved character leaves two free places, both pointing at the pending generation.
    ASSERT_EQ(free.size(), 2);
    EXPECT_EQ(
        free[0]->toolTip(), QStringLiteral("Open the current character generation to retry or cancel it."));
    EXPECT_EQ(find<QLabel>(&panelView, QStringLiteral("cardStatus"))->text(), QStringLiteral("0/32 stopped"));
    // The card's delete asks the editor first; a free place opens the creation window on a new photo.
    find<QToolButton>(&panelView, QStringLiteral("deleteSavedCharacter"))->click();
    // Delete only records A as pending deletion in the view state; the pack model still holds its
    // one version.
    EXPECT_EQ(panel.model->state().characterPendingDeletion, QStringLiteral("A"));
    EXPECT_EQ(packs->state().versions.size(), 1);
    // Cleared first so the check below proves the click sets it.
    panel.model->update([](EditorViewState& s) { s.avatarCaptureStartsFresh = false; });
    free[0]->click();
    EXPECT_TRUE(panel.model->state().showingAvatarCapture);
    EXPECT_TRUE(panel.model->state().avatarCaptureStartsFresh);

    // While an action of the model runs, the free places are disabled and faded; the cards are not.
    ActionGate gate;
    auto action = packs->performAction([&gate]() -> QCoro::Task<CharacterPackModel::ActionResult> {
        co_await qCoro(&gate, &ActionGate::opened);
        co_return CharacterPackModel::ActionResult {};
    });
    ASSERT_TRUE(packs->busy());
    // refresh rebuilds the free-place row; sending the deferred deletes removes the slots built
    // before, so findChildren sees only the new ones.
    panelView.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the row built before
    for (NewCharacterSlot* slot : panelView.findChildren<NewCharacterSlot*>()) {
        EXPECT_FALSE(slot->isEnabled());
        // The fading is a graphics effect set on each slot.
        ASSERT_TRUE(slot->graphicsEffect());
    }
    EXPECT_TRUE(find<SavedCharacterCard>(&panelView)->openButton()->isEnabled());
    // Opening resumes the coroutine; processing events lets the action's completion reach the
    // model, after which it is no longer busy.
    gate.open();
    QCoreApplication::processEvents();
    EXPECT_FALSE(packs->busy());

    // Unreachable: the model's message under the notice, and "Check again" asks once more.
    int checks = 0;
    // Counts each request and answers every one with a network error carrying the message offline.
    auto offline = [&checks](HttpRequest) -> QCoro::Task<HttpResult> {
        ++checks;
        co_return std::unexpected(HttpError { HttpErrorKind::network, QStringLiteral("offline") });
    };
    // A second load replaces the pack model with one whose remote generator sends its requests
    // through the offline function.
    load({}, false,
        std::make_shared<RemoteCharacterGenerator>(
            std::optional(QUrl(QStringLiteral("https://characters.example/pack"))), offline));
    CharactersPanel emptyView(context());
    // Before any check, the generation card is enabled and no notice shows.
    EXPECT_TRUE(find<CharacterGenerationCard>(&emptyView)->isEnabled());
    EXPECT_FALSE(find<QWidget>(&emptyView, QStringLiteral("availabilityNotice")));
    // The check runs asynchronously; waitUntil polls until the model reports the service
    // unavailable.
    CharacterSidebarActions::recheckCharacterService(context());
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return !packs->serviceAvailability().available; }));
    // Rebuilt with the stale widgets flushed as above, the panel now shows the notice and the
    // model's message.
    emptyView.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(find<QWidget>(&emptyView, QStringLiteral("availabilityNotice")));
    EXPECT_EQ(find<QLabel>(&emptyView, QStringLiteral("availabilityMessage"))->text(),
        QStringLiteral("Could not check character creation right now. Check your connection and try again."));
    // The counter reaching two shows that Check again sent another request after the first check.
    find<QPushButton>(&emptyView, QStringLiteral("checkAgain"))->click();
    ASSERT_TRUE(EditorHarness::waitUntil([&] { return checks == 2; }));
}

// Opens a saved character's detail through the view model and checks its counts, its two-column
// pose grid, placing a pose as a sticker, and renaming.
TEST_F(CharacterSidebarTest, TheDetailShowsPosesAndPutsOneOnThePage)
{
    CharacterPackState state;
    state.versions = { savedCharacter(QStringLiteral("PIP"), QStringLiteral("Pip")) };
    load(state);
    // Opening the sticker panel on the character tab for PIP routes the tray straight to PIP's
    // detail.
    panel.model->openStickerPanel(MacStickerTab::character, QStringLiteral("PIP"));
    CharacterSidebar sidebar(context(), CharacterSidebarPlace::stickerTray);
    sidebar.resize(300, 900);
    auto* detail = qobject_cast<SavedCharacterDetail*>(sidebar.content());
    ASSERT_TRUE(detail);
    // Two foundation looks fill two of 32 slots, hence 2/32; with no pack yet, generation is
    // offered and update is not.
    EXPECT_EQ(find<QLabel>(detail, QStringLiteral("poseCount"))->text(), QStringLiteral("2/32"));
    ASSERT_TRUE(find<QPushButton>(detail, QStringLiteral("Generate 32 poses")));
    EXPECT_TRUE(find<QPushButton>(detail, QStringLiteral("Generate 32 poses"))->isEnabled());
    EXPECT_TRUE(find<QPushButton>(detail, QStringLiteral("Make a sticker pack"))->isEnabled());
    EXPECT_FALSE(find<QPushButton>(detail, QStringLiteral("Update stickers")));
    EXPECT_FALSE(find<QWidget>(detail, QStringLiteral("generationStatus")));

    CharacterPoseGrid* grid = detail->poseGrid();
    ASSERT_EQ(grid->model()->rowCount(), 32);
    // Slot 1 holds the second look and slot 2 is empty; an empty slot with no operation is
    // captioned with its index plus one and not started, so index 2 reads Pose 3.
    EXPECT_FALSE(grid->slotImage(1).isNull());
    EXPECT_TRUE(grid->slotImage(2).isNull());
    EXPECT_EQ(grid->model()->index(2, 0).data().toString(), QStringLiteral("Pose 3 · not started"));
    // No operation runs, so the grid does not animate.
    EXPECT_FALSE(grid->isAnimating());

    // A click on a filled tile puts that pose on the page; the detail stays, the sticker is selected.
    sidebar.show();
    // The grid must be shown and exposed for its visual rectangles and the mouse clicks below to
    // take effect.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sidebar));
    // Two columns: the second slot sits beside the first, the third below it.
    const QRect first = grid->visualRect(grid->model()->index(0, 0));
    EXPECT_EQ(grid->visualRect(grid->model()->index(1, 0)).top(), first.top());
    EXPECT_GT(grid->visualRect(grid->model()->index(1, 0)).left(), first.right());
    EXPECT_EQ(grid->visualRect(grid->model()->index(2, 0)).left(), first.left());
    EXPECT_GE(grid->height(), grid->visualRect(grid->model()->index(31, 0)).bottom());
    // The expected sticker name uses the pose of the look in slot 1, read from the model rather
    // than written out.
    const QString pose = packs->state().versions.first().images[1].pose;
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
    ASSERT_EQ(document.stickers().size(), 1);
    EXPECT_EQ(document.stickers().first().name, QStringLiteral("Pip · ") + pose);
    EXPECT_EQ(document.stickers().first().sourceCharacterID, QStringLiteral("PIP"));
    EXPECT_EQ(document.selection(), EditorSelection::sticker(document.stickers().first().id));
    // Placing a pose keeps the route on the detail and turns on the sticker display.
    EXPECT_EQ(sidebar.route()->view, CharacterSidebarView::savedCharacter);
    EXPECT_TRUE(panel.model->state().showingStickers);
    // A placeholder takes no click.
    QTest::mouseClick(
        grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 0)).center());
    EXPECT_EQ(document.stickers().size(), 1);

    // Typing keeps a draft and shows it; Return stores the trimmed name, the field keeps what was typed.
    QLineEdit* name = detail->nameField();
    // Select all, then typing, replaces Pip; each keystroke stores the untrimmed text as a draft
    // keyed by the character id.
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("  Bo  "));
    EXPECT_EQ(
        panel.model->state().characterNameDrafts.value(QStringLiteral("PIP")), QStringLiteral("  Bo  "));
    QTest::keyClick(name, Qt::Key_Return);
    // Storing the name is asynchronous, so the test polls until the saved name is the trimmed Bo.
    ASSERT_TRUE(EditorHarness::waitUntil(
        [&] { return packs->state().versions.first().name == QStringLiteral("Bo"); }));
    EXPECT_EQ(name->text(), QStringLiteral("  Bo  "));
}

// A saved character with a current pack of two poses and a running sticker operation of five: the
// detail counts the pack's images against the operation's total.
TEST_F(CharacterSidebarTest, TheDetailOfAPackAndOfARunningGeneration)
{
    CharacterPackState state;
    state.versions = { savedCharacter(QStringLiteral("A")) };
    CharacterPackResult pack;
    pack.id = QStringLiteral("P");
    pack.versionID = QStringLiteral("A");
    // The current pose version marks this pack as made from the current pose list.
    pack.poseVersion = kCurrentPoseVersion;
    for (const QString& pose : { QStringLiteral("curious lean"), QStringLiteral("happy wave") }) {
        const QString asset = QString(pose).replace(' ', '-') + QStringLiteral(".png");
        ASSERT_TRUE(library.write(pngBytes(Qt::magenta), asset));
        pack.images.append({ asset, pose, kCurrentPoseVersion });
    }
    state.packs = QList<CharacterPackResult> { pack };
    state.operation = pendingOperation(QStringLiteral("stickers"), QStringLiteral("running"), 5);
    // Loading under the lock keeps the operation running, which the next line confirms.
    load(state, true);
    ASSERT_EQ(packs->state().operation->status, QStringLiteral("running"));

    SavedCharacterDetail detail(context(), QStringLiteral("A"));
    // The pack's images are shown, the operation's total gives the slots.
    EXPECT_EQ(find<QLabel>(&detail, QStringLiteral("poseCount"))->text(), QStringLiteral("2/5"));
    // The operation has no images yet, so the sentence names pose 1, the made count plus one.
    EXPECT_EQ(find<QLabel>(&detail, QStringLiteral("generationSentence"))->text(),
        QStringLiteral("Generating pose 1 of 5…"));
    EXPECT_TRUE(find<QLabel>(&detail, QStringLiteral("continueEditingHint")));
    EXPECT_FALSE(find<QPushButton>(&detail, QStringLiteral("Update stickers")));
    // Not busy: the loaders rest.
    for (CharacterPoseLoopLoader* loader : detail.findChildren<CharacterPoseLoopLoader*>())
        EXPECT_FALSE(loader->isTicking());
    // With an operation present, an empty slot has no not started suffix, so index 3 reads Pose 4.
    EXPECT_EQ(detail.poseGrid()->model()->index(3, 0).data().toString(), QStringLiteral("Pose 4"));

    // Only "curious lean" offers a new sticker; with an operation pending the item is disabled.
    const int lean = packs->state().packs->first().images[0].pose == QStringLiteral("curious lean") ? 0 : 1;
    std::unique_ptr<QMenu> menu(detail.poseGrid()->makeContextMenu(lean));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Regenerate sticker (1 image)"));
    // The item exists but is disabled while the operation is pending.
    EXPECT_FALSE(menu->actions().first()->isEnabled());
    // No menu at all for the other pose or for an empty slot.
    EXPECT_EQ(detail.poseGrid()->makeContextMenu(1 - lean), nullptr);
    EXPECT_EQ(detail.poseGrid()->makeContextMenu(3), nullptr);
}

// The inspector sidebar builds its Character section through the makeFigureInspector extension,
// given here as a CharacterSidebar placed for the main or an extra figure.
TEST_F(CharacterSidebarTest, TheInspectorSidebarShowsTheFigureInspectorsUnderCharacter)
{
    load({});
    EditorServices services = panel.model->services();
    services.extensions.makeFigureInspector = [this](EditorViewModel& model, bool additional) -> QWidget* {
        return new CharacterSidebar({ model, *packs },
            additional ? CharacterSidebarPlace::additionalPuppetSection
                       : CharacterSidebarPlace::puppetSection);
    };
    // A separate view model over the same document, built with services that carry the extension.
    EditorViewModel model(services, panel.model->item(), QSizeF(800, 600), document, panel.settings);
    InspectorSidebar inspector(model);
    document.addCharacter(QStringLiteral("tuvo"));
    ASSERT_TRUE(qobject_cast<ContentSection*>(inspector.section()));
    EXPECT_EQ(inspector.section()->title(), QStringLiteral("Character"));
    auto* figure = inspector.section()->findChild<CharacterSidebar*>();
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->route()->view, CharacterSidebarView::puppetInspector);
    // Hiding the main figure moves the same sidebar object to the panel.
    document.setPuppetVisible(false);
    EXPECT_EQ(figure->route()->view, CharacterSidebarView::charactersPanel);

    document.addCharacter(QStringLiteral("imra")); // the hidden main figure takes it
    document.addCharacter(QStringLiteral("tuvo")); // an extra figure, selected
    // Looked up again, because the section may have been rebuilt for the extra figure.
    figure = inspector.section()->findChild<CharacterSidebar*>();
    ASSERT_TRUE(figure);
    EXPECT_EQ(figure->route()->view, CharacterSidebarView::additionalPuppetInspector);
}

// The loader ticks only while animated, and its accessible name says whether generation runs or is
// paused; after pausing, its phase is checked against a fixed value.
TEST(CharacterPoseLoopLoaderTest, RedrawsOnlyWhileAnimated)
{
    FakeClock clock;
    CharacterPoseLoopLoader loader(20, true, clock);
    EXPECT_TRUE(loader.isTicking());
    EXPECT_EQ(loader.accessibleName(), QStringLiteral("Generating pose"));
    loader.setAnimated(false);
    EXPECT_FALSE(loader.isTicking());
    EXPECT_EQ(loader.accessibleName(), QStringLiteral("Generation paused"));
    EXPECT_DOUBLE_EQ(loader.phase(), 0.08);
}

} // namespace

} // namespace glimplet

#include "CharacterSidebarTest.moc"

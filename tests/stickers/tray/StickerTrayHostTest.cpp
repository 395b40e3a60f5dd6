/*
 * Checks how the sticker tray that StickerTrayHost builds for an editor view takes over the
 * sidebar while the sticker panel is open, and how stickers picked from it are placed in the
 * document. The fixture builds a real EditorView on harness fakes, with the view's tray factory
 * routed to the host. Each test opens the panel through the view model, then calls settle() so the
 * tray is created or destroyed before it is checked.
 */
#include "stickers/tray/StickerTrayHost.h"

#include "core/AppSettings.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorSidebarColumn.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "stickers/tray/StickerBrowser.h"
#include "support/EditorHarness.h"
#include "support/TemporaryDataHome.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

class StickerTrayHostTest : public ::testing::Test {
protected:
    StickerTrayHostTest()
    {
        EditorServices services = harness.services();
        // The view model calls this whenever it needs a tray, so every tray the test sees comes
        // from `host`.
        services.extensions.makeStickerTray = [this](EditorViewModel& model) { return host.makeTray(model); };
        view = std::make_unique<EditorView>(services,
            harness.captureItem(harness.writeCapture(QStringLiteral("page.png"), QSize(400, 300))),
            QSizeF(400, 300), document, settings, std::function<void()> {});
        view->setReduceMotion(true);
        view->resize(1080, 760);
        view->show();
        QCoreApplication::processEvents();
    }

    // Null both before any tray exists and when the sidebar's sticker body is not a
    // StickerBrowser.
    StickerBrowser* tray() const { return qobject_cast<StickerBrowser*>(view->sidebar().stickerBody()); }
    static void settle()
    {
        QCoreApplication::processEvents();
        // processEvents alone does not run deleteLater deletions outside a running event loop;
        // this step lets a closed tray really be destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TemporaryDataHome dataHome;
    EditorHarness harness;
    // The host, settings and document use harness members, so they are declared after `harness`.
    StickerTrayHost host { harness.filePanels, harness.timer, {} };
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    // Declared last so it is destroyed first, while the document, settings, host and harness it
    // refers to still exist.
    std::unique_ptr<EditorView> view;
};

TEST_F(StickerTrayHostTest, TheTrayTakesTheSidebarWhileOpenAndDoneGivesItBackToTheInspector)
{
    EXPECT_EQ(tray(), nullptr) << "no tray before the panel opens";
    view->model().openStickerPanel(MacStickerTab::emoji);
    settle();
    // A QPointer so the test can see the tray destroyed after Done without touching freed memory.
    QPointer<StickerBrowser> first = tray();
    ASSERT_TRUE(first);
    EXPECT_EQ(view->sidebar().body()->currentWidget(), first.data());
    EXPECT_EQ(first->tab(), MacStickerTab::emoji);
    EXPECT_EQ(first->tabBar().count(), 3) << "the Character tab waits for the Characters sidebar";

    // Index 0 is the fluent tab; the model's stickerTab must follow the tab bar.
    first->tabBar().setCurrentIndex(0);
    EXPECT_EQ(view->model().state().stickerTab, MacStickerTab::fluent);
    // Typed before Done so the reopened tray can show that the search text did not carry over.
    first->searchField().setText("rocket");
    first->doneButton().click();
    settle();
    EXPECT_FALSE(view->model().state().showingStickers);
    EXPECT_TRUE(view->model().state().inspectorOpen) << "the sidebar stays open on the inspector";
    EXPECT_EQ(view->sidebar().body()->currentWidget(), view->sidebar().inspectorBody());
    EXPECT_TRUE(first.isNull()) << "a closed tray is gone";

    // Reopened on the last tab, with an empty search.
    view->model().openStickerPanel(view->model().state().stickerTab);
    settle();
    ASSERT_TRUE(tray());
    EXPECT_EQ(tray()->tab(), MacStickerTab::fluent);
    EXPECT_TRUE(tray()->searchField().text().isEmpty());
}

TEST_F(StickerTrayHostTest, PicksCascadeFromTheCentreAndCloseTheTray)
{
    QList<double> places;
    for (int i = 0; i < 6; ++i) {
        view->model().openStickerPanel(MacStickerTab::emoji);
        settle();
        ASSERT_TRUE(tray());
        tray()->addEmoji({ "🚀", "rocket" });
        settle();
        EXPECT_FALSE(view->model().state().showingStickers);
        const StickerLayer added = document.stickers().last();
        EXPECT_EQ(added.position.x(), added.position.y());
        places.append(added.position.x());
        EXPECT_EQ(added.size, 0.18);
        EXPECT_EQ(added.rotation, 0);
        EXPECT_EQ(added.name, QStringLiteral("rocket"));
        EXPECT_EQ(added.text, QStringLiteral("🚀"));
        EXPECT_FALSE(added.imageData);
        EXPECT_FALSE(added.sourceCharacterID);
        EXPECT_EQ(document.selection(), EditorSelection::sticker(added.id));
    }
    // Each pick sits 0.035 further from the centre along the diagonal: 0.5, 0.535 and so on up to
    // 0.64. The sixth pick goes back to 0.5.
    const QList<double> expected { 0.5, 0.535, 0.57, 0.605, 0.64, 0.5 };
    ASSERT_EQ(places.size(), expected.size());
    for (qsizetype i = 0; i < places.size(); ++i)
        EXPECT_DOUBLE_EQ(places[i], expected[i]) << i;

    // An image draft keeps its bytes unchanged.
    view->model().addSticker({ .name = "party", .text = {}, .imageData = QByteArray("GIF89a") });
    EXPECT_EQ(document.stickers().last().imageData, QByteArray("GIF89a"));
    EXPECT_DOUBLE_EQ(document.stickers().last().position.x(), 0.535);
}

} // namespace
} // namespace glimplet

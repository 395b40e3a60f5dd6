/*
 * Checks that presenting a mascot sticker pack from the editor opens a window-modal studio dialog
 * as a child of the editor view. It also checks that rejecting the dialog clears the draft from
 * the view state at once, while the dialog object goes away only after deferred deletions run.
 */
#include "ScriptedFaceDetector.h"
#include "core/AppSettings.h"
#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorViewModel.h"
#include "editor/window/EditorViewState.h"
#include "stickers/packs/StickerPackStudio.h"
#include "support/EditorHarness.h"
#include "support/FakeSharingPicker.h"
#include "support/FakeWorkspace.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace glimplet;

TEST(StickerPackStudioInEditor, MakeAStickerPackPresentsTheStudioUntilItIsClosed)
{
    EditorHarness harness;
    AppSettings settings { harness.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(harness.defaults) };
    FakeSharingPicker sharing;
    FakeWorkspace workspace;
    EditorServices services = harness.services();
    // The factory parents the studio to the editor view, which is how findChild locates it below;
    // it gets no Telegram address and uses the harness folder for temporary files.
    services.extensions.makeStickerPackStudio
        = [&](const StickerPackDraft& draft, QWidget* parent) -> QDialog* {
        return new StickerPackStudio(draft,
            { harness.defaults, harness.pasteboard, sharing, harness.filePanels, workspace, QString(),
                harness.folder.path() },
            parent);
    };
    EditorView view(services,
        harness.captureItem(harness.writeCapture(QStringLiteral("page.png"), QSize(400, 300))),
        QSizeF(400, 300), document, settings, {});
    view.show();

    presentStickerPackStudio(
        view.model(), makeMascotStickerPackDraft(TuvoMascotStyle {}, ScriptedFaceDetector {}));
    StickerPackStudio* studio = view.findChild<StickerPackStudio*>();
    ASSERT_NE(studio, nullptr);
    EXPECT_TRUE(studio->isVisible());
    EXPECT_EQ(studio->windowModality(), Qt::WindowModal);
    EXPECT_EQ(studio->model().subtitle(), QStringLiteral("Tuvo \u00B7 8 transparent stickers"));

    studio->reject();
    EXPECT_FALSE(view.model().state().stickerPackDraft);
    // Draining posted events and then deferred deletions lets the rejected studio be destroyed, so
    // it no longer appears among the view's children.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(view.findChild<StickerPackStudio*>(), nullptr);
}

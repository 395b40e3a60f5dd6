/*
 * Tests the Qt alert presenter, file panels and sharing menu by driving their real modal dialogs,
 * and checks that the scripted fakes answer from their queues. Each modal check first queues an
 * action with whenModal and then makes the blocking call (run, saveFile, openFiles, chooseFolder).
 * The queued callback fires once that call's exec() spins the event loop. It inspects the active
 * modal widget, then clicks, presses a key, accepts or rejects to close it, and the test compares
 * what the blocking call returns. whenModal must come before the blocking call, because that call
 * does not return until the dialog is closed.
 */
#include "platform/dialogs/DialogFilePanels.h"
#include "platform/dialogs/MenuSharingPicker.h"
#include "platform/dialogs/MessageBoxAlertPresenter.h"
#include "platform/images/ImageEncoder.h"
#include "support/FakeAlertPresenter.h"
#include "support/FakeFilePanels.h"
#include "support/FakePasteboard.h"
#include "support/FakeWorkspace.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

// Runs `act` on the modal dialog once it is up (the presenter's exec() is spinning the event loop).
template <typename Dialog> void whenModal(std::function<void(Dialog*)> act)
{
    // A zero-delay timer fires on the next event-loop pass, which is the loop exec() runs inside
    // the blocking call; running `act` directly would find no dialog yet. `act` is captured by
    // value because the lambda outlives this function's frame.
    QTimer::singleShot(0, [act] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // ASSERT_ macros may only appear in void-returning functions, so the check lives inside
        // this lambda and returns only from it.
        ASSERT_NE(dialog, nullptr) << "no modal dialog of the expected kind";
        act(dialog);
    });
}

// Searches every descendant button for an exact text match and returns the first in findChildren
// order, or nullptr when no title matches.
QAbstractButton* buttonTitled(QWidget* dialog, const QString& title)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

// The buttons are listed as Cancel then Move to Trash, so the answers must be 0 and 1 in that
// order, whatever order the message box draws them in.
TEST(MessageBoxAlertPresenter, AnswersTheIndexOfTheButtonAsGivenWhateverTheLayout)
{
    const Alert alert { QStringLiteral("Delete this screenshot stack?"),
        QStringLiteral("All 3 screenshots in the stack will move to the Trash."),
        { QStringLiteral("Cancel"), QStringLiteral("Move to Trash") }, Alert::Style::Warning, {} };
    MessageBoxAlertPresenter& presenter = MessageBoxAlertPresenter::shared();

    whenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), QStringLiteral("Delete this screenshot stack?"));
        EXPECT_EQ(
            box->informativeText(), QStringLiteral("All 3 screenshots in the stack will move to the Trash."));
        // The first button in the alert's list becomes the default button.
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Cancel")); // the first is the default
        buttonTitled(box, QStringLiteral("Move to Trash"))->click();
    });
    // Clicking Move to Trash answers 1, its index in the list as given.
    EXPECT_EQ(presenter.run(alert).button, 1);

    // Escape maps to the button titled Cancel, which here sits at index 0.
    whenModal<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(presenter.run(alert).button, 0) << "Escape answers Cancel";

    // Alert::fromError yields one button and a Warning icon, so clicking its only button answers
    // 0.
    whenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        box->buttons().first()->click();
    });
    EXPECT_EQ(
        presenter.run(Alert::fromError(QStringLiteral("Glimplet"), QStringLiteral("Couldn’t open this GIF.")))
            .button,
        0);
}

// An alert with fields is shown as a plain QDialog with one prefilled QLineEdit per field, not as
// a QMessageBox.
TEST(MessageBoxAlertPresenter, FieldsComeBackAsTyped)
{
    Alert alert { QStringLiteral("Exact area size"),
        QStringLiteral("Enter the width and height in pixels, then drag the locked rectangle into place."),
        { QStringLiteral("Set size"), QStringLiteral("Cancel") }, Alert::Style::Informational,
        { { QStringLiteral("Width (px)"), QStringLiteral("800"), {} },
            { QStringLiteral("Height (px)"), QStringLiteral("600"), {} } } };
    MessageBoxAlertPresenter& presenter = MessageBoxAlertPresenter::shared();

    whenModal<QDialog>([](QDialog* dialog) {
        const auto edits = dialog->findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        EXPECT_EQ(edits[0]->text(), QStringLiteral("800"));
        edits[1]->setText(QStringLiteral("450"));
        buttonTitled(dialog, QStringLiteral("Set size"))->click();
    });
    // The response pairs the button index with the field texts in field order: the untouched width
    // keeps "800" and the edited height comes back as "450".
    EXPECT_EQ(presenter.run(alert), (AlertResponse { 0, { QStringLiteral("800"), QStringLiteral("450") } }));

    whenModal<QDialog>([](QDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    // Cancel is second here, and Escape answers 1, so Escape follows the Cancel title rather than
    // a fixed index.
    EXPECT_EQ(presenter.run(alert).button, 1);
}

TEST(DialogFilePanels, SaveOpenAndFolderPanels)
{
    QTemporaryDir dir;
    DialogFilePanels& panels = DialogFilePanels::shared();

    whenModal<QFileDialog>([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
        // accept is a slot, so it is invoked by name. Accepting without typing returns the
        // proposed name joined to the starting directory.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(panels.saveFile({ .directory = dir.path(),
                  .proposedName = QStringLiteral("Screenshot 2024-01-02 10.11.12.png"),
                  .allowedTypes = { QStringLiteral("image/png") } }),
        dir.filePath(QStringLiteral("Screenshot 2024-01-02 10.11.12.png")));

    // A rejected panel answers nullopt rather than an empty path.
    whenModal<QFileDialog>([](QFileDialog* dialog) { QMetaObject::invokeMethod(dialog, "reject"); });
    EXPECT_FALSE(
        panels.saveFile({ .directory = dir.path(), .proposedName = QStringLiteral("x.png") }).has_value());

    // The file must really exist, because ExistingFiles mode only accepts files that are present.
    QFile(dir.filePath(QStringLiteral("a.png"))).open(QIODevice::WriteOnly);
    whenModal<QFileDialog>([&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
        dialog->selectFile(QStringLiteral("a.png"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(panels.openFiles({ .directory = dir.path(),
                  .allowedTypes = { QStringLiteral("image/*") },
                  .allowsMultipleSelection = true }),
        QStringList { dir.filePath(QStringLiteral("a.png")) });

    whenModal<QFileDialog>([](QFileDialog* dialog) {
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // Accepting the folder panel with no new selection returns the starting directory.
    EXPECT_EQ(panels.chooseFolder({ .directory = dir.path() }), dir.path());
}

TEST(DialogFilePanels, TypesBecomeFiltersAndExtensions)
{
    const QStringList images = DialogFilePanels::nameFilters({ QStringLiteral("image/*") });
    ASSERT_EQ(images.size(), 1);
    for (const char* pattern : { "*.png", "*.jpg", "*.gif", "*.tiff", "*.webp", "*.heic" })
        EXPECT_TRUE(images.first().contains(QLatin1String(pattern))) << pattern;

    struct Case {
        const char* typed;
        const char* type;
        const char* saved;
    };
    // Traced cases: a missing extension is appended ("shot" becomes "shot.png"); a matching one is
    // kept, even in another case (".PNG"); a different one gets the allowed extension added after
    // it (".jpg" becomes ".jpg.png"); an empty type list leaves the name alone.
    const Case cases[] = {
        { "/d/shot", "image/png", "/d/shot.png" },
        { "/d/shot.png", "image/png", "/d/shot.png" },
        { "/d/shot.PNG", "image/png", "/d/shot.PNG" },
        { "/d/shot.jpg", "image/png", "/d/shot.jpg.png" },
        { "/d/loop", "image/gif", "/d/loop.gif" },
        { "/d/any.thing", "", "/d/any.thing" },
    };
    for (const Case& c : cases) {
        // An empty type string means no allowed types at all, not a list holding one empty type.
        const QStringList types = *c.type ? QStringList { QString::fromLatin1(c.type) } : QStringList {};
        EXPECT_EQ(DialogFilePanels::withAllowedExtension(QString::fromLatin1(c.typed), types),
            QString::fromLatin1(c.saved))
            << c.typed;
    }
}

TEST(MenuSharingPicker, OffersOpenRevealAndCopy)
{
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::green);
    // A real PNG is written so that Copy has image pixels to place on the pasteboard.
    ASSERT_TRUE(ImageEncoder::writePng(png, image, 1, ImageEncoder::Replace::No).has_value());

    FakeWorkspace workspace;
    FakePasteboard pasteboard;
    MenuSharingPicker picker(workspace, pasteboard);
    std::unique_ptr<QMenu> menu(picker.makeMenu({ png }));
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Open"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Show in Files"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Copy"));

    actions[0]->trigger();
    EXPECT_EQ(workspace.openedUrls, QList<QUrl> { QUrl::fromLocalFile(png) });
    actions[1]->trigger();
    EXPECT_EQ(workspace.revealed, QList<QStringList> { { png } });
    actions[2]->trigger();
    ASSERT_EQ(pasteboard.contents.size(), 1);
    // A single still image is copied as PNG, TIFF and a URI list, in that order.
    EXPECT_EQ(pasteboard.contents.first().types(),
        (QStringList { PasteboardType::png, PasteboardType::tiff, PasteboardType::uriList }));
    // Decoding the copied PNG gives back the green fill colour at an inner pixel.
    EXPECT_EQ(
        QImage::fromData(pasteboard.contents.first().data(PasteboardType::png)).pixel(5, 5), qRgb(0, 255, 0));

    // Several files, or a file that is no still image, go as file addresses.
    const QStringList two { png, dir.filePath(QStringLiteral("notes.txt")) };
    // A list with more than one file, or with a non-image file, is copied only as a URI list. copy
    // returns false for an empty list.
    EXPECT_TRUE(picker.copy(two));
    EXPECT_EQ(pasteboard.contents.first().types(), QStringList { PasteboardType::uriList });
    EXPECT_FALSE(picker.copy({}));

    // With the fake pasteboard refusing writes, the menu's Copy action fails, and the failure
    // shows up as one beep recorded by the workspace.
    pasteboard.acceptsWrites = false;
    std::unique_ptr<QMenu> again(picker.makeMenu({ png }));
    again->actions()[2]->trigger();
    EXPECT_EQ(workspace.beeps, 1) << "a refused copy beeps";
}

TEST(FakeDialogs, AnswerFromTheirScripts)
{
    FakeAlertPresenter alerts;
    // The queued answer 1 is used once; after that the fake answers 0, and it records each alert
    // it is shown.
    alerts.answer(1);
    EXPECT_EQ(alerts.run(Alert::fromError(QStringLiteral("a"))).button, 1);
    EXPECT_EQ(alerts.run(Alert::fromError(QStringLiteral("b"))).button, 0) << "then Return: the first button";
    EXPECT_EQ(alerts.shown.size(), 2);
    EXPECT_EQ(alerts.shown[1].messageText, QStringLiteral("b"));

    FakeFilePanels panels;
    // The fake panel answers save requests from its queue and returns nullopt once the queue is
    // empty; it records every request.
    panels.saveAnswers.push_back(QStringLiteral("/x/y.png"));
    EXPECT_EQ(panels.saveFile({ .proposedName = QStringLiteral("y.png") }), QStringLiteral("/x/y.png"));
    EXPECT_FALSE(panels.saveFile({}).has_value());
    EXPECT_EQ(panels.saveRequests.first().proposedName, QStringLiteral("y.png"));
}

} // namespace glimplet

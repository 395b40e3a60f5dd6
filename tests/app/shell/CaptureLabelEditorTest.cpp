/*
 * Tests CaptureLabelEditor, the sheet that adds and removes the labels of one capture and offers
 * suggested labels from recognized text. The fixture writes capture files, stores their labels,
 * suggestions and text, scripts the fake recognizer's lines, and then opens a sheet that waits for
 * its fresh analysis. buttonTexts and shows find visible child widgets by their text; the tests
 * read suggestion buttons by their "+ " prefix and label chips by their label text.
 */
#include "app/shell/CaptureLabelEditor.h"

#include "ShellFixture.h"
#include "support/QtPrinters.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace glimplet;

namespace {

class CaptureLabelEditorTest : public ShellFixture {
protected:
    // Opens the sheet for the capture and waits until its fresh analysis has been applied.
    std::unique_ptr<CaptureLabelEditor> open(const QString& name)
    {
        auto editor = std::make_unique<CaptureLabelEditor>(state(), item(name));
        editor->show();
        // ++m_analyses passes the running total of sheets opened by this fixture, so a test that
        // opens two sheets waits for 1 and then 2.
        waitForAnalyses(++m_analyses);
        return editor;
    }

    static QStringList buttonTexts(const QWidget* editor, const QString& prefix)
    {
        QStringList texts;
        for (const QPushButton* button : editor->findChildren<QPushButton*>()) {
            // Hidden children are skipped, so a button or label that the sheet has hidden counts
            // as gone.
            if (button->text().startsWith(prefix) && button->isVisible())
                texts.append(button->text());
        }
        return texts;
    }

    static bool shows(const QWidget* editor, const QString& text)
    {
        for (const QLabel* label : editor->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible())
                return true;
        }
        return false;
    }

private:
    int m_analyses = 0;
};

TEST_F(CaptureLabelEditorTest, blankAndAlreadyAppliedLabelsAddNothingButEmptyTheField)
{
    write("a.png");
    store("a.png", { "Work" });
    recognizer->setLines({});
    auto editor = open("a.png");
    auto* field = editor->findChild<QLineEdit*>();

    // Empty text, whitespace with a newline, and "  work ", which only differs in case from the
    // stored "Work" once trimmed: each one clears the field and leaves the labels as they were.
    for (const char* typed : { "", "   \n", "  work " }) {
        field->setText(QString::fromUtf8(typed));
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_TRUE(field->text().isEmpty()) << typed;
        EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "Work" })) << typed;
    }

    // Surrounding spaces are trimmed before storing, and the stored list then reads Design before
    // Work.
    QTest::keyClicks(field, "  Design ");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "Design", "Work" }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(editor.get(), "Design"); }, 2000));
}

TEST_F(CaptureLabelEditorTest, addIsEnabledOnlyForTextThatIsNotBlank)
{
    write("a.png");
    auto editor = open("a.png");
    QPushButton* add = nullptr;
    for (QPushButton* button : editor->findChildren<QPushButton*>()) {
        if (button->text() == "Add")
            add = button;
    }
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->isEnabled());
    // Whitespace alone keeps Add disabled; one visible character enables it, and the stored label
    // is trimmed to "x".
    editor->setNewLabel("  ");
    EXPECT_FALSE(add->isEnabled());
    editor->setNewLabel(" x");
    EXPECT_TRUE(add->isEnabled());
    add->click();
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "x" }));
    // Adding empties the field, so Add turns off again.
    EXPECT_FALSE(add->isEnabled());
}

TEST_F(CaptureLabelEditorTest, openingRefreshesTheSuggestionsAndARemovedLabelComesBackAsOne)
{
    write("a.png");
    // The stale suggestion and old text are stored only to show that opening the sheet replaces
    // them with a fresh analysis.
    store("a.png", { "Travel" }, { "Stale" }, "old text");
    recognizer->setLines({ "Your flight to Oslo", "Invoice total 42" });
    auto editor = open("a.png");
    // The two lines are joined with a newline into the stored text. Only Receipt is suggested, and
    // Travel, already a label, is not offered.
    EXPECT_EQ(state().getMetadata(item("a.png")).suggestedLabels, QStringList({ "Receipt" }));
    EXPECT_EQ(state().getMetadata(item("a.png")).recognizedText, QStringLiteral("Your flight to Oslo\nInvoice total 42"));
    EXPECT_EQ(buttonTexts(editor.get(), "+ "), QStringList({ "+ Receipt" }));

    QToolButton* remove = editor->findChild<QToolButton*>();
    ASSERT_NE(remove, nullptr);
    remove->click();
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList());
    // One event-loop turn lets the sheet rebuild before the empty-state text is looked for.
    QTest::qWait(1);
    EXPECT_TRUE(shows(editor.get(), "No labels yet"));
    editor.reset();

    editor = open("a.png");
    // Travel, removed as a label, comes back as a suggestion on the next analysis, listed after
    // Receipt.
    EXPECT_EQ(buttonTexts(editor.get(), "+ "), QStringList({ "+ Receipt", "+ Travel" }));
}

TEST_F(CaptureLabelEditorTest, typingASuggestionAppliesItAndTakesItOffTheSuggestedRow)
{
    write("a.png");
    recognizer->setLines({ "github pull request", "meeting notes" });
    auto editor = open("a.png");
    ASSERT_EQ(buttonTexts(editor.get(), "+ "), QStringList({ "+ Work", "+ Code" }));
    // Typed in lower case, "code" is stored as typed and still takes the "Code" suggestion off the
    // row.
    editor->setNewLabel("code");
    editor->addNewLabel();
    QTest::qWait(1);
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "code" }));
    EXPECT_EQ(buttonTexts(editor.get(), "+ "), QStringList({ "+ Work" }));
    // A suggestion button applies its label as it stands.
    for (QPushButton* button : editor->findChildren<QPushButton*>()) {
        if (button->text() == "+ Work" && button->isVisible())
            button->click();
    }
    QTest::qWait(1);
    EXPECT_EQ(state().getMetadata(item("a.png")).labels, QStringList({ "code", "Work" }));
    // With no suggestion left, the "Suggested" heading is hidden as well.
    EXPECT_FALSE(shows(editor.get(), "Suggested"));
}

TEST_F(CaptureLabelEditorTest, editsOnlyTheNewestPageOfAStack)
{
    write("old.png");
    write("new.png");
    stack({ "old.png", "new.png" });
    store("old.png", { "Old" });
    recognizer->setLines({});
    auto editor = open("new.png");
    // The sheet is opened on the newer page; the older page's label is neither shown nor changed.
    EXPECT_FALSE(shows(editor.get(), "Old"));
    editor->setNewLabel("Fresh");
    editor->addNewLabel();
    EXPECT_EQ(state().getMetadata(item("new.png")).labels, QStringList({ "Fresh" }));
    EXPECT_EQ(state().getMetadata(item("old.png")).labels, QStringList({ "Old" }));
}

TEST_F(CaptureLabelEditorTest, theAnalysisOutlivesTheSheetAndLandsWhileTheCaptureStaysInTheLibrary)
{
    write("a.png");
    recognizer->setLines({ "checkout basket" });
    // hold() keeps recognition pending, so the sheet can be dismissed and destroyed before any
    // result comes.
    recognizer->hold();
    {
        CaptureLabelEditor editor(state(), item("a.png"));
        editor.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recognizer->pendingCount() == 1; }, 5000));
        editor.dismiss();
    }
    // The analysis is released only after the sheet is gone, and its suggestion is still stored
    // for the capture.
    recognizer->release();
    waitForAnalyses(1);
    EXPECT_EQ(state().getMetadata(item("a.png")).suggestedLabels, QStringList({ "Shopping" }));
}

} // namespace

/*
 * Tests CaptureLibraryModel, which lists the library's cards from the shared state, filters them
 * by search text and label, and tracks hover, the open label sheet and deletion. SetUp writes five
 * files, a two-page stack and three single captures, with stored labels, suggestions and
 * recognized text. model() builds the model on first use with a delete callback that records each
 * item and deletes its stack from the state only when deleteForReal is set, so tests can reach
 * both a failed and a successful deletion. Cards are listed newest first, and a stack shows as one
 * card named after its newest page.
 */
#include "app/shell/CaptureLibraryModel.h"

#include "ShellFixture.h"
#include "support/QtPrinters.h"

#include <QSignalSpy>

using namespace glimplet;

namespace {

class CaptureLibraryModelTest : public ShellFixture {
protected:
    // Oldest first: a stack of two pages whose older page carries the travel data, then three single
    // captures, one with a decomposed accent in its text.
    void SetUp() override
    {
        ShellFixture::SetUp();
        write("boarding.png");
        write("later.gif");
        write("Screenshot A.png");
        write("b.png");
        write("c.png");
        // boarding.png and later.gif make one stack, so five files give four cards.
        stack({ "boarding.png", "later.gif" });
        store("boarding.png", { "Travel" }, {}, "BOARDING PASS gate 12");
        store("Screenshot A.png", { "Work" }, { "Code" }, "Invoice total 12.50");
        store("b.png", { "work" }, {}, "hello there");
        // "Cafe" followed by a combining acute accent; the search for a precomposed "CAFÉ" below
        // must still find it.
        store("c.png", {}, { "Chat" }, QStringLiteral("Cafe\u0301 menu"));
    }

    CaptureLibraryModel& model()
    {
        // Built lazily, so it reads the state only after SetUp has written and stored everything.
        if (!m_model)
            m_model = std::make_unique<CaptureLibraryModel>(state(), [this](const CaptureItem& item) {
                deleted.append(item);
                if (deleteForReal)
                    EXPECT_TRUE(state().deleteStack(item).has_value());
            });
        return *m_model;
    }

    QList<CaptureItem> deleted;
    bool deleteForReal = false;

private:
    std::unique_ptr<CaptureLibraryModel> m_model;
};

TEST_F(CaptureLibraryModelTest, summaryCountsEveryScreenshotAndEveryCardWhateverTheFilters)
{
    // Screenshots count files and items count cards, and neither count changes under the filters
    // set below.
    EXPECT_EQ(model().summaryText(), QStringLiteral("5 screenshots · 4 items"));
    model().setSearchText("nothing matches this");
    model().setSelectedLabel("Work");
    EXPECT_TRUE(model().filteredCaptures().isEmpty());
    EXPECT_EQ(model().summaryText(), QStringLiteral("5 screenshots · 4 items"));
}

TEST_F(CaptureLibraryModelTest, filtersBySearchAndLabelOverEveryPageOfAStack)
{
    struct Case {
        QString search;
        QString label;
        QStringList cards;
    };
    const QStringList all { "c.png", "b.png", "Screenshot A.png", "later.gif" };
    // Search ignores case and plain whitespace and covers file names and the recognized text of
    // every page of a stack, but not suggestions. The label filter matches labels and suggestions
    // with exact case, so "Work" and "work" pick different cards. A label filter that no card
    // carries gives an empty list.
    const QList<Case> cases {
        { "", "All", all },
        { " \n\t ", "All", all },
        { "png", "All", all }, // the extension is part of the name; the stack's older page is a PNG
        { "gif", "All", { "later.gif" } },
        { "screenshot a", "All", { "Screenshot A.png" } },
        { "  INVOICE  ", "All", { "Screenshot A.png" } },
        { "code", "All", {} }, // suggestions are not searched …
        { "", "Code", { "Screenshot A.png" } }, // … but the label filter takes them
        { "", "Work", { "Screenshot A.png" } },
        { "", "work", { "b.png" } },
        { "WORK", "All", { "b.png", "Screenshot A.png" } },
        { "boarding pass", "All", { "later.gif" } },
        { "", "Travel", { "later.gif" } },
        { "hello", "Work", {} },
        { QStringLiteral("CAF\u00c9"), "All", { "c.png" } },
        { "", "Nowhere", {} },
    };
    for (const Case& c : cases) {
        model().setSearchText(c.search);
        model().setSelectedLabel(c.label);
        EXPECT_EQ(namesOf(model().filteredCaptures()), c.cards)
            << "search " << c.search.toStdString() << ", label " << c.label.toStdString();
    }
}

TEST_F(CaptureLibraryModelTest, theLabelChoicesOfferEveryLabelOnceAfterAllLabels)
{
    // The first choice is titled "All labels" with the value "All"; after it comes each distinct
    // label or suggestion once, both case forms of work included, with title equal to value.
    const auto choices = model().labelChoices();
    ASSERT_FALSE(choices.isEmpty());
    EXPECT_EQ(choices.first(), std::make_pair(QStringLiteral("All labels"), QStringLiteral("All")));
    QStringList values;
    for (const auto& [title, value] : choices.mid(1)) {
        EXPECT_EQ(title, value);
        values.append(value);
    }
    EXPECT_EQ(values.size(), 5);
    for (const QString& label : { "Chat", "Code", "Travel", "Work", "work" })
        EXPECT_TRUE(values.contains(label)) << label.toStdString();
}

TEST_F(CaptureLibraryModelTest, aLateExitOfThePreviousCardLeavesTheNextOneHovered)
{
    const CaptureItem a = item("Screenshot A.png");
    const CaptureItem b = item("b.png");
    model().updateHover(a, true);
    model().updateHover(b, true);
    // A late exit from a card that is no longer hovered leaves the hover on b; only b's own exit
    // clears it.
    model().updateHover(a, false);
    EXPECT_EQ(model().hoveredCaptureID(), b.id);
    model().updateHover(b, false);
    EXPECT_EQ(model().hoveredCaptureID(), std::nullopt);
}

TEST_F(CaptureLibraryModelTest, movingToTrashForgetsHoverAndSheetAndDropsAVanishedLabelFilter)
{
    deleteForReal = true;
    const CaptureItem a = item("Screenshot A.png");
    model().updateHover(a, true);
    model().setEditingLabelsFor(a);
    model().setSelectedLabel("Code");
    QSignalSpy sheet(&model(), &CaptureLibraryModel::editingLabelsForChanged);

    // The deleted card was the hovered one and the one in the sheet, so both are cleared and the
    // sheet signal fires once. Code was carried only by that card, so the filter falls back to
    // allLabels.
    model().moveToTrash(a);
    EXPECT_EQ(deleted, QList<CaptureItem>({ a }));
    EXPECT_EQ(model().hoveredCaptureID(), std::nullopt);
    EXPECT_EQ(model().editingLabelsFor(), std::nullopt);
    EXPECT_EQ(sheet.size(), 1);
    EXPECT_EQ(model().selectedLabel(), CaptureLibraryModel::allLabels);
}

TEST_F(CaptureLibraryModelTest, movingToTrashKeepsStateThatBelongsToOtherCardsAndLabelsStillInUse)
{
    deleteForReal = true;
    const CaptureItem b = item("b.png");
    const CaptureItem c = item("c.png");
    // c is given "work" so the label is still in use on b after c goes.
    state().addLabel("work", c);
    model().updateHover(b, true);
    model().setEditingLabelsFor(b);
    model().setSelectedLabel("work");

    // Deleting c keeps b's hover and sheet, and the "work" filter stays because b still carries
    // it.
    model().moveToTrash(c);
    ASSERT_EQ(deleted, QList<CaptureItem>({ c }));
    EXPECT_EQ(model().hoveredCaptureID(), b.id);
    EXPECT_EQ(model().editingLabelsFor(), b);
    EXPECT_EQ(model().selectedLabel(), QStringLiteral("work"));
}

TEST_F(CaptureLibraryModelTest, aFailedDeletionKeepsTheLabelFilter)
{
    model().setSelectedLabel("Code");
    // deleteForReal is off, so the callback runs but nothing is deleted; Code stays in use and the
    // filter is kept.
    model().moveToTrash(item("Screenshot A.png"));
    EXPECT_EQ(deleted.size(), 1);
    EXPECT_EQ(model().selectedLabel(), QStringLiteral("Code"));
}

TEST(CaptureLibraryModel, countsAsAGIFByTheLowerCasedExtensionOnly)
{
    const auto at = [](const char* path) { return CaptureItem { QUuid(), QUrl::fromLocalFile(path), {} }; };
    EXPECT_TRUE(CaptureLibraryModel::isGIF(at("/c/a.GIF")));
    EXPECT_TRUE(CaptureLibraryModel::isGIF(at("/c/a.gif")));
    // Only the extension after the last dot is checked, in lower case: a "gif" elsewhere in the
    // name or a name with no dot does not count.
    EXPECT_FALSE(CaptureLibraryModel::isGIF(at("/c/gif.png")));
    EXPECT_FALSE(CaptureLibraryModel::isGIF(at("/c/agif")));
}

} // namespace

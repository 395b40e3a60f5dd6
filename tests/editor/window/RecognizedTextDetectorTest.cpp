/*
 * Checks which items the recognized-text detector finds in a string, what kind each one is, and in
 * what order they come back. detect builds a detector with a phone finder and a name tagger that
 * knows three first names, runs it, and keeps only kind and value. A table of cases runs in one
 * loop, and each case's name is printed when it fails.
 */
#include "editor/window/RecognizedTextDetector.h"

#include <gtest/gtest.h>

namespace glimplet {
namespace {

using Kind = RecognizedTextItem::Kind;

// Holds only kind and value, so the defaulted equality ignores item ids; PrintTo lets gtest print
// a mismatch as "Title: value".
struct Found {
    Kind kind;
    QString value;
    friend bool operator==(const Found&, const Found&) = default;
    friend void PrintTo(const Found& found, std::ostream* out)
    {
        *out << RecognizedTextItem::title(found.kind).toStdString() << ": " << found.value.toStdString();
    }
};

struct DetectionCase {
    const char* name;
    QString text;
    QList<Found> expected;
};

QList<Found> detect(const QString& text)
{
    // Numbers without a country code are not found with no home region, so the cases hold anywhere.
    const RecognizedTextDetector detector(PhoneNumberFinder(QStringLiteral("ZZ")),
        PersonNameTagger({ QStringLiteral("Anna"), QStringLiteral("Jo"), QStringLiteral("Grace") }));
    QList<Found> found;
    for (const RecognizedTextItem& item : detector.detect(text)) {
        // Every item must carry a non-null id, even though ids are left out of the comparison.
        EXPECT_FALSE(item.id.isNull());
        found.append({ item.kind, item.value });
    }
    return found;
}

TEST(RecognizedTextDetectorTest, FindsEachKindInTextOrderThenNames)
{
    // Rules the cases pin down: an e-mail repeated in another case is reported once in its first
    // spelling, a link drops a trailing full stop, a bare host counts only on a known ending,
    // digits inside a link are not a phone number, a known first name joins the capitalized word
    // after it, "Jo" is too short to count, and detector items keep text order with names placed
    // last.
    const DetectionCase cases[] = {
        { "e-mail once, whatever its case", QStringLiteral("Write Ada@Example.com or ada@example.com."),
            { { Kind::email, QStringLiteral("Ada@Example.com") } } },
        { "mailto keeps the address as written", QStringLiteral("mailto:bob@example.org"),
            { { Kind::email, QStringLiteral("mailto:bob@example.org") } } },
        { "link without the sentence's full stop",
            QStringLiteral("Docs at https://glimplet.example.com/docs?x=1. Or www.kde.org"),
            { { Kind::link, QStringLiteral("https://glimplet.example.com/docs?x=1") },
                { Kind::link, QStringLiteral("www.kde.org") } } },
        { "bare host on a known ending", QStringLiteral("see example.com/pricing, not notes.txt"),
            { { Kind::link, QStringLiteral("example.com/pricing") } } },
        { "international phone number", QStringLiteral("Call +44 20 7946 0958 now"),
            { { Kind::phoneNumber, QStringLiteral("+44 20 7946 0958") } } },
        { "digits inside a link are not a number", QStringLiteral("https://example.com/+442079460958"),
            { { Kind::link, QStringLiteral("https://example.com/+442079460958") } } },
        { "street address with town and ZIP",
            QStringLiteral("Visit 1 Infinite Loop, Cupertino, CA 95014 today"),
            { { Kind::address, QStringLiteral("1 Infinite Loop, Cupertino, CA 95014") } } },
        { "German street address", QStringLiteral("Büro: Hauptstraße 5, 10115 Berlin"),
            { { Kind::address, QStringLiteral("Hauptstraße 5, 10115 Berlin") } } },
        { "joined names, short names left out", QStringLiteral("From Anna Schmidt to Jo and Grace"),
            { { Kind::person, QStringLiteral("Anna Schmidt") }, { Kind::person, QStringLiteral("Grace") } } },
        { "detector items in text order, names last",
            QStringLiteral("Grace Hopper\n+44 20 7946 0958\nhttps://a.example.com\ngrace@example.com"),
            { { Kind::phoneNumber, QStringLiteral("+44 20 7946 0958") },
                { Kind::link, QStringLiteral("https://a.example.com") },
                { Kind::email, QStringLiteral("grace@example.com") },
                { Kind::person, QStringLiteral("Grace Hopper") } } },
        { "plain text finds nothing", QStringLiteral("Build 42 passed in 3.5 s"), {} },
    };
    for (const DetectionCase& c : cases)
        EXPECT_EQ(detect(c.text), c.expected) << c.name;
}

// Twelve addresses produce twelve items, so the result has no fixed limit.
TEST(RecognizedTextDetectorTest, ListIsNotCapped)
{
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("user%1@example.com\n").arg(i);
    EXPECT_EQ(detect(text).size(), 12);
}

} // namespace
} // namespace glimplet

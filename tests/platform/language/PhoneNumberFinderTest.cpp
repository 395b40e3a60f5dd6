#include "platform/language/PhoneNumberFinder.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

QStringList found(const PhoneNumberFinder& finder, const QString& text)
{
    QStringList numbers;
    for (const TextRange& range : finder.find(text))
        numbers.append(text.mid(range.start, range.length));
    return numbers;
}

} // namespace

TEST(PhoneNumberFinder, findsValidNumbersOfTheHomeRegionAndInternationalOnes)
{
    struct Case {
        const char* region;
        QString text;
        QStringList numbers;
    };
    const Case cases[] = {
        { "US", QStringLiteral("Tel: +1 (650) 253-0000 ext 12, or fax"), { "+1 (650) 253-0000 ext 12" } },
        { "US", QStringLiteral("Call 650–253–0000 today"), { "650–253–0000" } }, // en dashes
        { "US", QStringLiteral("London office +44 20 7946 0958."), { "+44 20 7946 0958" } },
        { "DE", QStringLiteral("Zentrale 030 901820, Fax 030 9018211"), { "030 901820", "030 9018211" } },
        // A German national number means nothing in the United States, an international one does.
        { "US", QStringLiteral("Zentrale 030 901820"), {} },
        { "ZZ", QStringLiteral("Zentrale 030 901820 oder +49 30 901820"), { "+49 30 901820" } },
        // Order numbers, dates and times are not phone numbers.
        { "US", QStringLiteral("Order 12345 of 2024-01-15 at 10:30"), {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(found(PhoneNumberFinder(QString::fromLatin1(c.region)), c.text), c.numbers);
    }
}

TEST(PhoneNumberFinder, rangesCountUtf16CodeUnitsAfterCharactersOutsideAscii)
{
    // "Ünïcode 😀 " is seven letters, a space, two code units for the emoji and a space: the number starts
    // at 11, though it starts at byte 15 of the UTF-8 text.
    const QString text = QStringLiteral("Ünïcode 😀 +44 20 7946 0958 end");
    const QList<TextRange> ranges = PhoneNumberFinder(QStringLiteral("US")).find(text);
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.front(), (TextRange { 11, 16 }));
}

TEST(PhoneNumberFinder, theSystemRegionIsATwoLetterCode)
{
    EXPECT_EQ(PhoneNumberFinder::systemRegionCode().size(), 2);
}

#include "editor/window/RecognizedTextDetector.h"

#include <QRegularExpression>
#include <algorithm>

namespace glimplet {

namespace {

struct Match {
    TextRange range;
    RecognizedTextItem::Kind kind;
};

// An e-mail address, with or without its "mailto:".
const QRegularExpression& emailPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:mailto:)?[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,})"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A web address: with a scheme, starting "www.", or a bare host on a common top-level domain, with an
// optional path. Bare names on other endings ("notes.txt") are not links.
const QRegularExpression& linkPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"((?<![@\w.\-])(?:(?:https?|ftp)://[^\s<>"]+)"
            R"(|www\.[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)+(?:[/?#][^\s<>"]*)?)"
            R"(|[A-Za-z0-9\-]+(?:\.[A-Za-z0-9\-]+)*\.(?:com|org|net|io|dev|app|edu|gov|co|info|biz|me|ai|de|uk|fr|nl|eu|ch|at|us|ca)\b(?:[/?#][^\s<>"]*)?))"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// A street address: a house number, one to four words of street name and a street type, optionally
// followed on the same or the next line by a town with its postal code. Written the English way
// ("1 Infinite Loop, Cupertino, CA 95014") or the German way ("Hauptstraße 5, 10115 Berlin").
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            R"(\b\d{1,5}[A-Za-z]?\s+(?:[A-Z][\w'.\-]*\s+){1,4})"
            R"((?:Street|St\.?|Avenue|Ave\.?|Road|Rd\.?|Boulevard|Blvd\.?|Lane|Ln\.?|Drive|Dr\.?|Way|Court|Ct\.?|Place|Pl\.?|Square|Sq\.?|Parkway|Pkwy\.?|Loop|Terrace|Highway|Hwy\.?)\b)"
            R"((?:,?[ \t]*\n?[ \t]*(?:[A-Z][\w'\-]*[ \t]*){1,3},[ \t]*[A-Z]{2}[ \t]+\d{5}(?:-\d{4})?)?)"
            R"(|\b[A-ZÄÖÜ][\wäöüß\-]*(?:straße|strasse|str\.|weg|gasse|platz|allee|ring|damm)\s+\d{1,4}[a-z]?)"
            R"((?:,?\s*\d{5}\s+[A-ZÄÖÜ][\wäöüß\-]*)?)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

void collect(const QRegularExpression& pattern, const QString& text, RecognizedTextItem::Kind kind,
    QList<Match>& matches)
{
    QRegularExpressionMatchIterator it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        matches.append({ { match.capturedStart(), match.capturedLength() }, kind });
    }
}

// Sentence punctuation that ends a link is not part of it.
QString trimLinkEnd(QString value)
{
    while (!value.isEmpty() && QStringLiteral(".,;:!?)]}'\"").contains(value.back()))
        value.chop(1);
    return value;
}

bool contains(const QList<RecognizedTextItem>& items, RecognizedTextItem::Kind kind, const QString& value)
{
    return std::any_of(items.begin(), items.end(), [&](const RecognizedTextItem& item) {
        return item.kind == kind && item.value.compare(value, Qt::CaseInsensitive) == 0;
    });
}

void append(QList<RecognizedTextItem>& items, RecognizedTextItem::Kind kind, const QString& value)
{
    if (value.isEmpty() || contains(items, kind, value))
        return;
    items.append({ QUuid::createUuid(), kind, value });
}

} // namespace

RecognizedTextDetector::RecognizedTextDetector(PhoneNumberFinder phones, PersonNameTagger names)
    : m_phones(std::move(phones))
    , m_names(std::move(names))
{ }

QList<RecognizedTextItem> RecognizedTextDetector::detect(const QString& text) const
{
    using Kind = RecognizedTextItem::Kind;
    QList<Match> matches;
    // E-mail addresses before links, so that the host of an address is not also taken for a link.
    collect(emailPattern(), text, Kind::email, matches);
    collect(linkPattern(), text, Kind::link, matches);
    collect(addressPattern(), text, Kind::address, matches);
    for (const TextRange& range : m_phones.find(text))
        matches.append({ range, Kind::phoneNumber });

    // One detector pass reports no overlapping matches: the earliest wins, and of two starting together
    // the one collected first (an e-mail address over a link, a link over a number in its path).
    std::stable_sort(matches.begin(), matches.end(),
        [](const Match& a, const Match& b) { return a.range.start < b.range.start; });
    QList<RecognizedTextItem> items;
    qsizetype taken = 0;
    for (const Match& match : matches) {
        if (match.range.start < taken)
            continue;
        taken = match.range.start + match.range.length;
        QString value = text.mid(match.range.start, match.range.length).trimmed();
        if (match.kind == Kind::link)
            value = trimLinkEnd(value);
        append(items, match.kind, value);
    }

    for (const NameToken& token : m_names.tagWords(text)) {
        if (!token.personalName)
            continue;
        const QString value = text.mid(token.range.start, token.range.length).trimmed();
        if (value.size() >= 3)
            append(items, Kind::person, value);
    }
    return items;
}

} // namespace glimplet

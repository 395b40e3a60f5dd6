/*
 * Checks that PersonNameTagger splits text into word tokens and marks runs starting with a known
 * given name as personal names. The two helpers slice the text by each token's start and length:
 * names keeps only marked tokens, words keeps all of them.
 */
#include "platform/language/PersonNameTagger.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace glimplet;

namespace {

QStringList names(const PersonNameTagger& tagger, const QString& text)
{
    QStringList found;
    for (const NameToken& token : tagger.tagWords(text)) {
        if (token.personalName)
            found.append(text.mid(token.range.start, token.range.length));
    }
    return found;
}

QStringList words(const PersonNameTagger& tagger, const QString& text)
{
    QStringList found;
    for (const NameToken& token : tagger.tagWords(text))
        found.append(text.mid(token.range.start, token.range.length));
    return found;
}

} // namespace

// The default tagger brings its own given names. A run starts only at one of them, so "Mr Smith"
// yields none, and it takes at most three following capitalised words, as the five-word case
// shows.
TEST(PersonNameTagger, joinsAGivenNameWithTheCapitalisedWordsThatFollowIt)
{
    const PersonNameTagger tagger;
    struct Case {
        QString text;
        QStringList names;
    };
    const Case cases[] = {
        { QStringLiteral("Meeting with Anna Schmidt at noon"), { "Anna Schmidt" } },
        { QStringLiteral("From: John F. Kennedy"), { "John F. Kennedy" } },
        { QStringLiteral("Reviewed by Jean-Luc Picard and Maria"), { "Jean-Luc Picard", "Maria" } },
        { QStringLiteral("Hi Sarah, thanks"), { "Sarah" } },
        { QStringLiteral("Emma O'Neil replied"), { "Emma O'Neil" } },
        // Up to three words after the given name.
        { QStringLiteral("Ana Maria Garcia Lopez Sanchez"), { "Ana Maria Garcia Lopez" } },
        // Only a single space or hyphen joins: a comma or two spaces end the name.
        { QStringLiteral("Peter, Paul"), { "Peter", "Paul" } },
        { QStringLiteral("Peter  Smith"), { "Peter" } },
        // Not names: lower case, shouting, ordinary words, an unknown first word.
        { QStringLiteral("anna smith"), {} },
        { QStringLiteral("ANNA SMITH"), {} },
        { QStringLiteral("Open the Settings and Save Changes"), {} },
        { QStringLiteral("Mr Smith called"), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(tagger, c.text), c.names) << c.text.toStdString();
}

// A joined name is a single token: "Olga Petrova" spans 4 + 1 + 7 = 12 code units from 0. The
// colon, the spaces and "!" belong to no token.
TEST(PersonNameTagger, tagsEveryWordOnceAndLeavesSpacesAndPunctuationOut)
{
    const PersonNameTagger tagger(QStringList { QStringLiteral("Olga") });
    const QString text = QStringLiteral("Olga Petrova: 3 new messages!");
    EXPECT_EQ(words(tagger, text), QStringList({ "Olga Petrova", "3", "new", "messages" }));
    const QList<NameToken> tokens = tagger.tagWords(text);
    ASSERT_EQ(tokens.size(), 4);
    EXPECT_EQ(tokens[0], (NameToken { { 0, 12 }, true }));
    EXPECT_FALSE(tokens[1].personalName);
    // A tagger that knows other given names does not take Olga for one.
    EXPECT_TRUE(names(PersonNameTagger(QStringList { QStringLiteral("Anna") }), text).isEmpty());
}

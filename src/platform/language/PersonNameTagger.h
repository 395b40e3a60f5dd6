#pragma once

#include "platform/language/TextRange.h"

#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace glimplet {

// One word of a text, or the words of one person's name joined, with whether it names a person.
struct NameToken {
    TextRange range;
    bool personalName = false;
    friend bool operator==(const NameToken&, const NameToken&) = default;
};

// Tells person names apart from other words by a rule of thumb, since no name tagger ships with the
// system: a capitalised word that is a known given name starts a name, and up to three capitalised words
// (or initials with a dot) that follow it with only a space or a hyphen between belong to it. It knows
// given names from a bundled list only, so names that begin with an unlisted given name, and surnames
// written alone, are not found; ordinary words that are also given names are left out of the list.
class PersonNameTagger final {
public:
    // Knows the bundled list of given names.
    PersonNameTagger();
    // Knows only these given names (compared without regard to case).
    explicit PersonNameTagger(const QStringList& givenNames);

    // Every word of the text in order, the words of each name joined into one token. Spaces and
    // punctuation between words belong to no token.
    QList<NameToken> tagWords(const QString& text) const;

private:
    std::shared_ptr<const QSet<QString>> m_givenNames; // lower case
};

} // namespace glimplet

/*
 * Splits text into words and marks the ones that begin a person's name. words() finds word spans
 * with Qt's Unicode word boundaries. tagWords looks each span up in a shared lower-case set of
 * given names, then stretches a hit over the capitalised words or initials that follow. The
 * bundled set is read once per process and shared by every tagger built with the default
 * constructor; a tagger given its own names builds a separate set.
 */
#include "platform/language/PersonNameTagger.h"

#include "platform/log/Log.h"

#include <QFile>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace glimplet {

namespace {

// Caps the words joined after the given name, so a name token spans at most four words.
constexpr int kMostWordsAfterGivenName = 3;

std::shared_ptr<const QSet<QString>> lowerCaseSet(const QStringList& names)
{
    auto set = std::make_shared<QSet<QString>>();
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        // Trimming drops carriage returns and stray spaces from each line; blank lines add
        // nothing.
        if (!trimmed.isEmpty())
            set->insert(trimmed.toLower());
    }
    return set;
}

std::shared_ptr<const QSet<QString>> bundledGivenNames()
{
    // Loaded on first use and kept for the life of the process. A missing resource gives an empty
    // set, and then no word is tagged as a name.
    static const std::shared_ptr<const QSet<QString>> names = [] {
        QFile file(QStringLiteral(":/glimplet/language/given-names.txt"));
        if (!file.open(QIODevice::ReadOnly)) {
            qCWarning(logPlatform) << "The bundled list of given names is missing";
            return lowerCaseSet({});
        }
        return lowerCaseSet(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
    }();
    return names;
}

bool hasLetterOrNumber(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// "Anna", "McKay", "O'Neil"; not "anna", "USA" or "A".
bool isCapitalised(QStringView word)
{
    return word.size() >= 2 && word.front().isUpper()
        && std::any_of(word.begin() + 1, word.end(), [](QChar c) { return c.isLower(); });
}

// "J" of "J. Smith": a single capital letter followed by a dot.
bool isInitial(const QString& text, const TextRange& word)
{
    const qsizetype end = word.start + word.length;
    return word.length == 1 && text.at(word.start).isUpper() && end < text.size()
        && text.at(end) == QLatin1Char('.');
}

// Only a single space or hyphen joins the parts of a name; an initial's dot may come before the space.
bool joinsNameParts(QStringView gap)
{
    return gap == u" " || gap == u"-" || gap == u". ";
}

QList<TextRange> words(const QString& text)
{
    QList<TextRange> found;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Word, text);
    qsizetype start = 0;
    // toNextBoundary gives -1 after the last boundary. A span between two boundaries counts as a
    // word only if it holds a letter or digit, so spaces and punctuation are dropped.
    for (qsizetype end = boundaries.toNextBoundary(); end >= 0; end = boundaries.toNextBoundary()) {
        if (end > start && hasLetterOrNumber(QStringView(text).mid(start, end - start)))
            found.append({ start, end - start });
        start = end;
    }
    return found;
}

} // namespace

PersonNameTagger::PersonNameTagger()
    : m_givenNames(bundledGivenNames())
{ }

PersonNameTagger::PersonNameTagger(const QStringList& givenNames)
    : m_givenNames(lowerCaseSet(givenNames))
{ }

QList<NameToken> PersonNameTagger::tagWords(const QString& text) const
{
    const QList<TextRange> all = words(text);
    auto wordText = [&](const TextRange& range) { return QStringView(text).mid(range.start, range.length); };
    QList<NameToken> tokens;
    for (qsizetype i = 0; i < all.size();) {
        const QStringView first = wordText(all[i]);
        // The capital check comes first, so a lower-case "anna" is never looked up.
        if (!isCapitalised(first) || !m_givenNames->contains(first.toString().toLower())) {
            tokens.append({ all[i], false });
            ++i;
            continue;
        }
        qsizetype last = i;
        while (last + 1 < all.size() && last - i < kMostWordsAfterGivenName) {
            const TextRange& next = all[last + 1];
            const qsizetype gapStart = all[last].start + all[last].length;
            const QStringView gap = QStringView(text).mid(gapStart, next.start - gapStart);
            // ". " is allowed only right after an initial, so "Anna. Smith" gives two tokens while
            // "Anna J. Smith" gives one.
            if (!joinsNameParts(gap) || (gap == u". " && !isInitial(text, all[last])))
                break;
            if (!isCapitalised(wordText(next)) && !isInitial(text, next))
                break;
            ++last;
        }
        // "Anna J. Smith-Jones" joins four words into one token; the dot after a final initial
        // lies outside the token.
        const qsizetype end = all[last].start + all[last].length;
        tokens.append({ { all[i].start, end - all[i].start }, true });
        i = last + 1;
    }
    return tokens;
}

} // namespace glimplet

#include "editor/model/redaction/RedactionTextRules.h"

#include <QRegularExpression>
#include <algorithm>

namespace glimplet {

const QString& RedactionTextRules::pattern()
{
    static const QString text = QStringLiteral(
        R"((?i)\b[\w.+%-]+@[\w.-]+\.[a-z]{2,}\b|\b(?:https?://|www\.)\S+|\b(?:\+?\d[\d\s().-]{5,}\d)\b|\b\d+(?:[.,:/-]\d+)*\b)");
    return text;
}

RedactionCategory RedactionTextRules::classifyMatch(const QString& matched)
{
    if (matched.contains(QLatin1Char('@')))
        return RedactionCategory::personal;
    const QString lower = matched.toLower();
    if (lower.contains(QLatin1String("www.")) || lower.contains(QLatin1String("http")))
        return RedactionCategory::personal;
    // Numeric characters of any script count, Arabic-Indic digits and fractions alike; a character outside
    // the basic plane is one character, not two halves.
    qsizetype numeric = 0;
    for (char32_t c : matched.toUcs4())
        numeric += QChar::isNumber(c) ? 1 : 0;
    return numeric >= 6 ? RedactionCategory::personalNumber : RedactionCategory::number;
}

QList<RedactionTextRules::Match> RedactionTextRules::matches(const QString& text)
{
    // \w, \d, \s and \b follow Unicode, so letters and digits of every script take part. Made for every
    // call: the scan runs on several threads at once, and compiling costs nothing beside recognition.
    const QRegularExpression expression(pattern(), QRegularExpression::UseUnicodePropertiesOption);
    QList<Match> found;
    if (!expression.isValid())
        return found;
    for (auto it = expression.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedLength() > 0)
            found.append({ match.capturedStart(), match.capturedLength(), classifyMatch(match.captured()) });
    }
    return found;
}

} // namespace glimplet

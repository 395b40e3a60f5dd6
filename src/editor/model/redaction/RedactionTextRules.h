#pragma once

#include "editor/model/RedactionCategory.h"

#include <QList>
#include <QString>

namespace glimplet {

// What in a line of recognised text is worth covering besides the whole line, and which kind of cover.
struct RedactionTextRules {
    // Four alternatives, tried in this order at each position: an e-mail address; a web address (a run
    // without white space starting with "http://", "https://" or "www."); a phone-like run (an optional
    // plus, a digit, five or more digits, spaces, parentheses, dots or hyphens, and a final digit); and a
    // number of digit groups joined by ".", ",", ":", "/" or "-". Case is ignored throughout.
    static const QString& pattern();

    // E-mail and web addresses are personal; a number is a personal number (a phone number, an account or
    // a date) from six numeric characters on, and a plain number below that.
    static RedactionCategory classifyMatch(const QString& matched);

    struct Match {
        qsizetype start = 0;
        qsizetype length = 0;
        RedactionCategory category = RedactionCategory::number;
        friend bool operator==(const Match&, const Match&) = default;
    };

    // Every match of the pattern in the text, in order, with its kind.
    static QList<Match> matches(const QString& text);
};

} // namespace glimplet

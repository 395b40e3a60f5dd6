#pragma once

#include "editor/window/RecognizedTextItem.h"
#include "platform/language/PersonNameTagger.h"
#include "platform/language/PhoneNumberFinder.h"

#include <QList>
#include <QString>

namespace glimplet {

// Finds the details worth a row of the recognised-text popover in a screenshot's text: links, e-mail
// addresses, phone numbers and street addresses first, in text order, then person names in text order.
// Each value is the matched text trimmed; a value already found for the same kind (ignoring case) is not
// repeated. The list is not capped. Recognised text is short, so every call works on the whole text.
class RecognizedTextDetector final {
public:
    // `phones` knows the home region for numbers written without a country code.
    explicit RecognizedTextDetector(
        PhoneNumberFinder phones = PhoneNumberFinder(), PersonNameTagger names = PersonNameTagger());

    QList<RecognizedTextItem> detect(const QString& text) const;

private:
    PhoneNumberFinder m_phones;
    PersonNameTagger m_names;
};

} // namespace glimplet

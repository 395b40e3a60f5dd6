#pragma once

#include "platform/language/TextRange.h"

#include <QList>
#include <QString>

namespace glimplet {

// Finds telephone numbers in running text with libphonenumber. A number counts when it is a valid number
// of its country: written in international form (with "+" and a country code), or in the national form
// of the home region.
class PhoneNumberFinder final {
public:
    // `regionCode` is the two-letter ISO 3166 code of the home region; "ZZ" (unknown) finds only numbers
    // written in international form.
    explicit PhoneNumberFinder(QString regionCode = systemRegionCode());

    QList<TextRange> find(const QString& text) const;

    const QString& regionCode() const { return m_regionCode; }

    // The region of the system's locale, or "ZZ" when the locale names none.
    static QString systemRegionCode();

private:
    QString m_regionCode;
};

} // namespace glimplet

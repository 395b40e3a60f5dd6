/*
 * Finds phone numbers by handing the text as UTF-8 to libphonenumber's matcher for the home
 * region, then mapping each match's byte offsets back to UTF-16 positions.
 */
#include "platform/language/PhoneNumberFinder.h"

#include <QLocale>
#include <algorithm>
#include <climits>
#include <phonenumbers/phonenumbermatch.h>
#include <phonenumbers/phonenumbermatcher.h>
#include <phonenumbers/phonenumberutil.h>

namespace glimplet {

namespace {

// The matcher reports byte offsets into the UTF-8 text; the callers count UTF-16 code units.
qsizetype utf16Offset(const QByteArray& utf8, int byteOffset)
{
    // In "é 555…", byte offset 3 covers "é " and gives 2; the clamp keeps an out-of-range offset
    // inside the buffer.
    return QString::fromUtf8(utf8.constData(), std::clamp<qsizetype>(byteOffset, 0, utf8.size())).size();
}

} // namespace

PhoneNumberFinder::PhoneNumberFinder(QString regionCode)
    : m_regionCode(std::move(regionCode))
{ }

QString PhoneNumberFinder::systemRegionCode()
{
    const QString code = QLocale::territoryToCode(QLocale::system().territory());
    // A territory with no two-letter code falls back to the unknown region.
    return code.size() == 2 ? code : QStringLiteral("ZZ");
}

QList<TextRange> PhoneNumberFinder::find(const QString& text) const
{
    using i18n::phonenumbers::PhoneNumberMatch;
    using i18n::phonenumbers::PhoneNumberMatcher;
    using i18n::phonenumbers::PhoneNumberUtil;

    const QByteArray utf8 = text.toUtf8();
    // VALID keeps only numbers that are valid for their region; INT_MAX lifts the matcher's cap on
    // candidates tried, so long texts are scanned to the end.
    PhoneNumberMatcher matcher(*PhoneNumberUtil::GetInstance(), utf8.toStdString(),
        m_regionCode.toStdString(), PhoneNumberMatcher::VALID, INT_MAX);
    QList<TextRange> found;
    PhoneNumberMatch match;
    while (matcher.HasNext() && matcher.Next(&match)) {
        const qsizetype start = utf16Offset(utf8, match.start());
        const qsizetype end = utf16Offset(utf8, match.end());
        if (end > start)
            found.append({ start, end - start });
    }
    return found;
}

} // namespace glimplet

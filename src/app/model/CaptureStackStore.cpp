/*
 * Holds the capture-to-stack membership map in memory and mirrors it into the user defaults as a
 * dictionary. The constructor reads the stored dictionary once. stackID, assign and remove key
 * files by captureKey, so different URLs for the same path share one entry. assign and remove each
 * call write, which replaces the whole stored dictionary.
 */
#include "app/model/CaptureStackStore.h"

#include "app/model/CaptureKey.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"

namespace glimplet {

CaptureStackStore::CaptureStackStore(UserDefaults& defaults)
    : m_defaults(defaults)
{
    const std::optional<QVariantMap> stored = m_defaults.dictionary(key);
    if (!stored) {
        // An absent key just means empty membership; a value of another type is flagged so that
        // the first write keeps it aside before replacing it.
        if (m_defaults.contains(key)) {
            qCWarning(logApp).noquote() << "The stored capture stacks are no dictionary and cannot be read";
            m_keepAside = true;
        }
        return;
    }
    for (auto it = stored->begin(); it != stored->end(); ++it) {
        // Only values that are exactly strings are kept; a value of any other type is not
        // converted to text.
        if (it->typeId() != QMetaType::QString) {
            qCWarning(logApp).noquote() << "Skipping the stack entry of" << it.key() << "that holds no text";
            continue;
        }
        m_membership.insert(it.key(), it->toString());
    }
}

std::optional<QUuid> CaptureStackStore::stackID(const QUrl& url) const
{
    const auto found = m_membership.constFind(captureKey(url));
    if (found == m_membership.cend())
        return std::nullopt;
    // The text is parsed on every lookup, so an entry that is not a UUID stays in the map but
    // reads as no stack.
    return Json::parseUuid(*found);
}

void CaptureStackStore::assign(const QUrl& url, const QUuid& stackID)
{
    // insert replaces any earlier id under the same key, which is how the file leaves its previous
    // stack.
    m_membership.insert(captureKey(url), Json::uuidText(stackID));
    write();
}

void CaptureStackStore::remove(const QUrl& url)
{
    m_membership.remove(captureKey(url));
    write();
}

void CaptureStackStore::write()
{
    if (m_keepAside) {
        m_defaults.keepAside(key);
        m_keepAside = false;
    }
    QVariantMap stored;
    for (auto it = m_membership.begin(); it != m_membership.end(); ++it)
        stored.insert(it.key(), it.value());
    m_defaults.setDictionary(key, stored);
}

} // namespace glimplet

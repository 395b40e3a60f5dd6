#pragma once

#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace glimplet {

class UserDefaults;

// Which stack each capture belongs to: capture key → stack id text, kept in the user defaults as one
// dictionary and written through on every change. A stack has no record of its own; it is the captures
// that carry its id. Lives on the main thread.
class CaptureStackStore {
public:
    static inline const QString key = QStringLiteral("Glimplet.captureStacks.v1");
    // Where a stored value that is no dictionary is kept before it is first overwritten.
    static inline const QString damagedKey = QStringLiteral("Glimplet.captureStacks.v1.damaged");

    // Reads the stored membership. Entries whose value is not text are skipped; the others are kept. A stored
    // value that is no dictionary gives no membership and is kept aside at the first write.
    explicit CaptureStackStore(UserDefaults& defaults);

    const QMap<QString, QString>& membership() const { return m_membership; }

    // The file's stack, or nothing when it has none or its entry does not read as a UUID.
    std::optional<QUuid> stackID(const QUrl& url) const;
    // Puts the file into the stack (out of any earlier one) and writes the map.
    void assign(const QUrl& url, const QUuid& stackID);
    // Forgets the file's stack and writes the map, also when the file had none.
    void remove(const QUrl& url);

private:
    void write();

    UserDefaults& m_defaults;
    QMap<QString, QString> m_membership;
    bool m_keepAside = false;
};

} // namespace glimplet

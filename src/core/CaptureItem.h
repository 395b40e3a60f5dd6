#pragma once

#include <QDateTime>
#include <QHashFunctions>
#include <QUrl>
#include <QUuid>

namespace glimplet {

// One capture in the library. Two entries for the same file made at different times are different items;
// code that must treat them as one file compares `url` or `id` itself.
struct CaptureItem {
    QUuid id;
    QUrl url; // the PNG, GIF or imported image file
    QDateTime createdAt;

    // The date of a file whose creation date cannot be read: before every real date.
    static QDateTime distantPast() { return QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC); }

    friend bool operator==(const CaptureItem&, const CaptureItem&) = default;
};

inline size_t qHash(const CaptureItem& item, size_t seed = 0)
{
    return qHashMulti(seed, item.id, item.url, item.createdAt);
}

} // namespace glimplet

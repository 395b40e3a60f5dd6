#pragma once

#include <QString>
#include <QUuid>

namespace glimplet {

// One detail found in a screenshot's recognised text, as the recognised-text popover lists it.
struct RecognizedTextItem {
    enum class Kind { phoneNumber, email, address, link, person };

    QUuid id;
    Kind kind = Kind::phoneNumber;
    QString value;

    // "Phone number", "Email", "Address", "Link", "Person".
    static QString title(Kind kind)
    {
        switch (kind) {
        case Kind::phoneNumber:
            return QStringLiteral("Phone number");
        case Kind::email:
            return QStringLiteral("Email");
        case Kind::address:
            return QStringLiteral("Address");
        case Kind::link:
            return QStringLiteral("Link");
        case Kind::person:
            return QStringLiteral("Person");
        }
        return {};
    }

    // The row's title: "Email: ada@example.com".
    QString rowTitle() const { return title(kind) + QStringLiteral(": ") + value; }

    friend bool operator==(const RecognizedTextItem&, const RecognizedTextItem&) = default;
};

} // namespace glimplet

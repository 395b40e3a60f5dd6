#pragma once

#include "platform/json/RawEnum.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1Char>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace glimplet {

// A fixed, valid version-4 identifier whose last digits show `n`, so expected values stay readable.
inline QUuid numberedUuid(int n)
{
    return QUuid(QStringLiteral("00000000-0000-4000-a000-%1").arg(n, 12, 16, QLatin1Char('0')));
}

// The object that `json` spells; a test's own JSON text.
inline QJsonObject jsonObject(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// The raw value of every case of `E`, in the order of its cases.
template <typename E> QStringList rawValues()
{
    QStringList raws;
    for (E value : allCases<E>())
        raws.append(toRaw(value));
    return raws;
}

} // namespace glimplet

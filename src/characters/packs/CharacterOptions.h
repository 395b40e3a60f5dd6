#pragma once

#include "characters/service/CharacterPackState.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace glimplet {

// One group of the look options the attribute editor shows, and its fields. A field's key is the key of
// option maps; its values are the choices, in the order shown.
struct CharacterOptionGroup {
    struct Field {
        QString key;
        QString title;
        QStringList values;
    };
    QString title;
    QList<Field> fields;
};

// The one table of options: five groups, eleven fields.
const QList<CharacterOptionGroup>& characterOptionGroups();

// The name of the symbol drawn beside `value` of the field `key`.
QString characterOptionSymbol(const QString& key, const QString& value);

// The value an option shows: the user's change, else the setting the selected character was made with,
// else "Match photo".
QString characterOptionValueText(const QString& key, const CharacterOptionMap& changes,
    const std::optional<CharacterPackVersion>& selected);

// The changes after the user picks `value` for `key`: picking the value already chosen takes the change
// back.
CharacterOptionMap chooseCharacterOptionValue(
    CharacterOptionMap changes, const QString& key, const QString& value);

} // namespace glimplet

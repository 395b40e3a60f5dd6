/*
 * Holds the single table of look options for the attribute editor, maps each option value to a
 * symbol name, and resolves and toggles the user's pending changes. The table is built on first
 * use and then returned by reference for the rest of the program. The symbol and value functions
 * work on plain strings, so keys missing from the table still get defaults.
 */
#include "characters/packs/CharacterOptions.h"

namespace glimplet {

namespace {

// Converts UTF-8 literals into a QStringList in the order given, which is the order the editor
// shows its choices in.
QStringList values(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

QList<CharacterOptionGroup> buildGroups()
{
    // Keys are read as Latin-1, while titles and choices are read as UTF-8.
    const auto field = [](const char* key, const char* title, std::initializer_list<const char*> choices) {
        return CharacterOptionGroup::Field { QString::fromLatin1(key), QString::fromUtf8(title),
            values(choices) };
    };
    return {
        { QStringLiteral("Skin tone"),
            { field("skinTone", "Skin tone",
                { "Match photo", "Very light", "Light", "Medium", "Tan", "Deep", "Very deep" }) } },
        { QStringLiteral("Hair"),
            { field("hairStyle", "Style",
                  { "Keep current", "Bald", "Short", "Curly", "Wavy", "Long", "Braids", "Locs" }),
                field("hairColour", "Colour",
                    { "Keep current", "Black", "Brown", "Blonde", "Red", "Grey", "White", "Pink", "Blue" }),
                field("facialHair", "Facial hair",
                    { "Keep current", "None", "Stubble", "Beard", "Moustache", "Goatee" }) } },
        { QStringLiteral("Face"),
            { field("likeness", "Likeness", { "Keep current", "Closer to my photo", "More cartoon" }),
                field(
                    "eyeColour", "Eye colour", { "Keep current", "Brown", "Blue", "Green", "Hazel", "Grey" }),
                field("glasses", "Glasses",
                    { "Keep current", "None", "Clear frames", "Round frames", "Dark frames" }) } },
        { QStringLiteral("Body build and proportions"),
            { field("build", "Build", { "Match photo", "Slim", "Average", "Fuller", "Broad", "Muscular" }),
                field("proportions", "Proportions",
                    { "Keep current", "Narrower shoulders", "Broader shoulders", "Fuller chest",
                        "Smaller chest" }) } },
        { QStringLiteral("Clothing"),
            { field("outfit", "Outfit",
                  { "Match photo", "T-shirt", "Hoodie", "Overshirt", "Blazer", "Dress", "Sweater" }),
                field("outfitColour", "Colours",
                    { "Keep current", "Black", "White", "Blue", "Green", "Pink", "Red", "Purple",
                        "Yellow" }) } },
    };
}

} // namespace

const QList<CharacterOptionGroup>& characterOptionGroups()
{
    // A function-local static, so it is initialized exactly once, even when first calls run at the
    // same time, and the same object is returned afterwards.
    static const QList<CharacterOptionGroup> groups = buildGroups();
    return groups;
}

// Value checks come before key checks, so "Keep current", "Match photo", "Closer to my photo" and
// "None" get the same symbol in every field. For example, glasses "None" gives circle.slash, not
// eyeglasses.
QString characterOptionSymbol(const QString& key, const QString& value)
{
    if (value == QLatin1String("Keep current"))
        return QStringLiteral("arrow.triangle.2.circlepath");
    if (value == QLatin1String("Match photo") || value == QLatin1String("Closer to my photo"))
        return QStringLiteral("camera");
    if (value == QLatin1String("None"))
        return QStringLiteral("circle.slash");
    if (key == QLatin1String("skinTone"))
        return QStringLiteral("circle.fill");
    if (key == QLatin1String("hairStyle")) {
        if (value == QLatin1String("Bald"))
            return QStringLiteral("person.crop.circle.badge.minus");
        if (value == QLatin1String("Short"))
            return QStringLiteral("scissors");
        if (value == QLatin1String("Curly") || value == QLatin1String("Wavy"))
            return QStringLiteral("water.waves");
        if (value == QLatin1String("Long"))
            return QStringLiteral("arrow.down");
        if (value == QLatin1String("Braids"))
            return QStringLiteral("link");
        if (value == QLatin1String("Locs"))
            return QStringLiteral("line.3.horizontal");
        return QStringLiteral("person.crop.circle");
    }
    // Any colour value still unmatched at this point, in either colour field, gets the palette
    // symbol.
    if (key == QLatin1String("hairColour") || key == QLatin1String("outfitColour"))
        return QStringLiteral("paintpalette");
    // Only "Stubble" differs. Every other facial-hair value that reaches here gets the moustache
    // symbol.
    if (key == QLatin1String("facialHair"))
        return value == QLatin1String("Stubble") ? QStringLiteral("circle.grid.3x3.fill")
                                                 : QStringLiteral("mustache");
    if (key == QLatin1String("likeness"))
        return QStringLiteral("wand.and.stars");
    if (key == QLatin1String("eyeColour"))
        return QStringLiteral("eye");
    if (key == QLatin1String("glasses"))
        return QStringLiteral("eyeglasses");
    if (key == QLatin1String("build"))
        return QStringLiteral("figure.stand");
    if (key == QLatin1String("proportions"))
        return QStringLiteral("arrow.left.and.right");
    if (key == QLatin1String("outfit"))
        return QStringLiteral("tshirt");
    // Any key not named above, including an unknown one, gets a plain circle.
    return QStringLiteral("circle");
}

QString characterOptionValueText(const QString& key, const CharacterOptionMap& changes,
    const std::optional<CharacterPackVersion>& selected)
{
    // A change wins even when it equals the saved setting. A field absent from both maps shows
    // "Match photo", even for fields whose list of choices has no such value.
    if (const auto change = changes.constFind(key); change != changes.cend())
        return *change;
    if (selected) {
        if (const auto saved = selected->settings.constFind(key); saved != selected->settings.cend())
            return *saved;
    }
    return QStringLiteral("Match photo");
}

CharacterOptionMap chooseCharacterOptionValue(
    CharacterOptionMap changes, const QString& key, const QString& value)
{
    // Both checks are needed because value() gives an empty string for a missing key; without
    // contains, picking an empty value for an unset key would skip the insert. Example: choosing
    // "Blue" for eyeColour twice inserts it and then removes it.
    if (changes.value(key) == value && changes.contains(key))
        changes.remove(key);
    else
        changes.insert(key, value);
    return changes;
}

} // namespace glimplet

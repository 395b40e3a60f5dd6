/*
 * Static lookup tables for the mascot's outfits, characters, hand gestures and head images, all
 * keyed by plain string ids. Each table is a function-local static that is built once on first
 * call and then returned by reference or searched. The outfit catalogue is the one ordered list:
 * allOutfits flattens it, and the outfit grid lays out one tile per id in that order. The lookups
 * never fail, because each returns a default name, coverage or colour for an id it does not list.
 * That is how ids outside the catalogue, such as "hoodie", "overshirt", "green" or "storybook",
 * still get answers.
 */
#include "mascot/MascotCatalogue.h"
#include "mascot/MascotColours.h"

#include <QHash>

namespace glimplet {

namespace {

using mascotcolours::rgb;

} // namespace

const std::vector<OutfitCategory>& outfitCatalogue()
{
    // Four sections of 7, 7, 7 and 6 ids make 27 in all, and this order is the order of the
    // picker's tiles and of allOutfits.
    static const std::vector<OutfitCategory> catalogue {
        { QStringLiteral("Everyday"),
            { "white", "pink", "shirt", "oversized", "crop-shirt", "tie-blouse", "tank" } },
        { QStringLiteral("Jackets & tailoring"),
            { "track", "leather", "orange-jacket", "leather-hood", "puffer", "vest", "denim-jacket" } },
        { QStringLiteral("Activewear"),
            { "sport-bra", "racer", "athletic-tank", "sport-tee", "crop-tank", "sport-suit",
                "cutout-suit" } },
        { QStringLiteral("Knitwear & dresses"),
            { "knit", "rib-dress", "cape-dress", "lace-dress", "halter-dress", "floral-dress" } },
    };
    return catalogue;
}

const QStringList& allOutfits()
{
    // Concatenates each section's ids in catalogue order, so an id added to outfitCatalogue
    // appears here with no other change, and an id listed in two sections appears twice.
    static const QStringList all = [] {
        QStringList ids;
        for (const OutfitCategory& category : outfitCatalogue())
            ids += category.ids;
        return ids;
    }();
    return all;
}

const QSet<QString>& referenceOutfitIDs()
{
    // Listed separately from outfitCatalogue: every id here is also in the catalogue, while
    // "white", "pink", "shirt", "track", "vest", "tank" and "knit" are not here.
    static const QSet<QString> ids { "oversized", "crop-shirt", "tie-blouse", "leather", "orange-jacket",
        "leather-hood", "puffer", "denim-jacket", "sport-bra", "racer", "athletic-tank", "sport-tee",
        "crop-tank", "sport-suit", "cutout-suit", "rib-dress", "cape-dress", "lace-dress", "halter-dress",
        "floral-dress" };
    return ids;
}

QString outfitDisplayName(const QString& outfit)
{
    static const QHash<QString, QString> detailed {
        { "athletic-tank", "Charcoal athletic tank" },
        { "oversized", "Oversized white collar shirt" },
        { "crop-shirt", "Cropped white shirt" },
        { "tie-blouse", "Black tie-neck blouse" },
        { "leather", "Black leather bomber" },
        { "orange-jacket", "Orange jacket + striped shirt" },
        { "leather-hood", "Brown hooded leather jacket" },
        { "puffer", "Black puffer jacket" },
        { "denim-jacket", "Cropped denim jacket + red top" },
        { "sport-bra", "Blush sports bra" },
        { "racer", "Brown racer tank" },
        { "sport-tee", "Navy sports T-shirt" },
        { "crop-tank", "White cropped tank" },
        { "sport-suit", "Black + pink sport suit" },
        { "cutout-suit", "Burgundy cutout suit" },
        { "rib-dress", "Burgundy ribbed dress" },
        { "cape-dress", "Plum cape dress" },
        { "lace-dress", "Cream lace dress" },
        { "halter-dress", "Black halter dress" },
        { "floral-dress", "Pink floral halter dress" },
        { "white", "Your text T-shirt" },
        { "track", "Navy track jacket" },
        { "shirt", "White long-sleeve shirt" },
        { "vest", "Tailored ivory vest" },
        { "tank", "Citron sleeveless top" },
        { "knit", "Burgundy long-sleeve knit" },
        { "hoodie", "Charcoal hoodie" },
        { "overshirt", "Cream overshirt" },
    };
    // Checked before the table, so "pink" and "storybook" both read "Pink T-shirt + badges" even
    // though neither has an entry of its own.
    if (isPinkOutfit(outfit))
        return QStringLiteral("Pink T-shirt + badges");
    // Any id missing from the table, "green" for one, reads "Green T-shirt"; "hoodie" and
    // "overshirt" have names here although the catalogue does not list them.
    return detailed.value(outfit, QStringLiteral("Green T-shirt"));
}

QString characterDisplayName(const QString& character)
{
    static const QHash<QString, QString> names {
        { "imra", "Imra" },
        { "female", "Female" },
        { "male", "Male" },
        { "creature", "Imp" },
        { "custom", "My avatar" },
    };
    // Unknown ids, "tuvo" included, fall back to "Tuvo", and "creature" is shown as "Imp".
    return names.value(character, QStringLiteral("Tuvo"));
}

double outfitSleeveCoverage(const QString& outfit)
{
    static const QSet<QString> sleeveless { "vest", "tank", "pink", "storybook", "sport-bra", "racer",
        "athletic-tank", "crop-tank", "rib-dress", "halter-dress", "floral-dress", "cape-dress" };
    static const QSet<QString> longSleeved { "leather", "orange-jacket", "leather-hood", "puffer",
        "crop-shirt", "tie-blouse", "sport-suit", "cutout-suit", "lace-dress", "track", "shirt", "knit",
        "hoodie" };
    // An id in neither set, such as "white", "oversized" or "sport-tee", falls through to the
    // short-sleeve value 0.22.
    if (sleeveless.contains(outfit))
        return 0;
    if (longSleeved.contains(outfit))
        return 0.94;
    return 0.22;
}

QColor outfitGarmentColor(const QString& outfit)
{
    // Built once by a lambda; put() gives one colour to several ids, and a later put for the same
    // id would overwrite the earlier one.
    static const QHash<QString, QColor> colors = [] {
        QHash<QString, QColor> table;
        const auto put = [&table](std::initializer_list<const char*> ids, QColor color) {
            for (const char* id : ids)
                table.insert(QString::fromLatin1(id), color);
        };
        put({ "athletic-tank", "leather", "puffer", "tie-blouse", "halter-dress" }, rgb(0.10, 0.10, 0.12));
        put({ "leather-hood", "racer", "sport-suit" }, rgb(0.23, 0.18, 0.17));
        put({ "orange-jacket" }, rgb(1.00, 0.26, 0.12));
        put({ "denim-jacket" }, rgb(0.20, 0.24, 0.31));
        put({ "sport-bra" }, rgb(0.79, 0.65, 0.67));
        put({ "sport-tee" }, rgb(0.08, 0.15, 0.35));
        put({ "cutout-suit", "rib-dress" }, rgb(0.40, 0.09, 0.20));
        put({ "cape-dress" }, rgb(0.21, 0.12, 0.18));
        put({ "floral-dress" }, rgb(0.76, 0.43, 0.50));
        put({ "lace-dress" }, rgb(0.98, 0.90, 0.79));
        put({ "pink", "storybook" }, rgb(0.89, 0.37, 0.57));
        put({ "track" }, rgb(0.10, 0.15, 0.28));
        put({ "knit" }, rgb(0.32, 0.07, 0.16));
        put({ "tank" }, rgb(0.83, 0.87, 0.19));
        put({ "vest", "overshirt" }, rgb(0.89, 0.87, 0.80));
        put({ "hoodie" }, rgb(0.22, 0.22, 0.22));
        put({ "green" }, rgb(0.14, 0.32, 0.24));
        return table;
    }();
    // Ids with no entry here, such as "white", "shirt", "oversized" or "crop-shirt", take this
    // fallback colour.
    return colors.value(outfit, rgb(0.97, 0.96, 0.93));
}

const std::vector<HandGestureOption>& handGestureOptions()
{
    // Putting "hand-" in front of each id gives one of the preloaded image names, except
    // "thumbsdown", which mascotImage serves with the thumbs-up picture.
    static const std::vector<HandGestureOption> options {
        { QStringLiteral("point"), QStringLiteral("One finger") },
        { QStringLiteral("peace"), QStringLiteral("Two fingers · peace") },
        { QStringLiteral("middle"), QStringLiteral("Middle finger") },
        { QStringLiteral("thumbsup"), QStringLiteral("Thumbs up") },
        { QStringLiteral("thumbsdown"), QStringLiteral("Thumbs down") },
        { QStringLiteral("open"), QStringLiteral("Open palm") },
    };
    return options;
}

QString headAssetName(const QString& character, const QString& reaction)
{
    QString suffix;
    // Reactions other than these four, such as "Happy", add no suffix: ("imra", "Happy") gives
    // "head-imra", and ("tuvo", "Celebrate") gives "head-tuvo-surprised".
    if (reaction == QLatin1String("Concerned"))
        suffix = QStringLiteral("-concerned");
    else if (reaction == QLatin1String("Confused"))
        suffix = QStringLiteral("-confused");
    else if (reaction == QLatin1String("Celebrate") || reaction == QLatin1String("Surprised"))
        suffix = QStringLiteral("-surprised");
    // The name is not checked against the image list; mascotImage turns an unlisted name such as
    // "head-creature-concerned" into "head-happy".
    return QStringLiteral("head-") + character + suffix;
}

} // namespace glimplet

/*
 * Checks the mascot catalogue's lookups: the outfit id lists and groups, names, sleeve coverage
 * and colours per outfit, character names, head picture names per reaction, the built-in picture
 * table, and loading pictures from a folder. Unknown ids are run through each lookup to show what
 * it falls back to.
 */
#include "mascot/MascotCatalogue.h"

#include "mascot/MascotImages.h"
#include "mascot/TuvoMascotStyle.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {

TEST(MascotCatalogue, OutfitListsHoldEveryIdOnceAndTheDetailedOnesAmongThem)
{
    const QStringList& all = allOutfits();
    // There are 27 ids in a fixed order, and building a set from them shows none repeats.
    ASSERT_EQ(all.size(), 27);
    EXPECT_EQ(all.mid(0, 3), (QStringList { "white", "pink", "shirt" }));
    EXPECT_EQ(all.mid(25), (QStringList { "halter-dress", "floral-dress" }));
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 27);

    // All 20 detailed ids are among the 27. Removing them and "pink" leaves the six simple ones,
    // in list order.
    EXPECT_EQ(referenceOutfitIDs().size(), 20);
    for (const QString& id : referenceOutfitIDs())
        EXPECT_TRUE(all.contains(id)) << id.toStdString();
    // What is left for the simple garment drawing.
    QStringList plain;
    for (const QString& id : all) {
        if (!referenceOutfitIDs().contains(id) && id != QLatin1String("pink"))
            plain.append(id);
    }
    EXPECT_EQ(plain, (QStringList { "white", "shirt", "tank", "track", "vest", "knit" }));

    // The catalogue has four groups; the second is titled "Jackets & tailoring" and the fourth
    // holds six ids.
    ASSERT_EQ(outfitCatalogue().size(), 4u);
    EXPECT_EQ(outfitCatalogue()[1].title, QStringLiteral("Jackets & tailoring"));
    EXPECT_EQ(outfitCatalogue()[3].ids.size(), 6);
}

TEST(MascotCatalogue, NamesCoverageAndColoursByOutfit)
{
    struct Row {
        const char* outfit;
        const char* name;
        double coverage;
        QColor color;
    };
    // Off-white is also the colour an unknown outfit gets.
    const QColor offWhite = QColor::fromRgbF(0.97, 0.96, 0.93);
    // Coverage is 0.22 for short sleeves, 0.94 for long ones and 0 for sleeveless outfits,
    // compared exactly. "storybook" shares pink's name and colour. An unknown id takes the name
    // "Green T-shirt" but the off-white colour, so the name and colour fallbacks differ.
    const Row rows[] = {
        { "white", "Your text T-shirt", 0.22, offWhite },
        { "pink", "Pink T-shirt + badges", 0, QColor::fromRgbF(0.89, 0.37, 0.57) },
        { "storybook", "Pink T-shirt + badges", 0, QColor::fromRgbF(0.89, 0.37, 0.57) },
        { "hoodie", "Charcoal hoodie", 0.94, QColor::fromRgbF(0.22, 0.22, 0.22) },
        { "overshirt", "Cream overshirt", 0.22, QColor::fromRgbF(0.89, 0.87, 0.80) },
        { "green", "Green T-shirt", 0.22, QColor::fromRgbF(0.14, 0.32, 0.24) },
        { "no-such-outfit", "Green T-shirt", 0.22, offWhite },
        { "crop-shirt", "Cropped white shirt", 0.94, offWhite },
        { "denim-jacket", "Cropped denim jacket + red top", 0.22, QColor::fromRgbF(0.20, 0.24, 0.31) },
        { "cape-dress", "Plum cape dress", 0, QColor::fromRgbF(0.21, 0.12, 0.18) },
        { "lace-dress", "Cream lace dress", 0.94, QColor::fromRgbF(0.98, 0.90, 0.79) },
        { "tank", "Citron sleeveless top", 0, QColor::fromRgbF(0.83, 0.87, 0.19) },
        { "track", "Navy track jacket", 0.94, QColor::fromRgbF(0.10, 0.15, 0.28) },
        { "halter-dress", "Black halter dress", 0, QColor::fromRgbF(0.10, 0.10, 0.12) },
    };
    for (const Row& row : rows) {
        TuvoMascotStyle style;
        style.outfit = QString::fromLatin1(row.outfit);
        EXPECT_EQ(outfitDisplayName(style.outfit), QString::fromUtf8(row.name)) << row.outfit;
        EXPECT_EQ(style.sleeveCoverage(), row.coverage) << row.outfit;
        EXPECT_EQ(style.garmentColor(), row.color) << row.outfit;
    }
    // Every catalogue outfit has a name of its own.
    for (const QString& id : allOutfits())
        EXPECT_NE(outfitDisplayName(id), QStringLiteral("Green T-shirt")) << id.toStdString();
}

TEST(MascotCatalogue, CharacterNamesAndHeadImageNames)
{
    // Both "dorun" and an unknown id are named "Tuvo".
    EXPECT_EQ(characterDisplayName("creature"), QStringLiteral("Imp"));
    EXPECT_EQ(characterDisplayName("custom"), QStringLiteral("My avatar"));
    EXPECT_EQ(characterDisplayName("imra"), QStringLiteral("Imra"));
    EXPECT_EQ(characterDisplayName("dorun"), QStringLiteral("Tuvo"));
    EXPECT_EQ(characterDisplayName("anyone"), QStringLiteral("Tuvo"));

    // Celebrate reuses the surprised head. The lowercase "happy" gets the plain head, as Happy
    // does.
    const std::pair<const char*, const char*> reactions[]
        = { { "Happy", "head-tuvo" }, { "Celebrate", "head-tuvo-surprised" },
              { "Surprised", "head-tuvo-surprised" }, { "Concerned", "head-tuvo-concerned" },
              { "Confused", "head-tuvo-confused" }, { "happy", "head-tuvo" } };
    for (const auto& [reaction, name] : reactions)
        EXPECT_EQ(headAssetName("tuvo", reaction), QString::fromLatin1(name)) << reaction;
    EXPECT_EQ(headAssetName("imra", "Celebrate"), QStringLiteral("head-imra-surprised"));
}

TEST(MascotImages, EveryNamedPictureIsBuiltInAndLookupsFallBack)
{
    const auto& images = preloadedMascotImages();
    // There are 28 built-in pictures, and each named one must decode to a non-empty size.
    ASSERT_EQ(images.size(), 28);
    for (const QString& name : mascotImageNames()) {
        const QImage image = images.value(name);
        EXPECT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_FALSE(image.deviceIndependentSize().isEmpty()) << name.toStdString();
    }
    // Thumbs-down reuses the thumbs-up picture, and unknown or path-like names fall back to
    // "head-happy".
    EXPECT_EQ(mascotImage("hand-thumbsdown"), images.value("hand-thumbsup"));
    EXPECT_EQ(mascotImage("head-nobody"), images.value("head-happy"));
    EXPECT_EQ(mascotImage("../icons/star.fill"), images.value("head-happy"));
    EXPECT_EQ(mascotImage("head-imra"), images.value("head-imra"));
    EXPECT_NE(mascotImage("head-imra"), images.value("head-happy"));
    // Hands are square at 65 points, heads 150.
    EXPECT_EQ(mascotImage("hand-open").deviceIndependentSize(), QSizeF(65, 65));
    EXPECT_EQ(mascotImage("head-tuvo").deviceIndependentSize(), QSizeF(150, 150));
}

TEST(MascotImages, AFolderWithoutThePicturesGivesEmptyImagesAndAPngIsRead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A folder without the file gives a null image rather than a built-in one.
    EXPECT_TRUE(loadMascotImage("head-tuvo", folder.path()).isNull());

    QImage red(8, 6, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // An 8×6 red PNG saved under the picture's name is read back at the same size and colour.
    ASSERT_TRUE(red.save(folder.filePath("hand-open.png")));
    const QImage loaded = loadMascotImage("hand-open", folder.path());
    EXPECT_EQ(loaded.size(), QSize(8, 6));
    EXPECT_EQ(loaded.pixelColor(3, 3), QColor(Qt::red));

    // A file holding bytes that are not an image loads as a null image.
    QFile broken(folder.filePath("hand-point.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    EXPECT_TRUE(loadMascotImage("hand-point", folder.path()).isNull());
}

} // namespace glimplet

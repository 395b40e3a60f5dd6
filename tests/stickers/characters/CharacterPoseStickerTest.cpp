/*
 * Tests adding a character pose image to a document as a sticker. Each added pose is offset by a
 * cascade over how many stickers the document already holds. It is then selected, named from the
 * character and pose, and stores the image encoded as PNG. An image that cannot be encoded adds
 * nothing and leaves the selection as it was.
 */
#include "stickers/characters/CharacterPoseSticker.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorStylePreferences.h"
#include "platform/defaults/UserDefaults.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace glimplet {

class CharacterPoseStickerTest : public ::testing::Test {
protected:
    UserDefaults defaults { QString() };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(defaults) };
    CharacterPackVersion pip { .id = QStringLiteral("PIP"), .name = QStringLiteral("Pip") };
    // A half-transparent colour lets the pixel check confirm that alpha survives the PNG round
    // trip.
    QImage pose = [] {
        QImage image(12, 10, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 90, 128));
        return image;
    }();
};

TEST_F(CharacterPoseStickerTest, PosesCascadeOverAllStickersAndAreSelected)
{
    // A sticker from elsewhere counts for the cascade like a pose.
    StickerLayer other;
    other.text = QStringLiteral("🙂");
    document.setStickers({ other });
    // The offset is 0.5 plus 0.035 per sticker already present, wrapping every five stickers. One
    // existing sticker gives 0.535. Before the fifth pose there are five stickers, so it goes back
    // to 0.5, and the sixth gives 0.535 again.
    const double expected[] = { 0.535, 0.57, 0.605, 0.64, 0.5, 0.535 };
    for (double p : expected) {
        ASSERT_TRUE(addCharacterPoseSticker(document, QStringLiteral("curious lean"), pose, pip));
        const StickerLayer added = document.stickers().last();
        EXPECT_NEAR(added.position.x(), p, 1e-12);
        EXPECT_NEAR(added.position.y(), p, 1e-12);
        EXPECT_EQ(document.selection(), EditorSelection::sticker(added.id));
    }
    const StickerLayer added = document.stickers().last();
    EXPECT_EQ(added.name, QStringLiteral("Pip · curious lean"));
    EXPECT_EQ(added.text, QString());
    EXPECT_EQ(added.sourceCharacterID, QStringLiteral("PIP"));
    // The size and rotation are fixed values for every pose sticker, not taken from the image.
    EXPECT_DOUBLE_EQ(added.size, 0.18);
    EXPECT_DOUBLE_EQ(added.rotation, 0);
    const QImage decoded = QImage::fromData(added.imageData.value_or(QByteArray()), "PNG");
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.size(), pose.size());
    EXPECT_EQ(decoded.pixelColor(3, 3), pose.pixelColor(3, 3));
}

TEST_F(CharacterPoseStickerTest, NamesAndUnencodableImages)
{
    // Without a character name, the name falls back to "My character". An empty name is kept as
    // is, leaving only the separator before the pose.
    EXPECT_EQ(characterPoseStickerName(std::nullopt, QStringLiteral("curious lean")),
        QStringLiteral("My character · curious lean"));
    EXPECT_EQ(characterPoseStickerName(QString(), QStringLiteral("wave")), QStringLiteral(" · wave"));

    // The image is selected first so the test can see that a failed add leaves the selection
    // untouched.
    document.setSelection(EditorSelection::image());
    EXPECT_FALSE(addCharacterPoseSticker(document, QStringLiteral("wave"), QImage(), pip));
    EXPECT_TRUE(document.stickers().isEmpty());
    EXPECT_EQ(document.selection(), EditorSelection::image());
}

} // namespace glimplet

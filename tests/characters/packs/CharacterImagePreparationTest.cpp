/*
 * Checks that preparedAssetPNG and preparedPhotoJPEG only ever shrink an image and keep its shape,
 * that an empty image yields no data, and that the PNG asset keeps an alpha channel.
 */
#include "characters/packs/CharacterImagePreparation.h"

#include <QImage>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

TEST(CharacterImagePreparation, ReducesWithoutEverEnlarging)
{
    struct Case {
        QSize source;
        QSize asset;
        QSize photo;
    };
    // Each row fits the longest side to 512 for the asset and 1200 for the photo. For example,
    // 3000x2000 gives 512x341 (341.3 becomes 341), 100x80 stays as it is, and 5000x3 still keeps
    // one row.
    const Case cases[] = {
        { QSize(4000, 1000), QSize(512, 128), QSize(1200, 300) },
        { QSize(100, 80), QSize(100, 80), QSize(100, 80) },
        { QSize(3000, 2000), QSize(512, 341), QSize(1200, 800) },
        { QSize(5000, 3), QSize(512, 1), QSize(1200, 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.width());
        QImage source(c.source, QImage::Format_ARGB32);
        source.fill(QColor(200, 40, 40, 180));
        const auto asset = preparedAssetPNG(source);
        ASSERT_TRUE(asset.has_value());
        const QImage assetImage = QImage::fromData(*asset, "PNG");
        EXPECT_EQ(assetImage.size(), c.asset);
        EXPECT_TRUE(assetImage.hasAlphaChannel());

        const auto photo = preparedPhotoJPEG(source);
        ASSERT_TRUE(photo.has_value());
        EXPECT_EQ(QImage::fromData(*photo, "JPEG").size(), c.photo);
    }
}

TEST(CharacterImagePreparation, AnEmptyImageGivesNothing)
{
    EXPECT_FALSE(preparedAssetPNG(QImage()).has_value());
    EXPECT_FALSE(preparedPhotoJPEG(QImage()).has_value());
}

} // namespace

} // namespace glimplet

/*
 * Checks AvatarProfileStore, which reads profile.json in one folder and serves a photo for each
 * capture pose from the file the profile names for it. The profile is read only once, from the
 * given folder or from a default folder under the data home. A missing, damaged or invalid profile
 * means no profile and no images. Images load on request: a failed load is tried again on the next
 * request, and a loaded image is kept even if its file later changes or disappears.
 */
#include "characters/service/AvatarProfileStore.h"

#include "support/TemporaryDataHome.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace glimplet {

namespace {

QByteArray profileFile(const QJsonObject& frameFiles)
{
    // A minimal valid profile with a fixed id, a numeric createdAt and the given pose-to-file map.
    return QJsonDocument(QJsonObject { { "id", "3F2504E0-4F89-11D3-9A0C-0305E82C3301" },
                             { "createdAt", 700000000 }, { "frameFiles", frameFiles } })
        .toJson();
}

QImage filled(QColor color, QSize size = QSize(6, 4))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

void writePng(const QString& path, const QImage& image)
{
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

void expectNoImages(AvatarProfileStore& store)
{
    // Every pose must give a null image.
    for (AvatarCapturePose pose : allCases<AvatarCapturePose>())
        EXPECT_TRUE(store.image(pose).isNull()) << toRaw(pose).toStdString();
}

} // namespace

TEST(AvatarProfileStore, MissingOrDamagedProfileGivesNoImages)
{
    QTemporaryDir empty;
    AvatarProfileStore withoutFile(empty.path());
    EXPECT_FALSE(withoutFile.profile());
    expectNoImages(withoutFile);

    AvatarProfileStore withoutFolder(empty.filePath("absent"));
    EXPECT_FALSE(withoutFolder.profile());
    expectNoImages(withoutFolder);

    // A profile.json that is a folder, or not a valid profile, counts as no profile.
    QTemporaryDir folderNamed;
    // A folder named profile.json cannot be read as the profile file.
    QDir(folderNamed.path()).mkdir("profile.json");
    EXPECT_FALSE(AvatarProfileStore(folderNamed.path()).profile());

    // The three cases are text that is not JSON, a createdAt given as text instead of a number,
    // and traits with a hair colour outside its enumeration.
    const QByteArray damaged[] = {
        "not json",
        R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","createdAt":"2024-05-01","frameFiles":{"neutral":"n.png"}})",
        R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","createdAt":1,"frameFiles":{"neutral":"n.png"},
            "traits":{"hairStyle":"long","hairColor":"teal","facialHair":"none","glasses":"none",
            "hasHeadphones":false,"headphoneColor":"red","skinTone":"tan","outfitStyle":"smart"}})",
    };
    for (const QByteArray& bytes : damaged) {
        QTemporaryDir dir;
        writeTestFile(dir, "profile.json", bytes);
        // The named frame exists, so only the profile can make the images fail.
        writePng(dir.filePath("n.png"), filled(Qt::red));
        AvatarProfileStore store(dir.path());
        EXPECT_FALSE(store.profile()) << bytes.toStdString();
        expectNoImages(store);
    }
}

TEST(AvatarProfileStore, ServesEachPoseFromItsFileAndKeepsWhatLoaded)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir("Current"));
    const QDir folder(root.filePath("Current"));
    QFile profile(folder.filePath("profile.json"));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly));
    // The entries cover each outcome: a file not written yet, a key in the wrong letter case, a
    // path leading out of the folder, and a file that is not an image.
    profile.write(profileFile({ { "neutral", "front.png" }, { "smile", "smile.png" }, { "Left", "left.png" },
        { "right", "../outside.png" }, { "surprised", "noise.png" } }));
    profile.close();
    writePng(folder.filePath("front.png"), filled(Qt::blue));
    writePng(folder.filePath("left.png"), filled(Qt::green));
    QFile noise(folder.filePath("noise.png"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write("not an image");
    noise.close();
    // This file exists one level up, so a non-null right image would show that the path left the
    // folder.
    writePng(root.filePath("outside.png"), filled(Qt::yellow));

    AvatarProfileStore store(folder.path());
    ASSERT_TRUE(store.profile());
    const QImage neutral = store.image(AvatarCapturePose::neutral);
    ASSERT_FALSE(neutral.isNull());
    EXPECT_EQ(neutral.pixelColor(1, 1), QColor(Qt::blue));

    EXPECT_TRUE(store.image(AvatarCapturePose::smile).isNull()); // named, but not there yet
    EXPECT_TRUE(store.image(AvatarCapturePose::left).isNull()); // the key differs in letter case
    EXPECT_TRUE(store.image(AvatarCapturePose::surprised).isNull()); // not an image
    EXPECT_TRUE(store.image(AvatarCapturePose::concerned).isNull()); // not named at all
    // The profile names files of its own folder only.
    EXPECT_TRUE(store.image(AvatarCapturePose::right).isNull());

    // A failed load is tried again; a loaded photo stays even when its file goes or changes.
    writePng(folder.filePath("smile.png"), filled(Qt::magenta));
    // The smile load failed earlier, so this request reads the file just written.
    EXPECT_EQ(store.image(AvatarCapturePose::smile).pixelColor(0, 0), QColor(Qt::magenta));
    ASSERT_TRUE(QFile::remove(folder.filePath("front.png")));
    writePng(folder.filePath("smile.png"), filled(Qt::cyan));
    // Neutral loaded before its file was removed, so it is still served from memory.
    EXPECT_EQ(store.image(AvatarCapturePose::neutral).pixelColor(1, 1), QColor(Qt::blue));
    // Smile keeps its magenta image even though its file now holds cyan.
    EXPECT_EQ(store.image(AvatarCapturePose::smile).pixelColor(0, 0), QColor(Qt::magenta));
}

TEST(AvatarProfileStore, ReadsTheProfileOnceFromTheChosenFolder)
{
    TemporaryDataHome home;
    // The default folder is Glimplet/AvatarProfiles/Current under the data home.
    const QString defaultFolder = home.dataHome() + "/Glimplet/AvatarProfiles/Current";
    ASSERT_TRUE(QDir().mkpath(defaultFolder));
    EXPECT_EQ(AvatarProfileStore::defaultProfileDirectory(), defaultFolder);
    QFile defaultProfile(defaultFolder + "/profile.json");
    ASSERT_TRUE(defaultProfile.open(QIODevice::WriteOnly));
    defaultProfile.write(profileFile({ { "neutral", "n.png" } }));
    defaultProfile.close();
    writePng(defaultFolder + "/n.png", filled(Qt::red));

    // Without a folder argument, the store uses the default folder.
    AvatarProfileStore fromDefault;
    EXPECT_EQ(fromDefault.profileDirectory(), defaultFolder);
    EXPECT_FALSE(fromDefault.image(AvatarCapturePose::neutral).isNull());

    // An explicit folder never falls back to the default one.
    QTemporaryDir other;
    AvatarProfileStore explicitFolder(other.path());
    EXPECT_FALSE(explicitFolder.profile());
    EXPECT_TRUE(explicitFolder.image(AvatarCapturePose::neutral).isNull());

    // A profile written after the store was made is not noticed.
    writeTestFile(other, "profile.json", profileFile({ { "neutral", "n.png" } }));
    writePng(other.filePath("n.png"), filled(Qt::red));
    // The profile was read before this file existed, so the image stays null.
    EXPECT_TRUE(explicitFolder.image(AvatarCapturePose::neutral).isNull());
}

} // namespace glimplet

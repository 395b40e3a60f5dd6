#include "platform/vision/TesseractModel.h"

#include "platform/vision/TesseractTextRecognizer.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace glimplet;

TEST(TesseractModel, mapsLocaleNamesToTheModelsLanguageCodes)
{
    const std::pair<const char*, const char*> cases[] = {
        { "en-US", "eng" },
        { "en", "eng" },
        { "de_DE", "deu" },
        { "fr-CA", "fra" },
        { "pt-BR", "por" },
        { "nl", "nld" },
        { "cs-CZ", "ces" },
        { "zh-Hans-CN", "chi_sim" },
        { "zh-CN", "chi_sim" },
        { "zh-Hant-HK", "chi_tra" },
        { "zh-TW", "chi_tra" },
        { "C", "" },
        { "", "" },
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(TesseractModel::languageCode(QString::fromLatin1(locale)), QString::fromLatin1(code))
            << locale;
}

TEST(TesseractModel, choosesThePreferredLanguagesThatAreInstalledInTheUsersOrder)
{
    struct Case {
        const char* name;
        QStringList preferred;
        QStringList installed;
        QStringList chosen;
    };
    const Case cases[] = {
        { "both installed, the user's order", { "de-DE", "de", "en-US", "en" }, { "deu", "eng", "fra" },
            { "deu", "eng" } },
        { "one of two installed", { "fr-FR", "it-IT" }, { "eng", "ita" }, { "ita" } },
        { "none installed: English", { "fr-FR" }, { "deu", "eng" }, { "eng" } },
        { "none installed and no English", { "fr-FR" }, { "deu" }, {} },
        { "nothing installed", { "en-US" }, {}, {} },
        { "no preference", {}, { "eng" }, { "eng" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TesseractModel::chooseLanguages(c.preferred, c.installed), c.chosen) << c.name;
}

TEST(TesseractModel, listsTheInstalledLanguagesButNotTheDetectors)
{
    QTemporaryDir folder;
    for (const char* name : { "eng.traineddata", "deu.traineddata", "osd.traineddata", "equ.traineddata",
             "pdf.ttf", "eng.traineddata.bak" }) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QDir(folder.path()).mkdir(QStringLiteral("fra.traineddata"));
    EXPECT_EQ(TesseractModel::installedLanguages(folder.path()), QStringList({ "deu", "eng" }));
    EXPECT_TRUE(TesseractModel::installedLanguages(folder.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(TesseractModel::installedLanguages(QString()).isEmpty());
}

namespace {

QImage sentence()
{
    QImage image(360, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    painter.setFont(font);
    painter.drawText(QPoint(10, 36), QStringLiteral("Quarterly report ready"));
    return image;
}

} // namespace

// Without a model that loads, recognition says it is unavailable rather than failing on the image, and
// nothing crashes: no models at all, the user's language missing, a damaged model file.
TEST(TesseractTextRecognizer, isUnavailableWithoutAModelThatLoads)
{
    QTemporaryDir empty;
    QTemporaryDir damaged;
    {
        QFile file(damaged.filePath(QStringLiteral("eng.traineddata")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const std::pair<const char*, TesseractModel> cases[] = {
        { "an empty models folder", TesseractModel::forLanguages({ "en-US" }, empty.path()) },
        { "a folder that does not exist", TesseractModel::forLanguages({ "en-US" }, empty.filePath("none")) },
        { "a language whose model is missing", TesseractModel { empty.path(), { "eng" } } },
        { "a damaged model", TesseractModel::forLanguages({ "en-US" }, damaged.path()) },
    };
    for (const auto& [name, model] : cases) {
        SCOPED_TRACE(name);
        const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(sentence(), {}, model);
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, TextRecognitionError::Kind::unavailable);
    }
}

TEST(TesseractTextRecognizer, readsWithTheModelItWasGiven)
{
    // The installed English model, found the way the program finds it.
    const TesseractModel english
        = TesseractModel::forLanguages({ "en-GB" }, TesseractModel::defaultDataDirectory());
    ASSERT_EQ(english.languages, QStringList({ "eng" }));
    const TextRecognitionResult result = TesseractTextRecognizer::recognizeNow(sentence(), {}, english);
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 1);
    EXPECT_EQ(result->first().text, QStringLiteral("Quarterly report ready"));

    // The same thread switching to a model that is missing, and back.
    QTemporaryDir empty;
    EXPECT_FALSE(TesseractTextRecognizer::recognizeNow(sentence(), {}, { empty.path(), { "eng" } }));
    EXPECT_TRUE(TesseractTextRecognizer::recognizeNow(sentence(), {}, english));
}

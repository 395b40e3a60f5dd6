/*
 * Turns a picked or given image into the model's staged reference photo and, when the model has an
 * appearance analyzer, fills in suggested character options from that image. importPhoto lets the
 * user pick one image file, decodes it and hands it to setPhoto. setPhoto stages prepared JPEG
 * bytes on the model, then starts suggestChanges without waiting for it. A photo that cannot be
 * read or prepared is reported through the model's error, and a failed analysis through its
 * suggestion note.
 */
#include "characters/packs/CharacterPhotoIntake.h"

#include "characters/packs/CharacterImagePreparation.h"
#include "characters/packs/CharacterPackModel.h"
#include "characters/service/CharacterPoseCatalogue.h"
#include "platform/dialogs/FilePanels.h"

#include <QImageReader>
#include <QPointer>

namespace glimplet {

namespace {

// "curly" → "Curly".
QString capitalised(const QString& raw)
{
    // An empty string is returned unchanged; otherwise only the first character is upper-cased and
    // the rest lower-cased.
    return raw.isEmpty() ? raw : raw.left(1).toUpper() + raw.mid(1).toLower();
}

QString skinToneOption(AvatarSkinTone tone)
{
    switch (tone) {
    case AvatarSkinTone::light:
        return QStringLiteral("Light");
    case AvatarSkinTone::medium:
        return QStringLiteral("Medium");
    case AvatarSkinTone::tan:
        return QStringLiteral("Tan");
    case AvatarSkinTone::dark:
        return QStringLiteral("Deep");
    }
    return {};
}

QString glassesOption(AvatarGlasses glasses)
{
    switch (glasses) {
    case AvatarGlasses::none:
        return QStringLiteral("None");
    case AvatarGlasses::clear:
        return QStringLiteral("Clear frames");
    case AvatarGlasses::dark:
        return QStringLiteral("Dark frames");
    }
    return {};
}

CharacterOptionMap suggestedOptions(const AvatarTraitProfile& traits)
{
    CharacterOptionMap options;
    options.insert(QStringLiteral("skinTone"), skinToneOption(traits.skinTone));
    options.insert(QStringLiteral("hairStyle"), capitalised(toRaw(traits.hairStyle)));
    options.insert(QStringLiteral("hairColour"), capitalised(toRaw(traits.hairColor)));
    // Moustache is spelled out here; every other facial-hair value is its raw name, capitalised.
    options.insert(QStringLiteral("facialHair"),
        traits.facialHair == AvatarFacialHair::mustache ? QStringLiteral("Moustache")
                                                        : capitalised(toRaw(traits.facialHair)));
    options.insert(QStringLiteral("glasses"), glassesOption(traits.glasses));
    return canonicalizeOptionValues(options);
}

} // namespace

CharacterPhotoIntake::CharacterPhotoIntake(CharacterPackModel& model, FilePanels& panels, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_panels(panels)
{ }

void CharacterPhotoIntake::importPhoto(QWidget* parent)
{
    OpenPanelOptions options;
    options.allowedTypes = { QStringLiteral("image/*") };
    options.allowsMultipleSelection = false;
    const std::optional<QStringList> chosen = m_panels.openFiles(options, parent);
    // A cancelled panel and an empty selection both leave the photo and the error untouched.
    if (!chosen || chosen->isEmpty())
        return;
    QImageReader reader(chosen->first());
    // Applies the file's orientation metadata, so a photo taken with a turned camera is decoded
    // upright before it is prepared.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        m_model.setError(kUnreadablePhoto);
        return;
    }
    setPhoto(image);
}

void CharacterPhotoIntake::setPhoto(const QImage& image)
{
    std::optional<QByteArray> jpeg = preparedPhotoJPEG(image);
    if (!jpeg) {
        m_model.setError(kUnreadablePhoto);
        return;
    }
    m_model.setPhoto(std::move(jpeg));
    // The empty callback lets the analysis run on its own, so setPhoto returns while suggestions
    // are still pending.
    QCoro::connect(suggestChanges(image), this, [] {});
}

QCoro::Task<> CharacterPhotoIntake::suggestChanges(QImage image)
{
    AvatarTraitAnalyzing* analyzer = m_model.traitAnalyzer();
    if (!analyzer)
        co_return;
    // The intake may be destroyed during the await; checking this guard afterwards stops the
    // coroutine before it touches members.
    QPointer self(this);
    QList<AvatarCaptureFrame> frames;
    frames.append(AvatarCaptureFrame { AvatarCapturePose::neutral, image, 1.0 });
    const AvatarTraitAnalysisResult result = co_await analyzer->analyze(std::move(frames));
    if (!self)
        co_return;
    if (!result) {
        m_model.setSuggestionNote(kSuggestionsUnavailable);
        co_return;
    }
    // Suggestions only fill an empty option set, so options that were already staged win, and in
    // that case the note stays as it was.
    if (!m_model.changes().isEmpty())
        co_return;
    m_model.setChanges(suggestedOptions(*result));
    m_model.setSuggestionNote(kSuggested);
}

} // namespace glimplet

/*
 * Converts one capture's metadata to and from the JSON object stored for it, and folds a fresh
 * analysis into it. fromJson reads the three keys in a fixed order and stops at the first one that
 * fails, so its error names only that key. toJson writes all three keys every time.
 */
#include "app/model/CaptureMetadata.h"

namespace glimplet {

namespace {
    const QString kLabels = QStringLiteral("labels");
    const QString kSuggestedLabels = QStringLiteral("suggestedLabels");
    const QString kRecognizedText = QStringLiteral("recognizedText");
} // namespace

void CaptureMetadata::mergeAnalysis(const QString& text, const QStringList& suggestions)
{
    // The applied labels are left as they are; only the text and the suggestions come from the
    // analysis.
    recognizedText = text;
    suggestedLabels.clear();
    for (const QString& suggestion : suggestions) {
        // Example: labels ["receipt"] and suggestions ["Receipt", "Work"] give suggestedLabels
        // ["Work"], because the check ignores case.
        if (!labels.contains(suggestion, Qt::CaseInsensitive))
            suggestedLabels.append(suggestion);
    }
}

QJsonObject CaptureMetadata::toJson() const
{
    return QJsonObject { { kLabels, QJsonArray::fromStringList(labels) },
        { kSuggestedLabels, QJsonArray::fromStringList(suggestedLabels) }, { kRecognizedText, recognizedText } };
}

JsonResult<CaptureMetadata> CaptureMetadata::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader reader(object, path);
    auto labels = reader.stringArray(kLabels);
    if (!labels)
        return std::unexpected(labels.error());
    auto suggested = reader.stringArray(kSuggestedLabels);
    if (!suggested)
        return std::unexpected(suggested.error());
    auto text = reader.string(kRecognizedText);
    if (!text)
        return std::unexpected(text.error());
    // The values go in struct order: labels, then suggestedLabels, then recognizedText.
    return CaptureMetadata { std::move(*labels), std::move(*suggested), std::move(*text) };
}

} // namespace glimplet

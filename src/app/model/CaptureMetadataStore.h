#pragma once

#include "app/model/CaptureMetadata.h"

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace glimplet {

class TextRecognizer;
class UserDefaults;

// What one analysis of a capture found.
struct CaptureAnalysis {
    QString text; // the recognised lines joined by "\n"
    QStringList suggestions; // labels of the keyword table, in table order
    friend bool operator==(const CaptureAnalysis&, const CaptureAnalysis&) = default;
};

// Keeps the library's map of capture key → metadata in the user defaults (one JSON data value, rewritten
// whole on every save) and analyses captures. It holds no map itself; the working copy is the model's.
// Lives on the main thread.
class CaptureMetadataStore {
public:
    static inline const QString key = QStringLiteral("Glimplet.captureMetadata.v1");
    // Where a stored value that is no JSON object in a data value (of whatever kind it is) is kept before it
    // is first overwritten.
    static inline const QString damagedKey = QStringLiteral("Glimplet.captureMetadata.v1.damaged");
    // Text lower than this fraction of the image height is not read.
    static constexpr double minimumTextHeight = 0.008;

    CaptureMetadataStore(UserDefaults& defaults, std::shared_ptr<TextRecognizer> recognizer);

    // The stored map. Records are decoded one by one: a malformed record is skipped and the rest are kept.
    // Nothing stored, or a value that is no JSON object, gives an empty map.
    QMap<QString, CaptureMetadata> load();
    // Replaces the stored map. A map that cannot be encoded leaves the stored one as it was.
    void save(const QMap<QString, CaptureMetadata>& map);

    // Reads the image's text away from the main thread and suggests labels from the file name and the
    // text. An unreadable image or a failed recognition gives empty text and no suggestions. Touches
    // nothing stored.
    QCoro::Task<CaptureAnalysis> analyze(QUrl url) const;

    // The labels of the keyword table whose keywords occur in the text (lower-cased, plain substrings), in
    // table order.
    static QStringList suggestLabels(const QString& text);
    static const QList<std::pair<QString, QStringList>>& keywordTable();

private:
    UserDefaults& m_defaults;
    std::shared_ptr<TextRecognizer> m_recognizer;
    bool m_keepAside = false; // the stored value could not be read; keep it before the first save
};

} // namespace glimplet

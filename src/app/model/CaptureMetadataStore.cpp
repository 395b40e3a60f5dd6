/*
 * Keeps the library's capture metadata map as one JSON data value in the user defaults, and runs
 * the text analysis of a capture. load decodes the stored value record by record. When the whole
 * value is unreadable, load sets m_keepAside, and the next save then calls keepAside on the key
 * before it overwrites the value. analyze is a coroutine: it loads the image on a worker thread,
 * hands it to the shared recognizer, and turns the file name plus the recognised text into label
 * suggestions through suggestLabels and the static keyword table.
 */
#include "app/model/CaptureMetadataStore.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/images/ImageLoader.h"
#include "platform/log/Log.h"
#include "platform/vision/TextRecognizer.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QJsonDocument>
#include <QtConcurrent/QtConcurrentRun>

namespace glimplet {

CaptureMetadataStore::CaptureMetadataStore(UserDefaults& defaults, std::shared_ptr<TextRecognizer> recognizer)
    : m_defaults(defaults)
    , m_recognizer(std::move(recognizer))
{
}

QMap<QString, CaptureMetadata> CaptureMetadataStore::load()
{
    QMap<QString, CaptureMetadata> map;
    // Presence is checked first, so a missing key gives an empty map with no warning, and nothing
    // is marked to be kept aside.
    const std::optional<QVariant> stored = m_defaults.object(key);
    if (!stored)
        return map;
    const std::optional<QByteArray> data = m_defaults.data(key);
    // Starts as an error, so a stored value that is not data takes the same unreadable path as
    // malformed JSON.
    JsonResult<QJsonObject> document = std::unexpected(JsonError { {}, QStringLiteral("not a data value") });
    if (data)
        document = Json::parseObject(*data);
    if (!document) {
        qCWarning(logApp).noquote() << "The stored capture metadata cannot be read:" << document.error().text();
        // Only a failure of the whole value sets this flag; a single bad record below is just left
        // out of the returned map.
        m_keepAside = true;
        return map;
    }
    for (auto it = document->begin(); it != document->end(); ++it) {
        // The key is passed as the error path, so the warning names the capture whose record
        // failed.
        JsonResult<CaptureMetadata> record = std::unexpected(JsonError { it.key(), QStringLiteral("not an object") });
        if (it->isObject())
            record = CaptureMetadata::fromJson(it->toObject(), it.key());
        if (!record) {
            qCWarning(logApp).noquote() << "Skipping a capture metadata record:" << record.error().text();
            continue;
        }
        map.insert(it.key(), std::move(*record));
    }
    return map;
}

void CaptureMetadataStore::save(const QMap<QString, CaptureMetadata>& map)
{
    QJsonObject object;
    for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), it->toJson());
    const JsonResult<QByteArray> encoded = Json::encodeCompact(object);
    // An encoding failure returns before keepAside, so both the unreadable stored value and the
    // pending flag last until a save that succeeds.
    if (!encoded)
        return;
    // The flag is used once: later saves overwrite the value without keeping it aside again.
    if (m_keepAside) {
        m_defaults.keepAside(key);
        m_keepAside = false;
    }
    m_defaults.setData(key, *encoded);
}

QCoro::Task<CaptureAnalysis> CaptureMetadataStore::analyze(QUrl url) const
{
    // Only copies are used after the first suspension: the store may be gone by then.
    const std::shared_ptr<TextRecognizer> recognizer = m_recognizer;
    const QString path = url.toLocalFile();
    QFuture<ImageResult<QImage>> loading = QtConcurrent::run([path] { return ImageLoader::load(path); });
    const ImageResult<QImage> image = co_await loading;
    // A null image is treated like a failed load, and so is a missing recognizer; each gives the
    // empty analysis.
    if (!image || image->isNull() || !recognizer)
        co_return CaptureAnalysis {};
    QCoro::Task<TextRecognitionResult> recognition
        = recognizer->recognize(*image, TextRecognitionOptions { .minimumTextHeight = minimumTextHeight });
    const TextRecognitionResult lines = co_await recognition;
    if (!lines)
        co_return CaptureAnalysis {};
    QStringList texts;
    for (const RecognizedLine& line : *lines)
        texts.append(line.text);
    CaptureAnalysis analysis;
    analysis.text = texts.join(QLatin1Char('\n'));
    // The file name goes on its own line ahead of the text, so its keywords count even when
    // recognition finds no lines. For example, "flight-booking.png" with no recognised text
    // suggests only Travel.
    analysis.suggestions = suggestLabels(QFileInfo(path).fileName() + QLatin1Char('\n') + analysis.text);
    co_return analysis;
}

const QList<std::pair<QString, QStringList>>& CaptureMetadataStore::keywordTable()
{
    // A function-local static, built once on first use; its order sets the order of the
    // suggestions.
    static const QList<std::pair<QString, QStringList>> table {
        { QStringLiteral("Receipt"), { "receipt", "invoice", "subtotal", "total", "tax", "order number" } },
        { QStringLiteral("Travel"), { "boarding", "flight", "hotel", "booking", "airport", "train" } },
        { QStringLiteral("Work"), { "meeting", "project", "deadline", "client", "roadmap", "slack" } },
        { QStringLiteral("Code"), { "github", "xcode", "swift", "javascript", "terminal", "pull request" } },
        { QStringLiteral("Shopping"), { "checkout", "basket", "delivery", "add to cart", "shipping" } },
        { QStringLiteral("Finance"), { "bank", "payment", "balance", "transaction", "statement" } },
        { QStringLiteral("Conversation"), { "message", "replied", "whatsapp", "telegram", "imessage" } },
        { QStringLiteral("Reference"), { "documentation", "article", "guide", "tutorial", "wikipedia" } },
        { QStringLiteral("Design"), { "figma", "prototype", "font", "colour", "color", "layout" } },
        { QStringLiteral("Social"), { "instagram", "linkedin", "reddit", "tiktok", "followers" } },
    };
    return table;
}

QStringList CaptureMetadataStore::suggestLabels(const QString& text)
{
    // Lowering only the text works because every keyword in the table is already lower case; a
    // keyword with a capital letter would never match.
    const QString lowered = text.toLower();
    QStringList labels;
    for (const auto& [label, keywords] : keywordTable()) {
        for (const QString& keyword : keywords) {
            // This is a plain substring match, not a whole-word match: "tax" also matches inside
            // "syntax", and "total" inside "subtotal".
            if (lowered.contains(keyword)) {
                labels.append(label);
                // Stopping at the first hit adds each label at most once.
                break;
            }
        }
    }
    return labels;
}

} // namespace glimplet

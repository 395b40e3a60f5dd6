/*
 * Keeps the editor's remembered styles in user defaults: one dictionary of changed style values
 * per tool, and one encoded presentation treatment. Layers are compared and restyled through their
 * normalised JSON, with sameJsonValue deciding what counts as a change. A null or missing new
 * value is stored as a reset marker, which styledObject later turns into removing that key. Only
 * keys in the tool's styleKeys are recorded or applied.
 */
#include "editor/model/EditorStylePreferences.h"

#include "editor/model/EditorDocument.h"
#include "platform/defaults/UserDefaults.h"

#include <QJsonArray>
#include <QVariantMap>

namespace glimplet {

namespace {

const QString kResetKey = QStringLiteral("resetToBuiltIn");

// True only for an object whose resetToBuiltIn member is the boolean true; a false flag or a
// non-object value never counts.
bool isResetMarker(const QJsonValue& value)
{
    const QJsonValue flag = value.toObject().value(kResetKey);
    return value.isObject() && flag.isBool() && flag.toBool();
}

} // namespace

bool sameJsonValue(const QJsonValue& a, const QJsonValue& b)
{
    // Numbers are compared first, by double value, so 4 and 4.0 match; every other type must match
    // exactly before its contents are checked.
    if (a.isDouble() && b.isDouble())
        return a.toDouble() == b.toDouble();
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case QJsonValue::Object: {
        const QJsonObject left = a.toObject();
        const QJsonObject right = b.toObject();
        // Equal sizes, plus every left key found on the right with a matching value, means both
        // objects hold exactly the same keys.
        if (left.size() != right.size())
            return false;
        for (auto it = left.begin(); it != left.end(); ++it) {
            if (!right.contains(it.key()) || !sameJsonValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    case QJsonValue::Array: {
        const QJsonArray left = a.toArray();
        const QJsonArray right = b.toArray();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!sameJsonValue(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

EditorStylePreferences::EditorStylePreferences(UserDefaults& defaults)
    : m_defaults(&defaults)
{ }

QString EditorStylePreferences::presentationStyleKey()
{
    return QStringLiteral("Glimplet.presentationStyle.v1");
}

QString EditorStylePreferences::toolStyleKey(EditorStyleTool tool)
{
    return QStringLiteral("Glimplet.toolStyle.v1.") + toRaw(tool);
}

QJsonObject EditorStylePreferences::resetMarker()
{
    return { { kResetKey, true } };
}

QJsonObject EditorStylePreferences::jsonForm(const QJsonObject& object)
{
    auto bytes = Json::encodeCompact(object);
    if (!bytes)
        return {};
    auto parsed = Json::parseObject(*bytes);
    return parsed ? *parsed : QJsonObject {};
}

void EditorStylePreferences::rememberChanges(
    const QList<std::pair<QJsonObject, QJsonObject>>& pairs, EditorStyleTool tool)
{
    if (pairs.isEmpty())
        return;
    const QString key = toolStyleKey(tool);
    // The tool's whole stored dictionary is read so that changed keys merge into it, leaving keys
    // these pairs do not touch as they were.
    QVariantMap stored = m_defaults->dictionary(key).value_or(QVariantMap {});
    const QSet<QString> keys = styleKeys(tool);
    bool changed = false;
    for (const auto& [before, after] : pairs) {
        for (const QString& styleKey : keys) {
            // A missing key reads as null, so a style changed to none differs from any value.
            const QJsonValue oldValue = before.value(styleKey);
            const QJsonValue newValue = after.value(styleKey);
            if (sameJsonValue(oldValue.isUndefined() ? QJsonValue() : oldValue,
                    newValue.isUndefined() ? QJsonValue() : newValue))
                continue;
            // Example: a key whose value goes from 4 to null or to missing is stored as
            // {"resetToBuiltIn": true}, and styledObject then removes that key from the layer.
            const QJsonValue remembered
                = newValue.isUndefined() || newValue.isNull() ? QJsonValue(resetMarker()) : newValue;
            stored.insert(styleKey, remembered.toVariant());
            changed = true;
        }
    }
    if (changed)
        m_defaults->setDictionary(key, stored);
}

QJsonObject EditorStylePreferences::styledObject(QJsonObject object, EditorStyleTool tool) const
{
    const QVariantMap stored = m_defaults->dictionary(toolStyleKey(tool)).value_or(QVariantMap {});
    const QSet<QString> keys = styleKeys(tool);
    // Stored entries outside the tool's current style keys are ignored, so keys no longer in
    // styleKeys never reach the layer.
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        if (!keys.contains(it.key()))
            continue;
        const QJsonValue value = QJsonValue::fromVariant(it.value());
        if (isResetMarker(value))
            object.remove(it.key());
        else
            object.insert(it.key(), value);
    }
    return object;
}

std::optional<MacRecipeTreatment> EditorStylePreferences::loadPresentationStyle() const
{
    const auto bytes = m_defaults->data(presentationStyleKey());
    if (!bytes)
        return std::nullopt;
    const auto object = Json::parseObject(*bytes);
    if (!object)
        return std::nullopt;
    auto treatment = MacRecipeTreatment::fromJson(*object);
    if (!treatment)
        return std::nullopt;
    return *treatment;
}

void EditorStylePreferences::savePresentationStyle(const EditorDocument& document)
{
    MacRecipeTreatment treatment(document);
    // Identity is stored here, so applying this style later through applyTreatment sets identity
    // adjustments instead of copying this document's.
    treatment.imageAdjustments = ImageAdjustments::identity();
    const auto bytes = Json::encodeCompact(treatment.toJson());
    // An encoding failure skips the write and leaves the previously stored style in place.
    if (bytes)
        m_defaults->setData(presentationStyleKey(), *bytes);
}

} // namespace glimplet

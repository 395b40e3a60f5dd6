#pragma once

#include "editor/model/EditorStyleTool.h"
#include "editor/model/MacRecipeTreatment.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QUuid>
#include <optional>
#include <utility>

namespace glimplet {

class EditorDocument;
class UserDefaults;

// The editor's style memory in the user defaults: the look of the document styled last (the presentation
// style) and, per annotation tool, the style values the user last changed on an existing layer. It keeps
// no state of its own and reads the store afresh on every call, so any number of documents can share or
// hold their own instance. Nothing here fails loudly: a value that cannot be stored, read or applied is
// skipped.
class EditorStylePreferences {
public:
    explicit EditorStylePreferences(UserDefaults& defaults);

    UserDefaults& defaults() const { return *m_defaults; }

    static QString presentationStyleKey(); // "Glimplet.presentationStyle.v1"
    static QString toolStyleKey(EditorStyleTool tool); // "Glimplet.toolStyle.v1.<tool>"

    // Stores, for each layer present in both lists (matched by id), the style keys whose JSON values
    // differ; a key that became missing is stored as the reset marker. Writes at most once, and only when
    // something changed.
    template <typename Layer>
    void rememberToolStyle(const QList<Layer>& before, const QList<Layer>& after, EditorStyleTool tool)
    {
        QHash<QUuid, QJsonObject> earlier;
        for (const Layer& layer : before)
            earlier.insert(layer.id, jsonForm(layer.toJson()));
        QList<std::pair<QJsonObject, QJsonObject>> pairs;
        for (const Layer& layer : after) {
            const auto it = earlier.constFind(layer.id);
            if (it != earlier.constEnd())
                pairs.append({ *it, jsonForm(layer.toJson()) });
        }
        rememberChanges(pairs, tool);
    }

    // The layer with the remembered style of its tool laid over it. The layer comes back unchanged when
    // the remembered values do not make a valid layer.
    template <typename Layer> Layer applyToolStyle(const Layer& layer, EditorStyleTool tool) const
    {
        auto styled = Layer::fromJson(styledObject(jsonForm(layer.toJson()), tool));
        return styled ? *styled : layer;
    }

    // The remembered presentation style; nothing when none is stored or it does not decode.
    std::optional<MacRecipeTreatment> loadPresentationStyle() const;
    // Stores the document's treatment, with identity image adjustments, as the presentation style.
    void savePresentationStyle(const EditorDocument& document);

    // The value stored for a style that the user changed to none.
    static QJsonObject resetMarker();

private:
    // The layer's JSON form as a generic reader sees it: what an encode and a parse give back, or an
    // empty object when the layer holds a number that cannot be written.
    static QJsonObject jsonForm(const QJsonObject& object);
    void rememberChanges(const QList<std::pair<QJsonObject, QJsonObject>>& pairs, EditorStyleTool tool);
    QJsonObject styledObject(QJsonObject object, EditorStyleTool tool) const;

    UserDefaults* m_defaults;
};

// Whether two JSON values are the same: numbers by value (4 equals 4.0), texts by content, objects and
// arrays member by member, null only to null.
bool sameJsonValue(const QJsonValue& a, const QJsonValue& b);

} // namespace glimplet

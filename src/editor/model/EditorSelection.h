#pragma once

#include <QUuid>
#include <optional>

namespace glimplet {

// What the user has selected in the editor: one layer (by kind and id), the screenshot, the main figure,
// the crop tool, or nothing. Not stored in project files.
class EditorSelection {
public:
    enum class Kind { additionalPuppet, arrow, text, shape, loupe, sticker, none, image, puppet, crop };

    EditorSelection() = default;

    static EditorSelection additionalPuppet(const QUuid& id) { return { Kind::additionalPuppet, id }; }
    static EditorSelection arrow(const QUuid& id) { return { Kind::arrow, id }; }
    static EditorSelection text(const QUuid& id) { return { Kind::text, id }; }
    static EditorSelection shape(const QUuid& id) { return { Kind::shape, id }; }
    static EditorSelection loupe(const QUuid& id) { return { Kind::loupe, id }; }
    static EditorSelection sticker(const QUuid& id) { return { Kind::sticker, id }; }
    static EditorSelection none() { return {}; }
    static EditorSelection image() { return { Kind::image, {} }; }
    static EditorSelection puppet() { return { Kind::puppet, {} }; }
    static EditorSelection crop() { return { Kind::crop, {} }; }

    Kind kind() const { return m_kind; }
    // The selected layer's id; nothing for the screenshot, the main figure, the crop tool and none.
    std::optional<QUuid> id() const { return m_id; }
    bool isNone() const { return m_kind == Kind::none; }

    friend bool operator==(const EditorSelection&, const EditorSelection&) = default;

private:
    EditorSelection(Kind kind, std::optional<QUuid> id)
        : m_kind(kind)
        , m_id(id)
    { }

    Kind m_kind = Kind::none;
    std::optional<QUuid> m_id;
};

} // namespace glimplet

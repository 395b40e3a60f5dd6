#pragma once

namespace glimplet {

// The alerts of a page's editor, in the order they are attached: when several are due, the first wins.
enum class EditorAlertKind {
    textRecognitionFailed, // "Couldn’t read the text"
    reviewRedactions, // "Review redactions before sharing"
    deleteCharacter, // "Delete this character?"
};

} // namespace glimplet

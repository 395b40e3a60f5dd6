#pragma once

namespace glimplet {

class CharacterPackModel;
class EditorViewModel;

// What the Characters sidebar and the figure inspectors work with: one page's editor (its view state and
// document) and the character library. Both outlive every view made from them.
struct CharacterSidebarContext {
    EditorViewModel& editor;
    CharacterPackModel& packs;
};

} // namespace glimplet

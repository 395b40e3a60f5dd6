#pragma once

namespace glimplet {

// The tabs of the editor's sticker tray.
enum class MacStickerTab { character, fluent, emoji, giphy };

} // namespace glimplet

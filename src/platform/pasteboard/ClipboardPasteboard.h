#pragma once

#include "platform/pasteboard/Pasteboard.h"

#include <QClipboard>

namespace glimplet {

// The desktop clipboard through Qt. On X11 the content lives in this process: it is gone when the program
// quits unless a clipboard manager took a copy.
class ClipboardPasteboard final : public Pasteboard {
public:
    explicit ClipboardPasteboard(QClipboard::Mode mode = QClipboard::Clipboard)
        : m_mode(mode)
    { }

    // The clipboard that copy and paste use.
    static ClipboardPasteboard& general();

    void clear() override;
    bool write(const QList<PasteboardItem>& items) override;
    QList<PasteboardItem> items() const override;
    // Asks for the text alone: another program's clipboard may offer many large formats.
    std::optional<QString> string() const override;

private:
    QClipboard::Mode m_mode;
};

} // namespace glimplet

#pragma once

#include "stickers/packs/StickerPackArtwork.h"
#include "stickers/packs/StickerPackDestination.h"
#include "stickers/packs/StickerPackDraft.h"
#include "stickers/packs/StickerPlacement.h"

#include <QHash>
#include <QString>
#include <QUuid>
#include <optional>

class QWidget;

namespace glimplet {

class FilePanels;
class Pasteboard;
class SharingPicker;
class UserDefaults;
class Workspace;

// What the studio reaches outside itself.
struct StickerPackStudioServices {
    UserDefaults& defaults; // the stored shirt areas
    Pasteboard& pasteboard;
    SharingPicker& sharing;
    FilePanels& filePanels;
    Workspace& workspace;
    QString telegramStickersAddress; // Telegram's sticker-bot page
    QString temporaryFolder; // where a shared sticker's file is written
};

// The sticker-pack studio's state and operations, without widgets: one draft, the pack's decorations, the
// per-sticker placements, and the copy, share and export actions that report through `message`. Nothing it
// edits goes back to the draft or the document; only shirt areas outlive it, in the user defaults.
class StickerPackStudioModel {
public:
    static constexpr int badgeTextLimit = 18;
    static constexpr int shirtTextLimit = 40;

    StickerPackStudioModel(StickerPackDraft draft, const StickerPackStudioServices& services);

    const StickerPackDraft& draft() const { return m_draft; }
    int selectedIndex() const { return m_selectedIndex; }
    const StickerPackEntry* selectedEntry() const;
    const QString& accent() const { return m_accent; }
    const QString& badgeText() const { return m_badgeText; }
    const QString& shirtText() const { return m_shirtText; }
    const QHash<QUuid, StickerPlacement>& placements() const { return m_placements; }
    bool settingShirtArea() const { return m_settingShirtArea; }
    const std::optional<QString>& message() const { return m_message; }
    StickerPackDestination destination() const { return m_destination; }

    void selectEntry(int index) { m_selectedIndex = index; }
    void setAccent(const QString& accent) { m_accent = accent; }
    void setDestination(StickerPackDestination destination) { m_destination = destination; }
    // Typed text, cut to the first 18 (badge) or 40 (shirt) user-perceived characters.
    void setBadgeText(const QString& text);
    void setShirtText(const QString& text);
    void moveDecoration(const QUuid& entryID, QPointF accent);
    // Keeps the area for the entry and under its key in the user defaults, and leaves shirt-area mode.
    void setShirtArea(const StickerPackEntry& entry, const QRectF& area);
    // Forgets the selected sticker's area, in memory and in the user defaults.
    void removeShirtArea();
    void toggleShirtAreaMode() { m_settingShirtArea = !m_settingShirtArea; }
    // "Remove shirt area" is offered for a selected sticker whose area has a size.
    bool showsRemoveShirtArea() const;

    // The entry drawn as the studio shows it (no interactions, no drawing overlay).
    StickerPackArtwork artwork(const StickerPackEntry& entry) const;
    QImage renderStickerEntry(const StickerPackEntry& entry, int pixels) const;
    std::optional<QByteArray> renderStickerPNG(const StickerPackEntry& entry, int pixels) const;

    QString subtitle() const;
    QString saveButtonLabel() const;

    void copySticker();
    // Writes the selected sticker to a temporary PNG and offers it next to `anchor` (the studio's window).
    void shareSticker(QWidget* anchor);
    // Asks for a folder, writes the pack's files into a new folder there and shows it in the file manager.
    void exportStickerPack(QWidget* parent);
    void openTelegramStickers();

private:
    StickerPackDraft m_draft;
    StickerPackStudioServices m_services;
    int m_selectedIndex = 0;
    QString m_accent;
    QString m_badgeText;
    QString m_shirtText;
    QHash<QUuid, StickerPlacement> m_placements;
    bool m_settingShirtArea = false;
    std::optional<QString> m_message;
    StickerPackDestination m_destination = StickerPackDestination::general;
};

} // namespace glimplet

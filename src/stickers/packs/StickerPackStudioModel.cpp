/*
 * Implements the studio model, which holds the draft by value, copies its pack-level decorations
 * out of it, and keeps per-sticker placements in a hash keyed by entry id. Shirt areas are loaded
 * from the user defaults when the model is built and are written back or removed there as the user
 * sets or clears them; accent positions stay in memory. All drawing goes through artwork(), which
 * merges the pack decorations with one entry's placement. Copy, share and export render through it
 * and leave their outcome in m_message for the view to show.
 */
#include "stickers/packs/StickerPackStudioModel.h"

#include "editor/model/ImagePasteboardItem.h"
#include "mascot/UserPerceivedText.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dialogs/FilePanels.h"
#include "platform/dialogs/SharingPicker.h"
#include "platform/files/FileOps.h"
#include "platform/images/ImageEncoder.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/workspace/Workspace.h"
#include "stickers/packs/StickerPackExport.h"

#include <QDir>
#include <QUrl>
#include <QWidget>

namespace glimplet {

namespace {

// The side of the square drawn for copying and sharing a single sticker.
constexpr int kCopyPixels = 640;

// A stored area is exactly four numbers: minimum x, minimum y, width, height.
std::optional<QRectF> storedShirtArea(const UserDefaults& defaults, const QString& key)
{
    const std::optional<QVariantList> values = defaults.array(key);
    // A missing key or a list of any length other than four gives nothing, so a damaged record
    // leaves the artwork's default area.
    if (!values || values->size() != 4)
        return std::nullopt;
    double numbers[4];
    for (int i = 0; i < 4; ++i) {
        const QMetaType::Type type = QMetaType::Type((*values)[i].typeId());
        if (type != QMetaType::Double && type != QMetaType::LongLong && type != QMetaType::Int)
            return std::nullopt;
        numbers[i] = (*values)[i].toDouble();
    }
    return QRectF(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace

// A draft without a head accent starts at "none", the stored name of the picker's "None" row. Only
// entries with a valid stored area get a placement, and their accent position stays unset.
StickerPackStudioModel::StickerPackStudioModel(
    StickerPackDraft draft, const StickerPackStudioServices& services)
    : m_draft(std::move(draft))
    , m_services(services)
    , m_accent(m_draft.headAccent.value_or(QStringLiteral("none")))
    , m_badgeText(m_draft.badgeText)
    , m_shirtText(m_draft.shirtText)
{
    for (const StickerPackEntry& entry : m_draft.entries) {
        if (const std::optional<QRectF> area = storedShirtArea(m_services.defaults, entry.placementKey))
            m_placements.insert(entry.id, StickerPlacement { std::nullopt, *area });
    }
}

// m_selectedIndex starts at 0, so the first sticker is selected; an empty draft or an out-of-range
// index gives null. The pointer refers into m_draft.entries.
const StickerPackEntry* StickerPackStudioModel::selectedEntry() const
{
    if (m_selectedIndex < 0 || m_selectedIndex >= m_draft.entries.size())
        return nullptr;
    return &m_draft.entries[m_selectedIndex];
}

void StickerPackStudioModel::setBadgeText(const QString& text)
{
    m_badgeText = leadingCharacters(text, badgeTextLimit);
}

void StickerPackStudioModel::setShirtText(const QString& text)
{
    m_shirtText = leadingCharacters(text, shirtTextLimit);
}

void StickerPackStudioModel::moveDecoration(const QUuid& entryID, QPointF accent)
{
    // operator[] adds an empty placement for an entry seen for the first time and keeps any shirt
    // area it already has.
    m_placements[entryID].accent = accent;
}

void StickerPackStudioModel::setShirtArea(const StickerPackEntry& entry, const QRectF& area)
{
    m_placements[entry.id].shirtArea = area;
    // Saved as x, y, width, height, the same order storedShirtArea() reads back.
    m_services.defaults.setArray(entry.placementKey, { area.x(), area.y(), area.width(), area.height() });
    m_settingShirtArea = false;
}

void StickerPackStudioModel::removeShirtArea()
{
    const StickerPackEntry* entry = selectedEntry();
    if (!entry)
        return;
    if (const auto found = m_placements.find(entry->id); found != m_placements.end())
        found->shirtArea.reset();
    m_services.defaults.remove(entry->placementKey);
}

bool StickerPackStudioModel::showsRemoveShirtArea() const
{
    const StickerPackEntry* entry = selectedEntry();
    if (!entry)
        return false;
    const std::optional<QRectF> area = m_placements.value(entry->id).shirtArea;
    // An area with zero width or height counts as none, so a 0-by-40 area hides the button.
    return area && area->width() != 0 && area->height() != 0;
}

StickerPackArtwork StickerPackStudioModel::artwork(const StickerPackEntry& entry) const
{
    // value() gives an empty placement for an entry never touched, so the artwork falls back to
    // its defaults for both fields.
    const StickerPlacement placement = m_placements.value(entry.id);
    return StickerPackArtwork { entry.image, entry.contentBounds, entry.faceBounds, m_accent, m_badgeText,
        m_shirtText, placement.accent, placement.shirtArea, false };
}

QImage StickerPackStudioModel::renderStickerEntry(const StickerPackEntry& entry, int pixels) const
{
    return artwork(entry).render(pixels);
}

std::optional<QByteArray> StickerPackStudioModel::renderStickerPNG(
    const StickerPackEntry& entry, int pixels) const
{
    // An image that cannot be drawn gives nothing, which the export takes as a sticker it cannot
    // render.
    const QImage image = renderStickerEntry(entry, pixels);
    if (image.isNull())
        return std::nullopt;
    return ImageEncoder::png(image);
}

QString StickerPackStudioModel::subtitle() const
{
    // For example, "Tuvo · 12 transparent stickers".
    return m_draft.name + QStringLiteral(" \u00B7 ") + QString::number(m_draft.entries.size())
        + QStringLiteral(" transparent stickers");
}

QString StickerPackStudioModel::saveButtonLabel() const
{
    return QStringLiteral("Save ") + StickerPackDestinations::title(m_destination)
        + QStringLiteral(" pack files\u2026");
}

void StickerPackStudioModel::copySticker()
{
    const StickerPackEntry* entry = selectedEntry();
    const QImage image = entry ? renderStickerEntry(*entry, kCopyPixels) : QImage();
    // A failed render, a failed pasteboard item and a refused pasteboard all end in the same
    // failure message.
    const std::optional<PasteboardItem> item = image.isNull() ? std::nullopt : makePasteboardItem(image);
    const bool copied = item && m_services.pasteboard.replaceContents(*item);
    m_message = copied ? QStringLiteral("Sticker copied\u2014paste it into another app.")
                       : QStringLiteral("Couldn\u2019t copy this sticker.");
}

void StickerPackStudioModel::shareSticker(QWidget* anchor)
{
    const StickerPackEntry* entry = selectedEntry();
    const std::optional<QByteArray> png = entry ? renderStickerPNG(*entry, kCopyPixels) : std::nullopt;
    if (!png || !anchor) {
        m_message = QStringLiteral("Couldn\u2019t prepare this sticker for sharing.");
        return;
    }
    // Each share writes a new file named with a fresh upper-case UUID, so repeated shares get
    // separate files in the temporary folder.
    const QString path
        = QDir(m_services.temporaryFolder)
              .filePath(QStringLiteral("Glimplet-Sticker-")
                  + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png"));
    if (FileResult<void> written = FileOps::createNew(path, *png); !written) {
        m_message = written.error().message;
        return;
    }
    m_services.sharing.show({ path }, anchor, anchor->rect());
}

void StickerPackStudioModel::exportStickerPack(QWidget* parent)
{
    FolderPanelOptions options;
    options.prompt = QStringLiteral("Export here");
    options.canCreateFolders = true;
    const std::optional<QString> chosen = m_services.filePanels.chooseFolder(options, parent);
    // Cancelling the panel returns without touching m_message, so the previous status stays on
    // screen.
    if (!chosen || chosen->isEmpty())
        return;
    const std::expected<QString, StickerPackError> folder = StickerPackExport::exportInto(
        *chosen, m_draft.name, m_draft.entries, m_destination,
        [this](const StickerPackEntry& entry, int pixels) { return renderStickerPNG(entry, pixels); },
        m_services.telegramStickersAddress);
    if (!folder) {
        m_message = folder.error().message;
        return;
    }
    // The new folder is shown in the file manager before the success message is set.
    m_services.workspace.revealFiles({ *folder });
    m_message = StickerPackExport::successMessage(m_draft.entries.size());
}

void StickerPackStudioModel::openTelegramStickers()
{
    const QUrl address(m_services.telegramStickersAddress, QUrl::StrictMode);
    // An address that does not parse strictly or has no scheme is ignored, and no message is set.
    if (address.isValid() && !address.scheme().isEmpty())
        m_services.workspace.openUrl(address);
}

} // namespace glimplet

/*
 * Builds the studio dialog's widgets over a StickerPackStudioModel and keeps them in step with it.
 * The constructor lays out a header, a fixed-size thumbnail list, the artwork pane and a scrolling
 * side panel. Each control's signal runs a model edit through change(), which then calls refresh()
 * to push the whole model state back into every control. refresh() blocks the signals of the
 * thumbnail list, both combo boxes and both text fields while it sets them, so showing state is
 * never taken for a new edit. The thumbnail list is filled once from the draft's entries and is
 * not rebuilt later.
 */
#include "stickers/packs/StickerPackStudio.h"

#include "platform/icons/Icons.h"
#include "stickers/packs/StickerArtworkView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// The sheet's fixed width; the thumbnail list and the side panel both take kColumnHeight, so the
// two columns stand the same height, and thumbnails are drawn 84 points high.
constexpr int kSheetWidth = 790;
constexpr int kColumnHeight = 395;
constexpr int kThumbnailHeight = 84;

// The head-accent picker's rows: shown text, stored accent name.
constexpr std::pair<const char*, const char*> kAccentChoices[]
    = { { "None", "none" }, { "Idea bulb", "idea" }, { "Sparkles", "sparkles" }, { "Heart", "heart" },
          { "Crown", "crown" }, { "Angel halo", "halo" }, { "Cupid heart", "cupid" } };

// Small dimmed text for hints and status, sized relative to the current font, so 0.85 of a
// 13-point font gives 11.05 points. Word wrap lets long help text grow downward instead of
// widening the 190-point panel.
QLabel* captionLabel(const QString& text, double scale)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    label->setFont(font);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Wraps content in a frameless scroll area of fixed size. The content is resized to the area's
// width, and with the vertical bar always shown and the horizontal one never shown, the usable
// width stays the same whether or not the content overflows.
QScrollArea* fixedScroll(QWidget* content, int width)
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setFixedSize(width, kColumnHeight);
    return scroll;
}

} // namespace

// m_model is built in the initializer list, before any widget, because makeHeader(),
// fillThumbnails() and makeSidePanel() read it. refresh() runs last because it dereferences every
// widget pointer.
StickerPackStudio::StickerPackStudio(
    StickerPackDraft draft, const StickerPackStudioServices& services, QWidget* parent)
    : QDialog(parent)
    , m_model(std::move(draft), services)
{
    setObjectName(QStringLiteral("stickerPackStudioSheet"));
    setWindowTitle(QStringLiteral("Make a sticker pack"));
    setFixedWidth(kSheetWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    layout->addWidget(makeHeader());

    auto* body = new QHBoxLayout;
    body->setSpacing(18);
    body->setAlignment(Qt::AlignTop);
    m_thumbnails = new QListWidget;
    m_thumbnails->setAccessibleName(QStringLiteral("Stickers"));
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setResizeMode(QListView::Adjust);
    m_thumbnails->setIconSize(QSize(kThumbnailHeight, kThumbnailHeight));
    // Each cell is 90 wide and 116 high: the 84-point icon plus 32 points for the name under it.
    m_thumbnails->setGridSize(QSize(90, kThumbnailHeight + 32));
    m_thumbnails->setSpacing(3);
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_thumbnails->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_thumbnails->setFrameShape(QFrame::NoFrame);
    m_thumbnails->setFixedSize(205, kColumnHeight);
    m_thumbnails->setStyleSheet(QStringLiteral(
        "QListWidget { background: transparent; }"
        "QListWidget::item { border-radius: 9px; background: rgba(0, 0, 0, 10); padding: 5px; }"
        "QListWidget::item:selected { background: palette(highlight); background: rgba(10, 100, 220, 36); "
        "color: palette(text); }"));
    fillThumbnails();
    // currentRowChanged reports -1 when no row is current; ignoring it keeps the model's
    // selection. refresh() blocks this signal while it sets the row, so only a user's click
    // reaches the model.
    connect(m_thumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            change([&] { m_model.selectEntry(row); });
    });
    body->addWidget(m_thumbnails, 0, Qt::AlignTop);

    m_artwork = new StickerArtworkView;
    // The entry is looked up when the drag is reported, not when the pane was built, so the accent
    // lands on whichever sticker is selected then; with nothing selected the drag is dropped.
    m_artwork->moveAccent = [this](QPointF point) {
        if (const StickerPackEntry* entry = m_model.selectedEntry())
            change([&] { m_model.moveDecoration(entry->id, point); });
    };
    // The model also saves the area in the user defaults and leaves shirt-area mode, so the
    // refresh that follows turns the button back to "Set shirt area".
    m_artwork->setShirtArea = [this](QRectF area) {
        if (const StickerPackEntry* entry = m_model.selectedEntry())
            change([&] { m_model.setShirtArea(*entry, area); });
    };
    body->addWidget(m_artwork, 0, Qt::AlignTop);
    body->addWidget(makeSidePanel(), 0, Qt::AlignTop);
    body->addStretch(1);
    layout->addLayout(body);
    refresh();
}

// The subtitle label starts empty; refresh() fills it with the model's name and count.
QWidget* StickerPackStudio::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(3);
    auto* title = new QLabel(QStringLiteral("Make a sticker pack"));
    QFont titleFont = title->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.35);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_subtitle = new QLabel;
    m_subtitle->setForegroundRole(QPalette::PlaceholderText);
    titles->addWidget(title);
    titles->addWidget(m_subtitle);
    row->addLayout(titles);
    row->addStretch(1);
    auto* close = new QPushButton(Icons::icon(QStringLiteral("xmark")), QStringLiteral("Close"));
    // Not auto-default, so pressing Enter in a text field goes to the save button, the only
    // default button, and never closes the sheet.
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(close, 0, Qt::AlignVCenter);
    return header;
}

QWidget* StickerPackStudio::makeSidePanel()
{
    auto* panel = new QWidget;
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(0, 0, 4, 0);
    rows->setSpacing(12);

    m_accent = new QComboBox;
    m_accent->setAccessibleName(QStringLiteral("Around the head"));
    // The stored accent name rides as item data, which is what the change handler sends to the
    // model and what refresh() finds the row by.
    for (const auto& [shown, name] : kAccentChoices)
        m_accent->addItem(QString::fromLatin1(shown), QString::fromLatin1(name));
    connect(m_accent, &QComboBox::currentIndexChanged, this,
        [this](int index) { change([&] { m_model.setAccent(m_accent->itemData(index).toString()); }); });
    rows->addWidget(new QLabel(QStringLiteral("Around the head")));
    rows->addWidget(m_accent);

    // Makes a line edit bound to one of the model's text setters through a member-function
    // pointer. It listens to textEdited, which only typing emits, not setText(). The model may
    // shorten the text to its limit, and refresh() then writes the shortened text back.
    const auto textField = [&](const QString& name, void (StickerPackStudioModel::*set)(const QString&)) {
        auto* field = new QLineEdit;
        field->setPlaceholderText(name);
        field->setAccessibleName(name);
        connect(field, &QLineEdit::textEdited, this,
            [this, set](const QString& text) { change([&] { (m_model.*set)(text); }); });
        rows->addWidget(field);
        return field;
    };
    m_badge = textField(QStringLiteral("Shirt badge"), &StickerPackStudioModel::setBadgeText);
    m_shirt = textField(QStringLiteral("Write on the shirt"), &StickerPackStudioModel::setShirtText);

    m_shirtAreaMode = new QPushButton;
    m_shirtAreaMode->setAutoDefault(false);
    connect(m_shirtAreaMode, &QPushButton::clicked, this,
        [this] { change([&] { m_model.toggleShirtAreaMode(); }); });
    rows->addWidget(m_shirtAreaMode);
    m_removeShirtArea = new QPushButton(QStringLiteral("Remove shirt area"));
    m_removeShirtArea->setAutoDefault(false);
    connect(m_removeShirtArea, &QPushButton::clicked, this,
        [this] { change([&] { m_model.removeShirtArea(); }); });
    rows->addWidget(m_removeShirtArea);
    m_shirtAreaHint = captionLabel({}, 0.85);
    rows->addWidget(m_shirtAreaHint);

    m_destination = new QComboBox;
    m_destination->setAccessibleName(QStringLiteral("Prepare for"));
    // Rows are added in the order of the destination table with no other insertions, so row i is
    // table entry i; the change handler depends on that to map an index straight back to a
    // destination. The raw name is kept as item data for refresh().
    for (const RawCase<StickerPackDestination>& destination : RawValues<StickerPackDestination>::table)
        m_destination->addItem(
            StickerPackDestinations::title(destination.value), QString::fromLatin1(destination.raw));
    connect(m_destination, &QComboBox::currentIndexChanged, this, [this](int index) {
        change([&] { m_model.setDestination(RawValues<StickerPackDestination>::table[index].value); });
    });
    rows->addWidget(new QLabel(QStringLiteral("Prepare for")));
    rows->addWidget(m_destination);
    m_destinationHelp = captionLabel({}, 0.78);
    rows->addWidget(m_destinationHelp);
    rows->addStretch(1);

    auto* copy
        = new QPushButton(Icons::icon(QStringLiteral("doc.on.doc")), QStringLiteral("Copy this sticker"));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, [this] { change([&] { m_model.copySticker(); }); });
    rows->addWidget(copy);
    auto* share = new QPushButton(
        Icons::icon(QStringLiteral("square.and.arrow.up")), QStringLiteral("Share this sticker\u2026"));
    share->setAutoDefault(false);
    connect(share, &QPushButton::clicked, this, [this] { change([&] { m_model.shareSticker(this); }); });
    rows->addWidget(share);
    // The label is left empty here; refresh() sets it from the model, so it names the chosen
    // destination.
    m_save = new QPushButton(Icons::icon(QStringLiteral("square.and.arrow.down")), QString());
    m_save->setDefault(true);
    connect(
        m_save, &QPushButton::clicked, this, [this] { change([&] { m_model.exportStickerPack(this); }); });
    rows->addWidget(m_save);
    m_telegram = new QPushButton(QStringLiteral("Open Telegram\u2019s @Stickers"));
    m_telegram->setAutoDefault(false);
    // Opening the address changes no model state, so it bypasses change() and no refresh follows.
    connect(m_telegram, &QPushButton::clicked, this, [this] { m_model.openTelegramStickers(); });
    rows->addWidget(m_telegram);
    m_message = captionLabel({}, 0.85);
    rows->addWidget(m_message);
    for (QPushButton* button : { copy, share, m_save, m_telegram })
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The side panel scrolls within a fixed 190-point column.
    return fixedScroll(panel, 190);
}

// Each picture is scaled to 168 pixels high, twice the 84-point icon size, keeping its aspect
// ratio.
void StickerPackStudio::fillThumbnails()
{
    for (const StickerPackEntry& entry : m_model.draft().entries) {
        // The same picture when selected: the list marks the selection with the cell's fill, not a tint.
        const QPixmap picture
            = QPixmap::fromImage(entry.image.scaledToHeight(kThumbnailHeight * 2, Qt::SmoothTransformation));
        QIcon icon(picture);
        icon.addPixmap(picture, QIcon::Selected);
        auto* item = new QListWidgetItem(icon, entry.name);
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        item->setToolTip(entry.name);
        m_thumbnails->addItem(item);
    }
}

void StickerPackStudio::refresh()
{
    // Every control whose signal edits the model is silenced until refresh() returns, so setting
    // them from the model cannot run change() again and recurse into refresh().
    const QSignalBlocker blockThumbnails(m_thumbnails);
    const QSignalBlocker blockAccent(m_accent);
    const QSignalBlocker blockBadge(m_badge);
    const QSignalBlocker blockShirt(m_shirt);
    const QSignalBlocker blockDestination(m_destination);

    m_subtitle->setText(m_model.subtitle());
    // When the model's index points outside the entries, -1 clears the list's selection, and the
    // artwork pane is hidden below.
    m_thumbnails->setCurrentRow(m_model.selectedEntry() ? m_model.selectedIndex() : -1);
    if (const StickerPackEntry* entry = m_model.selectedEntry()) {
        StickerPackArtwork artwork = m_model.artwork(*entry);
        // Only the pane's copy of the artwork shows the shirt-area drawing state; the model's
        // artwork() itself never sets it.
        artwork.settingShirtArea = m_model.settingShirtArea();
        m_artwork->setArtwork(artwork);
        m_artwork->show();
    } else {
        m_artwork->hide();
    }
    // findData gives -1 for an accent name that is not among the choices; std::max then shows the
    // first row, "None", while the model keeps its own value.
    m_accent->setCurrentIndex(std::max(0, m_accent->findData(m_model.accent())));
    // Text is only written when it differs, because setText() moves the cursor to the end and
    // clears the field's undo history; while the user types, the two usually match and their
    // cursor stays put.
    if (m_badge->text() != m_model.badgeText())
        m_badge->setText(m_model.badgeText());
    if (m_shirt->text() != m_model.shirtText())
        m_shirt->setText(m_model.shirtText());
    const bool setting = m_model.settingShirtArea();
    m_shirtAreaMode->setText(
        setting ? QStringLiteral("Cancel shirt area") : QStringLiteral("Set shirt area"));
    m_removeShirtArea->setVisible(m_model.showsRemoveShirtArea());
    m_shirtAreaHint->setText(setting
            ? QStringLiteral("Draw over clear fabric, avoiding hands and arms.")
            : QStringLiteral("Set a shirt area for each pose to show badges and text."));
    m_destination->setCurrentIndex(m_destination->findData(toRaw(m_model.destination())));
    m_destinationHelp->setText(StickerPackDestinations::helpText(m_model.destination()));
    m_save->setText(m_model.saveButtonLabel());
    // The Telegram button is shown only while Telegram is the destination.
    m_telegram->setVisible(m_model.destination() == StickerPackDestination::telegram);
    // The status line is hidden until an action has put a message in the model.
    m_message->setVisible(m_model.message().has_value());
    m_message->setText(m_model.message().value_or(QString()));
}

} // namespace glimplet

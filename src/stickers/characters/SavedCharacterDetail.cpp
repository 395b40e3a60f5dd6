/*
 * Shows one saved character's detail: the back link, an editable name field and a body that is
 * rebuilt only when its fingerprint changes. `refresh` looks the character up by id and returns
 * early if it is gone. Otherwise it sets the name field from the stored draft or the display name,
 * then compares a compact JSON fingerprint of the body's inputs. Typing stores a draft through
 * `CharacterSidebarActions`, and Return commits it with `renameVersion`. The body holds a header
 * with the pose count, the sticker pack button, generate and update buttons when the rules offer
 * them, a status block for a pending operation, and the pose grid, whose picks add a sticker to
 * the document.
 */
#include "stickers/characters/SavedCharacterDetail.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/window/EditorViewModel.h"
#include "stickers/characters/CharacterPoseGrid.h"
#include "stickers/characters/CharacterPoseLoopLoader.h"
#include "stickers/characters/CharacterPoseSticker.h"
#include "stickers/characters/CharacterSidebarActions.h"
#include "stickers/characters/CharacterSidebarRouting.h"
#include "stickers/characters/CharacterViewKit.h"
#include "stickers/characters/SavedCharacterRules.h"
#include "stickers/characters/StickerPackDraftLink.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// Pairs each image's JSON with whether its asset is loaded, so an image arriving later changes the
// fingerprint.
QJsonArray imagesJson(const QList<CharacterPackImage>& images, const QMap<QString, QImage>& loaded)
{
    QJsonArray array;
    for (const CharacterPackImage& image : images)
        array.append(QJsonArray { image.toJson(), loaded.contains(image.assetID) });
    return array;
}

// Everything the rows below the name field show, so they are built again only when it changes.
QByteArray bodyFingerprint(const CharacterPackModel& packs, const SavedCharacterInputs& inputs)
{
    // Records whether any operation exists, not only this character's, and whether the service is
    // usable, since both feed the body's controls.
    const QJsonObject fingerprint { { QStringLiteral("character"), inputs.character.toJson() },
        { QStringLiteral("images"), imagesJson(inputs.images, packs.images()) },
        { QStringLiteral("slots"), inputs.slotCount },
        { QStringLiteral("pack"), inputs.pack ? inputs.pack->toJson() : QJsonObject() },
        { QStringLiteral("operation"), inputs.operation ? inputs.operation->toJson() : QJsonObject() },
        { QStringLiteral("anyOperation"), packs.state().operation.has_value() },
        { QStringLiteral("busy"), packs.busy() }, { QStringLiteral("usable"), packs.isServiceUsable() } };
    return QJsonDocument(fingerprint).toJson(QJsonDocument::Compact);
}

// A bordered-prominent button: filled with the accent colour.
QPushButton* makeProminentButton(const QString& title, const QString& symbol, std::function<void()> action)
{
    QPushButton* button = CharacterViewKit::makeWideButton(title, symbol, std::move(action));
    button->setDefault(true);
    return button;
}

QWidget* makeStatusBlock(const CharacterSidebarContext& context, const CharacterPackOperation& operation)
{
    CharacterPackModel& packs = context.packs;
    auto* block = new QFrame;
    block->setObjectName(QStringLiteral("generationStatus"));
    QColor accent = block->palette().color(QPalette::Highlight);
    // An alpha of 15 out of 255 gives the highlight colour as a faint tint, about 6 %.
    block->setStyleSheet(
        QStringLiteral("QFrame#generationStatus { background: rgba(%1, %2, %3, 15); border-radius: 10px; }")
            .arg(accent.red())
            .arg(accent.green())
            .arg(accent.blue()));
    auto* rows = new QVBoxLayout(block);
    rows->setContentsMargins(10, 10, 10, 10);
    rows->setSpacing(7);

    auto* line = new QHBoxLayout;
    line->setSpacing(7);
    line->addWidget(new CharacterPoseLoopLoader(
        20, generationAnimates(operation, packs.busy()), context.editor.services().clock));
    auto* sentence = CharacterViewKit::makeCaption(generationStatusSentence(operation));
    sentence->setObjectName(QStringLiteral("generationSentence"));
    line->addWidget(sentence, 1);
    rows->addLayout(line);

    auto* progress = new QProgressBar;
    progress->setTextVisible(false);
    progress->setMaximumHeight(6);
    // The maximum is at least 1, because a 0-to-0 range would make `QProgressBar` show a busy
    // indicator.
    progress->setRange(0, int(std::max<qint64>(1, operation.total)));
    // The value is clamped to that maximum: with a total of 32 and 40 images it is 32; with a
    // total of 0 and any image it is 1.
    progress->setValue(int(std::min<qint64>(operation.images.size(), std::max<qint64>(1, operation.total))));
    rows->addWidget(progress);

    // The red error line appears only for the "failed" status and only when an error text is
    // present.
    if (operation.status == QStringLiteral("failed") && operation.error) {
        auto* error = CharacterViewKit::makeCaption(*operation.error);
        error->setObjectName(QStringLiteral("generationError"));
        error->setStyleSheet(QStringLiteral("color: #d70015;"));
        rows->addWidget(error);
    }
    if (const std::optional<QString> title = generationResumeTitle(operation)) {
        // The lambda holds `packs` by reference, so the model must outlive the button.
        QPushButton* resume = makeProminentButton(*title, {}, [&packs] { packs.resumeGeneration(); });
        resume->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        resume->setEnabled(!packs.busy());
        rows->addWidget(resume, 0, Qt::AlignLeft);
    } else {
        auto* hint
            = CharacterViewKit::makeCaption(QStringLiteral("You can continue editing your screenshot."), 10);
        hint->setObjectName(QStringLiteral("continueEditingHint"));
        rows->addWidget(hint);
    }
    return block;
}

} // namespace

SavedCharacterDetail::SavedCharacterDetail(
    const CharacterSidebarContext& context, QString characterID, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_id(std::move(characterID))
{
    setObjectName(QStringLiteral("savedCharacterDetail"));
    QVBoxLayout* rows = CharacterViewKit::makeRowsUnderAllCharacters(*this, context);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("characterName"));
    m_name->setPlaceholderText(QStringLiteral("Character name"));
    // `textEdited` fires only for user edits, so `refresh`'s own `setText` does not store a draft.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        CharacterSidebarActions::setCharacterNameDraft(m_context, m_id, text);
    });
    connect(m_name, &QLineEdit::returnPressed, this, &SavedCharacterDetail::rename);
    rows->addWidget(m_name);
    m_body = new QWidget;
    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);
    rows->addWidget(m_body);
    refresh();
}

void SavedCharacterDetail::refresh()
{
    const CharacterPackState& state = m_context.packs.state();
    const std::optional<CharacterPackVersion> character = findSavedCharacter(state, m_id);
    if (!character)
        return; // the sidebar leaves this view
    const QString fallback = savedCharacterDisplayName(*character, savedCharacterPosition(state, m_id));
    const QString name = CharacterSidebarActions::characterNameDraft(m_context, m_id, fallback);
    // Comparing first keeps `setText` from resetting the cursor while the text is already right.
    if (m_name->text() != name)
        m_name->setText(name);
    const QByteArray shown = bodyFingerprint(m_context.packs, savedCharacterInputs(state, *character));
    // An unchanged fingerprint keeps the body, including the grid, as it is.
    if (shown == m_bodyShown)
        return;
    m_bodyShown = shown;
    rebuildBody();
}

void SavedCharacterDetail::rename()
{
    const std::optional<CharacterPackVersion> character = findSavedCharacter(m_context.packs.state(), m_id);
    if (!character)
        return;
    // The field shows the draft, or the display name when nothing was typed; the model trims it, keeps 30
    // characters and ignores an empty name.
    m_context.packs.renameVersion(*character, m_name->text());
}

void SavedCharacterDetail::rebuildBody()
{
    // The cast relies on the constructor having given `m_body` a `QVBoxLayout`.
    auto* rows = static_cast<QVBoxLayout*>(m_body->layout());
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old grid is only scheduled for deletion, so the pointer is cleared before any new grid
    // replaces it.
    m_grid = nullptr;
    CharacterPackModel& packs = m_context.packs;
    const std::optional<CharacterPackVersion> character = findSavedCharacter(packs.state(), m_id);
    // If the character is gone, the body stays empty.
    if (!character)
        return;
    const SavedCharacterInputs inputs = savedCharacterInputs(packs.state(), *character);
    const CharacterSidebarContext context = m_context;
    const bool busy = packs.busy();
    const bool usable = packs.isServiceUsable();

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* chooseTitle = new QLabel(QStringLiteral("Choose a pose"));
    chooseTitle->setFont(CharacterViewKit::font(13, QFont::DemiBold));
    headerRow->addWidget(chooseTitle);
    headerRow->addStretch(1);
    auto* count = CharacterViewKit::makeCaption(
        QStringLiteral("%1/%2").arg(inputs.images.size()).arg(inputs.slotCount));
    count->setObjectName(QStringLiteral("poseCount"));
    count->setWordWrap(false);
    headerRow->addWidget(count);
    rows->addWidget(header);

    QPushButton* pack = CharacterViewKit::makeWideButton(QStringLiteral("Make a sticker pack"),
        QStringLiteral("square.stack.3d.up"), [context, images = inputs.images, version = *character] {
            StickerPackDraftLink::openCharacterStickerPack(context, images, version);
        });
    // With no images, there is nothing to make a pack from.
    pack->setEnabled(!inputs.images.isEmpty());
    rows->addWidget(pack);
    if (offersPoseGeneration(inputs)) {
        QPushButton* generate = makeProminentButton(QStringLiteral("Generate 32 poses"),
            QStringLiteral("sparkles"), [&packs, id = m_id] { packs.startGeneration(true, id, false); });
        // Generation and updating both need an idle model and a usable service.
        generate->setEnabled(!busy && usable);
        rows->addWidget(generate);
    }
    if (offersStickerUpdate(inputs)) {
        QPushButton* update = makeProminentButton(QStringLiteral("Update stickers"),
            QStringLiteral("arrow.triangle.2.circlepath"), [&packs, id = m_id] { packs.updateStickers(id); });
        update->setEnabled(!busy && usable);
        rows->addWidget(update);
    }
    if (inputs.operation)
        rows->addWidget(makeStatusBlock(m_context, *inputs.operation));

    m_grid = new CharacterPoseGrid(m_context, inputs);
    // `slot` indexes the copy of `inputs.images` taken at this build and the current grid's slot
    // image.
    connect(m_grid, &CharacterPoseGrid::posePicked, this, [this, inputs](int slot) {
        // The tray stays open and the detail stays; the new sticker is selected on the canvas.
        addCharacterPoseSticker(
            m_context.editor.document(), inputs.images[slot].pose, m_grid->slotImage(slot), inputs.character);
    });
    rows->addWidget(m_grid);
}

} // namespace glimplet

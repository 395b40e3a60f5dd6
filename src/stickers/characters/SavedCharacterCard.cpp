/*
 * Builds one saved character's card: an open button whose face stacks the thumbnail, the name and,
 * when the character has an operation, a loader with a status line. A delete tool button shares
 * the button's grid cell at the top-right corner. Both clicks pass the character id and a copy of
 * the context to `CharacterSidebarActions`. The card holds no model state after construction, so a
 * change in the model needs a new card.
 */
#include "stickers/characters/SavedCharacterCard.h"

#include "characters/packs/CharacterPackModel.h"
#include "editor/window/EditorViewModel.h"
#include "platform/icons/Icons.h"
#include "stickers/characters/CharacterCardButton.h"
#include "stickers/characters/CharacterPoseLoopLoader.h"
#include "stickers/characters/CharacterSidebarActions.h"
#include "stickers/characters/CharacterSidebarRouting.h"
#include "stickers/characters/CharacterViewKit.h"
#include "stickers/characters/SavedCharacterRules.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// The first of the character's own looks, fitted into 56 × 64; the person symbol when there is none.
QLabel* makeThumbnail(const CharacterPackModel& packs, const CharacterPackVersion& character, qreal scale)
{
    auto* thumbnail = new QLabel;
    thumbnail->setFixedSize(56, 64);
    thumbnail->setAlignment(Qt::AlignCenter);
    const QImage look
        = character.images.isEmpty() ? QImage() : packs.images().value(character.images.first().assetID);
    if (look.isNull()) {
        thumbnail->setPixmap(Icons::pixmap(QStringLiteral("person.crop.square"), 40, {}, scale));
        return thumbnail;
    }
    QPixmap pixmap = QPixmap::fromImage(
        look.scaled(QSize(56, 64) * scale, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(scale);
    thumbnail->setPixmap(pixmap);
    return thumbnail;
}

} // namespace

SavedCharacterCard::SavedCharacterCard(const CharacterSidebarContext& context,
    const CharacterPackVersion& character, int number, QWidget* parent)
    : QWidget(parent)
{
    const CharacterPackModel& packs = context.packs;
    const QString name = savedCharacterDisplayName(character, number);
    setObjectName(QStringLiteral("savedCharacterCard%1").arg(number));

    m_open = new CharacterCardButton(0.045, 0.07, 11);
    m_open->setObjectName(QStringLiteral("openSavedCharacter"));
    m_open->setToolTip(QStringLiteral("Open ") + name + QStringLiteral(" poses"));
    // The accessible name reuses the tooltip, so both read "Open <name> poses".
    m_open->setAccessibleName(m_open->toolTip());
    m_open->setFixedWidth(88);
    m_open->addToFace(makeThumbnail(packs, character, devicePixelRatioF()));
    auto* title = new QLabel(name);
    title->setObjectName(QStringLiteral("cardName"));
    title->setFont(CharacterViewKit::font(10, QFont::DemiBold));
    m_open->addToFace(title);
    // The status row appears only while an operation exists for this character's id.
    if (const auto operation = characterOperation(packs.state(), character.id)) {
        auto* status = new QWidget;
        auto* row = new QHBoxLayout(status);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(3);
        row->addWidget(new CharacterPoseLoopLoader(
            13, generationAnimates(*operation, packs.busy()), context.editor.services().clock));
        auto* text = CharacterViewKit::makeCaption(savedCharacterCardStatus(*operation), 8);
        text->setObjectName(QStringLiteral("cardStatus"));
        // Replaces the caption's font with a medium 8-pixel one; turning wrapping off keeps the
        // status on one line.
        text->setFont(CharacterViewKit::font(8, QFont::Medium));
        text->setWordWrap(false);
        row->addWidget(text);
        m_open->addToFace(status);
    }
    connect(m_open, &QAbstractButton::clicked, this,
        [context, id = character.id] { CharacterSidebarActions::openSavedCharacter(context, id); });

    auto* remove = new QToolButton;
    remove->setObjectName(QStringLiteral("deleteSavedCharacter"));
    remove->setAutoRaise(true);
    remove->setIcon(Icons::icon(QStringLiteral("xmark.circle.fill")));
    remove->setIconSize(QSize(14, 14));
    remove->setToolTip(QStringLiteral("Delete ") + name);
    remove->setAccessibleName(remove->toolTip());
    remove->setCursor(Qt::PointingHandCursor);
    connect(remove, &QToolButton::clicked, this,
        [context, id = character.id] { CharacterSidebarActions::requestCharacterDeletion(context, id); });
    m_delete = remove;

    // Both widgets sit in cell (0, 0); the delete button is added later and aligned top-right, so
    // it lies over the card's corner.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_open, 0, 0, Qt::AlignTop);
    stack->addWidget(remove, 0, 0, Qt::AlignTop | Qt::AlignRight);
}

} // namespace glimplet

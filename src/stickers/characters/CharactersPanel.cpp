/*
 * Builds the Characters panel: a title, a Default section made once, and a "Yours" layout rebuilt
 * from the character pack model. `refresh` serialises everything "Yours" shows into compact JSON:
 * the first three versions, whether each one's first look is loaded, the pending operation, the
 * busy flag and service availability. It rebuilds only when that text differs from the last one,
 * so a refresh that changes nothing leaves the existing widgets in place. The fingerprint is a
 * non-empty JSON object, so the constructor's call to `refresh` always builds the section once.
 * Clicks go to `CharacterSidebarActions` with a copy of the context.
 */
#include "stickers/characters/CharactersPanel.h"

#include "characters/packs/CharacterPackModel.h"
#include "mascot/TuvoMascotBody.h"
#include "platform/icons/Icons.h"
#include "platform/json/RawEnum.h"
#include "stickers/characters/CharacterCardButton.h"
#include "stickers/characters/CharacterGenerationCard.h"
#include "stickers/characters/CharacterSidebarActions.h"
#include "stickers/characters/CharacterViewKit.h"
#include "stickers/characters/NewCharacterSlot.h"
#include "stickers/characters/SavedCharacterCard.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// One built-in character: the id goes to the mascot style and to `addDefaultCharacter`, and the
// name is used for the label and the accessible name.
struct DefaultCharacter {
    const char* id;
    const char* name;
};
constexpr DefaultCharacter kDefaultCharacters[] = { { "tuvo", "Tuvo" }, { "imra", "Imra" } };

// Starts from the regular caption for its secondary colour and wrapping, then swaps in a demi-bold
// 11-pixel font.
QLabel* makeSectionCaption(const QString& text)
{
    auto* caption = CharacterViewKit::makeCaption(text);
    caption->setFont(CharacterViewKit::font(11, QFont::DemiBold));
    return caption;
}

// The button's picture: the happy figure presenting, a 0.28 scale of the body from its top centre, in a
// 56 × 64 frame that cuts off the rest.
QPixmap defaultCharacterPreview(const QString& id, qreal scale)
{
    TuvoMascotStyle style;
    style.setCharacter(id);
    // Only the id "creature" gets the pink outfit; every other id gets green.
    style.outfit = id == QStringLiteral("creature") ? QStringLiteral("pink") : QStringLiteral("green");
    style.pose = TuvoMascotPose::presenting;
    const TuvoMascotBody body { toRaw(PuppetEmotion::happy), style, {} };
    // The second argument is the 64-point frame height divided by the 0.28 scale (about 228.6), so
    // the rendered height matches the frame.
    const QImage figure = body.render(0.28 * scale, 64 / 0.28);
    // The frame is in device pixels: at a scale of 2 it is 112 × 128.
    QImage framed(QSize(56, 64) * scale, QImage::Format_ARGB32_Premultiplied);
    framed.fill(Qt::transparent);
    QPainter painter(&framed);
    // Centres the figure horizontally and aligns its top; whatever falls outside 56 × 64 is cut
    // off by the image bounds.
    painter.drawImage(QPointF((framed.width() - figure.width()) / 2.0, 0), figure);
    painter.end();
    QPixmap pixmap = QPixmap::fromImage(framed);
    // With the ratio set, the label shows the 112 × 128 image as 56 × 64 logical pixels.
    pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

// What the "Yours" section is drawn from, to tell whether it must be built again.
QByteArray yoursFingerprint(const CharacterPackModel& packs)
{
    const CharacterPackState& state = packs.state();
    QJsonArray shown;
    // Only the first three versions get cards, so a change to a later version does not cause a
    // rebuild.
    for (qsizetype i = 0; i < std::min<qsizetype>(3, state.versions.size()); ++i) {
        const CharacterPackVersion& version = state.versions[i];
        const QString look = version.images.isEmpty() ? QString() : version.images.first().assetID;
        // Pairs each version's JSON with whether its first look is among the loaded images, so a
        // thumbnail that finishes loading later changes the fingerprint.
        shown.append(QJsonArray { version.toJson(), packs.images().contains(look) });
    }
    const CharacterServiceAvailability& availability = packs.serviceAvailability();
    const QJsonObject fingerprint { { QStringLiteral("shown"), shown },
        { QStringLiteral("operation"), state.operation ? state.operation->toJson() : QJsonObject() },
        { QStringLiteral("busy"), packs.busy() }, { QStringLiteral("available"), availability.available },
        { QStringLiteral("message"), availability.message.value_or(QString()) } };
    // `QJsonObject` keeps its keys sorted, so equal contents always serialise to the same bytes
    // and `refresh` can compare them directly.
    return QJsonDocument(fingerprint).toJson(QJsonDocument::Compact);
}

} // namespace

CharactersPanel::CharactersPanel(const CharacterSidebarContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("charactersPanel"));
    // `m_yours` must exist before the constructor's closing `refresh`, which fills it.
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(16);
    auto* title = new QLabel(QStringLiteral("Characters"));
    title->setFont(CharacterViewKit::font(15, QFont::Bold));
    rows->addWidget(title);
    rows->addWidget(makeDefaultSection());
    // The layout is nested inside `rows` and is emptied and refilled on each rebuild, while the
    // title and the Default section stay as they are.
    m_yours = new QVBoxLayout;
    m_yours->setSpacing(8);
    rows->addLayout(m_yours);
    refresh();
}

QWidget* CharactersPanel::makeDefaultSection()
{
    auto* section = new QWidget;
    auto* stack = new QVBoxLayout(section);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    stack->addWidget(makeSectionCaption(QStringLiteral("Default")));
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const DefaultCharacter& character : kDefaultCharacters) {
        const QString id = QString::fromLatin1(character.id);
        const QString name = QString::fromLatin1(character.name);
        auto* button = new CharacterCardButton(0.045, 0.07, 11);
        button->setObjectName(QStringLiteral("addDefaultCharacter-") + id);
        button->setAccessibleName(QStringLiteral("Add ") + name);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* preview = new QLabel;
        preview->setFixedSize(56, 64);
        // The preview is rendered at the panel's device pixel ratio at construction time.
        preview->setPixmap(defaultCharacterPreview(id, devicePixelRatioF()));
        button->addToFace(preview);
        auto* label = new QLabel(name);
        label->setFont(CharacterViewKit::font(10, QFont::DemiBold));
        button->addToFace(label);
        // Copying the context keeps `this` out of the lambda; each button also captures its own
        // id.
        const CharacterSidebarContext context = m_context;
        connect(button, &QAbstractButton::clicked, this,
            [context, id] { CharacterSidebarActions::addDefaultCharacter(context, id); });
        // A stretch of 1 on each button splits the row equally between the two characters.
        row->addWidget(button, 1);
    }
    stack->addLayout(row);
    return section;
}

void CharactersPanel::refresh()
{
    const QByteArray shown = yoursFingerprint(m_context.packs);
    // An unchanged fingerprint means nothing "Yours" shows has changed, so the widgets are kept.
    if (shown == m_yoursShown)
        return;
    m_yoursShown = shown;
    rebuildYours();
}

void CharactersPanel::rebuildYours()
{
    // `takeAt(0)` repeats until it returns null, which empties the layout; nested layouts are not
    // widgets and go only with their item.
    while (QLayoutItem* item = m_yours->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Hiding first keeps an old widget from showing until it is destroyed; `deleteLater`
            // defers destruction to the event loop, which keeps a widget alive if this rebuild
            // runs inside one of its own signals.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const CharacterPackModel& packs = m_context.packs;
    const CharacterSidebarContext context = m_context;
    m_yours->addWidget(makeSectionCaption(QStringLiteral("Yours")));
    const CharacterServiceAvailability& availability = packs.serviceAvailability();
    // The notice and "Check again" come before the cards and do not replace them; the cards or the
    // generation card still follow.
    if (!availability.available) {
        auto* notice = new QWidget;
        notice->setObjectName(QStringLiteral("availabilityNotice"));
        auto* line = new QHBoxLayout(notice);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(5);
        auto* symbol = new QLabel;
        symbol->setPixmap(
            Icons::pixmap(QStringLiteral("exclamationmark.circle"), 13, {}, devicePixelRatioF()));
        line->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = CharacterViewKit::makeCaption(
            availability.message.value_or(QStringLiteral("Character creation is unavailable right now.")));
        text->setObjectName(QStringLiteral("availabilityMessage"));
        line->addWidget(text, 1);
        m_yours->addWidget(notice);
        auto* again = new QPushButton(QStringLiteral("Check again"));
        again->setObjectName(QStringLiteral("checkAgain"));
        again->setFont(CharacterViewKit::font(11));
        again->setAutoDefault(false);
        connect(again, &QPushButton::clicked, this,
            [context] { CharacterSidebarActions::recheckCharacterService(context); });
        m_yours->addWidget(again, 0, Qt::AlignLeft);
    }
    const QList<CharacterPackVersion>& versions = packs.state().versions;
    // With no saved version, only the generation card is shown, disabled while the model is busy,
    // and the slot row is skipped.
    if (versions.isEmpty()) {
        auto* card = new CharacterGenerationCard;
        card->setEnabled(!packs.busy());
        connect(card, &QAbstractButton::clicked, this,
            [context] { CharacterSidebarActions::startNewCharacter(context); });
        m_yours->addWidget(card);
        return;
    }
    auto* slotRow = new QWidget;
    slotRow->setObjectName(QStringLiteral("characterSlots"));
    auto* row = new QHBoxLayout(slotRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // There are always three places: saved cards first, then free slots numbered on. With one
    // version the row is card 1, slot 2 and slot 3; versions past the third are not shown.
    for (int i = 0; i < 3; ++i) {
        if (i < versions.size()) {
            row->addWidget(new SavedCharacterCard(context, versions[i], i + 1), 0, Qt::AlignTop);
            continue;
        }
        // The pending-operation flag changes the slot's tooltip to point at retrying or cancelling
        // the current generation.
        auto* slot = new NewCharacterSlot(i + 1, packs.busy(), packs.state().operation.has_value());
        connect(slot, &QAbstractButton::clicked, this,
            [context] { CharacterSidebarActions::startNewCharacter(context); });
        row->addWidget(slot, 0, Qt::AlignTop);
    }
    // The trailing stretch keeps the fixed-width cards packed to the left.
    row->addStretch(1);
    m_yours->addWidget(slotRow);
}

} // namespace glimplet

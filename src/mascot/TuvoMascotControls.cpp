/*
 * Builds the panel as a vertical stack of slots, each control wired to change one field of the
 * bound style through `write`, which copies the current style, applies the change, stores it and
 * calls `refresh`. `refresh` reads the style back and pushes it into every control with signals
 * blocked, while `m_refreshing` makes both `write` and `refresh` ignore calls that arrive during a
 * refresh. What is shown depends on two facts of the style: whether it uses the 3D studio render
 * and whether a fixed pose is chosen. The pose grid, outfit grid and badge controls get a shared
 * binding whose setter stores the style and refreshes the whole panel. Free helpers give the
 * accent list, the reaction segments, the grid columns and the weight percent shown.
 */
#include "mascot/TuvoMascotControls.h"

#include "mascot/MascotBadgeControls.h"
#include "mascot/MascotCatalogue.h"
#include "mascot/MascotOutfitGrid.h"
#include "mascot/MascotPoseGrid.h"
#include "mascot/UserPerceivedText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace glimplet {

namespace {

// Limit handed to `leadingCharacters` when the shirt text is stored; a longer paste is cut before
// it reaches the style.
constexpr int kShirtTextLimit = 40;
// Sliders hold integers: thousandths of the weight factor and tenths of a degree.
constexpr int kWeightSteps = 1000;
// The rotation sliders span -1800 to 1800, that is -180 to 180 degrees; a slider value of 455 is
// stored as 45.5 degrees.
constexpr int kRotationSteps = 10;

// Upper-cases only the first character, so "warm" shows as "Warm"; an empty string comes back
// unchanged.
QString capitalised(const QString& raw)
{
    return raw.isEmpty() ? raw : raw.left(1).toUpper() + raw.mid(1);
}

// Each entry shows the capitalised raw text and keeps the raw text as item data, which `select`
// looks up and the activated handlers turn back into the enum; entries follow the order of
// `allCases<E>()`.
template <typename E> void fillEnumPicker(QComboBox* picker)
{
    for (E value : allCases<E>())
        picker->addItem(capitalised(toRaw(value)), toRaw(value));
}

// Shows the entry whose data is `value`, or none.
void select(QComboBox* picker, const QString& value)
{
    // Blocked so that listeners to the picker's own signals do not see a change made by `refresh`.
    const QSignalBlocker blocker(picker);
    // `findData` gives -1 when no entry carries `value`, which leaves the picker with no current
    // entry.
    picker->setCurrentIndex(picker->findData(value));
}

// Sets the value without `valueChanged`, so a refresh does not send the value back through
// `write`; QSlider clamps values outside its range.
void setSliderQuietly(QSlider* slider, int value)
{
    const QSignalBlocker blocker(slider);
    slider->setValue(value);
}

// Checks the button with `id`, or none when no button has it.
void checkOnly(QButtonGroup* group, int id)
{
    // The group's own signals and each button's `toggled` are blocked, so checking here triggers
    // no handler.
    const QSignalBlocker blocker(group);
    // An exclusive group will not let its checked button be unchecked, so exclusivity is lifted
    // while buttons are set; without this an id with no button would leave the old one checked.
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) {
        const QSignalBlocker buttonBlocker(button);
        button->setChecked(group->id(button) == id);
    }
    group->setExclusive(true);
}

// Draws a 28 × 28 circle at twice the pixel density; a selected swatch gets a 3-pixel accent ring
// on an ellipse inset by 1.5, so the stroke spans exactly 0 to 28 and stays inside the icon.
QIcon swatchIcon(const QColor& color, bool selected, const QColor& accent)
{
    QPixmap pixmap(QSize(28, 28) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(0, 0, 28, 28));
    if (selected) {
        painter.setPen(QPen(accent, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1.5, 1.5, 25, 25));
    }
    return QIcon(pixmap);
}

} // namespace

const std::vector<HeadAccentChoice>& headAccentChoices()
{
    // Built once; the "none" id is turned into a reset accent by the accent picker's handler
    // rather than stored.
    static const std::vector<HeadAccentChoice> choices {
        { QStringLiteral("none"), QStringLiteral("None") },
        { QStringLiteral("idea"), QStringLiteral("Idea bulb") },
        { QStringLiteral("sparkles"), QStringLiteral("Sparkles") },
        { QStringLiteral("heart"), QStringLiteral("Heart") },
        { QStringLiteral("crown"), QStringLiteral("Crown") },
        { QStringLiteral("halo"), QStringLiteral("Angel halo") },
        { QStringLiteral("cupid"), QStringLiteral("Cupid heart") },
    };
    return choices;
}

const std::vector<PuppetEmotion>& reactionOptions()
{
    // The order here is the left-to-right order of the reaction segments.
    static const std::vector<PuppetEmotion> options { PuppetEmotion::happy, PuppetEmotion::surprised,
        PuppetEmotion::concerned, PuppetEmotion::confused };
    return options;
}

MascotGridColumns panelGridColumns()
{
    return { 3, 10, 7 };
}

int bodyWeightPercent(const TuvoMascotStyle& style)
{
    if (!style.bodyWidth || !std::isfinite(*style.bodyWidth))
        return 100;
    if (*style.bodyWidth < 0.75)
        return 75;
    return int(std::trunc(std::min(*style.bodyWidth, 1.4) * 100));
}

// Slots are added top to bottom in the numbered order below, which is the order the user sees; the
// pickers are given their items here except the character picker, which `refresh` fills.
TuvoMascotControls::TuvoMascotControls(MascotBinding<TuvoMascotStyle> style,
    std::optional<MascotBinding<PuppetEmotion>> reaction, bool showsCharacterPicker, QWidget* parent)
    : QWidget(parent)
    , m_style(std::move(style))
    , m_reaction(std::move(reaction))
    , m_showsCharacterPicker(showsCharacterPicker)
{
    // Installed on the panel itself, so `addSlot` reaches it through `layout()`.
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setAlignment(Qt::AlignTop);

    // The children write through the same binding and the whole panel follows.
    const MascotBinding<TuvoMascotStyle> shared { [this] { return m_style.get(); },
        [this](const TuvoMascotStyle& value) {
            // This setter does not pass through `write`, so it is not blocked by `m_refreshing`; a
            // refresh it starts while one runs returns at once.
            m_style.set(value);
            refresh();
        } };

    // 1. Movement.
    {
        auto* row = new QWidget(this);
        row->setAccessibleName(QStringLiteral("Character movement"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // Button id 0 is free arms and id 1 fixed poses; `refresh` checks 1 exactly when a pose
        // other than free arms is set.
        m_movement = new QButtonGroup(row);
        const QString titles[] = { QStringLiteral("Stretch arms"), QStringLiteral("Character poses") };
        for (int value = 0; value < 2; ++value) {
            auto* segment = new QPushButton(titles[value], row);
            segment->setObjectName(
                value == 0 ? QStringLiteral("stretchArms") : QStringLiteral("characterPoses"));
            segment->setCheckable(true);
            m_movement->addButton(segment, value);
            layout->addWidget(segment);
        }
        connect(m_movement, &QButtonGroup::idClicked, this, [this](int value) {
            // Choosing fixed poses keeps a fixed pose already set and only turns an unset or
            // free-arms pose into "presenting".
            write([value](TuvoMascotStyle& s) {
                if (value == 0) {
                    s.pose = TuvoMascotPose::freeArms;
                } else if (!s.pose || *s.pose == TuvoMascotPose::freeArms) {
                    s.pose = TuvoMascotPose::presenting;
                }
            });
        });
        addSlot(row);
    }

    // 2. Character.
    m_characterSlot = addSlot(new QWidget(this));
    // Left empty here: `refresh` rebuilds the entries every time because "My avatar" is offered
    // only while head data exists.
    m_character = addPicker(m_characterSlot, QStringLiteral("Character"), QStringLiteral("character"));
    // `activated` comes only from user choice, so the entries `refresh` puts in cause no write.
    connect(m_character, &QComboBox::activated, this, [this](int index) {
        const QString id = m_character->itemData(index).toString();
        // `id` is captured by reference; `write` runs the change before it returns.
        write([&id](TuvoMascotStyle& s) { s.setCharacter(id); });
    });

    // 3. Reaction.
    {
        m_reactionSlot = new QWidget(this);
        m_reactionSlot->setAccessibleName(QStringLiteral("Reaction"));
        auto* layout = new QHBoxLayout(m_reactionSlot);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_reactionGroup = new QButtonGroup(m_reactionSlot);
        for (PuppetEmotion emotion : reactionOptions()) {
            auto* segment = new QPushButton(toRaw(emotion), m_reactionSlot);
            segment->setObjectName(QStringLiteral("reaction-") + toRaw(emotion));
            segment->setCheckable(true);
            // The button id is the emotion's integer value, turned back into a `PuppetEmotion` by
            // the click handler.
            m_reactionGroup->addButton(segment, int(emotion));
            layout->addWidget(segment);
        }
        connect(m_reactionGroup, &QButtonGroup::idClicked, this, [this](int value) {
            // Without a reaction binding a click changes nothing; the slot is also hidden by
            // `refresh` then.
            if (!m_reaction)
                return;
            // The reaction lives outside the style, so this goes straight to its binding and
            // refreshes instead of using `write`.
            m_reaction->set(PuppetEmotion(value));
            refresh();
        });
        addSlot(m_reactionSlot);
    }

    // 4. Body weight.
    {
        auto* block = new QWidget(this);
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        top->addWidget(new QLabel(QStringLiteral("Body weight"), block));
        top->addStretch(1);
        m_weightValue = new QLabel(block);
        m_weightValue->setObjectName(QStringLiteral("bodyWeightValue"));
        m_weightValue->setForegroundRole(QPalette::PlaceholderText);
        // A fixed-width font keeps the label's width steady as the digits change; the point size
        // is taken from the label's usual font.
        QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        digits.setPointSizeF(m_weightValue->font().pointSizeF());
        m_weightValue->setFont(digits);
        top->addWidget(m_weightValue);
        layout->addLayout(top);
        m_weight = new QSlider(Qt::Horizontal, block);
        m_weight->setObjectName(QStringLiteral("bodyWeight"));
        m_weight->setAccessibleName(QStringLiteral("Body weight"));
        // Thousandths of the weight factor: 750 to 1400 is 0.75 to 1.4, the same bounds
        // `bodyWeightPercent` uses.
        m_weight->setRange(750, 1400);
        connect(m_weight, &QSlider::valueChanged, this, [this](int value) {
            // A slider at 1230 stores a body width of 1.23.
            write([value](TuvoMascotStyle& s) { s.bodyWidth = double(value) / kWeightSteps; });
        });
        layout->addWidget(m_weight);
        auto* ends = new QHBoxLayout;
        ends->addWidget(makeCaptionLabel(QStringLiteral("Slim"), block));
        ends->addStretch(1);
        ends->addWidget(makeCaptionLabel(QStringLiteral("Full"), block));
        layout->addLayout(ends);
        addSlot(block);
    }

    // 5. Body.
    {
        auto* block = new QWidget(this);
        auto* layout = new QVBoxLayout(block);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(8);
        layout->addWidget(makeCaptionLabel(QStringLiteral("Body"), block));

        m_swatches = new QWidget(block);
        auto* swatchRow = new QHBoxLayout(m_swatches);
        swatchRow->setContentsMargins(0, 0, 0, 0);
        // One swatch per tone in `allCases` order; `refresh` pairs `m_swatchButtons[index]` with
        // `allCases<TuvoSkinTone>()[index]`, so both must keep that order.
        for (TuvoSkinTone tone : allCases<TuvoSkinTone>()) {
            auto* swatch = new QToolButton(m_swatches);
            const QString name = capitalised(toRaw(tone));
            swatch->setObjectName(QStringLiteral("swatch-") + toRaw(tone));
            swatch->setAutoRaise(true);
            swatch->setIconSize(QSize(28, 28));
            swatch->setToolTip(name);
            swatch->setAccessibleName(name + QStringLiteral(" skin tone"));
            connect(swatch, &QToolButton::clicked, this,
                [this, tone] { write([tone](TuvoMascotStyle& s) { s.skinTone = tone; }); });
            swatchRow->addWidget(swatch);
            m_swatchButtons.push_back(swatch);
        }
        swatchRow->addStretch(1);
        layout->addWidget(m_swatches);

        // The swatches show only for the 3D figure and this picker only for the flat one; both
        // write the same skin tone.
        m_skinRow = new QWidget(block);
        m_skin = addPicker(m_skinRow, QStringLiteral("Skin tone"), QStringLiteral("skinTone"));
        fillEnumPicker<TuvoSkinTone>(m_skin);
        connect(m_skin, &QComboBox::activated, this, [this](int index) {
            const auto tone = fromRaw<TuvoSkinTone>(m_skin->itemData(index).toString());
            write([tone](TuvoMascotStyle& s) { s.skinTone = tone; });
        });
        layout->addWidget(m_skinRow);

        auto* buildRow = new QWidget(block);
        m_build = addPicker(buildRow, QStringLiteral("Build"), QStringLiteral("build"));
        fillEnumPicker<TuvoBodyBuild>(m_build);
        connect(m_build, &QComboBox::activated, this, [this](int index) {
            const auto build = fromRaw<TuvoBodyBuild>(m_build->itemData(index).toString());
            write([build](TuvoMascotStyle& s) { s.bodyBuild = build; });
        });
        layout->addWidget(buildRow);

        // Hidden for the 3D figure, like the skin picker.
        m_heightRow = new QWidget(block);
        m_height = addPicker(m_heightRow, QStringLiteral("Height"), QStringLiteral("height"));
        fillEnumPicker<TuvoBodyStature>(m_height);
        connect(m_height, &QComboBox::activated, this, [this](int index) {
            const auto stature = fromRaw<TuvoBodyStature>(m_height->itemData(index).toString());
            write([stature](TuvoMascotStyle& s) { s.stature = stature; });
        });
        layout->addWidget(m_heightRow);

        auto* chestRow = new QWidget(block);
        m_chest = addPicker(chestRow, QStringLiteral("Chest"), QStringLiteral("chest"));
        fillEnumPicker<TuvoChestProfile>(m_chest);
        connect(m_chest, &QComboBox::activated, this, [this](int index) {
            const auto chest = fromRaw<TuvoChestProfile>(m_chest->itemData(index).toString());
            write([chest](TuvoMascotStyle& s) { s.chestProfile = chest; });
        });
        layout->addWidget(chestRow);
        addSlot(block);
    }

    // 6. Flip.
    m_flip = new QCheckBox(QStringLiteral("Flip left–right"), this);
    m_flip->setObjectName(QStringLiteral("flip"));
    // `toggled` also fires on `setChecked`, which is why `refresh` blocks the box before setting
    // it.
    connect(m_flip, &QCheckBox::toggled, this,
        [this](bool on) { write([on](TuvoMascotStyle& s) { s.flipped = on; }); });
    addSlot(m_flip);

    // 7, 8. Fixed poses.
    m_poseGrid = new MascotPoseGrid(shared, panelGridColumns(), this);
    addSlot(m_poseGrid);
    // Shown together with the pose grid, only while a fixed pose is set.
    m_poseNote = makeCaptionLabel(
        QStringLiteral("This fixed pose has no editable arm handles. Switch to Free arms to pose each hand."),
        this);
    m_poseNote->setWordWrap(true);
    addSlot(m_poseNote);

    // 9, 10. Outfit and badges.
    m_outfitGrid = new MascotOutfitGrid(shared, panelGridColumns(), this);
    addSlot(m_outfitGrid);
    m_badges = new MascotBadgeControls(shared, this);
    addSlot(m_badges);

    // 11. Head accent.
    m_accentSlot = addSlot(new QWidget(this));
    m_accent = addPicker(m_accentSlot, QStringLiteral("Around the head"), QStringLiteral("headAccent"));
    for (const HeadAccentChoice& choice : headAccentChoices())
        m_accent->addItem(choice.label, choice.id);
    connect(m_accent, &QComboBox::activated, this, [this](int index) {
        const QString id = m_accent->itemData(index).toString();
        // Choosing "None" clears the accent, so an unset accent and "none" read back as the same
        // entry.
        write([&id](TuvoMascotStyle& s) {
            if (id == QLatin1String("none"))
                s.headAccent.reset();
            else
                s.headAccent = id;
        });
    });

    // 12. Shirt text.
    {
        m_shirtSlot = new QWidget(this);
        auto* layout = new QVBoxLayout(m_shirtSlot);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new QLabel(QStringLiteral("Your shirt, your words"), m_shirtSlot));
        m_shirtText = new QLineEdit(m_shirtSlot);
        m_shirtText->setObjectName(QStringLiteral("shirtText"));
        m_shirtText->setAccessibleName(QStringLiteral("Your shirt, your words"));
        // `textEdited` fires only on user typing, not on `setText`; if the text is cut to the
        // limit, `refresh` puts the shorter text back into the field.
        connect(m_shirtText, &QLineEdit::textEdited, this, [this](const QString& text) {
            write([&text](TuvoMascotStyle& s) { s.shirtText = leadingCharacters(text, kShirtTextLimit); });
        });
        layout->addWidget(m_shirtText);
        addSlot(m_shirtSlot);
    }

    // 13. Hands.
    {
        m_handSlot = new QWidget(this);
        auto* layout = new QVBoxLayout(m_handSlot);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* leftRow = new QWidget(m_handSlot);
        m_leftHand = addPicker(leftRow, QStringLiteral("Left hand"), QStringLiteral("leftHand"));
        auto* rightRow = new QWidget(m_handSlot);
        m_rightHand = addPicker(rightRow, QStringLiteral("Right hand"), QStringLiteral("rightHand"));
        // Both hand pickers get the same options in the same order.
        for (const HandGestureOption& option : handGestureOptions()) {
            m_leftHand->addItem(option.label, option.id);
            m_rightHand->addItem(option.label, option.id);
        }
        connect(m_leftHand, &QComboBox::activated, this, [this](int index) {
            const QString id = m_leftHand->itemData(index).toString();
            write([&id](TuvoMascotStyle& s) { s.leftGesture = id; });
        });
        connect(m_rightHand, &QComboBox::activated, this, [this](int index) {
            const QString id = m_rightHand->itemData(index).toString();
            write([&id](TuvoMascotStyle& s) { s.rightGesture = id; });
        });
        layout->addWidget(leftRow);
        layout->addWidget(rightRow);
        // Builds a slider spanning ±180 degrees in tenths, parented to the hand slot.
        const auto rotationSlider = [this](const QString& name) {
            auto* slider = new QSlider(Qt::Horizontal, m_handSlot);
            slider->setObjectName(name);
            slider->setRange(-180 * kRotationSteps, 180 * kRotationSteps);
            return slider;
        };
        layout->addWidget(new QLabel(QStringLiteral("Left palm rotation"), m_handSlot));
        m_leftRotation = rotationSlider(QStringLiteral("leftRotation"));
        m_leftRotation->setAccessibleName(QStringLiteral("Left palm rotation"));
        layout->addWidget(m_leftRotation);
        layout->addWidget(new QLabel(QStringLiteral("Right palm rotation"), m_handSlot));
        m_rightRotation = rotationSlider(QStringLiteral("rightRotation"));
        m_rightRotation->setAccessibleName(QStringLiteral("Right palm rotation"));
        layout->addWidget(m_rightRotation);
        connect(m_leftRotation, &QSlider::valueChanged, this, [this](int value) {
            // A value of -455 is stored as a rotation of -45.5 degrees.
            write([value](TuvoMascotStyle& s) { s.leftRotation = double(value) / kRotationSteps; });
        });
        connect(m_rightRotation, &QSlider::valueChanged, this, [this](int value) {
            write([value](TuvoMascotStyle& s) { s.rightRotation = double(value) / kRotationSteps; });
        });
        addSlot(m_handSlot);
    }

    // Fills every control from the bound style once all of them exist.
    refresh();
}

QWidget* TuvoMascotControls::addSlot(QWidget* content)
{
    // Appends to the panel's vertical layout and hands the widget back so the caller can keep it
    // for showing and hiding.
    layout()->addWidget(content);
    return content;
}

QComboBox* TuvoMascotControls::addPicker(QWidget* slotWidget, const QString& title, const QString& objectName)
{
    // Installs a layout on `slotWidget`, so that widget must not have one yet.
    auto* row = new QHBoxLayout(slotWidget);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, slotWidget);
    auto* picker = new QComboBox(slotWidget);
    picker->setObjectName(objectName);
    picker->setAccessibleName(title);
    // The buddy lets the label's mnemonic move focus to the picker; the picker takes the row's
    // spare width.
    label->setBuddy(picker);
    row->addWidget(label);
    row->addWidget(picker, 1);
    return picker;
}

void TuvoMascotControls::write(const std::function<void(TuvoMascotStyle&)>& change)
{
    // Signals that controls emit while `refresh` sets them are dropped here, so no control writes
    // a half-refreshed value back.
    if (m_refreshing)
        return;
    // The style is read anew on every change, so fields changed elsewhere since the last refresh
    // are kept.
    TuvoMascotStyle style = m_style.get();
    change(style);
    m_style.set(style);
    refresh();
}

void TuvoMascotControls::refresh()
{
    // Guards against nested refreshes started by the shared binding's setter or by signals during
    // this one.
    if (m_refreshing)
        return;
    m_refreshing = true;
    const TuvoMascotStyle style = m_style.get();
    // An unset 3D flag means the flat figure.
    const bool studio = style.uses3D.value_or(false);
    // An unset pose counts as free arms.
    const bool fixedPose = style.pose && *style.pose != TuvoMascotPose::freeArms;

    checkOnly(m_movement, fixedPose ? 1 : 0);

    m_characterSlot->setVisible(m_showsCharacterPicker);
    {
        const QSignalBlocker blocker(m_character);
        // Rebuilt on every refresh; a "custom" character without head data matches no entry and
        // the picker shows none.
        m_character->clear();
        m_character->addItem(QStringLiteral("Tuvo · your guide"), QStringLiteral("tuvo"));
        m_character->addItem(QStringLiteral("Imra · avatar option"), QStringLiteral("imra"));
        if (style.customHeadData)
            m_character->addItem(QStringLiteral("My avatar"), QStringLiteral("custom"));
    }
    // An unset character shows Tuvo.
    select(m_character, style.character.value_or(QStringLiteral("tuvo")));

    m_reactionSlot->setVisible(m_reaction.has_value());
    // Without a reaction binding, -1 unchecks every segment.
    checkOnly(m_reactionGroup, m_reaction ? int(m_reaction->get()) : -1);
    // Celebrate has no segment of its own: nothing is marked then.
    if (m_reaction && m_reaction->get() == PuppetEmotion::celebrate)
        checkOnly(m_reactionGroup, -1);

    m_weightValue->setText(QString::number(bodyWeightPercent(style)) + QStringLiteral("%"));
    // The slider position comes from the clamped width rounded to thousandths, so a width of
    // 1.2345 sets 1235.
    setSliderQuietly(m_weight, int(std::lround(style.clampedBodyWidth() * kWeightSteps)));

    m_swatches->setVisible(studio);
    // An unset skin tone marks the warm swatch here, while the flat picker below shows medium for
    // it.
    const TuvoSkinTone swatchTone = style.skinTone.value_or(TuvoSkinTone::warm);
    // The ring colour follows the palette's highlight.
    const QColor accent = palette().color(QPalette::Highlight);
    for (std::size_t index = 0; index < m_swatchButtons.size(); ++index) {
        const TuvoSkinTone tone = allCases<TuvoSkinTone>()[index];
        m_swatchButtons[index]->setIcon(swatchIcon(skinToneColor(tone), tone == swatchTone, accent));
        // The description tells assistive tools which swatch is selected, since the ring alone is
        // only drawn.
        m_swatchButtons[index]->setAccessibleDescription(
            tone == swatchTone ? QStringLiteral("Selected") : QString());
    }
    m_skinRow->setVisible(!studio);
    select(m_skin, toRaw(style.skinTone.value_or(TuvoSkinTone::medium)));
    select(m_build, toRaw(style.bodyBuild.value_or(TuvoBodyBuild::balanced)));
    m_heightRow->setVisible(!studio);
    select(m_height, toRaw(style.stature.value_or(TuvoBodyStature::regular)));
    select(m_chest, toRaw(style.chestProfile.value_or(TuvoChestProfile::balanced)));

    {
        const QSignalBlocker blocker(m_flip);
        m_flip->setChecked(style.flipped.value_or(false));
    }

    m_poseGrid->setVisible(fixedPose);
    m_poseNote->setVisible(fixedPose);
    // The pose grid refreshes even while hidden; the outfit grid and badges refresh only when
    // shown.
    m_poseGrid->refresh();

    m_outfitGrid->setVisible(!studio);
    m_badges->setVisible(!studio);
    m_accentSlot->setVisible(!studio);
    m_shirtSlot->setVisible(!studio);
    if (!studio) {
        m_outfitGrid->refresh();
        m_badges->refresh();
    }
    select(m_accent, style.headAccent.value_or(QStringLiteral("none")));
    // The text is replaced only when it differs, so ordinary typing keeps the cursor; after a cut
    // the cursor is clamped, so a 41-character paste with the cursor at 41 leaves 40 characters
    // and the cursor at 40.
    if (m_shirtText->text() != style.shirtText) {
        const QSignalBlocker blocker(m_shirtText);
        const int cursor = m_shirtText->cursorPosition();
        m_shirtText->setText(style.shirtText);
        m_shirtText->setCursorPosition(std::min<int>(cursor, style.shirtText.size()));
    }

    // Hand pickers and rotation sliders are hidden for a fixed pose, which has no arm handles.
    m_handSlot->setVisible(!fixedPose);
    // Unset gestures show "point".
    select(m_leftHand, style.leftGesture.value_or(QStringLiteral("point")));
    select(m_rightHand, style.rightGesture.value_or(QStringLiteral("point")));
    // A non-finite rotation leaves the slider where it was.
    if (std::isfinite(style.leftRotation))
        setSliderQuietly(m_leftRotation, int(std::lround(style.leftRotation * kRotationSteps)));
    if (std::isfinite(style.rightRotation))
        setSliderQuietly(m_rightRotation, int(std::lround(style.rightRotation * kRotationSteps)));
    m_refreshing = false;
}

} // namespace glimplet

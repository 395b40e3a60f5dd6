/*
 * Builds the badge controls and keeps them in step with a style held by a MascotBinding. Every
 * edit goes through write, which copies the style, changes one field, stores the copy and calls
 * refresh. refresh sets every widget from the stored style with signals blocked, so setting a
 * widget never writes back. Pin buttons are created in badgeSymbolOptions order, and refresh pairs
 * them with that list by index.
 */
#include "mascot/MascotBadgeControls.h"

#include "mascot/MascotGridTile.h"
#include "mascot/MascotPainting.h"
#include "mascot/UserPerceivedText.h"
#include "platform/icons/Icons.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// The longest badge text kept; leadingCharacters cuts each edit to this.
constexpr int kBadgeTextLimit = 24;

} // namespace

const std::vector<BadgeSymbolOption>& badgeSymbolOptions()
{
    static const std::vector<BadgeSymbolOption> options {
        { Icons::symbol("star.fill"), QStringLiteral("Star badge") },
        { Icons::symbol("heart.fill"), QStringLiteral("Heart badge") },
        { Icons::symbol("bolt.fill"), QStringLiteral("Lightning badge") },
    };
    return options;
}

bool badgesShown(const TuvoMascotStyle& style)
{
    // An explicit showBadges wins; when it is unset, badges show only for the "pink" and
    // "storybook" outfits.
    return style.showBadges.value_or(
        style.outfit == QLatin1String("pink") || style.outfit == QLatin1String("storybook"));
}

MascotBadgeControls::MascotBadgeControls(MascotBinding<TuvoMascotStyle> style, QWidget* parent)
    : QWidget(parent)
    , m_style(std::move(style))
{
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);

    m_toggle = new QCheckBox(QStringLiteral("Shirt badges"), this);
    m_toggle->setObjectName(QStringLiteral("shirtBadges"));
    connect(m_toggle, &QCheckBox::toggled, this,
        [this](bool on) { write([on](TuvoMascotStyle& s) { s.showBadges = on; }); });
    stack->addWidget(m_toggle);

    m_details = new QWidget(this);
    auto* details = new QVBoxLayout(m_details);
    details->setContentsMargins(0, 0, 0, 0);
    m_text = new QLineEdit(m_details);
    m_text->setObjectName(QStringLiteral("badgeText"));
    m_text->setAccessibleName(QStringLiteral("Badge text"));
    m_text->setPlaceholderText(QStringLiteral("Badge text"));
    // textEdited fires only for user edits, not for setText in refresh.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString& text) {
        write([&text](TuvoMascotStyle& s) { s.badgeText = leadingCharacters(text, kBadgeTextLimit); });
    });
    details->addWidget(m_text);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(makeCaptionLabel(QStringLiteral("Pin"), m_details));
    for (const BadgeSymbolOption& option : badgeSymbolOptions()) {
        auto* button = new QToolButton(m_details);
        button->setObjectName(QStringLiteral("pin-") + option.symbol);
        button->setAccessibleName(option.accessibilityLabel);
        button->setToolTip(option.accessibilityLabel);
        button->setFixedSize(32, 28);
        button->setIconSize(QSize(22, 22));
        button->setCheckable(true);
        // Copied so the lambda owns its own symbol text.
        const QString symbol = option.symbol;
        connect(button, &QToolButton::clicked, this,
            [this, symbol] { write([&symbol](TuvoMascotStyle& s) { s.badgeSymbol = symbol; }); });
        row->addWidget(button);
        m_symbolButtons.push_back(button);
    }
    row->addStretch(1);
    auto* gold = new QPushButton(QStringLiteral("Gold"), m_details);
    gold->setObjectName(QStringLiteral("badgeGold"));
    gold->setStyleSheet(QStringLiteral("color: %1;").arg(MascotPainting::orange().name()));
    connect(gold, &QPushButton::clicked, this,
        [this] { write([](TuvoMascotStyle& s) { s.badgeColor = QStringLiteral("gold"); }); });
    auto* blue = new QPushButton(QStringLiteral("Blue"), m_details);
    blue->setObjectName(QStringLiteral("badgeBlue"));
    blue->setStyleSheet(QStringLiteral("color: %1;").arg(MascotPainting::blue().name()));
    connect(blue, &QPushButton::clicked, this,
        [this] { write([](TuvoMascotStyle& s) { s.badgeColor = QStringLiteral("blue"); }); });
    row->addWidget(gold);
    row->addWidget(blue);
    details->addLayout(row);
    stack->addWidget(m_details);
    // Fills every widget from the style before it is first shown.
    refresh();
}

void MascotBadgeControls::write(const std::function<void(TuvoMascotStyle&)>& change)
{
    TuvoMascotStyle style = m_style.get();
    change(style);
    m_style.set(style);
    refresh();
}

void MascotBadgeControls::refresh()
{
    const TuvoMascotStyle style = m_style.get();
    const bool on = badgesShown(style);
    {
        const QSignalBlocker blocker(m_toggle);
        m_toggle->setChecked(on);
    }
    // The text, pin and colour controls are hidden while badges are off.
    m_details->setVisible(on);

    // The same default text that MascotBadges paints when none is set.
    const QString text = style.badgeText.value_or(QStringLiteral("BEST UX"));
    // Skipped while the field already matches, so ordinary typing keeps its cursor. When the
    // stored text differs, the cursor is clamped to the new length: a 25th character typed and cut
    // back to 24 moves the cursor from 25 to 24.
    if (m_text->text() != text) {
        const QSignalBlocker blocker(m_text);
        const int cursor = m_text->cursorPosition();
        m_text->setText(text);
        m_text->setCursorPosition(std::min<int>(cursor, text.size()));
    }

    // Unset means the star, the first option.
    const QString selected = style.badgeSymbol.value_or(Icons::symbol("star.fill"));
    for (std::size_t index = 0; index < m_symbolButtons.size(); ++index) {
        QToolButton* button = m_symbolButtons[index];
        const bool isSelected = badgeSymbolOptions()[index].symbol == selected;
        const QSignalBlocker blocker(button);
        // Checkable buttons toggle on click, so this sets the state again; clicking the selected
        // pin leaves it checked.
        button->setChecked(isSelected);
        // The selected pin is tinted orange and the others gray; its accessible description marks
        // it as selected.
        button->setIcon(Icons::icon(
            badgeSymbolOptions()[index].symbol, isSelected ? MascotPainting::orange() : QColor(Qt::gray)));
        button->setAccessibleDescription(isSelected ? QStringLiteral("Selected") : QString());
    }
}

} // namespace glimplet

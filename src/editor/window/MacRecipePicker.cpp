/*
 * Builds the "Recipes" dialog. Its scroll list is rebuilt from the recipe library whenever the
 * library's recipes or its automatic recipe change. Each recipe is a custom-painted button row
 * that applies its treatment to the document on click; only the user's recipes get a delete menu.
 * A combo box at the top writes the automatic recipe back to the library, and the Save Current
 * prompt hands a typed name and the document to the library. The static summary and swatch helpers
 * turn a treatment into text and a brush.
 */
#include "editor/window/MacRecipePicker.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/MacRecipeLibrary.h"
#include "platform/dialogs/AlertPresenter.h"
#include "platform/icons/Icons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace glimplet {

namespace {

constexpr int kRowHeight = 52;
const QSizeF kSwatchSize { 44, 36 };
const QSizeF kSwatchCardSize { 25, 22 };

// Caption text is 85% of the base size, so a 13 pt font gives about 11 pt.
QFont captionFont(const QFont& base, QFont::Weight weight = QFont::Normal)
{
    QFont font = base;
    font.setPointSizeF(base.pointSizeF() * 0.85);
    font.setWeight(weight);
    return font;
}

// Secondary text is the window text colour at 55% opacity, so it follows light and dark palettes.
QColor secondaryColor(const QWidget* widget)
{
    QColor color = widget->palette().color(QPalette::WindowText);
    color.setAlphaF(0.55);
    return color;
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(captionFont(parent->font()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(parent));
    label->setPalette(palette);
    label->setWordWrap(true);
    return label;
}

QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = captionFont(parent->font(), QFont::DemiBold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryColor(parent));
    label->setPalette(palette);
    return label;
}

// One recipe: swatch, name and summary, the automatic mark and "Apply". The whole row is the button.
class RecipeRow final : public QAbstractButton {
public:
    // The row's object name carries the recipe's id, so each row can be found by its recipe.
    RecipeRow(MacRecipe recipe, bool automatic, QWidget* parent)
        : QAbstractButton(parent)
        , m_recipe(std::move(recipe))
        , m_automatic(automatic)
    {
        setObjectName(QStringLiteral("recipe:") + Json::uuidText(m_recipe.id));
        setText(m_recipe.name);
        setToolTip(MacRecipePicker::makeRecipeSummary(m_recipe.treatment));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    const MacRecipe& recipe() const { return m_recipe; }
    bool isAutomatic() const { return m_automatic; }
    // With the fixed vertical policy, every row is exactly 52 px tall.
    QSize sizeHint() const override { return { 400, kRowHeight }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Hovering tints the row at 5% of the text colour and pressing at 10%.
        if (isDown() || underMouse()) {
            QColor hover = palette().color(QPalette::WindowText);
            hover.setAlphaF(isDown() ? 0.1 : 0.05);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(rect(), 8, 8);
        }
        const double midY = height() / 2.0;
        // The swatch sits 6 px from the left and is centred vertically: with a height of 52, midY
        // is 26 and the swatch spans 8 to 44.
        const QRectF swatch(QPointF(6, midY - kSwatchSize.height() / 2), kSwatchSize);
        QPainterPath outer;
        outer.addRoundedRect(swatch, 9, 9);
        painter.fillPath(outer, MacRecipePicker::swatchFill(m_recipe.treatment, swatch));
        QRectF card(QPointF(), kSwatchCardSize);
        card.moveCenter(swatch.center());
        // A soft drop shadow under the white card, built from a few widening translucent layers.
        for (int step = 3; step >= 1; --step) {
            QPainterPath layer;
            layer.addRoundedRect(
                card.translated(0, 2).adjusted(-step, -step, step, step), 5 + step, 5 + step);
            painter.fillPath(layer, QColor::fromRgbF(0, 0, 0, 0.3 / 3 / step * 2));
        }
        QPainterPath cardPath;
        cardPath.addRoundedRect(card, 5, 5);
        painter.fillPath(cardPath, QColor::fromRgbF(1, 1, 1, 0.88));

        // The text starts 12 px right of the swatch, at x = 62.
        const double textX = swatch.right() + 12;
        const QFont caption = captionFont(font(), QFont::Medium);
        const QString apply = QStringLiteral("Apply");
        const double applyWidth = QFontMetricsF(caption).horizontalAdvance(apply);
        // "Apply" is right-aligned 8 px from the edge; the bolt, when shown, sits 12 px to its
        // left, and `right` ends up marking the text's right limit.
        double right = width() - 8 - applyWidth;
        painter.setFont(caption);
        painter.setPen(palette().color(QPalette::Highlight));
        painter.drawText(QRectF(right, 0, applyWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, apply);
        if (m_automatic) {
            const int bolt = 14;
            right -= 12 + bolt;
            painter.drawPixmap(QPointF(right, midY - bolt / 2.0),
                Icons::pixmap(QStringLiteral("bolt.fill"), bolt, QColor(255, 149, 0), devicePixelRatioF()));
        }
        // Clamped so a very narrow row elides to nothing instead of getting a negative width.
        const double textWidth = std::max(0.0, right - 12 - textX);
        const QFontMetricsF nameMetrics(font());
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        // The name sits just above the middle line and the summary just below it, 1 px from the
        // middle each way.
        painter.drawText(QRectF(textX, midY - nameMetrics.height() - 1, textWidth, nameMetrics.height()),
            Qt::AlignLeft | Qt::AlignBottom,
            nameMetrics.elidedText(m_recipe.name, Qt::ElideRight, textWidth));
        const QFont summaryFont = captionFont(font());
        const QFontMetricsF summaryMetrics(summaryFont);
        painter.setFont(summaryFont);
        painter.setPen(secondaryColor(this));
        painter.drawText(QRectF(textX, midY + 1, textWidth, summaryMetrics.height()),
            Qt::AlignLeft | Qt::AlignTop,
            summaryMetrics.elidedText(
                MacRecipePicker::makeRecipeSummary(m_recipe.treatment), Qt::ElideRight, textWidth));
    }

private:
    MacRecipe m_recipe;
    bool m_automatic;
};

} // namespace

// The dialog has a fixed size of 520 by 560. Done is the default button and accepts; Save Current
// has auto-default off, so Return never opens the prompt.
MacRecipePicker::MacRecipePicker(
    MacRecipeLibrary& recipes, EditorDocument& document, AlertPresenter& alerts, QWidget* parent)
    : QDialog(parent)
    , m_recipes(recipes)
    , m_document(&document)
    , m_alerts(alerts)
{
    setWindowTitle(QStringLiteral("Recipes"));
    setFixedSize(520, 560);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(18, 18, 18, 18);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Recipes"), header);
    QFont titleFont = font();
    titleFont.setPointSizeF(font().pointSizeF() * 1.45);
    titleFont.setBold(true);
    title->setFont(titleFont);
    titles->addWidget(title);
    titles->addWidget(
        captionLabel(QStringLiteral("Apply a complete screenshot treatment in one click."), header));
    headerLayout->addLayout(titles);
    headerLayout->addStretch(1);
    auto* saveCurrent
        = new QPushButton(Icons::icon(QStringLiteral("plus")), QStringLiteral("Save Current"), header);
    saveCurrent->setObjectName(QStringLiteral("saveCurrent"));
    saveCurrent->setAutoDefault(false);
    connect(saveCurrent, &QPushButton::clicked, this, &MacRecipePicker::showSavePrompt);
    headerLayout->addWidget(saveCurrent);
    auto* done = new QPushButton(QStringLiteral("Done"), header);
    done->setObjectName(QStringLiteral("done"));
    done->setDefault(true);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    headerLayout->addWidget(done);
    layout->addWidget(header);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);

    m_list = new QScrollArea(this);
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_list, 1);

    // Both library signals rebuild the whole list, so the rows and the picker always match the
    // library.
    connect(&m_recipes, &MacRecipeLibrary::customRecipesChanged, this, &MacRecipePicker::rebuild);
    connect(&m_recipes, &MacRecipeLibrary::defaultRecipeIDChanged, this, &MacRecipePicker::rebuild);
    rebuild();
}

// Truncation keeps the sign: 24.9 gives "24" and -3.7 gives "-3", while an infinite or NaN padding
// gives "0".
QString MacRecipePicker::makeRecipeSummary(const MacRecipeTreatment& treatment)
{
    // Whole points, with the fraction dropped rather than rounded.
    const double padding = std::trunc(treatment.padding);
    const QString digits
        = std::isfinite(padding) ? QString::number(static_cast<qint64>(padding)) : QStringLiteral("0");
    return toRaw(treatment.backgroundMode) + QStringLiteral(" \u00b7 ") + digits
        + QStringLiteral("px padding \u00b7 ")
        + (treatment.shadow.isEnabled ? QStringLiteral("shadow") : QStringLiteral("no shadow"));
}

QBrush MacRecipePicker::swatchFill(const MacRecipeTreatment& treatment, const QRectF& rect)
{
    switch (treatment.backgroundMode) {
    case BackgroundMode::gradient: {
        QList<ColorStop> stops = treatment.backgroundGradientStops;
        if (stops.isEmpty())
            return Qt::NoBrush;
        std::stable_sort(stops.begin(), stops.end(),
            [](const ColorStop& a, const ColorStop& b) { return a.location < b.location; });
        // The colours are spread evenly; the stored locations only give their order.
        QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
        if (stops.size() == 1) {
            gradient.setColorAt(0, stops.first().color.toColor());
            gradient.setColorAt(1, stops.first().color.toColor());
        }
        for (qsizetype i = 0; stops.size() > 1 && i < stops.size(); ++i)
            gradient.setColorAt(
                static_cast<double>(i) / static_cast<double>(stops.size() - 1), stops.at(i).color.toColor());
        return gradient;
    }
    // A solid backdrop shows only its start colour.
    case BackgroundMode::solid:
        return treatment.backgroundStartColor.toColor();
    // A transparent backdrop shows a 35% grey.
    case BackgroundMode::transparent:
        return QColor::fromRgbF(0.5, 0.5, 0.5, 0.35);
    case BackgroundMode::wallpaper:
    case BackgroundMode::image:
        break;
    }
    // The desktop's plain blue, lightened towards the top.
    const QColor blue(0, 122, 255);
    // Wallpaper and image backdrops, which have no colours here, get this vertical blue gradient.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, blue.lighter(125));
    gradient.setColorAt(1, blue);
    return gradient;
}

// Button 0 is "Save". Cancel, a missing field text or a document that no longer exists all leave
// the library untouched.
void MacRecipePicker::showSavePrompt()
{
    Alert alert;
    alert.messageText = QStringLiteral("Save Current Treatment");
    alert.informativeText = QStringLiteral(
        "This saves the canvas, gradient, shadow, and image adjustments\u2014not annotations or crop.");
    alert.buttons = { QStringLiteral("Save"), QStringLiteral("Cancel") };
    alert.style = Alert::Style::Informational;
    // The field starts empty every time, after Save as after Cancel.
    alert.fields = { Alert::Field { {}, {}, QStringLiteral("Recipe name") } };
    const AlertResponse response = m_alerts.run(alert, this);
    if (response.button != 0 || response.fieldTexts.isEmpty() || !m_document)
        return;
    m_recipes.saveCurrentTreatment(response.fieldTexts.first(), *m_document);
}

// The menu deletes itself after it closes, and its action keeps its own copy of the recipe.
QMenu* MacRecipePicker::makeDeleteMenu(const MacRecipe& recipe, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* remove = menu->addAction(QStringLiteral("Delete"));
    remove->setObjectName(QStringLiteral("delete"));
    connect(remove, &QAction::triggered, this, [this, recipe] { m_recipes.deleteRecipe(recipe); });
    return menu;
}

QWidget* MacRecipePicker::makeRecipeRow(const MacRecipe& recipe, bool deletable)
{
    // The row gets the automatic mark when its id matches the library's automatic recipe. It
    // starts without a parent and is adopted by the layout it is added to.
    auto* row = new RecipeRow(recipe, m_recipes.defaultRecipeID() == recipe.id, nullptr);
    // The click applies a copy of the treatment taken when the row was built, and does nothing
    // once the document is gone.
    connect(row, &QAbstractButton::clicked, this, [this, treatment = recipe.treatment] {
        if (m_document)
            m_document->applyTreatment(treatment);
    });
    // Only the user's recipes are passed as deletable, so built-in rows have no menu.
    if (deletable) {
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, recipe](const QPoint& position) {
            makeDeleteMenu(recipe, row)->popup(row->mapToGlobal(position));
        });
    }
    return row;
}

void MacRecipePicker::rebuild()
{
    // The old content may be the sender of the change (a row's menu), so it goes once control returns.
    if (QWidget* old = m_list->takeWidget())
        old->deleteLater();
    // Every rebuild makes a new picker, so m_automaticPicker always points at the one in the
    // current content.
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(18, 12, 18, 18);
    layout->setSpacing(4);

    layout->addWidget(sectionHeader(QStringLiteral("Automatic"), content));
    auto* pickerRow = new QHBoxLayout;
    pickerRow->addWidget(new QLabel(QStringLiteral("New screenshots"), content));
    m_automaticPicker = new QComboBox(content);
    m_automaticPicker->setObjectName(QStringLiteral("automaticRecipe"));
    // The first item carries an invalid QVariant, which stands for no automatic recipe.
    m_automaticPicker->addItem(QStringLiteral("No automatic recipe"), QVariant());
    const QList<MacRecipe> custom = m_recipes.customRecipes();
    // The picker lists built-in recipes first, then the user's, in library order.
    for (const QList<MacRecipe>* list : { &m_recipes.builtInRecipes(), &custom }) {
        for (const MacRecipe& recipe : *list)
            m_automaticPicker->addItem(recipe.name, Json::uuidText(recipe.id));
    }
    const auto chosen = m_recipes.defaultRecipeID();
    // If the chosen id matches no listed recipe, findData returns -1 and the picker shows no
    // selection.
    m_automaticPicker->setCurrentIndex(chosen ? m_automaticPicker->findData(Json::uuidText(*chosen)) : 0);
    // activated fires only on a user's choice, so setting the index above does not write back to
    // the library.
    connect(m_automaticPicker, &QComboBox::activated, this, [this](int index) {
        const QVariant data = m_automaticPicker->itemData(index);
        m_recipes.setDefaultRecipeID(data.isValid() ? Json::parseUuid(data.toString()) : std::nullopt);
    });
    pickerRow->addWidget(m_automaticPicker, 1);
    layout->addLayout(pickerRow);
    layout->addWidget(captionLabel(
        QStringLiteral(
            "Applied automatically to captures and imported images that do not already have edits."),
        content));

    layout->addSpacing(12);
    layout->addWidget(sectionHeader(QStringLiteral("Built-in"), content));
    for (const MacRecipe& recipe : m_recipes.builtInRecipes())
        layout->addWidget(makeRecipeRow(recipe, false));
    // The "My Recipes" section appears only when the user has saved at least one recipe.
    if (!custom.isEmpty()) {
        layout->addSpacing(12);
        layout->addWidget(sectionHeader(QStringLiteral("My Recipes"), content));
        for (const MacRecipe& recipe : custom)
            layout->addWidget(makeRecipeRow(recipe, true));
    }
    layout->addStretch(1);
    m_list->setWidget(content);
}

} // namespace glimplet

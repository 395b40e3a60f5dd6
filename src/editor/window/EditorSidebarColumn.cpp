/*
 * Builds the sidebar as a fixed-width content panel inside a column whose own width runs from 0 to
 * openWidth. A QVariantAnimation drives that width through applyWidth, which resizes the column
 * and moves the content so the panel slides in from the trailing edge. The body is a two-page
 * stack whose pages, the inspector and the sticker tray, start as placeholders and can be swapped
 * in place. Enabled state and mouse transparency follow the requested open state at once, not the
 * animated width.
 */
#include "editor/window/EditorSidebarColumn.h"

#include "editor/window/EditorRegionPlaceholder.h"
#include "platform/icons/Icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace glimplet {

EditorSidebarColumn::EditorSidebarColumn(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("editorSidebar"));
    setAutoFillBackground(true);
    m_content = new QWidget(this);
    // openWidth is the 1-pixel divider plus the 272-pixel column, so the content never shrinks
    // while the column animates.
    m_content->setFixedWidth(openWidth);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedWidth(1);
    row->addWidget(divider);

    auto* column = new QWidget;
    column->setFixedWidth(contentWidth);
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(8, 4, 8, 0);
    closeRow->addStretch(1);
    auto* close = new QToolButton;
    close->setObjectName(QStringLiteral("closeControlsButton"));
    close->setAutoRaise(true);
    close->setIcon(Icons::icon(QStringLiteral("xmark")));
    close->setFixedSize(30, 28);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QToolButton::clicked, this, &EditorSidebarColumn::closeRequested);
    closeRow->addWidget(close);
    m_closeButton = close;
    stack->addLayout(closeRow);

    m_body = new QStackedWidget;
    m_inspector
        = new EditorRegionPlaceholder(QStringLiteral("inspectorSidebar"), QStringLiteral("Inspector"));
    m_stickers = new EditorRegionPlaceholder(QStringLiteral("stickerTray"), QStringLiteral("Sticker tray"));
    m_body->addWidget(m_inspector);
    m_body->addWidget(m_stickers);
    stack->addWidget(m_body, 1);
    row->addWidget(column);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(int(animationDuration.count()));
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { applyWidth(value.toInt()); });
    // Starts closed: zero width, disabled and letting clicks through, matching m_open's initial
    // false.
    applyWidth(0);
    setEnabled(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
}

void EditorSidebarColumn::applyWidth(int width)
{
    setFixedWidth(width);
    layoutContent();
}

void EditorSidebarColumn::layoutContent()
{
    // The content keeps its width and is clipped on its leading side: the column opens from the trailing
    // edge, next to the tool strip.
    m_content->setGeometry(width() - openWidth, 0, openWidth, height());
}

void EditorSidebarColumn::resizeEvent(QResizeEvent*)
{
    layoutContent();
}

void EditorSidebarColumn::setOpen(bool open, bool animated)
{
    // Skips only when already settled in the requested state; a reversal mid-animation goes on,
    // and a width changed from outside is brought back to the target.
    if (open == m_open && m_animation->state() != QAbstractAnimation::Running && width() == targetWidth())
        return;
    m_open = open;
    setEnabled(open);
    setAttribute(Qt::WA_TransparentForMouseEvents, !open);
    m_animation->stop();
    if (!animated) {
        applyWidth(targetWidth());
        return;
    }
    // Starting from the current width means a close at 120 during an opening animates from 120 to
    // 0, still over the full 220 ms.
    m_animation->setStartValue(width());
    m_animation->setEndValue(targetWidth());
    m_animation->start();
}

void EditorSidebarColumn::setInspector(QWidget* inspector)
{
    const bool shown = m_body->currentWidget() == m_inspector;
    const int index = m_body->indexOf(m_inspector);
    // Inserting at the placeholder's index before removing it keeps the stack's page order.
    m_body->insertWidget(index, inspector);
    m_body->removeWidget(m_inspector);
    delete m_inspector;
    m_inspector = inspector;
    // Removing the current page changes the stack's current page, so an inspector that was shown
    // is made current again.
    if (shown)
        m_body->setCurrentWidget(m_inspector);
}

void EditorSidebarColumn::setStickerTray(QWidget* tray)
{
    if (!tray)
        tray = new EditorRegionPlaceholder(QStringLiteral("stickerTray"), QStringLiteral("Sticker tray"));
    const bool shown = m_body->currentWidget() == m_stickers;
    m_body->insertWidget(m_body->indexOf(m_stickers), tray);
    m_body->removeWidget(m_stickers);
    // Hidden at once because its deletion waits for the event loop.
    m_stickers->hide();
    m_stickers->deleteLater();
    m_stickers = tray;
    if (shown)
        m_body->setCurrentWidget(m_stickers);
}

void EditorSidebarColumn::showStickerTray(bool stickers)
{
    m_body->setCurrentWidget(stickers ? m_stickers : m_inspector);
}

} // namespace glimplet

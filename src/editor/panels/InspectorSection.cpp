/*
 * Builds the frame every inspector section shares: a title label over a vertical layout of rows,
 * plus a refresh that other code calls whenever the values change. Rows enter through add, which
 * records any BoundControl among them; captions and buttons are ready-made rows built on top of
 * add. Each refresh first re-reads the values into the recorded controls and then runs the
 * onRefresh steps in the order they were registered, so every step sees controls that are already
 * current.
 */
#include "editor/panels/InspectorSection.h"

#include "editor/panels/kit/BoundControl.h"
#include "editor/panels/kit/InspectorFonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glimplet {

InspectorSection::InspectorSection(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    // The object name and the accessible name both take the title, so a section can be found by
    // its title.
    setObjectName(title);
    setAccessibleName(title);
    // The fixed vertical policy keeps the section at the height of its rows instead of stretching
    // inside the sidebar's stack.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(10, 10, 10, 10);
    stack->setSpacing(11);
    m_title = new QLabel(title);
    m_title->setFont(InspectorFonts::title());
    stack->addWidget(m_title);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(12);
    stack->addLayout(m_rows);
}

QString InspectorSection::title() const
{
    return m_title->text();
}

void InspectorSection::refresh()
{
    // Controls come before the steps because a step may show or hide rows according to the values
    // the controls have just read.
    for (BoundControl* control : m_controls)
        control->refresh();
    for (const std::function<void()>& step : m_steps)
        step();
}

void InspectorSection::addRow(QWidget* row)
{
    // qobject_cast gives null for captions, button frames and other plain widgets; these are laid
    // out but never refreshed.
    if (auto* control = qobject_cast<BoundControl*>(row))
        m_controls.push_back(control);
    m_rows->addWidget(row);
}

QLabel* InspectorSection::addCaption(const QString& text)
{
    auto* caption = new QLabel(text);
    caption->setFont(InspectorFonts::caption());
    caption->setForegroundRole(QPalette::PlaceholderText);
    caption->setWordWrap(true);
    return add(caption);
}

QPushButton* InspectorSection::addButton(const QString& title, bool wide, std::function<void()> action)
{
    auto* button = new QPushButton(title);
    button->setObjectName(title);
    // Without auto-default, the button does not become the default button when it takes focus.
    button->setAutoDefault(false);
    // The action is moved into the lambda. The section is the context object, so the connection
    // ends when the section is destroyed.
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    if (wide) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        add(button);
        return button;
    }
    // The frame, not the button, becomes the row: the equal stretches on both sides centre the
    // button at its own width.
    auto* frame = new QWidget;
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(button);
    row->addStretch(1);
    add(frame);
    return button;
}

} // namespace glimplet

/*
 * Shows an optional title above a row of checkable tool buttons in an exclusive QButtonGroup,
 * whose button ids are the segment indices. A click reaches choose, which writes the bound index.
 * refresh checks the button for the bound index while the group's signals are blocked.
 */
#include "editor/panels/kit/SegmentedControl.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

SegmentedControl::SegmentedControl(
    const QString& title, const QStringList& segments, Binding<int> chosen, QWidget* parent)
    : BoundControl(parent)
    , m_chosen(std::move(chosen))
{
    setObjectName(title);
    setAccessibleName(title);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);
    // An untitled control is its segments alone.
    if (!title.isEmpty())
        stack->addWidget(new QLabel(title));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < segments.size(); ++i) {
        auto* button = new QToolButton;
        // Titles are shown as written: "All text & faces" has no keyboard mnemonic.
        button->setText(QString(segments[i]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button id is the segment's position, which is the value the binding holds.
        m_group->addButton(button, i);
        row->addWidget(button);
    }
    stack->addLayout(row);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::choose);
    refresh();
}

void SegmentedControl::refresh()
{
    const QSignalBlocker blocker(m_group);
    // When the bound index names no button, for example -1 from makeSegmentedControl for a value
    // outside its cases, the previous check is left as it was.
    if (QAbstractButton* button = m_group->button(m_chosen.get()))
        button->setChecked(true);
}

void SegmentedControl::choose(int index)
{
    // Ignores indices that have no segment.
    if (!m_group->button(index))
        return;
    if (index != m_chosen.get())
        m_chosen.set(index);
    // Runs even without a write, so the checked segment always matches what the binding returns
    // afterwards.
    refresh();
}

int SegmentedControl::shownIndex() const
{
    // -1 while no segment is checked.
    return m_group->checkedId();
}

QAbstractButton* SegmentedControl::segment(int index) const
{
    return m_group->button(index);
}

} // namespace glimplet

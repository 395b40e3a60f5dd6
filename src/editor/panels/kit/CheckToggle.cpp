/*
 * A checkbox bound to a bool. A click writes the new state through the binding, then refresh reads
 * it back with the box's signals blocked. toggle clicks the box only while enabled, and isShownOn
 * reports what the box shows, which can differ from the binding until refresh runs.
 */
#include "editor/panels/kit/CheckToggle.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

namespace glimplet {

CheckToggle::CheckToggle(const QString& title, Binding<bool> on, QWidget* parent)
    : BoundControl(parent)
    , m_on(std::move(on))
{
    setObjectName(title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Titles are shown as written, without keyboard mnemonics.
    m_box = new QCheckBox(QString(title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    row->addWidget(m_box);
    connect(m_box, &QCheckBox::clicked, this, [this](bool checked) {
        m_on.set(checked);
        // Reading back after the write makes the box show whatever the binding actually holds.
        refresh();
    });
    refresh();
}

void CheckToggle::refresh()
{
    // Blocked so setting the state here notifies none of the box's listeners.
    const QSignalBlocker blocker(m_box);
    m_box->setChecked(m_on.get());
}

void CheckToggle::toggle()
{
    // click() emits clicked, so this goes through the same write-and-refresh path as a user's
    // click.
    if (isEnabled())
        m_box->click();
}

bool CheckToggle::isShownOn() const
{
    return m_box->isChecked();
}

} // namespace glimplet

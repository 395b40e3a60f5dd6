#pragma once

#include "core/Binding.h"
#include "editor/panels/kit/BoundControl.h"

#include <QStringList>

class QAbstractButton;
class QButtonGroup;

namespace glimplet {

// A titled row of mutually exclusive segments bound to the index of the chosen one. Choosing a segment
// writes its index, once, and only when it is not the chosen one already.
class SegmentedControl final : public BoundControl {
    Q_OBJECT
public:
    SegmentedControl(
        const QString& title, const QStringList& segments, Binding<int> chosen, QWidget* parent = nullptr);

    void refresh() override;

    // Does what a click on segment `index` does.
    void choose(int index);
    int shownIndex() const;
    QAbstractButton* segment(int index) const;

private:
    Binding<int> m_chosen;
    QButtonGroup* m_group = nullptr;
};

// A segmented control over the cases of an enumeration, shown by `label`.
template <typename E, typename Cases, typename Label>
SegmentedControl* makeSegmentedControl(
    const QString& title, const Cases& cases, Label label, Binding<E> value)
{
    QStringList titles;
    for (const E item : cases)
        titles.append(label(item));
    auto indexOf = [cases](E item) {
        int index = 0;
        for (const E candidate : cases) {
            if (candidate == item)
                return index;
            ++index;
        }
        return -1;
    };
    auto caseAt = [cases](int index) { return *(std::begin(cases) + index); };
    return new SegmentedControl(title, titles,
        Binding<int> { [value, indexOf] { return indexOf(value.get()); },
            [value, caseAt](const int& index) { value.set(caseAt(index)); } });
}

} // namespace glimplet

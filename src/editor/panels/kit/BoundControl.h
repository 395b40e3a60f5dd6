#pragma once

#include <QWidget>

namespace glimplet {

// A control of the inspector kit bound to a value elsewhere. It shows the value on `refresh` (without
// writing anything back) and writes the whole value through its binding the moment the user changes it.
class BoundControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    virtual void refresh() = 0;
};

} // namespace glimplet

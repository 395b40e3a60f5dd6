#pragma once

#include "platform/dialogs/Alert.h"

class QWidget;

namespace glimplet {

// Shows alerts and waits for the answer.
class AlertPresenter {
public:
    virtual ~AlertPresenter() = default;
    // Runs the alert modally over `parent` (or the application) and returns the answer.
    virtual AlertResponse run(const Alert& alert, QWidget* parent = nullptr) = 0;
};

} // namespace glimplet

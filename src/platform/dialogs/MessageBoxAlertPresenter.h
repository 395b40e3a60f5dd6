#pragma once

#include "platform/dialogs/AlertPresenter.h"

namespace glimplet {

// Alerts as QMessageBox, or as a small dialog of the same look when the alert has text fields.
class MessageBoxAlertPresenter final : public AlertPresenter {
public:
    static MessageBoxAlertPresenter& shared();
    AlertResponse run(const Alert& alert, QWidget* parent = nullptr) override;
};

} // namespace glimplet

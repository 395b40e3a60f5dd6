#pragma once

#include "platform/dialogs/AlertPresenter.h"

#include <QList>
#include <deque>
#include <functional>

namespace glimplet {

// Answers alerts from a script, in order, and records every alert shown. With the script used up it
// answers `fallback` (the first button by default), the way a user pressing Return would.
class FakeAlertPresenter final : public AlertPresenter {
public:
    AlertResponse run(const Alert& alert, QWidget* = nullptr) override
    {
        shown.append(alert);
        if (onShow)
            onShow(alert);
        if (answers.empty())
            return fallback;
        AlertResponse next = answers.front();
        answers.pop_front();
        return next;
    }

    void answer(int button, QStringList fieldTexts = {})
    {
        answers.push_back({ button, std::move(fieldTexts) });
    }

    std::deque<AlertResponse> answers;
    AlertResponse fallback { 0, {} };
    QList<Alert> shown;
    // Runs while the alert is "up", for tests that check what happens during a modal alert.
    std::function<void(const Alert&)> onShow;
};

} // namespace glimplet

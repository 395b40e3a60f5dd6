#pragma once

#include "editor/window/EditorToolHint.h"
#include "platform/async/Timer.h"

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace glimplet {

// Publishes a control's hover hint once the pointer has rested on it for 0.33 s while it is enabled, and
// withdraws it when the pointer leaves. It also gives the control its accessible name and description.
class EditorToolHintTracker final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds restDelay { 330 };
    using Publish = std::function<void(const std::optional<EditorToolHint>&)>;

    // `relativeTo` is the widget whose coordinates the published anchor uses. Owned by the control.
    static EditorToolHintTracker* attach(QWidget& control, QWidget& relativeTo, Timer& timer, QString title,
        std::optional<QString> shortcut, bool opensLeft, Publish publish);

    // A control whose name follows its state (the redaction eye) renames its hint and accessible name.
    void setTitle(const QString& title);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditorToolHintTracker(
        QWidget& control, QWidget& relativeTo, Timer& timer, EditorToolHint hint, Publish publish);
    void withdraw();

    QWidget& m_control;
    QPointer<QWidget> m_relativeTo;
    Timer& m_timer;
    EditorToolHint m_hint;
    Publish m_publish;
    TimerHandle m_pending;
    bool m_shown = false;
};

} // namespace glimplet

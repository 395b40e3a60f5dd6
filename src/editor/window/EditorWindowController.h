#pragma once

#include "core/CaptureItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

namespace glimplet {

class AppSettings;
class EditorProjectStore;

// The editor window of one capture and its stack pages. For now it only shows the opened capture; with no
// editing there is nothing to save yet, so saveAllPages writes nothing.
class EditorWindowController final : public QObject {
    Q_OBJECT
public:
    EditorWindowController(const CaptureItem& capture, QList<CaptureItem> pages, AppSettings& settings,
        EditorProjectStore& store, std::function<void(QUuid)> onClose, QObject* parent = nullptr);
    ~EditorWindowController() override;

    QWidget* window() const { return m_window; }
    const CaptureItem& capture() const { return m_capture; }
    const QList<CaptureItem>& pages() const { return m_pages; }

    void showWindow();
    // Saves every page, then reports the closing with the capture's identifier.
    void close();
    void saveAllPages();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CaptureItem m_capture;
    QList<CaptureItem> m_pages;
    QPointer<QWidget> m_window;
    std::function<void(QUuid)> m_onClose;
};

} // namespace glimplet

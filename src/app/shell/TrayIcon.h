#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace glimplet {

// The icon Glimplet keeps in the desktop's tray, with its menu.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    void show();
    QSystemTrayIcon* systemTrayIcon() const { return m_icon; }

Q_SIGNALS:
    void quitRequested();

private:
    QSystemTrayIcon* m_icon = nullptr;
    QMenu* m_menu = nullptr;
};

} // namespace glimplet

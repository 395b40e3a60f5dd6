#pragma once

#include <QUrl>
#include <QWidget>

namespace glimplet {

class Workspace;

// The content of the "Screen Recording Setup" panel (445 × 256). X11 has no screen-recording permission to
// grant, so it explains what Glimplet needs instead (an X11 session; under Wayland it cannot read the
// screen), shows the program as a tile that can be dragged like its file, and reveals the program in Files.
class ScreenRecordingSetupView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 445;
    static constexpr int kHeight = 256;

    // `appURL` is the program's own file.
    ScreenRecordingSetupView(QUrl appURL, Workspace& workspace, QWidget* parent = nullptr);

    QUrl appURL() const { return m_appURL; }
    // The file name without its extension: "Glimplet" for ".../Glimplet.app", "glimplet" for the program.
    static QString applicationName(const QUrl& appURL);
    static QString tileAccessibleName(const QUrl& appURL);

    void showInFiles();

private:
    QUrl m_appURL;
    Workspace& m_workspace;
};

} // namespace glimplet

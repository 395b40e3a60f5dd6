#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace glimplet {

class AppSettings;
class FilePanels;
class UsageAnalytics;

// The program: one application delegate for the whole run, started from main().
class GlimpletApp {
public:
    // Hands the files to a running Glimplet when there is one; otherwise makes the delegate, launches it
    // and runs the event loop. Returns the exit status.
    static int run(int argc, char** argv);

    // The settings view, the same wherever it is shown.
    static QWidget* makeSettingsView(AppSettings& settings, UsageAnalytics& analytics, FilePanels& panels);
};

} // namespace glimplet

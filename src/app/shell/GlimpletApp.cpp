#include "app/shell/GlimpletApp.h"

#include "app/shell/AppDelegate.h"
#include "app/shell/AvatarPhotoSourceAdapter.h"
#include "app/shell/SettingsView.h"
#include "app/shell/SingleInstance.h"
#include "platform/images/ImageMemory.h"
#include "platform/log/Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace glimplet {

namespace {
// Files named on the command line are made absolute here, where the launch's own folder is known.
QStringList fileArguments(const QStringList& arguments)
{
    QStringList files;
    for (const QString& argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("--")))
            continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        files << QFileInfo(path).absoluteFilePath();
    }
    return files;
}

QList<QUrl> fileURLs(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}
}

int GlimpletApp::run(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Glimplet needs an X11 desktop session: DISPLAY is not set.\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM"));
    ImageMemory::returnLargeBuffersToTheSystem();

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Glimplet"));
    QApplication::setApplicationName(QStringLiteral("Glimplet"));
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance;
    const QStringList files = fileArguments(QApplication::arguments());
    if (instance.handOver(files)) {
        qCInfo(logApp) << "Glimplet is already running; handed over" << files.size() << "file(s).";
        return 0;
    }
    instance.listen();

    // The mascot's own head can show the photos of a saved avatar profile.
    AvatarPhotoSourceAdapter::installShared();
    AppDelegate delegate(ShellServices::standard());
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &delegate,
        [&delegate](const QStringList& received) { delegate.openURLs(fileURLs(received)); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate] { delegate.applicationWillTerminate(); });

    delegate.applicationDidFinishLaunching();
    if (!files.isEmpty())
        delegate.openURLs(fileURLs(files));
    return app.exec();
}

QWidget* GlimpletApp::makeSettingsView(AppSettings& settings, UsageAnalytics& analytics)
{
    return new SettingsView(settings, analytics, SettingsView::defaultDurations());
}

} // namespace glimplet

#include "app/shell/GlimpletApp.h"

#include "app/shell/AppDelegate.h"
#include "app/shell/AvatarPhotoSourceAdapter.h"
#include "app/shell/SettingsView.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/StandardServices.h"
#include "capture/encoding/QuickGIFEncoder.h"
#include "platform/images/ImageMemory.h"
#include "platform/log/Log.h"

#include <QApplication>
#include <QFileInfo>
#include <QThreadPool>
#include <QUrl>
#include <cstdio>

namespace glimplet {

namespace {
// Files named on the command line are made absolute here, where the launch's own folder is known. Read
// from argv, since a later launch hands them over before any application object exists; options (and
// the desktop toolkit's own, such as "-platform xcb") are not files.
QStringList fileArguments(int argc, char** argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument.startsWith(QLatin1Char('-'))) {
            if (argument == QLatin1String("-platform") || argument == QLatin1String("-display"))
                ++i;
            continue;
        }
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

    // Settled before anything heavy starts: a later launch leaves within milliseconds, and the running
    // instance answers from the moment it holds the lock, even while it is still starting.
    SingleInstance instance;
    const QStringList files = fileArguments(argc, argv);
    const std::expected<SingleInstance::Role, QString> role = instance.claim();
    if (role && *role == SingleInstance::Role::later) {
        const std::expected<void, QString> handed = instance.handOver(files);
        if (handed) {
            qCInfo(logApp) << "Glimplet is already running; handed over" << files.size() << "file(s).";
            return 0;
        }
        std::fprintf(stderr, "%s\n", qPrintable(handed.error()));
        return 1;
    }
    if (!role)
        qCWarning(logApp).noquote() << "Later launches cannot hand their files over:" << role.error();

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Glimplet"));
    QApplication::setApplicationName(QStringLiteral("Glimplet"));
    QApplication::setQuitOnLastWindowClosed(false);

    // A quick GIF's file in the temporary folder outlives a crash; clear those of earlier runs away from the
    // main thread.
    QThreadPool::globalInstance()->start([] { QuickGIFEncoder::removeStaleScratchFiles(); });

    // The mascot's own head can show the photos of a saved avatar profile.
    AvatarPhotoSourceAdapter::installShared();
    // Everything the program reaches outside itself, made once here and handed down; nothing below looks
    // up a shared instance of its own.
    StandardServices services;
    AppDelegate delegate(services.shellServices());
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &delegate,
        [&delegate](const QStringList& received) { delegate.openURLs(fileURLs(received)); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &delegate,
        [&delegate] { delegate.applicationWillTerminate(); });

    delegate.applicationDidFinishLaunching();
    instance.startDelivering();
    if (!files.isEmpty())
        delegate.openURLs(fileURLs(files));
    return app.exec();
}

QWidget* GlimpletApp::makeSettingsView(AppSettings& settings, UsageAnalytics& analytics, FilePanels& panels)
{
    return new SettingsView(settings, analytics, SettingsView::defaultDurations(), panels);
}

} // namespace glimplet

#include "app/shell/SingleInstance.h"
#include "app/shell/TrayIcon.h"
#include "platform/log/Log.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

using namespace glimplet;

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
}

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs("Glimplet needs an X11 desktop session: DISPLAY is not set.\n", stderr);
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "xcb" : qgetenv("QT_QPA_PLATFORM"));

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
    QObject::connect(&instance, &SingleInstance::argumentsReceived, &app, [](const QStringList& received) {
        qCInfo(logApp) << "Received from a later launch:" << received;
    });

    TrayIcon tray;
    QObject::connect(&tray, &TrayIcon::quitRequested, &app, &QApplication::quit);
    tray.show();
    if (!files.isEmpty())
        qCInfo(logApp) << "Opened with:" << files;

    return app.exec();
}

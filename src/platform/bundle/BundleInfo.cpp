/*
 * Builds the bundle's key-value information. readValues loads the text values of one JSON object
 * and logs and skips an unreadable file, bad JSON or a value that is not text. applyEnvironment
 * then replaces each key whose same-named environment variable is set. load does this for one
 * file; main lays an installed Info.json over the built-in resource, once per process, before the
 * environment pass.
 */
#include "platform/bundle/BundleInfo.h"

#include "platform/json/Json.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace glimplet {

namespace {

Q_LOGGING_CATEGORY(logBundle, "glimplet.platform.bundle")

// The text values of one Info.json; a value that is not text counts as absent.
QMap<QString, QString> readValues(const QString& path)
{
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logBundle).noquote()
            << "Cannot read the bundle information" << path << ":" << file.errorString();
        return values;
    }
    auto document = Json::parseObject(file.readAll());
    if (!document) {
        qCWarning(logBundle).noquote()
            << "Ignoring the bundle information" << path << ":" << document.error().text();
        return values;
    }
    for (auto it = document->begin(); it != document->end(); ++it) {
        if (it.value().isString())
            values.insert(it.key(), it.value().toString());
        else
            qCWarning(logBundle).noquote() << "Ignoring" << it.key() << "in" << path << ": not text";
    }
    return values;
}

// Only keys already present are looked up, so an environment variable can change a key but never
// add a new one.
void applyEnvironment(QMap<QString, QString>& values)
{
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QByteArray name = it.key().toLocal8Bit();
        // The test is whether the variable is set, not whether it is empty: a variable set to
        // empty text still overrides the key with an empty value.
        if (qEnvironmentVariableIsSet(name.constData()))
            it.value() = qEnvironmentVariable(name.constData());
    }
}

// Without a QCoreApplication, the folder of the running executable is found through
// /proc/self/exe, which exists on Linux.
QString programFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

} // namespace

BundleInfo BundleInfo::load(const QString& infoJsonPath)
{
    QMap<QString, QString> values = readValues(infoJsonPath);
    applyEnvironment(values);
    return BundleInfo(std::move(values));
}

const BundleInfo& BundleInfo::main()
{
    // A static local, so the files are read and the environment applied only on the first call;
    // environment changes after that are not seen.
    static const BundleInfo info = [] {
        QMap<QString, QString> values = readValues(QStringLiteral(":/glimplet/Info.json"));
        // A packager's Info.json beside the program overrides the built-in one, key by key.
        const QString installed = programFolder() + QStringLiteral("/Info.json");
        if (QFileInfo::exists(installed)) {
            const QMap<QString, QString> overrides = readValues(installed);
            for (auto it = overrides.begin(); it != overrides.end(); ++it)
                values.insert(it.key(), it.value());
        }
        // The environment is applied after the merge, so it overrides both files.
        applyEnvironment(values);
        return BundleInfo(std::move(values));
    }();
    return info;
}

} // namespace glimplet

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace glimplet {

// Points XDG_DATA_HOME and XDG_CONFIG_HOME into a fresh temporary folder for the lifetime of the object
// (the captures folder and the Trash then live there), and puts the old values back afterwards.
class TemporaryDataHome {
public:
    TemporaryDataHome()
    {
        for (const char* name : { "XDG_DATA_HOME", "XDG_CONFIG_HOME" })
            m_previous.emplace_back(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        QDir(m_root.path()).mkpath(QStringLiteral("data"));
        QDir(m_root.path()).mkpath(QStringLiteral("config"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
    }
    ~TemporaryDataHome()
    {
        for (const auto& [name, value] : m_previous) {
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }
    TemporaryDataHome(const TemporaryDataHome&) = delete;
    TemporaryDataHome& operator=(const TemporaryDataHome&) = delete;

    QString root() const { return m_root.path(); }
    QString dataHome() const { return m_root.filePath(QStringLiteral("data")); }
    QString capturesFolder() const { return dataHome() + QStringLiteral("/Glimplet/Captures"); }
    QString trashFiles() const { return dataHome() + QStringLiteral("/Trash/files"); }

private:
    QTemporaryDir m_root;
    std::vector<std::pair<const char*, QByteArray>> m_previous;
};

} // namespace glimplet

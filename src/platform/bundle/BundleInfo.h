#pragma once

#include <QMap>
#include <QString>

namespace glimplet {

// The program's bundle information: resources/Info.json (installed beside the program, or the copy built
// into the resources), where an environment variable of the same name overrides each key. Keys that hold
// service addresses, tokens or keys are empty unless the user or the packager sets them.
class BundleInfo {
public:
    static const BundleInfo& main();

    BundleInfo() = default;
    explicit BundleInfo(QMap<QString, QString> values) : m_values(std::move(values)) {}
    // Reads the JSON file and applies environment overrides.
    static BundleInfo load(const QString& infoJsonPath);

    QString value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    QString shortVersion() const { return value(QStringLiteral("CFBundleShortVersionString")); }

private:
    QMap<QString, QString> m_values;
};

} // namespace glimplet

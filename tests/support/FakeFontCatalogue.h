#pragma once

#include "platform/images/FontCatalogue.h"

#include <QHash>
#include <QStringList>

namespace glimplet {

// A font catalogue with the faces a test installs, which records every face name it is asked for.
class FakeFontCatalogue final : public FontCatalogue {
public:
    // Installs a face: `faceName` (PostScript or full name) resolves to `family`.
    void installFace(const QString& faceName, const QString& family) { m_faces.insert(faceName, family); }
    void setMetricTwin(const QString& family, const QString& twin) { m_twins.insert(family, twin); }
    void setRoundedFamily(const QString& family) { m_rounded = family; }

    std::optional<QString> familyOfFace(const QString& faceName) const override
    {
        m_askedFaces.append(faceName);
        if (auto it = m_faces.constFind(faceName); it != m_faces.constEnd())
            return *it;
        return std::nullopt;
    }

    std::optional<QString> metricTwin(const QString& family) const override
    {
        if (auto it = m_twins.constFind(family); it != m_twins.constEnd())
            return *it;
        return std::nullopt;
    }

    QString systemFamily() const override { return QStringLiteral("Fake System"); }
    std::optional<QString> roundedFamily() const override { return m_rounded; }

    const QStringList& askedFaces() const { return m_askedFaces; }

private:
    QHash<QString, QString> m_faces;
    QHash<QString, QString> m_twins;
    std::optional<QString> m_rounded;
    mutable QStringList m_askedFaces;
};

} // namespace glimplet

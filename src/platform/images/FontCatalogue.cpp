#include "platform/images/FontCatalogue.h"

#include <QFontDatabase>
#include <QStringList>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace glimplet {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

const FcChar8* utf8(const QByteArray& bytes)
{
    return reinterpret_cast<const FcChar8*>(bytes.constData());
}

QStringList familiesOf(FcPattern* pattern)
{
    QStringList families;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        families.append(QString::fromUtf8(reinterpret_cast<const char*>(value)));
    return families;
}

// The families of the installed faces whose `property` equals `value` (fontconfig compares letter case
// aside).
QStringList listFamilies(const char* property, const QString& value)
{
    const QByteArray text = value.toUtf8();
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), property, utf8(text));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    QStringList families;
    if (!fonts)
        return families;
    for (int i = 0; i < fonts->nfont; ++i)
        families.append(familiesOf(fonts->fonts[i]));
    return families;
}

bool familyInstalled(const QString& family)
{
    return !listFamilies(FC_FAMILY, family).isEmpty();
}

// The families the configuration puts in place of `family`, most preferred first, without applying the
// defaults for size, language and the like.
QStringList substitutes(const QString& family)
{
    const QByteArray text = family.toUtf8();
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, utf8(text));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    return familiesOf(pattern.get());
}

// The first family of each generic list. Where one of them shows up among a family's substitutes,
// the configuration has run out of real stand-ins and fallen back to its defaults.
const QStringList& genericHeads()
{
    static const QStringList heads = [] {
        QStringList found;
        for (const char* generic : { "sans-serif", "serif", "monospace" }) {
            const QStringList list = substitutes(QString::fromLatin1(generic));
            if (!list.isEmpty())
                found.append(list.first());
        }
        return found;
    }();
    return heads;
}

std::optional<QString> configuredTwin(const QString& family)
{
    const QStringList heads = genericHeads();
    for (const QString& candidate : substitutes(family)) {
        if (heads.contains(candidate, Qt::CaseInsensitive))
            break;
        if (candidate.compare(family, Qt::CaseInsensitive) != 0 && familyInstalled(candidate))
            return candidate;
    }
    return std::nullopt;
}

// Families the font configuration has no alias for, with the closest relative that it does know or
// that is commonly installed: Menlo was drawn from DejaVu Sans Mono.
std::optional<QString> relativeOf(const QString& family)
{
    if (family.compare(QLatin1String("Helvetica Neue"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Helvetica");
    if (family.compare(QLatin1String("Menlo"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("DejaVu Sans Mono");
    return std::nullopt;
}

class InstalledFontCatalogue final : public FontCatalogue {
public:
    std::optional<QString> familyOfFace(const QString& faceName) const override
    {
        if (faceName.isEmpty())
            return std::nullopt;
        for (const char* property : { FC_POSTSCRIPT_NAME, FC_FULLNAME }) {
            const QStringList families = listFamilies(property, faceName);
            // A face may carry its family in several languages; take one Qt knows by that name.
            for (const QString& family : families) {
                if (QFontDatabase::hasFamily(family))
                    return family;
            }
            if (!families.isEmpty())
                return families.first();
        }
        return std::nullopt;
    }

    std::optional<QString> metricTwin(const QString& family) const override
    {
        if (auto twin = configuredTwin(family))
            return twin;
        if (auto relative = relativeOf(family)) {
            if (familyInstalled(*relative))
                return relative;
            return configuredTwin(*relative);
        }
        return std::nullopt;
    }

    QString systemFamily() const override
    {
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }

    std::optional<QString> roundedFamily() const override
    {
        for (const char* family : { "Nunito", "Varela Round", "M PLUS Rounded 1c" }) {
            if (familyInstalled(QString::fromLatin1(family)))
                return QString::fromLatin1(family);
        }
        return std::nullopt;
    }
};

} // namespace

const FontCatalogue& FontCatalogue::installed()
{
    static const InstalledFontCatalogue catalogue;
    return catalogue;
}

} // namespace glimplet

#include "editor/model/RedactionSettings.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

ScreenshotRedactionMask RedactionSettings::makeMask() const
{
    ScreenshotRedactionMask mask;
    mask.scanned = scanned;
    for (const RedactionRegion& region : regions) {
        if (!region.enabled)
            continue;
        bool kept = false;
        switch (region.category) {
        case RedactionCategory::face:
            kept = everything || faces;
            break;
        case RedactionCategory::personal:
            kept = !everything && personal;
            break;
        case RedactionCategory::number:
            kept = !everything && numbers;
            break;
        case RedactionCategory::personalNumber:
            kept = !everything && (personal || numbers);
            break;
        case RedactionCategory::text:
            // Whole lines stand in for the finer text covers, which lie inside them.
            kept = everything;
            break;
        case RedactionCategory::manual:
            kept = true;
            break;
        }
        if (kept)
            mask.covers.append(region.rect);
    }
    return mask;
}

QJsonObject RedactionSettings::toJson() const
{
    return {
        { QStringLiteral("showingRedacted"), showingRedacted },
        { QStringLiteral("faces"), faces },
        { QStringLiteral("personal"), personal },
        { QStringLiteral("numbers"), numbers },
        { QStringLiteral("everything"), everything },
        { QStringLiteral("scanned"), scanned },
        { QStringLiteral("reviewed"), reviewed },
        { QStringLiteral("regions"), ProjectJson::list(regions) },
    };
}

JsonResult<RedactionSettings> RedactionSettings::fromJson(const QJsonObject& object, const QString& path)
{
    const JsonReader in(object, path);
    RedactionSettings settings;
    FieldDecoder fields;
    fields.read(in.boolean(QStringLiteral("showingRedacted")), settings.showingRedacted)
        .read(in.boolean(QStringLiteral("faces")), settings.faces)
        .read(in.boolean(QStringLiteral("personal")), settings.personal)
        .read(in.boolean(QStringLiteral("numbers")), settings.numbers)
        .read(in.boolean(QStringLiteral("everything")), settings.everything)
        .read(in.boolean(QStringLiteral("scanned")), settings.scanned)
        .read(in.boolean(QStringLiteral("reviewed")), settings.reviewed)
        .read(ProjectJson::readList<RedactionRegion>(in, QStringLiteral("regions")), settings.regions);
    return fields.result(std::move(settings));
}

} // namespace glimplet

/*
 * Decides which regions black out and stores the redaction state. switchesOn maps each category to
 * the switches. makeMask keeps the enabled regions whose category is on, in list order, and passes
 * scanned along. The JSON form writes every switch and the region list, and reads them back with
 * non-optional readers.
 */
#include "editor/model/RedactionSettings.h"

#include "editor/model/ProjectJson.h"
#include "platform/json/FieldDecoder.h"

namespace glimplet {

bool RedactionSettings::switchesOn(RedactionCategory category) const
{
    switch (category) {
    case RedactionCategory::face:
        // everything overrides the finer switches: faces show regardless of faces, while personal,
        // number and personalNumber covers all turn off.
        return everything || faces;
    case RedactionCategory::personal:
        return !everything && personal;
    case RedactionCategory::number:
        return !everything && numbers;
    case RedactionCategory::personalNumber:
        // Either switch suffices: with personal off and numbers on, a personalNumber region still
        // blacks out.
        return !everything && (personal || numbers);
    case RedactionCategory::text:
        // Whole lines stand in for the finer text covers, which lie inside them.
        return everything;
    case RedactionCategory::manual:
        return true;
    }
    // Reached only by a value outside the listed enumerators.
    return false;
}

ScreenshotRedactionMask RedactionSettings::makeMask() const
{
    ScreenshotRedactionMask mask;
    // Copied even when no cover passes, so an unscanned mask still hides the whole picture.
    mask.scanned = scanned;
    for (const RedactionRegion& region : regions) {
        if (region.enabled && switchesOn(region.category))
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

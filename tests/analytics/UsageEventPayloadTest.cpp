/*
 * Checks the analytics payload that UsageAnalytics::makeEventPayload builds from a token, an app
 * version and a UsageEvent, covering event names, property counts and how numbers are serialised.
 * Two helpers each build a fresh payload and return one part of it, so every call gets its own
 * identifier. The tests pin down the six base properties, the extra properties that capture,
 * precision, zoom and GIF events add, the rounding and capping of numeric values, and the
 * exact-match parsing of enumeration raw values. Values are compared through their compact JSON
 * text so that integer, double and string forms can be told apart.
 */
#include "analytics/UsageAnalytics.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace glimplet {

namespace {

// Fixed token passed to every payload; the first test expects it to come back unchanged as the
// "token" property.
const QString payloadToken = QStringLiteral("0123456789abcdef0123456789ABCDEF");

// Builds a whole payload and keeps only its "properties" object, so each call produces a new
// distinct_id.
QJsonObject propertiesOf(const UsageEvent& event)
{
    return UsageAnalytics::makeEventPayload(payloadToken, QStringLiteral("2.3.4"), event)
        .value(QStringLiteral("properties"))
        .toObject();
}

// Builds a separate payload from the one propertiesOf makes and returns only its event name.
QString nameOf(const UsageEvent& event)
{
    return UsageAnalytics::makeEventPayload(payloadToken, QStringLiteral("2.3.4"), event)
        .value(QStringLiteral("event"))
        .toString();
}

// The serialised form of a property, so 115 and 115.0 and "115" cannot be confused.
QByteArray jsonOf(const QJsonValue& value)
{
    // QJsonDocument can only hold an array or an object, so the bare value is wrapped in a
    // one-element array and a number 115 comes out as "[115]".
    return QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
}

} // namespace

// The payload has exactly the keys "event" and "properties"; the properties are token,
// app_version, platform, ip, distinct_id and $insert_id, six in all.
TEST(UsageEventPayload, CarriesTheBasePropertiesWithAFreshIdentifierPerEvent)
{
    const UsageEvent event = UsageEvent::feature(UsageFeature::appOpened);
    const QJsonObject first = UsageAnalytics::makeEventPayload(payloadToken, QStringLiteral("2.3.4"), event);
    const QJsonObject second = UsageAnalytics::makeEventPayload(payloadToken, QStringLiteral("2.3.4"), event);

    EXPECT_EQ(first.keys(), (QStringList { QStringLiteral("event"), QStringLiteral("properties") }));
    EXPECT_EQ(first.value(QStringLiteral("event")).toString(), QStringLiteral("App Opened"));
    const QJsonObject properties = first.value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(properties.size(), 6);
    EXPECT_EQ(properties.value(QStringLiteral("token")).toString(), payloadToken);
    EXPECT_EQ(properties.value(QStringLiteral("app_version")).toString(), QStringLiteral("2.3.4"));
    EXPECT_EQ(properties.value(QStringLiteral("platform")).toString(), QStringLiteral("Linux"));
    // The ip property has to serialise as the integer 0, not as a string or a double.
    EXPECT_EQ(jsonOf(properties.value(QStringLiteral("ip"))), "[0]");

    const QString id = properties.value(QStringLiteral("distinct_id")).toString();
    // distinct_id is expected to be an uppercase UUID with no braces.
    static const QRegularExpression upperUuid(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(upperUuid.match(id).hasMatch()) << id.toStdString();
    // $insert_id repeats distinct_id, and a second payload for the same event must get a different
    // pair.
    EXPECT_EQ(properties.value(QStringLiteral("$insert_id")).toString(), id);
    const QJsonObject secondProperties = second.value(QStringLiteral("properties")).toObject();
    EXPECT_NE(secondProperties.value(QStringLiteral("distinct_id")).toString(), id);
    EXPECT_EQ(secondProperties.value(QStringLiteral("$insert_id")),
        secondProperties.value(QStringLiteral("distinct_id")));
}

// A capture event has the six base properties plus capture_type, timer_enabled and multishot, nine
// in all; its name depends on the result.
TEST(UsageEventPayload, NamesCapturesByResultAndSendsTheCaptureType)
{
    // The two booleans reach timer_enabled and multishot in that order: true, false gives
    // timer_enabled true and multishot false.
    const UsageEvent failedDisplay
        = UsageEvent::capture(CaptureMode::fullScreen, UsageCaptureResult::failed, true, false);
    EXPECT_EQ(nameOf(failedDisplay), QStringLiteral("Capture Failed"));
    const QJsonObject properties = propertiesOf(failedDisplay);
    EXPECT_EQ(properties.size(), 9);
    EXPECT_EQ(properties.value(QStringLiteral("capture_type")).toString(), QStringLiteral("display"));
    EXPECT_EQ(jsonOf(properties.value(QStringLiteral("timer_enabled"))), "[true]");
    EXPECT_EQ(jsonOf(properties.value(QStringLiteral("multishot"))), "[false]");

    const std::pair<UsageCaptureResult, const char*> names[] = {
        { UsageCaptureResult::started, "Capture Started" },
        { UsageCaptureResult::completed, "Capture Completed" },
        { UsageCaptureResult::cancelled, "Capture Cancelled" },
    };
    for (const auto& [result, name] : names)
        EXPECT_EQ(
            nameOf(UsageEvent::capture(CaptureMode::area, result, false, true)), QString::fromLatin1(name));

    // Each capture mode maps to one capture_type string; fullScreen is sent as "display", not
    // under its enum name.
    const std::pair<CaptureMode, const char*> types[] = {
        { CaptureMode::area, "area" },
        { CaptureMode::window, "window" },
        { CaptureMode::fullScreen, "display" },
        { CaptureMode::scrolling, "scrolling" },
        { CaptureMode::gif, "gif" },
    };
    for (const auto& [mode, type] : types) {
        const QJsonObject p
            = propertiesOf(UsageEvent::capture(mode, UsageCaptureResult::started, false, true));
        EXPECT_EQ(p.value(QStringLiteral("capture_type")).toString(), QString::fromLatin1(type));
        EXPECT_EQ(jsonOf(p.value(QStringLiteral("multishot"))), "[true]");
    }
}

// The boolean given to a precision event picks capture_type: true sends "gif" and false sends
// "area".
TEST(UsageEventPayload, PrecisionAidsSayWhetherTheSelectionWasForAGif)
{
    const UsageEvent snap = UsageEvent::precision(UsagePrecision::smartSnap, true);
    EXPECT_EQ(nameOf(snap), QStringLiteral("Capture Precision Used"));
    EXPECT_EQ(propertiesOf(snap).value(QStringLiteral("precision_action")).toString(),
        QStringLiteral("smart_snap"));
    EXPECT_EQ(propertiesOf(snap).value(QStringLiteral("capture_type")).toString(), QStringLiteral("gif"));
    const QJsonObject accept = propertiesOf(UsageEvent::precision(UsagePrecision::acceptSnap, false));
    EXPECT_EQ(accept.value(QStringLiteral("precision_action")).toString(), QStringLiteral("accept_snap"));
    EXPECT_EQ(accept.value(QStringLiteral("capture_type")).toString(), QStringLiteral("area"));
}

TEST(UsageEventPayload, ZoomPercentIsRoundedToStepsOfFive)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        std::optional<double> percent;
        const char* mode;
        // Null marks cases where the property has to be missing rather than null or zero.
        const char* sent; // nullptr: no "zoom_percent"
    };
    // No percent means zoom_mode "fit"; any given percent means "manual", even when a NaN or
    // infinite value leads to zoom_percent being left out.
    const Case cases[] = {
        { 112.5, "manual", "[115]" },
        { 87.4, "manual", "[85]" },
        { 102.5, "manual", "[105]" },
        { 100, "manual", "[100]" },
        { -112.5, "manual", "[-115]" },
        { std::nullopt, "fit", nullptr },
        { nan, "manual", nullptr },
        { infinity, "manual", nullptr },
    };
    for (const Case& c : cases) {
        const UsageEvent zoom = UsageEvent::zoom(UsageZoomInput::pinch, c.percent);
        EXPECT_EQ(nameOf(zoom), QStringLiteral("Editor Zoom Used"));
        const QJsonObject p = propertiesOf(zoom);
        // Label added to failure messages so a failing case can be told apart from the others.
        const std::string label = c.percent ? std::to_string(*c.percent) : "absent";
        EXPECT_EQ(p.value(QStringLiteral("input")).toString(), QStringLiteral("pinch"));
        EXPECT_EQ(p.value(QStringLiteral("zoom_mode")).toString(), QString::fromLatin1(c.mode)) << label;
        if (c.sent)
            EXPECT_EQ(jsonOf(p.value(QStringLiteral("zoom_percent"))), QByteArray(c.sent)) << label;
        else
            EXPECT_FALSE(p.contains(QStringLiteral("zoom_percent"))) << label;
    }
}

// Whole seconds are rounded half up (12.5 to 13, 12.4 to 12) and 71.6 is sent as 70, so the cap
// lies at or below 70; negative, infinite and NaN durations are all sent as 0.
TEST(UsageEventPayload, GifDurationIsCappedAndRounded)
{
    struct Case {
        double seconds;
        bool timedOut;
        const char* sent;
        const char* reason;
    };
    // stop_reason follows only the timed-out flag: true gives "time_limit" and false gives
    // "manual", whatever the duration.
    const Case cases[] = {
        { 71.6, true, "[70]", "time_limit" },
        { 12.5, false, "[13]", "manual" },
        { 12.4, false, "[12]", "manual" },
        { 0, false, "[0]", "manual" },
        { -3, false, "[0]", "manual" },
        { std::numeric_limits<double>::infinity(), true, "[0]", "time_limit" },
        { std::numeric_limits<double>::quiet_NaN(), false, "[0]", "manual" },
    };
    for (const Case& c : cases) {
        const UsageEvent gif = UsageEvent::gif(c.seconds, c.timedOut);
        EXPECT_EQ(nameOf(gif), QStringLiteral("GIF Recorded"));
        const QJsonObject p = propertiesOf(gif);
        EXPECT_EQ(jsonOf(p.value(QStringLiteral("duration_seconds"))), QByteArray(c.sent)) << c.seconds;
        EXPECT_EQ(p.value(QStringLiteral("stop_reason")).toString(), QString::fromLatin1(c.reason))
            << c.seconds;
    }
}

// fromRaw accepts only the exact, case-sensitive raw string, so "app opened" and "smartSnap" give
// nullopt.
TEST(UsageEventPayload, EnumerationsReadOnlyTheirExactRawValues)
{
    EXPECT_EQ(fromRaw<UsageFeature>(QStringLiteral("App Opened")), UsageFeature::appOpened);
    EXPECT_EQ(fromRaw<UsageFeature>(QStringLiteral("app opened")), std::nullopt);
    EXPECT_EQ(fromRaw<UsageFeature>(QStringLiteral("Screenshot Stack Saved")), UsageFeature::saveStack);
    EXPECT_EQ(fromRaw<UsageFeature>(QStringLiteral("Text Recognition Opened")), UsageFeature::ocr);
    // There are exactly 20 features, starting appOpened, analyticsEnabled and ending saveStack,
    // and every one round-trips through toRaw and fromRaw.
    ASSERT_EQ(allCases<UsageFeature>().size(), 20u);
    EXPECT_EQ(allCases<UsageFeature>().front(), UsageFeature::appOpened);
    EXPECT_EQ(allCases<UsageFeature>()[1], UsageFeature::analyticsEnabled);
    EXPECT_EQ(allCases<UsageFeature>().back(), UsageFeature::saveStack);
    for (UsageFeature feature : allCases<UsageFeature>()) {
        EXPECT_EQ(fromRaw<UsageFeature>(toRaw(feature)), feature);
        // A feature event is named by the feature's raw value and carries only the six base
        // properties.
        EXPECT_EQ(nameOf(UsageEvent::feature(feature)), toRaw(feature));
        EXPECT_EQ(propertiesOf(UsageEvent::feature(feature)).size(), 6);
    }

    EXPECT_EQ(fromRaw<UsagePrecision>(QStringLiteral("smart_snap")), UsagePrecision::smartSnap);
    EXPECT_EQ(fromRaw<UsagePrecision>(QStringLiteral("smartSnap")), std::nullopt);
    EXPECT_EQ(fromRaw<UsageCaptureResult>(QStringLiteral("cancelled")), UsageCaptureResult::cancelled);
    EXPECT_EQ(fromRaw<UsageCaptureResult>(QStringLiteral("Cancelled")), std::nullopt);
    EXPECT_EQ(fromRaw<UsageZoomInput>(QStringLiteral("controls")), UsageZoomInput::controls);
    EXPECT_EQ(fromRaw<UsageZoomInput>(QStringLiteral("mouse")), std::nullopt);
}

} // namespace glimplet

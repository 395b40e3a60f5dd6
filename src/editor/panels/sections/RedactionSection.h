#pragma once

#include "editor/model/RedactionSettings.h"
#include "editor/panels/InspectorSection.h"

#include <QString>
#include <optional>

namespace glimplet {

class EditorViewModel;

// The covers the redacted view blacks out now: enabled regions whose kind the switches turn on. The same
// rule as the cover mask, so the number always matches what the user sees.
qsizetype activeCoverCount(const RedactionSettings& redaction);

// The status line under the scan button: the last scan's error (shown in red), or after a scan that is
// not running again the number of active covers; nothing otherwise.
struct RedactionStatus {
    QString text;
    bool isError = false;
};
std::optional<RedactionStatus> redactionStatus(
    const RedactionSettings& redaction, bool busy, const std::optional<QString>& error);

// "Redaction": which view the canvas shows, what the scan covers, the scan with its result, cover editing
// on the canvas and "Confirm redactions".
class RedactionSection final : public InspectorSection {
    Q_OBJECT
public:
    explicit RedactionSection(EditorViewModel& model, QWidget* parent = nullptr);
};

} // namespace glimplet

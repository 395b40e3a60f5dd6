#pragma once

#include "platform/json/Json.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace glimplet {

// What the library knows about one capture beyond its file. The empty record stands for a capture
// without an entry.
struct CaptureMetadata {
    QStringList labels; // applied by the user, kept sorted
    QStringList suggestedLabels; // from the last analysis, in keyword-table order, none of them applied
    QString recognizedText; // the recognised lines joined by "\n"

    // Takes a new analysis: the text replaces the old one, and the suggestions replace the old ones, less
    // those already applied (compared ignoring case). The labels stay.
    void mergeAnalysis(const QString& text, const QStringList& suggestions);

    // All three keys are required.
    QJsonObject toJson() const;
    static JsonResult<CaptureMetadata> fromJson(const QJsonObject& object, const QString& path = {});

    friend bool operator==(const CaptureMetadata&, const CaptureMetadata&) = default;
};

} // namespace glimplet

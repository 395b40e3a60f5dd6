#pragma once

#include "core/CaptureItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

class QWidget;

namespace glimplet {

class AppSettings;
class EditorDocument;
class FilePanels;

// "Export all" of a screenshot stack: every page rendered as its edited PNG into one folder the user picks,
// each under "<capture name> — Edited.png" or the first free numbered name, never replacing a file.
class StackExporter {
public:
    struct Page {
        CaptureItem item;
        const EditorDocument* document = nullptr;
    };

    // Refused before any panel opens while a page shows its redacted view unreviewed; then asks for the
    // folder (remembered as the export folder before anything is written), then writes the pages in order
    // and stops at the first failure, keeping the pages already written. Returns the message of the alert to
    // show, or nothing (also when the panel was cancelled). Share the selected page's backdrop first.
    static std::optional<QString> exportAll(
        const QList<Page>& pages, AppSettings& settings, FilePanels& panels, QWidget* parent = nullptr);
    // Writes every page into `folder`; returns the paths written, or the message of the first failure.
    static std::expected<QStringList, QString> writePages(const QList<Page>& pages, const QString& folder);

    static QString reviewMessage()
    {
        return QStringLiteral("Review the redactions for each screenshot before exporting.");
    }
    static QString alertTitle() { return QStringLiteral("Couldn’t export the stack"); }
};

} // namespace glimplet

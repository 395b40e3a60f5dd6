#pragma once

#include "platform/dialogs/FilePanels.h"

#include <QStringList>

namespace glimplet {

// The panels as QFileDialog (the desktop's own dialog where the platform theme offers one).
class DialogFilePanels final : public FilePanels {
public:
    static DialogFilePanels& shared();

    std::optional<QStringList> openFiles(const OpenPanelOptions& options, QWidget* parent = nullptr) override;
    std::optional<QString> chooseFolder(
        const FolderPanelOptions& options, QWidget* parent = nullptr) override;
    std::optional<QString> saveFile(const SavePanelOptions& options, QWidget* parent = nullptr) override;

    // The name filters the panel shows for `allowedTypes`: one filter per type, and "image/*" as one filter
    // of every image type the program reads, HEIC included.
    static QStringList nameFilters(const QStringList& allowedTypes);
    // A typed save name with none of the allowed extensions gets the first type's.
    static QString withAllowedExtension(const QString& path, const QStringList& allowedTypes);
};

} // namespace glimplet

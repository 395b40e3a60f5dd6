#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace glimplet {

// What the user may pick, as MIME types ("image/png", "image/gif"); "image/*" stands for every image format
// the program reads. Empty allows every file.
struct OpenPanelOptions {
    QString message {}; // shown as the panel's title
    QString prompt {}; // the accept button's text; empty keeps the usual one
    QString directory {}; // where the panel starts; empty keeps the usual place
    QStringList allowedTypes {};
    bool allowsMultipleSelection = false;
    friend bool operator==(const OpenPanelOptions&, const OpenPanelOptions&) = default;
};

struct FolderPanelOptions {
    QString message {};
    QString prompt {};
    QString directory {};
    bool canCreateFolders = true;
    friend bool operator==(const FolderPanelOptions&, const FolderPanelOptions&) = default;
};

struct SavePanelOptions {
    QString message {};
    QString prompt {};
    QString directory {};
    QString proposedName {}; // the name field's starting text
    // The first type decides the extension a typed name gets when it has none of the allowed ones.
    QStringList allowedTypes {};
    bool canCreateFolders = true;
    friend bool operator==(const SavePanelOptions&, const SavePanelOptions&) = default;
};

// The desktop's open, choose-folder and save-as panels, run modally. Each answers nothing when the user
// cancels; chosen paths are absolute.
class FilePanels {
public:
    virtual ~FilePanels() = default;
    virtual std::optional<QStringList> openFiles(const OpenPanelOptions& options, QWidget* parent = nullptr)
        = 0;
    virtual std::optional<QString> chooseFolder(const FolderPanelOptions& options, QWidget* parent = nullptr)
        = 0;
    virtual std::optional<QString> saveFile(const SavePanelOptions& options, QWidget* parent = nullptr) = 0;
};

} // namespace glimplet

#include "platform/dialogs/DialogFilePanels.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QMimeDatabase>

namespace glimplet {

namespace {

const QString anyImage = QStringLiteral("image/*");

// Gathers the glob patterns of every readable type without duplicates, in order of first
// appearance, so a pattern that two types share appears once in the filter.
QStringList imagePatterns()
{
    const QMimeDatabase database;
    QStringList patterns;
    QList<QByteArray> types = QImageReader::supportedMimeTypes();
    // HEIC and HEIF are added even when no image reader plugin lists them.
    types << "image/heic"
          << "image/heif";
    for (const QByteArray& name : types) {
        for (const QString& pattern : database.mimeTypeForName(QString::fromLatin1(name)).globPatterns()) {
            if (!patterns.contains(pattern))
                patterns.append(pattern);
        }
    }
    return patterns;
}

// Concatenates the suffixes of each allowed type; a name the database does not know gives an
// invalid type with no suffixes, so it adds nothing.
QStringList suffixesOf(const QStringList& allowedTypes)
{
    const QMimeDatabase database;
    QStringList suffixes;
    for (const QString& type : allowedTypes)
        suffixes += database.mimeTypeForName(type).suffixes();
    return suffixes;
}

void applyCommon(QFileDialog& dialog, const QString& prompt)
{
    if (!prompt.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, prompt);
}

} // namespace

DialogFilePanels& DialogFilePanels::shared()
{
    static DialogFilePanels panels;
    return panels;
}

// Unknown types and types without a filter string are dropped. The result can therefore be shorter
// than allowedTypes, or empty, and then the panels leave the dialog's own filter in place.
QStringList DialogFilePanels::nameFilters(const QStringList& allowedTypes)
{
    const QMimeDatabase database;
    QStringList filters;
    for (const QString& type : allowedTypes) {
        if (type == anyImage) {
            filters.append(QStringLiteral("Images (%1)").arg(imagePatterns().join(QLatin1Char(' '))));
        } else {
            const QMimeType mime = database.mimeTypeForName(type);
            if (mime.isValid() && !mime.filterString().isEmpty())
                filters.append(mime.filterString());
        }
    }
    return filters;
}

QString DialogFilePanels::withAllowedExtension(const QString& path, const QStringList& allowedTypes)
{
    const QStringList suffixes = suffixesOf(allowedTypes);
    if (suffixes.isEmpty())
        return path;
    // Only the file name is compared, case-insensitively: "Shot.PNG" matches the suffix "png", and
    // a dot in a folder name never counts as an extension.
    const QString name = QFileInfo(path).fileName().toLower();
    for (const QString& suffix : suffixes) {
        if (name.endsWith(QLatin1Char('.') + suffix.toLower()))
            return path;
    }
    // Example: "/d/shot" with types {"image/png"} has no matching suffix, so it gets "." plus the
    // preferred suffix of the first type. A first type with no preferred suffix leaves the path
    // unchanged.
    const QString preferred = QMimeDatabase().mimeTypeForName(allowedTypes.first()).preferredSuffix();
    return preferred.isEmpty() ? path : path + QLatin1Char('.') + preferred;
}

std::optional<QStringList> DialogFilePanels::openFiles(const OpenPanelOptions& options, QWidget* parent)
{
    QFileDialog dialog(parent, options.message, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(
        options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    applyCommon(dialog, options.prompt);
    const QStringList filters = nameFilters(options.allowedTypes);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // An accepted dialog that still selected nothing is treated like a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> DialogFilePanels::chooseFolder(const FolderPanelOptions& options, QWidget* parent)
{
    QFileDialog dialog(parent, options.message, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Read-only mode is what stops the dialog from offering to create folders when
    // canCreateFolders is false.
    dialog.setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
    applyCommon(dialog, options.prompt);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<QString> DialogFilePanels::saveFile(const SavePanelOptions& options, QWidget* parent)
{
    QFileDialog dialog(parent, options.message, options.directory);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::ReadOnly, !options.canCreateFolders);
    applyCommon(dialog, options.prompt);
    const QStringList filters = nameFilters(options.allowedTypes);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    // The default suffix lets the dialog add the extension itself. withAllowedExtension below
    // still covers names the dialog returns without one.
    if (!options.allowedTypes.isEmpty())
        dialog.setDefaultSuffix(
            QMimeDatabase().mimeTypeForName(options.allowedTypes.first()).preferredSuffix());
    if (!options.proposedName.isEmpty())
        dialog.selectFile(options.proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return withAllowedExtension(dialog.selectedFiles().first(), options.allowedTypes);
}

} // namespace glimplet

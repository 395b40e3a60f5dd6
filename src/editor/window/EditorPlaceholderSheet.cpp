#include "editor/window/EditorPlaceholderSheet.h"

#include "editor/window/EditorRegionPlaceholder.h"

#include <QDialogButtonBox>
#include <QVBoxLayout>

namespace glimplet {

EditorPlaceholderSheet::EditorPlaceholderSheet(
    const QString& objectName, const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(objectName);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* content = new EditorRegionPlaceholder(objectName + QStringLiteral("Content"), title);
    content->setMinimumSize(420, 280);
    layout->addWidget(content, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

} // namespace glimplet

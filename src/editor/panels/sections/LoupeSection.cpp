/*
 * Builds the inspector section for a selected loupe. Two sliders write magnification and diameter
 * straight into the layer through the loupe binding. A button row acts on the document: Remove
 * deletes the current selection, and Done, or Return anywhere in the window, clears the selection.
 */
#include "editor/panels/sections/LoupeSection.h"

#include "editor/model/EditorDocument.h"
#include "editor/panels/kit/SliderRow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace glimplet {

LoupeSection::LoupeSection(EditorDocument& document, Binding<LoupeLayer> loupe, QWidget* parent)
    : InspectorSection(QStringLiteral("Loupe"), parent)
{
    // Magnification runs from 1.25× to 4×, and size, the diameter, runs from 0.12 to 0.65 with a %
    // unit.
    add(new SliderRow(QStringLiteral("Magnification"), false, QStringLiteral("×"), 1.25, 4,
        loupe.member(&LoupeLayer::magnification)));
    add(new SliderRow(
        QStringLiteral("Size"), true, QStringLiteral("%"), 0.12, 0.65, loupe.member(&LoupeLayer::diameter)));

    auto* actions = add(new QWidget);
    auto* row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    auto* remove = new QPushButton(QStringLiteral("Remove"));
    remove->setObjectName(QStringLiteral("Remove"));
    remove->setAutoDefault(false);
    // A destructive action: drawn in red, never the default.
    QPalette palette = remove->palette();
    palette.setColor(QPalette::ButtonText, QColor(215, 0, 21));
    remove->setPalette(palette);
    // The lambdas hold the document by reference, so the document must outlive this section and
    // its shortcut.
    connect(remove, &QPushButton::clicked, this, [&document] { document.deleteSelection(); });
    row->addWidget(remove);
    row->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("Done"));
    done->setDefault(true);
    auto finish = [&document] { document.setSelection(EditorSelection::none()); };
    connect(done, &QPushButton::clicked, this, finish);
    row->addWidget(done);
    // Return finishes from anywhere in the window while the loupe's section is shown, as a default button
    // would in a dialog.
    auto* returnKey = new QShortcut(QKeySequence(Qt::Key_Return), this);
    returnKey->setContext(Qt::WindowShortcut);
    connect(returnKey, &QShortcut::activated, this, finish);
}

} // namespace glimplet

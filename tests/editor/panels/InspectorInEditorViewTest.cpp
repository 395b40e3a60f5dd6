// The sidebar inside the editor's main view, as the program wires it.
#include "editor/canvas/CompositionView.h"
#include "editor/window/EditorSidebarColumn.h"
#include "editor/window/EditorView.h"
#include "support/PanelHarness.h"

#include <QApplication>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

// The view builds its inspector through the makeInspector factory, so the sidebar body already
// shows the InspectorSidebar before anything is selected, while inspectorOpen stays false. Adding
// an ellipse makes it the selection, which sets inspectorOpen and routes the sidebar to a section
// titled "Oval". Moving the Border slider writes through that section's binding, so the document's
// shape takes lineWidth 16.
TEST(InspectorInEditorView, theSidebarShowsTheSectionOfWhatTheUserSelects)
{
    EditorHarness editor;
    AppSettings settings { editor.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(editor.defaults) };
    EditorServices services = editor.services();
    // Without this factory no InspectorSidebar is installed, and the qobject_cast below would
    // return null.
    services.extensions.makeInspector = [](EditorViewModel& model) { return new InspectorSidebar(model); };
    const QString path = editor.writeCapture(QStringLiteral("page.png"));
    EditorView view(services, editor.captureItem(path), QSizeF(64, 48), document, settings, {});

    auto* sidebar = qobject_cast<InspectorSidebar*>(view.sidebar().inspectorBody());
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(view.sidebar().body()->currentWidget(), sidebar);
    EXPECT_FALSE(view.model().state().inspectorOpen);

    document.addShape(ShapeKind::ellipse, std::nullopt, QPointF(0.5, 0.5));
    EXPECT_TRUE(view.model().state().inspectorOpen);
    ASSERT_TRUE(sidebar->section());
    EXPECT_EQ(sidebar->section()->title(), QStringLiteral("Oval"));
    SliderRow* border = sidebar->section()->findChild<SliderRow*>(QStringLiteral("Border"));
    // positionOf turns the value 16 into a slider position, and setValue on that position writes
    // straight into the shape.
    border->slider()->setValue(border->positionOf(16));
    EXPECT_EQ(document.shapes().first().lineWidth, 16);
}

// Return pressed on the view with a loupe selected ends the edit: the selection is cleared and the
// loupe stays in the document.
TEST(InspectorInEditorView, returnFinishesEditingALoupe)
{
    EditorHarness editor;
    AppSettings settings { editor.defaults };
    EditorDocument document { std::nullopt, std::make_shared<EditorStylePreferences>(editor.defaults) };
    EditorServices services = editor.services();
    services.extensions.makeInspector = [](EditorViewModel& model) { return new InspectorSidebar(model); };
    const QString path = editor.writeCapture(QStringLiteral("page.png"));
    EditorView view(services, editor.captureItem(path), QSizeF(64, 48), document, settings, {});
    // The key click below only reaches the view once it is shown and is the active window, so the
    // test waits for activation first.
    view.show();
    QApplication::setActiveWindow(&view);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));

    document.addLoupe();
    ASSERT_EQ(document.selection().kind(), EditorSelection::Kind::loupe);
    // The new section comes on screen with the next turn of the event loop.
    QCoreApplication::processEvents();
    // The key goes to the view itself, not to a control inside the sidebar.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_TRUE(document.selection().isNone());
    EXPECT_EQ(document.loupes().size(), 1);
}

} // namespace
} // namespace glimplet

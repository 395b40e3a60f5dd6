/*
 * Tests key monitoring in two layers. KeyMonitorRules holds pure decisions: which Delete presses
 * act, which keys are offered as shortcuts, whether the window is active with no text field
 * focused, and which widgets count as text input. KeyMonitor applies those decisions to a live
 * window. The fixture builds two shown windows, each with a delete monitor that counts presses and
 * a shortcut monitor that records offered keys. Each test activates one window, focuses a widget
 * and clicks keys into it.
 */
#include "editor/window/controls/KeyMonitor.h"

#include "editor/window/controls/KeyMonitorRules.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace glimplet {
namespace {

TEST(KeyMonitorRulesTest, DeleteActsOnlyOnPlainDeleteKeysInTheActiveWindow)
{
    struct Case {
        const char* what;
        bool enabled;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool windowPasses;
        bool acts;
    };
    // Shift and the keypad modifier still count as a plain Delete; Ctrl, Alt and Meta do not.
    const Case cases[] = {
        { "Backspace", true, Qt::Key_Backspace, Qt::NoModifier, true, true },
        { "Delete", true, Qt::Key_Delete, Qt::NoModifier, true, true },
        { "Shift-Delete", true, Qt::Key_Delete, Qt::ShiftModifier, true, true },
        { "keypad Delete", true, Qt::Key_Delete, Qt::KeypadModifier, true, true },
        { "Ctrl-Backspace", true, Qt::Key_Backspace, Qt::ControlModifier, true, false },
        { "Alt-Backspace", true, Qt::Key_Backspace, Qt::AltModifier, true, false },
        { "Meta-Delete", true, Qt::Key_Delete, Qt::MetaModifier, true, false },
        { "a letter", true, Qt::Key_D, Qt::NoModifier, true, false },
        { "disabled", false, Qt::Key_Delete, Qt::NoModifier, true, false },
        { "other window or a text field", true, Qt::Key_Delete, Qt::NoModifier, false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyMonitorRules::deleteMonitorActs(c.enabled, c.key, c.modifiers, c.windowPasses), c.acts)
            << c.what;
    // Shortcuts are offered only when the monitor is enabled and the window check passes.
    EXPECT_TRUE(KeyMonitorRules::shortcutMonitorOffers(true, Qt::Key_Escape, true));
    EXPECT_TRUE(KeyMonitorRules::shortcutMonitorOffers(true, Qt::Key_1, true));
    EXPECT_FALSE(KeyMonitorRules::shortcutMonitorOffers(false, Qt::Key_1, true));
    EXPECT_FALSE(KeyMonitorRules::shortcutMonitorOffers(true, Qt::Key_1, false));
    // A modifier pressed alone is not offered; the key pressed with it is.
    EXPECT_FALSE(KeyMonitorRules::shortcutMonitorOffers(true, Qt::Key_Control, true));
    EXPECT_FALSE(KeyMonitorRules::shortcutMonitorOffers(true, Qt::Key_Shift, true));
}

TEST(KeyMonitorRulesTest, TheWindowMustBeActiveAndNoTextFieldFocused)
{
    QWidget one;
    QWidget two;
    struct Case {
        const char* what;
        const QWidget* active;
        const QWidget* monitor;
        bool textFocused;
        bool passes;
    };
    // With no active window and no monitor window the check passes, and text focus is then
    // ignored.
    const Case cases[] = {
        { "own window", &one, &one, false, true },
        { "own window, text field focused", &one, &one, true, false },
        { "another window is active", &two, &one, false, false },
        { "no window is active", nullptr, &one, false, false },
        { "monitor in no window", &one, nullptr, false, false },
        { "neither", nullptr, nullptr, false, true },
        { "neither, text focus without a window does not count", nullptr, nullptr, true, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyMonitorRules::windowAndFocusPass(c.active, c.monitor, c.textFocused), c.passes)
            << c.what;
}

TEST(KeyMonitorRulesTest, TextInputsAreTheWidgetsThatTakeTypedText)
{
    QLineEdit line;
    QPlainTextEdit plain;
    QSpinBox spin;
    // An editable combo box takes typed text, while a fixed one does not.
    QComboBox fixedCombo;
    QComboBox editableCombo;
    editableCombo.setEditable(true);
    QPushButton button;
    QWidget marked;
    // The property lets any custom widget declare itself a text input.
    marked.setProperty("glimpletTextInput", true);
    EXPECT_TRUE(KeyMonitorRules::isTextInput(&line));
    EXPECT_TRUE(KeyMonitorRules::isTextInput(&plain));
    EXPECT_TRUE(KeyMonitorRules::isTextInput(&spin));
    EXPECT_TRUE(KeyMonitorRules::isTextInput(&editableCombo));
    EXPECT_TRUE(KeyMonitorRules::isTextInput(&marked));
    EXPECT_FALSE(KeyMonitorRules::isTextInput(&fixedCombo));
    EXPECT_FALSE(KeyMonitorRules::isTextInput(&button));
    EXPECT_FALSE(KeyMonitorRules::isTextInput(nullptr));
}

// Two editor-like windows, each with a button (no text) and a text field.
class KeyMonitorTest : public ::testing::Test {
protected:
    struct Window {
        QWidget widget;
        // The layout reparents the button and the field to widget, which then owns them.
        QPushButton* button = new QPushButton(QStringLiteral("Button"));
        QLineEdit* field = new QLineEdit;
        int deletes = 0;
        QList<int> offered;
        bool handles = true;
        KeyMonitor* deleteMonitor = nullptr;
        KeyMonitor* shortcutMonitor = nullptr;

        Window()
        {
            auto* column = new QVBoxLayout(&widget);
            column->addWidget(button);
            column->addWidget(field);
            // Gives the window a focusable widget that takes no text, so keys can reach the
            // monitors.
            button->setFocusPolicy(Qt::StrongFocus);
            deleteMonitor = KeyMonitor::deleteKeys(widget, [this] { ++deletes; });
            // Returning true claims the key; otherwise it goes on to the focused widget. Here only
            // Z is claimed, and only while handles is set.
            shortcutMonitor = KeyMonitor::shortcuts(widget, [this](const QKeyEvent& key) {
                offered.append(key.key());
                return handles && key.key() == Qt::Key_Z;
            });
            widget.show();
        }
    };

    void activate(Window& window, QWidget* focus)
    {
        window.widget.activateWindow();
        QApplication::setActiveWindow(&window.widget);
        focus->setFocus();
        // Every later check depends on this window being active and this widget focused, so the
        // test stops here if either fails.
        ASSERT_EQ(QApplication::activeWindow(), &window.widget);
        ASSERT_EQ(QApplication::focusWidget(), focus);
    }

    // A key press as the window system delivers it: to the focused widget.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys reach the focused widget rather than the monitor, so the monitors must see them on
        // their way there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }

    Window first;
    Window second;
};

TEST_F(KeyMonitorTest, DeleteRunsOnceInTheActiveWindowOnly)
{
    activate(first, first.button);
    press(Qt::Key_Delete);
    press(Qt::Key_Backspace, Qt::ShiftModifier);
    press(Qt::Key_Backspace, Qt::ControlModifier);
    // Delete and Shift-Backspace count; Ctrl-Backspace does not. The other window counts nothing.
    EXPECT_EQ(first.deletes, 2);
    EXPECT_EQ(second.deletes, 0);

    first.deleteMonitor->setEnabled(false);
    press(Qt::Key_Delete);
    // A disabled delete monitor ignores Delete.
    EXPECT_EQ(first.deletes, 2);
}

TEST_F(KeyMonitorTest, AFocusedTextFieldGetsItsKeys)
{
    activate(first, first.field);
    first.field->setText(QStringLiteral("abc"));
    first.field->end(false);
    press(Qt::Key_Backspace);
    press(Qt::Key_Z);
    EXPECT_EQ(first.deletes, 0);
    EXPECT_TRUE(first.offered.isEmpty());
    // With the field focused, Backspace removes the c and Z types a z; neither monitor sees either
    // key.
    EXPECT_EQ(first.field->text(), QStringLiteral("abz"));
}

TEST_F(KeyMonitorTest, ShortcutsAreOfferedOnceAndUnhandledKeysGoOn)
{
    activate(second, second.button);
    int buttonClicks = 0;
    QObject::connect(second.button, &QPushButton::clicked, [&] { ++buttonClicks; });
    press(Qt::Key_Z, Qt::ControlModifier);
    press(Qt::Key_Space);
    // Each key is offered exactly once. Ctrl-Z is claimed, and Space is offered but not claimed.
    EXPECT_EQ(second.offered, (QList<int> { Qt::Key_Z, Qt::Key_Space }));
    EXPECT_TRUE(first.offered.isEmpty()) << "the other window's monitor stays out";
    EXPECT_EQ(buttonClicks, 1) << "Space was not handled, so the button still got it";

    second.handles = false;
    second.shortcutMonitor->setEnabled(false);
    press(Qt::Key_Z);
    // Once the shortcut monitor is disabled, Z is no longer offered.
    EXPECT_EQ(second.offered.size(), 2);
}

} // namespace
} // namespace glimplet

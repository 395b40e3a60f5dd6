/*
 * Grabs a fixed table of Alt+Shift shortcuts through an X11HotKeys object and turns each press
 * into a capture mode handed to `handler`. The constructor routes the grabber's press callback to
 * handleHotKeyEvent. registerHotKeys fills m_hotKeyReferences in table order, and unregisterAll
 * releases those grabs, including on destruction. A press is mapped to a mode, then the handler
 * call is queued so the key event returns first.
 */
#include "app/shell/HotKeyManager.h"

#include <QMetaObject>
#include <QPointer>

namespace glimplet {

namespace {
    // Kept apart from the identifiers 1 to 5, which go through captureModeFromRaw;
    // handleHotKeyEvent checks this one first and maps it to area.
    constexpr int secondAreaIdentifier = 101;
}

const std::array<HotKeyManager::Shortcut, 6>& HotKeyManager::shortcuts()
{
    // Key symbols of the keys themselves; the grab is by key code, so Shift does not change them.
    static const std::array<Shortcut, 6> table { {
        { 0x31, 1, CaptureMode::area }, // 1
        { 0x73, secondAreaIdentifier, CaptureMode::area }, // s
        { 0x32, 2, CaptureMode::window }, // 2
        { 0x33, 3, CaptureMode::fullScreen }, // 3
        { 0x34, 4, CaptureMode::scrolling }, // 4
        { 0x35, 5, CaptureMode::gif }, // 5
    } };
    return table;
}

HotKeyManager::HotKeyManager(QObject* parent)
    : HotKeyManager(std::make_unique<X11HotKeys>(), parent)
{
}

HotKeyManager::HotKeyManager(std::unique_ptr<X11HotKeys> grabs, QObject* parent)
    : QObject(parent)
    , m_grabs(std::move(grabs))
{
    m_grabs->setPressHandler([this](int identifier) { handleHotKeyEvent(identifier); });
}

HotKeyManager::~HotKeyManager()
{
    unregisterAll();
}

void HotKeyManager::registerHotKeys()
{
    // Releasing first means repeated calls replace the grabs instead of stacking a second set of
    // references on the list.
    unregisterAll();
    for (const Shortcut& shortcut : shortcuts())
        m_hotKeyReferences.push_back(m_grabs->grab(shortcut.keysym, modifiers, shortcut.identifier));
}

void HotKeyManager::unregisterAll()
{
    for (const auto& reference : m_hotKeyReferences) {
        // Entries for shortcuts whose grab failed hold no registration and are skipped.
        if (reference)
            m_grabs->ungrab(*reference);
    }
    m_hotKeyReferences.clear();
}

bool HotKeyManager::handleHotKeyEvent(int identifier)
{
    std::optional<CaptureMode> mode;
    // Checked before captureModeFromRaw because this identifier is not a mode's raw value.
    if (identifier == secondAreaIdentifier)
        mode = CaptureMode::area;
    else
        mode = captureModeFromRaw(identifier);
    if (!mode)
        return false;
    // The key event is answered first; the capture starts on a later turn.
    QMetaObject::invokeMethod(
        this,
        [this, mode = *mode] {
            // The handler is read when the queued call runs, not at the press, so one set or
            // cleared in between is the one that counts.
            if (handler)
                handler(mode);
        },
        Qt::QueuedConnection);
    return true;
}

} // namespace glimplet

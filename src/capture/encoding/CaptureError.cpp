/*
 * Turns each error kind into the sentence shown to the user. Only launchFailed and failed use the
 * stored reason: launchFailed appends it to a fixed prefix, and failed shows it in place of a
 * fallback sentence when it is not empty.
 */
#include "capture/encoding/CaptureError.h"

namespace glimplet {

QString CaptureError::message() const
{
    switch (m_kind) {
    case Kind::launchFailed:
        return QStringLiteral("Glimplet could not start capture: ") + m_reason;
    case Kind::failed:
        return m_reason.isEmpty() ? QStringLiteral("The screen capture did not complete.") : m_reason;
    case Kind::cancelled:
        return QStringLiteral("Capture cancelled.");
    case Kind::screenRecordingPermissionDenied:
        return QStringLiteral("Allow Glimplet in Settings → Privacy & Security → Screen & System Audio "
                              "Recording, then reopen Glimplet.");
    case Kind::imageEncodingFailed:
        return QStringLiteral("Glimplet could not create the preview image.");
    }
    // Reached only for a Kind value outside the enumerators, which gives an empty message.
    return {};
}

} // namespace glimplet

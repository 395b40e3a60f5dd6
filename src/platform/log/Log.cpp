/*
 * Defines the logging categories the header declares, one per subsystem, each named under
 * "glimplet." so its output can be filtered separately.
 */
#include "platform/log/Log.h"

namespace glimplet {
Q_LOGGING_CATEGORY(logPlatform, "glimplet.platform")
Q_LOGGING_CATEGORY(logApp, "glimplet.app")
Q_LOGGING_CATEGORY(logAnalytics, "glimplet.analytics")
Q_LOGGING_CATEGORY(logCapture, "glimplet.capture")
Q_LOGGING_CATEGORY(logMascot, "glimplet.mascot")
Q_LOGGING_CATEGORY(logEditor, "glimplet.editor")
Q_LOGGING_CATEGORY(logCharacters, "glimplet.characters")
Q_LOGGING_CATEGORY(logStickers, "glimplet.stickers")
} // namespace glimplet

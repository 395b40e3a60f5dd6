#pragma once

#include <QLoggingCategory>

// One logging category per subsystem and per platform facility, all to standard error.
namespace glimplet {
Q_DECLARE_LOGGING_CATEGORY(logPlatform)
Q_DECLARE_LOGGING_CATEGORY(logApp)
Q_DECLARE_LOGGING_CATEGORY(logAnalytics)
Q_DECLARE_LOGGING_CATEGORY(logCapture)
Q_DECLARE_LOGGING_CATEGORY(logMascot)
Q_DECLARE_LOGGING_CATEGORY(logEditor)
Q_DECLARE_LOGGING_CATEGORY(logCharacters)
Q_DECLARE_LOGGING_CATEGORY(logStickers)
} // namespace glimplet

/*
 * Routes Qt log messages into a static list while an instance lives, clearing that list first; the
 * message type and context are dropped, and the previous handler is restored on destruction.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace glimplet::test {

// Collects the program's log messages while alive.
class LogCapture {
public:
    LogCapture() { s_messages.clear(), m_previous = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    QString all() const { return s_messages.join('\n'); }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages << message; }
    // Static because a QtMessageHandler is a plain function with no object to write into.
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

} // namespace glimplet::test

#pragma once

#include <QString>

namespace glimplet {

// The one failure of the capture engine. Each case carries or produces the sentence shown to the user.
class CaptureError {
public:
    enum class Kind { launchFailed, failed, cancelled, screenRecordingPermissionDenied, imageEncodingFailed };

    // A capture could not start; the reason is usually a file-system error's description.
    static CaptureError launchFailed(QString reason) { return { Kind::launchFailed, std::move(reason) }; }
    // A capture started and gave no result; the reason is a complete sentence or empty.
    static CaptureError failed(QString reason = {}) { return { Kind::failed, std::move(reason) }; }
    static CaptureError cancelled() { return { Kind::cancelled, {} }; }
    static CaptureError screenRecordingPermissionDenied() { return { Kind::screenRecordingPermissionDenied, {} }; }
    static CaptureError imageEncodingFailed() { return { Kind::imageEncodingFailed, {} }; }

    Kind kind() const { return m_kind; }
    QString reason() const { return m_reason; }
    // The description shown to the user.
    QString message() const;

    friend bool operator==(const CaptureError&, const CaptureError&) = default;

private:
    CaptureError(Kind kind, QString reason) : m_kind(kind), m_reason(std::move(reason)) { }

    Kind m_kind;
    QString m_reason;
};

} // namespace glimplet

#pragma once

#include "platform/vision/TextRecognizer.h"

#include <QObject>

#include <functional>

namespace glimplet {

// A recogniser that answers what the test tells it to. While held, every recognition waits until
// `release()`, so a test can change the world between the start and the end of a recognition.
class FakeTextRecognizer : public QObject, public TextRecognizer {
    Q_OBJECT
public:
    using Handler = std::function<TextRecognitionResult(const QImage&, const TextRecognitionOptions&)>;

    // Every image reads as these lines (one line per entry, box and confidence made up).
    void setLines(const QStringList& lines);
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    void setFailure(const QString& message);

    void hold() { m_held = true; }
    // Lets every waiting recognition finish, in the order they started.
    void release();

    int callCount() const { return m_calls; }
    int pendingCount() const { return m_pending; }
    QList<TextRecognitionOptions> options() const { return m_options; }

    QCoro::Task<TextRecognitionResult> recognize(QImage image, TextRecognitionOptions options = {}) override;

    static RecognizedLine line(const QString& text);

Q_SIGNALS:
    void released();

private:
    Handler m_handler;
    bool m_held = false;
    int m_calls = 0;
    int m_pending = 0;
    QList<TextRecognitionOptions> m_options;
};

} // namespace glimplet

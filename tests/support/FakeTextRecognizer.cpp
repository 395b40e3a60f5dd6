/*
 * Answers recognitions from a handler the test installs, optionally holding each answer until
 * release(). setLines and setFailure replace the handler with a closure. recognize counts the
 * call, records its options, computes the answer at once and, while held, waits on the released
 * signal, counting the waiters in m_pending.
 */
#include "support/FakeTextRecognizer.h"

#include <QCoroSignal>

namespace glimplet {

RecognizedLine FakeTextRecognizer::line(const QString& text)
{
    RecognizedLine made;
    made.text = text;
    // The box is 10 per character wide and 16 high; "abc" gives 30x16, with a single word covering
    // the whole line.
    made.box = QRectF(0, 0, 10.0 * text.size(), 16);
    made.confidence = 1;
    RecognizedWord word;
    word.text = text;
    word.box = made.box;
    word.confidence = 1;
    made.words.append(word);
    return made;
}

void FakeTextRecognizer::setLines(const QStringList& lines)
{
    // The lines are copied into the closure, so a later change to the caller's list does not
    // change the answer.
    m_handler = [lines](const QImage&, const TextRecognitionOptions&) -> TextRecognitionResult {
        QList<RecognizedLine> made;
        for (const QString& text : lines)
            made.append(line(text));
        return made;
    };
}

void FakeTextRecognizer::setFailure(const QString& message)
{
    m_handler = [message](const QImage&, const TextRecognitionOptions&) -> TextRecognitionResult {
        return std::unexpected(TextRecognitionError { message });
    };
}

void FakeTextRecognizer::release()
{
    m_held = false;
    Q_EMIT released();
}

QCoro::Task<TextRecognitionResult> FakeTextRecognizer::recognize(QImage image, TextRecognitionOptions options)
{
    ++m_calls;
    m_options.append(options);
    // The answer is decided at the start, as a real recogniser reads the image it was given.
    TextRecognitionResult result = m_handler ? m_handler(image, options) : TextRecognitionResult {};
    if (m_held) {
        ++m_pending;
        auto releasedSignal = qCoro(this, &FakeTextRecognizer::released);
        co_await releasedSignal;
        --m_pending;
    }
    co_return result;
}

} // namespace glimplet

/*
 * Keeps scheduled calls as shared entries in a list and runs them only inside advance(). Each
 * TimerHandle shares its entry, so a cancel() or the loss of the context makes the entry stop
 * being pending. advance() drops such entries and then repeatedly picks the earliest due one,
 * breaking ties by sequence number. It moves its own time and the optional FakeClock to that due
 * time and makes the call. A repeating entry gets a new due time and a fresh sequence number
 * before its call, so it queues behind calls already due at the same time.
 */
#include "FakeTimer.h"

#include "FakeClock.h"

#include <algorithm>

namespace glimplet {

struct FakeTimer::Entry final : TimerHandle::State {
    std::chrono::milliseconds due;
    std::chrono::milliseconds period { 0 }; // 0 for a single call
    quint64 sequence = 0;
    bool hasContext = false;
    QPointer<QObject> context;
    std::function<void()> function;
    bool done = false;

    void cancel() override { done = true; }
    // An entry scheduled without a context stays pending until it is cancelled or has run; one
    // with a context also stops once the QPointer goes null.
    bool isPending() const override { return !done && (!hasContext || context); }
};

TimerHandle FakeTimer::schedule(
    std::chrono::milliseconds delay, QObject* context, std::function<void()> function)
{
    auto entry = std::make_shared<Entry>();
    // A negative delay counts as zero: the call is due now and runs on the next advance, even
    // advance(0).
    entry->due = m_now + std::max(delay, std::chrono::milliseconds(0));
    entry->sequence = m_sequence++;
    entry->hasContext = context != nullptr;
    entry->context = context;
    entry->function = std::move(function);
    m_entries.push_back(entry);
    return TimerHandle(entry);
}

TimerHandle FakeTimer::scheduleRepeating(
    std::chrono::milliseconds interval, QObject* context, std::function<void()> function)
{
    // At least 1 ms, so a zero interval cannot loop forever inside a single advance.
    const std::chrono::milliseconds period = std::max(interval, std::chrono::milliseconds(1));
    TimerHandle handle = schedule(period, context, std::move(function));
    // The entry that schedule just pushed.
    m_entries.back()->period = period;
    return handle;
}

void FakeTimer::advance(std::chrono::milliseconds by)
{
    const std::chrono::milliseconds end = m_now + by;
    for (;;) {
        // Done on every pass, since a call may have cancelled other entries or destroyed their
        // context.
        std::erase_if(m_entries, [](const auto& entry) { return !entry->isPending(); });
        const auto next
            = std::min_element(m_entries.begin(), m_entries.end(), [](const auto& a, const auto& b) {
                  return a->due != b->due ? a->due < b->due : a->sequence < b->sequence;
              });
        if (next == m_entries.end() || (*next)->due > end)
            break;
        std::shared_ptr<Entry> entry = *next;
        if (m_clock)
            m_clock->advance(entry->due - m_now);
        m_now = entry->due;
        // An entry with period 100 scheduled at 0, under advance(250), runs at 100 and at 200; the
        // clock then moves on to 250.
        if (entry->period.count() > 0) {
            entry->due += entry->period;
            entry->sequence = m_sequence++;
        } else {
            entry->done = true;
        }
        entry->function();
    }
    if (m_clock)
        m_clock->advance(end - m_now);
    m_now = end;
}

int FakeTimer::pendingCount() const
{
    return static_cast<int>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& e) { return e->isPending(); }));
}

std::optional<std::chrono::milliseconds> FakeTimer::nextDelay() const
{
    std::optional<std::chrono::milliseconds> next;
    for (const auto& entry : m_entries) {
        // Entries that are no longer pending are skipped here, not erased, because this method is
        // const.
        if (entry->isPending() && (!next || entry->due - m_now < *next))
            next = entry->due - m_now;
    }
    return next;
}

} // namespace glimplet

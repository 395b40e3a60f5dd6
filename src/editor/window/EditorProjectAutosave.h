#pragma once

#include "platform/async/SerialQueue.h"
#include "platform/async/Timer.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

namespace glimplet {

class EditorDocument;
class EditorProjectStore;
struct EditorProjectSnapshot;

// Keeps the project file of every page of one editor window saved. A page's write is scheduled 350 ms
// after its last change (each page on its own timer, so a burst of edits costs one write), and can be
// forced at once, waiting for it. Snapshots are taken on the main thread; the writes run in order on the
// window's own serial queue, so a forced write lands after every write queued before it and the file ends
// in the state of the last snapshot. A page whose project file could not be loaded has that file kept
// aside before its first write, and no write replaces it while keeping it aside fails. A failed write is
// logged and changes nothing else; the next change writes again.
class EditorProjectAutosave : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds debounce { 350 };
    static QString queueLabel(); // "norvane.glimplet.project-save"

    EditorProjectAutosave(const EditorProjectStore& store, Timer& timer, QObject* parent = nullptr);
    // Waits for the writes still queued.
    ~EditorProjectAutosave() override;

    // Follows the document's changes from now on. `damagedProject` says that the page's project file
    // exists but could not be loaded. The document must outlive this object.
    void addPage(EditorDocument& document, const QString& capturePath, bool damagedProject);
    int pageCount() const { return int(m_pages.size()); }

    // Queues the page's write and returns.
    void savePageAsync(int page);
    // Writes the page and returns once it, and every write queued before it, has finished.
    void savePageNow(int page);
    // How many writes have finished, failed ones included; lets tests see that writes are batched.
    int finishedWrites() const { return m_finishedWrites->load(); }

private:
    // What only the save queue reads and writes.
    struct DiskState {
        bool keepDamagedAside = false;
    };
    struct Page {
        EditorDocument* document = nullptr;
        QString capturePath;
        std::shared_ptr<DiskState> disk;
        TimerHandle pending;
    };

    void documentChanged(int page);
    std::function<void()> makeWrite(int page);
    static void writeProject(const EditorProjectSnapshot& snapshot, const EditorProjectStore& store,
        const QString& capturePath, DiskState& disk);

    std::shared_ptr<std::atomic<int>> m_finishedWrites = std::make_shared<std::atomic<int>>(0);

    const EditorProjectStore& m_store;
    Timer& m_timer;
    std::vector<Page> m_pages;
    // Last, so that it is destroyed first and its queued writes finish while the rest still exists.
    SerialQueue m_queue;
};

} // namespace glimplet

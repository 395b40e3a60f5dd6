/*
 * Debounces and orders project saves for the pages of one editor window. Each document's change
 * signal restarts its page's timer. When the timer fires, makeWrite takes a snapshot on the
 * calling thread and posts a closure holding only values and shared pointers to the serial queue,
 * where writeProject first moves a damaged file aside, once, and then saves. savePageNow takes the
 * same path but cancels the timer and waits. Pages are addressed by their index in m_pages, which
 * addPage only appends to.
 */
#include "editor/window/EditorProjectAutosave.h"

#include "editor/model/EditorDocument.h"
#include "editor/model/EditorProjectStore.h"
#include "platform/log/Log.h"

#include <QFileInfo>

namespace glimplet {

namespace {
void logSaveFailure(const QString& capturePath, const QString& reason)
{
    qCWarning(logEditor).noquote() << QStringLiteral("Glimplet could not save editable project for %1: %2")
                                          .arg(QFileInfo(capturePath).fileName(), reason);
}
} // namespace

QString EditorProjectAutosave::queueLabel()
{
    return QStringLiteral("norvane.glimplet.project-save");
}

EditorProjectAutosave::EditorProjectAutosave(const EditorProjectStore& store, Timer& timer, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_timer(timer)
    , m_queue(queueLabel())
{ }

EditorProjectAutosave::~EditorProjectAutosave()
{
    // A change still waiting out its debounce is dropped here; only writes already posted run.
    for (const Page& page : m_pages)
        page.pending.cancel();
}

void EditorProjectAutosave::addPage(EditorDocument& document, const QString& capturePath, bool damagedProject)
{
    // The lambda keeps the index, not a reference into m_pages, since later push_back calls may
    // move the entries.
    const int index = int(m_pages.size());
    auto disk = std::make_shared<DiskState>();
    disk->keepDamagedAside = damagedProject;
    m_pages.push_back(Page { &document, capturePath, std::move(disk), {} });
    connect(&document, &EditorDocument::changed, this, [this, index] { documentChanged(index); });
}

void EditorProjectAutosave::documentChanged(int page)
{
    Page& entry = m_pages[size_t(page)];
    // Cancelling first makes each change restart the wait: edits at 0, 100 and 200 ms give one
    // write at 550 ms.
    entry.pending.cancel();
    entry.pending = m_timer.schedule(debounce, this, [this, page] { savePageAsync(page); });
}

std::function<void()> EditorProjectAutosave::makeWrite(int page)
{
    const Page& entry = m_pages[size_t(page)];
    // Only values reach the queue: the snapshot is taken here, on the main thread.
    return [snapshot = entry.document->makeSnapshot(), store = &m_store, path = entry.capturePath,
               disk = entry.disk, finished = m_finishedWrites] {
        writeProject(snapshot, *store, path, *disk);
        ++*finished;
    };
}

void EditorProjectAutosave::savePageAsync(int page)
{
    m_queue.post(makeWrite(page));
}

void EditorProjectAutosave::savePageNow(int page)
{
    // Keeps a debounced write of the same page from following this one.
    m_pages[size_t(page)].pending.cancel();
    m_queue.postAndWait(makeWrite(page));
}

void EditorProjectAutosave::writeProject(const EditorProjectSnapshot& snapshot,
    const EditorProjectStore& store, const QString& capturePath, DiskState& disk)
{
    if (disk.keepDamagedAside) {
        // The file that failed to load may still hold the user's edits; it goes aside before anything
        // replaces it, and while that fails nothing does.
        if (QFileInfo::exists(store.projectURL(capturePath))) {
            const auto aside = store.keepDamagedProjectAside(capturePath);
            if (!aside) {
                logSaveFailure(capturePath, aside.error().message());
                return;
            }
        }
        // Also cleared when no file exists, so nothing is moved aside on a later write.
        disk.keepDamagedAside = false;
    }
    if (const auto saved = store.save(snapshot, capturePath); !saved)
        logSaveFailure(capturePath, saved.error().message());
}

} // namespace glimplet

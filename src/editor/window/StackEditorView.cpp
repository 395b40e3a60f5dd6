/*
 * Lays out a fixed-width strip of page buttons beside a slot that holds one EditorView for the
 * selected page. Each document change restarts that page's own timer, so its thumbnail is redrawn
 * shareDelay after its changes stop. Only changes to the selected document also restart the shared
 * timer that copies its backdrop to the other pages. selectPage cancels that pending copy and
 * makes it at once, stores the index both in the selection and under its defaults key, and then
 * replaces the editor. Each page's picture is decoded once and kept in m_pictures, and the
 * destructor cancels every timer still pending.
 */
#include "editor/window/StackEditorView.h"

#include "editor/model/EditorDocument.h"
#include "editor/window/EditedImageExporter.h"
#include "editor/window/EditorView.h"
#include "editor/window/EditorWindowController.h"
#include "editor/window/StackEditorSelection.h"
#include "platform/defaults/UserDefaults.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace glimplet {

namespace {

// A page of the strip: its thumbnail and number, on an accent tint with an accent outline while selected.
class PageButton final : public QToolButton {
public:
    explicit PageButton(QWidget* content)
    {
        // Checkable, so refreshSelectionLook can mark the selected page through setChecked, which
        // paintEvent reads.
        setCheckable(true);
        setAutoRaise(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(5, 5, 5, 5);
        layout->addWidget(content);
    }

    // The hint comes from the inner layout (thumbnail, number and the 5-point margins), so each
    // button is sized to its content.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The base QToolButton painting is never called, so an unchecked button draws nothing of
        // its own and only its child widgets show.
        if (!isChecked())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor accent = palette().color(QPalette::Highlight);
        QPainterPath shape;
        // Inset by one point so the 2-point pen, which is centred on the path, stays inside the
        // widget instead of being clipped.
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
        QColor tint = accent;
        tint.setAlphaF(0.14);
        painter.fillPath(shape, tint);
        painter.setPen(QPen(accent, 2));
        painter.drawPath(shape);
    }
};

// `scale` multiplies the label's default point size: 0.8 of a 13-point font gives 10.4 points.
// Secondary labels use the placeholder text colour.
QLabel* caption(const QString& text, double scale, bool semibold, bool secondary)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * scale);
    if (semibold)
        font.setWeight(QFont::DemiBold);
    label->setFont(font);
    if (secondary)
        label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

} // namespace

// `items` and `documents` are read with the same index, so they must match in order and length.
// The selection must cover the same pages, because showEditor uses its index directly.
StackEditorView::StackEditorView(const EditorServices& services, QList<CaptureItem> items,
    std::vector<EditorDocument*> documents, AppSettings& settings, StackEditorSelection& selection,
    std::function<void()> shareBackground, std::function<void()> onExportAll, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_items(std::move(items))
    , m_documents(std::move(documents))
    , m_settings(settings)
    , m_selection(selection)
    , m_shareBackground(std::move(shareBackground))
    , m_onExportAll(std::move(onExportAll))
    , m_selectedIndex(selection.index())
    , m_thumbnailRefresh(m_documents.size())
    , m_pictures(m_documents.size())
{
    setObjectName(QStringLiteral("StackEditorView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto* strip = new QWidget;
    strip->setObjectName(QStringLiteral("stackPageStrip"));
    strip->setFixedWidth(stripWidth);
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    // darker(103) divides the window colour's brightness by 1.03, which makes the strip slightly
    // darker.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(103));
    strip->setPalette(palette);
    auto* stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(10, 10, 10, 10);
    stripLayout->setSpacing(8);
    stripLayout->addWidget(caption(QStringLiteral("Screenshots"), 0.85, true, false));
    stripLayout->addWidget(caption(QStringLiteral("Background applies to all"), 0.8, false, true));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* pages = new QWidget;
    auto* pageList = new QVBoxLayout(pages);
    pageList->setContentsMargins(2, 2, 2, 2);
    pageList->setSpacing(10);
    // One button per document. The number shown is i + 1, so page 0 reads "1".
    for (int i = 0; i < int(m_documents.size()); ++i) {
        auto* content = new QWidget;
        auto* stack = new QVBoxLayout(content);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(5);
        auto* thumbnail = new QLabel;
        thumbnail->setFixedSize(EditedImageExporter::thumbnailSize);
        thumbnail->setAlignment(Qt::AlignCenter);
        stack->addWidget(thumbnail, 0, Qt::AlignHCenter);
        auto* number = caption(QString::number(i + 1), 0.8, false, true);
        number->setAlignment(Qt::AlignHCenter);
        stack->addWidget(number);
        auto* button = new PageButton(content);
        button->setAccessibleName(QStringLiteral("Screenshot %1 of %2").arg(i + 1).arg(m_documents.size()));
        // `i` is captured by value, so each button selects its own page.
        connect(button, &QAbstractButton::clicked, this, [this, i] { selectPage(i); });
        pageList->addWidget(button, 0, Qt::AlignHCenter);
        m_pageButtons.append(button);
        m_thumbnails.append(thumbnail);
        // Thumbnails follow every change of their page, drawn once the changes rest.
        connect(m_documents[size_t(i)], &EditorDocument::changed, this, [this, i] {
            // The old handle is cancelled before rescheduling, which leaves at most one pending
            // redraw in page i's slot.
            m_thumbnailRefresh[size_t(i)].cancel();
            m_thumbnailRefresh[size_t(i)]
                = m_services.timer.schedule(shareDelay, this, [this, i] { refreshThumbnail(i); });
        });
        // The first thumbnail is drawn at once instead of waiting for a change.
        refreshThumbnail(i);
    }
    // The stretch keeps the buttons packed at the top when they do not fill the scroll area.
    pageList->addStretch(1);
    scroll->setWidget(pages);
    stripLayout->addWidget(scroll, 1);
    row->addWidget(strip);

    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedWidth(1);
    row->addWidget(divider);
    m_editorSlot = new QVBoxLayout;
    m_editorSlot->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the editor all the width left after the fixed strip and the 1-point
    // divider.
    row->addLayout(m_editorSlot, 1);

    // The selected page's backdrop is copied to the others before the first editor is built.
    m_shareBackground();
    showEditor();
}

StackEditorView::~StackEditorView()
{
    // The pending backdrop copy and every thumbnail redraw are cancelled here, because their
    // callbacks capture `this`.
    m_pendingShare.cancel();
    for (const TimerHandle& refresh : m_thumbnailRefresh)
        refresh.cancel();
}

QImage StackEditorView::thumbnail(int index) const
{
    // QList::value gives nullptr for an index out of range, so any index is accepted and yields a
    // null image. A label without a pixmap also gives a null image.
    return m_thumbnails.value(index) ? m_thumbnails[index]->pixmap().toImage() : QImage();
}

void StackEditorView::selectPage(int index)
{
    // An index out of range is ignored: the current page, the editor and the stored choice stay as
    // they are.
    if (index < 0 || index >= int(m_documents.size()))
        return;
    // A copy still waiting from the old page's last edit is dropped and made at once, so the other
    // pages get that backdrop before the editor switches.
    m_pendingShare.cancel();
    m_shareBackground();
    m_selectedIndex = index;
    m_selection.setIndex(index);
    // Written to the defaults on every pick. A pick of the page already shown also rebuilds its
    // editor.
    m_selection.defaults().setInteger(m_selection.key(), index);
    showEditor();
}

void StackEditorView::showEditor()
{
    // A fresh editor, with fresh view state, for the selected page.
    if (m_editor) {
        // The old editor is taken out of the layout and hidden now, but deleteLater defers its
        // deletion until control returns to the event loop.
        m_editorSlot->removeWidget(m_editor);
        m_editor->hide();
        m_editor->deleteLater();
    }
    const CaptureItem& page = m_items[m_selectedIndex];
    // The page's size in points comes from loadImageSize, and the editor is bound to that page's
    // document.
    m_editor = new EditorView(m_services, page, EditorWindowController::loadImageSize(page),
        *m_documents[size_t(m_selectedIndex)], m_settings, m_onExportAll);
    m_editorSlot->addWidget(m_editor);
    // Moves the backdrop-sharing watch to the new page, so edits to the previous page no longer
    // schedule copies.
    watchSelectedDocument();
    refreshSelectionLook();
    // Emitted only after the new editor is in the layout and the buttons show the new selection.
    Q_EMIT editorViewChanged(m_editor);
}

void StackEditorView::watchSelectedDocument()
{
    // Disconnecting the previous watch first keeps exactly one document connected to the share
    // timer.
    disconnect(m_selectedWatch);
    m_selectedWatch = connect(m_documents[size_t(m_selectedIndex)], &EditorDocument::changed, this, [this] {
        m_pendingShare.cancel();
        m_pendingShare = m_services.timer.schedule(shareDelay, this, [this] { m_shareBackground(); });
    });
}

void StackEditorView::refreshThumbnail(int index)
{
    const CaptureItem& page = m_items[index];
    PagePicture& picture = m_pictures[size_t(index)];
    // The capture file is read only on a page's first refresh. Later refreshes reuse the stored
    // image and size, even if the file has changed since.
    if (!picture.loaded) {
        // Decoded once and kept small: a thumbnail needs no more than a few times its own pixels.
        const QImage image(page.url.toLocalFile());
        if (!image.isNull())
            picture.image = image.scaled(
                EditedImageExporter::thumbnailSize * 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture.size = EditorWindowController::loadImageSize(page);
        // Set even when decoding failed, so an unreadable file is not opened again on every
        // change.
        picture.loaded = true;
    }
    // An unreadable capture shows only its number.
    if (picture.image.isNull()) {
        m_thumbnails[index]->clear();
        return;
    }
    // The document's current edits are drawn onto the reduced picture. The capture's full size in
    // points is passed alongside it.
    const QImage thumbnail
        = EditedImageExporter::thumbnail(*m_documents[size_t(index)], picture.image, picture.size);
    m_thumbnails[index]->setPixmap(QPixmap::fromImage(thumbnail));
}

void StackEditorView::refreshSelectionLook()
{
    // Only the selected button is checked, and that drives PageButton's highlight.
    for (int i = 0; i < m_pageButtons.size(); ++i)
        m_pageButtons[i]->setChecked(i == m_selectedIndex);
}

} // namespace glimplet

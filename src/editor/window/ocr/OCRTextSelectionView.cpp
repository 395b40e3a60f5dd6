/*
 * Runs text recognition on one screenshot in a dialog, and lets the user copy all the recognised
 * text or a dragged selection. The constructor builds the header, the content stack and the
 * footer, and showEvent starts recognition once. The coroutine stores either the analysis or an
 * error message, and hands the analysis to the image view. Every state change, whether a result, a
 * new selection or a copy, goes through refresh. refresh derives the visible page, the status line
 * and the buttons' labels and enabled states from m_analysis, m_errorMessage, m_selectedText and
 * the two copied flags.
 */
#include "editor/window/ocr/OCRTextSelectionView.h"

#include "editor/window/ocr/LiveTextImageView.h"
#include "platform/pasteboard/Pasteboard.h"
#include "platform/pasteboard/PasteboardItem.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace glimplet {

namespace {

const QColor kOrange(255, 149, 0);

// These values double as the stack's page indices, so they must match the insertion order in
// makeContent.
enum Page { finding, unavailable, text };

// The viewfinder symbol: four corner brackets around three lines of text.
QPixmap viewfinderIcon(int side, QColor colour, qreal devicePixelRatio)
{
    // The pixmap is sized in device pixels, then tagged with the ratio so the painter works in
    // logical points.
    QPixmap pixmap(QSize(side, side) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke width scales with the side: 2 points for 22 and 4 for 44.
    QPen pen(colour, side / 11.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    // m is the inset from each edge and l the length of a bracket arm, both as fractions of the
    // side.
    const qreal m = side * 0.1, l = side * 0.28, s = side;
    // Each corner is an L of three points: the end of one arm, the corner, and the end of the
    // other arm.
    const QPointF corners[4][3] = {
        { { m, m + l }, { m, m }, { m + l, m } },
        { { s - m - l, m }, { s - m, m }, { s - m, m + l } },
        { { s - m, s - m - l }, { s - m, s - m }, { s - m - l, s - m } },
        { { m + l, s - m }, { m, s - m }, { m, s - m - l } },
    };
    for (const auto& corner : corners)
        painter.drawPolyline(corner, 3);
    for (int row = 0; row < 3; ++row) {
        // The rows sit at 36%, 50% and 64% of the height; the last is shorter, ending at 55% of
        // the width instead of 70%.
        const qreal y = s * (0.36 + row * 0.14);
        painter.drawLine(QPointF(s * 0.3, y), QPointF(s * (row == 2 ? 0.55 : 0.7), y));
    }
    return pixmap;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    return line;
}

QLabel* secondaryLabel(const QString& text, int pixelSize)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    // The placeholder colour is used for secondary text.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

QHBoxLayout* barLayout(QWidget* bar)
{
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    return row;
}

} // namespace

OCRTextSelectionView::OCRTextSelectionView(
    QImage image, TextRecognizer& recognizer, Pasteboard& pasteboard, QWidget* parent)
    : QDialog(parent)
    , m_image(std::move(image))
    , m_service(recognizer)
    , m_pasteboard(pasteboard)
{
    setObjectName(QStringLiteral("textSelectionSheet"));
    setWindowTitle(QStringLiteral("Select Text"));
    setMinimumSize(720, 540);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());
    stack->addWidget(divider());
    // The content takes all the extra height; the header and footer keep their natural size.
    stack->addWidget(makeContent(), 1);
    stack->addWidget(divider());
    stack->addWidget(makeFooter());
    // With no analysis and no error yet, this shows the finding page and leaves both copy buttons
    // disabled until recognition reports back.
    refresh();
}

QWidget* OCRTextSelectionView::makeHeader()
{
    auto* header = new QWidget;
    QHBoxLayout* row = barLayout(header);
    auto* icon = new QLabel;
    icon->setPixmap(viewfinderIcon(22, kOrange, devicePixelRatioF()));
    row->addWidget(icon);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(QStringLiteral("Select Text"));
    QFont headline = title->font();
    headline.setPixelSize(13);
    headline.setBold(true);
    title->setFont(headline);
    titles->addWidget(title);
    titles->addWidget(
        secondaryLabel(QStringLiteral("Drag across words in the screenshot, just like normal text."), 11));
    row->addLayout(titles);
    row->addStretch(1);
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("doneButton"));
    // The button is default but not auto-default, so Return triggers Done, and the copy buttons
    // also opt out of becoming the default.
    done->setDefault(true);
    done->setAutoDefault(false);
    // Escape closes the sheet too: QDialog rejects on it.
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    row->addWidget(done);
    return header;
}

QWidget* OCRTextSelectionView::makeContent()
{
    m_content = new QStackedWidget;
    m_content->setObjectName(QStringLiteral("textSelectionContent"));
    // The under-page colour: a shade darker than the window.
    QPalette palette = m_content->palette();
    // darker(112) divides the window colour's brightness by 1.12.
    palette.setColor(QPalette::Window, palette.color(QPalette::Window).darker(112));
    m_content->setPalette(palette);
    m_content->setAutoFillBackground(true);

    auto* findingPage = new QWidget;
    auto* finding = new QVBoxLayout(findingPage);
    finding->setSpacing(12);
    finding->addStretch(1);
    auto* progress = new QProgressBar;
    // A range of 0 to 0 turns the bar into a busy indicator with no known progress.
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    progress->setFixedWidth(160);
    finding->addWidget(progress, 0, Qt::AlignHCenter);
    auto* findingText = secondaryLabel(QStringLiteral("Finding text…"), 13);
    findingText->setObjectName(QStringLiteral("findingTextLabel"));
    finding->addWidget(findingText, 0, Qt::AlignHCenter);
    finding->addStretch(1);
    m_content->insertWidget(Page::finding, findingPage);

    auto* unavailablePage = new QWidget;
    auto* unavailable = new QVBoxLayout(unavailablePage);
    unavailable->setSpacing(8);
    unavailable->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(viewfinderIcon(44, palette.color(QPalette::PlaceholderText), devicePixelRatioF()));
    unavailable->addWidget(icon, 0, Qt::AlignHCenter);
    auto* title = new QLabel(QStringLiteral("Text unavailable"));
    title->setObjectName(QStringLiteral("unavailableTitle"));
    QFont titleFont = title->font();
    titleFont.setPixelSize(20);
    titleFont.setBold(true);
    title->setFont(titleFont);
    unavailable->addWidget(title, 0, Qt::AlignHCenter);
    m_errorLabel = secondaryLabel(QString(), 13);
    m_errorLabel->setObjectName(QStringLiteral("unavailableMessage"));
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    unavailable->addWidget(m_errorLabel, 0, Qt::AlignHCenter);
    unavailable->addStretch(1);
    m_content->insertWidget(Page::unavailable, unavailablePage);

    auto* textPage = new QWidget;
    auto* padded = new QVBoxLayout(textPage);
    padded->setContentsMargins(18, 18, 18, 18);
    m_imageView = new LiveTextImageView;
    // Each selection change from the view is stored in m_selectedText, and the footer's status and
    // button state are derived again.
    connect(m_imageView, &LiveTextImageView::selectionChanged, this, [this](const QString& selected) {
        m_selectedText = selected;
        refresh();
    });
    padded->addWidget(m_imageView);
    m_content->insertWidget(Page::text, textPage);
    return m_content;
}

QWidget* OCRTextSelectionView::makeFooter()
{
    auto* footer = new QWidget;
    QHBoxLayout* row = barLayout(footer);
    m_status = secondaryLabel(QString(), 11);
    m_status->setObjectName(QStringLiteral("selectionStatus"));
    m_status->setTextFormat(Qt::PlainText);
    row->addWidget(m_status, 1);
    m_copyAll = new QPushButton;
    m_copyAll->setObjectName(QStringLiteral("copyAllButton"));
    m_copyAll->setAutoDefault(false);
    connect(m_copyAll, &QPushButton::clicked, this, &OCRTextSelectionView::copyAllText);
    row->addWidget(m_copyAll);
    m_copySelection = new QPushButton;
    m_copySelection->setObjectName(QStringLiteral("copySelectionButton"));
    m_copySelection->setAutoDefault(false);
    // The prominent, orange-tinted button.
    m_copySelection->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ff9500; color: white; border-radius: 5px; padding: 4px 12px; }"
        "QPushButton:disabled { background: rgba(255, 149, 0, 90); color: rgba(255, 255, 255, 170); }"));
    connect(m_copySelection, &QPushButton::clicked, this, &OCRTextSelectionView::copySelection);
    row->addWidget(m_copySelection);
    return footer;
}

// Counts runs of non-space characters; for example, "a b\nc" gives 3, and leading or repeated
// spaces add nothing.
qsizetype OCRTextSelectionView::wordCount(const QString& text)
{
    qsizetype count = 0;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

QString OCRTextSelectionView::statusLine(const QString& selectedText)
{
    if (selectedText.isEmpty())
        return QStringLiteral("Select any words you want to copy.");
    const qsizetype count = wordCount(selectedText);
    // For example, 1 gives "1 word selected" and 3 gives "3 words selected".
    return QString::number(count) + QStringLiteral(" word") + (count == 1 ? QString() : QStringLiteral("s"))
        + QStringLiteral(" selected");
}

void OCRTextSelectionView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recognition starts only on the first show; showing the dialog again after hiding it does not
    // restart it.
    if (m_started)
        return;
    m_started = true;
    // The coroutine gets a guarded pointer plus its own copies of the service and image. After the
    // suspension it reaches the dialog only through self.
    loadAnalysis(this, m_service, m_image);
}

QCoro::Task<> OCRTextSelectionView::loadAnalysis(
    QPointer<OCRTextSelectionView> self, TextRecognitionService service, QImage image)
{
    QCoro::Task<std::expected<TextAnalysis, OCRTextRecognitionError>> recognition
        = service.recognizeText(std::move(image));
    auto recognised = co_await recognition;
    // The sheet closed while its text was read: the result goes with it.
    if (!self)
        co_return;
    if (!recognised) {
        self->m_analysis.reset();
        self->m_errorMessage = recognised.error().localizedDescription();
    } else if (const auto transcript = TextRecognitionService::recognizedTranscript(*recognised); !transcript) {
        self->m_analysis.reset();
        self->m_errorMessage = transcript.error().localizedDescription();
    } else {
        // The analysis is shared with the image view's selection, so both read the same words.
        self->m_analysis = std::make_shared<const TextAnalysis>(std::move(*recognised));
        self->m_imageView->configure(self->m_image, self->m_analysis);
    }
    self->refresh();
}

void OCRTextSelectionView::copyAllText()
{
    if (!m_analysis)
        return;
    const auto transcript = TextRecognitionService::recognizedTranscript(*m_analysis);
    if (!transcript)
        return;
    // Copying one thing clears the other's copied flag, so at most one button reads Copied.
    m_pasteboard.replaceContents(PasteboardItem::text(*transcript));
    m_copiedAll = true;
    m_copiedSelection = false;
    refresh();
}

void OCRTextSelectionView::copySelection()
{
    // Surrounding whitespace is trimmed before copying; a selection made only of whitespace copies
    // nothing.
    const QString trimmed = m_selectedText.trimmed();
    if (trimmed.isEmpty())
        return;
    m_pasteboard.replaceContents(PasteboardItem::text(trimmed));
    m_copiedSelection = true;
    m_copiedAll = false;
    refresh();
}

void OCRTextSelectionView::refresh()
{
    m_content->setCurrentIndex(
        m_analysis ? Page::text : (m_errorMessage ? Page::unavailable : Page::finding));
    m_errorLabel->setText(m_errorMessage.value_or(QString()));
    m_status->setText(statusLine(m_selectedText));
    m_copyAll->setText(m_copiedAll ? QStringLiteral("Copied") : QStringLiteral("Copy All Text"));
    m_copyAll->setEnabled(m_analysis != nullptr);
    m_copySelection->setText(m_copiedSelection ? QStringLiteral("Copied") : QStringLiteral("Copy Selection"));
    // This uses the same trimmed check as copySelection, so the button is disabled exactly when a
    // click would copy nothing.
    m_copySelection->setEnabled(!m_selectedText.trimmed().isEmpty());
}

} // namespace glimplet

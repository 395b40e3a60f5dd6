/*
 * Builds the sticker tray. It has a header with Done, a tab bar, and a stacked body: page 0 holds
 * the character content, and page 1 holds one search field, a content stack and an import button
 * shared by the Fluent, Emoji and GIPHY tabs. Search edits refilter the Fluent and Emoji grids and
 * restart the GIPHY search when one exists. FluentDownloads::changed also reruns refreshFluent,
 * which toggles the download rows and rebuilds the Fluent tiles. The GIPHY page's widgets and
 * GiphySearch exist only while that tab is shown. Every choice ends in pick, which emits
 * stickerPicked and then closeRequested.
 */
#include "stickers/tray/StickerBrowser.h"

#include "platform/dialogs/FilePanels.h"
#include "platform/icons/Icons.h"
#include "stickers/tray/FluentDownloads.h"
#include "stickers/tray/GiphySearch.h"
#include "stickers/tray/StickerGrid.h"
#include "stickers/tray/StickerTrayRules.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace glimplet {

namespace {

QString tabTitle(MacStickerTab tab)
{
    switch (tab) {
    case MacStickerTab::character:
        return QStringLiteral("Character");
    case MacStickerTab::fluent:
        return QStringLiteral("Fluent");
    case MacStickerTab::emoji:
        return QStringLiteral("Emoji");
    case MacStickerTab::giphy:
        return QStringLiteral("GIPHY");
    }
    // Reached only for a value outside the listed enumerators; it gives an empty title.
    return {};
}

QString searchPlaceholder(MacStickerTab tab)
{
    switch (tab) {
    case MacStickerTab::fluent:
        return QStringLiteral("Search stickers");
    case MacStickerTab::emoji:
        return QStringLiteral("Search emoji");
    case MacStickerTab::giphy:
        return QStringLiteral("Search GIPHY");
    // The character tab never shows the search field, so it needs no placeholder.
    case MacStickerTab::character:
        break;
    }
    return {};
}

// A caption in the secondary (or tertiary) text colour; `smaller` for the second caption size.
QLabel* caption(const QString& text, bool smaller, double opacity = 0.62)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    // A normal caption is scaled to 0.9 of the default size and a smaller one to 0.82: a 13-point
    // font becomes 11.7 or about 10.7 points. Opacity lightens the window text colour; 0.62 is the
    // default and the credit uses 0.42.
    font.setPointSizeF(font.pointSizeF() * (smaller ? 0.82 : 0.9));
    label->setFont(font);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    QColor colour = palette.color(QPalette::WindowText);
    colour.setAlphaF(float(opacity));
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QWidget* connectGiphyNotice()
{
    // This widget is put in the GIPHY page, in place of a grid, whenever no usable key is set.
    auto* notice = new QWidget;
    notice->setObjectName(QStringLiteral("connectGiphy"));
    auto* column = new QVBoxLayout(notice);
    column->setContentsMargins(20, 20, 20, 20);
    column->addStretch(1);
    auto* symbol = new QLabel;
    symbol->setPixmap(
        Icons::pixmap(QStringLiteral("sparkles.rectangle.stack"), 40, {}, notice->devicePixelRatioF()));
    symbol->setAlignment(Qt::AlignCenter);
    column->addWidget(symbol);
    auto* title = new QLabel(QStringLiteral("Connect GIPHY"));
    QFont font = title->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    title->setFont(font);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto* description
        = caption(QStringLiteral("Add your GIPHY SDK key to Info.json beside the program (or set "
                                 "GIPHY_SDK_KEY in the environment). Fluent and imported "
                                 "stickers work offline."),
            false);
    description->setAlignment(Qt::AlignCenter);
    column->addWidget(description);
    column->addStretch(1);
    return notice;
}

} // namespace

StickerBrowser::StickerBrowser(StickerBrowserServices services, bool compact, MacStickerTab tab,
    std::function<QWidget*(QWidget* parent)> characterContent, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services))
    , m_compact(compact)
    , m_tab(tab)
    , m_emoji(m_services.emoji.isEmpty() ? UnicodeEmoji::catalog() : m_services.emoji)
{
    setObjectName(QStringLiteral("stickerTray"));
    if (!compact)
        setMinimumSize(520, 520);
    const int edge = compact ? 12 : 16;
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(makeHeader());

    // The character tab is offered only when content exists, so m_tabs indices match the tab bar's
    // positions. Body page 0 is still a plain widget when there is no character content.
    if (characterContent)
        m_tabs.append(MacStickerTab::character);
    m_tabs.append({ MacStickerTab::fluent, MacStickerTab::emoji, MacStickerTab::giphy });
    m_tabBar = new QTabBar;
    m_tabBar->setExpanding(true);
    m_tabBar->setDocumentMode(true);
    m_tabBar->setDrawBase(false);
    // All four segments stay in view in the narrow sidebar: no scroll arrows, and a slimmer tab.
    m_tabBar->setUsesScrollButtons(false);
    m_tabBar->setElideMode(Qt::ElideNone);
    m_tabBar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 6px; min-width: 0px; }"));
    for (const MacStickerTab offered : m_tabs)
        m_tabBar->addTab(tabTitle(offered));
    auto* picker = new QHBoxLayout;
    picker->setContentsMargins(edge, 0, edge, 0);
    picker->addWidget(m_tabBar);
    stack->addLayout(picker);

    m_body = new QStackedWidget;
    // showTab relies on this order: body page 0 is the character widget and page 1 the searchable
    // column.
    m_character = characterContent ? characterContent(m_body) : new QWidget;
    m_body->addWidget(m_character);
    auto* searchable = new QWidget;
    auto* column = new QVBoxLayout(searchable);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("stickerSearch"));
    m_search->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(edge, edge, edge, edge);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);
    m_content = new QStackedWidget;
    // The content pages go Fluent at 0, Emoji at 1, GIPHY at 2, and showTab selects them by these
    // numbers.
    m_content->addWidget(makeFluentPage());
    m_content->addWidget(makeEmojiPage());
    m_giphyPage = new QWidget;
    auto* giphyColumn = new QVBoxLayout(m_giphyPage);
    giphyColumn->setContentsMargins(0, 0, 0, 0);
    m_content->addWidget(m_giphyPage);
    column->addWidget(m_content, 1);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    divider->setFixedHeight(1);
    column->addWidget(divider);
    m_import = new QPushButton(
        Icons::icon(QStringLiteral("photo.badge.plus")), QStringLiteral("Import image, GIF, or sticker…"));
    m_import->setFlat(true);
    auto* importRow = new QHBoxLayout;
    const int importEdge = compact ? 10 : 14;
    importRow->setContentsMargins(importEdge, importEdge, importEdge, importEdge);
    importRow->addWidget(m_import);
    column->addLayout(importRow);
    m_body->addWidget(searchable);
    stack->addWidget(m_body, 1);

    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        // Index -1 and a reselection of the current tab are ignored. Programmatic changes either
        // set m_tab first (setTab) or block signals (showTab), so only a user's click emits
        // tabChanged.
        if (index >= 0 && index < m_tabs.size() && m_tabs[index] != m_tab) {
            m_tab = m_tabs[index];
            showTab();
            Q_EMIT tabChanged(m_tab);
        }
    });
    // Each edit refilters both local grids, whichever is visible, so switching tabs shows results
    // that already match the text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        refreshFluent();
        refreshEmoji();
        if (m_giphy)
            m_giphy->setQuery(text);
    });
    connect(m_import, &QPushButton::clicked, this, &StickerBrowser::importSticker);
    // The downloads object is shared between trays, so each of its changes re-reads the complete
    // state.
    connect(&m_services.downloads, &FluentDownloads::changed, this, &StickerBrowser::refreshFluent);
    // The grids and rows are filled before the widget is first shown.
    refreshFluent();
    refreshEmoji();
    showTab();
}

StickerBrowser::~StickerBrowser() = default;

QWidget* StickerBrowser::makeHeader()
{
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    const int edge = m_compact ? 12 : 16;
    row->setContentsMargins(edge, edge, edge, edge);
    auto* title = new QLabel(QStringLiteral("Stickers"));
    QFont font = title->font();
    font.setBold(true);
    if (!m_compact)
        font.setPointSizeF(font.pointSizeF() * 1.6);
    title->setFont(font);
    row->addWidget(title);
    row->addStretch(1);
    m_done = new QPushButton(QStringLiteral("Done"));
    // Done only emits closeRequested; whoever hosts the tray decides what to close.
    connect(m_done, &QPushButton::clicked, this, &StickerBrowser::closeRequested);
    row->addWidget(m_done);
    return header;
}

QWidget* StickerBrowser::makeFluentPage()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const int edge = m_compact ? 12 : 16;
    // Each row sits in a box that carries its padding and is hidden with it, so hidden rows take no room.
    auto addRow = [&](QWidget* row) {
        auto* box = new QWidget;
        auto* line = new QHBoxLayout(box);
        line->setContentsMargins(edge, 0, edge, 10);
        line->addWidget(row);
        column->addWidget(box);
    };
    auto* completeRow = new QWidget;
    // The completion caption sits inside completeRow, which sits inside its padding box, so
    // refreshFluent hides the caption's grandparent to hide the whole row.
    auto* completeLine = new QHBoxLayout(completeRow);
    completeLine->setContentsMargins(0, 0, 0, 0);
    auto* check = new QLabel;
    check->setPixmap(Icons::pixmap(QStringLiteral("checkmark.circle"), 14, {}, devicePixelRatioF()));
    completeLine->addWidget(check);
    m_completeRow = caption(QStringLiteral("All stickers available offline"), false);
    completeLine->addWidget(m_completeRow, 1);
    addRow(completeRow);
    m_readyRow = caption({}, false);
    addRow(m_readyRow);
    m_progressRow = new QWidget;
    auto* progressLine = new QHBoxLayout(m_progressRow);
    progressLine->setContentsMargins(0, 0, 0, 0);
    m_progress = new QProgressBar;
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(8);
    progressLine->addWidget(m_progress, 1);
    m_pauseButton = new QPushButton(QStringLiteral("Pause download"));
    progressLine->addWidget(m_pauseButton);
    addRow(m_progressRow);
    m_downloadButton = new QPushButton(
        Icons::icon(QStringLiteral("arrow.down.circle")), QStringLiteral("Download all stickers"));
    addRow(m_downloadButton);
    m_sizeRow = caption({}, true);
    addRow(m_sizeRow);
    m_errorRow = caption({}, false);
    addRow(m_errorRow);
    connect(m_pauseButton, &QPushButton::clicked, this, &StickerBrowser::pauseDownload);
    connect(m_downloadButton, &QPushButton::clicked, &m_services.downloads, &FluentDownloads::downloadAll);

    m_fluentEmpty = caption(
        QStringLiteral("No matching stickers installed. Download the full library to find more."), false);
    m_fluentEmpty->setContentsMargins(16, 16, 16, 16);
    m_fluentEmpty->setAlignment(Qt::AlignCenter);
    column->addWidget(m_fluentEmpty);

    FluentLibrary& library = m_services.downloads.library();
    // Tiles are keyed by sticker name. The loader resolves the name through the library, so a name
    // missing from the catalogue shows no image.
    m_fluentModel = new StickerGridModel(
        [&library](const QString& name) -> std::optional<QByteArray> {
            const MacFluentSticker* sticker = library.find(name);
            return sticker ? library.imageData(*sticker) : std::nullopt;
        },
        this);
    StickerGridStyle style;
    // The compact sidebar gets three taller, tighter columns; the full window gets six.
    style.columns = m_compact ? 3 : 6;
    style.spacing = m_compact ? 6 : 10;
    style.padding = m_compact ? 10 : 16;
    style.tileHeight = m_compact ? 72 : 64;
    style.cornerRadius = m_compact ? 9 : 12;
    m_fluentGrid = new StickerGrid(*m_fluentModel, style);
    m_fluentGrid->setObjectName(QStringLiteral("fluentGrid"));
    // Each grid owns its model, so the model outlives the view that shows it.
    m_fluentModel->setParent(m_fluentGrid);
    connect(m_fluentGrid, &StickerGrid::tileClicked, this, &StickerBrowser::addFluentSticker);
    column->addWidget(m_fluentGrid, 1);
    auto* credit = caption(QStringLiteral("Fluent Emoji artwork © Microsoft · MIT License"), true, 0.42);
    credit->setAlignment(Qt::AlignCenter);
    credit->setContentsMargins(8, 0, 8, 14);
    column->addWidget(credit);
    return page;
}

QWidget* StickerBrowser::makeEmojiPage()
{
    // The emoji model has no image loader; its tiles show only their symbol text, with no
    // placeholder.
    m_emojiModel = new StickerGridModel({}, this);
    StickerGridStyle style;
    style.columns = m_compact ? 4 : 8;
    style.spacing = 6;
    style.padding = 16;
    style.tileHeight = 48;
    style.cornerRadius = 10;
    style.backgroundOpacity = 0.04;
    style.textPointSize = m_compact ? 27 : 32;
    style.placeholder = StickerGridStyle::Placeholder::none;
    m_emojiGrid = new StickerGrid(*m_emojiModel, style);
    m_emojiGrid->setObjectName(QStringLiteral("emojiGrid"));
    m_emojiModel->setParent(m_emojiGrid);
    connect(m_emojiGrid, &StickerGrid::tileClicked, this, [this](const QString& key) {
        // Tiles are keyed by their row in the filtered list, so duplicate symbols stay apart.
        const QList<MacUnicodeEmoji> shown = StickerTrayRules::filterEmoji(m_emoji, m_search->text());
        // The filtered list is rebuilt from the current search text, so its rows match those
        // refreshEmoji keyed as long as the text has not changed since.
        const qsizetype row = key.toLongLong();
        if (row >= 0 && row < shown.size())
            addEmoji(shown[row]);
    });
    // The grid itself serves as the Emoji page.
    return m_emojiGrid;
}

void StickerBrowser::setTab(MacStickerTab tab)
{
    const qsizetype index = m_tabs.indexOf(tab);
    // m_tab is set before the bar moves, so the currentChanged handler finds no change and no
    // tabChanged is emitted. A tab that is not offered still becomes m_tab, and showTab then shows
    // the empty character page.
    m_tab = tab;
    if (index >= 0)
        m_tabBar->setCurrentIndex(int(index));
    showTab();
}

void StickerBrowser::showTab()
{
    const qsizetype index = m_tabs.indexOf(m_tab);
    if (index >= 0 && m_tabBar->currentIndex() != index) {
        // Blocking the bar's signals stops this sync from running the currentChanged handler
        // again.
        const QSignalBlocker blocker(m_tabBar);
        m_tabBar->setCurrentIndex(int(index));
    }
    if (m_tab == MacStickerTab::character) {
        // Without character content the tab shows nothing at all below the picker.
        m_body->setCurrentWidget(m_character);
        showGiphy(false);
        return;
    }
    m_body->setCurrentIndex(1);
    m_search->setPlaceholderText(searchPlaceholder(m_tab));
    // Fluent selects content page 0, Emoji page 1, and any other tab page 2, the GIPHY page.
    m_content->setCurrentIndex(m_tab == MacStickerTab::fluent ? 0 : m_tab == MacStickerTab::emoji ? 1 : 2);
    // Every non-GIPHY tab passes false, which tears the GIPHY search down.
    showGiphy(m_tab == MacStickerTab::giphy);
}

void StickerBrowser::refreshFluent()
{
    FluentDownloads& downloads = m_services.downloads;
    const QList<MacFluentSticker> missing = downloads.missingStickers();
    const bool complete = missing.isEmpty();
    const bool running = downloads.isDownloading();
    // The complete row and the remaining rows exclude each other. The progress row shows only
    // during a run, the download button and size line only when idle, and the error only while
    // stickers are still missing.
    m_completeRow->parentWidget()->parentWidget()->setVisible(complete);
    m_readyRow->parentWidget()->setVisible(!complete);
    m_readyRow->setText(
        QString::number(downloads.available().size()) + QStringLiteral(" stickers ready · more to discover"));
    m_progressRow->parentWidget()->setVisible(!complete && running);
    // The bar spans the whole catalogue and is filled by the available count: with 66 stickers and
    // 40 available it shows 40 of 66.
    m_progress->setRange(0, int(downloads.library().catalog().size()));
    m_progress->setValue(int(downloads.available().size()));
    m_downloadButton->parentWidget()->setVisible(!complete && !running);
    m_sizeRow->parentWidget()->setVisible(!complete && !running);
    // The size line totals the download megabytes of the missing stickers only.
    m_sizeRow->setText(QString::number(StickerTrayRules::downloadMegabytes(missing))
        + QStringLiteral(" MB download · saved for offline use"));
    m_errorRow->parentWidget()->setVisible(!complete && downloads.errorMessage().has_value());
    m_errorRow->setText(downloads.errorMessage().value_or(QString()));

    QList<StickerTile> tiles;
    // Tiles are keyed by name, and find maps the name back to the first catalogue row that has it.
    for (const MacFluentSticker& sticker : StickerTrayRules::filterFluent(
             downloads.library().catalog(), downloads.available(), m_search->text()))
        tiles.append({ .key = sticker.name, .tooltip = sticker.name, .text = {} });
    // The empty caption appears whenever no tile survives the filter.
    m_fluentEmpty->setVisible(tiles.isEmpty());
    m_fluentModel->setTiles(std::move(tiles));
}

QStringList StickerBrowser::downloadRowTexts() const
{
    QStringList texts;
    for (const QLabel* row : { m_completeRow, m_readyRow, m_sizeRow, m_errorRow }) {
        // Visibility is measured relative to the Fluent page, so the texts reflect the rows' own
        // state even while another tab is showing. The progress row is not a label and is never
        // reported.
        if (row->isVisibleTo(m_fluentGrid->parentWidget()))
            texts.append(row->text());
    }
    return texts;
}

void StickerBrowser::refreshEmoji()
{
    QList<StickerTile> tiles;
    const QList<MacUnicodeEmoji> shown = StickerTrayRules::filterEmoji(m_emoji, m_search->text());
    tiles.reserve(shown.size());
    for (qsizetype row = 0; row < shown.size(); ++row)
        tiles.append({ .key = QString::number(row), .tooltip = shown[row].name, .text = shown[row].symbol });
    m_emojiModel->setTiles(std::move(tiles));
}

void StickerBrowser::showGiphy(bool shown)
{
    const auto key = Giphy::apiKey(m_services.giphyKeySetting);
    // Any item in the GIPHY page's layout, either the notice or the holder, marks its content as
    // built.
    const bool present = m_giphyPage->layout()->count() > 0;
    if (!shown) {
        // Leaving the tab drops its search: coming back starts again from an empty grid.
        if (present) {
            // Deleting the holder also deletes the GiphySearch parented to it, which stops its
            // work, and the grid together with the model parented to the grid. The raw pointers
            // are cleared afterwards so nothing reaches freed objects.
            while (QLayoutItem* item = m_giphyPage->layout()->takeAt(0)) {
                delete item->widget();
                delete item;
            }
            m_giphy = nullptr;
            m_giphyGrid = nullptr;
            m_giphyModel = nullptr;
        }
        return;
    }
    if (present)
        return;
    // Without a key only the notice is added; m_giphy stays null, so search edits send no request.
    if (!key) {
        m_giphyPage->layout()->addWidget(connectGiphyNotice());
        return;
    }
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* spinner = new QProgressBar;
    // A range of 0 to 0 turns the bar into an indeterminate busy indicator.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setMaximumHeight(6);
    auto* spinnerRow = new QHBoxLayout;
    spinnerRow->setContentsMargins(30, 30, 30, 30);
    spinnerRow->addWidget(spinner);
    column->addLayout(spinnerRow);
    m_giphy = new GiphySearch(*key, m_services.giphyHost, m_services.transport, m_services.timer, holder);
    GiphySearch* search = m_giphy;
    // The model is created without a parent and is reparented to the grid below. Its loader serves
    // only thumbnails that have already arrived.
    m_giphyModel = new StickerGridModel([search](const QString& id) -> std::optional<QByteArray> {
        const auto bytes = search->thumbnails().constFind(id);
        if (bytes == search->thumbnails().constEnd())
            return std::nullopt;
        return *bytes;
    });
    StickerGridStyle style;
    style.columns = m_compact ? 2 : 4;
    style.spacing = 8;
    style.padding = 16;
    style.tileHeight = m_compact ? 86 : 96;
    style.cornerRadius = 12;
    style.placeholder = StickerGridStyle::Placeholder::spinner;
    m_giphyGrid = new StickerGrid(*m_giphyModel, style);
    m_giphyGrid->setObjectName(QStringLiteral("giphyGrid"));
    m_giphyModel->setParent(m_giphyGrid);
    column->addWidget(m_giphyGrid, 1);
    // The spinner stays hidden until the search reports that it is loading.
    spinner->setVisible(false);
    connect(search, &GiphySearch::loadingChanged, spinner, &QWidget::setVisible);
    connect(search, &GiphySearch::resultsChanged, this, [this, search] {
        QList<StickerTile> tiles;
        for (const GiphyResult& result : search->results())
            tiles.append({ .key = result.id, .tooltip = result.title, .text = {} });
        m_giphyModel->setTiles(std::move(tiles));
    });
    connect(search, &GiphySearch::thumbnailArrived, this, [this](const QString& id) {
        if (m_giphyModel)
            m_giphyModel->refreshImage(id);
    });
    // The clicked id is looked up among the current results. A click before the thumbnail arrives,
    // or on one that is not an image, picks nothing.
    connect(m_giphyGrid, &StickerGrid::tileClicked, this, [this, search](const QString& id) {
        for (const GiphyResult& result : search->results()) {
            if (result.id != id)
                continue;
            if (const auto draft = search->draftFor(result))
                pick(*draft);
            return;
        }
    });
    m_giphyPage->layout()->addWidget(holder);
    // The search starts with the field's current text, so returning to the tab with text already
    // typed searches for it after the debounce, and empty text asks for trending.
    search->setQuery(m_search->text());
}

void StickerBrowser::pick(const MacStickerDraft& draft)
{
    // The draft is emitted before the close request, so the receiver has it before the tray
    // closes.
    Q_EMIT stickerPicked(draft);
    Q_EMIT closeRequested();
}

void StickerBrowser::addFluentSticker(const QString& name)
{
    FluentLibrary& library = m_services.downloads.library();
    const MacFluentSticker* sticker = library.find(name);
    const auto bytes = sticker ? library.imageData(*sticker) : std::nullopt;
    // Fluent bytes are re-encoded as PNG. With no sticker, no bytes or an undecodable image, the
    // click does nothing.
    const auto png = bytes ? StickerTrayRules::reencodedAsPNG(*bytes) : std::nullopt;
    if (png)
        pick({ .name = name, .text = {}, .imageData = *png });
}

void StickerBrowser::addEmoji(const MacUnicodeEmoji& emoji)
{
    // An emoji draft carries its symbol as text and no image data.
    pick({ .name = emoji.name, .text = emoji.symbol, .imageData = std::nullopt });
}

void StickerBrowser::importSticker()
{
    OpenPanelOptions options;
    options.allowedTypes = { QStringLiteral("image/*"), QStringLiteral("image/gif"),
        QStringLiteral("image/png"), QStringLiteral("image/jpeg") };
    // Only the first chosen file is used even if the panel returns more.
    options.allowsMultipleSelection = false;
    const auto chosen = m_services.filePanels.openFiles(options, window());
    // A cancelled panel or an empty selection leaves the tray as it is.
    if (!chosen || chosen->isEmpty())
        return;
    QFile file(chosen->first());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    // The bytes stay as they are (a GIF stays a GIF).
    pick({ .name = StickerTrayRules::importedName(chosen->first()), .text = {}, .imageData = bytes });
}

void StickerBrowser::pauseDownload()
{
    // The run's end raises changed on the downloads object, which reruns refreshFluent and brings
    // back the download button.
    m_services.downloads.pause();
}

} // namespace glimplet

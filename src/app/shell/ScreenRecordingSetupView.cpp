/*
 * Builds the fixed 445 × 256 panel telling the user that reading the screen needs an X11 session,
 * with a tile for the program and a Show in Files button. Title, instructions, tile and button row
 * stack top to bottom, and a trailing stretch takes spare height. The tile, local to this file,
 * paints its own rounded background and turns a press followed by enough movement, as judged by
 * DragStart, into a drag carrying the program's URL. applicationName gives both the tile's visible
 * name and the accessible names.
 */
#include "app/shell/ScreenRecordingSetupView.h"

#include "app/shell/ShellPainting.h"
#include "platform/geometry/DragStart.h"
#include "platform/icons/Icons.h"
#include "platform/workspace/Workspace.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace glimplet {

namespace {

// The program as a tile that can be dragged like its file.
class ApplicationTile final : public QWidget {
public:
    ApplicationTile(QUrl appURL, Workspace& workspace, QWidget* parent)
        : QWidget(parent)
        , m_appURL(std::move(appURL))
    {
        setObjectName(QStringLiteral("applicationTile"));
        setAccessibleName(ScreenRecordingSetupView::tileAccessibleName(m_appURL));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(10, 10, 10, 10);
        layout->setSpacing(10);
        auto* icon = new QLabel(this);
        // The icon is asked for at 38 pixels to match the label's fixed 38 × 38 size.
        icon->setPixmap(workspace.fileIcon(m_appURL.toLocalFile()).pixmap(38, 38));
        icon->setFixedSize(38, 38);
        icon->setAlignment(Qt::AlignCenter);
        layout->addWidget(icon);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* name = new QLabel(ScreenRecordingSetupView::applicationName(m_appURL), this);
        name->setObjectName(QStringLiteral("applicationName"));
        QFont bold = name->font();
        bold.setWeight(QFont::DemiBold);
        name->setFont(bold);
        auto* caption = new QLabel(QStringLiteral("Reads the screen in an X11 session"), this);
        QFont small = caption->font();
        small.setPixelSize(11);
        caption->setFont(small);
        QPalette secondary = caption->palette();
        secondary.setColor(QPalette::WindowText, ShellPainting::secondary(this));
        caption->setPalette(secondary);
        texts->addWidget(name);
        texts->addWidget(caption);
        layout->addLayout(texts);
        layout->addStretch();
        auto* arrow = new QLabel(this);
        arrow->setPixmap(Icons::pixmap(QStringLiteral("arrow.up.right"), 14, ShellPainting::secondary(this),
            devicePixelRatioF()));
        layout->addWidget(arrow);
    }

protected:
    // Paints only the background; the child labels draw on top of it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ShellPainting::continuousRoundedRect(QRectF(rect()), 10), ShellPainting::primary(this, 0.1));
    }
    void mousePressEvent(QMouseEvent* event) override { m_drag.press(event->button(), event->position()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Returns until DragStart judges the motion a drag, so a plain click starts nothing.
        if (!m_drag.moveStartsDrag(event->buttons(), event->position()))
            return;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setUrls({ m_appURL });
        drag->setMimeData(mime);
        // Offers only copy and link, so no drop target can move the program's file; exec returns
        // once the drop or cancel is done.
        drag->exec(Qt::CopyAction | Qt::LinkAction);
    }

private:
    QUrl m_appURL;
    DragStart m_drag;
};

} // namespace

// Cuts at the last dot only when it is not the first character: "/opt/Glimplet.app" gives
// "Glimplet", "a.b.c" gives "a.b", and ".glimplet" stays whole because its dot is at index 0.
QString ScreenRecordingSetupView::applicationName(const QUrl& appURL)
{
    QString name = QFileInfo(appURL.path()).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot > 0)
        name.truncate(dot);
    return name;
}

QString ScreenRecordingSetupView::tileAccessibleName(const QUrl& appURL)
{
    return applicationName(appURL) + QStringLiteral(", reads the screen in an X11 session");
}

ScreenRecordingSetupView::ScreenRecordingSetupView(QUrl appURL, Workspace& workspace, QWidget* parent)
    : QWidget(parent)
    , m_appURL(std::move(appURL))
    , m_workspace(workspace)
{
    // The layout's margins, spacing and children must fit this fixed size.
    setFixedSize(kWidth, kHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(12);

    auto* title = new QLabel(QStringLiteral("Screen Recording on Linux"), this);
    title->setObjectName(QStringLiteral("title"));
    QFont headline = title->font();
    headline.setPixelSize(15);
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    layout->addWidget(title);

    auto* instructions = new QLabel(
        QStringLiteral("Glimplet reads the screen through X11, which asks for no permission. Under Wayland it "
                       "cannot read the screen: log out, choose an X11 session (often called \u201con Xorg\u201d) "
                       "on the login screen, then reopen the app."),
        this);
    instructions->setObjectName(QStringLiteral("instructions"));
    instructions->setWordWrap(true);
    QPalette secondary = instructions->palette();
    secondary.setColor(QPalette::WindowText, ShellPainting::secondary(this));
    instructions->setPalette(secondary);
    layout->addWidget(instructions);

    layout->addWidget(new ApplicationTile(m_appURL, workspace, this));

    auto* buttons = new QHBoxLayout;
    auto* reveal = new QPushButton(QStringLiteral("Show in Files"), this);
    reveal->setObjectName(QStringLiteral("showInFiles"));
    reveal->setDefault(true);
    connect(reveal, &QPushButton::clicked, this, &ScreenRecordingSetupView::showInFiles);
    buttons->addWidget(reveal);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Pushes all content to the top when the panel is taller than its children need.
    layout->addStretch();
}

void ScreenRecordingSetupView::showInFiles()
{
    // revealFiles takes a list of local paths; here it holds the program's single file.
    m_workspace.revealFiles({ m_appURL.toLocalFile() });
}

} // namespace glimplet

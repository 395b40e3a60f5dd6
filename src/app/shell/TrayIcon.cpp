/*
 * Puts a fixed tray icon on screen: a picture drawn from an SVG resource and tinted to the
 * palette, a tooltip, and a context menu whose single Quit action is passed on as quitRequested.
 */
#include "app/shell/TrayIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QSvgRenderer>
#include <QSystemTrayIcon>

namespace glimplet {

namespace {
    // The icon is drawn as a template: black strokes recoloured to the panel's text colour.
    QIcon templateIcon(const QString& resource)
    {
        QSvgRenderer renderer(resource);
        QIcon icon;
        const QColor tint = QGuiApplication::palette().color(QPalette::WindowText);
        // Each size is rendered separately so the tray can pick a sharp one instead of scaling
        // another.
        for (int side : { 18, 22, 24, 36, 48 }) {
            QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            renderer.render(&painter);
            // SourceIn keeps the drawn shape's alpha and replaces its colour with the tint.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
            painter.end();
            icon.addPixmap(QPixmap::fromImage(image));
        }
        return icon;
    }
}

TrayIcon::TrayIcon(QObject* parent)
    : QObject(parent)
    , m_icon(new QSystemTrayIcon(this))
    , m_menu(new QMenu)
{
    m_icon->setIcon(templateIcon(QStringLiteral(":/glimplet/images/MenuBarIcon.svg")));
    m_icon->setToolTip(QStringLiteral("Glimplet"));
    QAction* quit = m_menu->addAction(QStringLiteral("Quit Glimplet"));
    connect(quit, &QAction::triggered, this, &TrayIcon::quitRequested);
    m_icon->setContextMenu(m_menu);
}

TrayIcon::~TrayIcon()
{
    // The menu is made without a parent, so it has to be deleted here by hand.
    delete m_menu;
}

void TrayIcon::show()
{
    m_icon->show();
}

} // namespace glimplet

#pragma once

#include <QString>
#include <QWidget>

namespace glimplet {

// Holds the place of a region of the editor whose controls are not built yet (the top bar's controls,
// the tool strip, the inspector, the sticker tray, the stack's page strip): a quiet dashed frame with the
// region's title. The region's own widget replaces it, found by its object name.
class EditorRegionPlaceholder final : public QWidget {
    Q_OBJECT
public:
    EditorRegionPlaceholder(const QString& objectName, QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};

} // namespace glimplet

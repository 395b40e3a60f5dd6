#pragma once

#include "app/shell/CaptureButtonStyle.h"

#include <QFont>
#include <QRectF>
#include <QString>
#include <functional>

namespace glimplet {

// A compact option button: a symbol and a one-line title in a 23-point-high face that fills navy while
// its option is on. Checked (for accessibility) exactly while on.
class CaptureOptionToggle : public CaptureStyledButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 23;

    CaptureOptionToggle(QString title, QString symbol, bool isOn, std::function<void()> action,
        QWidget* parent = nullptr);

    QString title() const { return text(); }
    QString symbol() const { return m_symbol; }
    bool isOn() const { return style().isOn; }
    void setTitle(const QString& title);
    void setIsOn(bool on);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The title as it is drawn at the present width: set narrower where that makes it fit, else cut.
    QString shownTitle() const;

protected:
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void nextCheckState() override { }

private:
    // Where the title goes in the face, after the padding and the symbol.
    static QRectF titleRect(const QRectF& face);
    QFont titleFont(qreal width) const;
    QString shownTitle(const QFont& font, qreal width) const;

    QString m_symbol;
    std::function<void()> m_action;
};

} // namespace glimplet

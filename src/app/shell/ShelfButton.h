#pragma once

#include <QAbstractButton>

#include <functional>

namespace glimplet {

// One action of the quick shelf: a symbol and a title on a 30-point-high rounded face, orange when
// prominent. A destructive button says so to assistive technology.
class ShelfButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Role { none, destructive };

    ShelfButton(QString title, QString systemImage, bool prominent, Role role, std::function<void()> action,
        QWidget* parent = nullptr);

    QString title() const { return text(); }
    QString systemImage() const { return m_systemImage; }
    bool prominent() const { return m_prominent; }
    Role role() const { return m_role; }
    void setContent(const QString& title, const QString& systemImage);

    QSize sizeHint() const override { return { 70, 30 }; }
    QSize minimumSizeHint() const override { return { 30, 30 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_systemImage;
    bool m_prominent;
    Role m_role;
    std::function<void()> m_action;
};

} // namespace glimplet

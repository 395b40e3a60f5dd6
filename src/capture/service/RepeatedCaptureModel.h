#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <optional>

namespace glimplet {

// What the repeated-capture panel shows: the shots taken so far, whether a shot is under way, and the
// message of the last failed shot. Every setter notifies, also when the value does not change.
class RepeatedCaptureModel : public QObject {
    Q_OBJECT

public:
    explicit RepeatedCaptureModel(QObject* parent = nullptr)
        : QObject(parent)
    { }

    QList<QUrl> urls() const { return m_urls; }
    int count() const { return m_count; }
    bool busy() const { return m_busy; }
    std::optional<QString> error() const { return m_error; }

    void setUrls(const QList<QUrl>& urls);
    void setCount(int count);
    void setBusy(bool busy);
    void setError(const std::optional<QString>& error);

Q_SIGNALS:
    void urlsChanged();
    void countChanged();
    void busyChanged();
    void errorChanged();

private:
    QList<QUrl> m_urls;
    int m_count = 0;
    bool m_busy = false;
    std::optional<QString> m_error;
};

} // namespace glimplet

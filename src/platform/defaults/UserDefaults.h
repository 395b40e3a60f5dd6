#pragma once

#include "platform/files/FileLock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

namespace glimplet {

// The program's user defaults: typed values kept in memory and in one JSON file, mode 0600. A write
// updates memory at once and reaches the disk at the end of the current event-loop turn (many writes in
// one turn cost one file write), and at `flush()`.
//
// One writer per file: the defaults hold a lock on "<file>.lock" for their whole life. Defaults that find
// the lock taken (a second program on the same file) read the file but never write it, so neither
// program overwrites what the other stored.
//
// The typed readers convert a stored value of another kind as the defaults of the desktop this program
// was first written for did; the table of conversions is in UserDefaults.cpp. Nothing convertible gives
// 0, false or an empty value.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // The standard defaults: $XDG_CONFIG_HOME/Glimplet/defaults.json.
    static UserDefaults& standard();
    static QString standardPath();

    // Defaults backed by `filePath`; an empty path keeps everything in memory only.
    explicit UserDefaults(QString filePath, QObject* parent = nullptr);
    ~UserDefaults() override;

    QString filePath() const { return m_filePath; }

    bool contains(const QString& key) const;
    // The stored value as it is (bool, qint64, double, QString, QByteArray, QVariantList, QVariantMap),
    // or nullopt when absent.
    std::optional<QVariant> object(const QString& key) const;

    bool boolValue(const QString& key) const;
    qint64 integer(const QString& key) const;
    double doubleValue(const QString& key) const;
    std::optional<QString> string(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QVariantList> array(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    std::optional<QStringList> stringArray(const QString& key) const;
    // A URL stored with setUrl, or a string holding an absolute path ("~" expanded) or a URL with a scheme.
    std::optional<QUrl> url(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setDouble(const QString& key, double value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void setArray(const QString& key, const QVariantList& value);
    void setDictionary(const QString& key, const QVariantMap& value);
    // Stored as the URL's text, so the file stays readable.
    void setUrl(const QString& key, const QUrl& value);
    void remove(const QString& key);
    // Copies the value under `key`, whatever its kind, to `key` + ".damaged" (replacing an older copy there),
    // so that a value its reader could not make sense of survives the write that replaces it. Nothing
    // stored, nothing copied.
    void keepAside(const QString& key);

    // Writes pending changes now. Returns false when the file could not be written, or must not be
    // because another holder has its lock.
    bool flush();
    // Whether these defaults may write their file (they hold its lock, or keep everything in memory).
    bool isWriter() const { return !m_lockedOut; }
    // How many times the file was written; lets tests see that writes are batched.
    int fileWriteCount() const { return m_fileWrites; }

Q_SIGNALS:
    void changed(const QString& key);

private:
    void load();
    void setValue(const QString& key, const QVariant& value);
    void scheduleWrite();
    void takeLock();

    QString m_filePath;
    QVariantMap m_values;
    bool m_writeScheduled = false;
    bool m_dirty = false;
    bool m_damaged = false; // the file on disk could not be read whole; keep it aside before overwriting
    int m_fileWrites = 0;
    FileLock m_lock;
    bool m_lockedOut = false; // another holder has the lock: never write
    bool m_toldLockedOut = false;
};

} // namespace glimplet

#pragma once

#include "app/core/CaptureItem.h"
#include "capture/CaptureError.h"
#include "platform/files/FileOps.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <limits>
#include <optional>
#include <variant>

namespace glimplet {

class AppSettings;

// The demonstration capture fails with the file system's error or with an encoding failure.
using DemoCaptureError = std::variant<FileError, CaptureError>;
QString message(const DemoCaptureError& error);

// The entry point of the screen capture engine: the captures folder, what it holds, and the captures
// themselves. Lives on the main thread.
class CaptureService : public QObject {
    Q_OBJECT
public:
    // `libraryDirectory` replaces the standard captures folder when given.
    explicit CaptureService(
        AppSettings& settings, std::optional<QString> libraryDirectory = std::nullopt, QObject* parent = nullptr);
    ~CaptureService() override;

    AppSettings& settings() const { return m_settings; }
    std::optional<QString> libraryDirectory() const { return m_libraryDirectory; }

    // The captures folder: the library directory, else "Glimplet/Captures" in the user's data folder
    // ($XDG_DATA_HOME). Not created here.
    QString capturesDirectory() const;
    // Creates the captures folder (and its parents), owner-only, and returns it.
    FileResult<QString> makeCapturesDirectory() const;

    // The image files of the captures folder as new items, newest first, at most `limit` of them. Hidden
    // files (the project files beside captures among them) and other extensions are left out.
    QList<CaptureItem> recentCaptures(qsizetype limit = std::numeric_limits<qsizetype>::max()) const;

    // The extensions, lower case, of the files the library lists.
    static const QStringList& libraryExtensions();

    // Draws the demonstration card and writes it as "Glimplet Demo.png" in the captures folder, replacing
    // an earlier one.
    std::expected<QUrl, DemoCaptureError> makeDemoCapture() const;

    // When a file was made: its birth time where the file system keeps one, else its last modification.
    // Replaceable so that tests can stand for a file system without birth times.
    using BirthTimeReader = std::function<QDateTime(const QFileInfo&)>;
    void setBirthTimeReader(BirthTimeReader reader) { m_birthTime = std::move(reader); }

private:
    AppSettings& m_settings;
    std::optional<QString> m_libraryDirectory;
    BirthTimeReader m_birthTime;
};

} // namespace glimplet

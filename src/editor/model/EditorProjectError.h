#pragma once

#include <QString>

#include <expected>

namespace glimplet {

// Why a project could not be loaded, saved or kept aside.
struct EditorProjectError {
    enum class Kind {
        read, // the project file exists but cannot be read
        decode, // the project file is no valid project
        createFolder, // the capture's folder cannot be made
        writeSidecar, // the backdrop image cannot be written beside the capture
        encode, // the snapshot cannot be written as JSON (a number that is not finite)
        writeProject, // the project file cannot be replaced
        keepAside, // a damaged project file cannot be moved aside
    };
    Kind kind = Kind::read;
    QString path; // the file concerned
    QString detail; // what went wrong there

    // For the log: "<file name>: <detail>".
    QString message() const;

    friend bool operator==(const EditorProjectError&, const EditorProjectError&) = default;
};

template <typename T> using EditorProjectResult = std::expected<T, EditorProjectError>;

} // namespace glimplet

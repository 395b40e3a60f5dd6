#pragma once

#include "capture/encoding/CaptureError.h"
#include "editor/model/EditorProjectError.h"
#include "platform/files/FileOps.h"

#include <QString>
#include <variant>

namespace glimplet {

// Why a change to the library failed: a capture outside the library, a project file that cannot be read,
// or the file system's own error.
struct LibraryError {
    std::variant<CaptureError, EditorProjectError, FileError> cause;

    // The text shown in the alert.
    QString message() const;

    friend bool operator==(const LibraryError&, const LibraryError&) = default;
};

} // namespace glimplet

#pragma once

#include <QDir>
#include <QString>
#include <QUrl>

namespace glimplet {

// The key under which the library keeps a file's labels, text and stack: its path with "." and ".."
// taken out and symbolic links left alone, so every item for the same file shares them.
inline QString captureKey(const QUrl& url)
{
    return QDir::cleanPath(url.isLocalFile() ? url.toLocalFile() : url.path());
}

} // namespace glimplet

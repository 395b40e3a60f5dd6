#pragma once

#include <QByteArray>
#include <QStringList>

namespace glimplet {

// A SHA-256 digest as hexadecimal text, one two-digit lowercase string per byte, in digest order; joined
// they give the usual 64-character form that the sticker keys end in.
QStringList sha256HexByteStrings(const QByteArray& digest);

} // namespace glimplet

/*
 * Turns each byte of a digest into two lowercase hex digits, high four bits first; an empty digest
 * gives an empty list.
 */
#include "editor/window/DigestHexStrings.h"

namespace glimplet {

QStringList sha256HexByteStrings(const QByteArray& digest)
{
    static constexpr char digits[] = "0123456789abcdef";
    QStringList strings;
    strings.reserve(digest.size());
    for (const char byte : digest) {
        const auto value = static_cast<unsigned char>(byte);
        // Byte 0xA7 gives "a" from the high four bits and "7" from the low four.
        const char pair[] = { digits[value >> 4], digits[value & 0xF] };
        strings.append(QString::fromLatin1(pair, 2));
    }
    return strings;
}

} // namespace glimplet

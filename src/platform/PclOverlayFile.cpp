/*
 * Converts overlay bytes between their stored and plain forms by adding or subtracting the shift
 * modulo 256. CR and LF stay as they are, and decoding stops at the first stored Ctrl-Z.
 */
#include "PclOverlayFile.h"

#include <stdexcept>

namespace PclOverlayFile {

namespace {
constexpr char CtrlZ = 26;
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}
} // namespace

QByteArray decode(const QByteArray& stored, bool shifted)
{
    QByteArray pcl;
    pcl.reserve(stored.size());
    for (const char c : stored) {
        if (c == CtrlZ)
            break;
        // The subtraction wraps in a byte: 0x05 stored with the 0x80 shift reads back as 0x85.
        pcl.append(shifted && !isLineEnd(c) ? char(quint8(c) - Shift) : c);
    }
    return pcl;
}

QByteArray encode(const QByteArray& pcl)
{
    QByteArray stored;
    stored.reserve(pcl.size());
    for (const char c : pcl) {
        if (isLineEnd(c)) {
            stored.append(c);
            continue;
        }
        const char s = char(quint8(c) + Shift);
        // With the 0x80 shift, a plain 0x8A would store as LF, 0x8D as CR and 0x9A as Ctrl-Z, so
        // decode could not give them back.
        if (isLineEnd(s) || s == CtrlZ)
            throw std::invalid_argument("an overlay byte that the stored form cannot carry");
        stored.append(s);
    }
    return stored;
}

} // namespace PclOverlayFile

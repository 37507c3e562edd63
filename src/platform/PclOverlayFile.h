#pragma once

#include <QByteArray>

// The stored form of the PCL overlay files in the program's forms folder: every byte but CR and
// LF raised by a fixed shift, the file possibly ended early by a Ctrl-Z.
namespace PclOverlayFile {

inline constexpr unsigned char Shift = 0x80;

// The PCL of a stored file: the bytes before the first stored Ctrl-Z, every byte but CR and LF
// lowered by the shift when shifted.
QByteArray decode(const QByteArray& stored, bool shifted = true);

// The stored form of PCL; throws std::invalid_argument for a byte that would read back as CR,
// LF or Ctrl-Z once shifted.
QByteArray encode(const QByteArray& pcl);

// The page set-up of a laser page, which an overlay brings with it and the print job sends on
// preprinted stock: a reset, one copy of letter paper in portrait, no top margin, 66 lines of
// text at 6 (or 8) lines an inch, the left margin at column 0. The 4-UP sheet's forms span 7.94
// inches from 0.1 inch; its registration moves the page 50 decipoints (0.07 inch) left, so that
// every box lies inside the printer's quarter-inch margins.
inline QByteArray pageSetup(bool eightLinesPerInch)
{
    return eightLinesPerInch ? QByteArrayLiteral("\033E\033&l1x-50u2a0o0e66f6C\033&a0L")
                             : QByteArrayLiteral("\033E\033&l1x2a0o0e66F\033&a0L\033&l8C");
}

} // namespace PclOverlayFile

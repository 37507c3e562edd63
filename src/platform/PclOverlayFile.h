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

} // namespace PclOverlayFile

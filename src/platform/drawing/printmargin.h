#pragma once
// The smallest distance from the paper's edge at which the program prints. The surfaces place
// millimetres from the edge of the sheet (the printer is set to its full page), and no printer
// reaches the last millimetres of the paper: a frame line or a text drawn at 0 mm is lost on
// paper and sits on the very edge of a PDF. Five millimetres are inside the printable area of
// common office printers.

namespace qv {

inline constexpr double kPrintMargin = 5.0;

} // namespace qv

#pragma once
// What the RTF reader and writer share: the unit conversions and the list indent.

#include <cmath>

namespace tl::rtf {

// Twips (1/1440 inch) against the document's pixels (1/96 inch).
inline double TwipsToPixels(int twips) { return twips / 15.0; }
inline int PixelsToTwips(double px) { return static_cast<int>(std::lround(px * 15.0)); }

// A list item is indented by the list (one level of the document's indent width, 40 pixels by
// default); RTF counts that indent in the paragraph's left indent.
constexpr double kListIndentPixels = 40.0;

} // namespace tl::rtf

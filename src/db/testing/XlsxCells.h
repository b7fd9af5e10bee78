#pragma once
// Reading back a workbook the program wrote: the cells of its first sheet, from the zip parts.

#include <map>
#include <string>

namespace tl::test {

// The bytes of one part of a zip file; empty when the file or the part is missing.
std::string ZipPart(const std::string &file, const std::string &part);

// Cell reference ("C3") -> its text on the first sheet: shared strings resolved, numbers as written.
std::map<std::string, std::string> XlsxCells(const std::string &file);

} // namespace tl::test

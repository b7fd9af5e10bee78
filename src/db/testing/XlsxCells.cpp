#include "XlsxCells.h"

#include <pugixml.hpp>
#include <vector>
#include <zip.h>

namespace tl::test {

std::string ZipPart(const std::string &file, const std::string &part) {
  int error = 0;
  zip_t *z = zip_open(file.c_str(), ZIP_RDONLY, &error);
  if (!z)
    return {};
  std::string text;
  if (zip_file_t *f = zip_fopen(z, part.c_str(), 0)) {
    char buffer[4096];
    for (zip_int64_t n; (n = zip_fread(f, buffer, sizeof buffer)) > 0;)
      text.append(buffer, static_cast<size_t>(n));
    zip_fclose(f);
  }
  zip_close(z);
  return text;
}

std::map<std::string, std::string> XlsxCells(const std::string &file) {
  pugi::xml_document strings, sheet;
  strings.load_string(ZipPart(file, "xl/sharedStrings.xml").c_str());
  sheet.load_string(ZipPart(file, "xl/worksheets/sheet1.xml").c_str());
  std::vector<std::string> shared;
  for (auto si : strings.child("sst").children("si"))
    shared.push_back(si.child("t").text().get());
  std::map<std::string, std::string> cells;
  for (auto row : sheet.child("worksheet").child("sheetData").children("row"))
    for (auto c : row.children("c")) {
      std::string v = c.child("v").text().get();
      if (std::string(c.attribute("t").value()) == "s")
        v = shared.at(std::stoul(v));
      cells[c.attribute("r").value()] = v;
    }
  return cells;
}

} // namespace tl::test

#pragma once
// A dBase III or IV table file (.dbf, with its memo file .dbt when it has memo fields), read
// whole into memory: the header, the field descriptors and every record that is not marked
// deleted. Texts are converted from the file's code page (its language driver mark) to UTF-8.
// A file that does not hold together (a short header, descriptors without their end mark,
// fewer records than the header counts, a value that is no number or date) is refused with
// EDbfError before anything is taken from it.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Variant.h"

namespace tl::dbtools {

class EDbfError : public Exception {
public:
  using Exception::Exception;
};

struct TDbfField {
  std::string Name;
  char Type = 'C'; // C text, N and F numbers, D date, L logical, M memo
  int Length = 0;
  int Decimals = 0;
};

class TDbfTable {
public:
  // Reads fileName and, when the table has memo fields, the .dbt beside it.
  static TDbfTable Load(const std::string &fileName);
  // The same from the bytes of the two files; name is used in messages.
  static TDbfTable Parse(const std::string &name, const std::string &dbf, const std::string &dbt = std::string(),
                         bool hasMemoFile = false);

  const std::vector<TDbfField> &Fields() const { return FFields; }
  // Null, text (UTF-8), integer, float, date-time or "T"/"F", one per field.
  const std::vector<std::vector<Variant>> &Rows() const { return FRows; }
  int DeletedRows() const { return FDeleted; }
  // The Windows code page the texts were read in (from the language driver mark; 1252 when the
  // file has none).
  int CodePage() const { return FCodePage; }

  // The column type of a field in an administration database (dialect 1).
  static std::string SqlType(const TDbfField &field);

private:
  std::vector<TDbfField> FFields;
  std::vector<std::vector<Variant>> FRows;
  int FDeleted = 0;
  int FCodePage = 1252;
};

// The Windows code page of a dBase language driver mark; 0 for a mark this reader does not know.
int DbfCodePage(uint8_t languageDriver);

} // namespace tl::dbtools

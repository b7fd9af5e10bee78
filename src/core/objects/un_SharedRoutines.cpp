#include "core/objects/un_SharedRoutines.h"

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileUtils.h"

std::string StripNonAlphaNumeric(const std::string &text) {
  std::string out;
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
  return out;
}

int CheckBankAccountNumber(const std::string &text) {
  if (text.size() < 9) return 3;
  try {
    std::string digits;
    for (char c : text)
      if (c >= '0' && c <= '9') digits += c;
    if (digits.size() != 9) return 2;
    int sum = 0;
    for (int i = 0; i < 9; ++i) sum += (digits[static_cast<size_t>(i)] - '0') * (9 - i);
    return sum % 11 == 0 ? 0 : 1;
  } catch (...) {
    // 4: the number could not be checked at all, as the callers read the answer.
    return 4;
  }
}

std::vector<std::string> SplitCsvRecord(const std::string &text, int &position, const std::string &quote,
                                        const std::string &separator) {
  std::vector<std::string> values;
  std::string current;
  bool inQuotes = false;
  auto startsAt = [&](const std::string &what) {
    return !what.empty() && text.compare(static_cast<size_t>(position - 1), what.size(), what) == 0;
  };
  while (true) {
    const bool atEnd = position > static_cast<int>(text.size());
    const bool atSeparator = !atEnd && startsAt(separator);
    const bool atLineEnd = !atEnd && !atSeparator && startsAt("\r\n");
    const bool atQuote = !atEnd && !atSeparator && !atLineEnd && startsAt(quote);
    if (atQuote) {
      inQuotes = !inQuotes;
      position += static_cast<int>(quote.size());
      continue;
    }
    if (!atEnd && (inQuotes || (!atSeparator && !atLineEnd))) {
      current += text[static_cast<size_t>(position - 1)];
      position += atSeparator ? static_cast<int>(separator.size()) : (atLineEnd ? 2 : 1);
      continue;
    }
    values.push_back(current);
    current.clear();
    if (atSeparator) {
      position += static_cast<int>(separator.size());
      continue;
    }
    position += atLineEnd ? 2 : 1;
    return values;
  }
}

void LoadCsvIntoDataSet(TDataSet *dataSet, const std::string &fileName, const std::string &quote,
                        const std::string &separator) {
  const std::string text = tl::ReadFileBytes(fileName);
  int position = 1;
  const std::vector<std::string> names = SplitCsvRecord(text, position, quote, separator);
  dataSet->Close();
  while (dataSet->Fields().Count() > 0) delete dataSet->Fields()[0];
  dataSet->FieldDefs().Clear();
  for (const std::string &name : names) {
    auto *f = new TStringField(dataSet);
    f->SetSize(255);
    f->SetFieldName(name);
    f->SetName(dataSet->Name() + StripNonAlphaNumeric(name));
    f->SetDataSet(dataSet);
  }
  dataSet->Open();
  while (position <= static_cast<int>(text.size())) {
    const std::vector<std::string> values = SplitCsvRecord(text, position, quote, separator);
    dataSet->Append();
    for (size_t i = 0; i < values.size(); ++i) {
      if (static_cast<int>(i) >= dataSet->Fields().Count())
        throw EDatabaseError(Format("Record has more values than the %d columns of the file", {dataSet->Fields().Count()}));
      dataSet->Fields()[static_cast<int>(i)]->SetAsString(values[i]);
    }
    dataSet->Post();
  }
  dataSet->First();
}

void SaveDataSetToCsv(TDataSet *dataSet, const std::string &fileName, const std::string &quote,
                      const std::string &separator, bool withHeader) {
  dataSet->Open();
  TStringList lines;
  const int n = dataSet->Fields().Count();
  if (withHeader) {
    std::string line;
    for (int i = 0; i < n; ++i) line += (i ? separator : "") + quote + dataSet->Fields()[i]->FieldName() + quote;
    lines.Add(line);
  }
  dataSet->First();
  while (!dataSet->Eof()) {
    std::string line;
    for (int i = 0; i < n; ++i) line += (i ? separator : "") + quote + dataSet->Fields()[i]->AsString() + quote;
    lines.Add(line);
    dataSet->Next();
  }
  lines.SaveToFile(fileName);
}

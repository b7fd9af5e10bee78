#pragma once
// TAddressConverter: finds addresses whose house-number suffix stands in the house number (12a)
// or whose number stands in the street (Hoofdstraat 12a), proposes the split per address in a
// memory table, checks it against the accepted form (a number of at most 5 digits, a suffix of
// at most 4 characters) and writes the ticked proposals back with a log file in the data files
// folder. TdxMemDataSupport::CreateField adds a field to a memory table at run time.

#include <memory>
#include <string>

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

class TkbmMemTable;

TL_DECLARE_EXCEPTION(EUnsupportedFieldType, Exception)

class TdxMemDataSupport {
public:
  // String (255), integer, float and date-time fields; any other type raises
  // EUnsupportedFieldType "DataType %s is not supported.".
  static TField *CreateField(const std::string &FieldName, TFieldType FieldType, TDataSet *DataSet);
};

class TAddressConverter {
public:
  TAddressConverter();
  ~TAddressConverter();

  std::unique_ptr<TStringList> NotSplitLog, SplitLog;
  // The working table; the converter never frees it (the load operations' tables are their
  // callers').
  TkbmMemTable *Addresses = nullptr;

  // Number, suffix, split marker.
  static std::unique_ptr<TStringList> ParseHouseNumber(const std::string &Text);
  // Street, number part, split marker.
  static std::unique_ptr<TStringList> ParseStreet(const std::string &Text);
  static std::string CheckHouseNumber(const std::string &Number, const std::string &Suffix);

  // RelationKinds: empty (all), "14" (employees without hired staff) or a comma list of kinds.
  std::unique_ptr<TkbmMemTable> LoadAddresses(const std::string &RelationKinds);
  std::unique_ptr<TkbmMemTable> LoadAddressesById(const std::string &AddressIds);
  TkbmMemTable *ProposeHouseNumbers(TkbmMemTable *Table);
  TkbmMemTable *ProposeStreetsAndNumbers(TkbmMemTable *Table);
  std::string FindHouseNumbersToSplit(TkbmMemTable *Table);
  std::string FindStreetsToSplit(TkbmMemTable *Table);
  // Write the ticked rows in one transaction and append the log. A row another user changed
  // since it was loaded is left alone and unticked; the answer lists those rows (empty: none).
  std::string SaveHouseNumbers(TkbmMemTable *Table);
  std::string SaveStreetsAndNumbers(TkbmMemTable *Table);
  // The employees whose house number is not in the accepted form (comma list of numbers).
  std::string FindEmployeesWithBadHouseNumbers();

  // The log files, in the data files folder.
  static std::string HouseNumberLogFile();
  static std::string StreetLogFile();

private:
  std::unique_ptr<TkbmMemTable> Load(const std::string &condition, bool withSplitStreet, bool fillSplitNumber);
  std::string Save(TkbmMemTable *Table, bool streets);
  void WriteLog(bool streets);
  std::unique_ptr<TkbmMemTable> FOwnAddresses;
};

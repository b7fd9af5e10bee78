#pragma once
// TdmImportRelaties: debtors, creditors, projects and prospects read from a ";"-separated text
// file with a header line of column names (or from a memory table a caller filled), and the
// relations of one kind written to a file of the same layout, so that an export imports again
// as the same relations. One import is one transaction: a failing row takes the whole import
// back and the user reads why.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TkbmMemTable;
class TStringList;

class TdmImportRelaties : public TDMQuorvanel {
  TL_CLASS(TdmImportRelaties, TDMQuorvanel)
public:
  explicit TdmImportRelaties(TComponent *owner = nullptr);
  ~TdmImportRelaties() override;

  TkbmMemTable *kbmRelaties = nullptr;
  TkbmMemTable *mtblExportRelaties = nullptr;
  // True: the caller has filled kbmRelaties; false: a file is asked for.
  bool InMemory = false;
  // The import log: lines about absent columns and numbers that occur twice.
  std::unique_ptr<TStringList> ImportLog;
  int Inserted = 0, Updated = 0;

  void ImportDebtors();
  void ImportCreditors();
  void ImportProjects();
  void ImportProspects();
  // The export of one relation kind: the save dialog, then the file.
  void ExportRelations(int Kind);

  // The work behind them, without dialogs: raise on failure (nothing imported then).
  void ImportFile(int Kind, const std::string &FileName);
  void ImportRows(int Kind);
  void ExportToFile(int Kind, const std::string &FileName);

  // One record of a ";" file from Position (0-based) on: quotes switch quoting, a doubled quote
  // inside quotes is one quote, CR LF or LF ends the record outside quotes.
  static std::vector<std::string> SplitRecord(const std::string &text, size_t &position);
  // The house number at the end of a street: the last run of digits, when it does not begin
  // the street.
  static void SplitHouseNumberFromStreet(std::string &street, std::string &houseNumber);

private:
  void RunImport(int Kind);
  void Import(int Kind, const char *logText);
  std::string Column(const std::string &name, bool &present) const;
  std::string Column(const std::string &name) const;
  void ImportRow(int Kind);
  std::map<std::string, std::string> FColumns; // upper-case name -> field name
};

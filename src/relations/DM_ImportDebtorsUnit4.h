#pragma once
// TDMImportDebtorsUnit4: debtors from the customer file of the accountancy package (";"
// separated, a header line of column names). Every row is its own transaction: a row that fails
// is taken back, counted as not imported and written to the error file ("Error_" before the
// file's name, in its folder) with the column line, so the user can mend and import it again.

#include <functional>
#include <string>
#include <vector>

#include "db/DM_Quorvanel.h"

class TDMImportDebtorsUnit4 : public TDMQuorvanel {
  TL_CLASS(TDMImportDebtorsUnit4, TDMQuorvanel)
public:
  explicit TDMImportDebtorsUnit4(TComponent *owner = nullptr);

  void ImportFile(const std::string &Title, const std::string &FileName, const std::string &ErrorFileName);
  // The error file of a file: its folder, "Error_" and its name.
  static std::string ErrorFileNameOf(const std::string &FileName);

  // The hooks of the run.
  void OpenData();
  void ImportRow(const std::vector<std::string> &names, const std::vector<std::string> &values);
  void ShowProgress(int Percentage);
  void ShowResult(int Imported, int NotImported);

  // The progress of the run (percentage), shown by the windows layer when it installs it.
  std::function<void(int)> OnProgress;
  int Imported = 0, NotImported = 0;

private:
  std::string FTitle;
};

#pragma once
// Looking at last year's administration beside the open one: the base data module of the checks
// and comparisons finds where the databases live, derives the previous year's database name,
// opens its own second connection to it and tests that it is last year's administration of the
// same employer; the base dialog lets the user pick that other administration from the
// administrations file.

#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "ui/Frm_Quorvanel.h"

class TdmControles : public TDMQuorvanel {
  TL_CLASS(TdmControles, TDMQuorvanel)
public:
  explicit TdmControles(TComponent *owner = nullptr);
  ~TdmControles() override;

  TUniQvConnection *db = nullptr;
  TUniQvQuery *qryPreviousYear = nullptr;
  // The year of the open administration (set by the check that uses the module).
  int AdministrationYear = 0;

  // The database location; also fills DataFilesFolder. Empty when the machine key is missing.
  std::string GetDataLocation();
  const std::string &DataFilesFolder() const { return FDataFilesFolder; }
  // The open administration's database file name with the year made the year before.
  std::string PreviousYearDatabaseName() const;
  static std::string PreviousYearName(const std::string &databaseFileName, int year);
  // Opens the second connection; false when it cannot be opened.
  bool ConnectPreviousYear(const std::string &databasePath);
  // Whether the other database is the year before of the same employer (wage-tax number).
  bool CheckSameEmployerPreviousYear();
  void DisconnectPreviousYear();

private:
  std::string FDataFilesFolder;
  std::string FLocation;
};

class TFrmBaseOpenDatabase : public TFrmQuorvanel {
  TL_CLASS(TFrmBaseOpenDatabase, TFrmQuorvanel)
public:
  explicit TFrmBaseOpenDatabase(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TLabel *lblZezirid = nullptr;
  THtmlPanel *pnlHeader = nullptr;
  TPanel *pnlButtons = nullptr;
  TComboBox *cmbZezirid = nullptr;
  TButton *btnOk = nullptr, *btnCancel = nullptr;

  // The module whose location and previous-year name the dialog uses (set by the descendant).
  TdmControles *Controles = nullptr;
  // The database path chosen, after OK.
  const std::string &ChosenPath() const { return FChosenPath; }

  void FormShow(TObject *Sender) override;

protected:
  void CreateComponents() override;

private:
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  std::string FChosenPath;
};

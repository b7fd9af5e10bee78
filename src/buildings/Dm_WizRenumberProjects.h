#pragma once
// TDmWizRenumberProjects: the wizard that renumbers all projects of chosen debtors, each project
// getting its debtor's number times 100 plus a running counter, and hands the pairs to the
// project renumbering.

#include "db/DM_Quorvanel.h"

class TDataSource;
class TdocCustomTranslate;
class TkbmMemTable;
class TvizWizard;

class TDmWizRenumberProjects : public TDMQuorvanel {
  TL_CLASS(TDmWizRenumberProjects, TDMQuorvanel)
public:
  explicit TDmWizRenumberProjects(TComponent *owner = nullptr);
  ~TDmWizRenumberProjects() override;

  TkbmMemTable *kbmDebtors = nullptr, *kbmProjects = nullptr;
  TDataSource *dsDebtors = nullptr, *dsProjects = nullptr;
  TvizWizard *wizRenumberProjects = nullptr;

  void DataModuleCreate(TObject *Sender);
  void DataModuleDestroy(TObject *Sender);
  void LoadDebtors();
  void LoadProjects();
  // The first free number from debtor number x 100 + counter on; the counter keeps its value.
  // A number is free when no project holds it, or the project being numbered (contact id).
  int FreeProjectNumber(int DebtorNumber, int &Counter, int ProjectContactId);
  void ApplyRenumbering();
  bool Execute();
  TdocCustomTranslate *Translator() const { return FTranslator; }

private:
  // Project number -> contact id, of every project; read by LoadProjects.
  std::map<int, int> FProjects;
  TdocCustomTranslate *FTranslator = nullptr;
  bool FSavedIgnoreAmpersand = false;
};

// Runs the wizard and frees its data module whatever happens.
void RunRenumberProjectsWizard();

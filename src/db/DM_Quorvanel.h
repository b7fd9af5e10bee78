#pragma once
// TDMQuorvanel: the base of the program's data modules. It binds the module's datasets to the
// current session, offers transactions on the session's connection, posts and applies cached
// updates, confirms deletes, keeps the row filters of organisation units and writes the
// database log.
//
// Two-phase creation, as for windows. A descendant creates its queries in its constructor with
// the module as owner; the constructor binds only what the base itself holds. Create the module
// through TDMQuorvanel::Create (or Make for a module the caller holds): once the whole object
// exists every data set of the module is bound to the current session, the module passes
// through the run-time translator, and then OnCreate fires.
//
//   class TDmContract : public TDMQuorvanel {
//     TL_CLASS(TDmContract, TDMQuorvanel)
//   public:
//     explicit TDmContract(TComponent *owner) : TDMQuorvanel(owner) {
//       qryContract = new TUniQvQuery(this);
//       qryContract->SetName("qryContract");
//       qryContract->AfterScroll = [this](TDataSet *) { ... };
//       OnCreate = [this](TObject *) { qryContract->Open(); };
//     }
//     TUniQvQuery *qryContract = nullptr;
//   };
//   auto dm = TDMQuorvanel::Make<TDmContract>();          // freed by Free() when dm goes
//   auto *owned = TDMQuorvanel::Create<TDmContract>(form); // its owner frees it
//
// Free a module with Free() (Make's pointer does so) or let the owner given to Create free it:
// OnDestroy runs, records in edit are posted and the module's components are freed while the
// whole module still exists, so that their handlers never reach a module that is half gone. A
// module deleted otherwise runs none of its handlers (a record in edit is written without its
// post handlers).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/QVSession.h"
#include "db/QvkbmMemTable.h"
#include "db/UniQv.h"
#include "platform/rtl/Classes.h"

class TDMQuorvanel : public TComponent {
  TL_CLASS(TDMQuorvanel, TComponent)
public:
  explicit TDMQuorvanel(TComponent *owner = nullptr);
  ~TDMQuorvanel() override;

  // ---- creation and freeing (see the top of this file)
  template <class D, class... Args> static D *Create(TComponent *owner, Args &&...args) {
    D *module = new D(owner, std::forward<Args>(args)...);
    FinishCreation(module);
    return module;
  }
  struct Deleter {
    void operator()(TDMQuorvanel *module) const {
      if (module)
        module->Free();
    }
  };
  template <class D> using Ptr = std::unique_ptr<D, Deleter>;
  template <class D, class... Args> static Ptr<D> Make(Args &&...args) {
    return Ptr<D>(Create<D>(nullptr, std::forward<Args>(args)...));
  }
  // The second phase; frees the module and raises when it fails.
  static void FinishCreation(TDMQuorvanel *module);
  bool Created() const { return FCreated; }
  // OnDestroy, records in edit posted, components freed; then the module itself.
  void Free();
  void BeforeDestruction();

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  // ---- life cycle and session
  void DataModuleCreate();
  void DataModuleDestroy();
  void SetSession(TQVSession *session);
  TQVSession *Session() const { return FSession; }
  int DatabaseType() const { return FDatabaseType; }
  bool UseOrganizationUnits() const { return FUseOrganizationUnits; }
  void StartTransaction();
  void Commit();
  void Rollback();
  int GetDebugLevel() const;

  // ---- virtual operations, in their given order
  virtual bool InitTranslatedLookups() { return false; }
  virtual void InsertRecord() {}
  virtual void DeleteRecord() {}
  virtual void EditRecord() {}
  virtual void ReopenQueries();
  virtual std::string OrgUnitColumnSQL(int oeId, const std::string &alias, const std::string &wrapper, int mode,
                                       const std::string &rowDefIds, const std::string &rowIdColumn);
  virtual void AddOrgUnitFields(TDataSet *dataSet, const std::string &rowIdColumn, const std::string &wrapper,
                                int mode, const std::string &rowDefIds);

  // ---- statements and updates
  // Runs the statement on the default database; a failure keeps the statement text and raises.
  void ExecSQLText(const std::string &sql, const TParams *params = nullptr);
  const std::string &LastFailingStatement() const { return FLastFailing; }
  bool ApplyUpdates(TDataSet *dataSet);
  bool ApplyUpdatesOn(const std::string &databaseName, TDataSet *dataSet);
  bool CancelUpdatesOn(const std::string &databaseName, TDataSet *dataSet);
  void PostAll();
  bool ConfirmDelete(const std::string &what);
  bool OpenTranslatedLookup(TQvkbmMemTable *memoryTable, const std::string &name, const std::string &sql);

  // ---- look-ups
  std::string EmployerCountryCode();
  static std::string LoadEmployerCountryCode();
  bool ArticleExists(const std::string &articleNumber);
  std::string GetRelationRowDefinitions();
  std::string GetOrgUnitStreet(int orgUnitId);
  std::string GetOrgUnitContactName(int orgUnitId);
  std::string GetOrgUnitRelationName(int orgUnitId);

  // ---- row filters of organisation units
  void SetOrgUnit(int unitId);
  int CurrentOrgUnit() const { return FCurrentUnit; }
  const std::vector<int> &OrgUnitList() const { return FUnits; }
  int LoadRowFilterOrgUnits(int rowId, int rowDefId);
  int LoadUserOrgUnits();
  int LoadUserSingleOrgUnits();
  int FindRowFilterOrgUnit(int rowId, int rowDefId, int orgTreeId, int &count);
  bool InsertRowFilters(int rowId, int rowDefId);
  void DeleteRowFilter(int rowId, int rowDefId);
  void DeleteRowFilters(const std::string &rowIdList, int rowDefId);
  // The column texts AddOrgUnitFields made, each with its field.
  TStringList &OrgUnitColumns() { return FOrgUnitColumns; }

  // ---- database log
  void WriteDbLog(int module, const std::string &text);
  void WriteDbLogAction(int module, int action, int internalId, const std::string &externalId,
                        const std::string &text);

  TUniQvQuery *qryQv = nullptr;

protected:
  // Runs once the whole module exists: binds every data set to the session, translates the
  // module, fires OnCreate. Descendants that add steps call the inherited one first.
  virtual void AfterConstruction();
  void Notification(TComponent *component, TOperation operation) override;

private:
  void AttachSession();
  static void PostIfEditing(TDataSet *dataSet);
  void FillUnits(const std::string &sql, const std::vector<std::pair<std::string, Variant>> &params);
  std::string OrgUnitLookup(const std::string &column, const std::string &view, int orgUnitId);
  TQVSession *FSession = nullptr;
  int FDatabaseType = 0;
  bool FUseOrganizationUnits = false;
  std::vector<int> FUnits;
  int FCurrentUnit = -1;
  std::string FCountryCode;
  std::string FLastFailing;
  TStringList FOrgUnitColumns;
  bool FCreated = false;
  bool FBeforeDestructionDone = false;
};

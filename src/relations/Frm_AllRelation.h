#pragma once
// TFrmRelation ("Relatiebeheer"): the base of the module windows that show a list of relations
// with a search box and the record commands routed to the relations data module.
// TFrmAllRelation: the relations module window of the program, with the kind tabs above the
// list and the single-relation window below it, which follows the current row.

#include <string>

#include "ui/Frm_QuorvanelHoofdModule.h"

class TAction;
class TComboBox;
class TDMRelations;
class TEdit;
class TFrmOneRelatie;
class TPageControl;
class TPanel;
class TTabSheet;
class TTimer;
class TvizDBGrid;

class TFrmRelation : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TFrmRelation, TfrmQuorvanelHoofdModule)
public:
  explicit TFrmRelation(TComponent *AOwner) : TfrmQuorvanelHoofdModule(AOwner) {}
  TvizDBGrid *dxDBGRelaties = nullptr;
  TComboBox *cmbSearchFilterType = nullptr;
  TEdit *edtSearch = nullptr;
  // The hub's record actions and its search action.
  TAction *ActNieuw = nullptr, *ActWijzigen = nullptr, *actVerwijderen = nullptr, *actZoeken = nullptr;
  std::string DataModuleClassName;
  TDMRelations *RelationsModule = nullptr;

  virtual void SetRelationKindFilter(const std::string &Value);
  virtual void ShowExpiredChanged() {}
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;
  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void edtSearchChange(TObject *Sender);
  // The REL_IDs of the selected rows, or of the current one.
  std::string SelectedIds();
  // The grid the export and the selection act on.
  virtual TvizDBGrid *GridOfList() { return dxDBGRelaties; }
  TAction *actEtiketten = nullptr, *actExportExcel = nullptr, *actExportHtml = nullptr, *actAdrestype = nullptr,
          *actVervallenRelatiesTonen = nullptr, *actVerversen = nullptr, *ActQuickSearch = nullptr,
          *actVerwijderDubbeleRelaties = nullptr, *actGroepeerPaneel = nullptr;
  void actVerwijderDubbeleRelatiesExecute(TObject *Sender);
  // Finds the search box's text in the cells of the list after the focused cell, row by row,
  // round to the start; the cell found is focused. False when no other cell holds it.
  bool ActQuickSearchExecute(TObject *Sender);
  void actVervallenRelatiesTonenExecute(TObject *Sender);
  // Address labels of the relations of the list (or of the selected ones).
  void actEtikettenExecute(TObject *Sender);
  // The list to a spreadsheet or an HTML file: all rows, or the selected ones.
  void ExportList(bool html);
  // Where the grid's layout is kept for the user.
  static constexpr const char *LayoutKey = "Software\\Quorvanel\\FrmRelation";

protected:
  void BindComponents() override;
};

class TFrmAllRelation : public TFrmRelation {
  TL_CLASS(TFrmAllRelation, TFrmRelation)
public:
  explicit TFrmAllRelation(TComponent *AOwner) : TFrmRelation(AOwner) {}
  TPageControl *pgcRelatieType = nullptr;
  TTabSheet *TabDebiteuren = nullptr, *TabCrediteuren = nullptr, *tabProjecten = nullptr, *tabProspects = nullptr,
            *TabOverigen = nullptr, *tabAlle = nullptr, *tabContacts = nullptr, *tabEmployees = nullptr,
            *tabSelection = nullptr;
  TPanel *Panel1 = nullptr, *pnlEmployees = nullptr;
  TvizDBGrid *dbgContactpersonen = nullptr, *dbgEmployees = nullptr;
  // The grid the record commands and the single-relation window follow.
  TvizDBGrid *ActiveGrid = nullptr;
  TTimer *tmrChangeRelation = nullptr;
  TAction *actProjectAanmaken = nullptr, *actProspect2Debiteur = nullptr, *actFilterRelatiesoort = nullptr,
          *actAfhankelijkheid = nullptr, *actClearSelection = nullptr;
  TFrmOneRelatie *OneRelation = nullptr;
  int LastDebtorId = -1, LastCreditorId = -1, LastProjectId = -1, LastProspectId = -1, LastOtherId = -1, LastAllId = -1,
      LastContactId = -1, LastEmployeeId = -1;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void WndProc(TMessage &Message) override;
  void pgcRelatieTypeChange(TObject *Sender);
  void ShowExpiredChanged() override;
  // What the user's rights value of the tab's activity allows: bit 0 New, bit 1 Edit, bit 3
  // Delete; a value outside 0..15 leaves the record commands as they are.
  void ApplyTabRights(int activity);
  bool RightNew = true, RightEdit = true, RightDelete = true;
  void pgcRelatieTypeChanging(TObject *Sender, bool &AllowChange);
  void tmrChangeRelationTimer(TObject *Sender);
  void actProjectAanmakenExecute(TObject *Sender);
  void actProspect2DebiteurExecute(TObject *Sender);
  void actFilterRelatiesoortExecute(TObject *Sender);
  void actZoekenExecute(TObject *Sender);
  void actAfhankelijkheidExecute(TObject *Sender);
  void actClearSelectionExecute(TObject *Sender);
  TAction *actSetRelationExpireDate = nullptr;
  // The current relation's expiry date through "Relatie vervaldatum".
  void actSetRelationExpireDateExecute(TObject *Sender);
  // A comma text of relation ids becomes the user's selection, shown on the selection tab.
  void ShowSelection(const std::string &commaText);
  void Editrecord() override;
  void Deleterecord() override;
  // The contracts hub on the current relation's project (or a debtor's first project).
  TAction *actContracten = nullptr;
  void actContractenExecute(TObject *Sender);
  class TfrmRelatieAfhankelijkheid *DependencyWindow = nullptr;
  // Shows the relation, on the tab of all relations when the list shown does not hold it.
  void ShowRelation(int relId);
  class TFrmRelatieZoeken *SearchWindow = nullptr;
  void Insertrecord() override;
  // The kind New proposes on the current tab (0: the user chooses).
  int KindOfTab() const;

protected:
  void BindComponents() override;

private:
  int *PositionOfTab();
  void UpdateActions();
  // The list of the tab shown: the relation list, the contact overview, the employees or the selection.
  TDataSet *ShownList() const;
  void SetupContactGrid();
  void SetupEmployeeGrid();
};

namespace tl::relations {
void LinkRelationWindows();
} // namespace tl::relations

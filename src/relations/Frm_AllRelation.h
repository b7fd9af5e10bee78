#pragma once
// TFrmRelation ("Relatiebeheer"): the base of the module windows that show a list of relations
// with a search box and the record commands routed to the relations data module.
// TFrmAllRelation: the relations module window of the program, with the kind tabs above the
// list and the single-relation window below it, which follows the current row.

#include <string>

#include "ui/Frm_Quorvanel.h"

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

class TFrmRelation : public TFrmQuorvanel {
  TL_CLASS(TFrmRelation, TFrmQuorvanel)
public:
  explicit TFrmRelation(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TvizDBGrid *dxDBGRelaties = nullptr;
  TComboBox *cmbSearchFilterType = nullptr;
  TEdit *edtSearch = nullptr;
  TAction *ActNieuw = nullptr, *ActWijzigen = nullptr, *actVerwijderen = nullptr;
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
  void ActNieuwExecute(TObject *Sender) { Insertrecord(); }
  void ActWijzigenExecute(TObject *Sender) { Editrecord(); }
  void actVerwijderenExecute(TObject *Sender) { Deleterecord(); }
  // The REL_IDs of the selected rows, or of the current one.
  std::string SelectedIds();

protected:
  void BindComponents() override;
};

class TFrmAllRelation : public TFrmRelation {
  TL_CLASS(TFrmAllRelation, TFrmRelation)
public:
  explicit TFrmAllRelation(TComponent *AOwner) : TFrmRelation(AOwner) {}
  TPageControl *pgcRelatieType = nullptr;
  TTabSheet *TabDebiteuren = nullptr, *TabCrediteuren = nullptr, *tabProjecten = nullptr, *tabProspects = nullptr,
            *TabOverigen = nullptr, *tabAlle = nullptr;
  TPanel *Panel1 = nullptr;
  TTimer *tmrChangeRelation = nullptr;
  TAction *actProjectAanmaken = nullptr, *actProspect2Debiteur = nullptr, *actFilterRelatiesoort = nullptr,
          *actZoeken = nullptr, *actAfhankelijkheid = nullptr;
  TFrmOneRelatie *OneRelation = nullptr;
  int LastDebtorId = -1, LastCreditorId = -1, LastProjectId = -1, LastProspectId = -1, LastOtherId = -1, LastAllId = -1;

  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void WndProc(TMessage &Message) override;
  void pgcRelatieTypeChange(TObject *Sender);
  void pgcRelatieTypeChanging(TObject *Sender, bool &AllowChange);
  void tmrChangeRelationTimer(TObject *Sender);
  void actProjectAanmakenExecute(TObject *Sender);
  void actProspect2DebiteurExecute(TObject *Sender);
  void actFilterRelatiesoortExecute(TObject *Sender);
  void actZoekenExecute(TObject *Sender);
  void actAfhankelijkheidExecute(TObject *Sender);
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
};

namespace tl::relations {
void LinkRelationWindows();
} // namespace tl::relations

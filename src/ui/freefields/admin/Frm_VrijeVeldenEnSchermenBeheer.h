#pragma once
// The free fields and screens administration: the fields with their lookup values or master
// lists, the groups of fields, the group layouts (groups attached to an origin and type of
// record) and the free forms of those layouts, with a preview of the form of the chosen layout.

#include <string>

#include "ui/Frm_QuorvanelHoofdModule.h"
#include "ui/Frm_BaseInstellingen.h"

class TvizDBGrid;
class TcxDBTreeList;
class TPageControl;
class TTabSheet;
class TPanel;
class TGroupBox;
class TCheckBox;
class TDataSource;
class TfrmFormDesign;
class TdmVrijeVeldenEnSchermenBeheer;

class TfrmVrijeVeldenEnSchermenBeheer : public TfrmQuorvanelHoofdModule {
  TL_CLASS(TfrmVrijeVeldenEnSchermenBeheer, TfrmQuorvanelHoofdModule)
public:
  explicit TfrmVrijeVeldenEnSchermenBeheer(TComponent *AOwner);
  ~TfrmVrijeVeldenEnSchermenBeheer() override;

  TPageControl *pgcVrijeVeldenEnSchermenBeheer = nullptr;
  TTabSheet *tabVelden = nullptr, *tabFormulieren = nullptr, *tabSelecties = nullptr;
  TvizDBGrid *dbgVrijeVelden = nullptr, *dbgOpzoeklijst = nullptr, *dbgGroups = nullptr, *dbgGroupFields = nullptr;
  TcxDBTreeList *dtlModuleGroupsFields = nullptr, *dtlSchermen = nullptr;
  TPanel *pnlDesign = nullptr;

  int CurrentFieldId = -1;
  int CurrentGroupId = -1;
  int CurrentLayoutId = -1;
  TStringList SelectionQueries;
  TdmVrijeVeldenEnSchermenBeheer *DataModule() const { return FDM; }
  TfrmFormDesign *Preview() const { return FPreview; }

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormActivate(TObject *Sender) override;
  void FormDeactivate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void ActNieuwExecute(TObject *Sender);
  void ActWijzigenExecute(TObject *Sender);
  void actVerwijderenExecute(TObject *Sender);
  void actRefreshHoofdModuleExecute(TObject *Sender);
  void actInstellingenExecute(TObject *Sender);
  void dbgVrijeVeldenChangeNode(TObject *Sender);
  void dbgVrijeVeldenEnter(TObject *Sender);
  void dbgVrijeVeldenExit(TObject *Sender);
  void dbgGroupsEnter(TObject *Sender);
  void dbgGroupsChangeNode(TObject *Sender);
  void dtlModuleGroupsFieldsEnter(TObject *Sender);
  void dtlModuleGroupsFieldsChangeNode(TObject *Sender);
  void dtlSchermenEnter(TObject *Sender);
  void dtlSchermenExit(TObject *Sender);

  // The record operations the hub's New, Edit and Delete reach.
  void Insertrecord() override;
  void Editrecord() override;
  void Deleterecord() override;

  void NewField();
  void EditField();
  void DeleteField();
  void NewGroup();
  void EditGroup();
  void DeleteGroup();
  void NewGroupLayout();
  void EditGroupLayout();
  void DeleteGroupLayout();
  void OpenScreenDesigner();
  void RefreshPreview();

protected:
  void BindComponents() override;

private:
  enum TFocus { fcOther, fcFields, fcGroups, fcLayouts, fcScreens };
  TFocus CurrentFocus() const;
  void ShowFieldValues();
  void SetLayoutFromTree(TcxDBTreeList *tree);
  void BuildSelectionQueries();
  void BuildTrees();
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  TDataSource *FValuesSource = nullptr, *FGroupFieldsSource = nullptr;
  TfrmFormDesign *FPreview = nullptr;
  bool FScreensFocused = false;
};

class TfrmVrijeVeldenEnSchermenInstellingen : public TFrmBaseInstellingen {
  TL_CLASS(TfrmVrijeVeldenEnSchermenInstellingen, TFrmBaseInstellingen)
public:
  explicit TfrmVrijeVeldenEnSchermenInstellingen(TComponent *AOwner) : TFrmBaseInstellingen(AOwner) {}
  TGroupBox *grpHerstellenSchermOntwerpMelding = nullptr;
  TCheckBox *chkMeldingTypeVeldControleHerstellen = nullptr;
  void btnOkClick(TObject *Sender) override;

protected:
  void BindComponents() override;
};

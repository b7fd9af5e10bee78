#pragma once
// The free-field values table: the values of every record of one origin and type, one row per
// record and group occurrence and one column per free field. The user marks rows, filters,
// saves and loads named filters, and hands the marked relations to a document merge, to the
// data preview or back to the window that opened the free-field panel.

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class TPanel;
class TButton;
class TComboBox;
class TAction;
class TActionList;
class TPopupMenu;
class TcxGrid;
class TcxGridDBBandedTableView;
class TdmFreeFieldReportData;
class TdmFreeFieldFilter;
class TDataSet;

// What the values table needs of the template data merge: a merge over the marked relations
// and the data preview. The documents module installs the real ones; without them the two
// buttons tell that document merging is not available.
class IFreeFieldDocumentMerge {
public:
  virtual ~IFreeFieldDocumentMerge() = default;
  // Runs the multi-document wizard "Document aanmaken"; true when it finished.
  virtual bool ExecuteMulti(TDataSet *MergeData, const std::string &RelationIds, int TemplateKind, int DocOrigin,
                            const std::string &KeyFieldName, const std::string &FieldPrefix) = 0;
  // Shows the data-merge preview for the relations.
  virtual void ShowForRelations(const std::string &RelationIds, int DocOrigin, int TemplateKind) = 0;
};
void SetFreeFieldDocumentMerge(IFreeFieldDocumentMerge *merge);
IFreeFieldDocumentMerge *FreeFieldDocumentMerge();

class TfrmVrijeVeldenGrid : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmVrijeVeldenGrid, TFrmQuorvanelOkCancel)
public:
  explicit TfrmVrijeVeldenGrid(TComponent *AOwner);
  ~TfrmVrijeVeldenGrid() override;

  TPanel *tlbButtons = nullptr;
  TButton *btnIndelingOpslaan = nullptr, *btnIndelingLaden = nullptr, *btnDelete = nullptr,
          *AdvToolBarButton1 = nullptr, *AdvToolBarButton2 = nullptr;
  TComboBox *cmbIndelingen = nullptr;
  TActionList *aclSelection = nullptr;
  TAction *actIndelingOpslaan = nullptr, *actIndelingLaden = nullptr, *actIndelingDelete = nullptr;
  TPopupMenu *pmGrid = nullptr;
  TcxGrid *cxgVrijeVelden = nullptr;
  TcxGridDBBandedTableView *cxgDBTV = nullptr;
  TdmFreeFieldReportData *ReportData = nullptr;
  TdmFreeFieldFilter *FilterData = nullptr;

  int Origin() const { return FOrigin; }
  // Sets the origin and loads the names of its saved filters.
  void SetOrigin(int Value);
  int TypeId = 0;
  TCustomForm *SelectionTarget = nullptr;

  // The relation ids of the marked rows that pass the filter, in shown order, comma separated.
  std::string MarkedRelationIds();

  void FormCreate(TObject *Sender) override;
  void FormDestroy(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void actIndelingOpslaanExecute(TObject *Sender);
  void actIndelingLadenExecute(TObject *Sender);
  void actIndelingDeleteExecute(TObject *Sender);
  void AdvToolBarButton1Click(TObject *Sender);
  void AdvToolBarButton2Click(TObject *Sender);
  void All1Click(TObject *Sender);
  void None1Click(TObject *Sender);
  void Invers1Click(TObject *Sender);
  void btnOkClick(TObject *Sender);
  void cxgDBTVDataControllerFilterChanged(TObject *Sender);
  void cxgVrijeVeldenExit(TObject *Sender);

protected:
  void BindComponents() override;

private:
  int FOrigin = 0;
};

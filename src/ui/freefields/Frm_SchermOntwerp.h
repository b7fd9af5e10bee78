#pragma once
// The screen designer: an administrator designs the free form of one origin and type of record
// on the design surface, binds each data control to a free field of the type and each record
// grid to a record group of the type, names the form and saves it. Saving replaces the stored
// form as a whole and switches the free-form activities of the type on (or off for an empty
// design).

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/Frm_QuorvanelDialogs.h"

class TPanel;
class TGroupBox;
class TLabel;
class TEdit;
class TSplitter;
class TDCCompPalette;
class TDataSetInspector;
class TObjectInspector;
class TDCFormParent;
class TQvkbmMemTable;
class TDataSource;
class TfrmFormDesign;
class TdmVrijeVeldenEnSchermenBeheer;

class TfrmSchermOntwerp : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmSchermOntwerp, TFrmQuorvanelOkCancel)
public:
  explicit TfrmSchermOntwerp(TComponent *AOwner);
  ~TfrmSchermOntwerp() override;

  // Set by the opener before ShowModal.
  int TypeId = 0;
  int Origin = 0;
  unsigned GridOptions = 0;

  TPanel *pnlOntwerp = nullptr, *pnlDesign = nullptr, *pnlName = nullptr, *pnlLeft = nullptr;
  TGroupBox *grpScherm = nullptr, *grpOntwerp = nullptr, *grpEigenschappen = nullptr;
  TLabel *lblName = nullptr;
  TEdit *edtName = nullptr;
  TDCCompPalette *DCCompPalette = nullptr;
  TDataSetInspector *DataSetInspector = nullptr, *DataSetRecordInspector = nullptr;
  TObjectInspector *ObjectInspector = nullptr;
  TDCFormParent *DCFormParent = nullptr;
  TQvkbmMemTable *kbmVeldNaam = nullptr, *kbmVeld = nullptr, *kbmVeldenBijComponenten = nullptr;
  TDataSource *dsNaam = nullptr;

  // The surface being designed (while the designer is shown).
  static TfrmFormDesign *Surface();
  TdmVrijeVeldenEnSchermenBeheer *DataModule() const { return FDM; }

  // ---- published handlers
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  void Change(TObject *Sender);
  void Afterinsert(TObject *Sender, TComponent *Component);
  void DeleteComponent(TObject *Sender, TComponent *Component);
  void DataSetInspectorChangedPropValue(TObject *Sender, std::string &Value);
  void DataSetRecordInspectorChangedPropValue(TObject *Sender, std::string &Value);
  void DataSetInspectorExit(TObject *Sender);
  void pnlDesignMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);
  void pnlDesignResize(TObject *Sender);
  void grpOntwerpMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);

  // Every field of the type is placed on the form (or is a column of a record grid).
  bool AllFieldsUsed();
  // Whether a control of this class may show a field of this kind (-1: no field), asking the
  // user when the kinds do not match.
  bool KindAllowed(int Kind, TComponent *Component);

protected:
  void BindComponents() override;

private:
  void UpdateInspectors();
  void BindSelected(const std::string &Name, int GroupId);
  void FillFieldLists();
  void RestoreComponent(TComponent *Component);
  void Save();
  void SwitchFormActivities(bool On);
  TdmVrijeVeldenEnSchermenBeheer *FDM = nullptr;
  // The stored form the designer opened (-1: none): every save stores a new one, so a form of
  // another id found at the save is another user's design stored meanwhile.
  int FOpenedFormId = -1;
  // The groups of the type, as the record inspector lists them.
  std::vector<std::pair<std::string, int>> FGroups;
  // The bindings of components the user removed, for an undo that brings them back.
  std::map<std::string, std::pair<std::string, int>> FRemovedBindings;
};

namespace tl::freefields {
// Switches the activities on or off where they are not yet so, and reloads the user's rights.
void SwitchActivities(TQVSession *Session, const std::vector<int> &Activities, bool On);
} // namespace tl::freefields

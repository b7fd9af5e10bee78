#pragma once
// The inspectors of the designer window.
//
// TObjectInspector lists the properties of the selected components, limited to a list of
// property names and sorted into groups by an alias list:
//   "[Opmaak]"          a group header (shown without brackets)
//   "Color = Kleur"     a property with its display name
//   "Cursor"            a property shown by its own name
//   ""                  ends the group
// Groups are always expanded. A value is edited as text: numbers, names of enumeration values
// and colours, True/False, and for lists the lines separated by ";". A change is one step of
// the designer's undo.
//
// TDataSetInspector shows one item: a field of a data set under a title, chosen from a pick
// list. A choice is written into the field (edit and post) and announced through
// OnChangedPropValue, whose handler may replace the value.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/Controls.h"

class TDreamDesigner;
class TDataSource;
class TLabel;
class TComboBox;
class TStringList;

namespace tl::designer {
struct InspectorView;
} // namespace tl::designer

class TObjectInspector : public TWinControl {
  TL_CLASS(TObjectInspector, TWinControl)
public:
  explicit TObjectInspector(TComponent *AOwner);
  ~TObjectInspector() override;

  TDreamDesigner *Designer() const { return FDesigner; }
  void SetDesigner(TDreamDesigner *d) { FDesigner = d; }
  // The names of the properties shown (empty: all published ones).
  TStringList *PropertiesToShow() const { return FShow.get(); }
  TStringList *AliasList() const { return FAliases.get(); }

  void SetSelection(const std::vector<TComponent *> &selection);
  const std::vector<TComponent *> &Selection() const { return FSelection; }
  // Reads the rows again from the selection.
  void Rebuild();

  struct TRow {
    bool Group = false;
    std::string Caption;  // the group's or the property's display name
    std::string Property; // the property's name (dotted for a part of a property), empty for a group
    std::string Value;
    int Level = 0;
  };
  const std::vector<TRow> &Rows() const { return FRows; }
  // The row of a display name (a group or property), -1 when none.
  int FindRow(const std::string &caption) const;
  // A user's edit of a property's value: raises EConvertError or EPropertyError for a value that
  // does not fit, leaving everything as it was.
  void EditValue(const std::string &caption, const std::string &text);

  TNotifyEvent OnChange;

protected:
  void *CreateWidget(void *parentWidget) override;
  void Notification(TComponent *component, TOperation operation) override;

private:
  friend struct tl::designer::InspectorView;
  void Commit(const TRow &row, const std::string &text);
  void ShowRows();
  TDreamDesigner *FDesigner = nullptr;
  std::unique_ptr<TStringList> FShow, FAliases;
  std::vector<TComponent *> FSelection;
  std::vector<TRow> FRows;
  bool FFilling = false;
};

using TChangedPropValueEvent = std::function<void(TObject *Sender, std::string &Value)>;

class TDataSetInspector : public TWinControl {
  TL_CLASS(TDataSetInspector, TWinControl)
public:
  explicit TDataSetInspector(TComponent *AOwner);
  ~TDataSetInspector() override;

  TDataSource *DataSource() const { return FDataSource; }
  void SetDataSource(TDataSource *ds);
  const std::string &FieldName() const { return FFieldName; }
  void SetFieldName(const std::string &name) { FFieldName = name; }
  // The title of the item; the alias list may give it a display name ("Naam = Veldnaam").
  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &title);
  TStringList *PickList() const { return FPickList.get(); }
  TStringList *AliasList() const { return FAliases.get(); }
  // One row high: the title above the choice.
  void ResetRowHeight();

  // Shows the field's current value and the pick list again.
  void UpdateItem();
  std::string Value() const;
  // A user's choice (what picking an entry of the list does).
  void PickValue(const std::string &value);
  TComboBox *Editor() const { return FEditor; }
  TLabel *TitleLabel() const { return FLabel; }

  TChangedPropValueEvent OnChangedPropValue;

protected:
  void Notification(TComponent *component, TOperation operation) override;

private:
  void Write(const std::string &value);
  TDataSource *FDataSource = nullptr;
  std::string FFieldName;
  std::string FTitle;
  std::unique_ptr<TStringList> FPickList, FAliases;
  TLabel *FLabel = nullptr;
  TComboBox *FEditor = nullptr;
  bool FUpdating = false;
};

#pragma once
// Free forms: the screen that users design for one origin and type of record, stored as the text
// form of a component stream of the design surface, with the bindings of its components to
// free fields (or, for a grid, to a record group).

#include <memory>
#include <string>

#include "db/DM_Quorvanel.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Forms.h"

class TDreamDesigner;
class TPageControl;

// A component whose name holds this text is a grid that lists the records of a record group.
constexpr const char *kRecordGridMark = "vizDBGrid";
bool IsRecordGridName(const std::string &componentName);

class TdmFreeForm : public TDMQuorvanel {
  TL_CLASS(TdmFreeForm, TDMQuorvanel)
public:
  explicit TdmFreeForm(TComponent *owner);
  TUniQvQuery *qryLoad, *qryInsert, *qryDelete, *qryInsertFieldComponent, *qryDeleteFieldComponents;
};

class TFreeForm {
public:
  TFreeForm();
  ~TFreeForm();
  TFreeForm(const TFreeForm &) = delete;
  TFreeForm &operator=(const TFreeForm &) = delete;

  // -1: no form is defined for the type and origin.
  int Id = -1;
  TMemoryStream FormStream;
  int TypeId = 0;
  int Origin = 0;
  std::string Name;

  void Load(int ATypeId, int AOrigin);
  void Insert();
  // Removes the form and every binding of it.
  void Delete();
  void InsertFieldComponent(int FieldId, const std::string &ComponentName);

private:
  TDMQuorvanel::Ptr<TdmFreeForm> FDM;
};

// Gives the page control the tab page "tabForFreeForm" captioned with the name of the free form
// of the type and origin (one page, reused); false, changing nothing, when there is no form.
bool AddFreeFormTab(int TypeId, int Origin, TPageControl *PageControl, TComponent *Owner);

// The design surface of the free forms.
class TfrmFormDesign : public TForm {
  TL_CLASS(TfrmFormDesign, TForm)
public:
  explicit TfrmFormDesign(TComponent *AOwner);
  TDreamDesigner *DreamDesigner = nullptr;
  // Set by the creator before the surface is shown.
  bool DesignMode = false;

  void FormActivate(TObject *Sender);
  void FormMouseMove(TObject *Sender, TShiftState Shift, int X, int Y);

  // Reads a stored form (text or binary form) into the surface; the error of a stream that
  // cannot be read reaches the caller and the surface stays as it was.
  void ReadForm(TStream &stream);
  // The surface with its components in the text form of a component stream.
  std::string FormText() const;

protected:
  void CreateComponents() override;
};

namespace tl::freefields {
// Makes the classes a free form may hold known to the streams and the palette's pages: the
// data controls on "Data", the layout controls on "Ontwerp", the record grid on "Record".
void RegisterFreeFormClasses();
// A new surface owned by owner, hidden, in design mode or not.
TfrmFormDesign *NewFormSurface(TComponent *owner, bool designMode);
// Frees a surface that stands in a window the user sees.
void FreeFormSurface(TfrmFormDesign *surface);
} // namespace tl::freefields

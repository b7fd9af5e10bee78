#pragma once
// TFrmProjectTypesMaintenance: project types, their space kinds and the kinds' questions in three
// panes, each with New, Delete, Copy and Paste (a paste merges into the current parent).

#include <vector>

#include "ui/Frm_Quorvanel.h"

class TdmProjectTypesMaintenance;
class TvizDBGrid;

class TFrmProjectTypesMaintenance : public TFrmQuorvanel {
  TL_CLASS(TFrmProjectTypesMaintenance, TFrmQuorvanel)
public:
  explicit TFrmProjectTypesMaintenance(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmProjectTypesMaintenance() override;
  TvizDBGrid *dbgProjects = nullptr, *dbgSpaces = nullptr, *dbgElements = nullptr;
  TdmProjectTypesMaintenance *DM = nullptr;
  // The copy lists: the keys of the copied rows.
  std::vector<int> CopiedTypes, CopiedKinds, CopiedElements;

  void FormCreate(TObject *Sender) override;
  void actNewProjectTypeExecute(TObject *Sender);
  void actDeleteProjectTypeExecute(TObject *Sender);
  void actCopyProjectTypeExecute(TObject *Sender);
  void actPasteProjectTypeExecute(TObject *Sender);
  void actNewSpaceExecute(TObject *Sender);
  void actDeleteSpaceExecute(TObject *Sender);
  void actCopySpaceExecute(TObject *Sender);
  void actPasteSpaceExecute(TObject *Sender);
  void actNewElementExecute(TObject *Sender);
  void actDeleteElementExecute(TObject *Sender);
  void actCopyElementExecute(TObject *Sender);
  void actPasteElementExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  bool Ask(const std::string &title, const std::string &text);
  void Warn(const std::string &text);
};

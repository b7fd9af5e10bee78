#pragma once
// TfrmProjectSpaces: the space tree of a project with its elements, cut, copy and paste, space
// templates and the questions of each space. Hosts embed it and tell it the project
// (SetProject, the project's relation id). Its dialogs: one space, a template's name, and the
// template list.

#include <string>

#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_QuorvanelDialogs.h"

class TAction;
class TButton;
class TComboBox;
class TDMProjectSpaces;
class TEdit;
class TPanel;
class TcxDBTreeList;
class TvizDBGrid;

class TfrmProjectSpacesDetail : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmProjectSpacesDetail, TFrmQuorvanelOkCancel)
public:
  explicit TfrmProjectSpacesDetail(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtRoomName = nullptr, *edtGroup = nullptr, *edtRoomCode = nullptr, *edtLevel = nullptr;
  TComboBox *edtRoomType = nullptr;
  void FormCreate(TObject *Sender) override;
  // Offers the kinds of the building type and fills the fields.
  void Prepare(int buildingType, int kind, const std::string &name, const std::string &group, const std::string &code,
               int level);
  int Kind() const;
  int Level() const;

protected:
  void BindComponents() override;
};

class TfrmProjectSpacesTemplate : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmProjectSpacesTemplate, TFrmQuorvanelOkCancel)
public:
  explicit TfrmProjectSpacesTemplate(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtTemplateName = nullptr;
  void FormCreate(TObject *Sender) override;

protected:
  void BindComponents() override;
};

class TfrmProjectSpacesTreeTemplates : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmProjectSpacesTreeTemplates, TFrmQuorvanelOkCancel)
public:
  explicit TfrmProjectSpacesTreeTemplates(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TvizDBGrid *dbgTemplates = nullptr;
  TPanel *pnlTemplateTree = nullptr;
  TcxDBTreeList *treeTemplate = nullptr;
  TButton *btnEditName = nullptr, *btnDeleteTemplate = nullptr;
  TDMProjectSpaces *Spaces = nullptr;
  void FormCreate(TObject *Sender) override;
  // "Insert" or "Edit".
  void SetMode(const std::string &mode);
  void SelectTemplate(int templateId);
  // The template node chosen: the focused node of the shown template (its first node).
  int ChosenNode() const;
  int CurrentTemplate() const;
  void btnEditNameClick(TObject *Sender);
  void btnDeleteTemplateClick(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void ShowCurrentTemplate();
};

class TfrmProjectSpaces : public TFrmQuorvanel {
  TL_CLASS(TfrmProjectSpaces, TFrmQuorvanel)
public:
  explicit TfrmProjectSpaces(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TfrmProjectSpaces() override;

  TPanel *pnlTree = nullptr;
  TcxDBTreeList *treeSpaces = nullptr;
  TvizDBGrid *dg_ProjectElementen = nullptr;
  TComboBox *DBCBuildingType = nullptr;
  TButton *btnNieuw = nullptr, *btnAddChild = nullptr, *btnWijzigen = nullptr, *btnVerwijderen = nullptr,
          *btn_FillAllElements = nullptr;
  TAction *actCopier = nullptr, *actColler = nullptr, *actCouper = nullptr, *actSaveTemplate = nullptr,
          *actInsertTemplate = nullptr, *actInsertElement = nullptr, *actDeleteElement = nullptr;
  TDMProjectSpaces *Spaces = nullptr;

  void FormCreate(TObject *Sender) override;
  void SetProject(int relId);
  int ProjectId() const { return FRelId; }
  // The focused space (-1 when none) and focusing one.
  int CurrentSpace() const;
  void FocusSpace(int rmId);
  void ShowBuildingType();

  void btnNieuwClick(TObject *Sender);
  void btnAddChildClick(TObject *Sender);
  void btnWijzigenClick(TObject *Sender);
  void btnVerwijderenClick(TObject *Sender);
  void btn_FillAllElementsClick(TObject *Sender);
  void actCopierExecute(TObject *Sender);
  void actCollerExecute(TObject *Sender);
  void actCouperExecute(TObject *Sender);
  void actSaveTemplateExecute(TObject *Sender);
  void actInsertTemplateExecute(TObject *Sender);
  void actInsertElementExecute(TObject *Sender);
  void actDeleteElementExecute(TObject *Sender);

protected:
  void BindComponents() override;

private:
  void Refresh(int focus);
  void NewSpace(bool child);
  void UpdateStates();
  void Fail(const std::exception &e);
  int FRelId = -1, FCopyNode = -1, FCutNode = -1;
  bool FFilling = false;
};

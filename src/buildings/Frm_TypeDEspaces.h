#pragma once
// TfrmTypeDEspaces ("Type d'espaces") with its data module TdmTypeDEspaces: the space kinds with
// their building type and inspection questions, and the answer types with their answers. New
// and Delete act on the grid that has the focus; a space kind that spaces still use is kept.

#include "db/DM_Quorvanel.h"
#include "ui/Frm_Quorvanel.h"

class TAction;
class TDataSource;
class TPageControl;
class TUniQvQuery;
class TvizDBGrid;

class TdmTypeDEspaces : public TDMQuorvanel {
  TL_CLASS(TdmTypeDEspaces, TDMQuorvanel)
public:
  explicit TdmTypeDEspaces(TComponent *owner = nullptr);
  TUniQvQuery *qryRuimteSoort = nullptr, *qryDKSDEFINITION = nullptr, *qryInquery = nullptr,
              *qryINQUERY_ANSWERS = nullptr;
  TDataSource *dsRuimteSoort = nullptr, *dsDKSDEFINITION = nullptr, *dsInquery = nullptr, *dsINQUERY_ANSWERS = nullptr;
  void OpenAll();
  int InsertKind();
  int InsertQuestion();
  int InsertAnswerType();
  int InsertAnswer();
  // False (with the warning) when spaces use the kind.
  bool DeleteKind();
  void SetBuildingType(int buildingType);

private:
  void OpenQuestions();
  void OpenAnswers();
};

class TfrmTypeDEspaces : public TFrmQuorvanel {
  TL_CLASS(TfrmTypeDEspaces, TFrmQuorvanel)
public:
  explicit TfrmTypeDEspaces(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TfrmTypeDEspaces() override;
  TPageControl *pgcSpaceDef = nullptr;
  TvizDBGrid *tvRuimtesoort = nullptr, *tvTypeDeSpace = nullptr, *tvInquery = nullptr, *tvINQUERY_ANSWERS = nullptr;
  TAction *actNieuw = nullptr, *actVerwijderen = nullptr;
  TdmTypeDEspaces *DM = nullptr;
  // The grid New and Delete act on: the last one entered.
  TvizDBGrid *ActiveGrid = nullptr;

  void FormCreate(TObject *Sender) override;
  void Insertrecord() override;
  void Deleterecord() override;
  void actNieuwExecute(TObject *Sender) { Insertrecord(); }
  void actVerwijderenExecute(TObject *Sender) { Deleterecord(); }
  void tvRuimtesoortRS_BUILDINGTYPEPropertiesButtonClick(TObject *Sender);

protected:
  void BindComponents() override;
};

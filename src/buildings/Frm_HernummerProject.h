#pragma once
// TFrmHernummerProject ("Extra : Omnummeren"): the old/new pairs of a renumbering and the start
// of the run for projects, functions, kinds of work, allowances or surcharges.

#include "ui/Frm_Quorvanel.h"

class TButton;
class TDMOmnummerProject;
class TEdit;
class TRadioGroup;
class TvizDBGrid;

class TFrmHernummerProject : public TFrmQuorvanel {
  TL_CLASS(TFrmHernummerProject, TFrmQuorvanel)
public:
  explicit TFrmHernummerProject(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  ~TFrmHernummerProject() override;

  TRadioGroup *RGItem = nullptr;
  TEdit *ME_Oud = nullptr, *ME_Nieuw = nullptr, *Edit1 = nullptr, *Edit2 = nullptr;
  TButton *Bb_Toevoegen = nullptr, *Bb_Verwijderen = nullptr, *Bb_omnummeren = nullptr, *Button1 = nullptr;
  TvizDBGrid *DBGrid1 = nullptr;
  TDMOmnummerProject *DM = nullptr;

  void FormCreate(TObject *Sender) override;
  void FormClose(TObject *Sender, TCloseAction &Action) override;
  void FormKeyDown(TObject *Sender, WORD &Key, TShiftState Shift) override;
  void Bb_ToevoegenClick(TObject *Sender);
  void Bb_VerwijderenClick(TObject *Sender);
  void Bb_omnummerenClick(TObject *Sender);
  void Button1Click(TObject *Sender);
  void SetProjectsOnly();
  void SetOldNumber(int Number);

protected:
  void BindComponents() override;

private:
  // The selected kind: 0 projects ... 4 surcharges (the single item of projects-only mode is 0).
  int Kind() const;
  bool FProjectsOnly = false;
};

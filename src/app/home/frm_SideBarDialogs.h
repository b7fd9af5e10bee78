#pragma once
// The side bar's small dialogs: the shortcut folder (TfrmSideBarSettings), the calendar
// preferences with their categories of special days (TFCalendarConf, a day by TFAddSD), the
// weather location (TfWeatherConf) and the news feeds (TFRssConf).

#include <string>

#include "ui/Frm_QuorvanelDialogs.h"

class TEdit;
class TButton;
class TComboBox;
class TCheckBox;
class TCheckListBox;
class TListBox;
class TDateTimePicker;

class TfrmSideBarSettings : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfrmSideBarSettings, TFrmQuorvanelOkCancel)
public:
  explicit TfrmSideBarSettings(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtShortCutPaths = nullptr;
  TButton *btnBrowse = nullptr;
  TComboBox *cbListview = nullptr;
  void FormCreate(TObject *Sender) override;
  void FormShow(TObject *Sender) override;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  // Shown modally; true when closed with OK (the settings are written then).
  static bool Execute();

protected:
  void BindComponents() override;
};

class TFAddSD : public TFrmQuorvanelOkCancel {
  TL_CLASS(TFAddSD, TFrmQuorvanelOkCancel)
public:
  explicit TFAddSD(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *eDescCD = nullptr;
  TDateTimePicker *dtpCD = nullptr;
  TComboBox *csCDColor = nullptr;
  std::string ColorName() const;

protected:
  void BindComponents() override;
};

class TFCalendarConf : public TFrmQuorvanel {
  TL_CLASS(TFCalendarConf, TFrmQuorvanel)
public:
  explicit TFCalendarConf(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TCheckBox *cbShowSD = nullptr, *cbShowSDH = nullptr, *cbShowWN = nullptr;
  TButton *bOk = nullptr;
  TCheckListBox *tvCateg = nullptr;
  TListBox *lvDates = nullptr;

  void LoadCategories();
  void SelectCategory(int Index);
  std::string SelectedCategory() const;
  bool AddCategory(const std::string &Name);
  void miAddCategoryClick(TObject *Sender);
  void miDeleteCategoryClick(TObject *Sender);
  void Adddatetocateg1Click(TObject *Sender);
  void Deletedate1Click(TObject *Sender);
  void bOkClick(TObject *Sender);
  void CategoryChecked(int Index);
  static void Execute(bool &ShowSD, bool &ShowSDH, bool &ShowWN);

protected:
  void BindComponents() override;
};

class TfWeatherConf : public TFrmQuorvanelOkCancel {
  TL_CLASS(TfWeatherConf, TFrmQuorvanelOkCancel)
public:
  explicit TfWeatherConf(TComponent *AOwner) : TFrmQuorvanelOkCancel(AOwner) {}
  TEdit *edtLocationName = nullptr, *edtLocationAddress = nullptr;
  void FormCloseQuery(TObject *Sender, bool &CanClose);
  static bool Execute();

protected:
  void BindComponents() override;
};

class TFRssConf : public TFrmQuorvanel {
  TL_CLASS(TFRssConf, TFrmQuorvanel)
public:
  explicit TFRssConf(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  TListBox *lbFeeds = nullptr;
  TEdit *edtName = nullptr, *edtUrl = nullptr;
  TButton *btnAdd = nullptr, *btnDelete = nullptr, *btnClose = nullptr;
  TComboBox *cbRefresh = nullptr;
  void LoadFeeds();
  void btnAddClick(TObject *Sender);
  void btnDeleteClick(TObject *Sender);
  static void Execute();

protected:
  void BindComponents() override;
};

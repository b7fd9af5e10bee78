#include "app/home/frm_SideBarDialogs.h"
#include "app/home/HomeShared.h"

#include <algorithm>
#include <filesystem>

#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "db/DBHooks.h"
#include "db/QVSession.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Registry.h"
#include "app/home/HomeTexts.h"

TL_IMPLEMENT_FORM(TfrmSideBarSettings, TFrmQuorvanelOkCancel)
TL_IMPLEMENT_FORM(TFAddSD, TFrmQuorvanelOkCancel)
TL_IMPLEMENT_FORM(TFCalendarConf, TFrmQuorvanel)
TL_IMPLEMENT_FORM(TfWeatherConf, TFrmQuorvanelOkCancel)
TL_IMPLEMENT_FORM(TFRssConf, TFrmQuorvanel)

namespace {
struct TDayColour {
  const char *Name, *Shown;
};
const TDayColour kDayColours[] = {{"clBlack", "Black"}, {"clRed", "Red"},       {"clGreen", "Green"},
                                  {"clBlue", "Blue"},   {"clMaroon", "Maroon"}, {"clNavy", "Navy"},
                                  {"clPurple", "Purple"}, {"clTeal", "Teal"},   {"clOlive", "Olive"}};
using tl::home::kCalendarKey;
using tl::home::kCustomDatesKey;
using tl::home::kRSSKey;
using tl::home::kFeedsKey;
using tl::home::kWeatherKey;

using tl::home::LoggedOnUser;

template <class C> C *Make(TComponent *owner, TWinControl *parent, const std::string &name, int left, int top, int width,
                           int height) {
  auto *c = new C(owner);
  c->SetName(name);
  c->SetParent(parent);
  c->SetBounds(left, top, width, height);
  return c;
}

TLabel *AddLabel(TComponent *owner, TWinControl *parent, const std::string &name, const std::string &text, int left,
                int top) {
  auto *l = Make<TLabel>(owner, parent, name, left, top, 100, 15);
  l->SetCaption(HomeText(text));
  return l;
}

void Inform(const std::string &text) {
  ShowUserMessage(GetUserMessaging(), HomeTextNl(tl::db::ApplicationTitle()), text, 2,
                  AnswerBit(awOK), awOK);
}
} // namespace

// ---------------------------------------------------------------- shortcut folder

void TfrmSideBarSettings::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  SetCaption(HomeTextNl("Nieuw pad naar snelkoppelingen"));
  SetClientWidth(460);
  SetClientHeight(190);
  AddLabel(this, this, "lblPad", HomeTextNl("Pad"), 16, 76);
  edtShortCutPaths = Make<TEdit>(this, this, "edtShortCutPaths", 100, 72, 300, 21);
  btnBrowse = Make<TButton>(this, this, "btnBrowse", 404, 71, 40, 23);
  btnBrowse->SetCaption("...");
  btnBrowse->OnClick = [this](TObject *) {
    std::string dir = edtShortCutPaths->Text();
    if (SelectDirectory(HomeTextNl("Pad"), "", dir)) edtShortCutPaths->SetText(dir);
  };
  AddLabel(this, this, "lblWeergave", HomeTextNl("Weergave"), 16, 106);
  cbListview = Make<TComboBox>(this, this, "cbListview", 100, 102, 160, 21);
  cbListview->SetStyle(csDropDownList);
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
}

void TfrmSideBarSettings::FormCreate(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormCreate(Sender);
  SetHeader(HomeTextNl("Wijzig pad naar de snelkoppelingen"),
            HomeTextNl("Geef het pad op waar de gewenste snelkoppelingen staan."));
  for (const char *entry : {"Grote iconen", "Kleine iconen", "Lijst", "Rapport"})
    cbListview->Items()->Add(HomeTextNl(entry));
}

void TfrmSideBarSettings::FormShow(TObject *Sender) {
  TFrmQuorvanelOkCancel::FormShow(Sender);
  if (edtShortCutPaths->Text().empty()) {
    TDmInstellingen settings;
    edtShortCutPaths->SetText(settings.GetSetting("SideBarShortCutPath", "", 0, LoggedOnUser()));
    // A list style that is no number shows the first style.
    const int style = StrToIntDef(settings.GetSetting("SideBarShortCutPathListView", "0", 0, LoggedOnUser()), 0);
    cbListview->SetItemIndex(style >= 0 && style < 4 ? style : 0);
  }
}

void TfrmSideBarSettings::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  const std::string folder = Trim(edtShortCutPaths->Text());
  std::error_code ec;
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    CanClose = false;
    Inform(HomeTextNl("Het gekozen pad is niet geldig."));
    FocusControl(edtShortCutPaths);
    return;
  }
  TDmInstellingen settings;
  settings.SetSetting("SideBarShortCutPath", edtShortCutPaths->Text(), 0, LoggedOnUser());
  settings.SetSetting("SideBarShortCutPathListView", IntToStr(std::max(0, cbListview->ItemIndex())), 0,
                      LoggedOnUser());
}

bool TfrmSideBarSettings::Execute() {
  auto *f = TCustomForm::Create<TfrmSideBarSettings>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  return f->ShowModal() == mrOk;
}

// ---------------------------------------------------------------- a special day

void TFAddSD::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  SetCaption(HomeText("Add special day"));
  SetClientWidth(360);
  SetClientHeight(200);
  AddLabel(this, this, "lblDesc", "Description:", 16, 76);
  eDescCD = Make<TEdit>(this, this, "eDescCD", 110, 72, 230, 21);
  AddLabel(this, this, "lblDate", "Date:", 16, 104);
  dtpCD = Make<TDateTimePicker>(this, this, "dtpCD", 110, 100, 120, 21);
  dtpCD->SetDate(Date());
  AddLabel(this, this, "lblColor", "Color:", 16, 132);
  csCDColor = Make<TComboBox>(this, this, "csCDColor", 110, 128, 160, 21);
  csCDColor->SetStyle(csDropDownList);
  csCDColor->Items()->Add(HomeText("Select text color"));
  // The list shows the colours by name in the user's language; the day keeps the colour's
  // constant (ColorName).
  for (const auto &c : kDayColours)
    csCDColor->Items()->Add(HomeText(c.Shown));
  csCDColor->SetItemIndex(0);
  btnOk->SetCaption(HomeText("Ok"));
  btnCancel->SetCaption(HomeText("Cancel"));
}

std::string TFAddSD::ColorName() const {
  const int i = csCDColor->ItemIndex();
  return i > 0 && i <= static_cast<int>(std::size(kDayColours)) ? kDayColours[i - 1].Name : std::string();
}

// ---------------------------------------------------------------- calendar preferences

void TFCalendarConf::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetCaption(HomeText("Calendar preferences"));
  SetBorderStyle(bsToolWindow);
  SetClientWidth(360);
  SetClientHeight(275);
  cbShowSD = Make<TCheckBox>(this, this, "cbShowSD", 10, 8, 200, 18);
  cbShowSD->SetCaption(HomeText("Show special days"));
  cbShowSDH = Make<TCheckBox>(this, this, "cbShowSDH", 10, 28, 200, 18);
  cbShowSDH->SetCaption(HomeText("Show special day hint"));
  cbShowWN = Make<TCheckBox>(this, this, "cbShowWN", 10, 48, 200, 18);
  cbShowWN->SetCaption(HomeText("Show week number"));
  bOk = Make<TButton>(this, this, "bOk", 270, 8, 75, 25);
  bOk->SetCaption(HomeText("Close"));
  bOk->OnClick = [this](TObject *s) { bOkClick(s); };
  auto *page = Make<TLabel>(this, this, "lblSpecialDays", 10, 78, 200, 15);
  page->SetCaption(HomeText("Special days"));
  tvCateg = Make<TCheckListBox>(this, this, "tvCateg", 10, 96, 140, 140);
  tvCateg->OnClick = [this](TObject *) { SelectCategory(tvCateg->ItemIndex()); };
  tvCateg->OnClickCheck = [this](TObject *) { CategoryChecked(tvCateg->ItemIndex()); };
  lvDates = Make<TListBox>(this, this, "lvDates", 156, 96, 190, 140);
  // The buttons of the lists stand in one row, each as wide as its caption in the user's
  // language; the window and the list of dates widen when the row needs more room.
  int left = 10;
  auto button = [this, &left](const std::string &name, const std::string &caption,
                              std::function<void(TObject *)> click) {
    auto *b = Make<TButton>(this, this, name, left, 242, 90, 25);
    b->SetCaption(HomeText(caption));
    b->WidenToCaption();
    b->OnClick = std::move(click);
    left += b->Width() + 4;
  };
  button("miAddCategory", "Add category", [this](TObject *s) { miAddCategoryClick(s); });
  button("miDeleteCategory", "Delete category", [this](TObject *s) { miDeleteCategoryClick(s); });
  button("Adddatetocateg1", "Add date to categ", [this](TObject *s) { Adddatetocateg1Click(s); });
  button("Deletedate1", "Delete date", [this](TObject *s) { Deletedate1Click(s); });
  for (TCheckBox *box : {cbShowSD, cbShowSDH, cbShowWN})
    box->WidenToCaption();
  bOk->WidenToCaption();
  int width = std::max(ClientWidth(), left + 10);
  for (TCheckBox *box : {cbShowSD, cbShowSDH, cbShowWN})
    width = std::max(width, box->Left() + box->Width() + bOk->Width() + 24);
  SetClientWidth(width);
  bOk->SetLeft(width - bOk->Width() - 15);
  lvDates->SetWidth(width - lvDates->Left() - 14);
  LoadCategories();
}

void TFCalendarConf::LoadCategories() {
  tvCateg->Items()->Clear();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(kCustomDatesKey)) return;
  TStringList names;
  reg.GetValueNames(&names);
  for (int i = 0; i < names.Count(); ++i) {
    tvCateg->Items()->Add(names.Strings(i));
    tvCateg->SetChecked(i, reg.ReadBool(names.Strings(i)));
  }
}

std::string TFCalendarConf::SelectedCategory() const {
  const int i = tvCateg->ItemIndex();
  return i >= 0 && i < tvCateg->Items()->Count() ? tvCateg->Items()->Strings(i) : std::string();
}

void TFCalendarConf::SelectCategory(int Index) {
  lvDates->Items()->Clear();
  if (Index < 0 || Index >= tvCateg->Items()->Count()) return;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKeyReadOnly(std::string(kCustomDatesKey) + "\\" + tvCateg->Items()->Strings(Index))) return;
  TStringList names;
  reg.GetValueNames(&names);
  for (int i = 0; i < names.Count(); ++i) {
    if (Trim(names.Strings(i)).empty()) continue;
    const std::string data = reg.ReadString(names.Strings(i));
    const size_t semi = data.find(';');
    std::string colour = semi == std::string::npos ? "" : data.substr(semi + 1);
    if (Trim(colour).empty()) colour = "clBlack";
    lvDates->Items()->Add(names.Strings(i) + "\t" + data.substr(0, semi) + "\t" + colour);
  }
}

bool TFCalendarConf::AddCategory(const std::string &Name) {
  const std::string name = Trim(Name);
  // A category is a registry key: no separators in its name.
  if (name.empty() || name.find('\\') != std::string::npos) return false;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(std::string(kCustomDatesKey) + "\\" + name, true)) return false;
  reg.CloseKey();
  if (!reg.OpenKey(kCustomDatesKey, true)) return false;
  reg.WriteBool(name, true);
  reg.CloseKey();
  LoadCategories();
  const int i = tvCateg->Items()->IndexOf(name);
  tvCateg->SetItemIndex(i);
  SelectCategory(i);
  return true;
}

void TFCalendarConf::miAddCategoryClick(TObject *) {
  std::string name;
  if (InputQuery(HomeText("New cagetory"), HomeText("Category name:"), name)) AddCategory(name);
}

void TFCalendarConf::miDeleteCategoryClick(TObject *) {
  const std::string cat = SelectedCategory();
  if (cat.empty()) return;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  reg.DeleteKey(std::string(kCustomDatesKey) + "\\" + cat);
  if (reg.OpenKey(kCustomDatesKey, false)) reg.DeleteValue(cat);
  reg.CloseKey();
  LoadCategories();
  lvDates->Items()->Clear();
}

void TFCalendarConf::Adddatetocateg1Click(TObject *) {
  const std::string cat = SelectedCategory();
  if (cat.empty()) return;
  auto *f = TCustomForm::Create<TFAddSD>(this);
  tl::ScopeExit gone([f] { f->Free(); });
  f->SetBounds(Left(), Top() + Height() + 10, Width(), f->Height());
  if (f->ShowModal() != mrOk) return;
  const std::string desc = Trim(f->eDescCD->Text());
  if (desc.empty()) return;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (!reg.OpenKey(std::string(kCustomDatesKey) + "\\" + cat, true)) return;
  reg.WriteString(desc, DateToStr(f->dtpCD->Date()) + ";" + f->ColorName());
  reg.CloseKey();
  SelectCategory(tvCateg->ItemIndex());
}

void TFCalendarConf::Deletedate1Click(TObject *) {
  const std::string cat = SelectedCategory();
  const int i = lvDates->ItemIndex();
  if (cat.empty() || i < 0) return;
  const std::string line = lvDates->Items()->Strings(i);
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(std::string(kCustomDatesKey) + "\\" + cat, false)) reg.DeleteValue(line.substr(0, line.find('\t')));
  reg.CloseKey();
  SelectCategory(tvCateg->ItemIndex());
}

void TFCalendarConf::CategoryChecked(int Index) {
  if (Index < 0 || Index >= tvCateg->Items()->Count()) return;
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kCustomDatesKey, true)) reg.WriteBool(tvCateg->Items()->Strings(Index), tvCateg->Checked(Index));
}

void TFCalendarConf::bOkClick(TObject *) {
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kCalendarKey, true)) {
    reg.WriteBool("ShowSD", cbShowSD->Checked());
    reg.WriteBool("ShowSDH", cbShowSDH->Checked());
    reg.WriteBool("ShowWN", cbShowWN->Checked());
  }
  SetModalResult(mrOk);
}

void TFCalendarConf::Execute(bool &ShowSD, bool &ShowSDH, bool &ShowWN) {
  auto *f = TCustomForm::Create<TFCalendarConf>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  f->cbShowSD->SetChecked(ShowSD);
  f->cbShowSDH->SetChecked(ShowSDH);
  f->cbShowWN->SetChecked(ShowWN);
  f->ShowModal();
}

// ---------------------------------------------------------------- weather location

void TfWeatherConf::BindComponents() {
  TFrmQuorvanelOkCancel::BindComponents();
  SetCaption(HomeText("Search for a location"));
  SetClientWidth(420);
  SetClientHeight(170);
  AddLabel(this, this, "lblLocationName", "Location", 16, 76);
  edtLocationName = Make<TEdit>(this, this, "edtLocationName", 110, 72, 290, 21);
  AddLabel(this, this, "lblLocationAddress", "Address", 16, 104);
  edtLocationAddress = Make<TEdit>(this, this, "edtLocationAddress", 110, 100, 290, 21);
  OnCloseQuery = [this](TObject *s, bool &c) { FormCloseQuery(s, c); };
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKeyReadOnly(kWeatherKey)) {
    if (reg.ValueExists("LocationName")) edtLocationName->SetText(reg.ReadString("LocationName"));
    if (reg.ValueExists("LocationAddress")) edtLocationAddress->SetText(reg.ReadString("LocationAddress"));
  }
}

void TfWeatherConf::FormCloseQuery(TObject *, bool &CanClose) {
  if (ModalResult() != mrOk) return;
  const std::string name = Trim(edtLocationName->Text()), address = Trim(edtLocationAddress->Text());
  const std::string lower = LowerCase(address);
  if (name.empty() || (lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0)) {
    CanClose = false;
    Inform(HomeTextNl("Geef een plaats en een webadres (http of https) op."));
    return;
  }
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kWeatherKey, true)) {
    reg.WriteString("LocationName", name);
    reg.WriteString("LocationAddress", address);
  }
}

bool TfWeatherConf::Execute() {
  auto *f = TCustomForm::Create<TfWeatherConf>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  return f->ShowModal() == mrOk;
}

// ---------------------------------------------------------------- feeds

void TFRssConf::BindComponents() {
  TFrmQuorvanel::BindComponents();
  SetCaption(HomeText("Feed Reader"));
  SetClientWidth(440);
  SetClientHeight(250);
  lbFeeds = Make<TListBox>(this, this, "lbFeeds", 10, 10, 420, 110);
  AddLabel(this, this, "lblFeedName", "Name", 10, 130);
  edtName = Make<TEdit>(this, this, "edtName", 80, 126, 350, 21);
  AddLabel(this, this, "lblFeedUrl", "Url", 10, 158);
  edtUrl = Make<TEdit>(this, this, "edtUrl", 80, 154, 350, 21);
  AddLabel(this, this, "lblRefresh", "Refresh", 10, 186);
  cbRefresh = Make<TComboBox>(this, this, "cbRefresh", 80, 182, 120, 21);
  cbRefresh->SetStyle(csDropDownList);
  for (const char *m : {"5 min", "10 min", "15 min", "30 min", "60 min"}) cbRefresh->Items()->Add(m);
  btnAdd = Make<TButton>(this, this, "btnAdd", 10, 216, 90, 25);
  btnAdd->SetCaption(HomeText("Add"));
  btnAdd->OnClick = [this](TObject *s) { btnAddClick(s); };
  btnDelete = Make<TButton>(this, this, "btnDelete", 106, 216, 90, 25);
  btnDelete->SetCaption(HomeText("Delete"));
  btnDelete->OnClick = [this](TObject *s) { btnDeleteClick(s); };
  btnClose = Make<TButton>(this, this, "btnClose", 340, 216, 90, 25);
  btnClose->SetCaption(HomeText("Close"));
  btnClose->OnClick = [this](TObject *) {
    TRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (reg.OpenKey(kRSSKey, true)) reg.WriteInteger("RefreshInterval", std::max(0, cbRefresh->ItemIndex()));
    SetModalResult(mrOk);
  };
  LoadFeeds();
}

void TFRssConf::LoadFeeds() {
  lbFeeds->Items()->Clear();
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  int refresh = 2;
  if (reg.OpenKeyReadOnly(kRSSKey)) {
    if (reg.ValueExists("RefreshInterval")) refresh = reg.ReadInteger("RefreshInterval");
    reg.CloseKey();
  }
  cbRefresh->SetItemIndex(refresh >= 0 && refresh < cbRefresh->Items()->Count() ? refresh : 2);
  if (!reg.OpenKeyReadOnly(kFeedsKey)) return;
  TStringList names;
  reg.GetValueNames(&names);
  for (int i = 0; i < names.Count(); ++i) lbFeeds->Items()->Add(names.Strings(i) + " = " + reg.ReadString(names.Strings(i)));
}

void TFRssConf::btnAddClick(TObject *) {
  const std::string name = Trim(edtName->Text()), url = Trim(edtUrl->Text());
  if (name.empty() || url.empty()) {
    Inform(HomeText("Both name and url of the feed must be specified"));
    return;
  }
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kFeedsKey, true)) reg.WriteString(name, url);
  reg.CloseKey();
  edtName->SetText("");
  edtUrl->SetText("");
  LoadFeeds();
}

void TFRssConf::btnDeleteClick(TObject *) {
  const int i = lbFeeds->ItemIndex();
  if (i < 0) return;
  const std::string line = lbFeeds->Items()->Strings(i);
  TRegistry reg;
  reg.SetRootKey(HKEY_CURRENT_USER);
  if (reg.OpenKey(kFeedsKey, false)) reg.DeleteValue(line.substr(0, line.find(" = ")));
  reg.CloseKey();
  LoadFeeds();
}

void TFRssConf::Execute() {
  auto *f = TCustomForm::Create<TFRssConf>(Application);
  tl::ScopeExit gone([f] { f->Free(); });
  f->ShowModal();
}

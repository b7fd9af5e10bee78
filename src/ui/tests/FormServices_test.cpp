#include <gtest/gtest.h>

#include "platform/grid/cxGrid.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Registry.h"
#include "platform/win/RegistryTesting.h"
#include "ui/Frm_Quorvanel.h"
#include "ui/Frm_Styl.h"
#include "ui/vizDBGrid.h"

namespace {

// A window whose edits follow the editable switch, one of them always read-only.
class TFrmEditableTest : public TFrmQuorvanel {
  TL_CLASS(TFrmEditableTest, TFrmQuorvanel)
public:
  explicit TFrmEditableTest(TComponent *AOwner) : TFrmQuorvanel(AOwner) {}
  bool Follow = false;
  TEdit *Fixed = nullptr;
  bool ControlsFollowEditable() override { return Follow; }
  void GetControlEditable(TControl *Control, bool &Value) override {
    TFrmQuorvanel::GetControlEditable(Control, Value);
    if (Control == Fixed) Value = false;
  }
};

TFrmQuorvanel *NewBase() { return dynamic_cast<TFrmQuorvanel *>(CreateFormByClassName("TFrmQuorvanel", Application)); }

// Tool bar contents by a short code: B button, S blank separator, L separator with a line;
// lower case for hidden ones.
TToolBar *Bar(TFrmQuorvanel *f, const std::string &code) {
  auto *bar = new TToolBar(f);
  bar->SetParent(f);
  int left = 0;
  for (char c : code) {
    auto *b = new TToolButton(f);
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    b->SetStyle(u == 'B' ? tbsButton : u == 'S' ? tbsSeparator : tbsDivider);
    b->SetParent(bar);
    b->SetLeft(left);
    b->SetVisible(std::isupper(static_cast<unsigned char>(c)));
    left += 30;
  }
  return bar;
}

std::string Code(TToolBar *bar) {
  // In the order they were placed (the bar lays the visible ones out anew afterwards).
  std::vector<TControl *> cs = bar->ControlList();
  std::string s;
  for (TControl *c : cs) {
    auto *b = static_cast<TToolButton *>(c);
    char u = b->Style() == tbsButton ? 'B' : b->Style() == tbsSeparator ? 'S' : 'L';
    s += c->Visible() ? u : static_cast<char>(std::tolower(u));
  }
  return s;
}

} // namespace

TL_IMPLEMENT_FORM(TFrmEditableTest, TFrmQuorvanel)

TEST(ToolbarLayout, SeparatorsThatSeparateNothingAreHidden) {
  struct Case {
    const char *Before, *After;
  } cases[] = {
      {"SBB", "sBB"},   // a separator first
      {"BLSB", "BLsB"}, // two separators, the second blank: the second goes
      {"BSLB", "BsLB"}, // the second with a line: the first goes
      {"BlsB", "BLsB"}, // two buttons with only hidden separators: the one with a line comes back
      {"BsB", "BSB"},   // only a blank one: that one
      {"BBL", "BBl"},   // nothing follows
  };
  TFrmQuorvanel *f = NewBase();
  for (const Case &c : cases) {
    TToolBar *bar = Bar(f, c.Before);
    f->LayoutToolbar(bar);
    EXPECT_EQ(c.After, Code(bar)) << c.Before;
  }
  f->Free();
}

TEST(ToolbarLayout, BarWithOnlyHiddenControlsIsHidden) {
  TFrmQuorvanel *f = NewBase();
  TToolBar *empty = Bar(f, "bb");
  TToolBar *full = Bar(f, "SB");
  f->LayoutToolbars();
  EXPECT_FALSE(empty->Visible());
  EXPECT_TRUE(full->Visible());
  EXPECT_EQ("sB", Code(full));
  f->Free();
}

TEST(SavedBounds, RoundTripAndDamagedValuesIgnored) {
  tl::test::TScopedRegistryFiles registry;
  TFrmQuorvanel *outer = NewBase();
  outer->SetName("FrmB");
  TCustomForm *view = outer->CreateView("TFrmQuorvanel", "", nullptr);
  ASSERT_NE(nullptr, view);
  view->SetName("FrmA");
  auto *panel = new TPanel(view);
  panel->SetName("pnlLeft");
  panel->SetParent(view);
  const std::string key = TFrmQuorvanel::ControlStateKey(panel);
  EXPECT_EQ(0u, key.rfind("\\Software\\", 0)) << key;
  EXPECT_NE(std::string::npos, key.find("\\ControlState\\FrmB\\FrmA\\")) << key;
  EXPECT_EQ('\\', key.back());

  panel->SetBounds(10, 20, 110, 50);
  TFrmQuorvanel::SaveControlBounds(panel);
  panel->SetBounds(0, 0, 5, 5);
  TFrmQuorvanel::LoadControlBounds(panel);
  EXPECT_EQ(Bounds(10, 20, 110, 50), panel->BoundsRect());

  for (int size : {15, 17}) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(key, false));
    std::vector<uint8_t> bad(static_cast<size_t>(size), 1);
    reg.WriteBinaryData("pnlLeft", bad.data(), size);
    panel->SetBounds(1, 2, 3, 4);
    TFrmQuorvanel::LoadControlBounds(panel);
    EXPECT_EQ(Bounds(1, 2, 3, 4), panel->BoundsRect()) << size;
  }
  outer->Free();
}

TEST(EditableSwitch, ControlsFollowOnlyWhenTheWindowSaysSo) {
  auto *f = TCustomForm::Create<TFrmEditableTest>(Application);
  auto *edit = new TEdit(f);
  edit->SetParent(f);
  f->Fixed = new TEdit(f);
  f->Fixed->SetParent(f);
  f->SetEditable(false);
  EXPECT_FALSE(f->Editable());
  EXPECT_FALSE(edit->ReadOnly()) << "the base leaves the controls alone";
  f->Follow = true;
  f->SetEditable(false);
  EXPECT_TRUE(edit->ReadOnly());
  f->SetEditable(true);
  EXPECT_FALSE(edit->ReadOnly());
  EXPECT_TRUE(f->Fixed->ReadOnly()) << "a control the window keeps read-only stays so";
  f->Free();
}

TEST(GridStyles, StyleReachesTheGridsOfViewsAtAnyDepth) {
  std::vector<std::pair<std::string, std::string>> applied;
  SetGridStyleApplier([&](TComponent *grid, const std::string &style) { applied.emplace_back(grid->Name(), style); });
  TFrmQuorvanel *outer = NewBase();
  auto *middle = dynamic_cast<TFrmQuorvanel *>(outer->CreateView("TFrmQuorvanel", "", nullptr));
  auto *inner = dynamic_cast<TFrmQuorvanel *>(middle->CreateView("TFrmQuorvanel", "", nullptr));
  int n = 0;
  for (TFrmQuorvanel *f : {outer, middle, inner}) {
    auto *g = new TvizDBGrid(f);
    g->SetName("grid" + std::to_string(n++));
    g->SetParent(f);
  }
  applied.clear();
  outer->SetStyleName("qvwhite");
  std::sort(applied.begin(), applied.end());
  EXPECT_EQ((std::vector<std::pair<std::string, std::string>>{
                {"grid0", "qvwhite"}, {"grid1", "qvwhite"}, {"grid2", "qvwhite"}}),
            applied);
  EXPECT_EQ("qvwhite", inner->StyleName());
  SetGridStyleApplier(nullptr);
  outer->Free();
}

TEST(GridStyles, StyleDialogChoosesOrKeeps) {
  tl::test::ScriptedDialogs dialogs;
  RegisterGridStyles();
  const std::vector<std::string> names = GridStyleNames();
  ASSERT_GE(names.size(), 3u);
  SetGridStyleApplier(nullptr);
  TFrmQuorvanel *f = NewBase();
  dialogs.OnModal([](TCustomForm *d) {
    EXPECT_EQ("Selecteer een style", d->Caption());
    tl::test::ChooseRow(d->Find<TListBox>("Stylnames"), 2);
    tl::test::Click(d->Find<TPanel>("PnlOk"));
  });
  f->ChooseStyle();
  EXPECT_EQ(names[2], f->StyleName());
  dialogs.OnModal([](TCustomForm *d) {
    tl::test::ChooseRow(d->Find<TListBox>("Stylnames"), 1);
    tl::test::Click(d->Find<TPanel>("PnlCancel"));
  });
  f->ChooseStyle();
  EXPECT_EQ(names[2], f->StyleName());
  f->Free();
}

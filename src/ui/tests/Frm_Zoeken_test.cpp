#include <gtest/gtest.h>

#include "db/UniQv.h"
#include "ListWindowTestKit.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/Messages.h"
#include "platform/win/VirtualKeys.h"
#include "ui/Frm_Zoeken.h"

// A relation search: option 1 searches name and place, option 2 the memo.
class TFrmTestZoeken : public TFrmZoeken {
  TL_CLASS(TFrmTestZoeken, TFrmZoeken)
public:
  explicit TFrmTestZoeken(TComponent *AOwner) : TFrmZoeken(AOwner) {}
  TCheckBox *chkNaam = nullptr, *chkPlaats = nullptr, *chkMemo = nullptr;

  void FormCreate(TObject *Sender) override {
    TFrmZoeken::FormCreate(Sender);
    RdBttnOptie1->SetCaption("Relatie");
    RdBttnOptie2->SetCaption("Memo");
    chkNaam = AddOption("chkNaam", 1, 80, true);
    chkPlaats = AddOption("chkPlaats", 1, 100, false);
    chkMemo = AddOption("chkMemo", 2, 120, false);
    chkMemo->SetEnabled(false);
  }
  void ActnZoekenExecute(TObject *Sender) override {
    TFrmZoeken::ActnZoekenExecute(Sender);
    if (SearchInputMissing()) return;
    if (!BrowseMode) {
      std::string where;
      int conjunction = 0;
      for (auto [box, field] : {std::pair{chkNaam, "REL_NAAM"}, {chkPlaats, "REL_PLAATS"}, {chkMemo, "TM_MEMO"}}) {
        if (!box->Checked()) continue;
        std::string c;
        BuildCondition(RdBttnWoord->Checked(), conjunction, c, "\"", field, SearchText);
        where += c;
        conjunction = 1;
      }
      QryZoeken->SQL()->SetText("select REL_ID as zoekid from TST_ZOEK_RELATIES where" + where + " order by REL_ID");
      ResultKind = RdBttnOptie1->Checked() ? 1 : 2;
    }
    GotoSearchResult();
  }

private:
  TCheckBox *AddOption(const std::string &name, int tag, int top, bool checked) {
    auto *box = new TCheckBox(this);
    box->SetName(name);
    box->SetParent(GrpBxFactuurZoeken);
    box->SetBounds(12, top, 200, 17);
    box->SetTag(tag);
    box->SetChecked(checked);
    box->OnClick = [this](TObject *s) { chkOptie1Click(s); };
    box->OnKeyPress = [this](TObject *s, char &k) { chkOptie1KeyPress(s, k); };
    return box;
  }
};
TL_IMPLEMENT_FORM(TFrmTestZoeken, TFrmZoeken)

namespace {

class SearchWindow : public tl::test::TListWindowFixture {
public:
  static void SetUpTestSuite() {
    TListWindowFixture::SetUpTestSuite();
    Exec("create table TST_ZOEK_RELATIES (REL_ID integer not null primary key, REL_NAAM varchar(60), "
         "REL_PLAATS varchar(40), TM_MEMO blob sub_type 1)");
    Exec("insert into TST_ZOEK_RELATIES values (1, 'Bakkerij de Vries', 'Utrecht', null)");
    Exec("insert into TST_ZOEK_RELATIES values (2, 'De Vries Schoonmaak', 'Zwolle', null)");
    Exec("insert into TST_ZOEK_RELATIES values (3, 'Jansen', 'Oud-Vriesland', 'sleutel bij de buren')");
    Exec("insert into TST_ZOEK_RELATIES values (4, 'O''Brien Facilitair', 'Assen', 'SLEUTEL in de kluis')");
    Exec("insert into TST_ZOEK_RELATIES values (5, 'Pietersen', 'Breda', null)");
  }

protected:
  void SetUp() override {
    TListWindowFixture::SetUp();
    opener = tl::AllocateHWnd([this](UINT msg, WPARAM w, LPARAM l) -> LRESULT {
      if (msg == WM_SEARCHRESULT) hits.emplace_back(static_cast<int>(w), static_cast<int>(l));
      return 0;
    });
    w = dynamic_cast<TFrmTestZoeken *>(CreateFormByClassName("TFrmTestZoeken", nullptr));
    w->ResultWindow = opener;
    w->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    w->Free();
    tl::DeallocateHWnd(opener);
    TListWindowFixture::TearDown();
  }
  void Search(const std::string &text) {
    w->EdtFactuurZoeken->SetFocus();
    w->EdtFactuurZoeken->SetText("");
    tl::test::TypeText(w->EdtFactuurZoeken, text);
    tl::test::PressKey(w->EdtFactuurZoeken, VK_RETURN);
  }
  std::vector<int> Keys() const {
    std::vector<int> k;
    for (auto &[kind, key] : hits) k.push_back(key);
    return k;
  }
  HWND opener = 0;
  std::vector<std::pair<int, int>> hits;
  TFrmTestZoeken *w = nullptr;
  tl::test::ScriptedMessages messages;
  tl::test::ScriptedDialogs dialogs;
};

TEST_F(SearchWindow, StepsThroughTheHitsAndTellsTheOpenerEach) {
  Search("vries");
  EXPECT_EQ(Keys(), std::vector<int>{1});
  EXPECT_EQ(hits[0].first, 1) << "the result kind of the option";
  EXPECT_TRUE(w->BrowseMode);
  EXPECT_TRUE(w->BtnNext->Visible());
  EXPECT_FALSE(w->BttnZoeken->Visible());
  EXPECT_EQ(w->lblNbrResult->Caption(), "Er zijn 2 resultaten gevonden in deze zoekopdracht");
  EXPECT_EQ(w->lblAtNbrOfSet->Caption(), "U bevindt zich op item 1 van 2");

  // The place is searched too: Oud-Vriesland is a third hit.
  tl::test::Click(w->chkPlaats);
  EXPECT_FALSE(w->BrowseMode) << "a ticked field starts a new search";
  hits.clear();
  tl::test::Click(w->BtnNext); // the same action: a new search now
  EXPECT_EQ(w->LastConjunction, 1) << "the two fields are joined with OR";
  tl::test::Click(w->BtnNext);
  tl::test::Click(w->BtnNext);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(w->lblAtNbrOfSet->Caption(), "U bevindt zich op item 3 van 3");
  EXPECT_TRUE(messages.Shown.empty());
  tl::test::Click(w->BtnNext);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].Text, "U bent bij het laatste zoekresultaat.");
  EXPECT_EQ(messages.Shown[0].Title, "Zoeken");
  EXPECT_FALSE(w->BrowseMode);
  EXPECT_EQ(Keys().size(), 3u) << "no hit past the last";

  // Back again from the start.
  hits.clear();
  tl::test::Click(w->BttnZoeken);
  tl::test::Click(w->BtnNext);
  w->BtnPrev->SetFocus(); // the previous button has the focus: the walk goes backwards
  tl::test::Click(w->BtnPrev);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 1}));
  tl::test::Click(w->BtnPrev);
  EXPECT_EQ(messages.LastText(), "U bent bij het eerste zoekresultaat.");
  EXPECT_EQ(Keys().size(), 3u);
}

TEST_F(SearchWindow, OneHitIsReportedAtOnceWithoutBrowsing) {
  Search("pietersen");
  EXPECT_EQ(Keys(), std::vector<int>{5});
  EXPECT_FALSE(w->BrowseMode);
  EXPECT_FALSE(w->BtnNext->Visible());
  EXPECT_TRUE(w->BttnZoeken->Visible());

  // Whole words only: part of a name is no hit.
  tl::test::Click(w->RdBttnWoord);
  hits.clear();
  Search("pieters");
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(messages.LastText(), "Er zijn geen zoekresulaten gevonden.");
  EXPECT_EQ(w->EdtFactuurZoeken->Text(), "") << "the text is cleared for a new try";
}

TEST_F(SearchWindow, AQuoteInTheTextIsOnlyACharacterToFind) {
  Search("o'brien");
  EXPECT_EQ(Keys(), std::vector<int>{4});
  EXPECT_TRUE(messages.Shown.empty());
  EXPECT_EQ(w->QryZoeken->SQL()->Text().find("BRIEN"), std::string::npos);
  hits.clear();
  Search("x' or '1'='1");
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(messages.LastText(), "Er zijn geen zoekresulaten gevonden.");
}

TEST_F(SearchWindow, TheMemoIsSearchedAsItStands) {
  tl::test::Click(w->RdBttnOptie2);
  EXPECT_FALSE(w->chkNaam->Checked()) << "the fields of the other option are switched off";
  EXPECT_FALSE(w->chkNaam->Enabled());
  EXPECT_TRUE(w->chkMemo->Enabled());
  tl::test::Click(w->chkMemo);
  Search("sleutel");
  // The text is upper case and the memo is not: only the memo written in capitals is found.
  EXPECT_EQ(Keys(), std::vector<int>{4});
  EXPECT_EQ(hits[0].first, 2);
  EXPECT_NE(w->QryZoeken->SQL()->Text().find("(TM_MEMO LIKE"), std::string::npos);
}

TEST_F(SearchWindow, MissingInputIsToldAndNothingIsSearched) {
  Search("   ");
  EXPECT_EQ(messages.LastText(), "U heeft geen zoektekst ingevuld. Er kan dus niet gezocht worden.");
  tl::test::Click(w->chkNaam);
  EXPECT_FALSE(w->chkNaam->Checked());
  Search("vries");
  EXPECT_EQ(messages.LastText(), "U heeft geen enkele zoekmogelijkheid aangevinkt. Er kan dus niet gezocht worden.");
  EXPECT_TRUE(hits.empty());
  EXPECT_FALSE(w->QryZoeken->Active());
}

TEST_F(SearchWindow, EscapeClosesTheWindow) {
  struct Case {
    const char *Where;
    std::function<TWinControl *(TFrmTestZoeken *)> Target;
  } cases[] = {{"search edit", [](TFrmTestZoeken *f) -> TWinControl * { return f->EdtFactuurZoeken; }},
               {"option box", [](TFrmTestZoeken *f) -> TWinControl * { return f->chkNaam; }},
               {"window", [](TFrmTestZoeken *f) -> TWinControl * { return f->RdBttnOptie1; }}};
  for (const auto &c : cases) {
    w->Show();
    tl::test::ProcessEvents();
    ASSERT_TRUE(w->Visible()) << c.Where;
    TWinControl *target = c.Target(w);
    target->SetFocus();
    tl::test::PressKey(target, VK_ESCAPE);
    EXPECT_FALSE(w->Visible()) << c.Where;
  }
}

} // namespace

// Search and replace in the stored texts of one origin, driven as a user does in its window:
// the right texts change, only the first occurrence, ignoring case, and a text another user
// changed meanwhile is never overwritten.

#include <gtest/gtest.h>

#include "app/DM_Memo.h"
#include "app/Frm_ZoekenVervang.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/tests/SessionFixture.h"
#include "db/UniQv.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

using namespace tl::test;

namespace {

struct MemoRow {
  int Id, Origin, Master;
  const char *Text;
};

// Task texts (origin 4) of two contracts' tasks, and texts of other origins.
const MemoRow kRows[] = {
    {1, 4, 10, "Ramen wassen en RAMEN zemen"},
    {2, 4, 10, "Vloeren dweilen"},
    {3, 4, 20, "ramen^pdeuren"},
    {4, 111, 10, "Ramen factureren"},
    {5, 112, 10, "Ramen per stuk"},
};

class SearchReplace : public TSessionFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_MEMO");
    for (const MemoRow &r : kRows)
      tl::db::ExecWith(DefaultDatabaseName,
                       "insert into TBL_MEMO (TM_ID, TM_ORIGIN, TM_MASTER, TM_MEMO) values (:I, :O, :M, :T)",
                       {{"I", Variant(r.Id)}, {"O", Variant(r.Origin)}, {"M", Variant(r.Master)},
                        {"T", Variant(std::string(r.Text))}});
    LogOnSession(1);
  }

  static std::string Text(int id) {
    return Scalar("select TM_MEMO from TBL_MEMO where TM_ID = " + std::to_string(id)).AsString();
  }
  static std::vector<std::string> Texts() {
    std::vector<std::string> all;
    for (const MemoRow &r : kRows)
      all.push_back(Text(r.Id));
    return all;
  }

  // The texts a contract window shows: those of origin 4 of one master, on the first.
  std::unique_ptr<TUniQvQuery> HostTexts(int master) {
    auto q = std::make_unique<TUniQvQuery>();
    q->SetDatabaseName(DefaultDatabaseName);
    q->SQL()->SetText("select TM_ID, TM_MEMO from TBL_MEMO where TM_ORIGIN = 4 and TM_MASTER = :M order by TM_ID");
    q->ParamByName("M")->SetAsInteger(master);
    q->Open();
    return q;
  }

  TFrmZoekenVervang *OpenWindow(int origin, TDataSet *host) {
    auto *w = TCustomForm::Create<TFrmZoekenVervang>(Application);
    w->SetOrigin(origin);
    w->HostDataSet = host;
    w->Show();
    Realize(w);
    return w;
  }
  static void Fill(TFrmZoekenVervang *w, const std::string &search, const std::string &replace) {
    TypeText(w->dxMRUZoek, search);
    TypeText(w->dxMRUVervang, replace);
  }

  // The messages the window shows the user.
  struct Messages : IdocUserMessagePresenter {
    Messages() { SetUserMessagePresenter(this); }
    ~Messages() override { SetUserMessagePresenter(nullptr); }
    void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
      Shown.push_back(message->Text());
    }
    std::vector<std::string> Shown;
  } messages;
  ScriptedDialogs FDialogs;
};

TEST_F(SearchReplace, TheDataModuleReplacesTheFirstOccurrenceIgnoringCase) {
  struct Case {
    const char *Search, *Replace;
    int Scope, TmId;
    std::vector<std::string> After;
  } cases[] = {
      // Every text of origin 4, of every master; the other origins stay.
      {"ramen", "Deuren", 1, 0,
       {"Deuren wassen en RAMEN zemen", "Vloeren dweilen", "Deuren\r\ndeuren", "Ramen factureren", "Ramen per stuk"}},
      // Only the current text.
      {"RAMEN", "Glas", 2, 3,
       {"Ramen wassen en RAMEN zemen", "Vloeren dweilen", "Glas\r\ndeuren", "Ramen factureren", "Ramen per stuk"}},
      // Of two "^p" marks in the replacement only the first becomes a line break.
      {"dweilen", "dweilen^pen^pboenen", 1, 0,
       {"Ramen wassen en RAMEN zemen", "Vloeren dweilen\r\nen^pboenen", "ramen\r\ndeuren", "Ramen factureren",
        "Ramen per stuk"}},
      // Nothing to look for: nothing changes, not even the stored "^p".
      {"", "x", 1, 0,
       {"Ramen wassen en RAMEN zemen", "Vloeren dweilen", "ramen^pdeuren", "Ramen factureren", "Ramen per stuk"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Search);
    SetUp();
    auto dm = TDMQuorvanel::Make<TDMMemo>();
    dm->Origin = 4;
    dm->SearchText = c.Search;
    dm->ReplaceText = c.Replace;
    dm->Scope = c.Scope;
    dm->TmId = c.TmId;
    EXPECT_EQ(dm->ReplaceInTexts(), 0) << dm->LastError();
    EXPECT_EQ(Texts(), c.After);
  }
}

TEST_F(SearchReplace, TextsWithoutTheSearchTextAreNotWritten) {
  auto dm = TDMQuorvanel::Make<TDMMemo>();
  dm->Origin = 4;
  dm->SearchText = "wassen";
  dm->ReplaceText = "poetsen";
  EXPECT_EQ(dm->ReplaceInTexts(), 0);
  EXPECT_EQ(dm->ChangedCount(), 2) << "the text with the search text and the one with a stored ^p";
  EXPECT_EQ(Text(1), "Ramen poetsen en RAMEN zemen");
  EXPECT_EQ(Text(2), "Vloeren dweilen");
}

TEST_F(SearchReplace, TheWindowReplacesInAllTextsOfTheOriginAndRefreshesTheHost) {
  auto host = HostTexts(10);
  TFrmZoekenVervang *w = OpenWindow(4, host.get());
  EXPECT_EQ(w->Caption(), "Zoeken en vervangen");
  EXPECT_EQ(w->rzall->ItemIndex(), 0) << "\"Alle items\" at start";
  Fill(w, "RAMEN", "Deuren");
  Click(w->PnlOk);
  EXPECT_EQ(w->ModalResult(), mrOk);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Deuren wassen en RAMEN zemen", "Vloeren dweilen", "Deuren\r\ndeuren",
                                               "Ramen factureren", "Ramen per stuk"}));
  ASSERT_TRUE(host->Active());
  EXPECT_EQ(host->FieldByName("TM_MEMO")->AsString(), "Deuren wassen en RAMEN zemen") << "the host shows the new text";
  // What was searched for is offered again.
  EXPECT_EQ(w->dxMRUZoek->Items()->Count(), 1);
  EXPECT_EQ(w->dxMRUZoek->Items()->Strings(0), "RAMEN");
  w->Free();
}

TEST_F(SearchReplace, DezeMemoChangesOnlyTheHostsCurrentText) {
  auto host = HostTexts(10);
  host->Next(); // "Vloeren dweilen"
  TFrmZoekenVervang *w = OpenWindow(4, host.get());
  Click(w->rzall->Buttons(1));
  EXPECT_EQ(w->rzall->ItemIndex(), 1);
  Fill(w, "VLOEREN", "Trappen");
  Click(w->PnlOk);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ramen wassen en RAMEN zemen", "Trappen dweilen", "ramen^pdeuren",
                                               "Ramen factureren", "Ramen per stuk"}));
  w->Free();
}

TEST_F(SearchReplace, AnEmptyHostChangesNothingAndAfsluitenChangesNothing) {
  auto host = HostTexts(99);
  ASSERT_TRUE(host->IsEmpty());
  TFrmZoekenVervang *w = OpenWindow(4, host.get());
  Fill(w, "ramen", "Deuren");
  Click(w->PnlOk);
  EXPECT_EQ(w->ModalResult(), mrOk);
  w->Free();
  auto full = HostTexts(10);
  w = OpenWindow(4, full.get());
  Fill(w, "ramen", "Deuren");
  Click(w->PnlCancel);
  EXPECT_EQ(w->ModalResult(), mrOk);
  w->Free();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ramen wassen en RAMEN zemen", "Vloeren dweilen", "ramen^pdeuren",
                                               "Ramen factureren", "Ramen per stuk"}));
}

// Another user changes a text after the run read it: the run is refused as a whole (also the
// texts it had changed already), the other user's text stays, and the user is told.
TEST_F(SearchReplace, ATextAnotherUserChangedMeanwhileIsNotOverwritten) {
  TUniQvConnection other;
  other.SetDatabase(DatabasePath());
  other.SetUsername("SYSDBA");
  other.SetDriverName("INTRBASE");
  other.SetDatabaseName("AnotherUser");
  other.Connect();
  auto host = HostTexts(10);
  TFrmZoekenVervang *w = OpenWindow(4, host.get());
  w->DMMemo()->qryQv->AfterOpen = [&](TDataSet *) {
    other.ExecSQL("update TBL_MEMO set TM_MEMO = 'Ramen door Piet' where TM_ID = 3");
  };
  Fill(w, "ramen", "Deuren");
  Click(w->PnlOk);
  ASSERT_EQ(messages.Shown.size(), 1u);
  EXPECT_EQ(messages.Shown[0].rfind("Het vervangen is mislukt; er is niets gewijzigd.\r\n\r\nDit record is intussen", 0), 0u)
      << messages.Shown[0];
  EXPECT_EQ(w->ModalResult(), mrNone) << "the window stays for another try";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Ramen wassen en RAMEN zemen", "Vloeren dweilen", "Ramen door Piet",
                                               "Ramen factureren", "Ramen per stuk"}));
  // Tried again, the run finds the texts as they are now.
  w->DMMemo()->qryQv->AfterOpen = nullptr;
  Click(w->PnlOk);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"Deuren wassen en RAMEN zemen", "Vloeren dweilen", "Deuren door Piet",
                                               "Ramen factureren", "Ramen per stuk"}));
  w->Free();
}

} // namespace

#include <gtest/gtest.h>

#include "core/objects/docMessage.h"
#include "core/objects/docUserMessaging.h"
#include "db/DBUtils.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/vcl/TestKit.h"
#include "ui/DM_Detail.h"
#include "ui/Frm_QuorvanelDetail.h"

// A detail data module follows its master or stands alone; the detail window owns it.

// The entries of a description group, the group being the master's current row.
class TDMGroupEntries : public TDMDetail {
  TL_CLASS(TDMGroupEntries, TDMDetail)
public:
  explicit TDMGroupEntries(TComponent *owner) : TDMDetail(owner) {}
  void PrepareQuery() override {
    qrydetail->SQL()->SetText(Detached() ? "select * from TBL_DESCRIPTIONS order by DS_ID"
                                         : "select * from TBL_DESCRIPTIONS where DS_GROUP = :DG_IDENT order by DS_ID");
  }
};


namespace {

struct RecordingPresenter : IdocUserMessagePresenter {
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

class DetailModule : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_DESCRIPTIONS");
    Exec("delete from TBL_DESC_GROUP");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT) values (1, 'A')");
    Exec("insert into TBL_DESC_GROUP (DG_ID, DG_IDENT) values (2, 'B')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (1, 'A', '1', 'A1')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (2, 'B', '1', 'B1')");
    Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (3, 'B', '2', 'B2')");
    master = NewQuery(DefaultDatabaseName);
    master->SQL()->SetText("select * from TBL_DESC_GROUP order by DG_ID");
    master->Open();
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(master.get());
    SetUserMessagePresenter(&presenter);
  }
  void TearDown() override { SetUserMessagePresenter(nullptr); }
  static std::vector<std::string> Rows(TDataSet *d) {
    std::vector<std::string> out;
    for (d->First(); !d->Eof(); d->Next()) out.push_back(d->FieldByName("DS_DESCRIPTION")->AsString());
    return out;
  }
  std::unique_ptr<TUniQvQuery> master;
  std::unique_ptr<TDataSource> source;
  RecordingPresenter presenter;
};

TEST_F(DetailModule, AttachedItFollowsTheMasterDetachedItStandsAlone) {
  auto *dm = TDMQuorvanel::Create<TDMGroupEntries>(nullptr);
  EXPECT_FALSE(dm->Detached());
  dm->SetMasterSource(source.get());
  dm->PrepareQuery();
  dm->OpenDetail();
  EXPECT_EQ(Rows(dm->qrydetail), std::vector<std::string>{"A1"});
  master->Next();
  EXPECT_EQ(Rows(dm->qrydetail), (std::vector<std::string>{"B1", "B2"}));
  dm->SetDetached(true);
  EXPECT_EQ(Rows(dm->qrydetail), (std::vector<std::string>{"A1", "B1", "B2"}));
  master->First();
  EXPECT_EQ(Rows(dm->qrydetail).size(), 3u) << "detached, the master's moves do not reach it";
  dm->SetDetached(false);
  EXPECT_EQ(Rows(dm->qrydetail), std::vector<std::string>{"A1"});
  // A refresh sees rows written meanwhile; closing writes what is in edit.
  Exec("insert into TBL_DESCRIPTIONS (DS_ID, DS_GROUP, DS_VALUE, DS_DESCRIPTION) values (4, 'A', '2', 'A2')");
  dm->RefreshDetail();
  EXPECT_EQ(Rows(dm->qrydetail), (std::vector<std::string>{"A1", "A2"}));
  dm->qrydetail->First();
  dm->qrydetail->Edit();
  dm->qrydetail->FieldByName("DS_DESCRIPTION")->SetAsString("Eerste");
  dm->CloseDetail();
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_ID = 1").AsString(), "Eerste");
  dm->Free();
}

TEST_F(DetailModule, TheBaseAsksForTheQueryOfADescendant) {
  auto *dm = TDMQuorvanel::Create<TDMDetail>(nullptr);
  dm->PrepareQuery();
  ASSERT_EQ(presenter.Texts.size(), 1u);
  EXPECT_EQ(presenter.Texts[0], "deze query invullen in afgeleide classe");
  EXPECT_ANY_THROW(dm->OpenDetail()) << "an empty query cannot open";
  dm->Free();
}

TEST_F(DetailModule, TheWindowHandsOnItsMasterAndFreesItsModuleOnce) {
  auto *w = TCustomForm::Create<TFrmQuorvanelDetail>(Application);
  auto *dm = TDMQuorvanel::Create<TDMGroupEntries>(nullptr);
  w->SetDetailModule(dm);
  w->SetMasterSource(source.get());
  EXPECT_EQ(dm->MasterSource(), source.get());
  dm->PrepareQuery();
  dm->OpenDetail();
  dm->qrydetail->First();
  dm->qrydetail->Edit();
  dm->qrydetail->FieldByName("DS_DESCRIPTION")->SetAsString("Gewijzigd");
  w->Show();
  w->Close();
  EXPECT_EQ(w->DetailModule(), nullptr);
  EXPECT_EQ(Scalar("select DS_DESCRIPTION from TBL_DESCRIPTIONS where DS_ID = 1").AsString(), "Gewijzigd");
  w->FreeDetailModule(); // a second call finds nothing
  w->Free();
}

} // namespace

TL_IMPLEMENT_COMPONENT(TDMGroupEntries, TDMDetail)

#include <gtest/gtest.h>

#include "RelationsFixture.h"
#include "platform/vcl/ActnList.h"
#include "relations/DM_Links.h"
#include "relations/Frm_Links.h"

namespace {

using tl::test::Click;

class RelationLinks : public tl::test::TRelationsFixture {
protected:
  void SetUp() override {
    TRelationsFixture::SetUp();
    Exec("delete from TBL_LINK_REL");
    Exec("delete from TBL_DESCRIPTIONS where DS_GROUP = 'LNK'");
    debtor = MakeRelation(11, "Debiteur link");
    creditor = MakeRelation(12, "Crediteur link");
  }
  int debtor = 0, creditor = 0;
  tl::test::ScriptedDialogs dialogs;
  tl::test::TMessagesSeen messages{dialogs};
};

TEST_F(RelationLinks, TypesNumberOnAndAUsedTypeIsKept) {
  auto dm = TDMQuorvanel::Make<TDMLinks>();
  EXPECT_EQ(dm->AddLinkType("Leverancier van"), 1);
  Exec("insert into TBL_DESCRIPTIONS (DS_GROUP, DS_VALUE, DS_DESCRIPTION) values ('LNK', 5, 'Later')");
  EXPECT_EQ(dm->AddLinkType("Daarna"), 6) << "the highest plus one, also after gaps";
  dm->SaveLink(-1, 1, creditor, debtor);
  EXPECT_EQ(dm->CountLinksOfType(1), 1);
  auto linked = dm->GetLinkedRelations(debtor);
  ASSERT_EQ(linked->Count(), 1);
  EXPECT_EQ(linked->Strings(0).substr(0, linked->Strings(0).find('=')), std::to_string(creditor))
      << "the second relation lists the first";
}

TEST_F(RelationLinks, TheLinksWindowAddsAndDeletesALink) {
  auto dm = TDMQuorvanel::Make<TDMLinks>();
  dm->AddLinkType("Leverancier van");
  auto *w = TForm::Create<TFrmLinks>(Application);
  w->Show();
  w->SetRelation(debtor);
  dialogs.OnModal([&](TCustomForm *f) {
    auto *d = dynamic_cast<TfrmLinkEdit *>(f);
    ASSERT_NE(d, nullptr);
    d->cbLinkTypes->UserSelect(1);
    d->rel_id2 = creditor;
    Click(d->btnOk);
  });
  w->actNew->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_LINK_REL where LNK_REL_ID1 = " + std::to_string(debtor) +
                  " and LNK_REL_ID2 = " + std::to_string(creditor) + " and LNK_TYPE_ID = 1"),
            1);
  EXPECT_EQ(w->Links->qryLinks->RecordCount(), 1);
  w->actDelete->Execute();
  EXPECT_EQ(Count("select count(*) from TBL_LINK_REL"), 0) << "no confirmation asked";
  w->Free();
}

} // namespace

#include <gtest/gtest.h>

#include "crm/Dm_Aantekeningen.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/rtl/DateUtils.h"

namespace {

class NotesData : public tl::test::TAdministrationFixture {
protected:
  void SetUp() override {
    Exec("delete from TBL_MEMO");
    Exec("delete from TBL_DOCUMENTS");
  }
  static int Count(const std::string &sql) { return Scalar(sql).AsInteger(); }
};

TEST_F(NotesData, ARemarkIsOneRowPerOriginAndMasterAndAnEmptyOneRemovesIt) {
  auto dm = TDMQuorvanel::Make<Tdmmemotext>();
  EXPECT_EQ(dm->LoadMemo(2011, 5), "") << "no row: an empty text";
  dm->SaveMemo(2011, 5, "");
  EXPECT_EQ(Count("select count(*) from TBL_MEMO"), 0) << "an empty remark where none exists does nothing";
  dm->SaveMemo(2011, 5, "Postbus 12\n3800 AA Amersfoort");
  dm->SaveMemo(2011, 5, "Postbus 14\n3800 AA Amersfoort");
  EXPECT_EQ(Count("select count(*) from TBL_MEMO where TM_ORIGIN = 2011 and TM_MASTER = 5"), 1);
  EXPECT_EQ(dm->LoadMemo(2011, 5), "Postbus 14\n3800 AA Amersfoort");
  EXPECT_EQ(Scalar("select TM_PRN_BON from TBL_MEMO").AsString(), "T") << "a remark is printed";
  dm->SaveMemo(2011, 5, "");
  EXPECT_EQ(Count("select count(*) from TBL_MEMO"), 0);
}

TEST_F(NotesData, DatedNotesAreListedOldestFirstWithTheirDocuments) {
  auto dm = TDMQuorvanel::Make<TdmAantekeningen>();
  dm->InsertNote(100, 7, "Eerste", "tekst 1", -1, 3);
  EXPECT_EQ(Scalar("select TM_PRN_BON from TBL_MEMO").AsString(), "F");
  const TDateTime stored = Scalar("select TM_STARTDATE from TBL_MEMO").AsDateTime();
  EXPECT_EQ(stored, Date()) << "today at midnight";
  Exec("update TBL_MEMO set TM_STARTDATE = '2024-03-01'");
  dm->InsertNote(100, 7, "Tweede", "tekst 2", -1, 4);
  dm->InsertNote(100, 8, "Ander record", "tekst 3", -1, 4);
  dm->OpenNotes(100, 7, 4);
  ASSERT_EQ(dm->qryRemarks->RecordCount(), 2) << "every user sees every note of the record";
  dm->qryRemarks->First();
  EXPECT_EQ(dm->qryRemarks->FieldByName("TM_SUBJECT")->AsString(), "Eerste");
  const int first = dm->qryRemarks->FieldByName("TM_ID")->AsInteger();
  dm->InsertDocumentLink(first, "/srv/docs/a.pdf");
  dm->InsertDocumentLink(first, "/srv/docs/b.pdf");
  dm->RefreshNotes();
  EXPECT_EQ(dm->NotesWithDocuments, std::to_string(first));
  EXPECT_TRUE(dm->HasDocuments(first));
  dm->DeleteDocumentLink(first, "/srv/docs/a.pdf");
  EXPECT_EQ(dm->DocumentLinks(first), std::vector<std::string>{"/srv/docs/b.pdf"});
  ASSERT_TRUE(dm->qryRemarks->Locate("TM_ID", Variant(first)));
  dm->DeleteCurrentNote();
  EXPECT_EQ(Count("select count(*) from TBL_DOCUMENTS"), 0) << "a deleted note takes its links";
  EXPECT_EQ(dm->qryRemarks->RecordCount(), 1);
}

} // namespace

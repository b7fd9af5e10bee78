// The memory table loaded from SQL and its write-back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "db/DBUtils.h"
#include "db/QvkbmMemTable.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/win/TimerTesting.h"

class MemoryTableWriteBack : public tl::test::TAdministrationFixture {
protected:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table T_MEM (M_ID integer not null primary key, M_NAME varchar(40) not null, M_AMOUNT double "
         "precision, M_KIND integer)");
    Exec("create generator GN_MEM");
  }
  void SetUp() override {
    Exec("delete from T_MEM");
    Exec("insert into T_MEM values (1, 'one', 1.25, 1)");
    Exec("insert into T_MEM values (2, 'two', 2.5, 2)");
    Exec("insert into T_MEM values (3, 'three', 3.75, 1)");
    Exec("set generator GN_MEM to 100");
    T = new TQvkbmMemTable(&Owner);
    T->SetName("mtMem");
    T->SetDatabasename("Quorvanel");
    T->SQL()->SetText("select * from T_MEM order by M_ID");
  }
  TComponent Owner;
  TQvkbmMemTable *T = nullptr;
};

TEST_F(MemoryTableWriteBack, LoadsRowsAsNoChanges) {
  T->Open();
  EXPECT_EQ(T->RecordCount(), 3);
  EXPECT_EQ(T->ChangedRecordCount(), 0);
  EXPECT_EQ(T->FieldByName("M_NAME")->AsString(), "one");
}

TEST_F(MemoryTableWriteBack, WritesInsertsEditsAndDeletes) {
  T->Open();
  T->Append();
  T->FieldByName("M_ID")->SetAsInteger(4);
  T->FieldByName("M_NAME")->SetAsString("fo\"ur' --");
  T->FieldByName("M_AMOUNT")->SetAsFloat(4.125);
  T->Post();
  ASSERT_TRUE(T->Locate("M_ID", Variant(2)));
  T->Edit();
  T->FieldByName("M_NAME")->SetAsString("TWO");
  T->Post();
  ASSERT_TRUE(T->Locate("M_ID", Variant(3)));
  T->Delete();
  T->ApplyChanges();
  EXPECT_EQ(T->ChangedRecordCount(), 0);
  EXPECT_EQ(Scalar("select count(*) from T_MEM").AsInteger(), 3);
  EXPECT_EQ(Scalar("select M_NAME from T_MEM where M_ID = 4").AsString(), "fo\"ur' --");
  EXPECT_DOUBLE_EQ(Scalar("select M_AMOUNT from T_MEM where M_ID = 4").AsFloat(), 4.125);
  EXPECT_EQ(Scalar("select M_NAME from T_MEM where M_ID = 2").AsString(), "TWO");
  EXPECT_EQ(Scalar("select count(*) from T_MEM where M_ID = 3").AsInteger(), 0);
}

TEST_F(MemoryTableWriteBack, FailingWriteBackLeavesDatabaseAndChanges) {
  T->Open();
  T->Append();
  T->FieldByName("M_ID")->SetAsInteger(5);
  T->FieldByName("M_NAME")->SetAsString("five");
  T->Post();
  T->Append();
  T->FieldByName("M_ID")->SetAsInteger(6);
  T->FieldByName("M_NAME")->Clear(); // not null in the database
  T->Post();
  std::error_code ec;
  std::filesystem::remove("insert.sql", ec);
  EXPECT_THROW(T->ApplyChanges(), EDatabaseError);
  EXPECT_EQ(Scalar("select count(*) from T_MEM").AsInteger(), 3);
  EXPECT_EQ(T->ChangedRecordCount(), 2);
  std::ifstream in("insert.sql");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("insert into T_MEM"), std::string::npos);
  std::filesystem::remove("insert.sql", ec);
}

TEST_F(MemoryTableWriteBack, FilteredTableWritesHiddenRowsToo) {
  T->Open();
  T->Locate("M_ID", Variant(3));
  T->Edit();
  T->FieldByName("M_NAME")->SetAsString("hidden change");
  T->Post();
  T->SetFilter("M_KIND = 2");
  T->SetFiltered(true);
  EXPECT_EQ(T->RecordCount(), 1);
  T->ApplyChanges();
  EXPECT_EQ(Scalar("select M_NAME from T_MEM where M_ID = 3").AsString(), "hidden change");
  EXPECT_TRUE(T->Filtered());
  EXPECT_EQ(T->RecordCount(), 1);
}

TEST_F(MemoryTableWriteBack, InsertWithEmptyKeyIsNotWritten) {
  T->Open();
  T->Append();
  T->FieldByName("M_NAME")->SetAsString("no key");
  T->Post();
  T->ApplyChanges();
  EXPECT_EQ(Scalar("select count(*) from T_MEM").AsInteger(), 3);
}

TEST_F(MemoryTableWriteBack, GeneratorKeys) {
  T->Open();
  EXPECT_EQ(T->NextGeneratorId(), -1);
  T->SetGeneratorName("GN_MEM");
  T->SetAutoGenerator(true);
  T->Append();
  EXPECT_EQ(T->FieldByName("M_ID")->AsInteger(), 101);
  T->FieldByName("M_NAME")->SetAsString("generated");
  T->Post();
  T->ApplyChanges();
  EXPECT_EQ(Scalar("select M_NAME from T_MEM where M_ID = 101").AsString(), "generated");
  EXPECT_EQ(T->LastGeneratedKey(), 101);
}

TEST_F(MemoryTableWriteBack, AutoUpdateDeltaWritesOnClose) {
  T->SetAutoUpdateDelta(true);
  T->Open();
  T->Locate("M_ID", Variant(1));
  T->Edit();
  T->FieldByName("M_NAME")->SetAsString("closed");
  T->Post();
  T->Close();
  EXPECT_EQ(Scalar("select M_NAME from T_MEM where M_ID = 1").AsString(), "closed");
}

TEST_F(MemoryTableWriteBack, TableNameComesFromTheSelect) {
  T->Open();
  EXPECT_EQ(T->TableName(), "");
  T->Locate("M_ID", Variant(1));
  T->Edit();
  T->FieldByName("M_KIND")->SetAsInteger(9);
  T->Post();
  T->ApplyChanges();
  EXPECT_EQ(Scalar("select M_KIND from T_MEM where M_ID = 1").AsInteger(), 9);
}

TEST_F(MemoryTableWriteBack, FollowsALiveMaster) {
  auto *master = new TUniQvQuery(&Owner);
  master->SetDatabaseName("Quorvanel");
  master->SQL()->SetText("select distinct M_KIND from T_MEM order by M_KIND");
  auto *src = new TDataSource(&Owner);
  src->SetDataSet(master);
  T->SQL()->SetText("select * from T_MEM where M_KIND = :M_KIND order by M_ID");
  T->SetMasterSource(src);
  T->SetLiveMaster(true);
  master->Open();
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(T->RecordCount(), 2);
  master->Next();
  EXPECT_EQ(T->RecordCount(), 1);
  EXPECT_EQ(T->FieldByName("M_ID")->AsInteger(), 2);
}

// With the master timer a burst of master scrolls reloads the rows once, the reaction time
// after the first scroll; until then the table stays closed.
TEST_F(MemoryTableWriteBack, MasterTimerReloadsOnceAfterABurst) {
  tl::test::TManualTimerDriver clock;
  auto *master = new TUniQvQuery(&Owner);
  master->SetDatabaseName("Quorvanel");
  master->SQL()->SetText("select M_ID, M_KIND from T_MEM order by M_ID");
  auto *src = new TDataSource(&Owner);
  src->SetDataSet(master);
  T->SQL()->SetText("select * from T_MEM where M_KIND = :M_KIND order by M_ID");
  T->SetMasterSource(src);
  T->SetLiveMaster(true);
  T->MasterReactionTime = 50;
  T->SetUseMasterTimer(true);
  T->SetMasterTimerEnable(true); // switched on: it runs from here
  int reloads = 0;
  T->OnAfterReload = [&](TObject *) { ++reloads; };
  master->Open(); // rows of kind 1
  ASSERT_TRUE(T->Active());
  EXPECT_EQ(T->RecordCount(), 2);

  master->Next();  // kind 2
  clock.Advance(20);
  master->Next();  // kind 1 again, within the reaction time
  EXPECT_FALSE(T->Active());
  EXPECT_TRUE(T->MasterTimerRunning());
  clock.Advance(29);
  EXPECT_EQ(reloads, 0);
  clock.Advance(1); // 50 ms after the first scroll
  EXPECT_EQ(reloads, 1);
  EXPECT_FALSE(T->MasterTimerRunning());
  ASSERT_TRUE(T->Active());
  EXPECT_EQ(T->RecordCount(), 2); // the rows of the master's current kind (1)
  clock.Advance(500);
  EXPECT_EQ(reloads, 1);

  // Without the timer a scroll reloads at once.
  T->SetUseMasterTimer(false);
  master->Prior(); // kind 2
  EXPECT_TRUE(T->Active());
  EXPECT_EQ(T->RecordCount(), 1);
  EXPECT_EQ(reloads, 2);
}

TEST_F(MemoryTableWriteBack, SaveToDatabaseInsertsEveryRow) {
  auto *copy = new TQvkbmMemTable(&Owner);
  copy->SetDatabasename("Quorvanel");
  T->Open();
  copy->CreateTableAs(T);
  if (!copy->Active())
    copy->Open();
  copy->AppendRecord({Variant(20), Variant("twenty"), Variant(2.0), Variant(1)});
  copy->AppendRecord({Variant(21), Variant("twenty-one"), Variant(2.0), Variant(1)});
  copy->SQL()->SetText("select * from T_MEM");
  copy->SaveToDatabase();
  EXPECT_EQ(Scalar("select count(*) from T_MEM where M_ID >= 20").AsInteger(), 2);
}

TEST(MemoryTableFiles, CsvExport) {
  TComponent owner;
  auto *t = new TQvkbmMemTable(&owner);
  t->FieldDefs().Add("NAME", ftString, 20);
  t->FieldDefs().Add("OK", ftBoolean);
  t->FieldDefs().Add("N", ftFloat);
  t->Open();
  t->AppendRecord({Variant("a;b"), Variant(true), Variant(1.5)});
  t->AppendRecord({Variant::Null(), Variant(false), Variant(2.0)});
  std::string file = std::filesystem::temp_directory_path().string() + "/tl-memtable.csv";
  t->SaveToCSVFile(file, true, ';');
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  EXPECT_NE(text.find("NAME;OK;N"), std::string::npos) << text;
  EXPECT_NE(text.find("\"a;b\";\"T\";1.50"), std::string::npos) << text;
  EXPECT_NE(text.find(";\"F\";2.00"), std::string::npos) << text;
}

TEST(MemoryTableFiles, TypedFieldsRefuseUnknownTypes) {
  TComponent owner;
  TQvkbmMemTable t(&owner);
  std::string format;
  TField *f = TQvkbmMemTable::CreateTypedField(&owner, &t, "f", format, 0, 0, ftCurrency, "PRICE");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(format, "#,##0.00;-#,##0.00;0.00");
  try {
    TQvkbmMemTable::CreateTypedField(&owner, &t, "g", format, 0, 0, ftSmallint, "S");
    FAIL();
  } catch (const EDatabaseError &e) {
    EXPECT_STREQ(e.what(), "Fields of type ftSmallint are not supported");
  }
}

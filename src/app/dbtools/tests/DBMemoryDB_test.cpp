// The database structure in memory lists the user tables and builds typed, cached images of them.

#include <gtest/gtest.h>

#include "DbToolsFixture.h"
#include "app/dbtools/DBMemoryDB.h"

using namespace tl::test;

namespace {

class MemoryDB : public TDbToolsFixture {};

TEST_F(MemoryDB, BuildsTypedCachedImagesOfUserTables) {
  TDBMemoryDB m;
  m.SetDatabaseName(DefaultDatabaseName);
  m.SetActive(true);
  ASSERT_TRUE(m.FTables->Locate("NAME", Variant("TBL_DBT_KLANT"), 0));
  EXPECT_FALSE(m.FTables->Locate("NAME", Variant("RDB$RELATIONS"), 0));
  EXPECT_EQ(m.GetTableImage("RDB$RELATIONS"), nullptr);
  EXPECT_EQ(m.GetTableImage("TBL_BESTAAT_NIET"), nullptr);

  TDataSet *image = m.GetTableImage("tbl_dbt_klant");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Name(), "DBMEM_TBL_DBT_KLANT");
  EXPECT_EQ(image->RecordCount(), 3);
  EXPECT_EQ(image->FieldByName("KL_NAAM")->DataType(), ftString);
  EXPECT_EQ(image->FieldByName("KL_BEDRAG")->DataType(), ftFloat);
  EXPECT_EQ(image->FieldByName("KL_DATUM")->DataType(), ftDateTime);
  EXPECT_EQ(image->FieldByName("KL_MEMO")->DataType(), ftMemo);
  ASSERT_TRUE(m.FTables->Locate("NAME", Variant("TBL_DBT_KLANT"), 0));
  EXPECT_FALSE(m.FTables->FieldByName("DATA")->IsNull());
  // Cached: the same image, open again.
  image->Close();
  EXPECT_EQ(m.GetTableImage("TBL_DBT_KLANT"), image);
  EXPECT_TRUE(image->Active());
  // A condition restricts the rows of a reloaded image.
  TDataSet *some = m.GetTableImage("TBL_DBT_KLANT", true, "KL_ID < 3");
  EXPECT_EQ(some->RecordCount(), 2);

  m.CloseTableImage(some);
  ASSERT_TRUE(m.FTables->Locate("NAME", Variant("TBL_DBT_KLANT"), 0));
  EXPECT_TRUE(m.FTables->FieldByName("DATA")->IsNull());

  std::string format;
  int size = 0;
  EXPECT_EQ(m.FieldClassForColumn("TBL_DBT_KLANT", "KL_NAAM", format, size), ftString);
  EXPECT_EQ(size, 40);
  EXPECT_EQ(m.FieldClassForColumn("TBL_DBT_KLANT", "KL_BEDRAG", format, size), ftFloat);
  EXPECT_EQ(format, "#,##0.00;-#,##0.00;0.00");
}

TEST(MemoryDBDecoding, Base64SkipsLineBreaksAndStopsAtPadding) {
  EXPECT_EQ(TDBMemoryDB::DecodeBase64("SGVsbG8sIFdv\r\ncmxkIQ=="), "Hello, World!");
  EXPECT_EQ(TDBMemoryDB::DecodeBase64("QQ=="), "A");
  EXPECT_EQ(TDBMemoryDB::DecodeBase64(""), "");
}

} // namespace

// dBase tables: the reader takes the header, the field descriptors, the records and the memo
// file with the file's code page, refuses a damaged file, and the import copies a table with its
// types into the database in one go, replacing an old table only when the user agrees.

#include <gtest/gtest.h>

#include <fstream>

#include "DbToolsFixture.h"
#include "app/dbtools/DM_OpenDBImportFile.h"
#include "app/dbtools/DbfTable.h"
#include "db/DBUtils.h"
#include "platform/rtl/DateUtils.h"

using namespace tl::test;
using tl::dbtools::EDbfError;
using tl::dbtools::TDbfTable;

namespace {

// The bytes of a dBase file, written as the format describes them.
struct TDbfBytes {
  struct Field {
    std::string name;
    char type;
    int length, decimals;
  };
  uint8_t version = 0x03;
  uint8_t languageDriver = 0x57;
  std::vector<Field> fields;
  std::vector<std::string> records; // without the deletion mark; "*" in front marks a deleted one

  // A record from its values: texts to the left of their width, numbers and memo blocks to the
  // right, as dBase writes them.
  std::string Record(const std::vector<std::string> &values) const {
    std::string r;
    for (size_t i = 0; i < fields.size(); ++i) {
      const std::string &v = values[i];
      const size_t pad = fields[i].length - v.size();
      r += fields[i].type == 'N' || fields[i].type == 'M' ? std::string(pad, ' ') + v : v + std::string(pad, ' ');
    }
    return r;
  }

  static void U16(std::string &b, unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
  }
  std::string Bytes() const {
    int width = 1;
    for (const Field &f : fields)
      width += f.length;
    std::string b;
    b += static_cast<char>(version);
    b += std::string("\x7C\x0C\x11", 3); // last update 2024-12-17
    const uint32_t n = static_cast<uint32_t>(records.size());
    U16(b, n & 0xFFFF);
    U16(b, n >> 16);
    U16(b, static_cast<unsigned>(32 + 32 * fields.size() + 1));
    U16(b, static_cast<unsigned>(width));
    b += std::string(20, '\0');
    b[29] = static_cast<char>(languageDriver);
    for (const Field &f : fields) {
      std::string d(32, '\0');
      d.replace(0, f.name.size(), f.name);
      d[11] = f.type;
      d[16] = static_cast<char>(f.length);
      d[17] = static_cast<char>(f.decimals);
      b += d;
    }
    b += '\x0D';
    for (const std::string &r : records)
      b += (r.rfind("*", 0) == 0 ? r : " " + r);
    b += '\x1A';
    return b;
  }
};

// Klanten: a text in code page 850 ("Caf\x82" is "Café"), a whole number, an amount, a date, a
// logical and a memo in the dBase III memo file.
TDbfBytes Klanten() {
  TDbfBytes t;
  t.languageDriver = 0x02;
  t.version = 0x83;
  t.fields = {{"NAAM", 'C', 12, 0}, {"NUMMER", 'N', 5, 0}, {"BEDRAG", 'N', 9, 2},
              {"DATUM", 'D', 8, 0}, {"ACTIEF", 'L', 1, 0}, {"NOTITIE", 'M', 10, 0}};
  t.records = {t.Record({"Caf\x82 Noord", "12", "125.50", "20240315", "T", "1"}),
               "*" + t.Record({"Weg", "99", "1.00", "20240101", "F", ""}),
               t.Record({"Ster \"B\"", "-7", "0.25", "", "?", ""}),
               t.Record({"", "", "", "00000000", "n", ""})};
  return t;
}

std::string KlantenMemo() {
  std::string dbt(512, '\0');
  dbt[0] = 2; // the next free block
  dbt += "Eerste regel\r\nTweede r\x82gel\x1A\x1A";
  dbt.resize(1024, '\0');
  return dbt;
}

void WriteFile(const std::string &path, const std::string &bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(DbfReader, ReadsTypesCodePageDeletedRowsAndMemos) {
  const TDbfTable t = TDbfTable::Parse("klanten.dbf", Klanten().Bytes(), KlantenMemo(), true);
  EXPECT_EQ(t.CodePage(), 850);
  ASSERT_EQ(t.Fields().size(), 6u);
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[0]), "varchar(12)");
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[1]), "integer");
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[2]), "double precision");
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[3]), "date");
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[4]), "char(1)");
  EXPECT_EQ(TDbfTable::SqlType(t.Fields()[5]), "blob sub_type 1");
  EXPECT_EQ(t.DeletedRows(), 1);
  ASSERT_EQ(t.Rows().size(), 3u);
  const auto &first = t.Rows()[0];
  EXPECT_EQ(first[0].AsString(), "Café Noord");
  EXPECT_EQ(first[1].AsInteger(), 12);
  EXPECT_DOUBLE_EQ(first[2].AsFloat(), 125.5);
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd", first[3].AsDateTime()), "2024-03-15");
  EXPECT_EQ(first[4].AsString(), "T");
  EXPECT_EQ(first[5].AsString(), "Eerste regel\r\nTweede régel");
  EXPECT_EQ(t.Rows()[1][0].AsString(), "Ster \"B\"");
  EXPECT_EQ(t.Rows()[1][1].AsInteger(), -7);
  EXPECT_TRUE(t.Rows()[1][3].IsNull());
  EXPECT_TRUE(t.Rows()[1][4].IsNull());
  for (int i : {0, 1, 2, 3, 5})
    EXPECT_TRUE(t.Rows()[2][i].IsNull()) << i;
  EXPECT_EQ(t.Rows()[2][4].AsString(), "F");

  // Code pages by the language driver mark; a file without one is read as Windows text.
  struct Case {
    uint8_t mark;
    int page;
    std::string bytes, text;
  } pages[] = {{0x01, 437, "\x81", "ü"}, {0x03, 1252, "\xE9", "é"}, {0x00, 1252, "\x80", "€"}, {0x64, 852, "\xA5", "ą"}};
  for (const Case &c : pages) {
    TDbfBytes one;
    one.languageDriver = c.mark;
    one.fields = {{"T", 'C', 1, 0}};
    one.records = {c.bytes};
    const TDbfTable read = TDbfTable::Parse("x.dbf", one.Bytes());
    EXPECT_EQ(read.CodePage(), c.page);
    EXPECT_EQ(read.Rows()[0][0].AsString(), c.text) << c.page;
  }
}

TEST(DbfReader, ADbaseFourMemoFileIsReadByItsBlockSize) {
  TDbfBytes t;
  t.version = 0x8B;
  t.fields = {{"ID", 'N', 3, 0}, {"TEKST", 'M', 10, 0}};
  t.records = {"  1         1", "  2         2"};
  std::string dbt(64, '\0');
  dbt[20] = 64; // blocks of 64 bytes
  const std::string first = std::string("\xFF\xFF\x08\x00", 4) + std::string("\x0D\x00\x00\x00", 4) + "Hallo";
  const std::string second = std::string("\xFF\xFF\x08\x00", 4) + std::string("\x0B\x00\x00\x00", 4) + "Dag";
  dbt += first + std::string(64 - first.size(), '\0') + second;
  const TDbfTable read = TDbfTable::Parse("x.dbf", t.Bytes(), dbt, true);
  ASSERT_EQ(read.Rows().size(), 2u);
  EXPECT_EQ(read.Rows()[0][1].AsString(), "Hallo");
  EXPECT_EQ(read.Rows()[1][1].AsString(), "Dag");
}

TEST(DbfReader, ADamagedFileIsRefusedWithItsReason) {
  const std::string good = Klanten().Bytes();
  auto changed = [](std::function<void(TDbfBytes &)> change) {
    TDbfBytes t = Klanten();
    change(t);
    return t.Bytes();
  };
  struct Case {
    std::string what, bytes, dbt;
    bool memo;
    std::string message;
  } cases[] = {
      {"truncated", good.substr(0, good.size() - 30), KlantenMemo(), true, "er ontbreken records"},
      {"no header", good.substr(0, 20), "", false, "geen dBase-bestand"},
      {"other format", std::string(1, '\x30') + good.substr(1), KlantenMemo(), true, "geen dBase-bestand"},
      {"descriptors cut", good.substr(0, 100), KlantenMemo(), true, "de kop is onvolledig"},
      {"no memo file", good, "", false, "het memobestand ontbreekt"},
      {"memo beyond the file", good, KlantenMemo().substr(0, 400), true, "de memo ontbreekt"},
      {"unknown type", changed([](TDbfBytes &t) { t.fields[1].type = 'X'; }), KlantenMemo(), true, "onbekend type X"},
      {"not a number", changed([](TDbfBytes &t) { t.records[0].replace(12, 5, "  1x2"); }), KlantenMemo(), true,
       "record 1, veld NUMMER: ongeldige waarde \"1x2\""},
      {"not a date", changed([](TDbfBytes &t) { t.records[0].replace(26, 8, "20241345"); }), KlantenMemo(), true,
       "veld DATUM"},
      {"record length", good.substr(0, 10) + std::string("\x2C\x00", 2) + good.substr(12), KlantenMemo(), true,
       "recordlengte"},
  };
  for (const Case &c : cases) {
    try {
      TDbfTable::Parse("klanten.dbf", c.bytes, c.dbt, c.memo);
      ADD_FAILURE() << c.what << " was read";
    } catch (const EDbfError &e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

class DbfImport : public TDbToolsFixture {
protected:
  std::string Write(const std::string &name, const std::string &dbf, const std::string &dbt = std::string()) {
    const std::string path = TestFolder() + "/" + name;
    WriteFile(path + ".dbf", dbf);
    if (!dbt.empty())
      WriteFile(path + ".dbt", dbt);
    return path + ".dbf";
  }
  static std::vector<std::string> Rows(const std::string &sql) {
    auto q = NewQuery();
    tl::db::OpenWith(*q, sql);
    std::vector<std::string> rows;
    for (; !q->Eof(); q->Next()) {
      std::string row;
      for (int i = 0; i < q->FieldCount(); ++i)
        row += (i ? "|" : "") + (q->Fields()[i]->IsNull() ? std::string("<null>") : q->Fields()[i]->AsString());
      rows.push_back(row);
    }
    return rows;
  }
};

TEST_F(DbfImport, ATableArrivesWithItsTypesAndAnOldOneIsReplacedOnlyWhenTheUserAgrees) {
  const std::string file = Write(" dbfklant ", Klanten().Bytes(), KlantenMemo());
  TDMOpenDBImportFile import;
  FDialogs.AnswerFile(file);
  ASSERT_TRUE(import.ImportFile());
  EXPECT_EQ(import.TableName(), "DBFKLANT");
  EXPECT_EQ(import.RowsImported(), 3);
  EXPECT_EQ(Rows("select rf.rdb$field_name, f.rdb$field_type from rdb$relation_fields rf join rdb$fields f on "
                 "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'DBFKLANT' "
                 "order by rf.rdb$field_position"),
            (std::vector<std::string>{"NAAM|37", "NUMMER|8", "BEDRAG|27", "DATUM|35", "ACTIEF|14", "NOTITIE|261"}));
  const auto rows = Rows("select NAAM, NUMMER, cast(BEDRAG * 100 as integer), extract(year from DATUM) * 10000 + "
                         "extract(month from DATUM) * 100 + extract(day from DATUM), ACTIEF, NOTITIE from DBFKLANT "
                         "order by NUMMER nulls last");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Ster \"B\"|-7|25|<null>|<null>|<null>");
  EXPECT_EQ(rows[1], "Café Noord|12|12550|20240315|T|Eerste regel\r\nTweede régel");
  EXPECT_EQ(rows[2], "<null>|<null>|<null>|<null>|F|<null>");

  // Again: the question names the table; Cancel keeps it as it was, OK replaces it.
  TDbfBytes smaller;
  smaller.fields = {{"CODE", 'C', 4, 0}};
  smaller.records = {"AB12"};
  Write(" dbfklant ", smaller.Bytes());
  FDialogs.AnswerFile(file);
  Answer("btnCancel");
  EXPECT_FALSE(import.ImportFile());
  ASSERT_EQ(FMessages.size(), 1u);
  EXPECT_NE(FMessages[0].find("DBFKLANT"), std::string::npos);
  EXPECT_EQ(Rows("select count(*) from DBFKLANT"), (std::vector<std::string>{"3"}));
  FDialogs.AnswerFile(file);
  Answer("btnOK");
  EXPECT_TRUE(import.ImportFile());
  EXPECT_EQ(Rows("select * from DBFKLANT"), (std::vector<std::string>{"AB12"}));
}

TEST_F(DbfImport, ATruncatedFileIsRefusedAndNothingIsWritten) {
  const std::string good = Klanten().Bytes();
  const std::string file = Write("dbfkapot", good.substr(0, good.size() - 30), KlantenMemo());
  TDMOpenDBImportFile import;
  FDialogs.AnswerFile(file);
  EXPECT_THROW(import.ImportFile(), EDbfError);
  EXPECT_EQ(Rows("select count(*) from rdb$relations where rdb$relation_name = 'DBFKAPOT'"),
            (std::vector<std::string>{"0"}));

  // Names that are no plain table names, and the tables of users and rights, are refused too.
  const Variant users = Scalar("select count(*) from TBL_USERS");
  for (const char *name : {"dbf kapot", "tbl_users"}) {
    const std::string other = Write(name, Klanten().Bytes(), KlantenMemo());
    FDialogs.AnswerFile(other);
    EXPECT_THROW(import.ImportFile(), EDatabaseError) << name;
  }
  EXPECT_EQ(Scalar("select count(*) from TBL_USERS").AsInteger(), users.AsInteger());
  EXPECT_EQ(Rows("select count(*) from rdb$relation_fields where rdb$relation_name = 'TBL_USERS' and "
                 "rdb$field_name = 'NAAM'"),
            (std::vector<std::string>{"0"}));
  // A cancelled dialog imports nothing.
  FDialogs.CancelFile();
  EXPECT_FALSE(import.ImportFile());
  EXPECT_TRUE(import.FileName.empty());
}

} // namespace

#include <gtest/gtest.h>

#include "platform/rtl/tests/RtlTestSupport.h"

#include "DbTestUtil.h"
#include "platform/rtl/Streams.h"

using namespace tl::test;

namespace {
using SettingsGuard = tl::test::FormatSettingsGuard;
} // namespace

TEST(FieldLookupByName, MissingFieldRaisesAndFindFieldReturnsNull) {
  TkbmMemTable t;
  FillPeople(t);
  EXPECT_EQ(t.FindField("nope"), nullptr);
  EXPECT_EQ(t.FindField("name"), t.FieldByName("NAME"));
  try {
    t.FieldByName("Nope");
    FAIL();
  } catch (EDatabaseError &e) {
    EXPECT_EQ(e.Message(), "Field 'Nope' not found");
  }
  EXPECT_EQ(t.FieldCount(), 6);
  EXPECT_EQ(t.Fields()[1]->FieldName(), "NAME");
  EXPECT_EQ(t.Fields()[1]->Index(), 1);
  EXPECT_EQ(t.FieldByName("SALARY")->FieldNo(), 4);
  EXPECT_NE(dynamic_cast<TFloatField *>(t.FieldByName("SALARY")), nullptr);
  EXPECT_NE(dynamic_cast<TDateField *>(t.FieldByName("BORN")), nullptr);
  EXPECT_EQ(t.FieldByName("NAME")->Size(), 40);
  EXPECT_TRUE(t.FieldByName("ID")->Required());
}

TEST(FieldConversions, TypedValuesConvertBothWays) {
  SettingsGuard g;
  FormatSettings = TFormatSettings::Dutch();
  TkbmMemTable t;
  t.FieldDefs().Add("S", ftString, 20);
  t.FieldDefs().Add("I", ftInteger);
  t.FieldDefs().Add("SI", ftSmallint);
  t.FieldDefs().Add("L", ftLargeint);
  t.FieldDefs().Add("F", ftFloat);
  t.FieldDefs().Add("C", ftBCD, 2);
  t.FieldDefs().Add("B", ftBoolean);
  t.FieldDefs().Add("D", ftDate);
  t.FieldDefs().Add("DT", ftDateTime);
  t.FieldDefs().Add("M", ftMemo);
  t.Open();
  t.Append();
  t.FieldByName("S")->SetAsString("42");
  t.FieldByName("I")->SetAsString(" 17 ");
  t.FieldByName("SI")->SetAsInteger(-3);
  t.FieldByName("L")->SetAsLargeInt(9000000000LL);
  t.FieldByName("F")->SetAsString("1234,5");
  t.FieldByName("C")->SetAsCurrency(Currency(12.34));
  t.FieldByName("B")->SetAsString("True");
  t.FieldByName("D")->SetAsDateTime(EncodeDate(2024, 2, 29));
  t.FieldByName("DT")->SetAsDateTime(EncodeDateTime(2024, 2, 29, 13, 45, 0, 0));
  t.FieldByName("M")->SetAsString("line1\r\nline2");
  t.Post();

  EXPECT_EQ(t.FieldByName("S")->AsInteger(), 42);
  EXPECT_EQ(t.FieldByName("I")->AsInteger(), 17);
  EXPECT_EQ(t.FieldByName("I")->AsString(), "17");
  EXPECT_EQ(t.FieldByName("SI")->AsInteger(), -3);
  EXPECT_EQ(t.FieldByName("L")->AsLargeInt(), 9000000000LL);
  EXPECT_DOUBLE_EQ(t.FieldByName("F")->AsFloat(), 1234.5);
  EXPECT_EQ(t.FieldByName("F")->AsString(), "1234,5");
  EXPECT_EQ(t.FieldByName("C")->AsCurrency(), Currency(12.34));
  EXPECT_EQ(t.FieldByName("C")->Value().VarType(), varCurrency);
  EXPECT_EQ(t.FieldByName("C")->AsString(), "12,34");
  EXPECT_TRUE(t.FieldByName("B")->AsBoolean());
  EXPECT_EQ(t.FieldByName("B")->AsString(), "True");
  EXPECT_EQ(t.FieldByName("D")->AsString(), "29-02-2024");
  EXPECT_DOUBLE_EQ(t.FieldByName("DT")->AsDateTime(), EncodeDateTime(2024, 2, 29, 13, 45, 0, 0));
  EXPECT_EQ(t.FieldByName("M")->AsString(), "line1\r\nline2");
  EXPECT_EQ(t.FieldByName("M")->DisplayText(), "(MEMO)");

  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(t.FieldByName("F")->AsString(), "1234.5");

  t.Edit();
  EXPECT_THROW(t.FieldByName("I")->SetAsString("12a"), EConvertError);
  EXPECT_EQ(t.FieldByName("I")->AsInteger(), 17);
  t.FieldByName("I")->SetAsString("");
  EXPECT_TRUE(t.FieldByName("I")->IsNull());
  t.FieldByName("F")->Clear();
  EXPECT_EQ(t.FieldByName("F")->AsFloat(), 0);
  EXPECT_EQ(t.FieldByName("F")->AsString(), "");
  t.Cancel();
}

TEST(FieldDisplay, DisplayFormatAndDisplayValues) {
  SettingsGuard g;
  FormatSettings = TFormatSettings::Dutch();
  TkbmMemTable t;
  FillPeople(t);
  auto *sal = static_cast<TFloatField *>(t.FieldByName("SALARY"));
  sal->SetDisplayFormat("#,##0.00");
  EXPECT_EQ(sal->DisplayText(), "2.500,50");
  EXPECT_EQ(sal->Text(), "2500,5"); // editing shows the plain number
  auto *born = t.FieldByName("BORN");
  born->SetDisplayFormat("dd/mm/yyyy");
  EXPECT_EQ(born->DisplayText(), "11-01-1971");
  auto *act = static_cast<TBooleanField *>(t.FieldByName("ACTIVE"));
  act->SetDisplayValues("Ja;Nee");
  EXPECT_EQ(act->DisplayText(), "Ja");
  t.Edit();
  act->SetAsString("Nee");
  EXPECT_FALSE(act->AsBoolean());
  t.Cancel();
  t.FieldByName("NAME")->OnGetText = [](TField *f, std::string &text, bool display) {
    text = display ? "<" + f->AsString() + ">" : f->AsString();
  };
  EXPECT_EQ(t.FieldByName("NAME")->DisplayText(), "<Jansen>");
  EXPECT_EQ(t.GetFieldDisplayText(1, t.FieldByName("NAME")->Index()), "<de Vries>");
  EXPECT_EQ(t.GetFieldDisplayText(1, sal->Index()), "3.100,00");
}

TEST(PersistentFields, FieldsMadeAtRunTimeWithAnOwnerDefineTheTable) {
  TComponent owner;
  TkbmMemTable *t = new TkbmMemTable(&owner);
  auto *id = new TIntegerField(&owner);
  id->SetFieldName("ID");
  id->SetDataSet(t);
  auto *name = new TStringField(&owner);
  name->SetFieldName("NAME");
  name->SetSize(30);
  name->SetDataSet(t);
  name->SetTag(7);
  name->SetVisible(false);
  auto *upper = new TStringField(&owner);
  upper->SetFieldName("UPPERNAME");
  upper->SetFieldKind(fkCalculated);
  upper->SetDataSet(t);
  t->OnCalcFields = [](TDataSet *ds) {
    ds->FieldByName("UPPERNAME")->SetAsString(UpperCase(ds->FieldByName("NAME")->AsString()));
  };
  t->Open();
  EXPECT_EQ(t->FieldCount(), 3);
  EXPECT_EQ(t->FieldDefs().Count(), 2);
  t->AppendRecord({Variant(1), Variant("smit")});
  EXPECT_EQ(upper->AsString(), "SMIT");
  EXPECT_EQ(name->Tag(), 7);
  EXPECT_FALSE(name->Visible());
  // Calculated fields cannot be written outside the calculation.
  t->Edit();
  name->SetAsString("kok");
  EXPECT_EQ(upper->AsString(), "KOK"); // recalculated while editing
  t->Post();
  EXPECT_EQ(t->GetFieldValue(0, upper->Index()).AsString(), "KOK");
  // Attaching a field to an open table is refused.
  auto *late = new TStringField(&owner);
  late->SetFieldName("LATE");
  EXPECT_THROW(late->SetDataSet(t), EDatabaseError);
  t->Close();
  EXPECT_EQ(t->FieldCount(), 3) << "persistent fields survive closing";
}

TEST(LookupFields, ShowTheLookedUpValueAndSetTheKey) {
  TkbmMemTable cities;
  cities.FieldDefs().Add("CODE", ftInteger);
  cities.FieldDefs().Add("CNAME", ftString, 30);
  cities.Open();
  cities.AppendRecord({Variant(1), Variant("Utrecht")});
  cities.AppendRecord({Variant(2), Variant("Zwolle")});
  cities.First();

  TComponent owner;
  TkbmMemTable t(&owner);
  for (auto [n, ty] : {std::pair{"ID", ftInteger}, std::pair{"CITYCODE", ftInteger}}) {
    TField *f = CreateFieldOfType(ty, &owner);
    f->SetFieldName(n);
    f->SetDataSet(&t);
  }
  auto *lk = new TStringField(&owner);
  lk->SetFieldName("CITYNAME");
  lk->SetFieldKind(fkLookup);
  lk->SetKeyFields("CITYCODE");
  lk->SetLookupDataSet(&cities);
  lk->SetLookupKeyFields("CODE");
  lk->SetLookupResultField("CNAME");
  lk->SetDataSet(&t);
  t.Open();
  t.AppendRecord({Variant(1), Variant(2)});
  t.AppendRecord({Variant(2), ::Null});
  t.First();
  EXPECT_EQ(lk->AsString(), "Zwolle");
  t.Next();
  EXPECT_TRUE(lk->IsNull());
  t.Edit();
  lk->SetAsString("Utrecht");
  EXPECT_EQ(t.FieldByName("CITYCODE")->AsInteger(), 1);
  t.Post();
  EXPECT_EQ(lk->AsString(), "Utrecht");
  EXPECT_EQ(cities.RecNo(), 1) << "a lookup does not move the lookup data set";
}

TEST(BlobFields, StreamsAndFilesCarryTheBytes) {
  TkbmMemTable t;
  t.FieldDefs().Add("ID", ftInteger);
  t.FieldDefs().Add("DATA", ftBlob);
  t.Open();
  std::string bytes("\x00\x01\xff\x10 binary", 11);
  TStringStream in(bytes);
  t.Append();
  static_cast<TBlobField *>(t.FieldByName("DATA"))->LoadFromStream(in);
  t.Post();
  auto *blob = static_cast<TBlobField *>(t.FieldByName("DATA"));
  EXPECT_EQ(blob->BlobSize(), 11);
  TMemoryStream out;
  blob->SaveToStream(out);
  out.SetPosition(0);
  EXPECT_EQ(out.ReadRest(), bytes);
  {
    auto rs = t.CreateBlobStream(blob, bmRead);
    EXPECT_EQ(rs->ReadRest(), bytes);
  }
  t.Edit();
  {
    auto ws = t.CreateBlobStream(blob, bmWrite);
    ws->WriteString("new");
  }
  t.Post();
  EXPECT_EQ(blob->AsString(), "new");
  EXPECT_EQ(blob->DisplayText(), "(BLOB)");
}

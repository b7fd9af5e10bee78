#include <gtest/gtest.h>

#include "core/objects/AlgUtils.h"
#include "core/objects/docUserMessaging.h"
#include "core/session/Dm_Instellingen.h"
#include "platform/vcl/Graphics.h"
#include "db/DBHooks.h"
#include "db/DBUtils.h"
#include "db/QVSession.h"
#include "db/testing/AdministrationFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/rtl/DateUtils.h"
#include "platform/rtl/FileUtils.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/win/Folders.h"
#include "platform/win/Registry.h"
#include "platform/rtl/SysUtils.h"
#include "platform/script/fsScript.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/ReportItems.h"
#include "reports/design/DM_QVDesignReport.h"
#include "reports/design/DM_QVDesignSchedulingReport.h"
#include "reports/overview/Frm_QvOverzichten.h"

using namespace tl::report;

namespace {

struct TRecordedMessages : IdocUserMessagePresenter {
  TRecordedMessages() { SetUserMessagePresenter(this); }
  ~TRecordedMessages() override { SetUserMessagePresenter(nullptr); }
  std::vector<std::string> Texts;
  void Present(TdocMessage *message, const TdocMessageTypeConfig *, IdocTranslator *, uint8_t, bool) override {
    Texts.push_back(message->Text());
  }
};

class ReportScriptFunctions : public tl::test::TAdministrationFixture {
public:
  static void SetUpTestSuite() {
    TAdministrationFixture::SetUpTestSuite();
    Exec("create table TST_KLANTEN (KL_ID integer not null primary key, KL_NAAM varchar(40))");
    for (int i = 1; i <= 4; ++i)
      Exec("insert into TST_KLANTEN values (" + std::to_string(i) + ", \"Klant " + std::string(1, char('A' + i - 1)) +
           "\")");
    // Employees with their function codes and districts.
    Exec("recreate table TBL_WERKNEMER_LOONTECHNISCH (WE_REL_ID integer not null primary key, "
         "WE_WERKNEMERNUMMER integer, WE_KODE_FUNCTIE integer)");
    Exec("recreate table TBL_WERKNEMER_RAYON (WR_ID integer not null primary key, WR_REL_ID integer, "
         "WR_RAYON varchar(20))");
    Exec("insert into TBL_WERKNEMER_LOONTECHNISCH values (1, 1001, 1)");
    Exec("insert into TBL_WERKNEMER_LOONTECHNISCH values (2, 1002, 1)");
    Exec("insert into TBL_WERKNEMER_LOONTECHNISCH values (3, 1003, 2)");
    Exec("insert into TBL_WERKNEMER_RAYON values (1, 1, \"3\")");
    Exec("insert into TBL_WERKNEMER_RAYON values (2, 2, \"5\")");
    Exec("insert into TBL_WERKNEMER_RAYON values (3, 3, \"3\")");
    Exec("insert into TBL_USER_RAYONS values (1, 5, \"3\")");
  }

protected:
  void SetUp() override {
    FActivities = {21481};
    FSession.SetActivities(&FActivities);
    FSession.SetUserrights(&FRights);
    FSession.SetUserCode(5);
    FSession.SetUsername("jan");
    FSession.SetAppDbName(DefaultDatabaseName);
    FModule = std::make_unique<TDMQVDesignReport>();
    FModule->SetSession(&FSession);
    // A program query and a memory table the module fills itself, as report data.
    auto *q = new TUniQvQuery(FModule.get());
    q->SetName("qryKlanten");
    q->SetDatabaseName(DefaultDatabaseName);
    q->SQL()->SetText("select KL_ID, KL_NAAM from TST_KLANTEN order by KL_ID");
    FModule->frxReport->Engine().DataSets["qryKlanten"] = q;
    auto *list = new TkbmMemTable(FModule.get());
    list->SetName("Lijst");
    list->FieldDefs().Add("ID", ftInteger, 0);
    list->CreateTable();
    list->AppendRecord({Variant(1)});
    list->AppendRecord({Variant(2)});
    FModule->AddMemTableDataSet(list);
  }
  void TearDown() override {
    FModule.reset();
    if (FScreen) FScreen->Free(); // the window's way: its destroy handlers see the whole form
    FScreen = nullptr;
  }

  // The report screen the module runs from: a date range and a choice of the selected items.
  void WithScreen() {
    FScreen = TCustomForm::Create<TFrmQvOverzichten>(nullptr);
    if (!FScreen->Periods) FScreen->Periods = new TReportPeriods(FScreen);
    FScreen->Periods->DateRange = true;
    FScreen->Periods->FromDateEdit = EncodeDate(2024, 3, 1);
    FScreen->Periods->UntilDateEdit = EncodeDate(2024, 3, 31);
    FScreen->SelectedItems = "4,5";
    FScreen->RdBttnSelectie->SetChecked(true);
    FModule->OverviewForm = FScreen;
  }

  struct TCall {
    const char *Expression;
    const char *Expected;
  };

  // Runs every expression in the report's script and answers what each gave, as text.
  std::vector<std::string> RunCalls(const std::vector<TCall> &calls, const std::string &functions = "") {
    std::string script = "var ";
    for (size_t i = 0; i < calls.size(); ++i) script += (i ? ", V" : "V") + std::to_string(i);
    script += ": Variant;\n" + functions + "begin\n";
    for (size_t i = 0; i < calls.size(); ++i)
      script += "  V" + std::to_string(i) + " := " + calls[i].Expression + ";\n";
    script += "end.";
    TfrxReport &r = *FModule->frxReport;
    r.Engine().Script = script;
    FModule->RegisterScriptFunctions();
    r.PrepareReport();
    std::vector<std::string> out;
    for (size_t i = 0; i < calls.size(); ++i) {
      tl::script::TfsValue v;
      EXPECT_TRUE(r.Script()->GetWatchValue("V" + std::to_string(i), v));
      out.push_back(v.AsString());
    }
    return out;
  }

  void Check(const std::vector<TCall> &calls, const std::string &functions = "") {
    const auto got = RunCalls(calls, functions);
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(got[i], calls[i].Expected) << calls[i].Expression;
  }

  std::vector<int> FActivities;
  TStringList FRights;
  TQVSession FSession;
  std::unique_ptr<TDMQVDesignReport> FModule;
  TFrmQvOverzichten *FScreen = nullptr;
};

TEST_F(ReportScriptFunctions, TheReportScreensDatesAndChoices) {
  WithScreen();
  Check({
      {"FormatDateTime('dd-mm-yyyy', FromDate)", "01-03-2024"},
      {"FormatDateTime('dd-mm-yyyy', UntilDate)", "31-03-2024"},
      {"datefrom", "01-03-2024"},
      {"datefromuntil", " 01-03-2024 t/m 31-03-2024 "},
      {"DateKind", "2"},
      {"Selection", "4,5/1"},
      {"GetDatabaseName", "Quorvanel"},
  },
        "function Selection: String;\nvar Kind: Integer;\nbegin\n"
        "  Result := ModuleScreenSelection(Kind) + '/' + IntToStr(Kind);\nend;\n");
}

TEST_F(ReportScriptFunctions, WithoutAScreenTheDatesAreEmpty) {
  Check({{"datefrom", "30-12-1899"}, {"DateKind", "0"}, {"periodfrom", "0"}, {"qrydatefrom", ""}});
}

TEST_F(ReportScriptFunctions, DataSetsOfTheModuleAreOpenedWalkedAndSearched) {
  Check({
      {"DatasetOpen('qryKlanten')", "1"},
      {"IsDatasetOpen('qryklanten')", "True"},
      {"CountRows", "4"},
      {"NameOf(3)", "Klant C"},
      {"LookUp('qryKlanten', 'KL_ID', 99)", "True"},  // a program query answers true either way
      {"LookUp('TdsLijst', 'ID', 99)", "False"},      // a report data set says whether it found one
      {"lookup('TdsLijst', 'ID', 2)", "True"},
      {"LookUp('Lijst', 'ID', 2)", "False"},          // a memory table itself is not searched
      {"DatasetNext('frxDesigner')", "1"}, // a component, though no data set
      {"DatasetNext('Onbekend')", "0"},
      {"DatasetOpen('Onbekend')", "0"},
      {"GetfrxDBDataSet('TdsLijst') <> nil", "True"},
      {"GetfrxDBDataSet('qryKlanten') = nil", "True"},
  },
        "function CountRows: Integer;\nbegin\n  Result := 0;\n  DatasetFirst('qryKlanten');\n"
        "  while DatasetEOF('qryKlanten') = 0 do\n  begin\n    Result := Result + 1;\n"
        "    DatasetNext('qryKlanten');\n  end;\nend;\n"
        "function NameOf(Id: Integer): String;\nbegin\n  LookUp('qryKlanten', 'KL_ID', Id);\n"
        "  Result := <qryKlanten.\"KL_NAAM\">;\nend;\n");
}

TEST_F(ReportScriptFunctions, DatesNumbersTextsAndTheUser) {
  tl::db::SetTranslateTextHook([](const std::string &s) { return s == "Klant" ? std::string("Client") : s; });
  FModule->ReportRunMode = 1;
  Check({
      {"FormatDateTime('dd-mm-yyyy', IncDate(EncodeDate(2024, 1, 31), 1, 1, 1))", "01-03-2025"},
      {"Difference", "1/1/23"},
      {"weekofyear(EncodeDate(2024, 12, 30))", "1"},
      {"FormatDateTime('dd-mm-yyyy', weektodate(2024, 10))", "04-03-2024"},
      {"diffweek(EncodeDate(2024, 3, 4), EncodeDate(2024, 1, 1))", "9"},
      {"diffmonths(EncodeDate(2024, 3, 1), EncodeDate(2023, 12, 1))", "3"},
      {"Round(RoundWithDecimals(2.345, 2) * 100)", "235"},
      {"TranslateStr('Klant')", "Client"},
      {"StringReplace('a-b-c', '-', '+', True, False)", "a+b+c"},
      {"StringReplace('a-B-b', 'b', '+', False, True)", "a-+-b"},
      {"UserCode", "5"},
      {"GetUserName", "jan"},
      {"ReportRunMode", "1"},
      {"SplitIdsInSmallerChuncks(2, 'ID', '1,2,3')", "(ID in (1,2) or ID in (3))"},
  },
        "function Difference: String;\nvar D, M, Y: Word;\nbegin\n"
        "  DateDiff(EncodeDate(2024, 1, 15), EncodeDate(2025, 3, 10), D, M, Y);\n"
        "  Result := IntToStr(Y) + '/' + IntToStr(M) + '/' + IntToStr(D);\nend;\n");
  tl::db::SetTranslateTextHook(nullptr);
}

TEST_F(ReportScriptFunctions, TheEmployeeFilterFollowsTheUsersRights) {
  struct TCase {
    std::vector<int> Activities;
    std::vector<std::string> Rights;
    const char *Expected;
  } cases[] = {
      {{}, {}, "1001,1002,1003"},                           // no restriction: every employee
      {{21481}, {}, "1001,1003"},                           // the user's districts only
      {{21481}, {"21482"}, "1001,1002,1003"},               // the right lifts it
      {{21480, 21481}, {}, "1003"},                         // and no management's wages
      {{21480}, {"21480"}, "1001,1002,1003"},
  };
  for (const TCase &c : cases) {
    FActivities = c.Activities;
    FRights.Clear();
    for (auto &r : c.Rights) FRights.Add(r);
    std::vector<Variant> p{Variant("WNM"), Variant()};
    FModule->frxReportUserFunction("REPORTDATAFILTER", p);
    TStringList got;
    got.SetCommaText(p[1].AsString());
    got.Sort();
    EXPECT_EQ(got.CommaText(), c.Expected) << c.Activities.size() << " " << c.Rights.size();
  }
  // Through a script, with the var argument written back; the name is case-sensitive.
  FActivities = {21481};
  FRights.Clear();
  Check({{"Filtered('WNM')", "1001,1003|1001,1003"}, {"Filtered('wnm')", "|"}},
        "function Filtered(Name: String): String;\nvar T: String;\nbegin\n"
        "  Result := ReportDataFilter(Name, T);\n  Result := Result + '|' + T;\nend;\n");
}

TEST_F(ReportScriptFunctions, TheScreensSelectionGoesBeforeTheRights) {
  TReportItem item;
  item.FilterLines = std::make_unique<TStringList>(true);
  auto *chosen = new TReportFilterSelection;
  chosen->SetSelectionText("1002,1001,1002");
  item.FilterLines->AddObject("WNM=WE_WERKNEMERNUMMER", chosen);
  item.OrderLines = std::make_unique<TStringList>();
  item.OrderLines->Add("Naam=KL_NAAM");
  FModule->ReportItem = &item;
  FActivities = {21480, 21481};
  std::vector<Variant> p{Variant("WNM"), Variant()};
  EXPECT_EQ(FModule->frxReportUserFunction("REPORTDATAFILTER", p).AsString(), "1001,1002");
  EXPECT_EQ(p[1].AsString(), "1001,1002");
  std::vector<Variant> order{Variant()};
  EXPECT_EQ(FModule->frxReportUserFunction("REPORTDATAORDER", order).AsString(), item.GetOrderBy());
  EXPECT_EQ(order[0].AsString(), item.GetOrderBy());
  FModule->ReportItem = nullptr;
}

TEST_F(ReportScriptFunctions, LocateNamesTheFieldsWhenNoneHasTheName) {
  TRecordedMessages shown;
  TkbmMemTable t;
  t.FieldDefs().Add("ID", ftInteger, 0);
  t.FieldDefs().Add("NAAM", ftString, 20);
  t.CreateTable();
  t.AppendRecord({Variant(1), Variant("Een")});
  t.AppendRecord({Variant(2), Variant("Twee")});
  const Variant handle(static_cast<long long>(reinterpret_cast<intptr_t>(static_cast<TObject *>(&t))));
  std::vector<Variant> found{handle, Variant("ID"), Variant(2)};
  EXPECT_TRUE(FModule->frxReportUserFunction("LOCATE", found).AsBoolean());
  EXPECT_EQ(t.FieldByName("NAAM")->AsString(), "Twee");
  std::vector<Variant> two{handle, Variant("ID;NAAM"), Variant(1)};
  EXPECT_FALSE(FModule->frxReportUserFunction("LOCATE", two).AsBoolean());
  EXPECT_EQ(shown.Texts, std::vector<std::string>{"Dataset fieldnames IDNAAM"});
}

TEST_F(ReportScriptFunctions, AUserWithoutDistrictsSeesNoEmployee) {
  FSession.SetUserCode(6);
  std::vector<Variant> p{Variant("PERS"), Variant()};
  EXPECT_EQ(FModule->frxReportUserFunction("REPORTDATAFILTER", p).AsString(), "");
}

TEST_F(ReportScriptFunctions, DispatcherLeavesUnknownNamesAndRaisesErrorsAgain) {
  TRecordedMessages shown;
  std::vector<Variant> p;
  EXPECT_TRUE(FModule->frxReportUserFunction("NOSUCHFUNCTION", p).IsEmpty());
  EXPECT_TRUE(FModule->frxReportUserFunction("LookUp", p).IsEmpty()); // names arrive in upper case
  EXPECT_TRUE(shown.Texts.empty());

  SetDutchSeparators();
  std::vector<Variant> fits{Variant(1234.5), Variant(15), Variant(2), Variant(12)};
  EXPECT_EQ(FModule->frxReportUserFunction("CURRENCYLEFTALIGNEDWITHASTERIKS", fits).AsString(), "****1.234,50");
  std::vector<Variant> tooLong{Variant(1234.5), Variant(15), Variant(2), Variant(7)};
  EXPECT_THROW(FModule->frxReportUserFunction("CURRENCYLEFTALIGNEDWITHASTERIKS", tooLong), EConvertError);
  ASSERT_EQ(shown.Texts.size(), 1u);
  EXPECT_EQ(shown.Texts[0], "CURRENCYLEFTALIGNEDWITHASTERIKS");

  // In a report the error stops the run and is told with its place in the script.
  TfrxReport &r = *FModule->frxReport;
  FModule->RegisterScriptFunctions();
  r.Engine().Script = "var S: String;\nbegin\n  S := CurrencyLeftAlignedWithAsteriks(1234.5, 15, 2, 7);\nend.";
  try {
    r.PrepareReport();
    FAIL() << "the run went on";
  } catch (const EReportError &e) {
    EXPECT_NE(e.Message().find("regel 3"), std::string::npos) << e.Message();
    EXPECT_NE(e.Message().find("already contains over 7 characters"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(r.PreparedPageCount(), 0);
}

TEST_F(ReportScriptFunctions, RegisteredUnderTheirCategories) {
  FModule->RegisterScriptFunctions();
  FModule->RegisterScriptFunctions(); // every setup registers again: each is offered once
  const auto &fs = FModule->frxReport->Engine().Functions;
  EXPECT_EQ(fs.size(), 86u);
  std::map<std::string, std::string> category;
  for (auto &f : fs) category[f.Declaration] = f.Category;
  EXPECT_EQ(category["function weekofyear(ib_date: TDateTime): Integer"], "Quorvanel datetime methods");
  EXPECT_EQ(category["function IncDate(ADate: TDateTime;Days, Months, Years : Integer): TDateTime"],
            "Quorvanel DateTime methods");
  EXPECT_EQ(category["function ReportRunMode:Integer;"], "Quorvanel Load functions functions");
  EXPECT_EQ(category["function GetDatabaseName: String"], "Quorvanel methods");

  // The work-order module adds its nineteen, which scripts reach with the inherited ones.
  TDMQVDesignSchedulingReport wo;
  wo.Werkbonnummer = 4711;
  wo.Gebouw = "Hoofdkantoor";
  wo.RegisterScriptFunctions();
  EXPECT_EQ(wo.frxReport->Engine().Functions.size(), 86u + 19u);
  wo.frxReport->Engine().Script =
      "var A, B, C: Variant;\nbegin\n  A := Werkbonnummer;\n  B := Gebouw;\n  C := GetDatabaseName;\nend.";
  wo.frxReport->PrepareReport();
  tl::script::TfsValue v;
  ASSERT_TRUE(wo.frxReport->Script()->GetWatchValue("A", v));
  EXPECT_EQ(v.AsString(), "4711");
  ASSERT_TRUE(wo.frxReport->Script()->GetWatchValue("B", v));
  EXPECT_EQ(v.AsString(), "Hoofdkantoor");
  ASSERT_TRUE(wo.frxReport->Script()->GetWatchValue("C", v));
  EXPECT_EQ(v.AsString(), "Quorvanel");
}

TEST_F(ReportScriptFunctions, TheTimingLogIsWrittenIntoTheTemporaryFolderOnly) {
  Check({{"WriteTimes", "0"}}, "function WriteTimes: Integer;\nbegin\n  StartLog;\n  LogStartTime;\n"
                               "  LogEndTime('blok');\n  WriteLog('../../rscript_times.txt');\n  Result := 0;\nend;\n");
  // The user's own temporary folder, not the shared one.
  const std::string written = IncludeTrailingPathDelimiter(tl::GetPrivateTempFolder()) + "rscript_times.txt";
  ASSERT_TRUE(FileExists(written));
  EXPECT_FALSE(FileExists(IncludeTrailingPathDelimiter(tl::GetTempFolder()) + "rscript_times.txt"));
  TStringList lines;
  lines.LoadFromFile(written);
  ASSERT_EQ(lines.Count(), 1);
  EXPECT_NE(lines[0].find("blok"), std::string::npos);
  DeleteFile(written);
}

} // namespace

namespace {

Variant Handle(const TObject *o) { return Variant(static_cast<long long>(reinterpret_cast<intptr_t>(o))); }
template <class T> T *FromHandle(const Variant &v) {
  return dynamic_cast<T *>(reinterpret_cast<TObject *>(static_cast<intptr_t>(v.AsInt64())));
}

std::string Base64(const std::string &bytes) {
  static const char *abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                       (i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) << 8 : 0) |
                       (i + 2 < bytes.size() ? static_cast<unsigned char>(bytes[i + 2]) : 0);
    out += abc[(n >> 18) & 63];
    out += abc[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? abc[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? abc[n & 63] : '=';
  }
  return out;
}

} // namespace

TEST_F(ReportScriptFunctions, PicturesStoredAsDataUrlsAreDecodedAndTurned) {
  // A picture three wide and two high, its corners told apart by colour.
  TBitmap original(3, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) original.Canvas()->SetPixel(x, y, static_cast<TColor>(0x101010 * (1 + x + 3 * y)));
  const std::string png = original.SaveToBytes("PNG");
  TkbmMemTable images;
  images.FieldDefs().Add("IMG", ftMemo, 0);
  images.CreateTable();
  images.AppendRecord({Variant("data:image/png;base64," + Base64(png))});
  images.AppendRecord({Variant("data:image/png;base64,bm9nZWVucGxhYXRqZQ==")}); // no picture inside

  images.First();
  std::vector<Variant> p{Handle(&images), Variant("IMG"), Variant()};
  std::unique_ptr<TMemoryStream> stream(FromHandle<TMemoryStream>(FModule->frxReportUserFunction("DECODEURLSTR", p)));
  ASSERT_TRUE(stream);
  EXPECT_EQ(p[2].AsString(), "png");
  std::string bytes(static_cast<size_t>(stream->Size()), '\0');
  stream->ReadBuffer(bytes.data(), stream->Size());
  EXPECT_EQ(bytes, png);

  TPicture picture;
  std::vector<Variant> set{Handle(&images), Variant("IMG"), Handle(&picture)};
  FModule->frxReportUserFunction("SETPICTURE", set);
  ASSERT_EQ(picture.Width(), 3);
  std::vector<Variant> turn{Handle(&picture)};
  FModule->frxReportUserFunction("SCROTATELEFTBITMAP", turn);
  ASSERT_EQ(picture.Width(), 2);
  ASSERT_EQ(picture.Height(), 3);
  // A quarter turn clockwise: the top-left pixel ends top-right, the bottom-left top-left.
  EXPECT_EQ(picture.Graphic()->Pixel(1, 0), original.Pixel(0, 0));
  EXPECT_EQ(picture.Graphic()->Pixel(0, 0), original.Pixel(0, 1));
  EXPECT_EQ(picture.Graphic()->Pixel(0, 2), original.Pixel(2, 1));

  std::vector<Variant> load{Handle(&images), Variant("IMG")};
  std::unique_ptr<TBitmap> bitmap(FromHandle<TBitmap>(FModule->frxReportUserFunction("LOADASBITMAP", load)));
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->Width(), 3);

  // A text that holds no picture leaves the picture as it was, silently.
  images.Next();
  FModule->frxReportUserFunction("SETPICTURE", set);
  EXPECT_EQ(picture.Width(), 2);
  std::vector<Variant> loadBad{Handle(&images), Variant("IMG")};
  EXPECT_EQ(FModule->frxReportUserFunction("LOADASBITMAP", loadBad).AsInt64(), 0);
}

TEST_F(ReportScriptFunctions, PreviousYearConnectionIsHeldOnceUntilClosed) {
  // The previous year's administration lies in the database folder the machine names.
  TRegistry reg(KEY_ALL_ACCESS);
  reg.SetRootKey(HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Quorvanel", true));
  const std::string oldFolder = reg.ReadString("Bestanden"), oldKind = reg.ReadString("NetOfLocal");
  reg.WriteString("Bestanden", ExcludeTrailingPathDelimiter(ExtractFilePath(DatabasePath())));
  reg.WriteString("NetOfLocal", "Local");
  tl::ScopeExit restore([&] {
    reg.WriteString("Bestanden", oldFolder);
    reg.WriteString("NetOfLocal", oldKind);
    SetSetting("DatabaseNamePreviousYear", "");
  });
  const std::string name = ExtractFileName(DatabasePath());
  SetSetting("DatabaseNamePreviousYear", name);
  std::vector<Variant> none;
  EXPECT_EQ(FModule->frxReportUserFunction("GETDATABASENAMEPREVIOUSYEAR", none).AsString(), name);
  auto *first = FromHandle<TUniQvConnection>(FModule->frxReportUserFunction("OPENDATABASEPREVIOUSYEAR", none));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->Connected());
  EXPECT_EQ(FModule->frxReportUserFunction("OPENDATABASEPREVIOUSYEAR", none).AsInt64(), 0);
  EXPECT_EQ(FModule->PreviousYearConnection, first);
  FModule->frxReportUserFunction("CLOSEDATABASEPREVIOUSYEAR", none);
  EXPECT_EQ(FModule->PreviousYearConnection, nullptr);
  auto *second = FromHandle<TUniQvConnection>(FModule->frxReportUserFunction("OPENDATABASEPREVIOUSYEAR", none));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(FModule->PreviousYearConnection, second);
  // The module frees what the script left open.
}

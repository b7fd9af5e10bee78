#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <functional>

#include "ReportFixture.h"
#include "platform/report/ReportDesigner.h"

using namespace tl::report;
using tl::test::TSale;

namespace {

// A data component of the report whose table is made only when the report runs.
class TCostsTable : public TReportDataComponent {
public:
  TCostsTable() {
    Table.FieldDefs().Add("KOSTENPLAATS", ftString, 20);
    Table.FieldDefs().Add("BEDRAG", ftFloat);
  }
  std::string ClassName() const override { return "TTestCostsTable"; }
  TDataSet *DataSet() override { return &Table; }
  std::vector<std::pair<std::string, std::string>> StoredProperties() const override { return {}; }
  void ReadProperty(const std::string &, const std::string &) override {}
  TkbmMemTable Table;
};

class ReportDesignerOps : public ::testing::Test {
protected:
  void SetUp() override {
    tl::test::FillSales(Sales, {{"Noord", "Bakker", 10.5}, {"Noord", "Visser", 20}, {"Zuid", "Smit", 4.25}});
    Report.DataSets["Sales"] = &Sales;
  }
  TReportObject &Obj(const std::string &name) {
    TReportObject *o = D.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  TkbmMemTable Sales;
  TReport Report;
  TReportDesigner D{Report};
};

// A list built only through the designer's operations prints the rows of its data set, and
// comes back the same from its stored definition.
TEST_F(ReportDesignerOps, DesignedListPrintsTheRows) {
  D.AddBand(bkPageHeader);
  D.SetProperty("Height", "12");
  auto &title = D.InsertObject(okText, "PageHeader1", 0.4, 1.2, 0, 0, "Omzetlijst");
  EXPECT_EQ(title.Left, 0);
  EXPECT_EQ(title.Top, 1);
  auto &data = D.AddBand(bkMasterData);
  EXPECT_EQ(data.Name, "MasterData1");
  D.SetProperty("DataSet", "Sales");
  const std::string name = D.InsertDataField("MasterData1", "Sales", "NAME", 0, 0).Name;
  const std::string amount = D.InsertDataField("MasterData1", "Sales", "AMOUNT", 40, 0.6).Name;
  EXPECT_EQ(Obj(amount).Text, "[Sales.AMOUNT]");
  // Dragged to the right by 32.3 mm it lands on the grid at 72 mm.
  D.MoveSelection(32.3, 0);
  EXPECT_DOUBLE_EQ(Obj(amount).Left, 72);
  EXPECT_DOUBLE_EQ(Obj(amount).Top, 1);
  D.Select(name);
  D.Select(amount, true);
  D.AlignSelection(daTop);
  EXPECT_DOUBLE_EQ(Obj(amount).Top, 0);
  D.SizeObject(amount, 3, 4.6, 0);
  EXPECT_DOUBLE_EQ(Obj(amount).Width, 35);
  D.Select(amount);
  D.SetProperty("Alignment", "Right");
  D.SetProperty("DisplayFormat", "0.00");

  TReport back;
  back.DataSets["Sales"] = &Sales;
  back.LoadFromXml(Report.SaveToXml());
  back.Prepare();
  ASSERT_EQ(back.PageCount(), 1);
  const auto lines = back.Pages()[0].TextLines();
    // The program's decimal separator is the comma.
  EXPECT_EQ(lines, (std::vector<std::string>{"Omzetlijst", "Bakker 10,50", "Visser 20,00", "Smit 4,25"}));
  // The amount prints where it was sized: right edge at 72 + 35 mm from the margin.
  int seen = 0;
  for (auto &it : back.Pages()[0].Items)
    if (it.Text == "20,00") {
      ++seen;
      EXPECT_DOUBLE_EQ(it.Left + it.Width, Report.Page.MarginLeft + 107);
    }
  EXPECT_EQ(seen, 1);
}

// Every kind of change is one step back and forth.
TEST_F(ReportDesignerOps, EveryChangeUndoesAndRedoes) {
  std::vector<std::function<void()>> steps = {
      [&] { D.AddBand(bkMasterData); },
      [&] { D.SetProperty("DataSet", "Sales"); },
      [&] { D.InsertObject(okText, "MasterData1", 2, 0, 0, 0, "A"); },
      [&] { D.InsertObject(okShape, "MasterData1", 40, 0); },
      [&] { D.MoveSelection(3, 1); },
      [&] { D.SizeObject("Shape1", 4, 5, 2); },
      [&] { D.SetProperty("Filled", "True"); },
      [&] { D.Select("Memo1"); D.Select("Shape1", true); D.AlignSelection(daLeft); },
      [&] { D.CopySelection(); D.Paste(); },
      [&] { D.DeleteSelection(); },
      [&] { D.AddBand(bkPageHeader); },
      [&] { D.MoveBand("PageHeader1", 0); },
      [&] { D.SetBandHeight("MasterData1", 9); },
      [&] { D.SetScript("begin\nend."); },
      [&] { D.SelectPage(); D.SetProperty("Orientation", "Landscape"); },
      [&] { D.DeleteBand("MasterData1"); },
  };
  std::vector<std::string> states{Report.SaveToXml()};
  for (auto &s : steps) {
    s();
    states.push_back(Report.SaveToXml());
    ASSERT_NE(states.back(), states[states.size() - 2]) << "step " << states.size() - 1 << " changed nothing";
  }
  EXPECT_TRUE(D.Modified());
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(D.CanUndo());
    D.Undo();
    EXPECT_EQ(Report.SaveToXml(), states[i - 1]) << "undo of step " << i;
  }
  EXPECT_FALSE(D.CanUndo());
  for (size_t i = 1; i < states.size(); ++i) {
    D.Redo();
    EXPECT_EQ(Report.SaveToXml(), states[i]) << "redo of step " << i;
  }
  EXPECT_FALSE(D.CanRedo());
  // A new change after an undo drops what could be redone.
  D.Undo();
  D.AddBand(bkSummary);
  EXPECT_FALSE(D.CanRedo());
}

TEST_F(ReportDesignerOps, GrabHandlesSizeOnTheGrid) {
  struct Case {
    int Handle;
    double Dx, Dy;
    double L, T, W, H;
  } cases[] = {
      {0, -2.2, -1.6, 8, 3, 22, 7},   // top-left: both edges out
      {1, 5, 1.4, 10, 6, 20, 4},      // top: the left and right stay
      {2, 3.4, 9, 10, 9, 23, 1},      // top-right past the bottom: one grid step stays
      {3, -30, 0, 10, 5, 1, 5},       // right past the left: one grid step stays
      {4, 2.6, 2.4, 10, 5, 23, 7},    // bottom-right
      {5, 0, -1.2, 10, 5, 20, 4},     // bottom
      {6, -12, 0.5, 0, 5, 30, 6},     // bottom-left past the band's left edge: stops at 0
      {7, 1.7, 0, 12, 5, 18, 5},      // left
  };
  D.AddBand(bkMasterData);
  for (auto &c : cases) {
    auto &o = D.InsertObject(okShape, "MasterData1", 10, 5, 20, 5);
    D.SizeObject(o.Name, c.Handle, c.Dx, c.Dy);
    const TReportObject &r = *D.FindObject(o.Name);
    EXPECT_DOUBLE_EQ(r.Left, c.L) << "handle " << c.Handle;
    EXPECT_DOUBLE_EQ(r.Top, c.T) << "handle " << c.Handle;
    EXPECT_DOUBLE_EQ(r.Width, c.W) << "handle " << c.Handle;
    EXPECT_DOUBLE_EQ(r.Height, c.H) << "handle " << c.Handle;
  }
  // Without snapping the edge follows the mouse exactly.
  D.SnapToGrid = false;
  auto &o = D.InsertObject(okShape, "MasterData1", 10, 5, 20, 5);
  D.SizeObject(o.Name, 3, 2.35, 0);
  EXPECT_DOUBLE_EQ(D.FindObject("Shape9")->Width, 22.35);
}

TEST_F(ReportDesignerOps, AlignsOnTheFirstSelected) {
  struct Case {
    TDesignAlign How;
    double L, T, W, H; // of the second object afterwards
  } cases[] = {
      {daLeft, 10, 20, 10, 4},       {daRight, 30, 20, 10, 4},   {daTop, 50, 2, 10, 4},
      {daBottom, 50, 14, 10, 4},     {daCenterHorz, 20, 20, 10, 4}, {daCenterVert, 50, 8, 10, 4},
      {daSameWidth, 50, 20, 30, 4},  {daSameHeight, 50, 20, 10, 16},
  };
  D.AddBand(bkMasterData, 40);
  D.InsertObject(okText, "MasterData1", 10, 2, 30, 16, "Eerste");
  D.InsertObject(okText, "MasterData1", 50, 20, 10, 4, "Tweede");
  for (auto &c : cases) {
    D.SetObjectBounds("Memo2", 50, 20, 10, 4);
    D.Select("Memo1");
    D.Select("Memo2", true);
    D.AlignSelection(c.How);
    const TReportObject &o = *D.FindObject("Memo2");
    EXPECT_EQ(std::vector<double>({o.Left, o.Top, o.Width, o.Height}), std::vector<double>({c.L, c.T, c.W, c.H}))
        << "alignment " << c.How;
    const TReportObject &first = *D.FindObject("Memo1");
    EXPECT_EQ(std::vector<double>({first.Left, first.Top, first.Width, first.Height}),
              std::vector<double>({10, 2, 30, 16}));
  }
}

TEST_F(ReportDesignerOps, BadValuesAreRefusedAndChangeNothing) {
  D.AddBand(bkMasterData);
  D.AddBand(bkGroupHeader);
  D.InsertObject(okText, "MasterData1", 0, 0, 20, 5, "Naam");
  struct Case {
    std::function<void()> Select;
    const char *Property, *Value, *Message;
  } cases[] = {
      {[&] { D.Select("Memo1"); }, "Left", "tien", "'tien' is geen geldig getal"},
      {[&] { D.Select("Memo1"); }, "Width", "-3", "De waarde van Width mag niet negatief zijn"},
      {[&] { D.Select("Memo1"); }, "Alignment", "Justify", "'Justify' is geen geldige waarde voor Alignment"},
      {[&] { D.Select("Memo1"); }, "FontColor", "#12345", "'#12345' is geen geldige kleur voor FontColor (#RRGGBB)"},
      {[&] { D.Select("Memo1"); }, "Name", "1abc", "'1abc' is geen geldige naam"},
      {[&] { D.Select("Memo1"); }, "OnBeforePrint", "x; DeleteFile", "'x; DeleteFile' is geen geldige procedurenaam"},
      {[&] { D.Select("Memo1"); }, "Kleur", "1", "Onbekende eigenschap: Kleur"},
      {[&] { D.SelectBand("MasterData1"); }, "DataSet", "Kosten", "Dataset 'Kosten' is niet bekend bij dit rapport"},
      {[&] { D.SelectBand("MasterData1"); }, "Name", "GroupHeader1", "Er is al een band met de naam GroupHeader1"},
      {[&] { D.SelectBand("GroupHeader1"); }, "DataBand", "Detail9", "Band Detail9 bestaat niet"},
      {[&] { D.SelectPage(); }, "MarginLeft", "200", "De marges laten geen ruimte over op het papier"},
      {[&] { D.SelectPage(); }, "PaperName", "B5", "'B5' is geen geldige waarde voor PaperName"},
  };
  for (auto &c : cases) {
    c.Select();
    const std::string before = Report.SaveToXml();
    const bool couldUndo = D.CanUndo();
    try {
      D.SetProperty(c.Property, c.Value);
      ADD_FAILURE() << c.Property << "=" << c.Value << " was taken";
    } catch (const EReportError &e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    EXPECT_EQ(Report.SaveToXml(), before) << c.Property;
    EXPECT_EQ(D.CanUndo(), couldUndo);
  }
}

TEST_F(ReportDesignerOps, BandsFollowRenamesAndLoseDeletedReferences) {
  D.AddBand(bkMasterData);
  D.AddBand(bkGroupHeader);
  D.SetProperty("DataBand", "MasterData1");
  D.SetProperty("Condition", "Sales.REGION");
  D.AddBand(bkGroupFooter);
  D.SetProperty("GroupHeader", "GroupHeader1");
  D.SelectBand("MasterData1");
  D.SetProperty("Name", "Regels");
  EXPECT_EQ(D.Band("GroupHeader1").DataBand, "Regels");
  D.DeleteBand("GroupHeader1");
  EXPECT_EQ(D.Band("GroupFooter1").GroupHeader, "");
  // Bands are reordered by index, clamped to the list.
  D.MoveBand("GroupFooter1", -5);
  EXPECT_EQ(D.BandIndex("GroupFooter1"), 0);
  D.MoveBand("GroupFooter1", 99);
  EXPECT_EQ(D.BandIndex("GroupFooter1"), 1);
}

TEST_F(ReportDesignerOps, PasteGoesOnTheSelectedBandUnderNewNames) {
  D.AddBand(bkMasterData);
  D.InsertObject(okText, "MasterData1", 4, 1, 20, 5, "[Sales.NAME]");
  D.InsertObject(okCheckBox, "MasterData1", 30, 1);
  D.Select("Memo1", true);
  D.CopySelection();
  D.Paste();
  ASSERT_EQ(D.Selection().size(), 2u);
  EXPECT_EQ(D.Selection()[0], "CheckBox2");
  EXPECT_EQ(D.Selection()[1], "Memo2");
  EXPECT_DOUBLE_EQ(D.FindObject("Memo2")->Left, 5); // a grid step off the original
  D.AddBand(bkSummary);
  D.Paste();
  EXPECT_EQ(D.BandOf("Memo3"), "Summary1");
  EXPECT_DOUBLE_EQ(D.FindObject("Memo3")->Left, 4); // on another band at the same place
  EXPECT_EQ(D.FindObject("Memo3")->Text, "[Sales.NAME]");
}

TEST_F(ReportDesignerOps, NewReportsTakeTheDefaults) {
  D.Defaults.FontName = "Times New Roman";
  D.Defaults.FontSize = 12;
  D.Defaults.PaperName = "A5";
  D.Defaults.Landscape = true;
  D.Defaults.MarginLeft = 15;
  D.Defaults.MarginBottom = 20;
  D.AddBand(bkTitle);
  D.NewReport();
  EXPECT_TRUE(Report.Bands().empty());
  EXPECT_FALSE(D.CanUndo());
  EXPECT_FALSE(D.Modified());
  EXPECT_EQ(Report.Page.PaperName, "A5");
  EXPECT_DOUBLE_EQ(Report.Page.Width(), 210);
  EXPECT_DOUBLE_EQ(Report.Page.MarginLeft, 15);
  EXPECT_DOUBLE_EQ(Report.Page.MarginBottom, 20);
  D.AddBand(bkTitle);
  const TReportObject &o = D.InsertObject(okText, "Title1", 0, 0, 0, 0, "Kop");
  EXPECT_EQ(o.Font.Name, "Times New Roman");
  EXPECT_DOUBLE_EQ(o.Font.Size, 12);
}

TEST_F(ReportDesignerOps, DataTreeFunctionTreeAndInspectorRows) {
  auto costs = std::make_unique<TCostsTable>();
  costs->SetName("Kosten");
  TDataSet *costsTable = &costs->Table;
  Report.AddDataComponent(std::move(costs));
  EXPECT_EQ(D.DataSetNames(), (std::vector<std::string>{"Kosten", "Sales"}));
  EXPECT_EQ(D.FieldNames("sales"), (std::vector<std::string>{"REGION", "NAME", "AMOUNT"}));
  EXPECT_EQ(D.FieldNames("Kosten"), (std::vector<std::string>{"KOSTENPLAATS", "BEDRAG"})); // not open yet
  D.AddBand(bkDetailData);
  D.SetProperty("DataSet", "Kosten");
  EXPECT_EQ(Report.FindBand("DetailData1")->DataSet, costsTable);
  Report.Functions = {{"function FromDate: TDateTime", "Periode", ""},
                      {"function UserName: string", "Gebruiker", ""},
                      {"function UntilDate: TDateTime", "Periode", ""}};
  auto tree = D.FunctionTree();
  ASSERT_EQ(tree.size(), 2u);
  EXPECT_EQ(tree[0].first, "Periode");
  EXPECT_EQ(tree[0].second.size(), 2u);
  EXPECT_EQ(tree[1].second[0].Declaration, "function UserName: string");
  // The page's rows, then a band's with its events and a text's with its font.
  D.SelectPage();
  EXPECT_EQ(D.Property("PaperName"), "A4");
  D.SetProperty("Variables", "Jaar=2024;Naam=Noord");
  EXPECT_EQ(Report.Variables["Jaar"].AsFloat(), 2024);
  EXPECT_EQ(Report.Variables["Naam"].AsString(), "Noord");
  D.AddBand(bkMasterData);
  D.SetProperty("OnBeforePrint", "MasterData1OnBeforePrint");
  const auto rows = D.Properties();
  auto ds = std::find_if(rows.begin(), rows.end(), [](const TDesignProperty &p) { return p.Name == "DataSet"; });
  ASSERT_NE(ds, rows.end());
  EXPECT_EQ(ds->Choices, (std::vector<std::string>{"", "Kosten", "Sales"}));
  EXPECT_EQ(Report.FindBand("MasterData1")->ScriptOnBeforePrint, "MasterData1OnBeforePrint");
  D.InsertObject(okText, "MasterData1", 0, 0);
  D.SetProperty("FontColor", "#FF0000");
  EXPECT_EQ(D.FindObject("Memo1")->Font.Color, 0x0000FFu); // kept as 0xBBGGRR
  EXPECT_EQ(D.Property("FontColor"), "#FF0000");
  D.SetProperty("FontSize", "8,5");
  EXPECT_DOUBLE_EQ(D.FindObject("Memo1")->Font.Size, 8.5);
  // A value set on several objects reaches each, also those that differed from the first.
  D.InsertObject(okText, "MasterData1", 40, 0);
  D.Select("Memo1");
  D.Select("Memo2", true);
  D.SetProperty("FontSize", "8.5");
  EXPECT_DOUBLE_EQ(D.FindObject("Memo2")->Font.Size, 8.5);
}

TEST_F(ReportDesignerOps, PicturesComeFromFiles) {
  QImage img(96, 48, QImage::Format_RGB32);
  img.fill(Qt::red);
  const std::string file = tl::test::TempPath("logo.png");
  ASSERT_TRUE(img.save(QString::fromStdString(file)));
  D.AddBand(bkTitle);
  auto &p = D.InsertPicture("Title1", file, 3, 2);
  ASSERT_TRUE(p.Picture);
  EXPECT_EQ(*p.Picture, tl::ReadFileBytes(file));
  EXPECT_NEAR(p.Width, 25.4, 0.01); // 96 pixels at 96 dpi
  EXPECT_NEAR(p.Height, 12.7, 0.01);
  const std::string notAPicture = tl::test::TempPath("notes.png");
  tl::WriteFileBytes(notAPicture, "geen plaatje");
  const std::string before = Report.SaveToXml();
  EXPECT_THROW(D.InsertPicture("Title1", notAPicture, 0, 0), EReportError);
  EXPECT_THROW(D.InsertPicture("Title1", tl::test::TempPath("missing.png"), 0, 0), EReportError);
  EXPECT_EQ(Report.SaveToXml(), before);
}

} // namespace

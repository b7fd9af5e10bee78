#include <gtest/gtest.h>

#include "ReportFixture.h"
#include "platform/db/kbmMemTable.h"
#include "platform/report/Report.h"

using namespace tl::report;

namespace {

// A memory table that keeps its rows' region names as a stored property and fills itself
// before each run.
class TRegionTable : public TReportDataComponent {
public:
  TRegionTable() {
    Table.FieldDefs().Add("REGION", ftString, 20);
    Table.FieldDefs().Add("AMOUNT", ftFloat);
  }
  std::string ClassName() const override { return "TTestRegionTable"; }
  TDataSet *DataSet() override { return &Table; }
  std::vector<std::pair<std::string, std::string>> StoredProperties() const override { return {{"Regions", Regions}}; }
  void ReadProperty(const std::string &name, const std::string &value) override {
    if (name == "Regions") Regions = value;
  }
  std::map<std::string, std::vector<TDataItemValues>> StoredCollections() const override {
    std::vector<TDataItemValues> items;
    for (auto &[k, v] : Amounts) items.push_back({{"Region", k}, {"Amount", v}});
    return {{"Amounts", items}};
  }
  void ReadCollectionItem(const std::string &collection, const TDataItemValues &values) override {
    if (collection == "Amounts") Amounts.emplace_back(values.at(0).second, values.at(1).second);
  }
  void BeforeRun(TReport &report) override {
    ++Runs;
    Table.Close();
    Table.CreateTable();
    const double factor = report.Calc("Factor * 2").AsFloat();
    for (auto &[k, v] : Amounts) Table.AppendRecord({Variant(k), Variant(std::stod(v) * factor)});
  }
  TkbmMemTable Table;
  std::string Regions;
  std::vector<std::pair<std::string, std::string>> Amounts;
  int Runs = 0;
};

struct TRegisterOnce {
  TRegisterOnce() {
    RegisterDataComponentClass("TTestRegionTable", [] { return std::make_unique<TRegionTable>(); });
  }
};

void Build(TReport &r) {
  static TRegisterOnce once;
  r.Variables["Factor"] = Variant(1.5);
  auto c = std::make_unique<TRegionTable>();
  c->SetName("Regions");
  c->Regions = "Noord, Zuid";
  c->Amounts = {{"Noord", "10"}, {"Zuid", "20"}};
  r.AddDataComponent(std::move(c));
  auto &d = r.AddBand(bkMasterData, "Data", 6);
  d.DataSet = r.DataSets.at("Regions");
  d.AddText(0, 0, 50, 5, "[Regions.REGION] [AMOUNT]");
}

} // namespace

TEST(ReportDataComponents, StoredWithTheDefinitionAndPreparedBeforeEachRun) {
  TReport r;
  Build(r);
  r.Prepare();
  ASSERT_EQ(r.PageCount(), 1);
  EXPECT_EQ(r.Pages()[0].TextLines(), (std::vector<std::string>{"Noord 30", "Zuid 60"}));

  const std::string xml = r.SaveToXml();
  TReport back;
  back.LoadFromXml(xml);
  EXPECT_EQ(back.SaveToXml(), xml);
  auto *c = dynamic_cast<TRegionTable *>(back.FindDataComponent("regions"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->Regions, "Noord, Zuid");
  back.Variables["Factor"] = Variant(5);
  back.Prepare();
  back.Prepare();
  EXPECT_EQ(c->Runs, 2);
  EXPECT_EQ(back.Pages()[0].TextLines(), (std::vector<std::string>{"Noord 100", "Zuid 200"}));
}

TEST(ReportDataComponents, UnknownClassIsRefusedAndNothingChanges) {
  TReport r;
  Build(r);
  const std::string before = r.SaveToXml();
  std::string xml = before;
  xml.replace(xml.find("TTestRegionTable"), 16, "TOnbekendeTabel");
  EXPECT_THROW(r.LoadFromXml(xml), EReportError);
  EXPECT_EQ(r.SaveToXml(), before);
  auto twin = CreateDataComponent("ttestregiontable");
  ASSERT_NE(twin, nullptr);
  twin->SetName("REGIONS");
  EXPECT_THROW(r.AddDataComponent(std::move(twin)), EReportError);
  EXPECT_EQ(CreateDataComponent("TOnbekendeTabel"), nullptr);
}

TEST(ReportDataComponents, CalcEvaluatesOutsideBands) {
  TReport r;
  r.Variables["Naam"] = Variant(std::string("O'Brien"));
  r.Variables["Jaar"] = Variant(2024);
  EXPECT_EQ(r.Calc("Naam").AsString(), "O'Brien");
  EXPECT_EQ(r.Calc("Jaar + 1").AsInteger(), 2025);
  EXPECT_THROW(r.Calc("Onbekend + 1"), EReportError);
}

#include <gtest/gtest.h>

#include "platform/rtl/Streams.h"
#include "reports/data/frxClass.h"
#include "reports/data/frxDesgn.h"

using namespace tl::report;

namespace {

TEST(ReportComponent, DefinitionTravelsThroughAStreamUnderItsName) {
  TfrxReport r;
  r.ReportOptions.Name = "Omzet per regio";
  r.Engine().Script = "begin end.";
  r.Engine().AddBand(bkMasterData, "Data", 6).AddText(0, 0, 40, 5, "Regel");
  TMemoryStream s;
  r.SaveToStream(&s);

  TfrxReport back;
  s.SetPosition(0);
  back.LoadFromStream(&s);
  EXPECT_EQ(back.ReportOptions.Name, "Omzet per regio");
  EXPECT_EQ(back.Engine().Title, "Omzet per regio");
  EXPECT_EQ(back.Engine().Script, "begin end.");
  ASSERT_NE(back.Engine().FindBand("Data"), nullptr);

  // A damaged definition raises and leaves the loaded one as it was.
  TMemoryStream bad;
  const std::string junk = "<report title=\"x\"><band kind=\"nonsense\"/></report>";
  bad.WriteBuffer(junk.data(), static_cast<int64_t>(junk.size()));
  bad.SetPosition(0);
  EXPECT_THROW(back.LoadFromStream(&bad), EReportError);
  EXPECT_EQ(back.ReportOptions.Name, "Omzet per regio");
  EXPECT_NE(back.Engine().FindBand("Data"), nullptr);
}

TEST(ReportComponent, DesignReportShowsTheCurrentDesignerAndItsWindow) {
  TfrxReport r;

  TfrxDesigner designer;
  std::vector<std::string> order;
  designer.OnShow = [&](TObject *) { order.push_back("show"); };
  designer.OnSaveReport = [&](TfrxReport *, bool) {
    order.push_back("save");
    return true;
  };
  SetFrxDesignerComp(&designer);
  SetDesignerWindow([&](TfrxReport &report, TfrxDesigner *d, bool modal) {
    EXPECT_EQ(&report, &r);
    EXPECT_TRUE(modal);
    order.push_back("window");
    ASSERT_EQ(d, &designer);
    d->OnSaveReport(&report, false);
  });
  r.DesignReport();
  EXPECT_EQ(order, (std::vector<std::string>{"show", "window", "save"}));
  SetDesignerWindow(nullptr);
  SetFrxDesignerComp(nullptr);
}

TEST(ReportComponent, FreedDesignerIsNoLongerCurrent) {
  auto *d = new TfrxDesigner;
  SetFrxDesignerComp(d);
  delete d;
  EXPECT_EQ(frxDesignerComp(), nullptr);
}

} // namespace

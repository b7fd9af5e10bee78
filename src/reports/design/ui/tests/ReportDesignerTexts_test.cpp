#include <gtest/gtest.h>

#include "platform/grid/cxGrid.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/StdCtrls.h"
#include "reports/design/ui/Frm_MainReportDesigner.h"
#include "reports/design/ui/Frm_ReportProperties.h"
#include "ui/tests/TranslatedFixture.h"
#include "ui/un_Translate.h"

// The hub and the properties dialog speak English and French.
namespace {

class ReportDesignerTexts : public tl::test::TTranslatedSessionFixture {
protected:
  void SetUp() override {
    TTranslatedSessionFixture::SetUp();
    UseMdiMainForm();
  }
};

TEST_F(ReportDesignerTexts, WindowsAreTranslatedWhenCreated) {
  struct Case {
    int Language;
    const char *Copy, *Properties, *Added, *Title, *Owned, *Sort;
  } cases[] = {
      {2, "Copy", "Properties", "Added", "Report properties", "Owned by", "Sort order"},
      {5, "Copier", "Propriétés", "Ajouté", "Propriétés du rapport", "Appartient à", "Ordre de tri"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Language);
    Use(c.Language);
    auto *hub = TForm::Create<TfrmMainReportDesigner>(Application);
    EXPECT_EQ(hub->Action("actKopieren")->Caption(), c.Copy);
    EXPECT_EQ(hub->pmuReports->Items()->Items(5)->Caption(), c.Properties);
    EXPECT_EQ(hub->grdTableViewToegevoegd->Caption(), c.Added);
    hub->Free();
    auto *dlg = TForm::Create<TfrmReportProperties>(Application);
    EXPECT_EQ(dlg->Caption(), c.Title);
    EXPECT_EQ(dlg->cbxOwnedBy->Caption(), c.Owned);
    EXPECT_EQ(dlg->Find<TLabel>("lblSequence")->Caption(), c.Sort);
    dlg->Free();
  }
}

} // namespace

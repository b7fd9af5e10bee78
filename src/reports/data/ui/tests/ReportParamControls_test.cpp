#include <gtest/gtest.h>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "reports/data/ui/Frm_ovzSelFilter.h"
#include "reports/data/ui/QvReportParams.h"

namespace {

// A report screen stand-in: it hears its filter panels.
class TTestScreen : public TForm {
  TL_CLASS(TTestScreen, TForm)
public:
  explicit TTestScreen(TComponent *owner) : TForm(owner) {}
  std::vector<std::pair<int, std::string>> Heard;
  void WndProc(TMessage &m) override {
    if (m.Msg == WM_FILTERPANEL) Heard.emplace_back(static_cast<int>(m.WParam), reinterpret_cast<const char *>(m.LParam));
    TForm::WndProc(m);
  }
};

} // namespace

TL_IMPLEMENT_FORM(TTestScreen, TForm)

TEST(ReportParamControls, ControlsFollowTheLinesAndFeedTheParameters) {
  auto *screen = TForm::Create<TTestScreen>(nullptr);
  auto *panel = new TPanel(screen);
  panel->SetParent(screen);
  panel->SetBounds(0, 0, 300, 400);
  auto list = TReportParamList::Parse("Splitsen=TQvRPCheckBox;Checked=False\n"
                                      "Per=TQvRPRadioGroup;Items=Week;Items=Maand;Columns=2;Parent=Splitsen\n"
                                      "Naam=TQvRPEdit;Text=Jansen\n"
                                      "Niets=TGeenBesturing\n");
  int top = 5;
  MakeReportParamControls(list.get(), panel, top, nullptr, nullptr);
  auto *box = dynamic_cast<TQvRPCheckBox *>(screen->FindComponent("TQvRPCheckBox_RP5"));
  auto *group = dynamic_cast<TQvRPRadioGroup *>(screen->FindComponent("TQvRPRadioGroup_RP25"));
  ASSERT_NE(box, nullptr);
  ASSERT_NE(group, nullptr);
  TReportParam *naam = list->Find("Naam");
  auto *edit = dynamic_cast<TQvRPEdit *>(naam->Control);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(box->Left(), 25);
  EXPECT_EQ(box->Width(), 273);
  EXPECT_EQ(edit->Top(), group->Top() + group->Height() + 7);
  EXPECT_EQ(top, edit->Top() + 25);
  EXPECT_EQ(list->Find("Niets")->Control, nullptr);
  EXPECT_FALSE(box->Enabled()); // until the report is checked

  list->SetEnabled(true);
  EXPECT_TRUE(box->Enabled());
  EXPECT_TRUE(edit->Enabled());
  EXPECT_FALSE(group->Enabled()); // its check box is unchecked
  tl::test::Click(box);
  EXPECT_TRUE(list->GetParamValue("Splitsen").AsBoolean());
  EXPECT_TRUE(group->Enabled());
  tl::test::Click(group->Buttons(1));
  EXPECT_EQ(list->GetParamValue("Per").AsInteger(), 1);
  edit->SetText("");
  tl::test::TypeText(edit, "O'Brien");
  EXPECT_EQ(list->GetParamValue("Naam").AsString(), "O'Brien");
  tl::test::Click(box);
  EXPECT_FALSE(group->Enabled());
  screen->Free();
  // The parameters outlive their controls without reaching them.
  EXPECT_EQ(naam->Control, nullptr);
  list->SetEnabled(false);
  list->Find("Splitsen")->SetChecked(true);
}

TEST(ReportParamControls, ControlsOutliveTheirParameters) {
  auto *screen = TForm::Create<TTestScreen>(nullptr);
  auto list = TReportParamList::Parse("Totalen=TQvRPCheckBox\nTitel=TQvRPEdit;Text=x\n");
  int top = 0;
  MakeReportParamControls(list.get(), screen, top, nullptr, nullptr);
  auto *box = dynamic_cast<TQvRPCheckBox *>(list->Find("Totalen")->Control);
  auto *edit = dynamic_cast<TQvRPEdit *>(list->Find("Titel")->Control);
  ASSERT_NE(box, nullptr);
  list.reset();
  EXPECT_EQ(box->ReportParam, nullptr);
  box->SetEnabled(true);
  tl::test::Click(box); // nothing to update any more
  edit->SetText("y");
  screen->Free();
}

TEST(ReportFilterPanels, ButtonOpensAndClosesTheSelection) {
  auto *screen = TForm::Create<TTestScreen>(nullptr);
  auto *panel = TForm::Create<TFrmovzSelFilter>(screen);
  panel->SetCaption("AFD");
  panel->SetFilterCaption("Afdelingen");
  EXPECT_EQ(panel->lblSelFilter->Caption(), "Alle Afdelingen");
  EXPECT_EQ(panel->BtnSelectie->Caption(), "Afdelingen");
  EXPECT_FALSE(panel->BtnSelectieAangepast->Visible());
  tl::test::Click(panel->BtnSelectie);
  EXPECT_EQ(panel->State(), 2);
  tl::test::Click(panel->BtnSelectie);
  EXPECT_EQ(panel->State(), 0);
  EXPECT_EQ(screen->Heard, (std::vector<std::pair<int, std::string>>{{0, "AFD"}, {1, "AFD"}}));

  panel->SetSelectionText("3,1");
  panel->SetCustomized(true);
  panel->SetFilterCaption("Afdelingen");
  EXPECT_EQ(panel->lblSelFilter->Caption(), "Selectie aangepast");
  // The report entries read the panel's selection through their filter lines.
  TReportItem item;
  item.FilterLines = std::make_unique<TStringList>();
  item.FilterLines->AddObject("AFD=wn.AFD_ID", panel->Selection());
  EXPECT_EQ(item.GetFilterWhere(), "(wn.AFD_ID in (3,1))");
  EXPECT_EQ(panel->Selection()->Panel, panel);
  screen->Free();
}

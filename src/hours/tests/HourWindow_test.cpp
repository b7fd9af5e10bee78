// The hour registration window as a user drives it: an employee's block drawn with the mouse and
// one typed with the keyboard on a project, a day copied to the next, the totals per kind, a
// blocked week that refuses a change with its message, the grid per project, and the period and
// input unit dialogs.

#include <gtest/gtest.h>

#include "HourStoreFixture.h"
#include "SessionFixture.h"
#include "db/UniQv.h"
#include "hours/Frm_PeriodeInstelling.h"
#include "hours/Frm_TydReg.h"
#include "hours/TydRegGrid.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/MessageForms.h"

using namespace tl::test;

namespace {

// Answers every message window (OK, or the given button) and keeps its text.
struct TAnswers {
  explicit TAnswers(ScriptedDialogs &d) : Dialogs(d) {}
  void Next(int answer = mrOk) {
    Dialogs.OnModal([this, answer](TCustomForm *f) {
      auto *m = dynamic_cast<TMessageForm *>(f);
      if (!m) {
        f->SetModalResult(answer);
        return;
      }
      Texts.push_back(m->memMessage->Text());
      TButton *b = answer == mrCancel ? m->btnCancel : answer == mrNo ? m->btnNo : m->btnYes && m->btnYes->Visible() ? m->btnYes : m->btnOK;
      if (b && b->Visible())
        Click(b);
      else
        f->SetModalResult(answer);
    });
  }
  ScriptedDialogs &Dialogs;
  std::vector<std::string> Texts;
};

class HourWindow : public TSessionFixture {
protected:
  static void SetUpTestSuite() {
    TSessionFixture::SetUpTestSuite();
    Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM) values (101, 'Kantoor De Horst')");
    Exec("insert into TBL_GEBOUW_NAW (GB_GEBOUWNUMMER, GB_NAAM) values (102, 'School Eemland')");
    Exec("insert into TBL_WERKNEMER_NAW (PE_WERKNEMERNUMMER, PE_NAAM) values (1001, 'Jansen')");
    Exec("insert into TBL_WERKNEMER_GEBOUW_FUNCTIE (GF_WERKNEMER, GF_GEBOUWNUMMER, GF_FUNCTIE) values (1001, 101, 5)");
  }
  void SetUp() override {
    LogOnSession(1);
    for (const char *table : {"TYDDATA", "TBL_AFGEMELDE_UREN", "TBL_AFGEMELDE_UREN_LOG"}) Exec(std::string("delete from ") + table);
    Exec("update GEBOUWDATA set DATA = null");
    UseYear2024(); // the window opens on January 2024, the first open wage period
    SetPeriodUnit(4);
    // The module windows are children of the program's main window.
    FMain = TCustomForm::Create<TForm>(Application);
    FMain->SetFormStyle(fsMDIForm);
    FMain->SetBounds(0, 0, 1280, 1024);
    FPreviousMain = Application->MainForm();
    Application->SetMainForm(FMain);
    FMain->Show();
    form = TForm::Create<TFrm_TydReg>(FMain);
    form->SetBounds(0, 0, 1260, 960);
    form->Show();
    ProcessEvents();
    grid = form->PersonGrid;
  }
  void TearDown() override {
    if (form) form->Free();
    Application->SetMainForm(FPreviousMain);
    FMain->Free();
    TSessionFixture::TearDown();
  }
  TForm *FMain = nullptr;
  TCustomForm *FPreviousMain = nullptr;
  // A drag with the left button over a line of a day row.
  void Drag(TydRegGrid *g, int row, int line, int from, int to) {
    const TPoint a = g->PointOf(row, line, from), b = g->PointOf(row, line, to);
    g->MouseDown(mbLeft, 0, a.X, a.Y);
    g->MouseMove(0, b.X, b.Y);
    g->MouseUp(mbLeft, 0, b.X, b.Y);
  }
  void MouseTo(TydRegGrid *g, int x, int y) { g->MouseMove(0, x, y); }
  int StoredMinutes(int employee, int day) {
    TTydData tyd(nullptr, DefaultDatabaseName);
    const int slot = dagdata::SlotOfDay(day);
    return tyd.ReadDagdata(employee)->DayTotal(slot, slot, {});
  }
  ScriptedDialogs dialogs;
  TAnswers answers{dialogs};
  TFrm_TydReg *form = nullptr;
  TydRegGridPersoon *grid = nullptr;
};

TEST_F(HourWindow, OpensOnTheEmployeeAndThePeriodOfTheUnit) {
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->EmployeeNumber, 1001);
  EXPECT_EQ(grid->FirstDay, 1);
  EXPECT_EQ(grid->EndDay, 32); // January
  EXPECT_EQ(form->Spn_Periode->Value(), 1);
  EXPECT_EQ(form->lblPeriode->Caption(), "Maand");
}

TEST_F(HourWindow, BlocksEnteredWithMouseAndKeyboardCopiedAndCounted) {
  form->Qry_Projecten->Locate("GB_GEBOUWNUMMER", 101);
  form->actProjectToevoegen->Execute();
  ASSERT_EQ(grid->Lines, (std::vector<int>{101}));

  // Monday 1 January, 08:00 to 12:00, drawn with the mouse.
  Drag(grid, 1, 0, 480, 720);
  EXPECT_EQ(StoredMinutes(1001, 1), 240);

  // Tuesday: a click at 13:00 sets the start, 4 and Enter make the block.
  const TPoint at = grid->PointOf(2, 0, 780);
  grid->MouseDown(mbLeft, 0, at.X, at.Y);
  grid->MouseUp(mbLeft, 0, at.X, at.Y);
  TypeText(grid, "4");
  PressKey(grid, VK_RETURN);
  EXPECT_EQ(StoredMinutes(1001, 2), 240);
  EXPECT_EQ(grid->Data()->SegmentIndexAt(dagdata::SlotOfDay(2), 780), 1);

  // Monday copied onto Wednesday from the day column.
  MouseTo(grid, 10, grid->PointOf(1, 0, 0).Y);
  PressKey(grid, 'C', ssCtrl);
  EXPECT_EQ(grid->Selection.size(), 1u);
  MouseTo(grid, 10, grid->PointOf(3, 0, 0).Y);
  PressKey(grid, 'V', ssCtrl);
  EXPECT_EQ(StoredMinutes(1001, 3), 240);
  int s, e;
  grid->Data()->SegmentAt(dagdata::SlotOfDay(3), 500, s, e);
  EXPECT_EQ(s, 480);
  EXPECT_EQ(e, 720);

  // The totals: 12 hours worked, shown per kind and in all.
  EXPECT_EQ(form->KindTotals[0]->Text(), "12:00");
  EXPECT_EQ(form->Edt_Totaal->Text(), "12:00");
  EXPECT_EQ(grid->DayTotalOfRow(1), 240);

  // Sick on Thursday: the kind chosen in the panel gives the block its code.
  Click(form->KindLabels[4]);
  Drag(grid, 4, 0, 480, 540);
  EXPECT_EQ(form->KindTotals[4]->Text(), " 1:00");
  EXPECT_EQ(grid->Data()->Days[dagdata::SlotOfDay(4)][1].Code, 500);
  EXPECT_TRUE(answers.Texts.empty());
}

TEST_F(HourWindow, ABlockedWeekRefusesAChangeWithItsMessage) {
  form->Qry_Projecten->Locate("GB_GEBOUWNUMMER", 101);
  form->actProjectToevoegen->Execute();
  Drag(grid, 1, 0, 480, 720);
  // The week unit, week 1; then block the shown hours.
  SetPeriodUnit(7);
  form->SetPeriodRange();
  form->Spn_Periode->SetValue(1);
  form->Spn_PeriodeChange(nullptr);
  ASSERT_EQ(grid->EndDay - grid->FirstDay, 7);
  answers.Next(mrOk); // "Weet u zeker dat u voor werknemer ... wilt afmelden"
  Click(form->btnBlokkeren);
  ASSERT_EQ(answers.Texts.size(), 1u);
  EXPECT_NE(answers.Texts[0].find("wilt afmelden"), std::string::npos);
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN where AUN_WERKNEMERNUMMER = 1001 and AUN_GEBOUWNUMMER = "
                   "101 and AUN_WEEK = 1")
                .AsInteger(),
            1);
  EXPECT_EQ(Scalar("select AUL_TYPE_WIJZIGING from TBL_AFGEMELDE_UREN_LOG").AsString(), "1");

  answers.Next();
  Drag(grid, 2, 0, 480, 600);
  ASSERT_EQ(answers.Texts.size(), 2u);
  EXPECT_EQ(answers.Texts[1], "Dit gebouw is reeds afgemeld, u kunt niets meer wijzigen!");
  EXPECT_EQ(StoredMinutes(1001, 2), 0);
  answers.Next();
  MouseTo(grid, grid->PointOf(1, 0, 600).X, grid->PointOf(1, 0, 600).Y);
  PressKey(grid, VK_DELETE);
  EXPECT_EQ(answers.Texts.back(), "Deze persoon is al afgemeld, er mag niets meer verwijderd worden!");
  EXPECT_EQ(StoredMinutes(1001, 1), 240);

  // Unblocked, the change goes through.
  answers.Next(mrOk);
  Click(form->btnDeblokkeren);
  Drag(grid, 2, 0, 480, 600);
  EXPECT_EQ(StoredMinutes(1001, 2), 120);
  EXPECT_EQ(Scalar("select count(*) from TBL_AFGEMELDE_UREN_LOG").AsInteger(), 2);
}

TEST_F(HourWindow, PerProjectTheEmployeesOfTheBuildingAreTheLines) {
  form->Qry_Projecten->Locate("GB_GEBOUWNUMMER", 101);
  form->actProjectToevoegen->Execute();
  Drag(grid, 1, 0, 480, 720);
  form->Perform(0x83E8, 0, 0);
  ASSERT_TRUE(form->BuildingGrid);
  EXPECT_FALSE(form->PersonGrid);
  TydRegGridGebouw *b = form->BuildingGrid;
  EXPECT_EQ(b->BuildingNumber, 101);
  EXPECT_EQ(b->Lines, (std::vector<int>{1001}));
  EXPECT_EQ(b->DayTotalOfRow(1), 240);
  // An hour added for the employee on the building's grid lands in the employee's day data.
  Drag(b, 1, 0, 780, 840);
  EXPECT_EQ(StoredMinutes(1001, 1), 300);
  form->Perform(0x83E9, 0, 0);
  ASSERT_TRUE(form->PersonGrid);
  EXPECT_EQ(form->PersonGrid->DayTotalOfRow(1), 300);
}

TEST_F(HourWindow, AnEmployeeWithoutAFunctionGetsNoHours) {
  Exec("insert into TBL_WERKNEMER_NAW (PE_WERKNEMERNUMMER, PE_NAAM) values (1002, 'Pietersen')");
  form->Qry_wknmlijst->Close();
  form->Qry_wknmlijst->Open();
  form->Qry_wknmlijst->Locate("PE_WERKNEMERNUMMER", 1002);
  ASSERT_EQ(grid->EmployeeNumber, 1002);
  form->Qry_Projecten->Locate("GB_GEBOUWNUMMER", 102);
  form->actProjectToevoegen->Execute();
  answers.Next();
  Drag(grid, 1, 0, 480, 720);
  ASSERT_EQ(answers.Texts.size(), 1u);
  EXPECT_EQ(answers.Texts[0], "Er is geen functie toegekend aan de werknemer\r\ner kan dus nog geen invoer plaats vinden");
  EXPECT_EQ(StoredMinutes(1002, 1), 0);
}

TEST_F(HourWindow, QuickFillSpreadsHoursOverWorkingDays) {
  form->Qry_Projecten->Locate("GB_GEBOUWNUMMER", 101);
  form->actProjectToevoegen->Execute();
  grid->CurrentRow = 5; // Friday 5 January
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TFrm_AutomatischVullen *>(f);
    ASSERT_TRUE(d);
    d->edtDagen->SetText("3");
    d->edtUren->SetText("10");
    d->edtStart->SetText("8:00");
    Click(d->btnOk);
  });
  Click(form->btnSnelVullen);
  EXPECT_EQ(StoredMinutes(1001, 5), 199);
  EXPECT_EQ(StoredMinutes(1001, 6) + StoredMinutes(1001, 7), 0); // the weekend is skipped
  EXPECT_EQ(StoredMinutes(1001, 8), 199);
  EXPECT_EQ(StoredMinutes(1001, 9), 202);
}

TEST(HourUnitDialogs, PeriodUnitIsChosenOnlyWithOk) {
  SetPeriodUnit(4);
  ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TPeriodeInstelling *>(f);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Rdo_Maand_Scherm->Checked());
    Click(d->Rdo_Week_Scherm);
    Click(d->btnCancel);
  });
  EXPECT_FALSE(ChoosePeriodUnit());
  EXPECT_EQ(PeriodUnit(), 4);
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TPeriodeInstelling *>(f);
    Click(d->Rdo_Week_Scherm);
    Click(d->btnOk);
  });
  EXPECT_TRUE(ChoosePeriodUnit());
  EXPECT_EQ(PeriodUnit(), 7);
  SetPeriodUnit(4);
}

TEST(HourUnitDialogs, InputUnitTakesTheCheckedMinutes) {
  ScriptedDialogs dialogs;
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TFrm_TijdeenheidSel *>(f);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->Rdo_Kwart->Checked());
    Click(d->Rdo_uur);
    Click(d->btnOk);
  });
  EXPECT_EQ(ChooseInputUnit(nullptr, 15), 60);
  dialogs.OnModal([](TCustomForm *f) {
    auto *d = dynamic_cast<TFrm_TijdeenheidSel *>(f);
    for (TRadioButton *b : d->Buttons()) EXPECT_FALSE(b->Checked());
    Click(d->btnOk);
  });
  EXPECT_EQ(ChooseInputUnit(nullptr, 20), 20); // no button of 20 minutes: it stays
}

} // namespace

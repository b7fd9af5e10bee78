#include <gtest/gtest.h>

#include <fstream>

#include <QImage>
#include <QWidget>

#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/HtmlCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/TestKit.h"
#include "platform/vcl/ToolEdit.h"

namespace {

struct ControlsFixture : ::testing::Test {
  void SetUp() override {
    form = TForm::Create<TForm>(Application);
    form->SetBounds(0, 0, 500, 400);
    form->Show();
  }
  void TearDown() override { form->Free(); }
  template <class C> C *Add(TWinControl *parent = nullptr) {
    auto *c = new C(form);
    c->SetParent(parent ? parent : form);
    return c;
  }
  TForm *form = nullptr;
};

TEST_F(ControlsFixture, AlignedControlsShareTheClientAreaAndAnchorsFollowResizes) {
  auto *top = Add<TPanel>();
  top->SetAlign(alTop);
  top->SetHeight(30);
  auto *bottom = Add<TPanel>();
  bottom->SetAlign(alBottom);
  bottom->SetHeight(20);
  auto *left = Add<TPanel>();
  left->SetAlign(alLeft);
  left->SetWidth(100);
  auto *client = Add<TPanel>();
  client->SetAlign(alClient);
  auto *okButton = Add<TButton>(client);
  okButton->SetBounds(200, 300, 75, 25);
  okButton->SetAnchors(akRight | akBottom);
  EXPECT_EQ(client->BoundsRect(), Rect(100, 30, 500, 380));
  EXPECT_EQ(left->BoundsRect(), Rect(0, 30, 100, 380));
  form->SetBounds(0, 0, 600, 450);
  EXPECT_EQ(client->BoundsRect(), Rect(100, 30, 600, 430));
  EXPECT_EQ(okButton->Left(), 300);
  EXPECT_EQ(okButton->Top(), 350);
  top->SetVisible(false);
  EXPECT_EQ(client->Top(), 0);
}

// A button, check box or radio button with a caption longer than its designed width widens to
// show it whole, in the language the caption is shown in; one that fits keeps its width.
TEST_F(ControlsFixture, ButtonsWidenToShowTheirCaptionWhole) {
  tl::SetTranslateHook([](const std::string &s) {
    return s == "Opslaan" ? "Enregistrer sous un autre nom de fichier" : s;
  });
  auto *saveAs = Add<TButton>();
  saveAs->SetBounds(4, 4, 75, 25);
  saveAs->SetCaption("Opslaan");
  auto *check = Add<TCheckBox>();
  check->SetBounds(4, 40, 60, 18);
  check->SetCaption("Afficher l'info-bulle des jours particuliers");
  auto *radio = Add<TRadioButton>();
  radio->SetBounds(4, 70, 50, 18);
  radio->SetCaption("Rechercher uniquement dans la sélection");
  auto *ok = Add<TButton>();
  ok->SetBounds(4, 100, 120, 25);
  ok->SetCaption("Ok");
  tl::test::ProcessEvents();
  EXPECT_EQ(tl::test::FindCutTexts(form).size(), 3u) << "the long captions are cut before";
  for (TButtonControl *c : std::initializer_list<TButtonControl *>{saveAs, check, radio, ok})
    c->WidenToCaption();
  tl::test::ProcessEvents();
  tl::SetTranslateHook(nullptr);
  for (const tl::test::CutText &c : tl::test::FindCutTexts(form))
    ADD_FAILURE() << c.Control << " \"" << c.Text << "\" needs " << c.Needed << " px, has " << c.Room;
  EXPECT_GT(saveAs->Width(), 200) << "measured in the language shown, not the designed caption";
  EXPECT_EQ(ok->Width(), 120) << "a caption that fits keeps the designed width";
}

TEST_F(ControlsFixture, LabelAutoSizeAndWordWrap) {
  auto *lbl = Add<TLabel>();
  lbl->SetCaption("Kort");
  int shortWidth = lbl->Width();
  lbl->SetCaption("Een veel langere omschrijving");
  EXPECT_GT(lbl->Width(), shortWidth);
  int oneLine = lbl->Height();
  lbl->SetWordWrap(true);
  lbl->SetWidth(40);
  lbl->AdjustBounds();
  EXPECT_EQ(lbl->Width(), 40);
  EXPECT_GT(lbl->Height(), oneLine * 2);
}

TEST_F(ControlsFixture, ComboBoxStylesItemsWithObjectsAndChoice) {
  auto *cb = Add<TComboBox>();
  TObject a, b;
  cb->Items()->AddObject("Nederland", &a);
  cb->Items()->AddObject("Frankrijk", &b);
  int changes = 0;
  cb->OnChange = [&](TObject *) { ++changes; };
  tl::test::ChooseItem(cb, 1);
  EXPECT_EQ(cb->ItemIndex(), 1);
  EXPECT_EQ(cb->Text(), "Frankrijk");
  EXPECT_EQ(cb->SelectedObject(), &b);
  EXPECT_EQ(changes, 1);
  tl::test::TypeText(cb, "Bel");
  EXPECT_EQ(cb->ItemIndex(), -1);
  cb->SetStyle(csDropDownList);
  cb->SetText("Duitsland");
  EXPECT_EQ(cb->Text(), "");
  cb->SetText("nederland");
  EXPECT_EQ(cb->ItemIndex(), 0);
  int drops = 0;
  cb->OnDropDown = [&](TObject *) { ++drops; };
  cb->SetDroppedDown(true);
  EXPECT_TRUE(cb->DroppedDown());
  cb->SetDroppedDown(false);
  EXPECT_EQ(drops, 1);
}

TEST_F(ControlsFixture, ListBoxAndCheckListBoxSelection) {
  auto *lb = Add<TListBox>();
  lb->Items()->SetCommaText("a,b,c,d");
  lb->SetMultiSelect(true);
  tl::test::ChooseRow(lb, 1);
  tl::test::ChooseRow(lb, 3, ssShift);
  EXPECT_EQ(lb->SelCount(), 3);
  tl::test::ChooseRow(lb, 2, ssCtrl);
  EXPECT_FALSE(lb->Selected(2));
  EXPECT_EQ(lb->SelCount(), 2);

  auto *cl = Add<TCheckListBox>();
  cl->Items()->SetCommaText("x,y");
  int checks = 0;
  cl->OnClickCheck = [&](TObject *) { ++checks; };
  cl->UserToggle(1);
  EXPECT_TRUE(cl->Checked(1));
  cl->SetItemEnabled(0, false);
  cl->UserToggle(0);
  EXPECT_FALSE(cl->Checked(0));
  EXPECT_EQ(checks, 1);
}

TEST_F(ControlsFixture, PageControlWithSheetsMadeAtRunTime) {
  auto *pc = Add<TPageControl>();
  pc->SetAlign(alClient);
  std::vector<TTabSheet *> sheets;
  for (const char *cap : {"Algemeen", "Adres", "Notities"}) {
    auto *ts = new TTabSheet(pc);
    ts->SetPageControl(pc);
    ts->SetCaption(cap);
    sheets.push_back(ts);
  }
  EXPECT_EQ(pc->PageCount(), 3);
  EXPECT_EQ(pc->ActivePage(), sheets[0]);
  EXPECT_TRUE(sheets[0]->Visible());
  EXPECT_FALSE(sheets[1]->Visible());
  int changes = 0;
  bool allow = true;
  pc->OnChange = [&](TObject *) { ++changes; };
  pc->OnChanging = [&](TObject *, bool &ok) { ok = allow; };
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(pc->VisibleTabCount(), 2);
  pc->UserSelectTab(1); // the second visible tab is "Notities"
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  EXPECT_EQ(changes, 1);
  allow = false;
  pc->UserSelectTab(0);
  EXPECT_EQ(pc->ActivePage(), sheets[2]);
  // Sheets fill the page area under the tabs.
  EXPECT_EQ(sheets[2]->Width(), pc->Width());
  EXPECT_LT(sheets[2]->Height(), pc->Height());
  int drawn = 0;
  pc->SetOwnerDraw(true);
  pc->OnDrawTab = [&](TObject *, int, const TRect &, bool) { ++drawn; };
  tl::test::GrabToPng(form, "pagecontrol.png");
  EXPECT_GE(drawn, 2);
  sheets[2]->Free();
  EXPECT_EQ(pc->PageCount(), 2);
  EXPECT_NE(pc->ActivePage(), nullptr);
}

TEST_F(ControlsFixture, EmbeddedFormFillsAPanelWithoutBorder) {
  auto *host = Add<TPanel>();
  host->SetBounds(0, 0, 300, 200);
  host->SetBevelOuter(bvNone);
  auto *view = TForm::Create<TForm>(form);
  view->SetParent(host);
  view->SetBorderStyle(bsNone);
  view->SetAlign(alClient);
  auto *edt = Add<TEdit>(view);
  view->Show();
  EXPECT_EQ(view->BoundsRect(), host->ClientRect());
  EXPECT_EQ(edt->TopForm(), form);
  edt->SetFocus();
  EXPECT_EQ(form->ActiveControl(), edt);
}

TEST_F(ControlsFixture, RadioGroupSpeedButtonsAndToolBar) {
  auto *rg = Add<TRadioGroup>();
  rg->Items()->SetCommaText("Dag,Week,Maand");
  int clicks = 0;
  rg->OnClick = [&](TObject *) { ++clicks; };
  tl::test::Click(rg->Buttons(2));
  EXPECT_EQ(rg->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);

  auto *sb1 = Add<TSpeedButton>();
  auto *sb2 = Add<TSpeedButton>();
  sb1->SetGroupIndex(1);
  sb2->SetGroupIndex(1);
  tl::test::Click(sb1);
  EXPECT_TRUE(sb1->Down());
  tl::test::Click(sb2);
  EXPECT_TRUE(sb2->Down());
  EXPECT_FALSE(sb1->Down());
  tl::test::Click(sb2); // without AllowAllUp the last one stays down
  EXPECT_TRUE(sb2->Down());

  auto *tb = Add<TToolBar>();
  auto *b1 = Add<TToolButton>(tb);
  b1->SetCaption("Nieuw");
  b1->SetLeft(0);
  auto *sep = Add<TToolButton>(tb);
  sep->SetStyle(tbsSeparator);
  sep->SetLeft(30);
  auto *edt = Add<TEdit>(tb);
  edt->SetLeft(40);
  edt->SetWidth(80);
  auto *drop = Add<TToolButton>(tb);
  drop->SetStyle(tbsDropDown);
  drop->SetLeft(200);
  auto *pm = new TPopupMenu(form);
  drop->SetDropdownMenu(pm);
  tb->Realign();
  EXPECT_EQ(b1->Left(), 0);
  EXPECT_EQ(sep->Left(), b1->Width());
  EXPECT_EQ(edt->Left(), sep->Left() + sep->Width());
  EXPECT_EQ(drop->Left(), edt->Left() + edt->Width());
  EXPECT_EQ(tb->ButtonCount(), 3);
  tl::test::ScriptedDialogs dialogs;
  drop->ClickDropDown();
  EXPECT_EQ(dialogs.Last().Menu, pm);
}

TEST_F(ControlsFixture, SplitterResizesItsNeighbour) {
  auto *left = Add<TPanel>();
  left->SetAlign(alLeft);
  left->SetWidth(120);
  auto *split = Add<TSplitter>();
  split->SetLeft(130);
  split->SetAlign(alLeft);
  auto *rest = Add<TPanel>();
  rest->SetAlign(alClient);
  EXPECT_EQ(split->ResizeControl(), left);
  split->MoveBy(40);
  EXPECT_EQ(left->Width(), 160);
  EXPECT_EQ(split->Left(), 160);
  split->MoveBy(-500);
  EXPECT_EQ(left->Width(), split->MinSize());
}

TEST_F(ControlsFixture, MaskEditKeepsItsMask) {
  auto *me = Add<TMaskEdit>();
  me->SetEditMask("!99/99/0000;1;_");
  tl::test::TypeText(me, "3112");
  EXPECT_EQ(me->EditText(), "31/12/____");
  EXPECT_THROW(me->ValidateEdit(), EDBEditError);
  me->SetText("31122024");
  EXPECT_EQ(me->Text(), "31/12/2024");
  EXPECT_NO_THROW(me->ValidateEdit());
  me->SetEditMask(">LL-000;0;_");
  me->SetText("ab123");
  EXPECT_EQ(me->EditText(), "AB-123");
  EXPECT_EQ(me->Text(), "AB123");
}

TEST_F(ControlsFixture, SpinCurrencyAndCalculatorEdits) {
  auto *spin = Add<TSpinEdit>();
  spin->SetMinValue(1);
  spin->SetMaxValue(5);
  spin->SetValue(4);
  tl::test::PressKey(spin, VK_UP);
  tl::test::PressKey(spin, VK_UP);
  EXPECT_EQ(spin->Value(), 5);

  auto *cur = Add<TCurrencyEdit>();
  cur->SetValue(1234.5);
  EXPECT_EQ(cur->Text(), "1.234,50");
  cur->SetFocus();
  cur->SelectAll();
  tl::test::TypeText(cur, "12.75");
  auto *other = Add<TEdit>();
  other->SetFocus();
  EXPECT_DOUBLE_EQ(cur->Value(), 12.75);
  EXPECT_EQ(cur->Text(), "12,75");

  EXPECT_DOUBLE_EQ(TCalcEdit::Evaluate("12,5*4+1"), 51.0);
  EXPECT_DOUBLE_EQ(TCalcEdit::Evaluate("(2+3)*2"), 10.0);
  EXPECT_THROW(TCalcEdit::Evaluate("2+"), EConvertError);
  EXPECT_THROW(TCalcEdit::Evaluate("1/0"), EZeroDivide);
}

TEST_F(ControlsFixture, ButtonEditDateEditAndFileNameEdit) {
  auto *be = Add<TButtonEdit>();
  be->AddButton("...");
  be->AddButton("X");
  be->Buttons(1).Default = true;
  std::vector<int> pressed;
  be->OnButtonClick = [&](TObject *, int index) { pressed.push_back(index); };
  be->ButtonClick(0);
  tl::test::PressKey(be, VK_RETURN, ssCtrl);
  be->Buttons(0).Enabled = false;
  be->ButtonClick(0);
  EXPECT_EQ(pressed, (std::vector<int>{0, 1}));

  auto *de = Add<TDateEdit>();
  int changes = 0;
  de->OnDateChange = [&](TObject *) { ++changes; };
  de->ButtonClick(0);
  EXPECT_EQ(de->Date(), Date());
  de->ButtonClick(1);
  EXPECT_TRUE(de->Empty());
  EXPECT_EQ(de->Text(), "");
  EXPECT_EQ(changes, 2);
  tl::test::TypeText(de, "15-01-2024");
  EXPECT_EQ(de->Date(), EncodeDate(2024, 1, 15));

  tl::test::ScriptedDialogs dialogs;
  auto *fe = Add<TFilenameEdit>();
  fe->SetFilter("CSV (*.csv)|*.csv");
  dialogs.AnswerFile("/data/uren.csv");
  fe->ButtonClick(0);
  EXPECT_EQ(fe->FileName(), "/data/uren.csv");
  EXPECT_EQ(dialogs.Last().Filter, "CSV (*.csv)|*.csv");
}

TEST_F(ControlsFixture, MonthCalendarStartsOnMondayWithIsoWeekNumbers) {
  auto *mc = Add<TMonthCalendar>();
  mc->SetFirstDayOfWeek(dowMonday);
  mc->SetWeekNumbers(true);
  mc->SetDate(EncodeDate(2026, 1, 14));
  auto days = mc->VisibleDays();
  EXPECT_EQ(days.front(), EncodeDate(2025, 12, 29)); // the Monday before 1 January 2026
  EXPECT_EQ(DayOfTheWeek(days.front()), 1);
  auto weeks = mc->VisibleWeekNumbers();
  EXPECT_EQ(weeks[0], 1);
  EXPECT_EQ(weeks[1], 2);
  int changes = 0;
  mc->OnChange = [&](TObject *) { ++changes; };
  mc->UserClickDate(EncodeDate(2026, 1, 20));
  EXPECT_EQ(mc->Date(), EncodeDate(2026, 1, 20));
  EXPECT_EQ(changes, 1);
  mc->SetMultiSelect(true);
  mc->SetMaxSelectRange(62);
  mc->SetEndDate(EncodeDate(2026, 6, 1));
  EXPECT_EQ(mc->EndDate(), EncodeDate(2026, 1, 20) + 61);
}

TEST_F(ControlsFixture, ProgressBarAndTimerOnAManualClock) {
  auto *pb = Add<TProgressBar>();
  pb->SetMax(3);
  pb->SetStep(1);
  for (int i = 0; i < 5; ++i) pb->StepIt();
  EXPECT_EQ(pb->Position(), 3);

  tl::test::ManualClock clock;
  auto *t = new TTimer(form);
  t->SetInterval(250);
  int ticks = 0;
  t->OnTimer = [&](TObject *) {
    if (++ticks == 3) t->SetEnabled(false);
  };
  clock.Advance(249);
  EXPECT_EQ(ticks, 0);
  clock.Advance(1);
  EXPECT_EQ(ticks, 1);
  clock.Advance(10000);
  EXPECT_EQ(ticks, 3);
}

TEST(MiniHtml, TagsBecomeRichTextAndPlainText) {
  std::string html = "<BR><IND x=\"20\"><B>taal</B><BR><FONT color=\"clRed\">rood</FONT> &amp; <P align=\"right\">rechts</P>";
  EXPECT_EQ(tl::MiniHtmlToPlainText(html), "\ntaal\nrood & rechts");
  std::string rich = tl::MiniHtmlToRichText(html);
  EXPECT_NE(rich.find("<b>taal</b>"), std::string::npos);
  EXPECT_NE(rich.find("color:#FF0000"), std::string::npos);
  EXPECT_NE(rich.find("<p align=\"right\">"), std::string::npos);
}

// Where a label's text begins: the first column with ink in the grabbed label.
int FirstInkColumn(TControl *c) {
  QImage img = tl::vcl::ExistingWidget(c)->grab().toImage();
  const QRgb bg = img.pixel(img.width() - 1, img.height() - 1);
  for (int x = 0; x < img.width(); ++x)
    for (int y = 0; y < img.height(); ++y)
      if (img.pixel(x, y) != bg) return x;
  return -1;
}

TEST_F(ControlsFixture, IndentsPlaceTextAtTheirPixel) {
  auto *lbl = Add<THtmlLabel>();
  lbl->SetBounds(0, 0, 300, 40);
  auto *pnl = Add<THtmlPanel>();
  pnl->SetBounds(0, 50, 300, 40);
  tl::test::Realize(form);
  struct Case {
    const char *Html;
    int Lo, Hi; // where the first ink may be (a glyph's own side bearing)
  } cases[] = {
      {"<B>Selectie</B>", 0, 3},
      {"<IND x=\"40\"><B>Selectie</B>", 40, 43},
      {"<IND x=\"120\">Selecteer", 120, 123},
      {"<BR><IND x=\"60\">tweede regel", 60, 63},
  };
  for (const auto &k : cases) {
    lbl->SetHTMLText(k.Html);
    const int x = FirstInkColumn(lbl);
    EXPECT_GE(x, k.Lo) << k.Html;
    EXPECT_LE(x, k.Hi) << k.Html;
    // The panel keeps a two-pixel margin inside.
    pnl->SetHTMLText(k.Html);
    const int px = FirstInkColumn(pnl);
    EXPECT_GE(px, k.Lo + 2) << k.Html;
    EXPECT_LE(px, k.Hi + 2) << k.Html;
  }
  // A second indent on the line places the text after it at its own pixel.
  lbl->SetHTMLText("<IND x=\"150\">b");
  const int alone = FirstInkColumn(lbl);
  lbl->SetHTMLText("<IND x=\"20\">a<IND x=\"150\">b");
  QImage img = tl::vcl::ExistingWidget(lbl)->grab().toImage();
  const QRgb bg = img.pixel(img.width() - 1, img.height() - 1);
  bool inkAtB = false, inkBetween = false;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 40; x < 145; ++x) inkBetween |= img.pixel(x, y) != bg;
    for (int x = alone; x < alone + 6; ++x) inkAtB |= img.pixel(x, y) != bg;
  }
  EXPECT_TRUE(inkAtB);
  EXPECT_FALSE(inkBetween);
}

TEST_F(ControlsFixture, RichEditLoadsAndSavesRtfAndPlainText) {
  auto *re = Add<TRichEdit>();
  re->Lines()->Add("Eerste regel");
  re->Lines()->Add("Tweede regel");
  re->SetSelStart(0);
  re->SetSelLength(6);
  re->SetSelBold(true);
  std::string dir = tl::test::TempDir();
  re->SaveToFile(dir + "/memo.rtf");
  re->SetPlainText(true);
  re->SaveToFile(dir + "/memo.txt");
  std::ifstream txt(dir + "/memo.txt");
  std::string content((std::istreambuf_iterator<char>(txt)), std::istreambuf_iterator<char>());
  EXPECT_EQ(content, "Eerste regel\r\nTweede regel\r\n");

  auto *re2 = Add<TRichEdit>();
  re2->LoadFromFile(dir + "/memo.rtf");
  EXPECT_EQ(re2->Lines()->Count(), 2);
  EXPECT_EQ(re2->Lines()->Strings(1), "Tweede regel");
  EXPECT_EQ(re2->RichText().rfind("{\\rtf1", 0), 0u);
  re2->SetSelStart(1);
  re2->SetSelLength(2);
  EXPECT_EQ(re2->SelAttributes()->Style() & fsBold, fsBold);
  re2->SetSelStart(8);
  re2->SetSelLength(2);
  EXPECT_EQ(re2->SelAttributes()->Style() & fsBold, 0u);
  // A file that is not RTF shows as the text it is.
  re2->LoadFromFile(dir + "/memo.txt");
  EXPECT_EQ(re2->Lines()->Strings(0), "Eerste regel");
}

TEST_F(ControlsFixture, RichEditAttributesOfSelectionTypingAndParagraphs) {
  auto *re = Add<TRichEdit>();
  re->SetRichText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 een twee\\par drie}");
  ASSERT_EQ(re->Lines()->Count(), 2);
  EXPECT_EQ(re->SelAttributes()->Name(), "Arial");
  EXPECT_EQ(re->SelAttributes()->Size(), 10);
  // Formatting a selection touches only that.
  re->SetSelStart(4);
  re->SetSelLength(4);
  re->SelAttributes()->SetStyle(fsItalic | fsUnderline);
  re->SelAttributes()->SetSize(14);
  EXPECT_EQ(re->SelAttributes()->Style(), fsItalic | fsUnderline);
  re->SetSelStart(0);
  re->SetSelLength(3);
  EXPECT_EQ(re->SelAttributes()->Style(), 0u);
  EXPECT_EQ(re->SelAttributes()->Size(), 10);
  // Without a selection the attributes are those of the text typed next.
  re->SetSelStart(3);
  re->DefAttributes()->SetStyle(fsBold);
  re->SetSelText("!");
  EXPECT_EQ(re->Lines()->Strings(0), "een! twee");
  re->SetSelStart(3);
  re->SetSelLength(1);
  EXPECT_EQ(re->SelAttributes()->Style(), fsBold);
  re->SetSelStart(0);
  re->SetSelLength(2);
  EXPECT_EQ(re->SelAttributes()->Style(), 0u);
  // Paragraph indents in points; the other lines counted from the first.
  re->SetSelStart(12);
  re->SetSelLength(0);
  re->Paragraph()->SetFirstIndent(18);
  re->Paragraph()->SetLeftIndent(36);
  re->Paragraph()->SetRightIndent(9);
  re->Paragraph()->SetAlignment(taCenter);
  EXPECT_EQ(re->Paragraph()->FirstIndent(), 18);
  EXPECT_EQ(re->Paragraph()->LeftIndent(), 36);
  EXPECT_EQ(re->Paragraph()->RightIndent(), 9);
  re->SetSelStart(0);
  EXPECT_EQ(re->Paragraph()->FirstIndent(), 0);
  EXPECT_EQ(re->Paragraph()->Alignment(), taLeftJustify);
  std::string rtf = re->RichText();
  // First line at 18 pt (360 twips), the others at 54 pt (1080 twips), right 9 pt.
  EXPECT_NE(rtf.find("\\pard\\qc\\fi-720\\li1080\\ri180"), std::string::npos) << rtf;
  re->Paragraph()->SetNumbering(nsBullet);
  EXPECT_EQ(re->Paragraph()->Numbering(), nsBullet);
  EXPECT_TRUE(re->CanUndo());
  re->Undo();
  EXPECT_EQ(re->Paragraph()->Numbering(), nsNone);
}

} // namespace

namespace {

TEST_F(ControlsFixture, StatusBarImageStretchDatePickerAndScrollBox) {
  auto *sb = Add<TStatusBar>();
  sb->AddPanel(100, "Gebruiker");
  sb->AddPanel(50);
  sb->SetPanelText(1, "2024");
  EXPECT_EQ(sb->Panels(1)->Text, "2024");
  EXPECT_EQ(sb->Align(), alBottom);
  EXPECT_EQ(sb->Top() + sb->Height(), form->ClientHeight());

  auto *img = Add<TImage>();
  img->SetBounds(0, 0, 100, 50);
  TBitmap pic(20, 10);
  img->Picture()->SetGraphic(&pic);
  EXPECT_EQ(img->DestRect(), Rect(0, 0, 20, 10));
  img->SetStretch(true);
  EXPECT_EQ(img->DestRect(), Rect(0, 0, 100, 50));
  img->SetProportional(true);
  img->SetCenter(true);
  EXPECT_EQ(img->DestRect(), Rect(0, 0, 100, 50));
  img->SetBounds(0, 0, 100, 100);
  EXPECT_EQ(img->DestRect(), Rect(0, 25, 100, 75));

  auto *dtp = Add<TDateTimePicker>();
  int changes = 0;
  dtp->OnChange = [&](TObject *) { ++changes; };
  dtp->SetDate(EncodeDate(2024, 2, 29));
  EXPECT_EQ(changes, 0); // set in code, no change event
  dtp->UserSetDateTime(EncodeDate(2024, 3, 1));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(dtp->Date(), EncodeDate(2024, 3, 1));

  auto *box = Add<TScrollBox>();
  box->SetBounds(0, 0, 100, 100);
  auto *far = Add<TPanel>(box);
  far->SetBounds(0, 400, 50, 50);
  box->ScrollInView(far);
  tl::test::ProcessEvents();
  EXPECT_GT(box->ScrollPosition().Y, 0);
}

} // namespace

namespace {
TEST_F(ControlsFixture, CheckBoxCyclesAndRadioButtonsExcludeEachOther) {
  auto *cb = Add<TCheckBox>();
  int clicks = 0;
  cb->OnClick = [&](TObject *) { ++clicks; };
  cb->SetAllowGrayed(true);
  tl::test::Click(cb);
  EXPECT_EQ(cb->State(), cbGrayed);
  tl::test::Click(cb);
  EXPECT_EQ(cb->State(), cbChecked);
  tl::test::Click(cb);
  EXPECT_EQ(cb->State(), cbUnchecked);
  cb->SetChecked(true); // in code, as the platform: OnClick runs too
  EXPECT_EQ(clicks, 4);

  auto *gb = Add<TGroupBox>();
  auto *r1 = Add<TRadioButton>(gb);
  auto *r2 = Add<TRadioButton>(gb);
  auto *other = Add<TRadioButton>(); // another parent, another group
  other->SetChecked(true);
  tl::test::Click(r1);
  tl::test::Click(r2);
  EXPECT_FALSE(r1->Checked());
  EXPECT_TRUE(r2->Checked());
  EXPECT_TRUE(other->Checked());

  auto *bb = Add<TBitBtn>();
  bb->SetKind(bkCancel);
  EXPECT_EQ(bb->ModalResult(), mrCancel);
  EXPECT_TRUE(bb->Cancel());
}
} // namespace

#include <gtest/gtest.h>

#include "platform/grid/GridTestKit.h"
#include "platform/rtl/TypInfo.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"
#include "ui/controls/BOGrid.h"

namespace {

class TShiftBO : public TBO {
  TL_CLASS(TShiftBO, TBO)
public:
  std::string Naam;
  int Uren = 0;
  bool Vast = false;
  int Soort = 0;
  const std::string &GetNaam() const { return Naam; }
  void SetNaam(const std::string &v) { Naam = v; }
  int GetUren() const { return Uren; }
  void SetUren(int v) { Uren = v; }
  bool GetVast() const { return Vast; }
  void SetVast(bool v) { Vast = v; }
  int GetSoort() const { return Soort; }
  void SetSoort(int v) { Soort = v; }
};
TL_IMPLEMENT_CLASS(TShiftBO, TBO)
TL_PUBLISHED(TShiftBO) {
  P.String("Naam", &TShiftBO::GetNaam, &TShiftBO::SetNaam);
  P.Integer("Uren", &TShiftBO::GetUren, &TShiftBO::SetUren);
  P.Boolean("Vast", &TShiftBO::GetVast, &TShiftBO::SetVast);
  P.Integer("Soort", &TShiftBO::GetSoort, &TShiftBO::SetSoort);
}

// A shift colour and the font its label prints in.
class TStyleBO : public TBO {
  TL_CLASS(TStyleBO, TBO)
public:
  TStyleBO() : Lettertype(std::make_unique<TFont>()) {}
  int Kleur = 0;
  std::unique_ptr<TFont> Lettertype;
  int GetKleur() const { return Kleur; }
  void SetKleur(int v) { Kleur = v; }
  TFont *GetLettertype() const { return Lettertype.get(); }
  void SetLettertype(TFont *f) { Lettertype->Assign(f); }
};
TL_IMPLEMENT_CLASS(TStyleBO, TBO)
TL_PUBLISHED(TStyleBO) {
  P.Integer("Kleur", &TStyleBO::GetKleur, &TStyleBO::SetKleur);
  P.Object<TFont>("Lettertype", &TStyleBO::GetLettertype, &TStyleBO::SetLettertype);
}

// A shift's begin and end time.
class TTimesBO : public TBO {
  TL_CLASS(TTimesBO, TBO)
public:
  TDateTime Begin = 0, Eind = 0;
  TDateTime GetBegin() const { return Begin; }
  void SetBegin(TDateTime v) { Begin = v; }
  TDateTime GetEind() const { return Eind; }
  void SetEind(TDateTime v) { Eind = v; }
};
TL_IMPLEMENT_CLASS(TTimesBO, TBO)
TL_PUBLISHED(TTimesBO) {
  P.DateTime("Begin", &TTimesBO::GetBegin, &TTimesBO::SetBegin);
  P.DateTime("Eind", &TTimesBO::GetEind, &TTimesBO::SetEind);
}

class BOGridTest : public ::testing::Test {
protected:
  void SetUp() override {
    form = TForm::Create<TForm>(nullptr);
    form->SetBounds(0, 0, 500, 300);
    grid = new TBOGrid(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 480, 280);
    const char *names[] = {"Bram", "anna", "Cees"};
    const int hours[] = {8, 4, 6};
    for (int i = 0; i < 3; ++i) {
      auto *o = new TShiftBO;
      o->Naam = names[i];
      o->Uren = hours[i];
      o->Soort = i + 1;
      list.Add(o);
    }
    grid->SetBOList(&list);
    auto col = [this](const char *name, TBOFieldType type, const std::string &values = "") {
      auto *c = new TBOColumn(name, name, 80, false, values, false);
      c->SetFieldType(type);
      grid->BOColumns()->AddColumn(c);
    };
    col("Naam", TBOFieldType::ftString);
    col("Uren", TBOFieldType::ftInteger);
    col("Vast", TBOFieldType::ftBoolean);
    col("Soort", TBOFieldType::ftInteger, "1=Dag\n2=Nacht");
    form->Show();
    tl::test::ProcessEvents();
  }
  void TearDown() override {
    grid->SetBOList(nullptr);
    form->Free();
  }
  std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (int r = 1; r < grid->RowCount(); ++r) out.push_back(grid->GetCellText(c, r));
    return out;
  }
  TForm *form = nullptr;
  TBOGrid *grid = nullptr;
  TBOList list;
};

using V = std::vector<std::string>;

TEST_F(BOGridTest, CellsShowTheirPropertiesByType) {
  EXPECT_EQ(grid->RowCount(), 4);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->GetCellText(0, 0), "NrCrt.");
  EXPECT_EQ(grid->GetCellText(1, 0), "Naam");
  EXPECT_EQ(Column(1), (V{"Bram", "anna", "Cees"}));
  EXPECT_EQ(Column(2), (V{"8", "4", "6"}));
  EXPECT_EQ(Column(3), (V{" ", " ", " "}));
  EXPECT_EQ(Column(4), (V{"Dag", "Nacht", ""})); // a value without an entry shows empty
  EXPECT_EQ(tl::test::ShownCellText(grid, 1, 2), "anna");
}

TEST_F(BOGridTest, HeaderClicksSortUpThenDown) {
  int sorted = 0;
  grid->AfterSort = [&](TObject *, int c) { sorted = c; };
  tl::test::ClickHeader(grid, 2);
  EXPECT_EQ(grid->SortedCol(), 2);
  EXPECT_EQ(sorted, 2);
  EXPECT_EQ(Column(2), (V{"4", "6", "8"}));
  tl::test::ClickHeader(grid, 2);
  EXPECT_EQ(grid->SortedCol(), -2);
  EXPECT_EQ(Column(2), (V{"8", "6", "4"}));
  tl::test::ClickHeader(grid, 1);
  EXPECT_EQ(Column(1), (V{"Bram", "Cees", "anna"}));
}

TEST_F(BOGridTest, TypingFiltersTheCurrentColumnAndEscapeClearsIt) {
  grid->SetFocus();
  grid->FocusCell(1, 1);
  tl::test::PressKey(grid, 'A');
  EXPECT_TRUE(grid->FilterEdit()->Parent()->Visible());
  EXPECT_EQ(Column(1), (V{"Bram", "anna"})); // contains "a", case-insensitive
  tl::test::TypeText(grid->FilterEdit(), "n");
  EXPECT_EQ(Column(1), (V{"anna"}));
  grid->SetFocus();
  tl::test::PressKey(grid, VK_ESCAPE);
  EXPECT_EQ(Column(1).size(), 3u);
}

TEST_F(BOGridTest, DoubleClicksToggleBooleansAndEditsAreChecked) {
  tl::test::ClickCell(grid, 3, 2);
  grid->DblClick();
  EXPECT_TRUE(static_cast<TShiftBO *>(list.GetItem(1))->Vast);
  EXPECT_EQ(grid->GetCellText(3, 2), "X");
  // Letters in a whole-number cell are refused with the message; the object stays.
  tl::test::ScriptedDialogs dialogs;
  int changes = 0;
  grid->OnChangeBO = [&](TObject *, TBO *&, const std::string &name, const Variant &, TBOFieldType) {
    ++changes;
    EXPECT_EQ(name, "Uren");
  };
  grid->FocusCell(2, 1);
  list.GetItem(0)->Changed = false;
  grid->StartEdit();
  grid->TextEditor()->SetText("abc");
  dialogs.AnswerMessage(mrOk);
  tl::test::PressKey(grid->TextEditor(), VK_RETURN);
  EXPECT_EQ(dialogs.Last().Text, "Value:\"abc\" is wrong for Intreg");
  EXPECT_EQ(static_cast<TShiftBO *>(list.GetItem(0))->Uren, 8);
  EXPECT_FALSE(list.GetItem(0)->Changed);
  grid->StartEdit();
  grid->TextEditor()->SetText("12");
  tl::test::PressKey(grid->TextEditor(), VK_RETURN);
  EXPECT_EQ(static_cast<TShiftBO *>(list.GetItem(0))->Uren, 12);
  EXPECT_TRUE(list.GetItem(0)->Changed);
  EXPECT_EQ(changes, 1);
}

TEST_F(BOGridTest, FreeWidthIsSharedByTheResizableColumns) {
  grid->BOColumns()->Column(0)->SetResizable(true);
  grid->BOColumns()->Column(0)->SetWidth(100);
  grid->BOColumns()->Column(1)->SetResizable(true);
  grid->BOColumns()->Column(1)->SetWidth(50);
  grid->BOColumns()->Column(2)->SetWidth(30);
  grid->BOColumns()->Column(3)->SetWidth(0);
  grid->SetAutoSizeColumns(true);
  grid->ResizeColumns(330);
  EXPECT_EQ(grid->BOColumns()->Column(0)->Width(), 200);
  EXPECT_EQ(grid->BOColumns()->Column(1)->Width(), 100);
  EXPECT_EQ(grid->ColWidths(1), 200);
}

TEST_F(BOGridTest, LineColoursAlternateWithoutAColourEvent) {
  grid->LineColors()->Add(IntToStr(clYellow));
  grid->LineColors()->Add(IntToStr(clAqua));
  TBitmap bmp(40, 16);
  grid->PaintCell(bmp.Canvas(), 1, 1, Rect(0, 0, 40, 16), 0);
  EXPECT_EQ(bmp.Pixel(38, 2), clAqua); // row 1 takes the second line
  grid->PaintCell(bmp.Canvas(), 1, 2, Rect(0, 0, 40, 16), 0);
  EXPECT_EQ(bmp.Pixel(38, 2), clYellow);
}

TEST_F(BOGridTest, DraggingARowMovesItsObjectStepByStep) {
  std::vector<std::pair<int, int>> orders;
  grid->OnChangeOrder = [&](TObject *, int start, int end) { orders.emplace_back(start, end); };
  auto centre = [this](int col, int row) {
    TRect r = grid->CellRect(col, row);
    return std::pair<int, int>((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  };
  auto drag = [&](int fromRow, std::initializer_list<int> overRows) {
    auto [x, y] = centre(1, fromRow);
    grid->MouseDown(mbLeft, 0, x, y);
    for (int r : overRows) {
      auto [mx, my] = centre(1, r);
      grid->MouseMove(0, mx, my);
    }
    auto [ux, uy] = centre(1, *(overRows.end() - 1));
    grid->MouseUp(mbLeft, 0, ux, uy);
  };
  // Without AllowDrag nothing moves.
  drag(1, {2, 3});
  EXPECT_EQ(Column(1), (V{"Bram", "anna", "Cees"}));
  EXPECT_TRUE(orders.empty());
  // With it the dragged object follows the mouse, one row at a time.
  grid->SetAllowDrag(true);
  drag(1, {2, 2, 3});
  EXPECT_EQ(Column(1), (V{"anna", "Cees", "Bram"}));
  EXPECT_EQ(orders, (std::vector<std::pair<int, int>>{{2, 2}, {3, 3}}));
  EXPECT_FALSE(grid->Dragging());
  // After the mouse is released, moving does nothing.
  auto [mx, my] = centre(1, 1);
  grid->MouseMove(0, mx, my);
  EXPECT_EQ(Column(1), (V{"anna", "Cees", "Bram"}));
  // A drag that starts on the row-number column is no drag.
  auto [nx, ny] = centre(0, 3);
  grid->MouseDown(mbLeft, 0, nx, ny);
  grid->MouseMove(0, mx, my);
  grid->MouseUp(mbLeft, 0, mx, my);
  EXPECT_EQ(Column(1), (V{"anna", "Cees", "Bram"}));
}

TEST_F(BOGridTest, ColourAndFontCellsAreEditedInTheirDialogs) {
  TBOList styles;
  auto *bo = new TStyleBO;
  bo->Kleur = static_cast<int>(clRed);
  bo->Lettertype->SetName("Arial");
  bo->Lettertype->SetSize(9);
  styles.Add(bo);
  auto *g = new TBOGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 300, 100);
  g->SetBOList(&styles);
  for (auto [name, type] : {std::pair{"Kleur", TBOFieldType::ftColor}, std::pair{"Lettertype", TBOFieldType::ftFont}}) {
    auto *c = new TBOColumn(name, name, 120, false, "", false);
    c->SetFieldType(type);
    g->BOColumns()->AddColumn(c);
  }
  tl::test::ProcessEvents();
  tl::test::ScriptedDialogs dialogs;
  EXPECT_EQ(g->GetCellText(1, 1), "clRed");
  // Cancel keeps the colour; a chosen one is written to the object.
  g->FocusCell(1, 1);
  dialogs.CancelColor();
  g->StartEdit();
  EXPECT_EQ(bo->Kleur, static_cast<int>(clRed));
  dialogs.AnswerColor(clBlue);
  g->StartEdit();
  EXPECT_EQ(dialogs.Last().kind, tl::DialogRequest::Color);
  EXPECT_EQ(bo->Kleur, static_cast<int>(clBlue));
  EXPECT_EQ(g->GetCellText(1, 1), "clBlue");
  // The font dialog starts from the cell's font; the chosen font is taken over.
  EXPECT_EQ(g->GetCellObject(2, 1), bo->Lettertype.get());
  g->FocusCell(2, 1);
  TFont chosen;
  chosen.SetName("Courier New");
  chosen.SetSize(14);
  dialogs.AnswerFont(chosen);
  g->StartEdit();
  EXPECT_EQ(bo->Lettertype->Name(), "Courier New");
  EXPECT_EQ(bo->Lettertype->Size(), 14);
  // A read-only colour column opens nothing.
  g->BOColumns()->Column(0)->SetReadOnly(true);
  g->FocusCell(1, 1);
  g->StartEdit();
  EXPECT_EQ(dialogs.Pending(), 0);
  EXPECT_EQ(bo->Kleur, static_cast<int>(clBlue));
  g->SetBOList(nullptr);
}

TEST_F(BOGridTest, TimeCellsAreEditedInTheTimeEditorAndEnterMovesOn) {
  TBOList times;
  auto *bo = new TTimesBO;
  bo->Begin = EncodeTime(7, 30, 0, 0);
  bo->Eind = EncodeTime(16, 0, 0, 0);
  times.Add(bo);
  auto *g = new TBOGrid(form);
  g->SetParent(form);
  g->SetBounds(0, 0, 300, 100);
  g->SetBOList(&times);
  for (const char *name : {"Begin", "Eind"}) {
    auto *c = new TBOColumn(name, name, 80, false, "", false);
    c->SetFieldType(TBOFieldType::ftTime);
    g->BOColumns()->AddColumn(c);
  }
  tl::test::ProcessEvents();
  std::vector<std::string> changed;
  g->OnChangeBO = [&](TObject *, TBO *&, const std::string &name, const Variant &, TBOFieldType) { changed.push_back(name); };
  EXPECT_EQ(g->GetCellText(1, 1), "07:30");
  g->FocusCell(1, 1);
  g->StartEdit();
  TDateTimePicker *te = g->TimeEditor();
  ASSERT_TRUE(te->Visible());
  EXPECT_EQ(FormatDateTime("hh:nn", te->DateTime()), "07:30");
  EXPECT_EQ(te->Font()->Name(), "Tahoma");
  // The user picks 08:15 on some day; Enter keeps the time of day and opens the next column.
  te->UserSetDateTime(EncodeDate(2026, 3, 2) + EncodeTime(8, 15, 0, 0));
  tl::test::PressKey(te, VK_RETURN);
  EXPECT_DOUBLE_EQ(bo->Begin, EncodeTime(8, 15, 0, 0));
  EXPECT_TRUE(bo->Changed);
  EXPECT_EQ(changed, (std::vector<std::string>{"Begin"}));
  EXPECT_EQ(g->Col(), 2);
  EXPECT_TRUE(te->Visible());
  EXPECT_EQ(FormatDateTime("hh:nn", te->DateTime()), "16:00");
  // Escape drops the change.
  te->UserSetDateTime(EncodeTime(17, 0, 0, 0));
  tl::test::PressKey(te, VK_ESCAPE);
  EXPECT_FALSE(te->Visible());
  EXPECT_DOUBLE_EQ(bo->Eind, EncodeTime(16, 0, 0, 0));
  // Tab stores too; in the last column it stays there.
  g->StartEdit();
  te->UserSetDateTime(EncodeTime(17, 45, 0, 0));
  tl::test::PressKey(te, VK_TAB);
  EXPECT_DOUBLE_EQ(bo->Eind, EncodeTime(17, 45, 0, 0));
  EXPECT_EQ(g->Col(), 2);
  EXPECT_FALSE(te->Visible());
  EXPECT_EQ(g->GetCellText(2, 1), "17:45");
  g->SetBOList(nullptr);
}

TEST_F(BOGridTest, ValueListCellsAreChosenFromThePickList) {
  std::vector<std::pair<std::string, int>> changed;
  grid->OnChangeBO = [&](TObject *, TBO *&bo, const std::string &name, const Variant &value, TBOFieldType) {
    EXPECT_EQ(bo, list.GetItem(grid->Row() - 1));
    changed.emplace_back(name, value.AsInteger());
  };
  grid->FocusCell(4, 1);
  grid->StartEdit();
  TComboBox *pick = grid->PickList();
  ASSERT_TRUE(pick->Visible());
  EXPECT_EQ(pick->Items()->Text(), "Dag\r\nNacht\r\n");
  EXPECT_EQ(pick->ItemIndex(), 0);
  // Choosing stores the stored side of the entry.
  tl::test::ChooseItem(pick, 1);
  auto *bo = static_cast<TShiftBO *>(list.GetItem(0));
  EXPECT_EQ(bo->Soort, 2);
  EXPECT_TRUE(bo->Changed);
  EXPECT_EQ(grid->GetCellText(4, 1), "Nacht");
  EXPECT_EQ(changed, (std::vector<std::pair<std::string, int>>{{"Soort", 2}}));
  tl::test::PressKey(pick, VK_ESCAPE);
  EXPECT_FALSE(pick->Visible());
  // An entry whose stored side is no whole number is refused with the message.
  grid->BOColumns()->Column(3)->Values()->SetText("1=Dag\nx=Fout");
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(mrOk);
  grid->StartEdit();
  tl::test::ChooseItem(pick, 1);
  EXPECT_EQ(dialogs.Last().Text, "Valoarea:\"Fout\" este eronata pentru un camp de tip Intreg");
  EXPECT_EQ(bo->Soort, 2);
  EXPECT_EQ(changed.size(), 1u);
  // An outside combo box takes over as the pick list.
  auto *outside = new TComboBox(form);
  outside->SetParent(form);
  outside->SetStyle(csDropDownList);
  grid->SetPickList(outside);
  grid->FocusCell(4, 2);
  grid->StartEdit();
  EXPECT_TRUE(outside->Visible());
  tl::test::ChooseItem(outside, 0);
  tl::test::PressKey(outside, VK_RETURN);
  EXPECT_EQ(static_cast<TShiftBO *>(list.GetItem(1))->Soort, 1);
  EXPECT_FALSE(outside->Visible());
}

} // namespace

// Styles of the grids: a repository of styles, the parts of table views and tree lists
// painted in their styles and style events, on screen and on paper.

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/db/kbmMemTable.h"
#include "platform/grid/GridHost.h"
#include "platform/grid/GridPrint.h"
#include "platform/grid/GridTestKit.h"
#include "platform/grid/cxGrid.h"
#include "platform/grid/cxTL.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TestKit.h"

namespace {

QImage Grab(void *table) { return static_cast<QWidget *>(table)->grab().toImage(); }

// The colour of a cell a few pixels in from its right edge, where no text stands.
TColor CellColor(const QImage &img, void *table, int row, int col) {
  TRect r = tl::grid::GridWidgetCellRect(table, row, col);
  EXPECT_FALSE(r.Right <= r.Left) << "row " << row << " col " << col << " is not shown";
  QRgb px = img.pixel(r.Right - 4, r.Top + 3);
  return RGB(qRed(px), qGreen(px), qBlue(px));
}

// The platform's style may shade a selection slightly.
bool Near(TColor a, TColor b) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
         std::abs(GetBValue(a) - GetBValue(b)) <= 8;
}

TcxStyle *NewStyle(TcxStyleRepository *repo, TColor color, TColor text = clNone) {
  TcxStyle *s = repo->CreateItem();
  s->SetColor(color);
  if (text != clNone) s->SetTextColor(text);
  return s;
}

class GridStyles : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TForm::Create<TForm>(Application);
    FForm->SetBounds(0, 0, 600, 360);
    auto *table = new TkbmMemTable(FForm);
    table->FieldDefs().Add("ID", ftInteger);
    table->FieldDefs().Add("REGION", ftString, 20);
    table->FieldDefs().Add("NAME", ftString, 30);
    table->CreateTable();
    table->Open();
    table->AppendRecord({1, "Noord", "Utrecht"});
    table->AppendRecord({2, "Zuid", "Breda"});
    table->AppendRecord({3, "Noord", "Zwolle"});
    table->First();
    auto *src = new TDataSource(FForm);
    src->SetDataSet(table);
    FGrid = new TcxGrid(FForm);
    FGrid->SetParent(FForm);
    FGrid->SetAlign(alClient);
    FView = new TcxGridDBTableView(FForm);
    FView->SetDataSource(src);
    FView->CreateAllItems();
    FGrid->AddLevel()->SetGridView(FView);
    FRepo = new TcxStyleRepository(FForm);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }
  TcxGridColumn *Col(const char *f) { return FView->GetColumnByFieldName(f); }
  // The shown row of a record (data rows only).
  int RowOf(int id) {
    for (int i = 0; i < FView->RowCount(); ++i) {
      TcxGridRowInfo r = FView->Rows(i);
      if (r.IsData && FView->Values(r.RecordIndex, Col("ID")).AsInteger() == id) return i;
    }
    return -1;
  }
  TForm *FForm = nullptr;
  TcxGrid *FGrid = nullptr;
  TcxGridDBTableView *FView = nullptr;
  TcxStyleRepository *FRepo = nullptr;
};

TEST_F(GridStyles, ContentAndGroupRowsArePaintedInTheirStyles) {
  const TColor content = RGB(250, 240, 160), group = RGB(120, 200, 230);
  FView->Styles()->Content = NewStyle(FRepo, content);
  FView->Styles()->Group = NewStyle(FRepo, group);
  Col("REGION")->SetGroupIndex(0);
  FView->FullExpand();
  FView->SetFocusedRecordIndex(-1);
  void *t = FGrid->TableWidget();
  ASSERT_TRUE(FView->Rows(0).RecordIndex < 0) << "the first shown row is a group row";
  const int zwolle = RowOf(3), breda = RowOf(2);
  ASSERT_GE(zwolle, 0);
  QImage img = Grab(t);
  const int nameCol = Col("NAME")->VisibleIndex();
  EXPECT_EQ(CellColor(img, t, zwolle, nameCol), content);
  EXPECT_EQ(CellColor(img, t, breda, nameCol), content);
  EXPECT_EQ(CellColor(img, t, 0, 0), group);
}

TEST_F(GridStyles, StyleEventsAndColumnStylesWinOverTheViewsStyle) {
  const TColor content = RGB(250, 240, 160), late = RGB(230, 40, 40), column = RGB(60, 180, 60);
  TcxStyle *lateStyle = NewStyle(FRepo, late, clWhite);
  FView->Styles()->Content = NewStyle(FRepo, content);
  FView->Styles()->OnGetContentStyle = [&](TcxGridTableView *v, int rec, TcxGridColumn *, TcxStyle *&style) {
    if (v->Values(rec, Col("ID")).AsInteger() == 2) style = lateStyle;
  };
  Col("ID")->Styles()->Content = NewStyle(FRepo, column);
  // The current row is painted as selected: let the data set stand on a row not looked at.
  FView->DataSet()->AppendRecord({4, "Zuid", "Assen"});
  void *t = FGrid->TableWidget();
  QImage img = Grab(t);
  const int nameCol = Col("NAME")->VisibleIndex(), idCol = Col("ID")->VisibleIndex();
  EXPECT_EQ(CellColor(img, t, RowOf(1), nameCol), content);
  EXPECT_EQ(CellColor(img, t, RowOf(2), nameCol), late) << "the event's style for record 2";
  EXPECT_EQ(CellColor(img, t, RowOf(2), idCol), late) << "the event wins over the column's style";
  EXPECT_EQ(CellColor(img, t, RowOf(3), idCol), column);
  const TcxViewParams p = FView->ContentParams(1, Col("NAME"));
  EXPECT_EQ(p.TextColor, clWhite);

  // A style changed repaints with the new colour; a style freed is forgotten.
  const TColor lighter = RGB(255, 250, 210);
  FView->Styles()->Content->SetColor(lighter);
  img = Grab(t);
  EXPECT_EQ(CellColor(img, t, RowOf(1), nameCol), lighter);
  delete FView->Styles()->Content.Style();
  EXPECT_EQ(FView->Styles()->Content.Style(), nullptr);
  img = Grab(t);
  EXPECT_NE(CellColor(img, t, RowOf(1), nameCol), lighter);
}

TEST_F(GridStyles, HeaderSelectionAndInactiveStylesFollowTheFocus) {
  const TColor header = RGB(255, 179, 102), selection = RGB(40, 40, 160), inactive = RGB(194, 207, 218);
  auto *edit = new TEdit(FForm);
  edit->SetParent(FForm);
  edit->SetAlign(alTop);
  FView->Styles()->Header = NewStyle(FRepo, header);
  FView->Styles()->Selection = NewStyle(FRepo, selection, clWhite);
  FView->Styles()->Inactive = NewStyle(FRepo, inactive);
  tl::test::Realize(FForm);
  void *t = FGrid->TableWidget();
  const int row = RowOf(2), nameCol = Col("NAME")->VisibleIndex();
  // The header: a point inside the header strip above the first row.
  auto headerColor = [&](const QImage &img) {
    TRect r = tl::grid::GridWidgetCellRect(t, 0, nameCol);
    QRgb px = img.pixel(r.Right - 6, r.Top - 4);
    return RGB(qRed(px), qGreen(px), qBlue(px));
  };
  tl::test::ClickCell(FGrid, row, nameCol);
  QImage img = Grab(t);
  EXPECT_EQ(headerColor(img), header);
  EXPECT_TRUE(Near(CellColor(img, t, row, nameCol), selection)) << std::hex << CellColor(img, t, row, nameCol);
  EXPECT_NE(CellColor(img, t, RowOf(1), nameCol), selection);
  edit->SetFocus();
  ASSERT_TRUE(edit->Focused());
  img = Grab(t);
  EXPECT_TRUE(Near(CellColor(img, t, row, nameCol), inactive)) << std::hex << CellColor(img, t, row, nameCol);
}

TEST_F(GridStyles, PrintedCellsAndHeadersTakeTheirStyles) {
  const TColor header = RGB(255, 179, 102), late = RGB(230, 40, 40);
  FView->Styles()->Header = NewStyle(FRepo, header);
  TcxStyle *lateStyle = NewStyle(FRepo, late);
  Col("NAME")->Styles()->OnGetContentStyle = [&](TcxGridTableView *v, int rec, TcxGridColumn *, TcxStyle *&style) {
    if (v->Values(rec, Col("ID")).AsInteger() == 2) style = lateStyle;
  };
  TPrinter printer;
  TdxGridReportLink link(nullptr);
  link.SetGridView(FView);
  link.SetGridLines(false);
  link.ExportToPDF(tl::test::TempDir() + "/styled-grid.pdf", &printer);
  auto page = printer.PageBitmap(0, 50);
  // The columns share the page width as they share the screen; the header row comes first,
  // then the records in order (no title).
  const int marginPx = 20, lineH = 11;
  const int w = page->Width() - 2 * marginPx;
  std::vector<int> right;
  int total = 0, sum = 0;
  for (auto *c : FView->VisibleColumns()) total += c->Width();
  for (auto *c : FView->VisibleColumns()) right.push_back(marginPx + w * (sum += c->Width()) / total);
  auto at = [&](int col, int line) { return page->Pixel(right[col] - 3, marginPx + line * lineH + lineH / 2); };
  EXPECT_EQ(at(1, 0), header);
  EXPECT_EQ(at(2, 2), late) << "record 2's name";
  EXPECT_EQ(at(2, 1), clWhite);
  EXPECT_EQ(at(1, 2), clWhite) << "only the name column asks for the style";
}

TEST(StyleRepository, OwnsItsStylesAndViewsForgetFreedOnes) {
  auto *repo = new TcxStyleRepository(nullptr);
  TcxStyle *a = repo->CreateItem();
  TcxStyle *b = repo->CreateItem();
  EXPECT_EQ(repo->Count(), 2);
  EXPECT_EQ(a->StyleRepository(), repo);
  EXPECT_EQ(a->AssignedValues(), 0u);
  a->Font()->SetStyle(fsBold);
  EXPECT_EQ(a->AssignedValues(), unsigned(svFont));
  TcxGridDBTableView view(nullptr);
  view.Styles()->Content = a;
  view.Styles()->Header = b;
  TcxViewParams p = view.ContentParams(0, nullptr);
  ASSERT_TRUE(p.Font);
  EXPECT_EQ(p.Font->Style(), TFontStyles(fsBold));
  EXPECT_EQ(p.Color, clNone) << "a colour not set leaves the platform's";
  delete a;
  EXPECT_EQ(repo->Count(), 1);
  EXPECT_EQ(repo->Items(0), b);
  EXPECT_EQ(view.Styles()->Content.Style(), nullptr);
  delete repo;
  EXPECT_EQ(view.Styles()->Header.Style(), nullptr);
}

TEST(TreeListStyles, ContentHeaderAndEventShowInTheTree) {
  TForm *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 400, 300);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("ID", ftInteger);
  table->FieldDefs().Add("PARENT", ftInteger);
  table->FieldDefs().Add("NAME", ftString, 20);
  table->CreateTable();
  table->Open();
  table->AppendRecord({1, 0, "Schoonmaak"});
  table->AppendRecord({2, 1, "Kantoren"});
  table->AppendRecord({3, 0, "Glasbewassing"});
  table->First();
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *tree = new TcxDBTreeList(form);
  tree->SetParent(form);
  tree->SetAlign(alClient);
  tree->SetKeyField("ID");
  tree->SetParentField("PARENT");
  tree->SetRootValue(0);
  tree->SetDataSource(src);
  tree->CreateAllItems();
  auto *repo = new TcxStyleRepository(form);
  const TColor content = RGB(250, 240, 160), glass = RGB(120, 200, 230), header = RGB(255, 179, 102);
  TcxStyle *glassStyle = NewStyle(repo, glass);
  tree->Styles()->Content = NewStyle(repo, content);
  tree->Styles()->Header = NewStyle(repo, header);
  tree->Styles()->OnGetContentStyle = [&](TcxDBTreeList *, TcxDBTreeListColumn *, TcxTreeListNode *node, TcxStyle *&style) {
    if (node->Texts(2) == "Glasbewassing") style = glassStyle;
  };
  form->Show();
  tl::test::Realize(form);
  tree->FullExpand();
  void *t = tree->TableWidget();
  ASSERT_EQ(tl::grid::GridWidgetRowCount(t), 3);
  const int last = tree->ColumnCount() - 1;
  table->Last(); // the focused node (painted as selected) is the last one
  QImage img = Grab(t);
  EXPECT_EQ(CellColor(img, t, 0, last), content);
  EXPECT_EQ(CellColor(img, t, 1, last), content);
  TRect r = tl::grid::GridWidgetCellRect(t, 0, last);
  QRgb px = img.pixel(r.Right - 6, r.Top - 4);
  EXPECT_EQ(RGB(qRed(px), qGreen(px), qBlue(px)), header);
  table->First();
  img = Grab(t);
  EXPECT_EQ(CellColor(img, t, 2, last), glass);
  form->Free();
}

} // namespace

namespace {

TEST(BandedViewStyles, BandsAndHeadersArePaintedEachInItsStyle) {
  TForm *form = TForm::Create<TForm>(Application);
  form->SetBounds(0, 0, 500, 300);
  auto *table = new TkbmMemTable(form);
  table->FieldDefs().Add("NAME", ftString, 20);
  table->FieldDefs().Add("CITY", ftString, 20);
  table->CreateTable();
  table->Open();
  table->AppendRecord({"Jansen", "Utrecht"});
  auto *src = new TDataSource(form);
  src->SetDataSet(table);
  auto *grid = new TcxGrid(form);
  grid->SetParent(form);
  grid->SetAlign(alClient);
  auto *view = new TcxGridDBBandedTableView(form);
  view->AddBand("Relatie");
  view->SetDataSource(src);
  view->CreateAllItems();
  view->SetGroupByBox(false);
  grid->AddLevel()->SetGridView(view);
  auto *repo = new TcxStyleRepository(form);
  const TColor band = RGB(138, 163, 185), header = RGB(194, 207, 218);
  view->Styles()->BandHeader = NewStyle(repo, band);
  view->Styles()->Header = NewStyle(repo, header);
  form->Show();
  tl::test::Realize(form);
  void *t = grid->TableWidget();
  QImage img = Grab(t);
  TRect cell = tl::grid::GridWidgetCellRect(t, 0, 1);
  // The header strip above the first row: the band on top, the column's caption below it.
  auto at = [&](int y) {
    QRgb px = img.pixel(cell.Right - 4, y);
    return RGB(qRed(px), qGreen(px), qBlue(px));
  };
  EXPECT_EQ(at(3), band);
  EXPECT_EQ(at(cell.Top - 3), header);
  form->Free();
}

} // namespace

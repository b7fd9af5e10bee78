// The day planner bound to a memory table: items made, moved, resized and deleted by mouse and
// keyboard write their rows, and the before-events can refuse a change.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/db/kbmMemTable.h"
#include "platform/planner/Planner.h"
#include "platform/planner/PlannerTestKit.h"
#include "platform/print/Printers.h"
#include "platform/rtl/ComponentStream.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/TestKit.h"
#include "platform/win/VirtualKeys.h"

using tl::test::CellPoint;
using tl::test::DragInPlanner;
using tl::test::ItemPoint;

namespace {

const TDateTime kMonday = EncodeDate(2024, 3, 4);
TDateTime At(int day, int hour, int minute = 0) { return kMonday + day + (hour * 60 + minute) / 1440.0; }
bool Same(TDateTime a, TDateTime b) { return std::abs(a - b) < 1.0 / 86400; }

// Hour rows shaped as the planning windows keep them: a key, an employee, a start and an end.
class DayPlannerTest : public ::testing::Test {
protected:
  void SetUp() override {
    FForm = TCustomForm::Create<TForm>(nullptr);
    FForm->SetBounds(0, 0, 900, 700);
    FTable = new TkbmMemTable(FForm);
    FTable->FieldDefs().Add("UH_ID", ftInteger);
    FTable->FieldDefs().Add("UH_WNM", ftInteger);
    FTable->FieldDefs().Add("Start", ftDateTime);
    FTable->FieldDefs().Add("End", ftDateTime);
    FTable->FieldDefs().Add("Projectnaam", ftString, 40);
    FTable->CreateTable();
    FTable->Open();
    FData = new TDataSource(FForm);
    FData->SetDataSet(FTable);
    FSource = new TDBDaySource(FForm);
    FSource->SetKeyField("UH_ID");
    FSource->SetResourceField("UH_WNM");
    FSource->SetStartTimeField("Start");
    FSource->SetEndTimeField("End");
    FSource->SetNotesField("Projectnaam");
    FSource->BeginUpdate();
    FSource->SetDataSource(FData);
    FSource->SetDay(kMonday);
    FSource->SetNumberOfDays(5);
    FSource->SetNumberOfResources(3);
    FSource->EndUpdate();
    FSource->OnCreateKey = [this](TObject *, TPlannerItem *, std::string &key) { key = std::to_string(++FLastId); };
    FPlanner = new TPlanner(FForm);
    FPlanner->SetParent(FForm);
    FPlanner->SetBounds(0, 0, 880, 680);
    FPlanner->SetDisplayUnit(30);
    // Every position in view across: the drags below need no sideways scrolling.
    FPlanner->SetPositionSize(50);
    FPlanner->SetItemSource(FSource);
    FForm->Show();
    tl::test::Realize(FForm);
  }
  void TearDown() override { FForm->Free(); }

  void AddRow(int id, int employee, TDateTime start, TDateTime end, const std::string &project) {
    FTable->AppendRecord({Variant(id), Variant(employee), Variant::FromDate(start), Variant::FromDate(end),
                          Variant(project)});
    FLastId = std::max(FLastId, id);
  }
  struct Row {
    int Employee;
    TDateTime Start, End;
  };
  Row RowOf(int id) {
    EXPECT_TRUE(FTable->Locate("UH_ID", Variant(id))) << "row " << id;
    return {FTable->FieldByName("UH_WNM")->AsInteger(), FTable->FieldByName("Start")->AsDateTime(),
            FTable->FieldByName("End")->AsDateTime()};
  }

  TForm *FForm = nullptr;
  TkbmMemTable *FTable = nullptr;
  TDataSource *FData = nullptr;
  TDBDaySource *FSource = nullptr;
  TPlanner *FPlanner = nullptr;
  int FLastId = 0;
};

} // namespace

TEST_F(DayPlannerTest, RowsOfTheShownDaysBecomeItemsAtTheirResourceAndDay) {
  AddRow(1, 2, At(1, 9), At(1, 11), "Kantoor Noord");
  AddRow(2, 0, At(4, 13), At(4, 14, 30), "School");
  AddRow(3, 1, At(7, 9), At(7, 10), "Next week");   // after the shown days
  AddRow(4, 5, At(0, 9), At(0, 10), "Nobody");      // no such resource
  ASSERT_EQ(2, FPlanner->ItemCount());
  TPlannerItem *a = FPlanner->FindItemByKey("1");
  ASSERT_NE(nullptr, a);
  EXPECT_EQ(FPlanner->PositionOf(2, 1), a->ItemPos());
  EXPECT_EQ(5, a->ItemPos()); // resources side by side within each day
  EXPECT_EQ(18, a->ItemBegin());
  EXPECT_EQ(22, a->ItemEnd());
  EXPECT_EQ("Kantoor Noord", a->Text()->Strings(0));
  TPlannerItem *b = FPlanner->FindItemByKey("2");
  EXPECT_EQ(12, b->ItemPos());
  EXPECT_EQ(15, FPlanner->PositionCount());

  // A caption field puts its text above the notes; a colour field colours the item.
  FSource->SetCaptionField("UH_ID");
  EXPECT_EQ("1", FPlanner->FindItemByKey("1")->Text()->Strings(0));
  EXPECT_EQ("Kantoor Noord", FPlanner->FindItemByKey("1")->Text()->Strings(1));
  FSource->SetColorField("UH_WNM");
  EXPECT_EQ(2, FPlanner->FindItemByKey("1")->Color());

  // Grouped per resource, the same row stands at the resource's own days.
  FPlanner->SetPositionGroup(pgResources);
  EXPECT_EQ(2 * 5 + 1, FPlanner->FindItemByKey("1")->ItemPos());
}

TEST_F(DayPlannerTest, SelectingARangeAndPressingInsertWritesARow) {
  int selected[3] = {-1, -1, -1};
  FPlanner->OnPlannerSelectRange = [&](TObject *, int pos, int from, int to) {
    selected[0] = pos;
    selected[1] = from;
    selected[2] = to;
  };
  int inserted = 0;
  FPlanner->AfterItemInsert = [&](TObject *, TPlannerItem *) { ++inserted; };
  // Tuesday, the second employee, 09:00 up to 11:00 (slots of half an hour).
  int pos = FPlanner->PositionOf(1, 1);
  DragInPlanner(FPlanner, CellPoint(FPlanner, pos, 18), CellPoint(FPlanner, pos, 21));
  EXPECT_EQ(pos, selected[0]);
  EXPECT_EQ(18, selected[1]);
  EXPECT_EQ(21, selected[2]);
  EXPECT_EQ(0, FTable->RecordCount());

  tl::test::PressKey(FPlanner, VK_INSERT);
  ASSERT_EQ(1, FTable->RecordCount());
  Row row = RowOf(1);
  EXPECT_EQ(1, row.Employee);
  EXPECT_TRUE(Same(At(1, 9), row.Start));
  EXPECT_TRUE(Same(At(1, 11), row.End));
  EXPECT_EQ(1, inserted);
  ASSERT_EQ(1, FPlanner->ItemCount());
  EXPECT_EQ("1", FPlanner->Items(0)->DBKey());
  EXPECT_TRUE(FPlanner->Items(0)->Selected());

  // A refused insert writes nothing; a double click on a selection inserts as Insert does.
  FPlanner->BeforeItemInsert = [](TObject *, TDateTime, TDateTime, int, bool &allow) { allow = false; };
  DragInPlanner(FPlanner, CellPoint(FPlanner, 0, 20), CellPoint(FPlanner, 0, 22));
  tl::test::PressKey(FPlanner, VK_INSERT);
  EXPECT_EQ(1, FTable->RecordCount());
  FPlanner->BeforeItemInsert = nullptr;
  tl::test::DblClickInPlanner(FPlanner, CellPoint(FPlanner, 0, 21));
  EXPECT_EQ(2, FTable->RecordCount());
  row = RowOf(2);
  EXPECT_EQ(0, row.Employee);
  EXPECT_TRUE(Same(At(0, 10, 30), row.Start));
  EXPECT_TRUE(Same(At(0, 11), row.End));
}

TEST_F(DayPlannerTest, MovingAndResizingByMouseAndKeyboardUpdatesTheRow) {
  AddRow(7, 0, At(0, 9), At(0, 10), "Kantoor");
  TPlannerItem *item = FPlanner->FindItemByKey("7");
  ASSERT_NE(nullptr, item);
  std::vector<std::string> events;
  FPlanner->OnItemMove = [&](TObject *, TPlannerItem *, int fb, int, int fp, int tb, int, int tp) {
    events.push_back("move " + std::to_string(fp) + ":" + std::to_string(fb) + "->" + std::to_string(tp) + ":" +
                     std::to_string(tb));
  };
  FPlanner->OnItemSize = [&](TObject *, TPlannerItem *, int, int fb, int fe, int tb, int te) {
    events.push_back("size " + std::to_string(fe) + "->" + std::to_string(te));
  };

  // Drag from its first half hour to Wednesday's third employee at 13:00: the hour stays an hour.
  int target = FPlanner->PositionOf(2, 2);
  DragInPlanner(FPlanner, ItemPoint(FPlanner, item), CellPoint(FPlanner, target, 26));
  Row row = RowOf(7);
  EXPECT_EQ(2, row.Employee);
  EXPECT_TRUE(Same(At(2, 13), row.Start));
  EXPECT_TRUE(Same(At(2, 14), row.End));
  EXPECT_EQ(target, item->ItemPos());

  // Its end edge dragged down to 15:30.
  DragInPlanner(FPlanner, ItemPoint(FPlanner, item, true), CellPoint(FPlanner, target, 30));
  row = RowOf(7);
  EXPECT_TRUE(Same(At(2, 13), row.Start));
  EXPECT_TRUE(Same(At(2, 15, 30), row.End));

  // The keyboard: Ctrl+Down moves half an hour, Shift+Up takes half an hour off the end,
  // Ctrl+Left goes to the employee before.
  tl::test::PressKey(FPlanner, VK_DOWN, ssCtrl);
  row = RowOf(7);
  EXPECT_TRUE(Same(At(2, 13, 30), row.Start));
  EXPECT_TRUE(Same(At(2, 16), row.End));
  tl::test::PressKey(FPlanner, VK_UP, ssShift);
  EXPECT_TRUE(Same(At(2, 15, 30), RowOf(7).End));
  tl::test::PressKey(FPlanner, VK_LEFT, ssCtrl);
  row = RowOf(7);
  EXPECT_EQ(1, row.Employee);
  EXPECT_TRUE(Same(At(2, 13, 30), row.Start));
  ASSERT_EQ(5u, events.size());
  EXPECT_EQ("move 0:18->" + std::to_string(target) + ":26", events[0]);
  EXPECT_EQ("size 28->31", events[1]);
  EXPECT_EQ("size 32->31", events[3]);
}

TEST_F(DayPlannerTest, AVetoInTheBeforeEventsKeepsTheRowUnchanged) {
  AddRow(3, 1, At(1, 8), At(1, 9), "Kantoor");
  TPlannerItem *item = FPlanner->FindItemByKey("3");
  TRect before = FPlanner->ItemRects(item).front();
  int asked = 0;
  FPlanner->BeforeItemUpdate = [&](TObject *, TPlannerItem *i, TDateTime s, TDateTime, int pos, bool &allow) {
    ++asked;
    EXPECT_TRUE(Same(At(1, 10), s));
    allow = false;
  };
  bool moved = false;
  FPlanner->OnItemMove = [&](TObject *, TPlannerItem *, int, int, int, int, int, int) { moved = true; };
  DragInPlanner(FPlanner, ItemPoint(FPlanner, item), CellPoint(FPlanner, item->ItemPos(), 20));
  EXPECT_EQ(1, asked);
  EXPECT_FALSE(moved);
  Row row = RowOf(3);
  EXPECT_EQ(1, row.Employee);
  EXPECT_TRUE(Same(At(1, 8), row.Start));
  EXPECT_TRUE(Same(At(1, 9), row.End));
  EXPECT_TRUE(Same(At(1, 8), item->ItemStartTime()));
  TRect after = FPlanner->ItemRects(item).front();
  EXPECT_EQ(before.Top, after.Top);
  EXPECT_EQ(before.Bottom, after.Bottom);

  // A refused delete leaves row and item; an allowed one takes both.
  FPlanner->BeforeItemDelete = [](TObject *, TPlannerItem *, bool &allow) { allow = false; };
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, item));
  tl::test::PressKey(FPlanner, VK_DELETE);
  EXPECT_EQ(1, FTable->RecordCount());
  EXPECT_EQ(1, FPlanner->ItemCount());
  std::string deleted;
  FPlanner->BeforeItemDelete = nullptr;
  FPlanner->AfterItemDelete = [&](TObject *, const std::string &key) { deleted = key; };
  tl::test::PressKey(FPlanner, VK_DELETE);
  EXPECT_EQ(0, FTable->RecordCount());
  EXPECT_EQ(0, FPlanner->ItemCount());
  EXPECT_EQ("3", deleted);
}

TEST_F(DayPlannerTest, TheWindowsOwnWriteEventsTakeOverTheRow) {
  // As the planning windows do: the insert event appends the row with its own values, the
  // update event edits the current row, the delete event decides.
  int nextId = 100;
  FSource->OnInsertItem = [&](TObject *, TPlannerItem *item) {
    FTable->Append();
    FTable->FieldByName("UH_ID")->SetAsInteger(++nextId);
    FTable->FieldByName("UH_WNM")->SetAsInteger(FPlanner->ResourceOfPosition(item->ItemPos()));
    FTable->FieldByName("Start")->SetAsDateTime(item->ItemStartTime());
    FTable->FieldByName("End")->SetAsDateTime(item->ItemEndTime());
    FTable->FieldByName("Projectnaam")->SetAsString("Bon: 12");
    FTable->Post();
  };
  std::vector<int> updatedRows;
  FSource->OnUpdateItem = [&](TObject *, TPlannerItem *item) {
    updatedRows.push_back(FTable->FieldByName("UH_ID")->AsInteger());
    FTable->Edit();
    FTable->FieldByName("Start")->SetAsDateTime(item->ItemStartTime());
    FTable->FieldByName("End")->SetAsDateTime(item->ItemEndTime());
    FTable->Post();
  };
  FSource->OnFieldsToItem = [](TObject *, TDataSet *ds, TPlannerItem *item) {
    item->Text()->Clear();
    item->Text()->Add(ds->FieldByName("Projectnaam")->AsString());
    item->Text()->Add("Id: " + ds->FieldByName("UH_ID")->AsString());
    item->SetTrackColor(clLime);
  };
  AddRow(5, 2, At(3, 7), At(3, 8), "Rooster");
  TPlannerItem *made = FPlanner->CreateItemAt(At(0, 12), At(0, 13), FPlanner->PositionOf(1, 0));
  ASSERT_NE(nullptr, made);
  EXPECT_EQ("101", made->DBKey());
  EXPECT_EQ("Id: 101", made->Text()->Strings(1));
  EXPECT_EQ(clLime, made->TrackColor());
  EXPECT_EQ(1, RowOf(101).Employee);

  // Moving another item positions the data set on that item's row before the event.
  TPlannerItem *roster = FPlanner->FindItemByKey("5");
  FTable->Locate("UH_ID", Variant(101));
  ASSERT_TRUE(FPlanner->MoveItem(roster, At(3, 9), At(3, 10), roster->ItemPos()));
  ASSERT_EQ(1u, updatedRows.size());
  EXPECT_EQ(5, updatedRows[0]);
  EXPECT_TRUE(Same(At(3, 9), RowOf(5).Start));

  // The planner's delete event: the window asks and frees what it means to.
  int asked = 0;
  FPlanner->OnItemDelete = [&](TObject *, TPlannerItem *item) {
    ++asked;
    if (item->DBKey() != "5") FPlanner->FreeSelectedItems();
  };
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, roster));
  tl::test::PressKey(FPlanner, VK_DELETE);
  EXPECT_EQ(2, FTable->RecordCount());
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, made));
  tl::test::PressKey(FPlanner, VK_DELETE);
  EXPECT_EQ(2, asked);
  EXPECT_EQ(1, FTable->RecordCount());
  EXPECT_FALSE(FTable->Locate("UH_ID", Variant(101)));
}

TEST_F(DayPlannerTest, SeveralItemsAreSelectedAndOverlapCanBeForbidden) {
  AddRow(1, 0, At(0, 9), At(0, 10), "A");
  AddRow(2, 1, At(0, 9), At(0, 10), "B");
  AddRow(3, 0, At(0, 11), At(0, 12), "C");
  TPlannerItem *a = FPlanner->FindItemByKey("1"), *b = FPlanner->FindItemByKey("2"), *c = FPlanner->FindItemByKey("3");
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, a));
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, b), ssCtrl);
  EXPECT_EQ(2u, FPlanner->SelectedItems().size());
  tl::test::ClickInPlanner(FPlanner, ItemPoint(FPlanner, c));
  EXPECT_EQ(1u, FPlanner->SelectedItems().size());
  tl::test::PressKey(FPlanner, 'A', ssCtrl);
  EXPECT_EQ(3u, FPlanner->SelectedItems().size());

  FPlanner->SetOverlap(false);
  DragInPlanner(FPlanner, ItemPoint(FPlanner, c), CellPoint(FPlanner, 0, 18));
  EXPECT_TRUE(Same(At(0, 11), RowOf(3).Start));
  EXPECT_EQ(nullptr, FPlanner->CreateItemAt(At(0, 9, 30), At(0, 10, 30), 0));
  EXPECT_EQ(3, FTable->RecordCount());
}

TEST_F(DayPlannerTest, HintsScrollingAndZoom) {
  AddRow(1, 0, At(0, 20), At(0, 21), "Avonddienst");
  TPlannerItem *item = FPlanner->FindItemByKey("1");
  FPlanner->SetPlannerHint("Dubbelklik op een project");
  TPoint p = ItemPoint(FPlanner, item);
  EXPECT_EQ("Avonddienst", FPlanner->HintAtPoint(p.X, p.Y));
  FPlanner->OnItemHint = [](TObject *, TPlannerItem *, std::string &hint) { hint += " (Bon 4)"; };
  EXPECT_EQ("Avonddienst (Bon 4)", FPlanner->HintAtPoint(p.X, p.Y));
  TPoint empty = CellPoint(FPlanner, 1, 40);
  EXPECT_EQ("Dubbelklik op een project", FPlanner->HintAtPoint(empty.X, empty.Y));

  // Scrolling to a slot puts it at the top, under the header.
  FPlanner->SetTopSlot(10);
  tl::test::ProcessEvents();
  EXPECT_EQ(10, FPlanner->TopSlot());
  int pos = -1, slot = -1;
  TRect first = FPlanner->CellRect(0, 10);
  ASSERT_TRUE(FPlanner->CellAtPoint(first.Left + 2, first.Top + 1, pos, slot));
  EXPECT_EQ(10, slot);
  // What scrolled away lies under the header and is not a cell for the mouse.
  TRect hidden = FPlanner->CellRect(0, 9);
  EXPECT_FALSE(FPlanner->CellAtPoint(hidden.Left + 2, hidden.Top + 2, pos, slot));
  tl::test::PressKey(FPlanner, VK_NEXT);
  EXPECT_GT(FPlanner->TopSlot(), 10);

  int height = FPlanner->CellRect(0, 0).Height();
  FPlanner->ZoomIn();
  EXPECT_GT(FPlanner->CellRect(0, 0).Height(), height);
  FPlanner->ZoomOut();
  FPlanner->ZoomOut();
  EXPECT_LT(FPlanner->CellRect(0, 0).Height(), height);

  // A shorter display unit: the same times, more slots.
  FPlanner->SetDisplayUnit(15);
  EXPECT_EQ(96, FPlanner->SlotCount());
  EXPECT_EQ(80, item->ItemBegin());
}

TEST_F(DayPlannerTest, PrintedAndSavedAsPdfThroughThePrintLayer) {
  for (int i = 0; i < 12; ++i) AddRow(i + 1, i % 3, At(i % 5, 8 + i % 8), At(i % 5, 9 + i % 8), "Project " + std::to_string(i));
  auto printer = std::make_unique<TPrinter>();
  printer->SetOutput(pouPreview);
  FPlanner->SetSlotSize(40);
  tl::test::ScriptedDialogs dialogs;
  int previewPages = 0;
  dialogs.OnModal([&](TCustomForm *) { previewPages = printer->PageCount(); });
  int pages = FPlanner->Render(printer.get(), "Planning week 10");
  EXPECT_EQ(1, dialogs.Count(tl::DialogRequest::Modal));
  EXPECT_EQ(pages, previewPages);
  EXPECT_GE(pages, 2); // 48 slots of 40 pixels do not fit on one landscape page
  EXPECT_EQ(pages, printer->PageCount());
  EXPECT_EQ(poLandscape, printer->Orientation());

  std::string file = tl::test::TempDir() + "/planner.pdf";
  FPlanner->PrintToPdf(file, printer.get());
  std::ifstream in(file, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ("%PDF-", head);
}

namespace {
// An editor that lengthens the item by an hour, as a user would in the edit form.
class LengtheningEditor : public TCustomItemEditor {
public:
  using TCustomItemEditor::TCustomItemEditor;
  int Result = 1;
  TDateTime Seen = 0;
  void PlannerItemToEdit(TPlannerItem *item) override { Seen = item->ItemEndTime(); }
  int Execute() override { return Result; }
  void EditToPlannerItem(TPlannerItem *item) override { item->SetItemEndTime(item->ItemEndTime() + 1.0 / 24); }
};
} // namespace

TEST_F(DayPlannerTest, TheItemEditorOpensOnADoubleClickAndItsChangeIsWritten) {
  AddRow(9, 2, At(2, 10), At(2, 11), "Kantoor");
  auto *editor = new LengtheningEditor(FForm);
  FPlanner->SetItemEditor(editor);
  TPlannerItem *item = FPlanner->FindItemByKey("9");
  tl::test::DblClickInPlanner(FPlanner, ItemPoint(FPlanner, item));
  EXPECT_TRUE(Same(At(2, 11), editor->Seen));
  EXPECT_TRUE(Same(At(2, 12), RowOf(9).End));
  editor->Result = 2; // cancelled
  tl::test::PressKey(FPlanner, VK_RETURN);
  EXPECT_TRUE(Same(At(2, 12), RowOf(9).End));
}

TEST(PlannerResources, FormResourcesCreateThePlannersByClassName) {
  auto root = std::unique_ptr<TComponent>(new TComponent(nullptr));
  using namespace tl::stream;
  TStreamObject obj = ParseObjectText("object Holder: TComponent\n"
                                      "  object dbdsProjecten: TDBDaySource\n"
                                      "    KeyField = 'UH_ID'\n"
                                      "    ResourceField = 'UH_WNM'\n"
                                      "    NumberOfDays = 5\n"
                                      "  end\n"
                                      "  object dbpPlanning: TDBPlanner\n"
                                      "    DisplayUnit = 15\n"
                                      "    MultiSelect = True\n"
                                      "    ItemSource = dbdsProjecten\n"
                                      "  end\n"
                                      "end\n");
  TComponentReader reader(root.get());
  reader.Read(obj);
  reader.Finish();
  auto *planner = dynamic_cast<TDBPlanner *>(root->FindComponent("dbpPlanning"));
  auto *source = dynamic_cast<TDBDaySource *>(root->FindComponent("dbdsProjecten"));
  ASSERT_NE(nullptr, planner);
  ASSERT_NE(nullptr, source);
  EXPECT_EQ(source, planner->ItemSource());
  EXPECT_EQ(15, planner->DisplayUnit());
  EXPECT_EQ(5, planner->NumberOfDays());
  EXPECT_EQ("UH_WNM", source->ResourceField());
}

TEST_F(DayPlannerTest, TheNavigatorGoesADayBackAndOn) {
  AddRow(1, 0, At(0, 9), At(0, 10), "Maandag");
  AddRow(2, 0, At(5, 9), At(5, 10), "Zaterdag");
  FPlanner->SetNavigatorPrevHint("Ga één dag terug...");
  FPlanner->SetNavigatorNextHint("Ga één dag verder...");
  FPlanner->SetLeftPosition(0);
  FPlanner->SetTopSlot(0);
  tl::test::ProcessEvents();
  TRect cell = FPlanner->CellRect(0, 0);
  TPoint back{cell.Left - FPlanner->SideBarSize() + 4, cell.Top - FPlanner->HeaderSize() + 4};
  TPoint on{cell.Left - 4, cell.Top - 4};
  EXPECT_EQ("Ga één dag terug...", FPlanner->HintAtPoint(back.X, back.Y));
  EXPECT_EQ("Ga één dag verder...", FPlanner->HintAtPoint(on.X, on.Y));
  ASSERT_EQ(1, FPlanner->ItemCount());
  tl::test::ClickInPlanner(FPlanner, on);
  EXPECT_EQ(kMonday + 1, FSource->Day());
  // Tuesday to Saturday: Monday's row is out of view, Saturday's in.
  ASSERT_EQ(1, FPlanner->ItemCount());
  EXPECT_EQ("2", FPlanner->Items(0)->DBKey());
  int days = 0;
  FPlanner->OnPlannerPrev = [&](TObject *) { ++days; };
  tl::test::ClickInPlanner(FPlanner, back);
  EXPECT_EQ(1, days); // the window's handler decides
  EXPECT_EQ(kMonday + 1, FSource->Day());
}

TEST_F(DayPlannerTest, AWriteThatFailsIsShownAndTheItemGoesBack) {
  AddRow(4, 1, At(1, 8), At(1, 9), "Kantoor");
  TPlannerItem *item = FPlanner->FindItemByKey("4");
  // As a data module refuses a row another user changed meanwhile.
  FSource->OnUpdateItem = [](TObject *, TPlannerItem *) {
    throw EDatabaseError("Het record is intussen door een andere gebruiker gewijzigd.");
  };
  tl::test::ScriptedDialogs dialogs;
  dialogs.AnswerMessage(mrOk);
  DragInPlanner(FPlanner, ItemPoint(FPlanner, item), CellPoint(FPlanner, item->ItemPos(), 24));
  ASSERT_EQ(1, dialogs.Count(tl::DialogRequest::Message));
  EXPECT_NE(std::string::npos, dialogs.Last().Text.find("andere gebruiker"));
  EXPECT_TRUE(Same(At(1, 8), item->ItemStartTime()));
  EXPECT_TRUE(Same(At(1, 8), RowOf(4).Start));
  EXPECT_EQ(0, dialogs.Pending());
}
